// Folders where writing fails as on a broken disk, for the writers' tests:
// a full file system, one with a few kilobytes free, a read-only folder.
// As root they are real (a small tmpfs, remounted read-only when asked);
// otherwise a file-size limit stands in for the full disk and the folder's
// permissions for the read-only mount, so the tests run unprivileged too.
#pragma once
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Files written by this process may grow to nBytes only; writes beyond fail
// with EFBIG as on a full disk. Restores the limit on destruction.
class cFileSizeCap {
public:
    explicit cFileSizeCap(rlim_t nBytes)
    {
        m_bOk = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_pfnOld = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = m_old;
        lim.rlim_cur = nBytes;
        m_bOk = m_bOk && setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~cFileSizeCap()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_pfnOld);
    }
    cFileSizeCap(const cFileSizeCap&) = delete;
    cFileSizeCap& operator=(const cFileSizeCap&) = delete;
    bool Ok() const { return m_bOk; }

private:
    rlimit m_old{};
    void (*m_pfnOld)(int) = nullptr;
    bool m_bOk = false;
};

enum eDiskFault { FAULT_FULL, FAULT_8K_FREE, FAULT_READ_ONLY };

inline const char* FaultName(eDiskFault e)
{
    return e == FAULT_FULL ? "full file system" : e == FAULT_8K_FREE ? "8 KB free" : "read-only folder";
}

// A scratch folder that takes on a fault once Arm() is called, after the
// test has put its earlier files there. Disarm() (or the destructor) lifts
// the fault so the folder can be checked and removed.
class cFaultyFolder {
public:
    cFaultyFolder(const std::filesystem::path& dir, eDiskFault eFault) : m_Dir(dir), m_eFault(eFault)
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
        std::filesystem::create_directories(m_Dir, ec);
        // A real small file system where this process may mount one.
        if (geteuid() == 0) m_bMounted = mount("tmpfs", m_Dir.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~cFaultyFolder()
    {
        Disarm();
        std::error_code ec;
        if (m_bMounted) {
            for (const auto& e : std::filesystem::directory_iterator(m_Dir, ec))
                std::filesystem::remove_all(e.path(), ec);
            umount(m_Dir.c_str());
        }
        std::filesystem::remove_all(m_Dir, ec);
    }
    cFaultyFolder(const cFaultyFolder&) = delete;
    cFaultyFolder& operator=(const cFaultyFolder&) = delete;

    const std::filesystem::path& Dir() const { return m_Dir; }
    bool RealFileSystem() const { return m_bMounted; }

    // 1 when the fault is in force.
    bool Arm()
    {
        switch (m_eFault) {
        case FAULT_FULL:
        case FAULT_8K_FREE: {
            const std::size_t nFree = m_eFault == FAULT_FULL ? 0 : 8192;
            if (m_bMounted) return Fill(nFree);
            m_pCap = new cFileSizeCap(nFree);
            return m_pCap->Ok();
        }
        case FAULT_READ_ONLY:
            if (m_bMounted)
                m_bReadOnly = mount("tmpfs", m_Dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
            else
                m_bReadOnly = chmod(m_Dir.c_str(), 0555) == 0;
            return m_bReadOnly;
        }
        return false;
    }
    void Disarm()
    {
        delete m_pCap;
        m_pCap = nullptr;
        if (m_bReadOnly) {
            if (m_bMounted) mount("tmpfs", m_Dir.c_str(), "tmpfs", MS_REMOUNT, "size=256k");
            else chmod(m_Dir.c_str(), 0755);
            m_bReadOnly = false;
        }
        std::error_code ec;
        std::filesystem::remove(m_Dir / ".filler", ec);
    }
    // The names in the folder (the filler not counted).
    std::vector<std::string> Names() const
    {
        std::vector<std::string> a;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(m_Dir, ec))
            if (e.path().filename() != ".filler") a.push_back(e.path().filename().string());
        return a;
    }

private:
    // Takes all the space but nFree bytes with one filler file.
    bool Fill(std::size_t nFree)
    {
        const std::string sFiller = (m_Dir / ".filler").string();
        int fd = open(sFiller.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        static const char aBlock[4096] = {};
        std::size_t nSize = 0;
        for (;;) {
            ssize_t n = write(fd, aBlock, sizeof aBlock);
            if (n <= 0) break;
            nSize += (std::size_t)n;
        }
        bool bOk = errno == ENOSPC && (nFree == 0 || (nSize >= nFree && ftruncate(fd, (off_t)(nSize - nFree)) == 0));
        close(fd);
        return bOk;
    }

    std::filesystem::path m_Dir;
    eDiskFault m_eFault;
    bool m_bMounted = false;
    bool m_bReadOnly = false;
    cFileSizeCap* m_pCap = nullptr;
};

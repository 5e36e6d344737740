#include "wintk/safefile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char* CopyText(const char* sz)
{
    std::size_t n = std::strlen(sz) + 1;
    char* p = (char*)std::malloc(n);
    if (p) std::memcpy(p, sz, n);
    return p;
}

// The folder part of a path, for syncing the rename ("." when none).
void SyncFolderOf(const char* szPath)
{
    const char* pSlash = std::strrchr(szPath, '/');
    char* szFolder = pSlash ? CopyText(szPath) : CopyText(".");
    if (!szFolder) return;
    if (pSlash) szFolder[pSlash == szPath ? 1 : pSlash - szPath] = '\0';
    int fd = open(szFolder, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    std::free(szFolder);
}

}  // namespace

cSafeFile::~cSafeFile()
{
    Discard();
}

unsigned cSafeFile::Open(const char* szPath, unsigned bBinary)
{
    Discard();
    if (!szPath || !*szPath) {
        errno = ENOENT;
        return 0;
    }
    const char* szMode = bBinary ? "wb" : "w";

    // Replace the file a symbolic link names, not the link.
    char szReal[PATH_MAX];
    const char* szTarget = szPath;
    struct stat st;
    unsigned bExists = 0;
    if (lstat(szPath, &st) == 0) {
        if (S_ISLNK(st.st_mode) && realpath(szPath, szReal)) szTarget = szReal;
        bExists = stat(szTarget, &st) == 0;
    }

    if (bExists && !S_ISREG(st.st_mode)) {
        m_pFile = std::fopen(szTarget, szMode);
        m_bFailed = 0;
        return m_pFile != nullptr;
    }

    m_szTarget = CopyText(szTarget);
    std::size_t nLen = std::strlen(szTarget);
    m_szTemp = (char*)std::malloc(nLen + 8);
    if (!m_szTarget || !m_szTemp) {
        Discard();
        errno = ENOMEM;
        return 0;
    }
    std::memcpy(m_szTemp, szTarget, nLen);
    std::memcpy(m_szTemp + nLen, ".XXXXXX", 8);
    int fd = mkstemp(m_szTemp);
    if (fd < 0) {
        int nErr = errno;
        std::free(m_szTemp);
        m_szTemp = nullptr;
        Discard();
        errno = nErr;
        return 0;
    }
    // mkstemp makes the file private; give it the mode the target has or a
    // new file would get.
    mode_t nMode;
    if (bExists) {
        nMode = st.st_mode & 07777;
    } else {
        mode_t nMask = umask(0);
        umask(nMask);
        nMode = 0666 & ~nMask;
    }
    fchmod(fd, nMode);
    m_pFile = fdopen(fd, szMode);
    if (!m_pFile) {
        int nErr = errno;
        close(fd);
        Discard();
        errno = nErr;
        return 0;
    }
    std::setvbuf(m_pFile, nullptr, _IOFBF, 1 << 16);
    m_bFailed = 0;
    return 1;
}

unsigned cSafeFile::Write(const void* pData, std::size_t nBytes)
{
    if (!m_pFile || m_bFailed) return 0;
    // A large file goes to the disk while the rest is still being written:
    // every few megabytes the written part is handed to the disk, so that
    // the sync at the end waits only for the last part.
    const std::size_t kStartEvery = 2u << 20;
    const char* p = (const char*)pData;
    while (nBytes) {
        std::size_t n = m_szTemp ? std::min(nBytes, kStartEvery - m_nUnstarted) : nBytes;
        if (std::fwrite(p, 1, n, m_pFile) != n) {
            m_bFailed = 1;
            return 0;
        }
        p += n;
        nBytes -= n;
        if (!m_szTemp) continue;
        m_nUnstarted += n;
        if (m_nUnstarted < kStartEvery) continue;
        if (std::fflush(m_pFile) != 0) {
            m_bFailed = 1;
            return 0;
        }
        // Only a hint: a failure shows at the sync.
        sync_file_range(fileno(m_pFile), m_nStartedUpTo, (off64_t)m_nUnstarted, SYNC_FILE_RANGE_WRITE);
        m_nStartedUpTo += (long long)m_nUnstarted;
        m_nUnstarted = 0;
    }
    return 1;
}

unsigned cSafeFile::Commit()
{
    if (!m_pFile) return 0;
    // fwrite can fail with ENOSPC while fclose still reports success: every
    // step counts on its own.
    unsigned bOk = !m_bFailed && !std::ferror(m_pFile);
    if (std::fflush(m_pFile) != 0) bOk = 0;
    if (bOk && m_szTemp && fsync(fileno(m_pFile)) != 0) bOk = 0;
    int nErr = errno;
    if (std::fclose(m_pFile) != 0) bOk = 0;
    else if (!bOk) errno = nErr;
    m_pFile = nullptr;
    if (bOk && m_szTemp) {
        if (std::rename(m_szTemp, m_szTarget) != 0) {
            bOk = 0;
        } else {
            std::free(m_szTemp);
            m_szTemp = nullptr;
            // Make the rename itself durable; failing here no longer risks data.
            SyncFolderOf(m_szTarget);
        }
    }
    nErr = errno;
    Discard();
    errno = nErr;
    return bOk;
}

void cSafeFile::Discard()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (m_szTemp) {
        unlink(m_szTemp);
        std::free(m_szTemp);
        m_szTemp = nullptr;
    }
    std::free(m_szTarget);
    m_szTarget = nullptr;
    m_bFailed = 0;
    m_nUnstarted = 0;
    m_nStartedUpTo = 0;
}

unsigned WriteFileSafely(const char* szPath, const void* pData, std::size_t nSize)
{
    cSafeFile file;
    if (!file.Open(szPath)) return 0;
    if (!file.Write(pData, nSize)) {
        int nErr = errno;
        file.Discard();
        errno = nErr;
        return 0;
    }
    return file.Commit();
}

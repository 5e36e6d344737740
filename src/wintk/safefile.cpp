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

// The path a chain of links ends in when its last target is missing. 0
// when the chain is broken otherwise (a loop, an unreadable link).
unsigned ResolveDanglingLink(const char* szPath, char szOut[PATH_MAX])
{
    char szCur[PATH_MAX];
    if (std::strlen(szPath) >= sizeof szCur) return 0;
    std::strcpy(szCur, szPath);
    for (int nHops = 0; nHops < 40; ++nHops) {
        struct stat st;
        if (lstat(szCur, &st) != 0) {
            if (errno != ENOENT) return 0;
            std::strcpy(szOut, szCur);
            return 1;
        }
        if (!S_ISLNK(st.st_mode)) return 0;   // it exists after all: realpath's case
        char szLink[PATH_MAX];
        ssize_t n = readlink(szCur, szLink, sizeof szLink - 1);
        if (n <= 0) return 0;
        szLink[n] = '\0';
        char szNext[PATH_MAX];
        const char* pSlash = std::strrchr(szCur, '/');
        if (szLink[0] == '/' || !pSlash) {
            std::strcpy(szNext, szLink);
        } else {
            // Relative to the folder holding the link.
            const std::size_t nDir = (std::size_t)(pSlash - szCur) + 1;
            if (nDir + (std::size_t)n >= sizeof szNext) return 0;
            std::memcpy(szNext, szCur, nDir);
            std::memcpy(szNext + nDir, szLink, (std::size_t)n + 1);
        }
        std::strcpy(szCur, szNext);
    }
    return 0;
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

    // Replace the file a symbolic link names, not the link; a link whose
    // file does not exist yet names the file to create.
    char szReal[PATH_MAX];
    const char* szTarget = szPath;
    struct stat st;
    unsigned bExists = 0;
    if (lstat(szPath, &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            if (realpath(szPath, szReal) || ResolveDanglingLink(szPath, szReal)) szTarget = szReal;
        }
        bExists = stat(szTarget, &st) == 0;
    }

    // A pipe or a device would block the write or swallow it, and renaming
    // over one would put a file in its place: only files are written.
    if (bExists && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return 0;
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

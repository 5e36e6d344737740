/*
 * Writes a file so that an existing regular target changes only on success. Open creates a
 * temporary file beside the target, Write fills it and remembers a failure, and Commit flushes,
 * closes and renames it over the target. Discard is the common cleanup, used by Open, Commit and
 * the destructor, and removes a temporary file still owned.
 */
#include "graphio/exportfile.h"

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

}  // namespace

cExportFile::~cExportFile()
{
    Discard();
}

unsigned cExportFile::Open(const char* szPath)
{
    Discard();
    if (!szPath || !*szPath) return 0;

    // Replace the file a symbolic link names, not the link.
    char szReal[PATH_MAX];
    const char* szTarget = szPath;
    struct stat st;
    unsigned bExists = 0;
    if (lstat(szPath, &st) == 0) {
        if (S_ISLNK(st.st_mode) && realpath(szPath, szReal)) szTarget = szReal;
        bExists = stat(szTarget, &st) == 0;
    }

    // A device or pipe cannot be replaced by renaming, so it is written directly; m_szTemp stays
    // null, which makes Commit skip the sync and rename.
    if (bExists && !S_ISREG(st.st_mode)) {
        m_pFile = std::fopen(szTarget, "wb");
        m_bFailed = 0;
        return m_pFile != nullptr;
    }

    m_szTarget = CopyText(szTarget);
    std::size_t nLen = std::strlen(szTarget);
    // Room for the seven suffix characters and the terminator.
    m_szTemp = (char*)std::malloc(nLen + 8);
    if (!m_szTarget || !m_szTemp) {
        Discard();
        return 0;
    }
    std::memcpy(m_szTemp, szTarget, nLen);
    std::memcpy(m_szTemp + nLen, ".XXXXXX", 8);
    int fd = mkstemp(m_szTemp);
    if (fd < 0) {
        // No file was created, so the name is dropped first to keep Discard from unlinking it.
        std::free(m_szTemp);
        m_szTemp = nullptr;
        Discard();
        return 0;
    }
    // mkstemp makes the file private; give it the mode the target has or a
    // new file would get.
    mode_t nMode;
    if (bExists) {
        nMode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, hence the second call to restore it; 022 gives
        // mode 0644.
        mode_t nMask = umask(0);
        umask(nMask);
        nMode = 0666 & ~nMask;
    }
    fchmod(fd, nMode);
    m_pFile = fdopen(fd, "wb");
    if (!m_pFile) {
        close(fd);
        Discard();
        return 0;
    }
    std::setvbuf(m_pFile, nullptr, _IOFBF, 1 << 16);
    m_bFailed = 0;
    return 1;
}

unsigned cExportFile::Write(const void* pData, std::size_t nBytes)
{
    if (!m_pFile || m_bFailed) return 0;
    // One short write makes the later ones and Commit fail too.
    if (nBytes && std::fwrite(pData, 1, nBytes, m_pFile) != nBytes) m_bFailed = 1;
    return !m_bFailed;
}

unsigned cExportFile::Commit()
{
    if (!m_pFile) return 0;
    // fclose can report success after a failed write: every step counts.
    unsigned bOk = !m_bFailed && !std::ferror(m_pFile);
    if (std::fflush(m_pFile) != 0) bOk = 0;
    // Synced before the rename, so the target's name does not pass to data still unwritten.
    if (bOk && m_szTemp && fsync(fileno(m_pFile)) != 0) bOk = 0;
    if (std::fclose(m_pFile) != 0) bOk = 0;
    m_pFile = nullptr;
    if (bOk && m_szTemp) {
        if (std::rename(m_szTemp, m_szTarget) != 0) bOk = 0;
        else {
            // The temporary name is gone after the rename; clearing it leaves Discard nothing to
            // unlink.
            std::free(m_szTemp);
            m_szTemp = nullptr;
        }
    }
    Discard();
    return bOk;
}

// Resets each pointer it releases, so repeated calls do no harm.
void cExportFile::Discard()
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
}

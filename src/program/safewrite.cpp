/*
 * Writes a whole buffer to a path, normally through a hidden temporary file in the target's own
 * folder. WriteFileSafely resolves a link first, then either writes a device or pipe directly or
 * goes through mkstemp, WriteAndClose and rename, in that order. WriteAndClose closes the stream
 * on success and on failure alike, so its caller has only the temporary name left to remove.
 */
#include "program/safewrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// fwrite can fail with ENOSPC while fclose still reports success, so every
// step is checked on its own.
unsigned WriteAndClose(std::FILE* fp, const char* pData, std::size_t nSize, unsigned bSync)
{
    unsigned bOk = 1;
    if (nSize && std::fwrite(pData, 1, nSize, fp) != nSize) bOk = 0;
    if (bOk && std::fflush(fp) != 0) bOk = 0;
    if (bOk && std::ferror(fp)) bOk = 0;
    // fsync covers only what the kernel already has, so the flush above must come first.
    if (bOk && bSync && fsync(fileno(fp)) != 0) bOk = 0;
    // fclose may change errno, so the cause of an earlier failure is kept across it.
    int nSavedErrno = errno;
    if (std::fclose(fp) != 0) bOk = 0;
    else if (!bOk) errno = nSavedErrno;
    return bOk;
}

mode_t DefaultMode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    mode_t nMask = umask(0);
    umask(nMask);
    return 0666 & ~nMask;
}

}  // namespace

unsigned WriteFileSafely(const char* szPath, const char* pData, std::size_t nSize)
{
    if (!szPath || !*szPath) {
        errno = ENOENT;
        return 0;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(szPath);
    // Write beside the file a link points to, so the link survives.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }

    struct stat st;
    unsigned bExists = ::stat(target.c_str(), &st) == 0;
    if (bExists && !S_ISREG(st.st_mode)) {
        std::FILE* fp = std::fopen(target.c_str(), "w");
        if (!fp) return 0;
        return WriteAndClose(fp, pData, nSize, 0);
    }

    fs::path folder = target.parent_path();
    // A rename cannot cross file systems, hence the same folder.
    std::string sTemp = (folder.empty() ? std::string(".") : folder.string()) + "/." +
                        target.filename().string() + ".XXXXXX";
    int fd = mkstemp(sTemp.data());
    if (fd < 0) return 0;
    // mkstemp creates the file for its owner alone; this carries over the old file's permissions.
    fchmod(fd, bExists ? (st.st_mode & 07777) : DefaultMode());
    std::FILE* fp = fdopen(fd, "w");
    if (!fp) {
        int nErr = errno;
        close(fd);
        unlink(sTemp.c_str());
        errno = nErr;
        return 0;
    }
    if (!WriteAndClose(fp, pData, nSize, 1) || std::rename(sTemp.c_str(), target.c_str()) != 0) {
        int nErr = errno;
        unlink(sTemp.c_str());
        errno = nErr;
        return 0;
    }
    // Make the rename itself durable; a failure here no longer risks the data.
    int fdDir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fdDir >= 0) {
        fsync(fdDir);
        close(fdDir);
    }
    return 1;
}

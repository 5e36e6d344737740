#include "wintk/regularfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* KindOfMode(mode_t nMode)
{
    if (S_ISREG(nMode)) return nullptr;
    if (S_ISFIFO(nMode)) return "a named pipe (FIFO)";
    if (S_ISCHR(nMode) || S_ISBLK(nMode)) return "a device";
    if (S_ISSOCK(nMode)) return "a socket";
    if (S_ISDIR(nMode)) return "a folder";
    return "not a plain file";
}

}  // namespace

int OpenRegularFile(const char* szPath)
{
    if (!szPath || !*szPath) {
        errno = ENOENT;
        return -1;
    }
    // A socket cannot be opened at all; say what it is rather than ENXIO.
    struct stat st;
    if (stat(szPath, &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // O_NONBLOCK: opening a pipe for reading would wait for a writer.
    int fd = open(szPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int nErr = errno;
        if (fstat(fd, &st) == 0) nErr = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        close(fd);
        errno = nErr;
        return -1;
    }
    // Reads of a regular file never wait on O_NONBLOCK anyway; clear it so
    // the descriptor behaves as any other.
    int nFlags = fcntl(fd, F_GETFL);
    if (nFlags >= 0) fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK);
    return fd;
}

const char* NonRegularKind(const char* szPath)
{
    struct stat st;
    if (!szPath || stat(szPath, &st) != 0) return nullptr;
    return KindOfMode(st.st_mode);
}

std::FILE* OpenRegularForWrite(const char* szPath)
{
    if (!szPath || !*szPath) {
        errno = ENOENT;
        return nullptr;
    }
    // Not emptied before the check: O_TRUNC would reach a device.
    int fd = open(szPath, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        // A pipe without a reader refuses a non-blocking writer.
        if (errno == ENXIO && NonRegularKind(szPath)) errno = EINVAL;
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        int nErr = fstat(fd, &st) == 0 ? (S_ISDIR(st.st_mode) ? EISDIR : EINVAL) : errno;
        close(fd);
        errno = nErr;
        return nullptr;
    }
    int nFlags = fcntl(fd, F_GETFL);
    if (nFlags >= 0) fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK);
    std::FILE* fp = ftruncate(fd, 0) == 0 ? fdopen(fd, "w") : nullptr;
    if (!fp) {
        int nErr = errno;
        close(fd);
        errno = nErr;
    }
    return fp;
}

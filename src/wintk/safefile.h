// Replacing a user's file without risking it. Open creates a temporary file
// beside the target; Commit checks every write, flushes and syncs it, checks
// the close and only then renames it over the target. Until Commit succeeds
// the target (and any earlier file of that name) is untouched, and a failed
// or abandoned file removes its temporary. Links are followed, so the file
// a link names is replaced and the link survives, also when that file does
// not exist yet; the target's permissions are kept.
//
// A target that exists but is no regular file (a device, a pipe, a folder)
// is refused: Open fails with EINVAL (EISDIR for a folder).
//
// Plain POSIX: the program and image writers use it without the toolkit's
// window side.
#pragma once
#include <cstddef>
#include <cstdio>

class cSafeFile {
public:
    cSafeFile() {}
    ~cSafeFile();
    cSafeFile(const cSafeFile&) = delete;
    cSafeFile& operator=(const cSafeFile&) = delete;

    // 1 when the temporary (or the device) is open for writing.
    unsigned Open(const char* szPath, unsigned bBinary = 1);
    // The open stream, for callers that format into it; null when not open.
    std::FILE* File() const { return m_pFile; }
    unsigned Write(const void* pData, std::size_t nBytes);
    // 1 when every write, the flush to disk, the close and the rename
    // succeeded. The stream is closed in every case; errno tells why a
    // failure happened.
    unsigned Commit();
    // Closes and removes the temporary; the target stays as it was.
    void Discard();

private:
    std::FILE* m_pFile = nullptr;
    char* m_szTemp = nullptr;    // null when writing the target directly
    char* m_szTarget = nullptr;
    unsigned m_bFailed = 0;
    // Bytes written since the disk was last asked to start on them, and
    // where they begin.
    std::size_t m_nUnstarted = 0;
    long long m_nStartedUpTo = 0;
};

// The whole of a text or image in one call: 1 when it is in place at szPath.
unsigned WriteFileSafely(const char* szPath, const void* pData, std::size_t nSize);

// An image file written beside its target and moved into place only when
// complete: Open creates a temporary file in the target's folder, Commit
// flushes it to disk, closes it and renames it over the target. Until Commit
// succeeds the target (and any earlier file of that name) is untouched; a
// failed or abandoned file removes its temporary.
//
// A target that exists but is not a regular file (a device, a pipe) cannot
// be replaced by renaming and is written directly.
#pragma once
#include <cstdio>
#include "graphio/exportsink.h"

class cExportFile : public cByteSink {
public:
    cExportFile() {}
    ~cExportFile() override;
    cExportFile(const cExportFile&) = delete;
    cExportFile& operator=(const cExportFile&) = delete;

    unsigned Open(const char* szPath);
    unsigned Write(const void* pData, std::size_t nBytes) override;
    // 1 when every write, the flush to disk, the close and the rename
    // succeeded. The file is closed in every case.
    unsigned Commit();
    // Closes and removes the temporary; the target stays as it was.
    void Discard();

private:
    std::FILE* m_pFile = nullptr;
    char* m_szTemp = nullptr;    // null when writing the target directly
    char* m_szTarget = nullptr;
    unsigned m_bFailed = 0;
};

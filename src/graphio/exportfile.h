// An image file as a byte sink, written through the toolkit's safe file:
// the target is replaced only when the whole image was written.
#pragma once
#include "graphio/exportsink.h"
#include "wintk/safefile.h"

class cExportFile : public cByteSink {
public:
    unsigned Open(const char* szPath) { return m_File.Open(szPath); }
    unsigned Write(const void* pData, std::size_t nBytes) override { return m_File.Write(pData, nBytes); }
    unsigned Commit() { return m_File.Commit(); }
    void Discard() { m_File.Discard(); }

private:
    cSafeFile m_File;
};

// Copying a text into a fixed buffer, cut to fit and always terminated.
#pragma once
#include <cstddef>
#include <cstring>

// Copies szSrc (null counts as "") into szBuf of nSize bytes, cut after
// nSize - 1 bytes; a null buffer or a size of 0 is left alone.
inline void CopyCut(char* szBuf, std::size_t nSize, const char* szSrc)
{
    if (!szBuf || nSize == 0) return;
    std::size_t n = szSrc ? std::strlen(szSrc) : 0;
    if (n > nSize - 1) n = nSize - 1;
    if (n) std::memcpy(szBuf, szSrc, n);
    szBuf[n] = '\0';
}

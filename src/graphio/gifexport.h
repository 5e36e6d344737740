// The graph's GIF export: a 24-bit picture reduced to 256 colours and
// written as a GIF87a file.
#pragma once
#include "wintk/dib.h"

enum : unsigned { GIF_REDUCE_POPULARITY = 1 };

// pDib is the picture the drawing layer read back at 24 bits per pixel; it
// is reduced in place and afterwards holds the 8-bit picture and palette
// that were written. nBitsPerPixel is the depth the caller asked the picture
// for (always 24); nReduction must be GIF_REDUCE_POPULARITY. 1 when the file
// was written; 0 for a missing or unusable picture or any failure, in which
// case nothing is left behind and an earlier file of that name is untouched.
unsigned ExportGif(cDib* pDib, unsigned nBitsPerPixel, const char* szFile, unsigned nReduction);

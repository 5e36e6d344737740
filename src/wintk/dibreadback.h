// Reading a memory bitmap back as a device-independent bitmap at 1, 4, 8,
// 16 or 24 bits per pixel, as the screen would hand it to the image writers.
//
// Colour tables are fixed, and every pixel maps to its nearest entry
// (smallest squared distance in red, green, blue; the first entry wins ties):
//   1 bit:  black, white;
//   4 bits: the 16 standard VGA colours in their usual order (black, dark
//           red, dark green, dark yellow, dark blue, dark magenta, dark
//           cyan, light grey, grey, red, green, yellow, blue, magenta, cyan,
//           white);
//   8 bits: a 6 x 6 x 6 cube (entry 16 + 36 r + 6 g + b, levels 0, 51, ...,
//           255) after 16 greys (entry i = 17 i), 232 used entries, the rest
//           black.
// 16 bits: 5-6-5 (masks red 0xF800, green 0x07E0, blue 0x001F), each channel
// truncated to its top bits. 24 bits: blue, green, red bytes.
#pragma once
#include <vector>
#include "wintk/dib.h"

class cBitmap;

// 1 and rDib filled (rows bottom-up, 4-byte padded); 0 for an invalid bitmap
// or depth (rDib then emptied), or when the buffer cannot be allocated.
unsigned ReadDib(const cBitmap& rBitmap, unsigned nBitCount, cDib& rDib);

// The fixed table for 1, 4 or 8 bits; empty for other depths.
std::vector<sDibColour> StandardColourTable(unsigned nBitCount);

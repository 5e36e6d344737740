// The toolbar's 15 standard 16 x 15 images, drawn by the toolkit (internal).
#pragma once

class QImage;

// Image nIndex (STD_CUT .. STD_PRINT) into rImage; 0 for another index.
unsigned DrawStandardToolImage(int nIndex, QImage& rImage);

// The graph's pictures in the toolkit's encodings: a bitmap as a PNG file or
// on the clipboard, the drawing itself as an SVG file.
#pragma once

class cBitmap;
class cKurvoBox;

// Each writes beside the target and replaces it only when complete: 1 when
// the file is in place, else 0 with errno telling why (0 when the picture
// itself could not be encoded).
unsigned WritePngFile(const cBitmap& rBitmap, const char* szPath);
// Lays the graph out for an nWidth x nHeight drawing and draws it as the
// image export does, lines and marks as vector paths and texts as text.
unsigned WriteSvgFile(cKurvoBox& rBox, int nWidth, int nHeight, const char* szPath, int nScale = 1);

// The bitmap on the clipboard, as an image and as PNG data. 1 when it is there.
unsigned PutOnClipboard(const cBitmap& rBitmap);

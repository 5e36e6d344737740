// The graph's pictures in the toolkit's encodings: a bitmap as a PNG file or
// on the clipboard, the drawing itself as an SVG file.
#pragma once

class QByteArray;
class cBitmap;
class cKurvoBox;

// Each writes beside the target and replaces it only when complete: 1 when
// the file is in place, else 0 with errno telling why (0 when the picture
// itself could not be encoded).
unsigned WritePngFile(const cBitmap& rBitmap, const char* szPath);
// Lays the graph out for an nWidth x nHeight drawing and draws it as the
// image export does, lines and marks as vector paths and texts as text.
unsigned WriteSvgFile(cKurvoBox& rBox, int nWidth, int nHeight, const char* szPath, int nScale = 1);

// The SVG drawing of WriteSvgFile into memory. 1 on success.
unsigned EncodeSvg(cKurvoBox& rBox, int nWidth, int nHeight, QByteArray& rOut, int nScale = 1);

// Copy Graph: the graph at the screen's pixels (a scaled screen has more
// than one per unit) as an image and as PNG data, the same graph as an SVG
// drawing and its data as tab-separated text. 1 when it is there.
unsigned PutGraphOnClipboard(cKurvoBox& rBox);

// Image files of the graph: the graph drawn at the plot area's image size
// into an off-screen bitmap saved as a BMP, GIF or PNG file, or as a vector
// drawing saved as an SVG file.
#pragma once

class cBaseWindow;
class cBitmap;
class cDC;
class cKurvoBox;

enum : unsigned { IMAGE_BMP = 0, IMAGE_GIF = 1, IMAGE_PNG = 2, IMAGE_SVG = 3 };

// Draw the graph at m_nImageWidth x m_nImageHeight, ask for the file name
// (the last image name without its extension) and write it at m_nBmpBits or
// m_nGifBits. The chosen name stays in m_szImageFile. 1, also when the save
// dialog was cancelled or the writer failed; 0 when the
// display cannot hand out device-independent bitmaps. A failed write is
// said ("Could not write the file" with the path and the reason).
unsigned CreateBmpFile(cKurvoBox* pBox);
unsigned CreateGifFile(cKurvoBox* pBox);
// The same for a PNG file (every colour, lossless) and an SVG file (the
// drawing in vector form, its texts as text).
unsigned CreatePngFile(cKurvoBox* pBox);
unsigned CreateSvgFile(cKurvoBox* pBox);

// The Create .BMP/.GIF/.PNG/.SVG File commands: the image size dialog, and
// on its OK the export. 1 when the export ran, 0 after Cancel.
unsigned CreateBmpCommand(cKurvoBox* pBox);
unsigned CreateGifCommand(cKurvoBox* pBox);
unsigned CreatePngCommand(cKurvoBox* pBox);
unsigned CreateSvgCommand(cKurvoBox* pBox);

// Edit > Copy Graph: the graph as the window shows it (with the image
// legend) put on the clipboard at the screen's pixels as a picture and PNG,
// beside it the SVG drawing and the data as tab-separated text. 1 when it
// is there.
unsigned CopyGraph(cKurvoBox* pBox);

// What every image shows, drawn on rDC over (0, 0, nWidth, nHeight): the
// background, the graph and the image legend, laid out for that device.
// 0 when a data line could not be drawn (memory).
unsigned DrawGraphImage(cKurvoBox& rBox, cDC& rDC, int nWidth, int nHeight);

// The graph laid out and drawn on a new bitmap of nWidth x nHeight (each
// unit nScale pixels): the background, the graph and the image legend. The plot area's layout is
// left for that bitmap; lay it out for the window again afterwards. Null
// when the bitmap cannot be made or a data line not drawn (errno ENOMEM).
// With dRatio above 1 the bitmap has that many pixels per unit (a scaled
// screen's) and the graph is drawn as the window draws it there.
cBitmap* RenderGraphBitmap(cKurvoBox& rBox, int nWidth, int nHeight, double dRatio = 1.0);

// The name offered in the save dialog: szPath without the extension of its
// file name (a point inside a folder name is kept).
void ImageNameWithoutExtension(const char* szPath, char szOut[260]);

// The stop box of a failed image write: the path and the reason of errno
// nErrno (0: the picture could not be made; ENOMEM: not enough memory to
// draw it; EINVAL or EISDIR: the path names no file).
void ReportImageWriteFailure(cBaseWindow* pOwner, const char* szPath, int nErrno);

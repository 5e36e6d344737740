// Image files of the graph: the graph drawn into an off-screen bitmap of the
// plot area's image size, saved as a BMP or GIF file.
#pragma once

class cBaseWindow;
class cBitmap;
class cKurvoBox;

// Draw the graph at m_nImageWidth x m_nImageHeight, ask for the file name
// (the last image name without its extension) and write it at m_nBmpBits or
// m_nGifBits. The chosen name stays in m_szImageFile. 1, also when the save
// dialog was cancelled or the writer failed; 0 when the
// display cannot hand out device-independent bitmaps. A failed write is
// said ("Could not write the file" with the path and the reason).
unsigned CreateBmpFile(cKurvoBox* pBox);
unsigned CreateGifFile(cKurvoBox* pBox);

// The Create .BMP File and Create .GIF File commands: the image size dialog,
// and on its OK the export. 1 when the export ran, 0 after Cancel.
unsigned CreateBmpCommand(cKurvoBox* pBox);
unsigned CreateGifCommand(cKurvoBox* pBox);

// The graph laid out and drawn on a new bitmap of nWidth x nHeight: the
// background, the graph and the image legend. The plot area's layout is
// left for that bitmap; lay it out for the window again afterwards. Null
// when the bitmap cannot be made.
cBitmap* RenderGraphBitmap(cKurvoBox& rBox, int nWidth, int nHeight);

// The name offered in the save dialog: szPath without the extension of its
// file name (a point inside a folder name is kept).
void ImageNameWithoutExtension(const char* szPath, char szOut[260]);

// The stop box of a failed image write: the path and the reason of errno
// nErrno (0: the picture could not be made).
void ReportImageWriteFailure(cBaseWindow* pOwner, const char* szPath, int nErrno);

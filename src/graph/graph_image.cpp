// Rendering the graph into an off-screen bitmap or a vector drawing and
// saving it with the BMP, GIF, PNG or SVG writer.
#include "graph/graph_image.h"

#include <QImage>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "graph/graph_dialogs.h"
#include "graph/kurvobox.h"
#include "graphio/bmpexport.h"
#include "graphio/gifexport.h"
#include "graph/graph_encode.h"
#include "wintk/alloc.h"
#include "wintk/bitmap.h"
#include "wintk/dc.h"
#include "wintk/dibreadback.h"
#include "wintk/filedialog.h"
#include "wintk/msgbox.h"
#include "wintk/regularfile.h"

#include <QImage>

namespace {

// Turns the graph into a picture for a file or the clipboard. A menu command runs the size dialog
// and then one shared export path, which renders a raster picture before the save dialog opens but
// draws an SVG only once its name is known. Bitmaps are drawn through DrawGraphImage, which
// borrows the plot area's geometry and puts it back. The picture kind doubles as the index into
// the tables below, so their order must agree with the IMAGE_ values.
const char* const g_szNoMemoryForImage =
    "Could not write the file:\n %s\n\nThere was not enough memory to draw the graph;\nthe file was left as it was.";
const char* const g_szNoMemoryForPicture =
    "The picture could not be made:\nthere was not enough memory to draw the graph.";

// Each entry is a caption and pattern list separated by zero bytes; the literal's own terminator
// after the last one gives the double zero that ends the list.
const char* const g_aszFilters[] = {
    "Bitmap Files (*.bmp)\0*.bmp\0All Files (*.*)\0*.*\0",
    "GIF Files (*.gif)\0*.gif\0All Files (*.*)\0*.*\0",
    "PNG Files (*.png)\0*.png\0All Files (*.*)\0*.*\0",
    "SVG Files (*.svg)\0*.svg\0All Files (*.*)\0*.*\0",
};

unsigned DisplayHasDibs(cKurvoBox& rBox)
{
    cDC* pDC = rBox.GetDC();
    if (!pDC) return 1;   // no window yet: the memory bitmap still reads back
    unsigned bOk = (pDC->GetDeviceCaps(RASTERCAPS) & RC_DI_BITMAP) ? 1 : 0;
    // Nothing was painted on this DC, so the rectangle handed back with it is empty.
    const sRect rcNothing{0, 0, 0, 0};
    rBox.ReleaseDC(pDC, &rcNothing);
    return bOk;
}

// The raster kinds: the bitmap through its writer; 0 with errno on failure.
unsigned WriteBitmapFile(cKurvoBox& rBox, const cBitmap& rBitmap, unsigned nKind, const char* szPath)
{
    cDib dib;
    switch (nKind) {
    case IMAGE_GIF:
        // GIF pixels are read at 24 bits and reduced to m_nGifBits by the writer, while BMP pixels
        // are read at their final depth. The writer runs only when the read succeeded.
        return ReadDib(rBitmap, 24, dib) && ExportGif(&dib, rBox.m_nGifBits, szPath, GIF_REDUCE_POPULARITY);
    case IMAGE_PNG: return WritePngFile(rBitmap, szPath);
    default: return ReadDib(rBitmap, rBox.m_nBmpBits, dib) && ExportBmp(&dib, rBox.m_nBmpBits, szPath);
    }
}

// The picture kind a file name's extension names (".bmp", ".gif", ".png",
// ".svg", in any case), or -1.
int KindOfExtension(const char* szPath)
{
    static const char* const s_aszExt[] = {"bmp", "gif", "png", "svg"};
    const char* pSlash = std::strrchr(szPath, '/');
    // Searching from the last slash keeps a point in a folder name out: "/a.png/plot" is searched
    // as "/plot" and gives -1.
    const char* pDot = std::strrchr(pSlash ? pSlash : szPath, '.');
    if (!pDot) return -1;
    for (int i = 0; i < 4; ++i)
        if (strcasecmp(pDot + 1, s_aszExt[i]) == 0) return i;
    return -1;
}

const char* const g_aszKindNames[] = {"BMP", "GIF", "PNG", "SVG"};
const char* const g_aszKindExt[] = {"bmp", "gif", "png", "svg"};

// A name typed with another picture's extension: the user chooses that
// format (Yes) or the command's, its extension added (No). 0 after Cancel.
unsigned ChooseKindForName(cKurvoBox& rBox, unsigned nKind, char szPath[260], unsigned* pnWriteKind)
{
    *pnWriteKind = nKind;
    const int nNamed = KindOfExtension(szPath);
    // Names without a known extension pass unasked and unchanged. "plot.png" given to the BMP
    // command has nNamed 2 against nKind 0, so the user is asked: Yes writes a PNG as plot.png, No
    // writes a BMP as plot.png.bmp.
    if (nNamed < 0 || (unsigned)nNamed == nKind) return 1;
    char szWithExt[300];
    std::snprintf(szWithExt, sizeof szWithExt, "%s.%s", szPath, g_aszKindExt[nKind]);
    const int nAnswer = MessageBoxF(&rBox, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION,
                                    "The name\n %s\nends in .%s, but this command makes a %s picture.\n\n"
                                    "Yes: write a %s picture under this name.\n"
                                    "No: write a %s picture as\n %s",
                                    szPath, g_aszKindExt[nNamed], g_aszKindNames[nKind], g_aszKindNames[nNamed],
                                    g_aszKindNames[nKind], szWithExt);
    if (nAnswer == IDYES) {
        *pnWriteKind = (unsigned)nNamed;
        return 1;
    }
    // Any answer but Yes or No counts as Cancel. szPath holds 259 characters and a terminator, so
    // a longer name is refused here instead of being cut.
    if (nAnswer != IDNO || std::strlen(szWithExt) >= 260) return 0;
    std::snprintf(szPath, 260, "%s", szWithExt);
    return 1;
}

// Returns 0 only for a null box or a display without DIB support; a cancelled dialog, a lack of
// memory and a failed write all end in 1.
unsigned CreateImageFile(cKurvoBox* pBox, unsigned nKind)
{
    if (!pBox) return 0;
    cKurvoBox& rBox = *pBox;
    if (!DisplayHasDibs(rBox)) {
        MessageBoxF(nullptr, "ERROR", MB_OK | MB_ICONSTOP, "Sorry, your video hardware does not support this option.");
        return 0;
    }

    const int nWidth = (int)rBox.m_nImageWidth, nHeight = (int)rBox.m_nImageHeight;
    // A vector drawing is made after the dialog, straight into its file.
    const int nScale = nKind == IMAGE_PNG || nKind == IMAGE_SVG ? (int)rBox.m_nImageScale : 1;
    cBitmap* pBitmap = nKind == IMAGE_SVG ? nullptr : RenderGraphBitmap(rBox, nWidth, nHeight, nScale);
    // A null bitmap is normal for SVG and means a failed rendering for the other kinds.
    if (pBitmap || nKind == IMAGE_SVG) {
        char szPath[260];
        ImageNameWithoutExtension(rBox.m_szImageFile, szPath);
        unsigned nWriteKind = nKind;
        if (FileDialog(0, szPath, g_aszFilters[nKind], &rBox.m_nImageFilter) &&
            ChooseKindForName(rBox, nKind, szPath, &nWriteKind)) {
            // The name is remembered only after both the dialog and the format question were
            // accepted, so Cancel keeps the previous one.
            std::snprintf(rBox.m_szImageFile, sizeof rBox.m_szImageFile, "%s", szPath);
            // Needed when the SVG command was given a raster name: no bitmap was made before the
            // dialog.
            if (nWriteKind != IMAGE_SVG && !pBitmap) pBitmap = RenderGraphBitmap(rBox, nWidth, nHeight);
            // A failed write leaves any earlier file as it was; the user
            // still has to hear that the picture is not there.
            errno = 0;
            unsigned bWritten = 0;
            if (nWriteKind == IMAGE_SVG)
                bWritten = WriteSvgFile(rBox, nWidth, nHeight, szPath, nScale);
            else if (pBitmap)
                bWritten = WriteBitmapFile(rBox, *pBitmap, nWriteKind, szPath);
            // errno was cleared before the write, so 0 here means that no reason was left behind,
            // and the report then says that the picture could not be made.
            if (!bWritten) ReportImageWriteFailure(&rBox, szPath, errno);
        }
        delete pBitmap;
    } else {
        MessageBoxF(&rBox, nullptr, MB_OK | MB_ICONSTOP, "%s", g_szNoMemoryForPicture);
    }
    // Reached after success, Cancel and failure alike, so the plot area is laid out for its window
    // again in each case.
    rBox.OnSize(rBox.ClientWidth(), rBox.ClientHeight());
    return 1;
}

unsigned CreateImageCommand(cKurvoBox* pBox, unsigned nKind)
{
    if (!ImageSizeDialog(pBox, nKind)) return 0;
    CreateImageFile(pBox, nKind);
    return 1;
}

}  // namespace

void ReportImageWriteFailure(cBaseWindow* pOwner, const char* szPath, int nErrno)
{
    if (nErrno == ENOMEM) {
        MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, g_szNoMemoryForImage, szPath);
        return;
    }
    // Without an errno the picture itself could not be made (memory).
    const char* szReason = nErrno ? std::strerror(nErrno) : "The picture could not be made";
    // Only these two codes can mean that the path names something other than a file; when
    // NonRegularKind finds nothing special, the general message follows.
    if (const char* szKind = nErrno == EINVAL || nErrno == EISDIR ? NonRegularKind(szPath) : nullptr) {
        MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, "Could not write the file:\n %s\n\nIt is %s, not a file.",
                    szPath, szKind);
        return;
    }
    MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, "Could not write the file:\n %s\n\n%s.", szPath, szReason);
}

void ImageNameWithoutExtension(const char* szPath, char szOut[260])
{
    std::snprintf(szOut, 260, "%s", szPath ? szPath : "");
    char* pDot = std::strrchr(szOut, '.');
    const char* pSlash = std::strrchr(szOut, '/');
    // The point must come after the last slash: "/a.b/plot" stays whole, "/a.b/plot.png" becomes
    // "/a.b/plot".
    if (pDot && (!pSlash || pDot > pSlash)) *pDot = 0;
}

unsigned DrawGraphImage(cKurvoBox& rBox, cDC& rDC, int nWidth, int nHeight)
{
    cFont* pOldFont = rDC.SelectFont(rBox.m_hFont);
    // The window keeps its own layout meanwhile: it may repaint while
    // the save dialog is open.
    const cKurvoBox::sGeometry window = rBox.Geometry();
    // The graph and the legend both depend on this layout, so the window's geometry may go back
    // only after the legend is drawn.
    rBox.Layout(rDC, 0, 0, nWidth, nHeight);
    const sRect rcAll{0, 0, nWidth, nHeight};
    rDC.FillRect(rcAll, rBox.m_hBackBrush);
    // The result is kept instead of returned at once, so that geometry and font are restored after
    // a failure too.
    const unsigned bDrawn = rBox.DrawGraph(rDC);
    rBox.DrawImageLegend(rDC);
    rBox.SetGeometry(window);
    if (pOldFont) rDC.SelectFont(pOldFont);
    return bDrawn;
}

// The caller owns the returned bitmap and deletes it.
cBitmap* RenderGraphBitmap(cKurvoBox& rBox, int nWidth, int nHeight, double dRatio)
{
    if (nWidth <= 0 || nHeight <= 0) return nullptr;
    // Written as a negation so that NaN also becomes 1.
    if (!(dRatio >= 1)) dRatio = 1;
    // Adding 0.5 rounds to the nearest pixel: 333 units at 1.5 give 499.5 and so 500 pixels.
    cBitmap* pBitmap = NewRetry<cBitmap>((int)(nWidth * dRatio + 0.5), (int)(nHeight * dRatio + 0.5));
    if (!pBitmap) return nullptr;
    if (!pBitmap->IsValid()) {
        delete pBitmap;
        return nullptr;
    }
    // The image carries the ratio, so drawing goes on in units: 640 units at ratio 2 cover 1280
    // pixels, and DrawGraphImage still gets 640.
    if (dRatio > 1) pBitmap->Image()->setDevicePixelRatio(dRatio);
    unsigned bDrawn;
    {
        // The inner block ends the DC before the bitmap it draws on is deleted or handed out.
        cDC dc(pBitmap);
        bDrawn = DrawGraphImage(rBox, dc, nWidth, nHeight);
    }
    // A picture without some of its data lines is no picture of the graph.
    if (!bDrawn) {
        // Deleted before errno is set, so that freeing the bitmap cannot overwrite the code.
        delete pBitmap;
        errno = ENOMEM;
        return nullptr;
    }
    return pBitmap;
}

unsigned CreateBmpFile(cKurvoBox* pBox) { return CreateImageFile(pBox, IMAGE_BMP); }
unsigned CreateGifFile(cKurvoBox* pBox) { return CreateImageFile(pBox, IMAGE_GIF); }
unsigned CreatePngFile(cKurvoBox* pBox) { return CreateImageFile(pBox, IMAGE_PNG); }
unsigned CreateSvgFile(cKurvoBox* pBox) { return CreateImageFile(pBox, IMAGE_SVG); }

unsigned CreateBmpCommand(cKurvoBox* pBox) { return CreateImageCommand(pBox, IMAGE_BMP); }
unsigned CreateGifCommand(cKurvoBox* pBox) { return CreateImageCommand(pBox, IMAGE_GIF); }
unsigned CreatePngCommand(cKurvoBox* pBox) { return CreateImageCommand(pBox, IMAGE_PNG); }
unsigned CreateSvgCommand(cKurvoBox* pBox) { return CreateImageCommand(pBox, IMAGE_SVG); }

unsigned CopyGraph(cKurvoBox* pBox)
{
    if (!pBox) return 0;
    cKurvoBox& rBox = *pBox;
    const unsigned bOk = PutGraphOnClipboard(rBox);
    // The window's layout is renewed whether or not the copy succeeded.
    rBox.OnSize(rBox.ClientWidth(), rBox.ClientHeight());
    return bOk;
}

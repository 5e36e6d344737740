// Rendering the graph into an off-screen bitmap and saving it with the BMP
// or GIF writer.
#include "graph/graph_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "graph/graph_dialogs.h"
#include "graph/kurvobox.h"
#include "graphio/bmpexport.h"
#include "graphio/gifexport.h"
#include "wintk/alloc.h"
#include "wintk/bitmap.h"
#include "wintk/dc.h"
#include "wintk/dibreadback.h"
#include "wintk/filedialog.h"
#include "wintk/msgbox.h"

namespace {

const char g_szBmpFilter[] = "Bitmap Files (*.bmp)\0*.bmp\0All Files (*.*)\0*.*\0";
const char g_szGifFilter[] = "GIF Files (*.gif)\0*.gif\0All Files (*.*)\0*.*\0";

unsigned DisplayHasDibs(cKurvoBox& rBox)
{
    cDC* pDC = rBox.GetDC();
    if (!pDC) return 1;   // no window yet: the memory bitmap still reads back
    unsigned bOk = (pDC->GetDeviceCaps(RASTERCAPS) & RC_DI_BITMAP) ? 1 : 0;
    const sRect rcNothing{0, 0, 0, 0};
    rBox.ReleaseDC(pDC, &rcNothing);
    return bOk;
}

unsigned CreateImageFile(cKurvoBox* pBox, unsigned bGif)
{
    if (!pBox) return 0;
    cKurvoBox& rBox = *pBox;
    if (!DisplayHasDibs(rBox)) {
        MessageBoxF(nullptr, "ERROR", MB_OK | MB_ICONSTOP, "Sorry, your video hardware does not support this option.");
        return 0;
    }

    cBitmap* pBitmap = RenderGraphBitmap(rBox, (int)rBox.m_nImageWidth, (int)rBox.m_nImageHeight);
    if (pBitmap) {
        char szPath[260];
        ImageNameWithoutExtension(rBox.m_szImageFile, szPath);
        if (FileDialog(0, szPath, bGif ? g_szGifFilter : g_szBmpFilter, &rBox.m_nImageFilter)) {
            std::snprintf(rBox.m_szImageFile, sizeof rBox.m_szImageFile, "%s", szPath);
            // A failed write leaves any earlier file as it was; the user
            // still has to hear that the picture is not there.
            cDib dib;
            errno = 0;
            unsigned bWritten = 0;
            if (bGif) {
                if (ReadDib(*pBitmap, 24, dib))
                    bWritten = ExportGif(&dib, rBox.m_nGifBits, szPath, GIF_REDUCE_POPULARITY);
            } else if (ReadDib(*pBitmap, rBox.m_nBmpBits, dib)) {
                bWritten = ExportBmp(&dib, rBox.m_nBmpBits, szPath);
            }
            if (!bWritten) ReportImageWriteFailure(&rBox, szPath, errno);
        }
        delete pBitmap;
    }
    rBox.OnSize(rBox.ClientWidth(), rBox.ClientHeight());
    return 1;
}

}  // namespace

void ReportImageWriteFailure(cBaseWindow* pOwner, const char* szPath, int nErrno)
{
    // Without an errno the picture itself could not be made (memory).
    const char* szReason = nErrno ? std::strerror(nErrno) : "The picture could not be made";
    MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, "Could not write the file:\n %s\n\n%s.", szPath, szReason);
}

void ImageNameWithoutExtension(const char* szPath, char szOut[260])
{
    std::snprintf(szOut, 260, "%s", szPath ? szPath : "");
    char* pDot = std::strrchr(szOut, '.');
    const char* pSlash = std::strrchr(szOut, '/');
    if (pDot && (!pSlash || pDot > pSlash)) *pDot = 0;
}

cBitmap* RenderGraphBitmap(cKurvoBox& rBox, int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0) return nullptr;
    cBitmap* pBitmap = NewRetry<cBitmap>(nWidth, nHeight);
    if (!pBitmap) return nullptr;
    if (!pBitmap->IsValid()) {
        delete pBitmap;
        return nullptr;
    }
    {
        cDC dc(pBitmap);
        cFont* pOldFont = dc.SelectFont(rBox.m_hFont);
        // The window keeps its own layout meanwhile: it may repaint while
        // the save dialog is open.
        const cKurvoBox::sGeometry window = rBox.Geometry();
        rBox.Layout(dc, 0, 0, nWidth, nHeight);
        const sRect rcAll{0, 0, nWidth, nHeight};
        dc.FillRect(rcAll, rBox.m_hBackBrush);
        rBox.DrawGraph(dc);
        rBox.DrawImageLegend(dc);
        rBox.SetGeometry(window);
        if (pOldFont) dc.SelectFont(pOldFont);
    }
    return pBitmap;
}

unsigned CreateBmpFile(cKurvoBox* pBox) { return CreateImageFile(pBox, 0); }

unsigned CreateGifFile(cKurvoBox* pBox) { return CreateImageFile(pBox, 1); }

unsigned CreateBmpCommand(cKurvoBox* pBox)
{
    if (!CreateBmpDialog(pBox, nullptr, nullptr, nullptr)) return 0;
    CreateBmpFile(pBox);
    return 1;
}

unsigned CreateGifCommand(cKurvoBox* pBox)
{
    if (!CreateGifDialog(pBox, nullptr, nullptr, nullptr)) return 0;
    CreateGifFile(pBox);
    return 1;
}

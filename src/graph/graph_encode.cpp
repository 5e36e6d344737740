// PNG, SVG and the clipboard through Qt's image writer, Qt SVG and the
// application clipboard.
#include "graph/graph_encode.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSvgGenerator>
#include <QWidget>
#include <cerrno>

#include "graph/graph_datatext.h"
#include "graph/graph_image.h"
#include "graph/kurvobox.h"
#include "wintk/bitmap.h"
#include "wintk/dc.h"
#include "wintk/safefile.h"

namespace {

unsigned EncodePng(const cBitmap& rBitmap, QByteArray& rOut)
{
    const QImage* pImage = rBitmap.Image();
    if (!pImage || pImage->isNull()) return 0;
    QBuffer buffer(&rOut);
    if (!buffer.open(QIODevice::WriteOnly)) return 0;
    QImageWriter writer(&buffer, "png");
    return writer.write(*pImage) ? 1 : 0;
}

unsigned WriteBytes(const char* szPath, const QByteArray& a)
{
    return WriteFileSafely(szPath, a.constData(), (std::size_t)a.size());
}

}  // namespace

unsigned WritePngFile(const cBitmap& rBitmap, const char* szPath)
{
    QByteArray a;
    if (!EncodePng(rBitmap, a)) {
        errno = 0;
        return 0;
    }
    return WriteBytes(szPath, a);
}

unsigned EncodeSvg(cKurvoBox& rBox, int nWidth, int nHeight, QByteArray& a, int nScale)
{
    if (nWidth <= 0 || nHeight <= 0) return 0;
    // The resolution of the screen, so the texts have the sizes the bitmap
    // exports give them and one unit of the drawing is one of their pixels.
    QScreen* pScreen = QGuiApplication::primaryScreen();
    const int nDpi = pScreen ? (int)(pScreen->logicalDotsPerInchY() + 0.5) : 96;
    QBuffer buffer(&a);
    if (!buffer.open(QIODevice::WriteOnly)) return 0;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // A finer scale makes the drawing's page larger, its units the same.
    if (nScale < 1) nScale = 1;
    svg.setSize(QSize(nWidth * nScale, nHeight * nScale));
    svg.setViewBox(QRect(0, 0, nWidth, nHeight));
    svg.setResolution(nDpi > 0 ? nDpi : 96);
    char szTitle[100];
    // Without these Qt names itself as the document's title and description.
    const bool bTitled = rBox.GetTitle(szTitle, sizeof szTitle) && szTitle[0];
    svg.setTitle(bTitled ? QString::fromUtf8(szTitle) : QStringLiteral("Graph"));
    svg.setDescription(QStringLiteral("Graph drawn by Vantel"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        errno = 0;
        return 0;
    }
    unsigned bDrawn;
    {
        cDC dc(&painter, nWidth, nHeight, svg.resolution(), svg.resolution(), 1);
        bDrawn = DrawGraphImage(rBox, dc, nWidth, nHeight);
    }
    painter.end();
    buffer.close();
    if (!bDrawn) {
        errno = ENOMEM;
        return 0;
    }
    return 1;
}

unsigned WriteSvgFile(cKurvoBox& rBox, int nWidth, int nHeight, const char* szPath, int nScale)
{
    QByteArray a;
    // errno tells a drawing that could not allocate (ENOMEM) from one that
    // could not be encoded (0).
    errno = 0;
    if (!EncodeSvg(rBox, nWidth, nHeight, a, nScale)) return 0;
    return WriteBytes(szPath, a);
}

unsigned PutGraphOnClipboard(cKurvoBox& rBox)
{
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!pClipboard) return 0;
    const int nWidth = rBox.ClientWidth(), nHeight = rBox.ClientHeight();
    // The pixels the window shows, not one per unit of a scaled screen.
    const double dRatio = rBox.m_hWnd ? rBox.m_hWnd->devicePixelRatioF() : 1.0;
    cBitmap* pBitmap = RenderGraphBitmap(rBox, nWidth, nHeight, dRatio);
    QByteArray aPng, aSvg;
    const unsigned bOk = pBitmap && EncodePng(*pBitmap, aPng) && EncodeSvg(rBox, nWidth, nHeight, aSvg);
    if (bOk) {
        auto* pData = new QMimeData;
        pData->setImageData(*pBitmap->Image());
        pData->setData("image/png", aPng);
        pData->setData("image/svg+xml", aSvg);
        pData->setText(QString::fromStdString(GraphDataText(rBox)));
        pClipboard->setMimeData(pData);
    }
    delete pBitmap;
    return bOk;
}

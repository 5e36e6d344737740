#include "wintk/printerdc.h"
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include "wintk/alloc.h"
#include "wintk/dcstate.h"

cPrinterDC::cPrinterDC(QPrinter* pPrinter)
    : cDC(pPrinter ? pPrinter->resolution() : 600, pPrinter ? pPrinter->resolution() : 600, 0),
      m_pPrinter(pPrinter), m_bInDoc(0), m_bInPage(0), m_nPagesEnded(0)
{
    if (!m_pImpl || !m_pPrinter) return;
    // Pixels from the page's millimetres, so A4 at 600 dpi is 4961 x 7016
    // as on paper, not the point-rounded 4958 x 7017.
    const double dRes = m_pPrinter->resolution();
    const QPageLayout layout = m_pPrinter->pageLayout();
    const QRectF rcFull = layout.fullRect(QPageLayout::Millimeter);
    const QRectF rcPaint = layout.paintRect(QPageLayout::Millimeter);
    auto Px = [dRes](double dMm) { return (int)(dMm * dRes / 25.4 + 0.5); };
    m_pImpl->nWidth = Px(rcPaint.width());
    m_pImpl->nHeight = Px(rcPaint.height());
    m_pImpl->nPhysWidth = Px(rcFull.width());
    m_pImpl->nPhysHeight = Px(rcFull.height());
    m_pImpl->nOffsetX = Px(rcPaint.left() - rcFull.left());
    m_pImpl->nOffsetY = Px(rcPaint.top() - rcFull.top());
    m_pImpl->nSizeMmX = (int)(rcPaint.width() + 0.5);
    m_pImpl->nSizeMmY = (int)(rcPaint.height() + 0.5);
}

cPrinterDC::~cPrinterDC()
{
    if (m_bInDoc) AbortDoc();
    if (m_pImpl && m_pImpl->pPainter) {
        delete m_pImpl->pPainter;
        m_pImpl->pPainter = nullptr;
    }
    delete m_pPrinter;
}

unsigned cPrinterDC::StartDoc(const char* szDocName)
{
    if (!m_pImpl || !m_pPrinter || m_bInDoc) return 0;
    m_pPrinter->setDocName(QString::fromUtf8(szDocName ? szDocName : ""));
    if (!m_pImpl->pPainter) {
        m_pImpl->pPainter = new (std::nothrow) QPainter;
        if (!m_pImpl->pPainter) return 0;
    }
    m_pImpl->bOwnPainter = 0;   // ended here, not by the base class
    if (!m_pImpl->pPainter->begin(m_pPrinter)) return 0;
    m_pImpl->pPainter->setRenderHint(QPainter::Antialiasing, false);
    m_pImpl->pPainter->setRenderHint(QPainter::TextAntialiasing, false);
    m_pImpl->bClipDirty = 1;
    m_bInDoc = 1;
    m_bInPage = 0;
    m_nPagesEnded = 0;
    return 1;
}

unsigned cPrinterDC::StartPage()
{
    if (!m_bInDoc || m_bInPage) return 0;
    // The first page is open from the start of the document.
    if (m_nPagesEnded > 0 && !m_pPrinter->newPage()) return 0;
    m_bInPage = 1;
    m_pImpl->bClipDirty = 1;
    return 1;
}

unsigned cPrinterDC::EndPage()
{
    if (!m_bInDoc || !m_bInPage) return 0;
    m_bInPage = 0;
    m_nPagesEnded++;
    return 1;
}

unsigned cPrinterDC::EndDoc()
{
    if (!m_bInDoc || m_bInPage) {
        if (m_bInDoc) AbortDoc();
        return 0;
    }
    m_bInDoc = 0;
    unsigned bOk = m_pImpl->pPainter->end() ? 1 : 0;
    return bOk;
}

unsigned cPrinterDC::AbortDoc()
{
    if (!m_bInDoc) return 0;
    m_bInDoc = 0;
    m_bInPage = 0;
    m_pPrinter->abort();
    if (m_pImpl->pPainter->isActive()) m_pImpl->pPainter->end();
    return 1;
}

cPrinterDC* CreatePdfPrinter(const char* szPdfPath, unsigned bLandscape)
{
    if (!szPdfPath || !*szPdfPath) return nullptr;
    QPrinter* pPrinter = new (std::nothrow) QPrinter(QPrinter::HighResolution);
    if (!pPrinter) return nullptr;
    pPrinter->setOutputFormat(QPrinter::PdfFormat);
    pPrinter->setOutputFileName(QString::fromUtf8(szPdfPath));
    pPrinter->setResolution(600);
    pPrinter->setPageSize(QPageSize(QPageSize::A4));
    pPrinter->setPageOrientation(bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    pPrinter->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    cPrinterDC* pDC = NewRetry<cPrinterDC>(pPrinter);
    if (!pDC) delete pPrinter;
    return pDC;
}

/*
 * Turns a QPrinter into a device context that measures its page in pixels and runs a print job on
 * it. A job goes through StartDoc, then StartPage and EndPage for each page, then EndDoc or
 * AbortDoc; calls out of that order return 0. Real printers are painted on directly, while PDF
 * output is drawn into a memory buffer that EndDoc writes to disk. The output path and error code
 * outlast the job, so ReportPrintFailure can name the cause until the device is deleted.
 */
#include "wintk/printerdc.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include "wintk/alloc.h"
#include "wintk/dcstate.h"
#include "wintk/msgbox.h"
#include "wintk/regularfile.h"
#include "wintk/safefile.h"

// Qt's PDF printer writes over its file in place and never reports a failed
// write. A PDF document is therefore drawn into memory and written beside
// the file, which is replaced only when all of it is on disk.
struct cPrinterDC::sPdfOutput {
    QBuffer bytes;
    // Must stay declared after bytes: the writer takes the buffer's address, and reverse
    // destruction removes the writer while its buffer still exists.
    QPdfWriter writer{&bytes};
    cSafeFile file;
};

// Takes ownership of pPrinter, which the destructor deletes. The 600 dpi fallback only gives the
// base class a usable value when the printer is null.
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
    // Distance from the paper edge to the printable area: a margin of 0.25 inch is 6.35 mm, which
    // gives 150 pixels at 600 dpi.
    m_pImpl->nOffsetX = Px(rcPaint.left() - rcFull.left());
    m_pImpl->nOffsetY = Px(rcPaint.top() - rcFull.top());
    m_pImpl->nSizeMmX = (int)(rcPaint.width() + 0.5);
    m_pImpl->nSizeMmY = (int)(rcPaint.height() + 0.5);
}

cPrinterDC::~cPrinterDC()
{
    // A running job is ended first, because the painter must let go of the PDF writer or the
    // printer before either is deleted.
    if (m_bInDoc) AbortDoc();
    delete m_pPdf;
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
    // Stays empty for a real printer, which is how ReportPrintFailure tells the two kinds of
    // output apart.
    m_szOutputFile[0] = '\0';
    m_nOutputError = 0;
    if (m_pPrinter->outputFormat() == QPrinter::PdfFormat) {
        if (!StartPdf()) return 0;
    } else if (!m_pImpl->pPainter->begin(m_pPrinter)) {
        return 0;
    }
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
    // Later pages are started here and not in EndPage, so no blank page follows the last one:
    // three pages make two newPage calls.
    if (!m_bInDoc || m_bInPage) return 0;
    // The first page is open from the start of the document.
    if (m_nPagesEnded > 0 && !(m_pPdf ? m_pPdf->writer.newPage() : m_pPrinter->newPage())) return 0;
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
        // Ending a document while a page is still open discards the job and counts as a failure.
        if (m_bInDoc) AbortDoc();
        return 0;
    }
    m_bInDoc = 0;
    // The painter must end before EndPdf runs, since the writer completes the PDF data in the
    // buffer only then.
    unsigned bOk = m_pImpl->pPainter->end() ? 1 : 0;
    if (m_pPdf) bOk = EndPdf() && bOk;
    return bOk;
}

unsigned cPrinterDC::AbortDoc()
{
    if (!m_bInDoc) return 0;
    m_bInDoc = 0;
    m_bInPage = 0;
    if (!m_pPdf) m_pPrinter->abort();
    // Has to come before the delete below, as the painter may still be drawing on the PDF writer.
    if (m_pImpl->pPainter->isActive()) m_pImpl->pPainter->end();
    delete m_pPdf;   // the earlier file stays, the partial one goes
    m_pPdf = nullptr;
    return 1;
}

unsigned cPrinterDC::StartPdf()
{
    QByteArray aPath = m_pPrinter->outputFileName().toUtf8();
    std::snprintf(m_szOutputFile, sizeof m_szOutputFile, "%s", aPath.constData());
    delete m_pPdf;
    m_pPdf = NewRetry<sPdfOutput>();
    if (!m_pPdf) {
        m_nOutputError = ENOMEM;
        return 0;
    }
    // Opened now, so a folder that takes no file fails before any drawing.
    if (!m_pPdf->file.Open(m_szOutputFile)) {
        // Read before the delete, whose cleanup could change errno.
        m_nOutputError = errno;
        delete m_pPdf;
        m_pPdf = nullptr;
        return 0;
    }
    QPdfWriter& w = m_pPdf->writer;
    // Resolution and layout are copied before painting begins, so the PDF page matches the pixel
    // sizes the constructor worked out.
    w.setResolution(m_pPrinter->resolution());
    w.setPageLayout(m_pPrinter->pageLayout());
    w.setTitle(m_pPrinter->docName());
    w.setCreator(m_pPrinter->creator());
    w.setPdfVersion(m_pPrinter->pdfVersion());
    if (!m_pPdf->bytes.open(QIODevice::WriteOnly) || !m_pImpl->pPainter->begin(&w)) {
        m_nOutputError = ENOMEM;
        delete m_pPdf;
        m_pPdf = nullptr;
        return 0;
    }
    return 1;
}

unsigned cPrinterDC::EndPdf()
{
    const QByteArray& a = m_pPdf->bytes.data();
    // Cleared so that an old error is not reported; if the write fails without setting errno, EIO
    // is used.
    errno = 0;
    unsigned bOk = m_pPdf->file.Write(a.constData(), (std::size_t)a.size()) && m_pPdf->file.Commit();
    if (!bOk) m_nOutputError = errno ? errno : EIO;
    // The array above refers to the buffer's own data, so this must wait until the write is
    // finished.
    delete m_pPdf;
    m_pPdf = nullptr;
    return bOk;
}

void ReportPrintFailure(cBaseWindow* pOwner, const cPrinterDC& rDC)
{
    if (rDC.OutputFile()[0]) {
        if (const char* szKind = NonRegularKind(rDC.OutputFile()))
            MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, "Could not write the file:\n %s\n\nIt is %s, not a file.",
                        rDC.OutputFile(), szKind);
        else
            MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, "Could not write the file:\n %s\n\n%s",
                        rDC.OutputFile(), std::strerror(rDC.OutputError() ? rDC.OutputError() : EIO));
        return;
    }
    // Held in a named variable so that the bytes passed to the message remain valid during the
    // call.
    QByteArray aName = rDC.Printer() ? rDC.Printer()->printerName().toUtf8() : QByteArray();
    MessageBoxF(pOwner, nullptr, MB_OK | MB_ICONSTOP, "Could not print on the printer \"%s\".",
                aName.constData());
}

namespace {

QPrinter* NewPdfPrinter(unsigned bLandscape)
{
    QPrinter* pPrinter = new (std::nothrow) QPrinter(QPrinter::HighResolution);
    if (!pPrinter) return nullptr;
    pPrinter->setOutputFormat(QPrinter::PdfFormat);
    pPrinter->setResolution(600);
    pPrinter->setPageSize(QPageSize(QPageSize::A4));
    pPrinter->setPageOrientation(bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    pPrinter->setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    return pPrinter;
}

// On success the device owns the printer; if the device cannot be allocated the printer is deleted
// here, so callers never free it. A null printer gives null.
cPrinterDC* WrapPdfPrinter(QPrinter* pPrinter)
{
    if (!pPrinter) return nullptr;
    cPrinterDC* pDC = NewRetry<cPrinterDC>(pPrinter);
    if (!pDC) delete pPrinter;
    return pDC;
}

}  // namespace

cPrinterDC* CreatePdfPrinter(const char* szPdfPath, unsigned bLandscape)
{
    if (!szPdfPath || !*szPdfPath) return nullptr;
    QPrinter* pPrinter = NewPdfPrinter(bLandscape);
    if (pPrinter) pPrinter->setOutputFileName(QString::fromUtf8(szPdfPath));
    return WrapPdfPrinter(pPrinter);
}

// Serves for measuring a portrait A4 page: no output name is set, and nothing is written unless a
// document is started.
cPrinterDC* CreatePdfPageProbe()
{
    return WrapPdfPrinter(NewPdfPrinter(0));
}

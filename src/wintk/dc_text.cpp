// Device context: text output and measurement.
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <cstring>
#include "wintk/dcstate.h"

namespace {

// Draws and measures UTF-8 text with the font, colours and alignment kept in the context's state.
// Drawing and measuring both take Qt's metrics for the painter's device, so extents agree with the
// output. A text cell is ascent plus descent high; external leading counts only towards the line
// height.
QString Text(const char* sz, int nLen)
{
    if (!sz) return QString();
    if (nLen < 0) nLen = (int)std::strlen(sz);
    // nLen counts bytes, not characters: an accented letter may take two.
    return QString::fromUtf8(sz, nLen);
}

QFontMetrics Metrics(const sDCImpl& d)
{
    QFont font = d.st.pQFont ? *d.st.pQFont : QFont();
    // Measuring against the painter's device makes the result follow that device's resolution.
    if (d.pPainter && d.pPainter->isActive() && d.pPainter->device())
        return QFontMetrics(font, d.pPainter->device());
    return QFontMetrics(font);
}

}  // namespace

unsigned cDC::TextOut(int x, int y, const char* szText, int nLen)
{
    if (!m_pImpl || !szText) return 0;
    QString s = Text(szText, nLen);
    if (s.isEmpty()) return 1;
    if (!DCPrepare(*m_pImpl)) return 1;
    const sDCState& st = m_pImpl->st;
    QPainter& p = *m_pImpl->pPainter;
    QFont font = st.pQFont ? *st.pQFont : QFont();
    QFontMetrics fm(font, p.device());
    int cx = fm.horizontalAdvance(s);
    int nAscent = fm.ascent(), nDescent = fm.descent();
    int dx = 0;
    switch (st.nAlign & TA_HORZMASK) {
    // Integer division drops the half pixel: a width of 101 shifts by -50.
    case TA_CENTER: dx = -cx / 2; break;
    case TA_RIGHT: dx = -cx; break;
    default: break;
    }
    int nTop = 0;   // top of the text cell relative to the reference point
    // With ascent 12 and descent 3 the cell starts at -12 for baseline, -15 for bottom and 0 for
    // top.
    switch (st.nAlign & TA_VERTMASK) {
    case TA_BASELINE: nTop = -nAscent; break;
    case TA_BOTTOM: nTop = -(nAscent + nDescent); break;
    default: break;
    }
    // Keeps the shift, rotation, font and pen from leaking into later drawing.
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Moving the origin first makes the text turn about its reference point.
    p.translate(x, y);
    // Escapement is in tenths of a degree and Qt turns clockwise, so 900 becomes -90.
    if (st.nEscapement) p.rotate(-st.nEscapement / 10.0);   // counter-clockwise on screen
    // Filled after the rotation, so the background turns with the text.
    if (st.nBkMode == OPAQUE)
        p.fillRect(QRect(dx, nTop, cx, nAscent + nDescent),
                   QColor((int)RedOf(st.crBk), (int)GreenOf(st.crBk), (int)BlueOf(st.crBk)));
    p.setFont(font);
    p.setRenderHint(QPainter::TextAntialiasing, (font.styleStrategy() & QFont::PreferAntialias) != 0);
    p.setPen(QColor((int)RedOf(st.crText), (int)GreenOf(st.crText), (int)BlueOf(st.crText)));
    // drawText expects the baseline, which is nAscent below the cell's top.
    p.drawText(QPoint(dx, nTop + nAscent), s);
    p.restore();
    return 1;
}

sSize cDC::GetTextExtent(const char* szText, int nLen) const
{
    sSize size{0, 0};
    GetTextExtentPoint(szText, nLen, &size);
    return size;
}

unsigned cDC::GetTextExtentPoint(const char* szText, int nLen, sSize* pSize) const
{
    if (!pSize) return 0;
    *pSize = {0, 0};
    if (!m_pImpl || !szText) return 0;
    QFontMetrics fm = Metrics(*m_pImpl);
    pSize->cx = fm.horizontalAdvance(Text(szText, nLen));
    pSize->cy = fm.ascent() + fm.descent();
    return 1;
}

unsigned cDC::GetTextMetrics(sTextMetric& rMetric) const
{
    // Cleared first, so a failed call leaves zeros and LineHeight then returns 0.
    std::memset(&rMetric, 0, sizeof rMetric);
    if (!m_pImpl) return 0;
    QFontMetrics fm = Metrics(*m_pImpl);
    rMetric.nAscent = fm.ascent();
    rMetric.nDescent = fm.descent();
    rMetric.nHeight = fm.ascent() + fm.descent();
    // pixelSize is -1 for a font sized in points; the internal leading is then 0. Height 15 with
    // em 12 gives 3.
    int nEm = m_pImpl->st.pQFont ? m_pImpl->st.pQFont->pixelSize() : 0;
    rMetric.nInternalLeading = nEm > 0 && rMetric.nHeight > nEm ? rMetric.nHeight - nEm : 0;
    rMetric.nExternalLeading = fm.leading() > 0 ? fm.leading() : 0;
    rMetric.nAveCharWidth = fm.averageCharWidth();
    rMetric.nMaxCharWidth = fm.maxWidth();
    return 1;
}

int cDC::LineHeight() const
{
    sTextMetric tm;
    GetTextMetrics(tm);
    return tm.nHeight + tm.nExternalLeading;
}

unsigned cDC::GetTextFace(char* szFace, int nSize) const
{
    if (!szFace || nSize < 1) return 0;
    szFace[0] = 0;
    if (!m_pImpl) return 0;
    std::strncpy(szFace, m_pImpl->st.szFace, (std::size_t)nSize - 1);
    // strncpy writes no terminator when the name fills the buffer.
    szFace[nSize - 1] = 0;
    return (unsigned)std::strlen(szFace);
}

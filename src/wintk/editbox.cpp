#include "wintk/editbox.h"
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdlib>
#include <cstring>
#include "wintk/brush.h"
#include "wintk/dc.h"
#include "wintk/fonts.h"
#include "wintk/pagesetup.h"
#include "wintk/printeditbox.h"

// ES_MULTILINE, ES_AUTOVSCROLL, ES_AUTOHSCROLL, ES_WANTRETURN.
static const std::uint32_t kEditDefaultStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL |
                                               WS_HSCROLL | WS_TABSTOP | 0x0004 | 0x0040 | 0x0080 |
                                               ES_READONLY | 0x1000;
static const char* const kEditFail = "ERROR: CreateWindow() failed in cEditBox::Create()";

// The pointer goes back to null when the widget is destroyed, so methods test both m_pEdit and
// pEdit before using it.
struct sEditImpl {
    QPlainTextEdit* pEdit = nullptr;
};

namespace {

// Our texts break lines with CR LF (or LF); the document keeps one block per line.
QString ToDocument(const char* sz)
{
    QString s = QString::fromUtf8(sz ? sz : "");
    // CR LF pairs go first, then any CR left over is dropped without making a line break:
    // "a\r\nb\rc" becomes "a\nbc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.remove(QChar('\r'));
    return s;
}

// Length as this box counts it: every line break is two characters.
unsigned CountedLength(const QString& s) { return (unsigned)s.toUtf8().size() + (unsigned)s.count(QChar('\n')); }

// Rounded to the nearest whole number, with 96 when there is no screen or the value is not
// positive, so callers can divide by it.
int ScreenPpiY()
{
    QScreen* p = QGuiApplication::primaryScreen();
    int n = p ? (int)(p->logicalDotsPerInchY() + 0.5) : 96;
    return n > 0 ? n : 96;
}

int ScreenPpiX()
{
    QScreen* p = QGuiApplication::primaryScreen();
    int n = p ? (int)(p->logicalDotsPerInchX() + 0.5) : 96;
    return n > 0 ? n : 96;
}

// Keeps the view where it is while the selection or text changes.
struct sKeepScroll {
    QPlainTextEdit* p;
    int nV, nH;
    explicit sKeepScroll(QPlainTextEdit* pEdit)
        : p(pEdit), nV(pEdit->verticalScrollBar()->value()), nH(pEdit->horizontalScrollBar()->value())
    {
    }
    // The scroll bars clamp these values, so if the text has shrunk the view lands on the nearest
    // position that still exists.
    ~sKeepScroll()
    {
        p->verticalScrollBar()->setValue(nV);
        p->horizontalScrollBar()->setValue(nH);
    }
};

}  // namespace

cEditBox::cEditBox()
    : cBaseWindow(0), m_hFont(nullptr), m_nPointSize10(0), m_crText(0), m_bLandscape(0), m_nTextLimit(30000),
      m_pEdit(nullptr)
{
    // Set here rather than in Create, so SetReadOnly and IsReadOnly already work on a box that has
    // no widget yet.
    m_nStyle = kEditDefaultStyle;
    m_nExStyle = WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY;
    std::memset(&m_LogFont, 0, sizeof m_LogFont);
    for (int i = 0; i < 4; i++) m_anMargin[i] = 1000;
}

cEditBox::~cEditBox()
{
    // The widget goes first, while its destroyed handler can still reach us.
    if (m_pEdit && m_pEdit->pEdit) delete m_pEdit->pEdit;
    delete m_pEdit;
    delete m_hFont;
}

// Returns 0 on failure, leaving pEdit as it was. On success the font is rebuilt and the text
// colour goes back to black, so a SetFont made earlier has to be repeated afterwards.
unsigned cEditBox::Create(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight, std::uint32_t nExtraStyle,
                          unsigned nId, unsigned nTextLimit, std::uint32_t nUser)
{
    if (!m_pEdit) m_pEdit = new (std::nothrow) sEditImpl;
    QPlainTextEdit* pWidget = m_pEdit ? new (std::nothrow) QPlainTextEdit : nullptr;
    if (!AdoptWidget(pParent, pWidget, x, y, nWidth, nHeight, nExtraStyle, nId, nUser, kEditFail)) return 0;
    m_pEdit->pEdit = pWidget;
    // If the widget is deleted from elsewhere, this clears the pointer, so the destructor does not
    // delete it a second time and later calls find no widget.
    QObject::connect(pWidget, &QObject::destroyed, [this] {
        if (m_pEdit) m_pEdit->pEdit = nullptr;
    });
    // One block must stay one line on screen: GetVisibleLines, ScrollToLine and HighlightScroll
    // treat scroll bar values as line numbers.
    pWidget->setLineWrapMode(QPlainTextEdit::NoWrap);
    pWidget->setWordWrapMode(QTextOption::NoWrap);
    pWidget->setUndoRedoEnabled(false);
    pWidget->setVerticalScrollBarPolicy((m_nStyle & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    pWidget->setHorizontalScrollBarPolicy((m_nStyle & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
    pWidget->setReadOnly((m_nStyle & ES_READONLY) != 0);
    // Read-only boxes still show their caret and selection, and let the
    // user select and copy.
    pWidget->setTextInteractionFlags(pWidget->textInteractionFlags() | Qt::TextSelectableByKeyboard);
    m_nTextLimit = nTextLimit;

    SystemFontRecord(m_LogFont);
    delete m_hFont;
    m_hFont = CreateFontIndirect(m_LogFont);
    if (auto pFont = QtFontOf(m_hFont)) pWidget->setFont(*pFont);
    m_crText = 0;
    // Tenths of a point from a pixel height of either sign: -12 at 96 pixels per inch gives 12 *
    // 720 / 96 = 90, which is 9 points.
    m_nPointSize10 = std::abs(m_LogFont.nHeight) * 720 / ScreenPpiY();
    QPalette pal = pWidget->palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pWidget->setPalette(pal);
    return 1;
}

void cEditBox::SetText(const char* szText)
{
    if (!m_pEdit || !m_pEdit->pEdit) return;
    m_pEdit->pEdit->setPlainText(ToDocument(szText));
}

void cEditBox::Clear() { SetText(""); }

// Returns the number of bytes copied, without the ending zero. Line breaks are widened before the
// size is compared, so "a\nb" needs a buffer of 5: four bytes of text and the zero.
unsigned cEditBox::GetText(char* szBuffer, unsigned nSize) const
{
    if (!szBuffer || !nSize) return 0;
    szBuffer[0] = 0;
    if (!m_pEdit || !m_pEdit->pEdit) return 0;
    QByteArray a = m_pEdit->pEdit->document()->toPlainText().toUtf8();
    a.replace("\n", "\r\n");
    unsigned n = (unsigned)a.size() < nSize - 1 ? (unsigned)a.size() : nSize - 1;
    std::memcpy(szBuffer, a.constData(), n);
    szBuffer[n] = 0;
    return n;
}

unsigned cEditBox::GetTextLength() const
{
    if (!m_pEdit || !m_pEdit->pEdit) return 0;
    return CountedLength(m_pEdit->pEdit->document()->toPlainText());
}

int cEditBox::LineIndex(unsigned nLine) const
{
    if (!m_pEdit || !m_pEdit->pEdit) return -1;
    QTextBlock b = m_pEdit->pEdit->document()->findBlockByNumber((int)nLine);
    if (!b.isValid()) return -1;
    return b.position() + (int)nLine;
}

// Puts szText in place of [nFrom, nTo) (document positions), cut to the
// text limit; the owner hears when it was cut.
static void ReplaceRange(cEditBox& rBox, QPlainTextEdit* pEdit, int nFrom, int nTo, const char* szText,
                         unsigned nLimit)
{
    QTextDocument* pDoc = pEdit->document();
    QString sNew = ToDocument(szText);
    QTextCursor c(pDoc);
    c.setPosition(nFrom);
    c.setPosition(nTo, QTextCursor::KeepAnchor);
    // selectedText marks block breaks with U+2029; they are turned back into newlines so that
    // CountedLength charges two for them here as well. nRest is then the length of the text that
    // stays.
    unsigned nRest = CountedLength(pDoc->toPlainText()) - CountedLength(c.selectedText().replace(QChar(0x2029), QChar('\n')));
    // Text already over the limit gives no room instead of wrapping round to a huge unsigned
    // value.
    unsigned nRoom = nLimit > nRest ? nLimit - nRest : 0;
    unsigned bCut = 0;
    if (CountedLength(sNew) > nRoom) {
        bCut = 1;
        int n = 0;
        unsigned nUsed = 0;
        while (n < sNew.size()) {
            // A line break is taken whole or not at all. With room for 3, "ab\ncd" is cut to "ab",
            // since the break would bring the count to 4.
            unsigned nChar = sNew[n] == QChar('\n') ? 2 : (unsigned)QString(sNew[n]).toUtf8().size();
            if (nUsed + nChar > nRoom) break;
            nUsed += nChar;
            n++;
        }
        sNew.truncate(n);
    }
    // Has to exist before the edit, because both insertText and setTextCursor below can scroll the
    // view.
    sKeepScroll keep(pEdit);
    // Replaces the selected range and leaves c just behind the new text, which is where the
    // visible caret is then put.
    c.insertText(sNew);
    QTextCursor caret = pEdit->textCursor();
    caret.setPosition(c.position());
    pEdit->setTextCursor(caret);
    // The view is put back only after OnCommand returns, so scrolling done by the owner's handler
    // does not last.
    if (bCut && rBox.m_pParent) rBox.m_pParent->OnCommand(rBox.m_nId, EN_MAXTEXT);
}

unsigned cEditBox::InsertAtLine(unsigned nLine, const char* szText)
{
    if (!m_pEdit || !m_pEdit->pEdit) return 0;
    QTextBlock b = m_pEdit->pEdit->document()->findBlockByNumber((int)nLine);
    if (!b.isValid()) return 0;
    ReplaceRange(*this, m_pEdit->pEdit, b.position(), b.position(), szText, m_nTextLimit);
    return 1;
}

unsigned cEditBox::ReplaceLine(unsigned nLine, const char* szText)
{
    if (!m_pEdit || !m_pEdit->pEdit) return 0;
    QTextDocument* pDoc = m_pEdit->pEdit->document();
    QTextBlock b = pDoc->findBlockByNumber((int)nLine);
    QTextBlock bNext = b.isValid() ? b.next() : QTextBlock();
    if (!b.isValid() || !bNext.isValid()) return 0;
    ReplaceRange(*this, m_pEdit->pEdit, b.position(), bNext.position(), szText, m_nTextLimit);
    return 1;
}

// Takes the line together with its break, so the following lines move up by one number. As in
// ReplaceLine, the last line is refused.
unsigned cEditBox::DeleteLine(unsigned nLine)
{
    if (!m_pEdit || !m_pEdit->pEdit) return 0;
    QTextDocument* pDoc = m_pEdit->pEdit->document();
    QTextBlock b = pDoc->findBlockByNumber((int)nLine);
    QTextBlock bNext = b.isValid() ? b.next() : QTextBlock();
    if (!b.isValid() || !bNext.isValid()) return 0;
    // Removing never passes the limit; a read-only box is edited the same way.
    ReplaceRange(*this, m_pEdit->pEdit, b.position(), bNext.position(), "", 0xFFFFFFFFu);
    return 1;
}

// Returns 1 even when the line had to be shortened; the CR LF is always added.
unsigned cEditBox::GetLine(unsigned nLine, char* szBuffer, unsigned nSize) const
{
    if (!szBuffer || !nSize) return 0;
    szBuffer[0] = 0;
    if (nSize < 3 || !m_pEdit || !m_pEdit->pEdit) return 0;
    QTextBlock b = m_pEdit->pEdit->document()->findBlockByNumber((int)nLine);
    if (!b.isValid()) return 0;
    QByteArray a = b.text().toUtf8();
    // Three bytes are kept for CR, LF and the ending zero, so a buffer of 8 holds at most 5 bytes
    // of the line. The check for nSize < 3 above keeps this subtraction from wrapping.
    unsigned n = (unsigned)a.size() < nSize - 3 ? (unsigned)a.size() : nSize - 3;
    // Never split a multi-byte character.
    if (n < (unsigned)a.size())
        while (n > 0 && ((unsigned char)a[n] & 0xC0) == 0x80) n--;
    std::memcpy(szBuffer, a.constData(), n);
    szBuffer[n] = '\r';
    szBuffer[n + 1] = '\n';
    szBuffer[n + 2] = 0;
    return 1;
}

unsigned cEditBox::GetLineCount() const
{
    if (!m_pEdit || !m_pEdit->pEdit) return 0;
    return (unsigned)m_pEdit->pEdit->document()->blockCount();
}

void cEditBox::GetVisibleLines(unsigned& nFirst, unsigned& nLast) const
{
    nFirst = nLast = 0;
    if (!m_pEdit || !m_pEdit->pEdit) return;
    QPlainTextEdit* p = m_pEdit->pEdit;
    // Without wrapping the scroll position counts whole lines.
    nFirst = (unsigned)p->verticalScrollBar()->value();
    // From the box's own geometry: a hidden box's viewport follows only
    // once it is shown.
    int nBottom = p->viewport()->height() - 1;
    if (!p->isVisible()) {
        nBottom = p->contentsRect().height() - 1;
        if (p->horizontalScrollBar()->isVisibleTo(p)) nBottom -= p->horizontalScrollBar()->sizeHint().height();
    }
    // The line under the lowest pixel row counts as visible even if it is only partly shown. Below
    // the end of the text this finds the last line.
    QTextCursor c = p->cursorForPosition(QPoint(0, nBottom > 0 ? nBottom : 0));
    nLast = (unsigned)c.blockNumber();
    if (nLast < nFirst) nLast = nFirst;
}

void cEditBox::ScrollLines(int nLines)
{
    if (!m_pEdit || !m_pEdit->pEdit) return;
    QScrollBar* pBar = m_pEdit->pEdit->verticalScrollBar();
    pBar->setValue(pBar->value() + nLines);
}

int cEditBox::HighlightScroll(unsigned nLine) const
{
    unsigned nFirst, nLast;
    GetVisibleLines(nFirst, nLast);
    return nLine <= nFirst || nLine >= nLast ? (int)nLine - (int)((nFirst + nLast) / 2) : 0;
}

// Works out which line would be on top if the view started at nFrom and nLine were then
// highlighted. It really moves the scroll bar, because HighlightScroll reads the live position and
// the bar applies its own limits, then puts it back.
unsigned cEditBox::FirstLineAfterHighlight(unsigned nLine, unsigned nFrom)
{
    if (!m_pEdit || !m_pEdit->pEdit) return nFrom;
    QScrollBar* pBar = m_pEdit->pEdit->verticalScrollBar();
    const int nKeep = pBar->value();
    pBar->setValue((int)nFrom);
    pBar->setValue(pBar->value() + HighlightScroll(nLine));
    const unsigned nAfter = (unsigned)pBar->value();
    pBar->setValue(nKeep);
    return nAfter;
}

void cEditBox::ScrollToLine(unsigned nLine)
{
    if (m_pEdit && m_pEdit->pEdit) m_pEdit->pEdit->verticalScrollBar()->setValue((int)nLine);
}

// Selects nCount lines from nLine, including the last one's break, and scrolls them into view.
// Returns 0 if nLine does not exist.
unsigned cEditBox::HighlightLines(unsigned nLine, unsigned nCount)
{
    if (!m_pEdit || !m_pEdit->pEdit) return 0;
    QPlainTextEdit* p = m_pEdit->pEdit;
    QTextDocument* pDoc = p->document();
    QTextBlock b = pDoc->findBlockByNumber((int)nLine);
    if (!b.isValid()) return 0;
    QTextBlock bEnd = pDoc->findBlockByNumber((int)(nLine + nCount));
    int nEnd;
    // A count of 0, a sum that wraps round, or a range past the end all select up to the end of
    // the text.
    if (bEnd.isValid() && nLine + nCount > nLine)
        nEnd = bEnd.position();
    else {
        QTextBlock bLast = pDoc->lastBlock();
        // A block's length includes its separator, so one is taken off to stay within the
        // document.
        nEnd = bLast.position() + bLast.length() - 1;
    }
    {
        // Setting the cursor may scroll to the caret at the far end of the selection. The inner
        // scope undoes that before HighlightScroll measures the view.
        sKeepScroll keep(p);
        QTextCursor c(pDoc);
        c.setPosition(b.position());
        c.setPosition(nEnd, QTextCursor::KeepAnchor);
        p->setTextCursor(c);
    }
    ScrollLines(HighlightScroll(nLine));
    QScrollBar* pH = p->horizontalScrollBar();
    // Moves the view left by about 120 average characters; the bar stops at its minimum, so the
    // line starts show unless the view was further right.
    pH->setValue(pH->value() - 120 * QFontMetrics(p->font()).averageCharWidth());
    return 1;
}

void cEditBox::GetSel(unsigned& nStart, unsigned& nEnd) const
{
    nStart = nEnd = 0;
    if (!m_pEdit || !m_pEdit->pEdit) return;
    QTextCursor c = m_pEdit->pEdit->textCursor();
    QTextDocument* pDoc = m_pEdit->pEdit->document();
    // Same conversion as in LineIndex. Selecting "cd" in lines "ab" and "cd" gives positions 3 and
    // 5, reported as 4 and 6.
    auto Counted = [pDoc](int nPos) {
        QTextBlock b = pDoc->findBlock(nPos);
        return (unsigned)(nPos + (b.isValid() ? b.blockNumber() : 0));
    };
    nStart = Counted(c.selectionStart());
    nEnd = Counted(c.selectionEnd());
}

void cEditBox::SetReadOnly(unsigned bReadOnly)
{
    if (bReadOnly)
        m_nStyle |= ES_READONLY;
    else
        m_nStyle &= ~(std::uint32_t)ES_READONLY;
    if (m_pEdit && m_pEdit->pEdit) m_pEdit->pEdit->setReadOnly(bReadOnly != 0);
}

unsigned cEditBox::IsReadOnly() const { return (m_nStyle & ES_READONLY) ? 1 : 0; }

// Text already in the box is not cut; the limit is checked at the next InsertAtLine or
// ReplaceLine. Create replaces it with its own argument.
void cEditBox::SetTextLimit(unsigned nLimit) { m_nTextLimit = nLimit; }

unsigned cEditBox::SetFont(const char* szFace, tColorRef crText, int nPointSize10, int nWidth, unsigned bBold,
                           unsigned bItalic, unsigned bUnderline, unsigned bStrikeOut, unsigned bForScreen)
{
    // The box is on the screen either way; the physical resolution of a
    // screen is taken as its logical one.
    (void)bForScreen;
    const float fPpiX = (float)ScreenPpiX(), fPpiY = (float)ScreenPpiY();
    sLogFont lf;
    std::memset(&lf, 0, sizeof lf);
    lf.nHeight = PointFontHeight(nPointSize10, fPpiY);
    lf.nWeight = bBold ? FW_BOLD : FW_DONTCARE;
    lf.bItalic = bItalic ? 1 : 0;
    lf.bUnderline = bUnderline ? 1 : 0;
    lf.bStrikeOut = bStrikeOut ? 1 : 0;
    lf.nCharSet = DEFAULT_CHARSET;
    // strncpy writes no ending zero when the name fills all 31 bytes, so that zero has to come
    // from the memset above.
    std::strncpy(lf.szFaceName, szFace ? szFace : "", 31);
    cFont* pFont = CreateFontIndirect(lf);
    if (!pFont) return 0;
    // A requested width is worked out from the font's natural average width, so the font is first
    // made without one, measured, and then made again.
    if (nWidth) {
        QImage* pNoImage = nullptr;
        cDC dc(pNoImage);
        dc.SelectFont(pFont);
        sTextMetric tm;
        dc.GetTextMetrics(tm);
        delete pFont;
        lf.nWidth = PointFontWidth(PointsToDeviceTenths(nWidth, fPpiX), PointsToDeviceTenths(nPointSize10, fPpiY),
                                   tm.nAveCharWidth);
        pFont = CreateFontIndirect(lf);
        if (!pFont) return 0;
    }
    // Members change only after the last font creation has succeeded, so a failed call leaves the
    // box with its old font, size and colour.
    m_LogFont = lf;
    m_crText = crText & 0xFFFFFF;
    m_nPointSize10 = nPointSize10;
    if (m_pEdit && m_pEdit->pEdit) {
        if (auto pQFont = QtFontOf(pFont)) m_pEdit->pEdit->setFont(*pQFont);
        QPalette pal = m_pEdit->pEdit->palette();
        pal.setColor(QPalette::Text, QColor((int)RedOf(m_crText), (int)GreenOf(m_crText), (int)BlueOf(m_crText)));
        m_pEdit->pEdit->setPalette(pal);
    }
    delete m_hFont;
    m_hFont = pFont;
    return 1;
}

cBrush* cEditBox::OnCtlColor(cDC& rDC)
{
    rDC.SetTextColor(m_crText);
    return StockBrush(WHITE_BRUSH);
}

// The leading :: is needed because the plain name would find this method. Margins and orientation
// are passed by address, so whatever the call writes there stays with the box.
unsigned cEditBox::PageSetup() { return ::PageSetup(m_anMargin, &m_bLandscape, 0); }

unsigned cEditBox::Print() { return PrintEditBox(*this); }

/*
 * Shows a status line through a Qt widget that paints itself, while cStatusBar holds a pointer to
 * that widget and feeds it. Create builds the widget and hands it the part edges; SetText and
 * MenuHelp then change its strings or its simple flag and ask for a repaint, and paintEvent
 * chooses the layout by that flag. The simple text is stored apart from the parts, so their texts
 * survive a spell of menu help. The widget can be destroyed before the cStatusBar, which is why
 * the methods test the shared pointer first.
 */
#include "wintk/statusbar.h"
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "wintk/alloc.h"
#include "wintk/menu.h"
#include "wintk/stringtable.h"

static const char* const kStatusFail = "ERROR: CreateWindow() failed in cStatusBar::Create()";
// Addresses the simple text instead of a part, so it is compared before the range check on the
// parts.
enum : int { kSimplePart = 255 };

namespace {

class cStatusWidget : public QWidget {
public:
    // Create gives asTexts the same length as aEdges, which lets paintEvent index both with one i.
    std::vector<int> aEdges;
    std::vector<std::string> asTexts;
    std::string sSimple;
    bool bSimple = false;
    QSizeGrip* pGrip = nullptr;

    // Follows the font: a line height of 16 gives a bar of 24, and a part's frame, inset by 2
    // above and below, is then 20 high.
    int BarHeight() const { return fontMetrics().height() + 8; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().windowText().color());
        const int h = height();
        if (bSimple) {
            // No borders, pop-out text: the menu help across the whole bar.
            p.drawText(QRect(4, 0, width() - 8, h), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromUtf8(sSimple.c_str()));
            return;
        }
        int nLeft = 0;
        for (std::size_t i = 0; i < aEdges.size(); i++) {
            // Edges of 100, 250 and -1 on a bar 200 wide give parts from 0 to 100 and from 100 to
            // 200; the third has no width left and is skipped.
            int nRight = aEdges[i] < 0 ? width() : aEdges[i];
            if (nRight > width()) nRight = width();
            if (nRight <= nLeft) continue;
            QRect rc(nLeft + 1, 2, nRight - nLeft - 2, h - 4);
            QStyleOptionFrame opt;
            opt.initFrom(this);
            opt.rect = rc;
            opt.lineWidth = 1;
            opt.state |= QStyle::State_Sunken;
            style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &opt, &p, this);
            p.drawText(rc.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromUtf8(asTexts[i].c_str()));
            nLeft = nRight;
        }
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (pGrip) pGrip->setGeometry(width() - 16, height() - 16, 16, 16);
    }
};

}  // namespace

struct sStatusImpl {
    cStatusWidget* pWidget = nullptr;
};

cStatusBar::cStatusBar() : cBaseWindow(0), m_nParts(0), m_anRightEdges(nullptr), m_pBar(nullptr)
{
    m_nStyle = WS_CHILD | (std::uint32_t)SBARS_SIZEGRIP | CCS_BOTTOM;
    m_nExStyle = WS_EX_NOPARENTNOTIFY;
}

cStatusBar::~cStatusBar()
{
    // The widget goes first: its destroyed signal runs the handler from Create, which still writes
    // through m_pBar.
    if (m_pBar && m_pBar->pWidget) delete m_pBar->pWidget;
    delete m_pBar;
    delete[] m_anRightEdges;
}

unsigned cStatusBar::Create(cBaseWindow* pParent, std::uint32_t nExtraStyle, unsigned nId, int nParts,
                            const int* anRightEdges, std::uint32_t nUser)
{
    if (!m_pBar) m_pBar = new (std::nothrow) sStatusImpl;
    cStatusWidget* pWidget = m_pBar ? new (std::nothrow) cStatusWidget : nullptr;
    if (!AdoptWidget(pParent, pWidget, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nExtraStyle, nId,
                     nUser, kStatusFail))
        return 0;
    m_pBar->pWidget = pWidget;
    // Qt deletes a child widget along with its parent, so the pointer is dropped here and the
    // destructor does not delete the widget twice.
    QObject::connect(pWidget, &QObject::destroyed, [this] {
        if (m_pBar) m_pBar->pWidget = nullptr;
    });
    // A negative count or a null array gives a bar without parts. A null from the allocation does
    // the same, and Create still returns 1.
    if (nParts < 0 || !anRightEdges) nParts = 0;
    delete[] m_anRightEdges;
    m_anRightEdges = nParts ? NewArrayRetry<int>((std::size_t)nParts) : nullptr;
    m_nParts = m_anRightEdges ? nParts : 0;
    for (int i = 0; i < m_nParts; i++) m_anRightEdges[i] = anRightEdges[i];
    pWidget->aEdges.assign(m_anRightEdges, m_anRightEdges + m_nParts);
    pWidget->asTexts.assign((std::size_t)m_nParts, std::string());
    pWidget->setAccessibleName(QStringLiteral("Status bar"));
    // A null grip is acceptable, as resizeEvent tests the pointer.
    if (m_nStyle & SBARS_SIZEGRIP) pWidget->pGrip = new (std::nothrow) QSizeGrip(pWidget);
    Resize();
    return 1;
}

void cStatusBar::SetText(int nPart, const char* szFormat, ...)
{
    if (!m_pBar || !m_pBar->pWidget || !szFormat) return;
    char sz[512];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(sz, sizeof sz, szFormat, args);
    va_end(args);
    // Storing the simple text does not switch the bar to it; MenuHelp does that.
    if (nPart == kSimplePart)
        m_pBar->pWidget->sSimple = sz;
    else if (nPart >= 0 && nPart < (int)m_pBar->pWidget->asTexts.size())
        m_pBar->pWidget->asTexts[(std::size_t)nPart] = sz;
    else
        return;
    // Screen readers read the parts as the bar's description.
    std::string sAll;
    // An empty part still adds its two spaces once text stands before it: "A", "" and "B" are
    // joined with four spaces between the letters.
    for (const std::string& s : m_pBar->pWidget->asTexts) sAll += (sAll.empty() ? "" : "  ") + s;
    m_pBar->pWidget->setAccessibleDescription(QString::fromUtf8(sAll.c_str()));
    m_pBar->pWidget->update();
}

void cStatusBar::GetText(int nPart, char* szBuffer, unsigned nSize) const
{
    if (!szBuffer || !nSize) return;
    // Terminated before the checks below, so a missing widget or an unknown part yields an empty
    // text.
    szBuffer[0] = 0;
    if (!m_pBar || !m_pBar->pWidget) return;
    const std::string* p = nullptr;
    if (nPart == kSimplePart)
        p = &m_pBar->pWidget->sSimple;
    else if (nPart >= 0 && nPart < (int)m_pBar->pWidget->asTexts.size())
        p = &m_pBar->pWidget->asTexts[(std::size_t)nPart];
    if (!p) return;
    std::snprintf(szBuffer, nSize, "%s", p->c_str());
}

void cStatusBar::Resize()
{
    if (!m_pBar || !m_pBar->pWidget) return;
    QWidget* pWidget = m_pBar->pWidget;
    QWidget* pParent = pWidget->parentWidget();
    if (!pParent) return;
    // Uses the parent's size at the time of the call: a parent 400 high and a bar of 24 put the
    // top at 376.
    int h = m_pBar->pWidget->BarHeight();
    pWidget->setGeometry(0, pParent->height() - h, pParent->width(), h);
}

void cStatusBar::MenuHelp(unsigned nItem, unsigned nFlags, cMenu* pMenu)
{
    if (!m_pBar || !m_pBar->pWidget) return;
    cStatusWidget* p = m_pBar->pWidget;
    // Both conditions must hold; a null menu with other flags is handled as a selection.
    if (!pMenu && nFlags == MF_MENUCLOSED) {
        p->bSimple = false;
        p->update();
        return;
    }
    // Starts empty so that an item the next test passes over blanks the help text of the item
    // before it.
    char sz[129] = "";
    if (!(nFlags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU))) LoadString(nItem, sz, sizeof sz);
    p->sSimple = sz;
    p->bSimple = true;
    p->update();
}

unsigned cStatusBar::IsSimple() const { return m_pBar && m_pBar->pWidget && m_pBar->pWidget->bSimple ? 1 : 0; }

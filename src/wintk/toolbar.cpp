/*
 * Builds a row of buttons from Qt widgets and keeps beside each one the sTbButton record it came
 * from; state changes go into the record and ApplyState carries them to the widget. Create sets up
 * the image list and the layout, AddImagesAndButtons extends them, and both call AddButtons while
 * the layout's closing stretch is taken out. Clicks travel through GuardEvent to the parent's
 * OnCommand. The Qt widget can die before the cToolBar, and its destroyed handler then empties the
 * button list, so later lookups find no button.
 */
#include "wintk/toolbar.h"
#include "wintk/eventguard.h"
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>
#include <QToolTip>
#include <QWidget>
#include <vector>
#include "wintk/bitmap.h"
#include "wintk/stringtable.h"
#include "wintk/toolbar_images.h"

static const char* const kToolFail = "ERROR: CreateWindow() failed in cToolBar::Create()";

namespace {

// A button that asks the string table for its tooltip whenever one is due.
class cToolButton : public QToolButton {
public:
    unsigned m_nCommand = 0;
    // Not owned; AddButtons sets it to the toolbar that holds the button.
    const cToolBar* m_pBar = nullptr;

protected:
    bool event(QEvent* pEvent) override
    {
        // The event is answered here and not passed on, so the string table alone decides the
        // text; without an entry, a tip still on screen is taken down.
        if (pEvent->type() == QEvent::ToolTip) {
            char sz[256];
            if (m_pBar && m_pBar->TooltipText(m_nCommand, sz, sizeof sz))
                QToolTip::showText(static_cast<QHelpEvent*>(pEvent)->globalPos(), QString::fromUtf8(sz), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QToolButton::event(pEvent);
    }
};

struct sButton {
    sTbButton tb;
    QWidget* pWidget;      // the button, or the separator
};

}  // namespace

// Qt owns the layout and the buttons through pWidget, so these pointers are valid only as long as
// that widget lives.
struct sToolImpl {
    QWidget* pWidget = nullptr;
    QHBoxLayout* pLayout = nullptr;
    std::vector<QImage> aImages;
    std::vector<sButton> aButtons;
};

// Must run after each change of tb.nState, or the widget keeps its old look. State 0x04 gives a
// usable button, while 0x14 (enabled and indeterminate) gives a grayed one. Separators are plain
// frames, so the cast yields null and they are left as they are.
static void ApplyState(sButton& b)
{
    auto* pButton = dynamic_cast<cToolButton*>(b.pWidget);
    if (!pButton) return;
    // Indeterminate buttons are drawn grayed and take no clicks.
    pButton->setEnabled((b.tb.nState & TBSTATE_ENABLED) && !(b.tb.nState & TBSTATE_INDETERMINATE));
    pButton->setChecked((b.tb.nState & TBSTATE_CHECKED) != 0);
    pButton->setVisible(!(b.tb.nState & TBSTATE_HIDDEN));
}

// Appends at the end of the layout, so callers first take out the closing stretch. A count of 0
// succeeds; a failed allocation returns 0 and leaves the buttons added so far in place.
static unsigned AddButtons(cToolBar& rBar, sToolImpl& t, const sTbButton* aButtons, int nButtons)
{
    if (!t.pWidget || nButtons < 0 || (nButtons && !aButtons)) return 0;
    for (int i = 0; i < nButtons; i++) {
        sButton b{aButtons[i], nullptr};
        if (aButtons[i].nStyle & TBSTYLE_SEP) {
            QFrame* pSep = new (std::nothrow) QFrame(t.pWidget);
            if (!pSep) return 0;
            pSep->setFrameShape(QFrame::VLine);
            pSep->setFrameShadow(QFrame::Sunken);
            pSep->setFixedWidth(8);
            b.pWidget = pSep;
        } else {
            cToolButton* pButton = new (std::nothrow) cToolButton;
            if (!pButton) return 0;
            pButton->setParent(t.pWidget);
            pButton->m_nCommand = aButtons[i].nCommand;
            pButton->m_pBar = &rBar;
            pButton->setAutoRaise(true);
            // A click leaves the keyboard focus where it was.
            pButton->setFocusPolicy(Qt::NoFocus);
            pButton->setIconSize(QSize(16, 15));
            pButton->setFixedSize(23, 22);
            // The icon is taken from the list as it stands now, so images must be appended before
            // the buttons that use them. An index outside the list leaves the button without an
            // icon.
            if (aButtons[i].nBitmap >= 0 && aButtons[i].nBitmap < (int)t.aImages.size())
                pButton->setIcon(QIcon(QPixmap::fromImage(t.aImages[(std::size_t)aButtons[i].nBitmap])));
            // Copied for the lambda, since aButtons belongs to the caller and need not exist at
            // the time of a click. The toolbar is captured by reference and must outlive the
            // button, which the destructor ensures by deleting the widget.
            const unsigned nCommand = aButtons[i].nCommand;
            QObject::connect(pButton, &QToolButton::clicked, pButton, [&rBar, nCommand] {
                if (rBar.m_pParent) GuardEvent([&] { rBar.m_pParent->OnCommand(nCommand, 0); });
            });
            b.pWidget = pButton;
        }
        t.pLayout->addWidget(b.pWidget);
        t.aButtons.push_back(b);
        ApplyState(t.aButtons.back());
    }
    return 1;
}

cToolBar::cToolBar() : cBaseWindow(0), m_hTooltip(nullptr), m_nNextImage(0), m_pBar(nullptr)
{
    m_nStyle = WS_CHILD | (std::uint32_t)TBSTYLE_TOOLTIPS | TBSTYLE_FLAT;
    m_nExStyle = WS_EX_NOPARENTNOTIFY;
}

cToolBar::~cToolBar()
{
    // Deleting the widget runs the destroyed handler, which clears the button list through m_pBar,
    // so m_pBar has to be freed second.
    if (m_pBar && m_pBar->pWidget) delete m_pBar->pWidget;
    delete m_pBar;
}

unsigned cToolBar::Create(cBaseWindow* pParent, std::uint32_t nExtraStyle, unsigned nId, const sTbButton* aButtons,
                          int nButtons, std::uint32_t nUser)
{
    if (!m_pBar) m_pBar = new (std::nothrow) sToolImpl;
    QWidget* pWidget = m_pBar ? new (std::nothrow) QWidget : nullptr;
    if (!AdoptWidget(pParent, pWidget, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nExtraStyle, nId,
                     nUser, kToolFail))
        return 0;
    m_pBar->pWidget = pWidget;
    if (pWidget) pWidget->setAccessibleName(QStringLiteral("Toolbar"));
    // The layout and the buttons die with the widget, so their pointers are dropped together. The
    // images are plain values and stay, so ImagePixels still works.
    QObject::connect(pWidget, &QObject::destroyed, [this] {
        if (m_pBar) {
            m_pBar->pWidget = nullptr;
            m_pBar->pLayout = nullptr;
            m_pBar->aButtons.clear();
        }
        m_hTooltip = nullptr;
    });
    m_pBar->pLayout = new (std::nothrow) QHBoxLayout(pWidget);
    if (m_pBar->pLayout) {
        m_pBar->pLayout->setContentsMargins(2, 2, 2, 2);
        m_pBar->pLayout->setSpacing(0);
        // Takes up the spare width, which keeps the buttons packed at the left.
        m_pBar->pLayout->addStretch(1);
    }
    // A repeated Create starts the list afresh, so the standard images keep their STD_ indexes.
    m_pBar->aImages.clear();
    for (int i = 0; i < STD_IMAGE_COUNT; i++) {
        QImage img;
        DrawStandardToolImage(i, img);
        m_pBar->aImages.push_back(img);
    }
    m_nNextImage = STD_IMAGE_COUNT;
    m_hTooltip = pWidget;   // tooltips are asked for by the buttons themselves
    if (m_pBar->pLayout) {
        // Buttons go before the closing stretch.
        QLayoutItem* pStretch = m_pBar->pLayout->takeAt(0);
        AddButtons(*this, *m_pBar, aButtons, nButtons);
        m_pBar->pLayout->addItem(pStretch);
    }
    Resize();
    return 1;
}

unsigned cToolBar::AddImagesAndButtons(unsigned nBitmapId, int nImages, const sTbButton* aButtons, int nButtons)
{
    if (!m_pBar || !m_pBar->pWidget || !m_pBar->pLayout) return 0;
    cBitmap* pBitmap = nImages > 0 ? LoadBitmapResource(nBitmapId) : nullptr;
    if (pBitmap) {
        const int nFirst = (int)m_pBar->aImages.size();
        for (int i = 0; i < nImages; i++) {
            // Image i starts at column 16 * i of the strip, so image 2 covers columns 32 to 47.
            QImage img = pBitmap->Image()->copy(16 * i, 0, 16, 15).convertToFormat(QImage::Format_ARGB32);
            m_pBar->aImages.push_back(img);
        }
        // After the 15 standard images, a strip of 4 takes indexes 15 to 18 and the next free
        // index becomes 19.
        m_nNextImage = nFirst + nImages;
        delete pBitmap;
    }
    // The stretch is the last item because both callers of AddButtons put it back at the end.
    // takeAt hands over its ownership, so it is returned to the layout even when AddButtons fails.
    QLayoutItem* pStretch = m_pBar->pLayout->takeAt(m_pBar->pLayout->count() - 1);
    unsigned bOk = AddButtons(*this, *m_pBar, aButtons, nButtons);
    if (pStretch) m_pBar->pLayout->addItem(pStretch);
    Resize();
    return bOk;
}

// Changes the first button with this command and replaces its whole state, so a caller that wants
// to keep other bits must pass them again. Separators are passed over, whatever command they
// carry.
unsigned cToolBar::SetState(unsigned nCommand, unsigned nState)
{
    if (!m_pBar) return 0;
    for (sButton& b : m_pBar->aButtons)
        if (!(b.tb.nStyle & TBSTYLE_SEP) && b.tb.nCommand == nCommand) {
            b.tb.nState = (std::uint8_t)nState;
            ApplyState(b);
            return 1;
        }
    return 0;
}

int cToolBar::GetState(unsigned nCommand) const
{
    if (!m_pBar) return -1;
    for (const sButton& b : m_pBar->aButtons)
        if (!(b.tb.nStyle & TBSTYLE_SEP) && b.tb.nCommand == nCommand) return b.tb.nState;
    return -1;
}

unsigned cToolBar::SetButtonName(unsigned nCommand, const char* szName, const char* szDescription)
{
    if (!m_pBar) return 0;
    for (sButton& b : m_pBar->aButtons)
        if (!(b.tb.nStyle & TBSTYLE_SEP) && b.tb.nCommand == nCommand && b.pWidget) {
            b.pWidget->setAccessibleName(QString::fromUtf8(szName ? szName : ""));
            b.pWidget->setAccessibleDescription(QString::fromUtf8(szDescription ? szDescription : ""));
            return 1;
        }
    return 0;
}

// Separators and hidden buttons count too.
int cToolBar::ButtonCount() const { return m_pBar ? (int)m_pBar->aButtons.size() : 0; }

void cToolBar::Resize()
{
    if (!m_pBar || !m_pBar->pWidget) return;
    QWidget* pWidget = m_pBar->pWidget;
    QWidget* pParent = pWidget->parentWidget();
    // The fixed button height of 22, the layout's margins of 2 above and below, and 2 more make
    // 28.
    const int h = 22 + 4 + 2;
    pWidget->setGeometry(0, 0, pParent ? pParent->width() : pWidget->sizeHint().width(), h);
}

unsigned cToolBar::TooltipText(unsigned nCommand, char* szBuffer, unsigned nSize) const
{
    return LoadString(nCommand, szBuffer, nSize);
}

unsigned cToolBar::ImagePixels(int nIndex, std::uint32_t aPixels[16 * 15]) const
{
    if (!m_pBar || nIndex < 0 || nIndex >= (int)m_pBar->aImages.size()) return 0;
    const QImage& img = m_pBar->aImages[(std::size_t)nIndex];
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < 16; x++) {
            // Outside a smaller image the value 0 has no alpha, so it is reported as 0xFF000000;
            // opaque black comes out as 0 and stays distinct from it.
            QRgb rgb = x < img.width() && y < img.height() ? img.pixel(x, y) : 0;
            aPixels[y * 16 + x] = qAlpha(rgb) ? (rgb & 0xFFFFFF) : 0xFF000000u;
        }
    return 1;
}

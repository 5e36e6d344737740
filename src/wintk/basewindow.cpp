/*
 * Ties window wrapper objects to Qt widgets. A top-level wrapper has a frame widget with a client
 * widget inside, a child has a client widget alone, and an adopted widget is used as it comes. The
 * client widget converts Qt events into virtual keys, button bits and drawing units and calls the
 * wrapper's On... methods; painting goes into a backing image that paintEvent copies to the
 * screen. Wrapper and widget point at each other through m_hWnd and m_pOwner, and whichever goes
 * first has to clear the other's pointer. The mouse capture is static state shared by all windows.
 */
#include "wintk/basewindow.h"
#include <cmath>
#include "wintk/eventguard.h"
#include <map>
#include <new>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimerEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include "wintk/accel.h"
#include "wintk/alloc.h"
#include "wintk/backingdc.h"
#include "wintk/dc.h"
#include "wintk/menu.h"
#include "wintk/msgbox.h"

unsigned VirtualKeyOf(int nQtKey);              // accel.cpp
unsigned ModsOf(Qt::KeyboardModifiers m);       // accel.cpp
void InstallAccelFilter();                      // accel.cpp

// Dynamic property that holds the wrapper's address as a number. It is not cleared when a wrapper
// lets go of its widget, so readers must also compare the wrapper's m_hWnd.
static const char* const s_szWrapperProperty = "tkWrapper";
static unsigned s_nLiveWindows = 0;
static cBaseWindow* s_pCapture = nullptr;
static bool s_bGrabbed = false;   // the capture asked Qt for an explicit grab

// The frame of a top-level window: menu bar plus the client widget.
class cFrameWidget : public QMainWindow {
public:
    // Null once the wrapper has let go. The frame can still receive events until the event loop
    // deletes it, so handlers test this first.
    cBaseWindow* m_pOwner;
    explicit cFrameWidget(cBaseWindow* pOwner) : m_pOwner(pOwner) {}

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        if (!m_pOwner) {
            pEvent->accept();
            return;
        }
        cBaseWindow* pOwner = m_pOwner;
        // A 0 from OnClose vetoes the close and the window stays open.
        if (!pOwner->OnClose()) {
            pEvent->ignore();
            return;
        }
        pEvent->accept();
        // Destroy only queues the deletion of this frame, so the object is still alive while this
        // handler returns.
        pOwner->Destroy();
    }
    void changeEvent(QEvent* pEvent) override
    {
        QMainWindow::changeEvent(pEvent);
        if (!m_pOwner) return;
        if (pEvent->type() == QEvent::WindowStateChange) {
            m_pOwner->OnMinimise(isMinimized() ? 1 : 0);
        } else if (pEvent->type() == QEvent::ActivationChange && isActiveWindow()) {
            // Activation alone makes the table current, even when the focus goes to a widget that
            // does not do so itself.
            if (m_pOwner->AccelTable()) SetCurrentAccel(m_pOwner, m_pOwner->AccelTable());
        }
    }
};

// The client widget of every window of the system's own classes.
class cForwardingWidget : public QWidget {
public:
    cBaseWindow* m_pOwner;
    QImage m_Image;
    // Area still to be drawn by OnPaint, in drawing units and not in widget pixels.
    QRegion m_Pending;
    bool m_bScreenResolution = false;   // the image has the screen's pixels, not one per unit
    double m_dZoom = 1.0;               // widget pixels per drawing unit (the keypad's zoom)
    std::map<unsigned, int> m_Timers;   // our id -> Qt timer id

    cForwardingWidget(cBaseWindow* pOwner, QWidget* pParent) : QWidget(pParent), m_pOwner(pOwner)
    {
        s_nLiveWindows++;
        // Without tracking, Qt reports mouse moves only while a button is held.
        setMouseTracking(true);
        // Promises Qt that paintEvent covers the whole area, so Qt does not fill the background
        // first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    ~cForwardingWidget() override
    {
        s_nLiveWindows--;
        // Also reached when Qt deletes this widget along with its parent. The wrapper lives on
        // with a null m_hWnd, which its methods test for.
        if (m_pOwner) {
            if (s_pCapture == m_pOwner) s_pCapture = nullptr;
            m_pOwner->m_hWnd = nullptr;
            m_pOwner = nullptr;
        }
    }

    // The backing image at the client size; a new image is blank and wholly
    // pending.
    QImage* EnsureImage()
    {
        QSize sz = size();
        // A QImage without width or height is null, so a collapsed widget still gets one pixel
        // each way.
        if (sz.width() < 1) sz.setWidth(1);
        if (sz.height() < 1) sz.setHeight(1);
        const qreal dScreen = m_bScreenResolution ? devicePixelRatioF() : 1.0;
        // The image has the widget's device pixels; its units are the
        // drawing code's, m_dZoom widget pixels each.
        const qreal dRatio = dScreen * m_dZoom;
        // For a 200x100 widget on a screen of ratio 1.5 with zoom 2, screen resolution gives
        // 300x150 pixels at ratio 3, which is 100x50 units. Without screen resolution it is
        // 200x100 pixels at ratio 2, the same 100x50 units.
        const QSize szPixels = (QSizeF(sz) * dScreen).toSize();
        if (m_Image.size() != szPixels || m_Image.devicePixelRatio() != dRatio) {
            QImage img(szPixels, QImage::Format_RGB32);
            // When no new image can be made, the old one stays in use with its old size and
            // contents.
            if (img.isNull()) return m_Image.isNull() ? nullptr : &m_Image;
            img.setDevicePixelRatio(dRatio);
            img.fill(palette().color(QPalette::Window));
            m_Image = img;
            m_Pending = QRegion(UnitRect(QRect(QPoint(0, 0), sz)));
        }
        return &m_Image;
    }

    // Widget pixels to drawing units and back, rounded outwards.
    QRect UnitRect(const QRect& rc) const
    {
        if (m_dZoom == 1.0) return rc;
        // QRect's right and bottom are the last pixel inside, hence the + 1. At zoom 1.5 a
        // rectangle with left 1 and width 3 runs from floor(0.67) = 0 to ceil(2.67) = 3, so partly
        // covered units are included.
        const int l = (int)std::floor(rc.left() / m_dZoom), t = (int)std::floor(rc.top() / m_dZoom);
        const int r = (int)std::ceil((rc.right() + 1) / m_dZoom), b = (int)std::ceil((rc.bottom() + 1) / m_dZoom);
        return QRect(l, t, r - l, b - t);
    }
    QRect WidgetRect(const QRect& rc) const
    {
        if (m_dZoom == 1.0) return rc;
        const int l = (int)std::floor(rc.left() * m_dZoom), t = (int)std::floor(rc.top() * m_dZoom);
        const int r = (int)std::ceil((rc.right() + 1) * m_dZoom), b = (int)std::ceil((rc.bottom() + 1) * m_dZoom);
        return QRect(l, t, r - l, b - t);
    }
    QPoint UnitPoint(const QPointF& pt) const
    {
        // Rounds down, so each widget pixel belongs to one unit: at zoom 1.5, x = 4 gives 2.67 and
        // thus unit 2.
        return m_dZoom == 1.0 ? pt.toPoint() : QPoint((int)std::floor(pt.x() / m_dZoom), (int)std::floor(pt.y() / m_dZoom));
    }

    void PaintPending()
    {
        QImage* pImage = EnsureImage();
        if (!pImage || m_Pending.isEmpty() || !m_pOwner) return;
        // Taken over and cleared before OnPaint runs, so that an Invalidate made while painting is
        // kept for the next pass and not wiped out afterwards.
        QRegion rgn = m_Pending;
        m_Pending = QRegion();
        QRect rc = rgn.boundingRect();
        cDC* pDC = NewBackingDC(pImage, &rgn);
        if (!pDC) return;
        // sRect excludes its right and bottom edges while QRect includes them, hence the + 1.
        sRect rcUpdate{rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1};
        m_pOwner->OnPaint(*pDC, rcUpdate);
        DeleteBackingDC(pDC);
    }

protected:
    // Each handler is a catch point: what the program does for the event
    // may run out of memory without taking the process with it.
    void paintEvent(QPaintEvent* pEvent) override
    {
        // Brings the image up to date before it is copied. When the window was merely uncovered
        // nothing is pending, OnPaint is not called, and the image alone restores the screen.
        GuardEvent([&] { PaintPending(); });
        QPainter p(this);
        if (m_Image.isNull()) return;
        // Image pixels per widget pixel. With an image ratio of 3 and zoom 2 this is 1.5, so
        // widget x 10 reads from image x 15.
        const qreal r = m_Image.devicePixelRatio() / m_dZoom;
        const QRect rc = pEvent->rect();
        p.drawImage(QRectF(rc), m_Image, QRectF(rc.x() * r, rc.y() * r, rc.width() * r, rc.height() * r));
    }
    void resizeEvent(QResizeEvent*) override
    {
        GuardEvent([&] {
            EnsureImage();
            // These are widget pixels, whereas ClientWidth and ClientHeight count drawing units;
            // the two differ when the zoom is not 1.
            if (m_pOwner) m_pOwner->OnSize(width(), height());
        });
    }
    static unsigned ButtonBits(Qt::MouseButtons b)
    {
        unsigned n = 0;
        if (b & Qt::LeftButton) n |= MK_LBUTTON;
        if (b & Qt::RightButton) n |= MK_RBUTTON;
        if (b & Qt::MiddleButton) n |= MK_MBUTTON;
        return n;
    }
    static unsigned ModBits(Qt::KeyboardModifiers m)
    {
        unsigned n = 0;
        if (m & Qt::ShiftModifier) n |= MK_SHIFT;
        if (m & Qt::ControlModifier) n |= MK_CONTROL;
        return n;
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip && m_pOwner) {
            auto* pHelp = static_cast<QHelpEvent*>(e);
            char sz[256] = "";
            const QPoint pt = UnitPoint(pHelp->pos());
            // The text is asked for anew at each request, so one window can give different tips
            // for different spots. An empty text counts as no tip.
            if (m_pOwner->ToolTipAt(pt.x(), pt.y(), sz, sizeof sz) && sz[0])
                QToolTip::showText(pHelp->globalPos(), QString::fromUtf8(sz), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!m_pOwner) return;
        QPoint pt = UnitPoint(e->position());
        GuardEvent([&] { m_pOwner->OnMouseDown(pt.x(), pt.y(), ButtonBits(e->button()) | ModBits(e->modifiers())); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!m_pOwner) return;
        QPoint pt = UnitPoint(e->position());
        // A move reports all buttons held down; press, release and double click report just the
        // button that caused the event.
        GuardEvent([&] { m_pOwner->OnMouseMove(pt.x(), pt.y(), ButtonBits(e->buttons()) | ModBits(e->modifiers())); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!m_pOwner) return;
        QPoint pt = UnitPoint(e->position());
        GuardEvent([&] { m_pOwner->OnMouseUp(pt.x(), pt.y(), ButtonBits(e->button()) | ModBits(e->modifiers())); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (!m_pOwner) return;
        QPoint pt = UnitPoint(e->position());
        GuardEvent(
            [&] { m_pOwner->OnDoubleClick(pt.x(), pt.y(), ButtonBits(e->button()) | ModBits(e->modifiers())); });
    }
    void wheelEvent(QWheelEvent* e) override
    {
        const QPoint pt = UnitPoint(e->position());
        unsigned bTaken = 0;
        // Purely sideways wheel movement has a y of 0 and is not offered to the window.
        if (m_pOwner && e->angleDelta().y())
            GuardEvent([&] { bTaken = m_pOwner->OnMouseWheel(pt.x(), pt.y(), e->angleDelta().y(), ModBits(e->modifiers())); });
        if (bTaken) return;
        // Lets Qt pass the wheel event on to the parent widget.
        e->ignore();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (m_pOwner) GuardEvent([&] { m_pOwner->OnContextMenu(e->globalPos().x(), e->globalPos().y()); });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        GuardEvent([&] { KeyPress(e); });
    }
    void KeyPress(QKeyEvent* e)
    {
        if (!m_pOwner) return;
        unsigned nVk = VirtualKeyOf(e->key());
        // The key is offered as a virtual key first. When OnKeyDown takes it, its text is not
        // delivered as well, so one press does not act twice.
        if (nVk && m_pOwner->OnKeyDown(nVk, ModsOf(e->modifiers()))) return;
        QString s = e->text();
        // Keys without text, such as the arrows, have nothing for OnChar and are left to the
        // parent widget.
        if (s.isEmpty()) {
            e->ignore();
            return;
        }
        for (QChar c : s) {
            // Unhandled characters go up to the parent windows, as dialog
            // children pass keys to their owner.
            QPointer<QWidget> pSelf(this);
            for (cBaseWindow* p = m_pOwner; p; p = p->m_pParent)
                if (p->OnChar(c.unicode())) break;
            // A handler may have deleted this widget. The QPointer is null then, and the next
            // round must not read m_pOwner.
            if (!pSelf) return;
        }
    }
    void timerEvent(QTimerEvent* e) override
    {
        for (auto& t : m_Timers)
            if (t.second == e->timerId()) {
                if (m_pOwner) GuardEvent([&] { m_pOwner->OnTimer(t.first); });
                // Leaves the loop right after the call, because OnTimer may have called KillTimer
                // or SetTimer and changed the map being walked.
                return;
            }
        QWidget::timerEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QWidget::focusInEvent(e);
        if (!m_pOwner) return;
        // Done before OnSetFocus, so a handler that sets another accelerator table has the last
        // word.
        if (m_pOwner->AccelTable()) SetCurrentAccel(m_pOwner, m_pOwner->AccelTable());
        GuardEvent([&] { m_pOwner->OnSetFocus(); });
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QWidget::focusOutEvent(e);
        if (m_pOwner) GuardEvent([&] { m_pOwner->OnKillFocus(cBaseWindow::FromHandle(QApplication::focusWidget())); });
    }
    // Tab is a character for our windows, not focus travel.
    bool focusNextPrevChild(bool) override { return false; }
};

struct sWindowImpl {
    // The QPointers turn null by themselves when Qt deletes a widget, for instance together with
    // its parent, so they have to be tested at each use.
    QPointer<cFrameWidget> pFrame;            // top-level windows only
    QPointer<cForwardingWidget> pClient;      // windows of our own classes
    QPointer<QWidget> pWidget;                // whatever m_hWnd is
    QMetaObject::Connection cnDestroyed;
    cDC* pOpenDC = nullptr;                   // the GetDC in use
};

static cForwardingWidget* ClientOf(const sWindowImpl* p) { return p ? p->pClient.data() : nullptr; }

// The widget that is shown, hidden, moved and titled: the frame of a
// top-level window, else the handle itself.
static QWidget* OuterOf(const cBaseWindow* pWnd, const sWindowImpl* p)
{
    // m_hWnd is the client widget even in a top-level window, so the frame has to be looked up
    // separately. After Destroy the handle is null and there is no outer widget, though the frame
    // may still await deletion.
    if (!pWnd->m_hWnd) return nullptr;
    if (p && p->pFrame) return p->pFrame.data();
    return pWnd->m_hWnd;
}

cBaseWindow::cBaseWindow(std::uint32_t nSlots)
    : cCallbackObj(nSlots), m_nUser(0), m_hWnd(nullptr), m_nStyle(0), m_nExStyle(0), m_pParent(nullptr),
      m_bCreated(0), m_bVisible(0), m_nId(0), m_pMenu(nullptr), m_pAccel(nullptr), m_pImpl(nullptr)
{
}

cBaseWindow::~cBaseWindow()
{
    ForgetAccelWindow(this);
    if (s_pCapture == this) ReleaseCapture();
    if (m_pImpl) {
        if (m_pImpl->pOpenDC) DeleteBackingDC(m_pImpl->pOpenDC);
        // The connected lambda holds this wrapper's address and must not run during the deletion
        // below.
        QObject::disconnect(m_pImpl->cnDestroyed);
        // Cut before the widgets are deleted, so events raised on the way do not call into a
        // wrapper that is being destroyed.
        if (cForwardingWidget* pClient = m_pImpl->pClient) pClient->m_pOwner = nullptr;
        if (cFrameWidget* pFrame = m_pImpl->pFrame) pFrame->m_pOwner = nullptr;
    }
    // The menu bar first: it lives in the frame.
    delete m_pMenu;
    m_pMenu = nullptr;
    // Child widgets go with the one deleted here. Their wrappers are not deleted; they are left
    // with a null m_hWnd by the client widget's destructor or by the destroyed connection.
    if (m_pImpl) {
        // No widget may outlive its wrapper and call into a dead object.
        if (m_pImpl->pFrame)
            delete m_pImpl->pFrame.data();
        else if (m_pImpl->pWidget)
            delete m_pImpl->pWidget.data();
        delete m_pImpl;
        m_pImpl = nullptr;
    }
    m_hWnd = nullptr;
    m_pParent = nullptr;
}

static void MarkWrapper(QWidget* pWidget, cBaseWindow* pWnd)
{
    pWidget->setProperty(s_szWrapperProperty, QVariant::fromValue((quintptr)pWnd));
}

// Returns 0 so that a caller can report and fail in one statement. A null text fails without a
// message.
static unsigned CreateFailed(const char* szFailText)
{
    if (szFailText) MessageBoxF(nullptr, nullptr, MB_OK | MB_ICONSTOP, "%s", szFailText);
    return 0;
}

// Builds frame and client, links both to this wrapper, then applies menu, position, size and
// accelerator table, and shows the window last, so that it first appears complete. The style bits
// are added to those already in m_nStyle.
unsigned cBaseWindow::CreateTopLevel(const char* szTitle, int x, int y, int nWidth, int nHeight,
                                     std::uint32_t nExtraStyle, cMenu* pMenu, cAccelTable* pAccel,
                                     std::uint32_t nUser, const char* szFailText)
{
    m_nUser = nUser;
    m_pParent = nullptr;
    m_nStyle |= nExtraStyle;
    // m_bCreated stays set after Destroy, so the handle is tested as well: a second creation is
    // refused just while the widget is there.
    if (m_bCreated && m_hWnd) return CreateFailed(szFailText);
    InstallAccelFilter();
    if (!m_pImpl) m_pImpl = new (std::nothrow) sWindowImpl;
    if (!m_pImpl) return CreateFailed(szFailText);
    cFrameWidget* pFrame = new (std::nothrow) cFrameWidget(this);
    if (!pFrame) return CreateFailed(szFailText);
    cForwardingWidget* pClient = new (std::nothrow) cForwardingWidget(this, pFrame);
    if (!pClient) {
        delete pFrame;
        return CreateFailed(szFailText);
    }
    Qt::WindowFlags f = Qt::Window;
    if (m_nStyle & WS_CAPTION) {
        // CustomizeWindowHint switches off Qt's default title bar items, so a button appears only
        // when its hint is added here.
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (m_nStyle & WS_SYSMENU) f |= Qt::WindowSystemMenuHint;
        if (m_nStyle & WS_MINIMIZEBOX) f |= Qt::WindowMinimizeButtonHint;
        if (m_nStyle & WS_MAXIMIZEBOX) f |= Qt::WindowMaximizeButtonHint;
    }
    pFrame->setWindowFlags(f);
    pFrame->setWindowTitle(QString::fromUtf8(szTitle ? szTitle : ""));
    pFrame->setCentralWidget(pClient);
    pClient->setFocusPolicy(Qt::StrongFocus);
    MarkWrapper(pFrame, this);
    MarkWrapper(pClient, this);
    m_pImpl->pFrame = pFrame;
    m_pImpl->pClient = pClient;
    m_pImpl->pWidget = pClient;
    // The handle is the client widget, so child windows and client coordinates start below the
    // menu bar.
    m_hWnd = pClient;
    // SetMenu looks for the frame in m_pImpl and does nothing without it, so it has to follow the
    // assignments above.
    if (pMenu) SetMenu(pMenu);
    // Both coordinates have to be given; with one left at the default the window system picks the
    // place.
    if (x != CW_USEDEFAULT && y != CW_USEDEFAULT) pFrame->move(x, y);
    // The size includes the menu bar but not the window borders. SetClientSize is the call that
    // adds the menu bar's height.
    if (nWidth != CW_USEDEFAULT && nHeight != CW_USEDEFAULT && nWidth > 0 && nHeight > 0)
        pFrame->resize(nWidth, nHeight);
    else
        pFrame->resize(640, 480);
    m_bCreated = 1;
    m_bVisible = 0;
    // Needs m_hWnd, as SetAccelTable makes the pair current only for a window that has a handle.
    if (pAccel) SetAccelTable(pAccel);
    if (m_nStyle & WS_VISIBLE) {
        pFrame->show();
        m_bVisible = 1;
    }
    return 1;
}

unsigned cBaseWindow::CreateChild(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight,
                                  std::uint32_t nExtraStyle, unsigned nId, std::uint32_t nUser,
                                  const char* szFailText)
{
    m_nUser = nUser;
    m_pParent = pParent;
    m_nStyle |= nExtraStyle | WS_CHILD;
    m_nId = nId;
    // The parent has to be created first, because its widget becomes the parent of the new one.
    if ((m_bCreated && m_hWnd) || !pParent || !pParent->m_hWnd) return CreateFailed(szFailText);
    if (!m_pImpl) m_pImpl = new (std::nothrow) sWindowImpl;
    if (!m_pImpl) return CreateFailed(szFailText);
    // From here Qt owns the widget through its parent, and deleting the parent's widget deletes
    // this one.
    cForwardingWidget* pClient = new (std::nothrow) cForwardingWidget(this, pParent->m_hWnd);
    if (!pClient) return CreateFailed(szFailText);
    pClient->setFocusPolicy((m_nStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    MarkWrapper(pClient, this);
    m_pImpl->pClient = pClient;
    m_pImpl->pWidget = pClient;
    m_hWnd = pClient;
    // A default position or size becomes 0, so a child created without a size is empty until Move
    // is called.
    pClient->setGeometry(x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? 0 : y,
                         nWidth == CW_USEDEFAULT ? 0 : nWidth, nHeight == CW_USEDEFAULT ? 0 : nHeight);
    m_bCreated = 1;
    m_bVisible = 0;
    if (m_nStyle & WS_VISIBLE) {
        pClient->show();
        m_bVisible = 1;
    } else {
        pClient->hide();
    }
    return 1;
}

// Takes ownership of pWidget at once: it is deleted even when the call fails, so the caller must
// not use it afterwards. An adopted widget has no forwarding client, so it does not feed the On...
// mouse, key and paint methods, GetDC returns null for it and SetTimer returns 0.
unsigned cBaseWindow::AdoptWidget(cBaseWindow* pParent, QWidget* pWidget, int x, int y, int nWidth,
                                  int nHeight, std::uint32_t nExtraStyle, unsigned nId, std::uint32_t nUser,
                                  const char* szFailText)
{
    m_nUser = nUser;
    m_pParent = pParent;
    m_nStyle |= nExtraStyle;
    if (pParent) m_nStyle |= WS_CHILD;
    m_nId = nId;
    if (!pWidget || (m_bCreated && m_hWnd) || (pParent && !pParent->m_hWnd)) {
        delete pWidget;
        return CreateFailed(szFailText);
    }
    if (!m_pImpl) m_pImpl = new (std::nothrow) sWindowImpl;
    if (!m_pImpl) {
        delete pWidget;
        return CreateFailed(szFailText);
    }
    // setParent hides the widget, so showing it has to come later.
    if (pParent) pWidget->setParent(pParent->m_hWnd);
    MarkWrapper(pWidget, this);
    m_pImpl->pWidget = pWidget;
    m_hWnd = pWidget;
    // A foreign widget has no destructor that knows the wrapper, so this connection clears the
    // handle when Qt deletes it.
    m_pImpl->cnDestroyed = QObject::connect(pWidget, &QObject::destroyed, [this] {
        if (s_pCapture == this) s_pCapture = nullptr;
        m_hWnd = nullptr;
    });
    // Applied only when all four values are given; otherwise the widget keeps its own geometry.
    if (x != CW_USEDEFAULT && y != CW_USEDEFAULT && nWidth != CW_USEDEFAULT && nHeight != CW_USEDEFAULT)
        pWidget->setGeometry(x, y, nWidth, nHeight);
    m_bCreated = 1;
    m_bVisible = 0;
    if (m_nStyle & WS_VISIBLE) {
        pWidget->show();
        m_bVisible = 1;
    } else {
        pWidget->hide();
    }
    return 1;
}

void cBaseWindow::Move(int x, int y, int nWidth, int nHeight, unsigned bRepaint)
{
    QWidget* p = OuterOf(this, m_pImpl);
    if (!p) return;
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;
    // For a top-level window move places the outer corner, borders included, while setGeometry
    // would place the area inside them.
    if (p->isWindow()) {
        p->move(x, y);
        p->resize(nWidth, nHeight);
    } else {
        p->setGeometry(x, y, nWidth, nHeight);
    }
    if (bRepaint) p->update();
}

void cBaseWindow::Show()
{
    // Goes by the wrapper's own flag, so showing a window that counts as visible does nothing and
    // does not raise it.
    if (!m_bCreated || m_bVisible) return;
    if (QWidget* p = OuterOf(this, m_pImpl)) p->show();
    m_bVisible = 1;
}

void cBaseWindow::Hide()
{
    if (!m_bCreated || !m_bVisible) return;
    if (QWidget* p = OuterOf(this, m_pImpl)) p->hide();
    m_bVisible = 0;
}

void cBaseWindow::Destroy()
{
    if (!m_hWnd || !m_pImpl) return;
    // Called while the handle still works, so the handler can read the window's title, size or
    // children.
    OnDestroy();
    ForgetAccelWindow(this);
    if (s_pCapture == this) ReleaseCapture();
    QWidget* p = OuterOf(this, m_pImpl);
    // OnDestroy may itself have destroyed the window, which leaves no outer widget here.
    if (!p) return;
    p->hide();
    m_bVisible = 0;
    // The widget may be inside one of its own handlers: delete it from the
    // event loop, and let go of it now.
    if (m_pImpl->pClient) m_pImpl->pClient->m_pOwner = nullptr;
    if (m_pImpl->pFrame) m_pImpl->pFrame->m_pOwner = nullptr;
    QObject::disconnect(m_pImpl->cnDestroyed);
    p->deleteLater();
    // Makes the wrapper inert at once, although the widget lives until the event loop deletes it.
    // A second Destroy returns at its first test.
    m_hWnd = nullptr;
}

void cBaseWindow::Close()
{
    if (!m_hWnd) return;
    // The same question and answer as for the title bar's close button in closeEvent.
    if (OnClose()) Destroy();
}

void cBaseWindow::SetTitle(const char* szTitle)
{
    if (QWidget* p = OuterOf(this, m_pImpl)) p->setWindowTitle(QString::fromUtf8(szTitle ? szTitle : ""));
}

void cBaseWindow::GetTitle(char* szBuffer, unsigned nSize) const
{
    if (!szBuffer || !nSize) return;
    szBuffer[0] = 0;
    QWidget* p = OuterOf(this, m_pImpl);
    if (!p) return;
    QByteArray a = p->windowTitle().toUtf8();
    std::snprintf(szBuffer, nSize, "%s", a.constData());
}

void cBaseWindow::Enable(unsigned bEnable)
{
    // For a top-level window this disables the frame and with it the menu bar.
    // TranslateAccelerator asks IsEnabled, so the shortcuts stop too.
    if (QWidget* p = OuterOf(this, m_pImpl)) p->setEnabled(bEnable != 0);
}

unsigned cBaseWindow::IsEnabled() const
{
    QWidget* p = OuterOf(this, m_pImpl);
    return p && p->isEnabled() ? 1 : 0;
}

void cBaseWindow::SetFocus()
{
    if (!m_hWnd) return;
    // Keyboard focus needs an active window, so a visible but inactive one is activated first.
    if (m_hWnd->window()->isVisible() && !m_hWnd->window()->isActiveWindow()) m_hWnd->window()->activateWindow();
    m_hWnd->setFocus(Qt::OtherFocusReason);
}

unsigned cBaseWindow::HasFocus() const
{
    if (!m_hWnd) return 0;
    QWidget* p = QApplication::focusWidget();
    // Focus on a widget nested inside this window counts as well.
    return p && (p == m_hWnd || m_hWnd->isAncestorOf(p)) ? 1 : 0;
}

void cBaseWindow::Minimise()
{
    if (QWidget* p = OuterOf(this, m_pImpl)) {
        p->showMinimized();
        // A minimised window counts as visible: Hide still acts on it, while Show does nothing and
        // Restore is needed to bring it back.
        m_bVisible = 1;
    }
}

void cBaseWindow::Restore()
{
    if (QWidget* p = OuterOf(this, m_pImpl)) {
        p->showNormal();
        m_bVisible = 1;
    }
}

void cBaseWindow::RestoreInactive()
{
    QWidget* p = OuterOf(this, m_pImpl);
    if (!p) return;
    // Read when the window is shown; a later Show or Restore activates as usual.
    const bool bWas = p->testAttribute(Qt::WA_ShowWithoutActivating);
    p->setAttribute(Qt::WA_ShowWithoutActivating, true);
    p->showNormal();
    p->setAttribute(Qt::WA_ShowWithoutActivating, bWas);
    m_bVisible = 1;
}

unsigned cBaseWindow::IsMinimised() const
{
    QWidget* p = OuterOf(this, m_pImpl);
    return p && p->isMinimized() ? 1 : 0;
}

int cBaseWindow::ClientWidth() const
{
    const cForwardingWidget* p = ClientOf(m_pImpl);
    // Counted in drawing units and rounded up: a widget 101 pixels wide at zoom 2 gives 51 units.
    if (p && p->m_dZoom != 1.0) return p->UnitRect(p->rect()).width();
    return m_hWnd ? m_hWnd->width() : 0;
}
int cBaseWindow::ClientHeight() const
{
    const cForwardingWidget* p = ClientOf(m_pImpl);
    if (p && p->m_dZoom != 1.0) return p->UnitRect(p->rect()).height();
    return m_hWnd ? m_hWnd->height() : 0;
}

sRect cBaseWindow::ClientRect() const { return sRect{0, 0, ClientWidth(), ClientHeight()}; }

sRect cBaseWindow::WindowRect() const
{
    QWidget* p = OuterOf(this, m_pImpl);
    if (!p) return sRect{0, 0, 0, 0};
    // A top-level window includes its title bar and borders, a child just its own area. Both are
    // in screen coordinates, with right and bottom excluded.
    QRect r = p->isWindow() ? p->frameGeometry() : QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return sRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void cBaseWindow::SetClientSize(int nWidth, int nHeight)
{
    if (!m_hWnd) return;
    if (m_pImpl && m_pImpl->pFrame) {
        cFrameWidget* pFrame = m_pImpl->pFrame;
        int nMenu = 0;
        // Uses the size hint because the bar's actual height is not settled before the layout has
        // run. For a client of 300x200 and a bar of 22 the frame becomes 300x222.
        if (QWidget* pBar = pFrame->menuWidget())
            if (!pBar->isHidden()) nMenu = pBar->sizeHint().height();
        pFrame->resize(nWidth, nHeight + nMenu);
    } else {
        m_hWnd->resize(nWidth, nHeight);
    }
}

sPoint cBaseWindow::ClientToScreen(sPoint pt) const
{
    if (!m_hWnd) return pt;
    QPoint q = m_hWnd->mapToGlobal(QPoint(pt.x, pt.y));
    return sPoint{q.x(), q.y()};
}

void cBaseWindow::Invalidate()
{
    if (!m_hWnd) return;
    // OnPaint will draw just what is recorded here. The update call below merely schedules a paint
    // event, so several invalidations end in one painting.
    if (cForwardingWidget* p = ClientOf(m_pImpl)) p->m_Pending = QRegion(p->UnitRect(p->rect()));
    m_hWnd->update();
}

void cBaseWindow::Invalidate(const sRect& rc)
{
    if (!m_hWnd) return;
    QRect r(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    if (r.isEmpty()) return;
    if (cForwardingWidget* p = ClientOf(m_pImpl)) {
        // Adds to what is already pending, in drawing units and cut to the client area.
        p->m_Pending += r.intersected(p->UnitRect(p->rect()));
        // Qt wants widget pixels: at zoom 2 the units 10 to 20 become the pixels 20 to 40.
        r = p->WidgetRect(r);
    }
    m_hWnd->update(r);
}

void cBaseWindow::Update()
{
    if (!m_hWnd) return;
    if (cForwardingWidget* p = ClientOf(m_pImpl)) {
        // repaint runs paintEvent before it returns. Qt ignores it for a hidden widget, so in that
        // case the pending area is drawn straight into the backing image.
        if (!p->m_Pending.isEmpty() && p->isVisible()) p->repaint(p->WidgetRect(p->m_Pending.boundingRect()));
        else p->PaintPending();
    } else {
        m_hWnd->repaint();
    }
}

// Gives direct drawing into the backing image outside OnPaint. Nothing shows on the screen until
// ReleaseDC schedules the copy, so each successful call needs its ReleaseDC.
cDC* cBaseWindow::GetDC()
{
    cForwardingWidget* p = ClientOf(m_pImpl);
    // One context at a time: a second GetDC before ReleaseDC returns null, as does a window
    // without a client widget.
    if (!p || m_pImpl->pOpenDC) return nullptr;
    QImage* pImage = p->EnsureImage();
    if (!pImage) return nullptr;
    // What was pending must be painted first, or it would cover this drawing.
    p->PaintPending();
    m_pImpl->pOpenDC = NewBackingDC(pImage, nullptr);
    return m_pImpl->pOpenDC;
}

void cBaseWindow::ReleaseDC(cDC* pDC, const sRect* prcDrawn)
{
    // A context that did not come from this window's GetDC is ignored and not deleted.
    if (!pDC || !m_pImpl || pDC != m_pImpl->pOpenDC) return;
    const cForwardingWidget* pClient = ClientOf(m_pImpl);
    QRect rcShow = pClient ? pClient->UnitRect(pClient->rect()) : m_hWnd ? m_hWnd->rect() : QRect();
    sRect rcClip{0, 0, 0, 0};
    // The area to show is the client area cut by the context's clip box and by prcDrawn. With a
    // clip from x 10 to 60 and a drawn area from 0 to 40, x 10 to 40 is shown. The clip box has to
    // be read before the context is deleted.
    if (pDC->GetClipBox(rcClip) != NULLREGION)
        rcShow &= QRect(rcClip.left, rcClip.top, rcClip.right - rcClip.left, rcClip.bottom - rcClip.top);
    else
        rcShow = QRect();
    if (prcDrawn)
        rcShow &= QRect(prcDrawn->left, prcDrawn->top, prcDrawn->right - prcDrawn->left,
                        prcDrawn->bottom - prcDrawn->top);
    DeleteBackingDC(pDC);
    m_pImpl->pOpenDC = nullptr;
    if (pClient) rcShow = pClient->WidgetRect(rcShow);
    // Leaves m_Pending alone, so the paint event copies the finished image and does not call
    // OnPaint over the new drawing.
    if (m_hWnd && !rcShow.isEmpty()) m_hWnd->update(rcShow);
}

unsigned cBaseWindow::SetTimer(unsigned nId, unsigned nMillis)
{
    cForwardingWidget* p = ClientOf(m_pImpl);
    if (!p) return 0;
    // Setting an id again replaces its timer. Without this the old Qt timer would run on with no
    // entry in the map to stop it by.
    KillTimer(nId);
    int nQt = p->startTimer((int)nMillis);
    if (!nQt) return 0;
    p->m_Timers[nId] = nQt;
    return 1;
}

unsigned cBaseWindow::KillTimer(unsigned nId)
{
    cForwardingWidget* p = ClientOf(m_pImpl);
    if (!p) return 0;
    auto it = p->m_Timers.find(nId);
    if (it == p->m_Timers.end()) return 0;
    p->killTimer(it->second);
    p->m_Timers.erase(it);
    return 1;
}

void cBaseWindow::SetCapture()
{
    if (!m_hWnd) return;
    // Another window's capture is ended first, while s_bGrabbed still describes that one.
    if (s_pCapture && s_pCapture != this) ReleaseCapture();
    // With a button held (a press, a drag) the press's own implicit grab
    // already brings every move and the release here, on every platform;
    // an explicit grab is only asked for without one (Wayland allows it to
    // popups only and warns at every key click otherwise).
    s_bGrabbed = QGuiApplication::mouseButtons() == Qt::NoButton;
    if (s_bGrabbed) m_hWnd->grabMouse();
    s_pCapture = this;
}

void cBaseWindow::ReleaseCapture()
{
    if (!s_pCapture) return;
    // Undoes an explicit grab only; the implicit one of a held button ends with the button's
    // release.
    if (s_bGrabbed && s_pCapture->m_hWnd) s_pCapture->m_hWnd->releaseMouse();
    s_bGrabbed = false;
    s_pCapture = nullptr;
}

cBaseWindow* cBaseWindow::GetCapture() { return s_pCapture; }

void cBaseWindow::SetMenu(cMenu* pMenu)
{
    // Setting the same menu again must stop here, or the delete below would destroy the menu about
    // to be installed.
    if (pMenu == m_pMenu) return;
    cFrameWidget* pFrame = m_pImpl ? m_pImpl->pFrame.data() : nullptr;
    // Windows without a frame cannot hold a menu; the call returns without taking ownership of
    // pMenu.
    if (!pFrame) return;
    delete m_pMenu;
    // From here the wrapper owns the menu and deletes it in its destructor or when another one is
    // set.
    m_pMenu = pMenu;
    if (pMenu) {
        pMenu->SetOwner(this);
        if (QMenuBar* pBar = qobject_cast<QMenuBar*>(pMenu->Handle())) pFrame->setMenuBar(pBar);
    }
}

void cBaseWindow::SetAccelTable(cAccelTable* pAccel)
{
    // The table is not owned: the destructor does not delete it, so it has to stay alive as long
    // as it is set here.
    m_pAccel = pAccel;
    if (pAccel && m_hWnd) SetCurrentAccel(this, pAccel);
}

cBaseWindow* cBaseWindow::FindChild(unsigned nId) const
{
    if (!m_hWnd) return nullptr;
    // Looks at direct children alone; a window nested deeper is not found.
    for (QObject* pObj : m_hWnd->children()) {
        QVariant v = pObj->property(s_szWrapperProperty);
        if (!v.isValid()) continue;
        cBaseWindow* p = reinterpret_cast<cBaseWindow*>(v.value<quintptr>());
        // Comparing the handle skips a child that was destroyed but whose widget still awaits
        // deletion.
        if (p && p != this && p->m_nId == nId && p->m_hWnd == pObj) return p;
    }
    return nullptr;
}

cBaseWindow* cBaseWindow::FromHandle(QWidget* pWidget)
{
    // Climbs the parents, so a widget inside an adopted control leads to the wrapper of that
    // control.
    for (QWidget* p = pWidget; p; p = p->parentWidget()) {
        QVariant v = p->property(s_szWrapperProperty);
        if (v.isValid()) {
            // The frame carries the mark too, but m_hWnd is the client, so the test below also
            // accepts the window that contains the handle.
            cBaseWindow* pWnd = reinterpret_cast<cBaseWindow*>(v.value<quintptr>());
            // A wrapper that let go of its widget no longer answers for it.
            if (pWnd && (pWnd->m_hWnd == p || (pWnd->m_hWnd && pWnd->m_hWnd->window() == p))) return pWnd;
        }
    }
    return nullptr;
}

// Null when none of the application's windows is active or the active one has no wrapper.
cBaseWindow* cBaseWindow::Foreground() { return FromHandle(QApplication::activeWindow()); }

// Counts client widgets, including those waiting for their deletion. Adopted widgets are not
// counted.
unsigned cBaseWindow::LiveWindowCount() { return s_nLiveWindows; }

void cBaseWindow::OnPaint(cDC&, const sRect&) {}
void cBaseWindow::OnMouseDown(int, int, unsigned) {}
void cBaseWindow::OnMouseMove(int, int, unsigned) {}
void cBaseWindow::OnMouseUp(int, int, unsigned) {}
void cBaseWindow::OnDoubleClick(int, int, unsigned) {}
// For OnMouseWheel, OnChar and OnKeyDown a 0 means not taken: the wheel goes to the parent widget,
// a character to the parent window, and a key goes on to be delivered as text.
unsigned cBaseWindow::OnMouseWheel(int, int, int, unsigned) { return 0; }
void cBaseWindow::OnContextMenu(int, int) {}
unsigned cBaseWindow::OnChar(unsigned) { return 0; }
unsigned cBaseWindow::OnKeyDown(unsigned, unsigned) { return 0; }
void cBaseWindow::OnSize(int, int) {}
void cBaseWindow::OnCommand(unsigned, unsigned) {}
void cBaseWindow::OnMenuSelect(unsigned, unsigned, cMenu*) {}
void cBaseWindow::OnInitMenuPopup(cMenu*, unsigned) {}
void cBaseWindow::OnTimer(unsigned) {}
// Consents to closing; an override returns 0 to keep the window open.
unsigned cBaseWindow::OnClose() { return 1; }
void cBaseWindow::OnDestroy() {}
void cBaseWindow::OnSetFocus() {}
void cBaseWindow::OnKillFocus(cBaseWindow*) {}
void cBaseWindow::OnMinimise(unsigned) {}

void cBaseWindow::SetUnitScale(double dZoom)
{
    cForwardingWidget* p = ClientOf(m_pImpl);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!p || !(dZoom > 0) || p->m_dZoom == dZoom) return;
    p->m_dZoom = dZoom;
    // The changed ratio makes EnsureImage replace the image and mark it wholly pending. A 200x100
    // widget going from zoom 1 to 2 keeps its pixels but now measures 100x50 units.
    p->EnsureImage();
    p->update();
}

double cBaseWindow::UnitScale() const
{
    const cForwardingWidget* p = ClientOf(m_pImpl);
    return p ? p->m_dZoom : 1.0;
}

double cBaseWindow::DevicePixelsPerUnit() const
{
    const cForwardingWidget* p = ClientOf(m_pImpl);
    if (!p) return 1.0;
    // The same product EnsureImage gives the image as its ratio: 1.5 on the screen and zoom 2 make
    // 3.
    return (p->m_bScreenResolution ? p->devicePixelRatioF() : 1.0) * p->m_dZoom;
}

void cBaseWindow::UseScreenResolution()
{
    if (cForwardingWidget* p = ClientOf(m_pImpl)) {
        p->m_bScreenResolution = true;
        // On a screen with ratio 1 the image already fits and is kept; otherwise a new one is made
        // and painted afresh.
        p->EnsureImage();
        p->update();
    }
}

// The default has no tip, so the client widget hides one that is showing.
unsigned cBaseWindow::ToolTipAt(int, int, char*, unsigned) { return 0; }

// cBaseWindow: the root of every window wrapper.
//
// The window handle m_hWnd is a QWidget*. Windows of the system's own
// classes (CreateTopLevel, CreateChild) get a toolkit widget that forwards
// its events to the virtual handlers below, so classes whose headers must
// stay free of Qt (cVantel, cKurvo, the keypad) simply override them.
// Controls built on a ready-made Qt widget (tkctl's edit box, list box...)
// hand that widget to AdoptWidget and keep using Qt inside their .cpp.
//
// Painting: every toolkit widget keeps a persistent backing image of its
// client area. Invalidate() only requests a repaint: the pending region is
// painted by OnPaint into the backing image on the next paint event, and the
// image is then shown. GetDC() draws at once into the same image (keypad key
// images, the calculator display, appended plot segments, cross-hairs);
// ReleaseDC() shows what was drawn without calling OnPaint, so such drawing
// survives later repaints of other regions, as on a real screen. A resize
// reallocates the image and invalidates everything.
//
// Lifetime: Create makes the widget; closing a top-level window (OnClose
// returning 1, or Destroy()) calls OnDestroy and deletes the widget and its
// children. Every wrapper's m_hWnd becomes null when its widget dies. The
// wrapper's destructor also deletes a widget that is still alive, so no
// event can reach a dead wrapper.
#pragma once
#include <cstdint>
#include "wintk/callback.h"
#include "wintk/keys.h"
#include "wintk/wintypes.h"

class QWidget;
class cDC;
class cMenu;
class cAccelTable;
struct sWindowImpl;

// Window style bits (platform numbers). Create ORs the caller's extra bits
// into the style each class's constructor sets.
enum : std::uint32_t {
    WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
    WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
    WS_CLIPSIBLINGS = 0x04000000, WS_CLIPCHILDREN = 0x02000000, WS_MAXIMIZE = 0x01000000,
    WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000, WS_HSCROLL = 0x00100000, WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000, WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000,
    WS_TABSTOP = 0x00010000,
    WS_OVERLAPPEDWINDOW = 0x00CF0000
};
enum : std::uint32_t {
    WS_EX_NOPARENTNOTIFY = 0x00000004, WS_EX_CLIENTEDGE = 0x00000200,
    WS_EX_CONTROLPARENT = 0x00010000
};
// Position or size left to the toolkit.
constexpr int CW_USEDEFAULT = (int)0x80000000;

class cBaseWindow : public cCallbackObj {
public:
    explicit cBaseWindow(std::uint32_t nSlots = 0);
    ~cBaseWindow() override;

    const char* ClassName() const override { return "cBaseWindow"; }

    // --- creation (1 on success, 0 on failure) ---------------------------
    // On failure the text szFailText (when not null) is shown with no owner
    // and the stop icon, e.g. "ERROR: CreateWindow() failed in cEditBox::Create()".
    // A top-level window: caption szTitle, optional menu bar (the window takes
    // it over), optional accelerator table (made current now and on focus;
    // the window does not own it). Without WS_MAXIMIZEBOX in the final style
    // the title bar offers no maximise.
    unsigned CreateTopLevel(const char* szTitle, int x, int y, int nWidth, int nHeight,
                            std::uint32_t nExtraStyle, cMenu* pMenu, cAccelTable* pAccel,
                            std::uint32_t nUser, const char* szFailText = nullptr);
    // A child window of pParent (which must be created) with control id nId.
    unsigned CreateChild(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight,
                         std::uint32_t nExtraStyle, unsigned nId, std::uint32_t nUser,
                         const char* szFailText = nullptr);
    // Takes a ready-made widget as this window's handle (controls). pWidget
    // is reparented into pParent's client area (pParent may be null for a
    // top-level widget). pWidget may be null (its allocation failed): then
    // this fails like any Create. Timers, capture and GetDC are not
    // available on adopted widgets; the control uses Qt directly.
    unsigned AdoptWidget(cBaseWindow* pParent, QWidget* pWidget, int x, int y, int nWidth,
                         int nHeight, std::uint32_t nExtraStyle, unsigned nId, std::uint32_t nUser,
                         const char* szFailText = nullptr);

    // --- the wrapper's own state -------------------------------------------
    std::uint32_t m_nUser;       // last argument of Create, not interpreted
    QWidget* m_hWnd;             // null until created and after the widget died
    std::uint32_t m_nStyle;
    std::uint32_t m_nExStyle;
    cBaseWindow* m_pParent;
    unsigned m_bCreated;
    unsigned m_bVisible;
    unsigned m_nId;              // control id given to CreateChild/AdoptWidget

    // --- operations ---------------------------------------------------------
    void Move(int x, int y, int nWidth, int nHeight, unsigned bRepaint = 1);
    void Show();                 // only when created and not visible
    void Hide();                 // only when created and visible
    void Destroy();              // OnDestroy, then the widget goes (with its children)
    // Asks to close as the title bar's close button does: OnClose decides.
    void Close();
    void SetTitle(const char* szTitle);
    // The title, at most nSize - 1 characters; "" without a window.
    void GetTitle(char* szBuffer, unsigned nSize) const;
    void Enable(unsigned bEnable);
    unsigned IsEnabled() const;
    void SetFocus();
    unsigned HasFocus() const;   // the focus is in this window (or a child)
    void Minimise();
    void Restore();              // from minimised (or hidden) to normal, shown
    void RestoreInactive();      // the same, leaving the keyboard where it is
    unsigned IsMinimised() const;

    // Client area size and rectangle (0 without a window); window rectangle
    // in screen coordinates including the frame where known.
    int ClientWidth() const;
    int ClientHeight() const;
    sRect ClientRect() const;
    sRect WindowRect() const;
    // Resizes so that the client area becomes nWidth x nHeight (menu bar of
    // a top-level window not counted), keeping the position.
    void SetClientSize(int nWidth, int nHeight);
    // Client position to screen position and back.
    sPoint ClientToScreen(sPoint pt) const;

    // Repaint requests (never paint at once).
    void Invalidate();
    void Invalidate(const sRect& rc);
    // Paints the pending region now (the "update window" of the old API).
    void Update();

    // Drawing outside OnPaint: a device context on the backing image, null
    // when there is none. Give it back with ReleaseDC, which shows the result:
    // the rectangle drawn when given (client coordinates), else the clip box
    // of the context (the whole window when unclipped). Showing only what was
    // drawn keeps frequent small drawings cheap.
    cDC* GetDC();
    void ReleaseDC(cDC* pDC, const sRect* prcDrawn = nullptr);

    // Gives the backing image the screen's own pixels (two per unit at a
    // scale of 2), so text drawn on it stays sharp on scaled screens;
    // bitmaps drawn on it are enlarged. Drawing code keeps its units.
    void UseScreenResolution();
    // Zoom of a child window: dZoom widget pixels per drawing unit. Drawing,
    // the client size, invalidation and the mouse keep their units; the
    // backing image keeps the device's own pixels, so nothing is resampled.
    void SetUnitScale(double dZoom);
    double UnitScale() const;
    // Device pixels of the backing image per drawing unit.
    double DevicePixelsPerUnit() const;

    // Timers: OnTimer(nId) every nMillis until KillTimer. Setting an id again
    // restarts it. 1 on success.
    unsigned SetTimer(unsigned nId, unsigned nMillis);
    unsigned KillTimer(unsigned nId);

    // Mouse capture: every mouse event goes to this window until released.
    void SetCapture();
    static void ReleaseCapture();
    static cBaseWindow* GetCapture();

    // Menu bar (top-level only; the window takes it over) and accelerators.
    void SetMenu(cMenu* pMenu);
    cMenu* GetMenu() const { return m_pMenu; }
    void SetAccelTable(cAccelTable* pAccel);
    cAccelTable* AccelTable() const { return m_pAccel; }

    // Child control with this id, or null.
    cBaseWindow* FindChild(unsigned nId) const;
    // The wrapper of a widget or of its nearest wrapped ancestor.
    static cBaseWindow* FromHandle(QWidget* pWidget);
    // The active top-level window (owner of dialogs that have none), or null.
    static cBaseWindow* Foreground();

    // --- handlers (called by the toolkit; override what you need) ----------
    // Paint the update region (client coordinates) into rDC.
    virtual void OnPaint(cDC& rDC, const sRect& rcUpdate);
    // nButtons: MK_* (button concerned for down/up, buttons held for move).
    virtual void OnMouseDown(int x, int y, unsigned nButtons);
    virtual void OnMouseMove(int x, int y, unsigned nButtons);
    virtual void OnMouseUp(int x, int y, unsigned nButtons);
    virtual void OnDoubleClick(int x, int y, unsigned nButtons);
    // The wheel turned by nDelta (120 a notch, away from the user positive)
    // with the pointer at (x, y); MK_SHIFT/MK_CONTROL in nMods. 1 when taken;
    // otherwise the parent sees it.
    virtual unsigned OnMouseWheel(int x, int y, int nDelta, unsigned nMods);
    // Context menu request (right click or the menu key) at screen position.
    virtual void OnContextMenu(int xScreen, int yScreen);
    // A typed character (Enter is 13, Escape 27, Backspace 8). Return 1 when
    // handled; 0 passes it on to the parent window.
    virtual unsigned OnChar(unsigned nChar);
    // A key press as virtual key plus KMOD_* (before OnChar). Return 1 when
    // handled (no OnChar follows), 0 otherwise.
    virtual unsigned OnKeyDown(unsigned nVirtKey, unsigned nMods);
    virtual void OnSize(int nWidth, int nHeight);
    // Commands from menus (nCode 0), accelerators (1) and child controls
    // (their notification code; controls call their parent's OnCommand).
    virtual void OnCommand(unsigned nId, unsigned nCode);
    virtual void OnMenuSelect(unsigned nItem, unsigned nFlags, cMenu* pMenu);
    virtual void OnInitMenuPopup(cMenu* pPopup, unsigned nIndex);
    virtual void OnTimer(unsigned nId);
    // Close request; return 0 to refuse. The default accepts, and the
    // window is then destroyed.
    virtual unsigned OnClose();
    // The window is about to go; children still exist.
    virtual void OnDestroy();
    virtual void OnSetFocus();
    // pGaining: the wrapper taking the focus, null when unknown.
    virtual void OnKillFocus(cBaseWindow* pGaining);
    // Minimised (1) or restored / maximised (0) by the user or the toolkit.
    virtual void OnMinimise(unsigned bMinimised);
    // The tooltip for the point (client coordinates): 1 with the text in
    // szText, 0 for none.
    virtual unsigned ToolTipAt(int x, int y, char* szText, unsigned nSize);

    // Live toolkit widgets (forwarding windows) of this process; for checks.
    static unsigned LiveWindowCount();

protected:
    cMenu* m_pMenu;
    cAccelTable* m_pAccel;
    sWindowImpl* m_pImpl;        // backing image, timers, pending region

    friend struct sWindowImpl;
    friend class cForwardingWidget;
};

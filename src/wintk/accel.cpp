/*
 * Turns key presses into commands for the current window. An event filter on the application
 * object picks out key presses aimed at a widget of that window, maps the Qt key and modifiers to
 * the numbering of the tables, and passes them to TranslateAccelerator, which asks the current
 * table and calls the window's OnCommand. The current window and table are two file-level pointers
 * that are set as a pair and not owned, so a dying window has to be taken out through
 * ForgetAccelWindow.
 */
#include "wintk/accel.h"
#include "wintk/eventguard.h"
#include <cstring>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include "wintk/alloc.h"
#include "wintk/basewindow.h"

cAccelTable::cAccelTable(const sAccel* aEntries, unsigned nCount) : m_aEntries(nullptr), m_nCount(0)
{
    if (!aEntries || !nCount) return;
    m_aEntries = NewArrayRetry<sAccel>(nCount);
    if (!m_aEntries) return;
    std::memcpy(m_aEntries, aEntries, sizeof(sAccel) * nCount);
    // Set after the copy, so when the allocation is given up the count stays 0 and Lookup does not
    // read the null array.
    m_nCount = nCount;
}

cAccelTable::~cAccelTable() { delete[] m_aEntries; }

// The first match wins when two entries share key and modifiers. Modifiers must be equal: an entry
// for Ctrl+C does not answer to Ctrl+Shift+C. As 0 means no match, an entry with command 0 cannot
// fire.
unsigned cAccelTable::Lookup(unsigned nKey, unsigned nMods) const
{
    for (unsigned i = 0; i < m_nCount; i++)
        if (m_aEntries[i].nKey == nKey && m_aEntries[i].nMods == nMods) return m_aEntries[i].nCommand;
    return 0;
}

static cBaseWindow* s_pAccelWindow = nullptr;
static cAccelTable* s_pAccelTable = nullptr;

void SetCurrentAccel(cBaseWindow* pWindow, cAccelTable* pTable)
{
    s_pAccelWindow = pWindow;
    s_pAccelTable = pTable;
}
cBaseWindow* CurrentAccelWindow() { return s_pAccelWindow; }
cAccelTable* CurrentAccelTable() { return s_pAccelTable; }

void ForgetAccelWindow(cBaseWindow* pWindow)
{
    // The pair of another window stays in force when this one goes.
    if (s_pAccelWindow == pWindow) {
        s_pAccelWindow = nullptr;
        s_pAccelTable = nullptr;
    }
}

unsigned TranslateAccelerator(unsigned nKey, unsigned nMods)
{
    // Key 0 is what the mapping functions return for an unknown key, so it must not reach the
    // table.
    if (!s_pAccelWindow || !s_pAccelTable || !nKey) return 0;
    unsigned nCmd = s_pAccelTable->Lookup(nKey, nMods);
    if (!nCmd) return 0;
    // The handle is null once the window is destroyed. Returning 0 here lets the press go on to
    // the widget.
    if (!s_pAccelWindow->m_hWnd || !s_pAccelWindow->IsEnabled()) return 0;
    GuardEvent([&] { s_pAccelWindow->OnCommand(nCmd, 1); });
    return 1;
}

// Qt key to virtual key; 0 for keys no table can name.
unsigned VirtualKeyOf(int nQtKey)
{
    // Relies on the consecutive key codes of Qt: Key_C is Key_A + 2 and gives 'A' + 2 = 'C'.
    if (nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) return (unsigned)('A' + (nQtKey - Qt::Key_A));
    if (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9) return (unsigned)('0' + (nQtKey - Qt::Key_0));
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F12) return VK_F1 + (unsigned)(nQtKey - Qt::Key_F1);
    switch (nQtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    // Qt reports Shift+Tab as Key_Backtab; the Shift stays in the modifiers, so VK_TAB with
    // KMOD_SHIFT matches it.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    default: return 0;
    }
}

namespace {
// Keys only an accelerator names: the windows themselves read them as
// characters. The plus of the main keys shares its key with "=", its minus
// with "_".
unsigned AccelOnlyKeyOf(int nQtKey)
{
    switch (nQtKey) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    default: return 0;
    }
}
}  // namespace

unsigned ModsOf(Qt::KeyboardModifiers m)
{
    unsigned n = 0;
    if (m & Qt::ShiftModifier) n |= KMOD_SHIFT;
    if (m & Qt::ControlModifier) n |= KMOD_CONTROL;
    if (m & Qt::AltModifier) n |= KMOD_ALT;
    return n;
}

namespace {
// Sees every key press before its widget does, as the message loop's
// translation did; modal dialogs and open menus keep their own keys.
class cAccelFilter : public QObject {
public:
    bool eventFilter(QObject* pObj, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress || !pObj->isWidgetType()) return false;
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
        QKeyEvent* pKey = static_cast<QKeyEvent*>(pEvent);
        // An unmatched press travels up the parents and is looked up again,
        // harmlessly; a match stops it.
        QWidget* pTop = static_cast<QWidget*>(pObj)->window();
        // Presses in a top-level window other than the current pair's are left alone.
        if (!s_pAccelWindow || !s_pAccelWindow->m_hWnd || s_pAccelWindow->m_hWnd->window() != pTop)
            return false;
        unsigned nVk = VirtualKeyOf(pKey->key());
        // KeyPress in the client widget does not use this second mapping, so an unmatched plus or
        // minus still arrives there as a character.
        if (!nVk) nVk = AccelOnlyKeyOf(pKey->key());
        return TranslateAccelerator(nVk, ModsOf(pKey->modifiers())) != 0;
    }
};
}  // namespace

void InstallAccelFilter()
{
    static cAccelFilter* s_pFilter = nullptr;
    // Repeated calls find the filter in place. Without an application object nothing is recorded,
    // and a later call can still install it.
    if (s_pFilter || !qApp) return;
    s_pFilter = new (std::nothrow) cAccelFilter;
    if (s_pFilter) qApp->installEventFilter(s_pFilter);
}

/*
 * Wraps Qt's menu bar and popup menus in a tree of cMenu objects and reports what the user does
 * there to an owner window. A menu has one Qt widget and a list of entries; an entry for a submenu
 * owns that submenu. Calls by command id search down the tree, while events climb the parent links
 * to the nearest owner. The signal handlers keep the menu's address and an entry's index, so
 * entries are only ever appended.
 */
#include "wintk/menu.h"
#include "wintk/eventguard.h"
#include <functional>
#include <new>
#include <utility>
#include <string>
#include <vector>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include "wintk/basewindow.h"

namespace {
struct sEntry {
    unsigned nId = 0;            // command id (0 for separators and submenus)
    QPointer<QAction> pAction;
    cMenu* pSub = nullptr;
    std::string sText;
    // The program's own check state, from which Qt's is restored after a click.
    unsigned bChecked = 0;
};
}  // namespace

// The constructor sets either pBar or pMenu, never both. The QPointers turn null when Qt deletes
// the widget, for example along with its parent window, so Widget() can become null later.
struct sMenuImpl {
    QPointer<QMenuBar> pBar;
    QPointer<QMenu> pMenu;
    cBaseWindow* pOwner = nullptr;
    cMenu* pParent = nullptr;
    // Goes to the owner in place of a command id, since submenus have none.
    unsigned nIndexInParent = 0;
    std::vector<sEntry> aEntries;
    QWidget* Widget() const { return pBar ? (QWidget*)pBar.data() : (QWidget*)pMenu.data(); }
};

namespace {
// Calls a function when its widget sees one kind of event (the pointer
// leaving a popup); the event goes on as usual.
class cEventHook : public QObject {
public:
    // As a child of the watched widget, the hook is deleted with it.
    cEventHook(QObject* pParent, QEvent::Type nType, std::function<void()> fn)
        : QObject(pParent), m_nType(nType), m_fn(std::move(fn))
    {
    }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == m_nType) m_fn();
        return false;
    }

private:
    QEvent::Type m_nType;
    std::function<void()> m_fn;
};
}  // namespace

static QString MenuText(const char* sz) { return QString::fromUtf8(sz ? sz : ""); }

static void ApplyCheck(QAction* pAction, unsigned bChecked)
{
    // Only marked items show a check, as in a classic menu.
    pAction->setCheckable(bChecked != 0);
    // Qt lets only checkable actions be checked, so this has to follow setCheckable.
    pAction->setChecked(bChecked != 0);
}

// When an allocation fails, m_pImpl ends up null, and the methods then return 0, null or an empty
// text.
cMenu::cMenu(unsigned bBar) : m_pImpl(new (std::nothrow) sMenuImpl)
{
    if (!m_pImpl) return;
    if (bBar)
        m_pImpl->pBar = new (std::nothrow) QMenuBar;
    else
        m_pImpl->pMenu = new (std::nothrow) QMenu;
    if (!m_pImpl->Widget()) {
        delete m_pImpl;
        m_pImpl = nullptr;
        return;
    }
    if (QMenuBar* pBar = m_pImpl->pBar) {
        // A popup closed with Escape, or a lone Alt, leaves the bar holding
        // the keyboard, where letters open menus. The window takes the keys
        // back at once; Alt+letter reaches the bar without its focus.
        pBar->installEventFilter(new cEventHook(pBar, QEvent::FocusIn, [this] {
            // The zero timer waits until the focus event has been handled. With the bar as its
            // context, the call is dropped if the bar is destroyed first.
            QTimer::singleShot(0, m_pImpl->pBar, [this] {
                QMenuBar* p = m_pImpl->pBar;
                // By now the focus may have moved on or a menu may have opened; the keyboard then
                // stays where it is.
                if (!p || !p->hasFocus() || AnyPopupOpen()) return;
                if (cBaseWindow* pOwner = Owner())
                    pOwner->SetFocus();
                else
                    p->clearFocus();
            });
        }));
    }
    if (m_pImpl->pMenu) {
        // Qt emits this just before the popup appears, so the owner can still update its items. A
        // popup without a parent menu reports nothing here.
        QObject::connect(m_pImpl->pMenu, &QMenu::aboutToShow, m_pImpl->pMenu, [this] {
            cBaseWindow* pOwner = Owner();
            if (pOwner && m_pImpl->pParent) pOwner->OnInitMenuPopup(this, m_pImpl->nIndexInParent);
            // A menu opened from the bar selects its title.
            if (pOwner && m_pImpl->pParent && m_pImpl->pParent->m_pImpl->pBar)
                pOwner->OnMenuSelect(m_pImpl->nIndexInParent, MF_POPUP | MF_HILITE, m_pImpl->pParent);
        });
        QObject::connect(m_pImpl->pMenu, &QMenu::aboutToHide, m_pImpl->pMenu, [this] {
            cBaseWindow* pOwner = Owner();
            // Only the outermost popup closing closes the menu.
            cMenu* pParent = m_pImpl->pParent;
            // With bar > File > Recent, closing Recent reports nothing because its parent File is
            // a popup; closing File does, as its parent is the bar.
            if (pOwner && (!pParent || pParent->m_pImpl->pBar)) pOwner->OnMenuSelect(0, MF_MENUCLOSED, nullptr);
        });
        // The pointer leaving an open menu selects nothing: the status bar
        // shows its parts again.
        m_pImpl->pMenu->installEventFilter(new cEventHook(m_pImpl->pMenu, QEvent::Leave, [this] {
            cBaseWindow* pOwner = Owner();
            if (pOwner && m_pImpl->pMenu && m_pImpl->pMenu->isVisible()) pOwner->OnMenuSelect(0, MF_MENUCLOSED, nullptr);
        }));
    }
}

// Submenus go first, each deleting its own widget while this menu is still whole. The impl goes
// last because the widget's handlers read it.
cMenu::~cMenu()
{
    if (!m_pImpl) return;
    for (sEntry& e : m_pImpl->aEntries) delete e.pSub;
    if (QWidget* p = m_pImpl->Widget()) delete p;
    delete m_pImpl;
}

void cMenu::SetOwner(cBaseWindow* pOwner)
{
    if (m_pImpl) m_pImpl->pOwner = pOwner;
}

// The nearest owner wins: a submenu without one uses its parent's, and so on up. Null when no menu
// on the way has an owner.
cBaseWindow* cMenu::Owner() const
{
    if (!m_pImpl) return nullptr;
    const cMenu* p = this;
    while (p->m_pImpl->pParent && !p->m_pImpl->pOwner) p = p->m_pImpl->pParent;
    return p->m_pImpl->pOwner;
}

QWidget* cMenu::Handle() const { return m_pImpl ? m_pImpl->Widget() : nullptr; }

unsigned cMenu::AppendItem(unsigned nId, const char* szText, unsigned nFlags)
{
    if (!m_pImpl || !m_pImpl->Widget()) return 0;
    if (nFlags & MF_SEPARATOR) return AppendSeparator();
    QAction* pAction = m_pImpl->pBar ? m_pImpl->pBar->addAction(MenuText(szText))
                                     : m_pImpl->pMenu->addAction(MenuText(szText));
    if (!pAction) return 0;
    sEntry e;
    e.nId = nId;
    e.pAction = pAction;
    e.sText = szText ? szText : "";
    e.bChecked = (nFlags & MF_CHECKED) ? 1 : 0;
    ApplyCheck(pAction, e.bChecked);
    pAction->setEnabled(!(nFlags & (MF_GRAYED | MF_DISABLED)));
    unsigned nIndex = (unsigned)m_pImpl->aEntries.size();
    m_pImpl->aEntries.push_back(e);
    // The handler keeps an index and not a pointer, because a later push_back may move the
    // entries.
    QObject::connect(pAction, &QAction::triggered, pAction, [this, nIndex] {
        sEntry& r = m_pImpl->aEntries[nIndex];
        // The program sets check marks itself; undo Qt's own toggle.
        if (r.pAction) ApplyCheck(r.pAction, r.bChecked);
        // The check is restored before this call, so a CheckItem made inside OnCommand stands.
        if (cBaseWindow* pOwner = Owner()) GuardEvent([&] { pOwner->OnCommand(r.nId, 0); });
    });
    QObject::connect(pAction, &QAction::hovered, pAction, [this, nIndex] {
        sEntry& r = m_pImpl->aEntries[nIndex];
        unsigned nItemFlags = (r.bChecked ? (unsigned)MF_CHECKED : 0u) | (r.pAction && !r.pAction->isEnabled() ? (unsigned)MF_GRAYED : 0u) |
                              MF_HILITE;
        if (cBaseWindow* pOwner = Owner()) pOwner->OnMenuSelect(r.nId, nItemFlags, this);
    });
    return 1;
}

unsigned cMenu::AppendSeparator()
{
    if (!m_pImpl || !m_pImpl->Widget()) return 0;
    QAction* pAction = m_pImpl->pBar ? m_pImpl->pBar->addSeparator() : m_pImpl->pMenu->addSeparator();
    if (!pAction) return 0;
    sEntry e;
    e.pAction = pAction;
    // Separators take up an index too: after one item and one separator, the next submenu gets
    // index 2.
    m_pImpl->aEntries.push_back(e);
    QObject::connect(pAction, &QAction::hovered, pAction, [this] {
        if (cBaseWindow* pOwner = Owner()) pOwner->OnMenuSelect(0, MF_SEPARATOR | MF_HILITE, this);
    });
    return 1;
}

// The returned menu belongs to this one, whose destructor deletes it. Returns null on failure.
cMenu* cMenu::AppendPopup(const char* szText, unsigned nFlags)
{
    if (!m_pImpl || !m_pImpl->Widget()) return nullptr;
    cMenu* pSub = new (std::nothrow) cMenu(0);
    if (!pSub || !pSub->IsValid()) {
        delete pSub;
        return nullptr;
    }
    QMenu* pQMenu = pSub->m_pImpl->pMenu;
    pQMenu->setTitle(MenuText(szText));
    QAction* pAction = m_pImpl->pBar ? m_pImpl->pBar->addMenu(pQMenu) : m_pImpl->pMenu->addMenu(pQMenu);
    pAction->setEnabled(!(nFlags & (MF_GRAYED | MF_DISABLED)));
    unsigned nIndex = (unsigned)m_pImpl->aEntries.size();
    // From here on Owner() of the new menu can climb to this one.
    pSub->m_pImpl->pParent = this;
    pSub->m_pImpl->nIndexInParent = nIndex;
    sEntry e;
    e.pAction = pAction;
    e.pSub = pSub;
    e.sText = szText ? szText : "";
    m_pImpl->aEntries.push_back(e);
    QObject::connect(pAction, &QAction::hovered, pAction, [this, nIndex] {
        cBaseWindow* pOwner = Owner();
        if (!pOwner) return;
        // A bar title under the pointer selects nothing until a menu is open
        // (or was closed and its title stays lit).
        if (m_pImpl->pBar && !AnyPopupOpen())
            pOwner->OnMenuSelect(0, MF_MENUCLOSED, nullptr);
        else
            pOwner->OnMenuSelect(nIndex, MF_POPUP | MF_HILITE, this);
    });
    return pSub;
}

sEntry* FindEntry(sMenuImpl* pImpl, unsigned nId);

// Gives FindEntry, which is no member of cMenu, the impl of a submenu.
struct sMenuAccess {
    static sMenuImpl* Impl(const cMenu* p) { return p->m_pImpl; }
};

// Searches depth first in the order of appending, and the first match wins if an id occurs twice.
// Separators and submenu titles never match, though both have id 0. The pointer leads into
// aEntries, so an append to that menu may invalidate it.
sEntry* FindEntry(sMenuImpl* pImpl, unsigned nId)
{
    if (!pImpl) return nullptr;
    for (sEntry& e : pImpl->aEntries) {
        if (e.pSub) {
            if (sEntry* p = FindEntry(sMenuAccess::Impl(e.pSub), nId)) return p;
        } else if (e.nId == nId && e.pAction && !e.pAction->isSeparator()) {
            return &e;
        }
    }
    return nullptr;
}

unsigned cMenu::CheckItem(unsigned nId, unsigned bChecked)
{
    sEntry* p = FindEntry(m_pImpl, nId);
    if (!p) return 0;
    // Stored as well as shown: the triggered handler would otherwise bring back the old mark.
    p->bChecked = bChecked ? 1 : 0;
    ApplyCheck(p->pAction, p->bChecked);
    return 1;
}

unsigned cMenu::EnableItem(unsigned nId, unsigned bEnabled)
{
    sEntry* p = FindEntry(m_pImpl, nId);
    if (!p) return 0;
    p->pAction->setEnabled(bEnabled != 0);
    return 1;
}

unsigned cMenu::IsChecked(unsigned nId) const
{
    sEntry* p = FindEntry(m_pImpl, nId);
    return p ? p->bChecked : 0;
}

// The enabled state is kept only in the QAction. An unknown id gives 0, just like a disabled item.
unsigned cMenu::IsEnabled(unsigned nId) const
{
    sEntry* p = FindEntry(m_pImpl, nId);
    return p && p->pAction->isEnabled() ? 1 : 0;
}

// Never null. The pointer is into the entry's string, so copy the text before changing it or
// appending to the menu.
const char* cMenu::ItemText(unsigned nId) const
{
    sEntry* p = FindEntry(m_pImpl, nId);
    return p ? p->sText.c_str() : "";
}

unsigned cMenu::SetItemText(unsigned nId, const char* szText)
{
    sEntry* p = FindEntry(m_pImpl, nId);
    if (!p) return 0;
    p->sText = szText ? szText : "";
    if (p->pAction) p->pAction->setText(MenuText(szText));
    return 1;
}

unsigned cMenu::ItemCount() const { return m_pImpl ? (unsigned)m_pImpl->aEntries.size() : 0; }

// Null for plain items and separators as well as for an index past the end.
cMenu* cMenu::SubMenu(unsigned nIndex) const
{
    if (!m_pImpl || nIndex >= m_pImpl->aEntries.size()) return nullptr;
    return m_pImpl->aEntries[nIndex].pSub;
}

unsigned cMenu::TrackPopupMenu(cBaseWindow* pOwner, int xScreen, int yScreen)
{
    if (!m_pImpl || !m_pImpl->pMenu) return 0;
    cBaseWindow* pOldOwner = m_pImpl->pOwner;
    // Owner() looks at the menu's own owner first, so events go to pOwner while the popup is open;
    // afterwards the old owner is put back.
    m_pImpl->pOwner = pOwner;
    // The chosen item's triggered signal delivers the command during exec.
    QAction* pChosen = m_pImpl->pMenu->exec(QPoint(xScreen, yScreen));
    unsigned nId = 0;
    if (pChosen)
        for (const sEntry& e : m_pImpl->aEntries)
            if (e.pAction == pChosen) nId = e.nId;
    m_pImpl->pOwner = pOldOwner;
    return nId;
}

// Runs the command without Qt's triggered signal, so no check mark needs restoring. The owner is
// looked up from this menu, not from the submenu that holds the item.
unsigned cMenu::Activate(unsigned nId)
{
    sEntry* p = FindEntry(m_pImpl, nId);
    if (!p || !p->pAction->isEnabled()) return 0;
    cBaseWindow* pOwner = Owner();
    if (!pOwner) return 0;
    GuardEvent([&] { pOwner->OnCommand(nId, 0); });
    return 1;
}

// Direct submenus are enough, since a deeper one opens from one of these, which stays visible
// meanwhile.
unsigned cMenu::AnyPopupOpen() const
{
    if (!m_pImpl) return 0;
    for (const sEntry& e : m_pImpl->aEntries)
        if (e.pSub && e.pSub->m_pImpl && e.pSub->m_pImpl->pMenu && e.pSub->m_pImpl->pMenu->isVisible()) return 1;
    return 0;
}

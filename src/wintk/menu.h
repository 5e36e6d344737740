// Menus: a window's menu bar and popup menus built from items with command
// ids, "&" mnemonics, "\t" accelerator texts, check marks, grayed items and
// separators. The menu belongs to one owner window, which receives
//  - OnCommand(id, 0) when an item is chosen,
//  - OnInitMenuPopup(popup, index) just before a popup opens,
//  - OnMenuSelect(id, flags, menu) while items are highlighted (flags hold
//    MF_POPUP for a submenu, MF_GRAYED/MF_CHECKED as the item is), and
//    OnMenuSelect(0, 0xFFFF, null) when the menu closes, so a status bar can
//    show menu help and then restore itself.
#pragma once
#include <cstdint>

class QWidget;
class cBaseWindow;
struct sMenuImpl;

enum : unsigned {
    MF_ENABLED = 0x0000, MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_CHECKED = 0x0008,
    MF_POPUP = 0x0010, MF_HILITE = 0x0080, MF_SEPARATOR = 0x0800, MF_SYSMENU = 0x2000,
    MF_RIGHTJUSTIFY = 0x4000,
    MF_MENUCLOSED = 0xFFFF   // OnMenuSelect flags when the menu has closed
};

class cMenu {
public:
    // A menu bar (bBar = 1, given to CreateTopLevel / SetMenu) or a popup.
    explicit cMenu(unsigned bBar = 0);
    // Deletes the submenus it holds. A menu bar handed to a window belongs
    // to that window from then on; do not delete it yourself.
    ~cMenu();
    cMenu(const cMenu&) = delete;
    cMenu& operator=(const cMenu&) = delete;

    unsigned IsValid() const { return m_pImpl != nullptr; }

    // Items and separators are appended in order; 1 on success.
    unsigned AppendItem(unsigned nId, const char* szText, unsigned nFlags = 0);
    unsigned AppendSeparator();
    // Appends a submenu (owned by this menu) and returns it, null on failure.
    cMenu* AppendPopup(const char* szText, unsigned nFlags = 0);

    // Item state by command id, searching submenus; 0 when no such item.
    unsigned CheckItem(unsigned nId, unsigned bChecked);
    unsigned EnableItem(unsigned nId, unsigned bEnabled);
    unsigned IsChecked(unsigned nId) const;
    unsigned IsEnabled(unsigned nId) const;
    // The text of the item as given ("&New\tCtrl+N"), "" when none.
    const char* ItemText(unsigned nId) const;
    // Gives the item a new text (same form); 0 when no such item.
    unsigned SetItemText(unsigned nId, const char* szText);

    // Entries at this level (items, separators and submenus).
    unsigned ItemCount() const;
    // Submenu at a position of this level, null when that entry is none.
    cMenu* SubMenu(unsigned nIndex) const;

    // Shows this popup at a screen position and waits for a choice; the
    // chosen command goes to pOwner->OnCommand(id, 0). Returns the id, 0 when
    // dismissed.
    unsigned TrackPopupMenu(cBaseWindow* pOwner, int xScreen, int yScreen);

    // Chooses an item as if the user clicked it (keyboard navigation and
    // tests): delivers OnCommand to the owner when the item exists and is
    // enabled. Returns 1 when delivered.
    unsigned Activate(unsigned nId);

    // Owner window of the notifications (set by the window that takes it).
    void SetOwner(cBaseWindow* pOwner);
    cBaseWindow* Owner() const;

    // The toolkit's widget (menu bar or popup); for the window classes' .cpp.
    QWidget* Handle() const;
    // 1 while one of this menu's popups is open.
    unsigned AnyPopupOpen() const;

private:
    sMenuImpl* m_pImpl;
    friend struct sMenuAccess;
};

// cListBox: a single-column list, optionally owner-drawn. An owner-drawn list
// without strings (LBS_OWNERDRAWFIXED alone) keeps the text pointer given to
// SetItem as the item's data (not a copy): the owner keeps it alive, and its
// drawing callback (slot 0) paints the item.
#pragma once
#include <cstdint>
#include "wintk/basewindow.h"

struct sListImpl;

enum : std::uint32_t { LBS_NOTIFY = 0x0001, LBS_OWNERDRAWFIXED = 0x0010, LBS_HASSTRINGS = 0x0040,
                       LBS_NOINTEGRALHEIGHT = 0x0100 };
enum : int { LB_ERR = -1, LB_ERRSPACE = -2 };
// Notification codes to the owner's OnCommand.
enum : unsigned { LBN_SELCHANGE = 1, LBN_DBLCLK = 2 };
// sDrawItem actions and states.
enum : unsigned { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : unsigned { ODS_SELECTED = 1, ODS_FOCUS = 0x10 };

// The argument of slot 0 (owner draw): draw item nItem into rc on pDC.
struct sDrawItem {
    cDC* pDC;
    int nItem;                // -1 for an empty list with the focus
    unsigned nAction;         // ODA_*
    unsigned nState;          // ODS_*
    sRect rc;
    const char* szData;       // the item's data (owner-drawn without strings)
};

class cListBox : public cBaseWindow {
public:
    cListBox();               // one callback slot: owner draw
    ~cListBox() override;

    const char* ClassName() const override { return "LISTBOX"; }

    // Failure shows "ERROR: CreateWindow() failed in cListBox::Create()".
    unsigned Create(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight,
                    std::uint32_t nExtraStyle, unsigned nId, std::uint32_t nUser);

    // Negative index appends; below the count replaces that item; otherwise
    // inserts there (past the end: error, 0). Then the horizontal extent
    // becomes the widest item text + 5 in the default font.
    unsigned SetItem(int nIndex, const char* szText);
    // What a screen reader says for item nIndex (owner-drawn items have no text of their own).
    unsigned SetItemAccessibleText(int nIndex, const char* szText);
    unsigned DeleteItem(int nIndex);
    unsigned SelectItem(int nIndex);          // -1 clears the selection
    int Selected() const;                     // -1 when none
    unsigned Clear();
    int Count() const;
    int ItemHeight() const;
    // Height of every item (owner-drawn lists; others follow their font).
    void SetItemHeight(int nHeight);
    int VisibleCount() const;
    int TopIndex() const;
    void SetTopIndex(int nIndex);
    // An item's text (or for owner-drawn lists the text its data points at).
    unsigned GetItemText(int nIndex, char* szBuffer, unsigned nSize) const;
    const char* ItemData(int nIndex) const;
    int HorizontalExtent() const;
    // Window height that gives a client area of nClient pixels.
    int OuterHeightForClient(int nClient) const;

private:
    sListImpl* m_pList;
};

// cStatusBar: the status line of both top-level windows, with parts that end
// at given right edges (-1: up to the right edge) and a simple mode in which
// one text covers the whole bar (the menu help).
#pragma once
#include <cstdint>
#include "wintk/basewindow.h"

class cMenu;
struct sStatusImpl;

enum : std::uint32_t { SBARS_SIZEGRIP = 0x0100, CCS_BOTTOM = 0x0003 };

class cStatusBar : public cBaseWindow {
public:
    cStatusBar();
    ~cStatusBar() override;

    const char* ClassName() const override { return "msctls_statusbar32"; }

    // Failure shows "ERROR: CreateWindow() failed in cStatusBar::Create()".
    unsigned Create(cBaseWindow* pParent, std::uint32_t nExtraStyle, unsigned nId, int nParts,
                    const int* anRightEdges, std::uint32_t nUser);

    // printf-style text of a part, cut at 511 characters.
    void SetText(int nPart, const char* szFormat, ...);
    // A part's text as set (the simple text for nPart = 255); "" when none.
    void GetText(int nPart, char* szBuffer, unsigned nSize) const;

    // Sizes the bar to the bottom of its parent's client area.
    void Resize();

    // For the owner's OnMenuSelect: the menu closed (null menu and flags
    // 0xFFFF) restores the parts; else the simple text is the string-table
    // entry of the item (at most 128 characters), empty for popups,
    // separators and system-menu items.
    void MenuHelp(unsigned nItem, unsigned nFlags, cMenu* pMenu);
    unsigned IsSimple() const;

    int m_nParts;
    int* m_anRightEdges;

private:
    sStatusImpl* m_pBar;
};

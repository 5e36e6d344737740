// Accelerator tables and the process-wide current (window, table) pair.
// Each top-level window makes itself and its table current on creation and
// whenever it gains the focus (cBaseWindow does this for windows that have a
// table); an application-wide filter then turns matching key presses into
// the current window's OnCommand(id, 1) before any widget sees them, so
// shortcuts follow the focused top-level window.
#pragma once
#include <cstdint>
#include "wintk/keys.h"

class cBaseWindow;

struct sAccel {
    unsigned nKey;        // virtual key (VK_*, or 'A'..'Z', '0'..'9')
    unsigned nMods;       // KMOD_* bits that must be held, exactly
    unsigned nCommand;    // command id given to OnCommand
};

class cAccelTable {
public:
    // Copies nCount entries (retry rule; an empty table after Cancel).
    cAccelTable(const sAccel* aEntries, unsigned nCount);
    ~cAccelTable();
    cAccelTable(const cAccelTable&) = delete;
    cAccelTable& operator=(const cAccelTable&) = delete;

    // The command of the entry matching (key, modifiers), or 0.
    unsigned Lookup(unsigned nKey, unsigned nMods) const;
    unsigned Count() const { return m_nCount; }

private:
    sAccel* m_aEntries;
    unsigned m_nCount;
};

// The pair the message loop translates with. Either may be null.
void SetCurrentAccel(cBaseWindow* pWindow, cAccelTable* pTable);
cBaseWindow* CurrentAccelWindow();
cAccelTable* CurrentAccelTable();

// Offers a key press to the current pair: when it matches and the window is
// enabled, calls the window's OnCommand(id, 1) and returns 1; else 0.
// The event filter calls this; the program run loop's pump goes through the
// same filter.
unsigned TranslateAccelerator(unsigned nKey, unsigned nMods);

// Called when a window dies so the pair never points at it.
void ForgetAccelWindow(cBaseWindow* pWindow);

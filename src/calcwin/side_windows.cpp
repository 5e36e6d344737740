// The side windows of the calculator (program and registers listings), the
// commands that follow the calculator's mode, and the status line.
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "calcwin/calc_menu.h"
#include "engine/vantel.h"
#include "wintk/editbox.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"
#include "wintk/toolbar.h"

// Changes visibility only. The keypad and the other listing keep their places until the caller
// runs FitWindow or Layout, as ApplyOptions and ShowListingsForStep do.
void cVantel::ShowProgListing(unsigned bShow)
{
    if (!m_pProgList) return;
    if (bShow)
        m_pProgList->Show();
    else
        m_pProgList->Hide();
}

void cVantel::ShowRegListing(unsigned bShow)
{
    if (!m_pRegList) return;
    FlushRegListing();   // held highlights scroll by the view they were made in
    if (bShow)
        m_pRegList->Show();
    else
        m_pRegList->Hide();
}

// Keeps the menu item and the toolbar button in the same state; either may be absent.
void cVantel::EnableHighlightCommand(unsigned bEnable)
{
    if (cMenu* pMenu = GetMenu()) pMenu->EnableItem(CMD_HIGHLIGHT, bEnable);
    if (m_pToolBar) m_pToolBar->SetState(CMD_HIGHLIGHT, bEnable ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE);
}

// Exit is in the list in keeping with OnClose, which refuses to close while a program runs. The
// toolbar part below covers just New, Open and Options.
void cVantel::EnableRunSensitiveCommands(unsigned bEnable)
{
    if (cMenu* pMenu = GetMenu()) {
        for (unsigned nId : {CMD_NEW, CMD_OPEN, CMD_EXIT, CMD_OPTIONS, CMD_CLEAR_MEMORY, CMD_PASTE_X, CMD_UNDO, CMD_REDO})
            pMenu->EnableItem(nId, bEnable);
        // The examples replace program memory as Open does.
        for (unsigned nId = CMD_EXAMPLE_FIRST; nId <= CMD_EXAMPLE_LAST; ++nId) pMenu->EnableItem(nId, bEnable);
    }
    if (m_pToolBar) {
        for (unsigned nId : {CMD_NEW, CMD_OPEN, CMD_OPTIONS})
            m_pToolBar->SetState(nId, bEnable ? TBSTATE_ENABLED : TBSTATE_INDETERMINATE);
    }
}

void cVantel::ShowFileNameStatus(const char* szText)
{
    // The name is passed as an argument and not as the format, so a percent sign in a file name is
    // shown as it is.
    if (m_pStatusBar) m_pStatusBar->SetText(0, "%s", szText);
}

void cVantel::ShowTraceStatus(const char* szTracePath)
{
    if (!m_pStatusBar || !szTracePath) return;
    std::error_code ec;
    // With an error code given, a path that cannot be resolved does not throw; the path is then
    // shown as it was passed in.
    const std::filesystem::path path = std::filesystem::absolute(szTracePath, ec);
    m_pStatusBar->SetText(0, "filename: %s    trace: %s", m_szFileName[0] ? m_szFileName : "UNTITLED",
                          ec ? szTracePath : path.c_str());
}

// Leaves the keep-open flags alone, so a later ApplyOptions can close these listings again. Both
// are shown before FitWindow, which makes room for visible listings only.
void cVantel::ShowListingsForStep()
{
    ShowProgListing(1);
    ShowRegListing(1);
    FitWindow();
    EnableHighlightCommand(1);
}

// Closing, focus and minimising of the calculator window.
#include "engine/vantel.h"
#include "wintk/application.h"
#include "wintk/editbox.h"
#include "wintk/msgbox.h"
#include "wintk/platform.h"

unsigned cVantel::OnClose()
{
    if (m_bRunning) {
        MessageBoxF(this, nullptr, MB_OK,
                    "Not allowed while a calculator\nprogram is running (hit any\ncalculator key to halt the program)\n");
        return 0;
    }
    if (m_bModified && AskSaveChanges() == IDCANCEL) return 0;
    if (m_bHelpShown) {
        Platform().CloseHelp();
        m_bHelpShown = 0;
    }
    SaveMemory();
    // Fit to Window opens the next window at this one's size.
    if (!m_nZoomChoice) StoreSettings();
    return 1;
}

void cVantel::OnDestroy()
{
    PostQuitMessage(0);
}

void cVantel::OnKillFocus(cBaseWindow* pGaining)
{
    // Typed keys always reach the calculator.
    if (pGaining && (pGaining == m_pProgList || pGaining == m_pRegList)) SetFocus();
}

void cVantel::OnMinimise(unsigned bMinimised)
{
    if (TheApp()) TheApp()->SetNotMinimised(bMinimised ? 0 : 1);
}

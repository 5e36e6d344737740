// Closing, focus and minimising of the calculator window.
#include "engine/vantel.h"
#include "program/undo_history.h"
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
    // Without the memory the undo copies go with this session: a program
    // that lives only there is offered for saving first.
    sUndoState unsaved;
    if (!m_bKeepMemory && UnsavedProgramInHistory(unsaved)) {
        const int nAnswer = MessageBoxF(this, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION,
                                        "Undo can still bring back a program that was never saved (%s),\n"
                                        "but the memory is not kept.\nBring it back and save it?",
                                        unsaved.st.sFileName.empty() ? "UNTITLED" : unsaved.st.sFileName.c_str());
        if (nAnswer == IDCANCEL) return 0;
        if (nAnswer == IDYES) {
            ApplyUndoState(unsaved);
            PaintDisplay();
            if (!SaveProgram()) return 0;
        }
    }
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
    // The last save is done: the memory is free for the next calculator.
    UnlockMemory();
    PostQuitMessage(0);
}

void cVantel::OnKillFocus(cBaseWindow* pGaining)
{
    // Typed keys always reach the calculator.
    if (pGaining && (pGaining == m_pProgList || pGaining == m_pRegList || pGaining == m_pTapeList)) SetFocus();
}

void cVantel::OnMinimise(unsigned bMinimised)
{
    // The sense is inverted: bMinimised 1 passes 0, and 0 passes 1.
    if (TheApp()) TheApp()->SetNotMinimised(bMinimised ? 0 : 1);
}

// The platform of a run without windows (vantel --run): every message goes
// to standard error and is answered as its cancel button (a program file
// with a bad line is refused, not half loaded); dialogs are cancelled, no
// sound is made, and PAUSE really waits.
#pragma once
#include "wintk/platform.h"

class cTerminalPlatform : public cPlatform {
public:
    int MessageBox(cBaseWindow* pOwner, const char* szText, const char* szCaption, unsigned nType) override;
    unsigned FileDialog(sFileDialogRequest& rReq) override { return 0; }
    unsigned PageSetupDialog(sPageSetupRequest& rReq) override { return 0; }
    cPrinterDC* DefaultPrinter() override { return nullptr; }
    cPrinterDC* PrintDialog(sPrintRequest& rReq) override { return nullptr; }
    unsigned ChooseColour(cBaseWindow* pOwner, tColorRef* pcrColour, tColorRef acrCustom[16]) override { return 0; }
    unsigned ChooseFont(cBaseWindow* pOwner, sFontChoice& rFont) override { return 0; }
    void PlaySound(unsigned nWaveId) override {}
    void Beep(unsigned nKind) override {}
    unsigned ShowHelp(cBaseWindow* pOwner, const char* szPage) override { return 0; }
    void CloseHelp() override {}
    unsigned ShellOpen(const char* szPath) override { return 0; }
    void Sleep(unsigned nMillis) override;
};

// The platform seam for fuzz targets, benchmarks and the allocation-failure
// test: every message box is answered OK and every other service declines
// or stays silent. A user overrides what it needs to steer.
#pragma once
#include "wintk/platform.h"

class cQuietPlatform : public cPlatform {
public:
    int MessageBox(cBaseWindow*, const char*, const char*, unsigned) override { return IDOK; }
    unsigned FileDialog(sFileDialogRequest&) override { return 0; }
    unsigned PageSetupDialog(sPageSetupRequest&) override { return 0; }
    cPrinterDC* DefaultPrinter() override { return nullptr; }
    cPrinterDC* PrintDialog(sPrintRequest&) override { return nullptr; }
    unsigned ChooseColour(cBaseWindow*, tColorRef*, tColorRef*) override { return 0; }
    unsigned ChooseFont(cBaseWindow*, sFontChoice&) override { return 0; }
    void PlaySound(unsigned) override {}
    void Beep(unsigned) override {}
    unsigned ShowHelp(cBaseWindow*, const char*) override { return 0; }
    void CloseHelp() override {}
    unsigned ShellOpen(const char*) override { return 0; }
    void Sleep(unsigned) override {}
};

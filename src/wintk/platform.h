// The one replaceable seam for platform services that block the user
// interface or make a sound. Production installs the Qt implementation
// (InstallQtPlatform, called by the entry point and by the test main);
// tests install a scripted stand-in (tests/support/scripted_platform.h)
// that records every call and answers from a queue.
//
// Every call runs on the user-interface thread.
#pragma once
#include "wintk/wintypes.h"

class cBaseWindow;
class cPrinterDC;

// What the open/save file dialog is asked and answers.
struct sFileDialogRequest {
    unsigned bOpen;            // 1 open dialog, 0 save dialog
    cBaseWindow* pOwner;       // owner window or null (the foreground window)
    const char* szFolder;      // initial folder ("" = current directory)
    const char* szFileName;    // proposed file name (may be "")
    const char* szFilter;      // pairs "description\0pattern\0...\0\0"
    unsigned nFilterIndex;     // 1-based index of the filter shown first
    const char* szDefExt;      // default extension without the dot, or ""
    // Answers, set when the call returns 1:
    char szPath[260];          // chosen full path, cut at 259 characters
    unsigned nChosenFilter;    // 1-based index of the filter in force
};

// Page setup: margins in the dialog's units (thousandths of an inch, or
// hundredths of a millimetre when bMetric is set).
struct sPageSetupRequest {
    cBaseWindow* pOwner;
    unsigned bMetric;
    unsigned bDisableOrientation;  // the orientation choice is shown disabled
    int nLeft, nTop, nRight, nBottom;
    unsigned bLandscape;           // answer: chosen paper wider than high
};

// The print dialog's question and answer.
struct sPrintRequest {
    cBaseWindow* pOwner;
    unsigned nFromPage, nToPage;   // in: proposed range; out: chosen (0, 0 = all)
    unsigned nMinPage, nMaxPage;   // limits of the page range fields
    unsigned nCopies;              // in/out
    unsigned bCollate;             // in/out
    unsigned bLandscape;           // orientation to give the printer device
};

// Font chooser: the working font description and text colour.
struct sFontChoice {
    char szFace[32];
    int nPointSize10;              // tenths of a point
    unsigned bBold, bItalic, bUnderline, bStrikeOut;
    tColorRef crColour;
};

class cPlatform {
public:
    virtual ~cPlatform() {}

    // Modal message box; blocks until answered. Callers: MessageBoxF and the
    // retry rule. Returns IDOK, IDCANCEL, IDYES, IDNO, IDRETRY, ...
    virtual int MessageBox(cBaseWindow* pOwner, const char* szText, const char* szCaption,
                           unsigned nType) = 0;

    // Modal open or save dialog; blocks. Returns 1 when a file was chosen.
    virtual unsigned FileDialog(sFileDialogRequest& rReq) = 0;

    // Modal page-setup dialog; blocks. Returns 1 when confirmed.
    virtual unsigned PageSetupDialog(sPageSetupRequest& rReq) = 0;

    // The default printer, taken silently (no dialog). Null when there is
    // none. The caller deletes the device.
    virtual cPrinterDC* DefaultPrinter() = 0;

    // Modal print dialog; blocks. Returns the chosen printer device (owned
    // by the caller) or null when cancelled.
    virtual cPrinterDC* PrintDialog(sPrintRequest& rReq) = 0;

    // Modal colour chooser in full-open mode, current colour preselected and
    // the 16 custom colours offered and kept. Returns 1 on OK.
    virtual unsigned ChooseColour(cBaseWindow* pOwner, tColorRef* pcrColour,
                                  tColorRef acrCustom[16]) = 0;

    // Modal font chooser with the text colour, initialised from exactly
    // rFont; returns 1 on OK with rFont replaced by the choice (unchanged
    // when the user changed nothing).
    virtual unsigned ChooseFont(cBaseWindow* pOwner, sFontChoice& rFont) = 0;

    // Plays a WAVE resource (10050..10058) asynchronously; never blocks and
    // is silent where there is no audio device. Callers check the sound-off
    // option first.
    virtual void PlaySound(unsigned nWaveId) = 0;

    // The platform's warning beep (no data sets, rejected spin input).
    virtual void Beep(unsigned nKind) = 0;

    // Shows a help file (a page of our manual) in the help window; returns 1
    // when shown, 0 when it cannot be shown. Does not block.
    virtual unsigned ShowHelp(cBaseWindow* pOwner, const char* szPage) = 0;

    // Closes the help window when it is open; nothing otherwise.
    virtual void CloseHelp() = 0;

    // Opens a document with the desktop's default viewer; 1 on success.
    virtual unsigned ShellOpen(const char* szPath) = 0;

    // Blocks the thread for nMillis without handling any event (PAUSE).
    // Callers put what must stay visible on the screen first (FlushToScreen).
    virtual void Sleep(unsigned nMillis) = 0;
};

// The services in force. Never null once the entry point or the test main
// has installed an implementation.
cPlatform& Platform();

// Installs a new implementation and returns the previous one (not deleted).
cPlatform* SetPlatform(cPlatform* pNew);

// Installs the real Qt implementation; called once by the entry point.
void InstallQtPlatform();

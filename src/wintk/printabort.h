// The print-abort dialog (15100) shared by every print job, and the abort
// procedure. While a job runs the dialog shows "Sending", the document name
// and "to print spooler." with a Cancel button; Cancel (or Escape) sets the
// aborted flag, re-enables the parent window and closes the dialog. The
// abort procedure pumps waiting messages while not aborted and returns 1
// (go on printing) exactly while the flag is clear. Print loops call it
// after every page (and between bands).
#pragma once

class cBaseWindow;

// Object name of the dialog widget, so it can be found among the top-level
// widgets.
extern const char* const g_szPrintAbortName;
enum : unsigned { IDD_PRINTABORT = 15100, IDC_PRINTABORT_DOC = 15001 };

// Clears the aborted flag, disables pParentToDisable (may be null), and
// opens the dialog owned by pOwner with the document name (at most 323
// characters shown). 1 when the dialog exists.
unsigned BeginPrintAbort(cBaseWindow* pOwner, cBaseWindow* pParentToDisable, const char* szDocName);
// The abort procedure: pumps; 1 = go on printing, 0 = aborted.
unsigned PrintAbortProc();
unsigned PrintAborted();
// Sets the flag, re-enables the parent and closes the dialog (what Cancel does).
void AbortPrinting();
// End of a job: when not aborted, re-enables the parent and closes the dialog.
void EndPrintAbort();
// 1 while the dialog is open.
unsigned PrintAbortDialogOpen();

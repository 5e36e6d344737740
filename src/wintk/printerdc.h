// A printer device context: document and page calls over the toolkit's
// printer. Drawing happens between StartPage and EndPage.
#pragma once
#include "wintk/dc.h"

class QPrinter;
class cBaseWindow;

class cPrinterDC : public cDC {
public:
    // Takes ownership of pPrinter.
    explicit cPrinterDC(QPrinter* pPrinter);
    ~cPrinterDC() override;

    // Each returns 1 on success, 0 on failure (also when called out of order).
    unsigned StartDoc(const char* szDocName);
    unsigned StartPage();
    unsigned EndPage();
    unsigned EndDoc();
    // Ends the document at once, discarding what the device allows.
    unsigned AbortDoc();

    unsigned InDocument() const { return m_bInDoc; }
    unsigned PagesEnded() const { return m_nPagesEnded; }
    QPrinter* Printer() const { return m_pPrinter; }

    // Why the last StartDoc or EndDoc failed, for the user: the file a PDF
    // printer writes (empty for a real printer) and the system's reason
    // (0 when the printer itself refused).
    const char* OutputFile() const { return m_szOutputFile; }
    int OutputError() const { return m_nOutputError; }

private:
    struct sPdfOutput;
    unsigned StartPdf();
    unsigned EndPdf();

    QPrinter* m_pPrinter;
    unsigned m_bInDoc;
    unsigned m_bInPage;
    unsigned m_nPagesEnded;
    sPdfOutput* m_pPdf = nullptr;   // while a PDF document is open
    char m_szOutputFile[260] = "";
    int m_nOutputError = 0;
};

// Tells the user that a print job failed: the file and the reason for a
// PDF printer, the printer's name for a real one.
void ReportPrintFailure(cBaseWindow* pOwner, const cPrinterDC& rDC);

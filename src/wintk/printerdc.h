// A printer device context: document and page calls over the toolkit's
// printer. Drawing happens between StartPage and EndPage.
#pragma once
#include "wintk/dc.h"

class QPrinter;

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

private:
    QPrinter* m_pPrinter;
    unsigned m_bInDoc;
    unsigned m_bInPage;
    unsigned m_nPagesEnded;
};

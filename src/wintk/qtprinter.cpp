/*
 * Puts a Qt printer behind a new cPrinterDC and reports a failed allocation as null.
 */
#include "wintk/qtprinter.h"
#include <new>
#include <QPrinter>
#include "wintk/printerdc.h"

cPrinterDC* WrapQtPrinter(QPrinter* pPrinter)
{
    if (!pPrinter) return nullptr;
    cPrinterDC* pDC = new (std::nothrow) cPrinterDC(pPrinter);
    if (!pDC) delete pPrinter;
    return pDC;
}

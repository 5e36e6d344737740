#include "wintk/qtprinter.h"
#include <QPrinter>
#if __has_include("wintk/dc.h")
#include "wintk/dc.h"
#endif

cPrinterDC* WrapQtPrinter(QPrinter* pPrinter)
{
    delete pPrinter;
    return nullptr;
}

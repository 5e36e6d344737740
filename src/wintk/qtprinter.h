// A printer device over a Qt printer (toolkit internal; used by the
// production seam).
#pragma once

class QPrinter;
class cPrinterDC;

// Takes ownership of pPrinter; null (and pPrinter deleted) on failure.
cPrinterDC* WrapQtPrinter(QPrinter* pPrinter);

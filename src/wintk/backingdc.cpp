#include "wintk/backingdc.h"
#include <QImage>
#include <QRegion>
#if __has_include("wintk/dc.h")
#include "wintk/dc.h"
#define TK_HAVE_DC 1
#endif

cDC* NewBackingDC(QImage* pImage, const QRegion* pClip)
{
#ifdef TK_HAVE_DC
    return nullptr;
#else
    (void)pImage;
    (void)pClip;
    return nullptr;
#endif
}

void DeleteBackingDC(cDC* pDC) { (void)pDC; }

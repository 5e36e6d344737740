#include "wintk/backingdc.h"
#include <new>
#include <QImage>
#include <QRegion>
#include "wintk/dc.h"

cDC* NewBackingDC(QImage* pImage, const QRegion* pClip)
{
    if (!pImage) return nullptr;
    cDC* pDC = new (std::nothrow) cDC(pImage, 1);
    if (!pDC) return nullptr;
    if (!pDC->IsValid()) {
        delete pDC;
        return nullptr;
    }
    // Painting is limited to the update region, as between begin and end
    // of painting.
    if (pClip) pDC->SetDeviceClip(pClip);
    return pDC;
}

void DeleteBackingDC(cDC* pDC) { delete pDC; }

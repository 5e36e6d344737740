// The device context on a window's backing image (toolkit internal).
#pragma once

class QImage;
class QRegion;
class cDC;

// A device context drawing into pImage, clipped to pClip when given.
// Null when the drawing layer cannot make one.
cDC* NewBackingDC(QImage* pImage, const QRegion* pClip);
void DeleteBackingDC(cDC* pDC);

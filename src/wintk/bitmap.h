// Memory bitmaps: a true-colour picture that a cDC can draw into, as the
// off-screen bitmaps of the keypad, the display and the image export.
#pragma once
#include <cstdint>

class QImage;
class QString;
class cPalette;     // never created: every device here is true colour

class cBitmap {
public:
    // A white picture of nWidth x nHeight (at least 1 x 1 is not enforced;
    // IsValid tells whether the pixels exist).
    cBitmap(int nWidth, int nHeight);
    // Takes a copy of the toolkit image (shared until written).
    explicit cBitmap(const QImage& rImage);
    ~cBitmap();
    cBitmap(const cBitmap&) = delete;
    cBitmap& operator=(const cBitmap&) = delete;

    unsigned IsValid() const;
    int Width() const;
    int Height() const;
    QImage* Image() const { return m_pImage; }

private:
    QImage* m_pImage;
};

// Picture resource nId with the colours its PNG decodes to. The build also
// stores it decoded (":/bitmaps/<id>.img", without the alpha channel when
// opaque), which is used without copying when present; otherwise the PNG is
// decoded. Null when neither exists.
QImage ArtworkImage(unsigned nId);

// A picture the build stored decoded (a ".img" resource), read in place;
// null when there is no such resource or it is not in that form.
QImage StoredImage(const QString& sResource);

// Loads bitmap resource nId (":/bitmaps/<id>.png") at its own size; null
// when there is no such resource (retry rule for the object).
cBitmap* LoadBitmapResource(unsigned nId);

// The bitmap side of loading a resource picture with its palette: 1 and
// *ppBitmap set when the resource loads, else 0 and both null. The screens
// this runs on are true colour, so *ppPalette is always null and the
// picture's colours are used as they stand.
unsigned LoadBitmapWithPalette(unsigned nId, cBitmap** ppBitmap, cPalette** ppPalette);

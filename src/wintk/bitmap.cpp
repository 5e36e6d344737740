/*
 * Wraps a QImage as a bitmap that device contexts can draw on, and fetches picture resources by
 * number. LoadBitmapWithPalette goes through LoadBitmapResource to ArtworkImage, which tries
 * StoredImage first and decodes the PNG only when that yields a null image. Failure travels back
 * as a null image, then as a null pointer.
 */
#include "wintk/bitmap.h"
#include <QImage>
#include <QResource>
#include <cstring>
#include <QString>
#include "wintk/alloc.h"

cBitmap::cBitmap(int nWidth, int nHeight) : m_pImage(nullptr)
{
    m_pImage = new (std::nothrow) QImage;
    // The image object stays but holds no pixels, so IsValid reports 0 and both sizes read as 0.
    if (!m_pImage || nWidth <= 0 || nHeight <= 0) return;
    *m_pImage = QImage(nWidth, nHeight, QImage::Format_RGB32);
    if (!m_pImage->isNull()) m_pImage->fill(Qt::white);
}

cBitmap::cBitmap(const QImage& rImage) : m_pImage(new (std::nothrow) QImage)
{
    if (!m_pImage || rImage.isNull()) return;
    *m_pImage = rImage.format() == QImage::Format_RGB32 ? rImage : rImage.convertToFormat(QImage::Format_RGB32);
}

cBitmap::~cBitmap() { delete m_pImage; }

unsigned cBitmap::IsValid() const { return m_pImage && !m_pImage->isNull(); }
int cBitmap::Width() const { return IsValid() ? m_pImage->width() : 0; }
int cBitmap::Height() const { return IsValid() ? m_pImage->height() : 0; }

QImage StoredImage(const QString& sResource)
{
    QResource res(sResource);
    // The form is five 32-bit words (mark, width, height, bytes per line, QImage format) with
    // pixels from byte 32. A picture 50 rows high with 400 bytes per line needs 32 + 20000 = 20032
    // bytes; a shorter resource is refused.
    if (res.isValid() && res.compressionAlgorithm() == QResource::NoCompression && res.size() >= 32) {
        std::uint32_t anHead[5];
        std::memcpy(anHead, res.data(), sizeof anHead);
        const qint64 nBits = (qint64)anHead[2] * anHead[3];
        if (anHead[0] == 0x474D4956u && anHead[1] && anHead[2] && anHead[4] < QImage::NImageFormats &&
            res.size() >= 32 + nBits) {
            // Read-only over the program's own data; a write makes a copy.
            QImage img(res.data() + 32, (int)anHead[1], (int)anHead[2], (qsizetype)anHead[3],
                       (QImage::Format)anHead[4]);
            if (!img.isNull()) return img;
        }
    }
    return QImage();
}

QImage ArtworkImage(unsigned nId)
{
    QImage img = StoredImage(QStringLiteral(":/bitmaps/%1.img").arg(nId));
    return img.isNull() ? QImage(QStringLiteral(":/bitmaps/%1.png").arg(nId)) : img;
}

cBitmap* LoadBitmapResource(unsigned nId)
{
    QImage img = ArtworkImage(nId);
    if (img.isNull()) return nullptr;
    cBitmap* p = NewRetry<cBitmap>(img);
    if (p && !p->IsValid()) {
        delete p;
        return nullptr;
    }
    return p;
}

unsigned LoadBitmapWithPalette(unsigned nId, cBitmap** ppBitmap, cPalette** ppPalette)
{
    if (ppPalette) *ppPalette = nullptr;
    if (!ppBitmap) return 0;
    *ppBitmap = LoadBitmapResource(nId);
    return *ppBitmap ? 1 : 0;
}

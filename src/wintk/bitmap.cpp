#include "wintk/bitmap.h"
#include <QImage>
#include <QString>
#include "wintk/alloc.h"

cBitmap::cBitmap(int nWidth, int nHeight) : m_pImage(nullptr)
{
    m_pImage = new (std::nothrow) QImage;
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

cBitmap* LoadBitmapResource(unsigned nId)
{
    QImage img(QStringLiteral(":/bitmaps/%1.png").arg(nId));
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

/*
 * Turns a logical-font record into a QFont and keeps it, with the face name to report, behind
 * cFont. The constructor does the work in a fixed order: resolve the face, set quality, size and
 * style, then derive the stretch from the finished metrics. Face lookups are remembered for the
 * life of the process, and the system and stock fonts feed a record read back from Qt through the
 * same constructor. The Qt font database is used throughout, so the application object must exist
 * first.
 */
#include "wintk/font.h"
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <cstdlib>
#include <cstring>
#include "wintk/alloc.h"

struct sFontImpl {
    // Shared, so a QFont handed out by QtFontOf outlives the cFont it came from.
    std::shared_ptr<const QFont> pFont;
    char szFace[32];
};

namespace {

void CopyFace(char* szDest, const QString& s)
{
    // The named array keeps the UTF-8 bytes alive during the copy. szDest must hold 32 bytes;
    // longer names are cut to 31 and strncpy zero-fills the rest.
    QByteArray a = s.toUtf8();
    std::strncpy(szDest, a.constData(), 31);
    szDest[31] = 0;
}

// The family the font machinery picks for a face nobody has.
const QString& UnknownFaceFamily()
{
    static QString s = QFontInfo(QFont(QStringLiteral("Vantel-No-Such-Face"))).family();
    return s;
}

QString FixedFamily()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

// The family used for a requested face and the face name to report: the
// face itself when installed or when the system maps it to a configured
// substitute (a metric-compatible font); else the system fixed-pitch font.
void ResolveFace(const char* szFace, QString& sFamily, QString& sReported)
{
    static QHash<QString, QString> s_aCache;   // requested -> family, "" = fallback
    QString sFace = QString::fromUtf8(szFace ? szFace : "");
    if (sFace.isEmpty()) {
        sFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        sReported = QFontInfo(QFont(sFamily)).family();
        return;
    }
    // Both outcomes are remembered, so a face is probed once and keeps its first answer until the
    // process ends.
    auto it = s_aCache.find(sFace);
    if (it == s_aCache.end()) {
        QString sFound;
        if (QFontDatabase::hasFamily(sFace))
            sFound = sFace;
        else {
            // Qt gives some family for any name. Only an answer unlike the one for an unknown face
            // shows that the system has a substitute for this one.
            QString sInfo = QFontInfo(QFont(sFace)).family();
            if (sInfo != UnknownFaceFamily()) sFound = sFace;
        }
        it = s_aCache.insert(sFace, sFound);
    }
    if (!it->isEmpty()) {
        sFamily = *it;
        // The requested name is reported even when a substitute draws it, so a caller comparing
        // names sees no change of face.
        sReported = sFace;
    } else {
        sFamily = FixedFamily();
        sReported = QFontInfo(QFont(sFamily)).family();
    }
}

int DefaultPixelHeight()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    return QFontInfo(f).pixelSize() > 0 ? QFontInfo(f).pixelSize() : 13;
}

}  // namespace

cFont::cFont(const sLogFont& rLogFont) : m_LogFont(rLogFont), m_pImpl(nullptr)
{
    m_LogFont.szFaceName[31] = 0;
    m_pImpl = new (std::nothrow) sFontImpl;
    if (!m_pImpl) return;
    QString sFamily, sReported;
    ResolveFace(m_LogFont.szFaceName, sFamily, sReported);
    CopyFace(m_pImpl->szFace, sReported);

    auto pFont = std::make_shared<QFont>(sFamily);
    if (m_LogFont.nQuality == ANTIALIASED_QUALITY) {
        pFont->setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferMatch));
        // Vertical hinting keeps stems on whole pixels without thinning them.
        pFont->setHintingPreference(QFont::PreferVerticalHinting);
    } else {
        pFont->setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
        pFont->setHintingPreference(QFont::PreferFullHinting);
    }
    pFont->setKerning(false);
    int nHeight = m_LogFont.nHeight;
    int nPixels;
    if (nHeight < 0)
        nPixels = -nHeight;
    else if (nHeight > 0) {
        // A cell height: scale the character height so ascent + descent fit.
        QFont probe(*pFont);
        probe.setPixelSize(100);
        QFontMetrics fm(probe);
        int nCell = fm.ascent() + fm.descent();
        // If ascent + descent is 120 at 100 pixels, a cell of 24 gives 24 * 100 / 120 = 20 pixels.
        // The wide product cannot overflow, and a tiny cell still gets the 1 pixel that
        // setPixelSize needs.
        nPixels = nCell > 0 ? (int)((long long)nHeight * 100 / nCell) : nHeight;
        if (nPixels < 1) nPixels = 1;
    } else
        nPixels = DefaultPixelHeight();
    pFont->setPixelSize(nPixels);
    if (m_LogFont.nWeight > 0) pFont->setWeight(QFont::Weight(m_LogFont.nWeight > 1000 ? 1000 : m_LogFont.nWeight));
    pFont->setItalic(m_LogFont.bItalic != 0);
    pFont->setUnderline(m_LogFont.bUnderline != 0);
    pFont->setStrikeOut(m_LogFont.bStrikeOut != 0);
    if (m_LogFont.nWidth != 0) {
        // Measured only now, since size, weight and slant all change the average. With a natural
        // average of 8, a requested width of 12 gives a stretch of 150 percent; the limits are
        // those setStretch accepts.
        int nAvg = QFontMetrics(*pFont).averageCharWidth();
        if (nAvg > 0) {
            int nStretch = (int)((long long)std::abs(m_LogFont.nWidth) * 100 / nAvg);
            if (nStretch < 1) nStretch = 1;
            if (nStretch > 4000) nStretch = 4000;
            pFont->setStretch(nStretch);
        }
    }
    m_pImpl->pFont = pFont;
}

cFont::~cFont() { delete m_pImpl; }

const char* cFont::FaceName() const { return m_pImpl ? m_pImpl->szFace : ""; }

std::shared_ptr<const QFont> QtFontOf(const cFont* pFont)
{
    if (!pFont || !pFont->m_pImpl) return nullptr;
    return pFont->m_pImpl->pFont;
}

cFont* CreateFontIndirect(const sLogFont& rLogFont)
{
    cFont* p = NewRetry<cFont>(rLogFont);
    // Without its inner part the object has no font to draw with, so it counts as a failed
    // creation.
    if (p && !p->m_pImpl) {
        delete p;
        return nullptr;
    }
    return p;
}

static void RecordFor(const QFont& font, sLogFont& rLogFont)
{
    std::memset(&rLogFont, 0, sizeof rLogFont);
    QFontInfo info(font);
    // Negative means character height, so a cFont made from this record gets the same pixel size:
    // 13 is stored as -13 and becomes 13 again. The zeroed fields ask for natural width and
    // aliased drawing.
    rLogFont.nHeight = -(info.pixelSize() > 0 ? info.pixelSize() : DefaultPixelHeight());
    rLogFont.nWeight = info.bold() ? FW_BOLD : FW_NORMAL;
    rLogFont.nCharSet = DEFAULT_CHARSET;
    CopyFace(rLogFont.szFaceName, info.family());
}

void SystemFontRecord(sLogFont& rLogFont) { RecordFor(QFontDatabase::systemFont(QFontDatabase::GeneralFont), rLogFont); }

void SystemFixedFontRecord(sLogFont& rLogFont) { RecordFor(QFontDatabase::systemFont(QFontDatabase::FixedFont), rLogFont); }

cFont* StockFont(int nWhich)
{
    static cFont* s_pSystem = nullptr;
    static cFont* s_pFixed = nullptr;
    const bool bFixed = nWhich == OEM_FIXED_FONT || nWhich == ANSI_FIXED_FONT || nWhich == SYSTEM_FIXED_FONT;
    // A reference to the static pointer, so the font made below is kept for later calls. Values
    // outside the three fixed fonts share the system font, and a failed allocation is tried again
    // next time.
    cFont*& p = bFixed ? s_pFixed : s_pSystem;
    if (!p) {
        sLogFont lf;
        if (bFixed) SystemFixedFontRecord(lf); else SystemFontRecord(lf);
        p = new (std::nothrow) cFont(lf);
    }
    return p;
}

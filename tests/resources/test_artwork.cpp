// The generated artwork, sounds and help pages as the program loads them
// from its resources, checked against the key table they are drawn from.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <cstdint>
#include <vector>
#include "calcwin/keytable.h"
#include "wintk/bitmap.h"
#include "wintk/icons.h"

namespace {

// A picture that fails to load stays null through the conversion, so callers test isNull(). The
// one fixed format matters because QImage's == also compares formats: equal pixels stored as RGB32
// and ARGB32 would count as different.
QImage LoadBitmap(const QString& sName)
{
    QImage img(":/bitmaps/" + sName + ".png");
    return img.convertToFormat(QImage::Format_ARGB32);
}

// QRect counts whole pixels, so rectangles that merely touch do not intersect: x 10 with width 20
// covers 10 to 29, and a neighbour may start at 30.
QRect KeyRect(const sKeyDef& key) { return QRect(key.nX, key.nY, key.nWidth, key.nHeight); }
QRect SwitchRect(const sSwitchDef& sw) { return QRect(sw.nX, sw.nY, sw.nWidth, sw.nHeight); }

// The size at scale 1; the test doubles both numbers for the "@2x" picture.
struct sPictureCase {
    const char* szName;
    int nWidth, nHeight;
};

class PictureSize : public ::testing::TestWithParam<sPictureCase> {};

TEST_P(PictureSize, HasTheStatedSizeAndATwiceAsLargeVersion)
{
    const sPictureCase& c = GetParam();
    QImage img = LoadBitmap(c.szName);
    ASSERT_FALSE(img.isNull()) << c.szName;
    EXPECT_EQ(img.width(), c.nWidth) << c.szName;
    EXPECT_EQ(img.height(), c.nHeight) << c.szName;
    QImage img2 = LoadBitmap(QString(c.szName) + "@2x");
    ASSERT_FALSE(img2.isNull()) << c.szName << "@2x";
    EXPECT_EQ(img2.width(), 2 * c.nWidth) << c.szName;
    EXPECT_EQ(img2.height(), 2 * c.nHeight) << c.szName;
}

// The width of 1014 follows the toolbar constants, so a change to the image count or width fails
// here until the strip is redrawn. The last argument names each case, such as Bitmap1011; names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Artwork, PictureSize,
    ::testing::Values(sPictureCase{"1011", 306, 567}, sPictureCase{"1012", 1158, 62},
                      sPictureCase{"1013", 72, 196},
                      sPictureCase{"1014", TOOLBAR_IMAGE_WIDTH * TOOLBAR_IMAGE_COUNT, 15},
                      sPictureCase{"10002", 600, 510}, sPictureCase{"10001", 32, 32},
                      sPictureCase{"15550", 32, 32}),
    [](const ::testing::TestParamInfo<sPictureCase>& info) { return std::string("Bitmap") + info.param.szName; });

// Start-up shows the pictures from their stored decoded form: it must be
// what the PNG decodes to, pixel for pixel, and be used without inflating.
TEST(Artwork, DecodedFormIsThePngAndNeedsNoDecoding)
{
    for (unsigned nId : {1011u, 1012u, 1013u, 1014u, 10002u, 10001u, 15550u}) {
        SCOPED_TRACE(nId);
        QResource res(QString(":/bitmaps/%1.img").arg(nId));
        ASSERT_TRUE(res.isValid());
        // The address comparison below relies on this: with compression, data() would point at the
        // packed bytes and not at pixels.
        EXPECT_EQ(res.compressionAlgorithm(), QResource::NoCompression);
        QImage png(QString(":/bitmaps/%1.png").arg(nId));
        // The pixels are expected 32 bytes into the .img resource. The address is read with
        // constBits() because bits() would detach the image and return the address of a fresh
        // copy.
        QImage img = ArtworkImage(nId);
        ASSERT_FALSE(png.isNull());
        // An opaque picture may lose its alpha channel, never a colour.
        EXPECT_TRUE(img.convertToFormat(QImage::Format_ARGB32) == png.convertToFormat(QImage::Format_ARGB32));
        // Shared with the resource data, not a copy of it.
        EXPECT_EQ((const void*)img.constBits(), (const void*)(res.data() + 32));
    }
    // An unknown number gives a null image, not a placeholder.
    EXPECT_TRUE(ArtworkImage(4242).isNull());
}

// The window icons come from the stored decoded form too: every size must
// show what its PNG (the installed theme icon) decodes to.
TEST(Artwork, WindowIconsAreTheirPngsAtEverySize)
{
    for (unsigned nId : {10001u, 15550u}) {
        QIcon icon = IconResource(nId);
        // Gathers the expected sizes in table order. List equality depends on order, so the icon
        // must report exactly these sizes, in the order of g_anIconSizes, with none added.
        QList<QSize> aSizes;
        for (int nSize : g_anIconSizes) {
            SCOPED_TRACE(testing::Message() << nId << " at " << nSize);
            const QString sBase = QString(":/icons/%1_%2").arg(nId).arg(nSize);
            QResource res(sBase + ".img");
            ASSERT_TRUE(res.isValid());
            EXPECT_EQ(res.compressionAlgorithm(), QResource::NoCompression);
            QImage png(sBase + ".png");
            ASSERT_FALSE(png.isNull());
            // QIcon scales a larger picture down when the requested size is absent, so getting a
            // pixmap proves little; the pixel comparison shows that this size's own picture was
            // used.
            QImage shown = icon.pixmap(QSize(nSize, nSize)).toImage();
            EXPECT_TRUE(shown.convertToFormat(QImage::Format_ARGB32) == png.convertToFormat(QImage::Format_ARGB32));
            aSizes << QSize(nSize, nSize);
        }
        EXPECT_EQ(icon.availableSizes(), aSizes) << nId;
    }
    EXPECT_TRUE(IconResource(4242).isNull());
}

TEST(KeyTable, KeysAndSwitchesLieInsideThePictureWithoutOverlapping)
{
    const QRect rcPicture(0, 0, KEYPAD_WIDTH, KEYPAD_HEIGHT);
    // Keys, switches and the display share one list so that overlaps between the different kinds
    // are found too; the number only labels failures.
    std::vector<std::pair<unsigned, QRect>> aRects;
    for (const sKeyDef& key : g_aKeyTable)
        aRects.push_back({key.nKey, KeyRect(key)});
    for (const sSwitchDef& sw : g_aSwitchTable)
        aRects.push_back({sw.nKey, SwitchRect(sw)});
    aRects.push_back({0, QRect(DISPLAY_X, DISPLAY_Y, DISPLAY_WIDTH, DISPLAY_HEIGHT)});   // 0: the display

    for (size_t i = 0; i < aRects.size(); i++) {
        EXPECT_TRUE(rcPicture.contains(aRects[i].second)) << "key " << aRects[i].first;
        // Starting at i + 1 tests each pair once and never a rectangle against itself, which would
        // always intersect.
        for (size_t j = i + 1; j < aRects.size(); j++)
            EXPECT_FALSE(aRects[i].second.intersects(aRects[j].second))
                << "keys " << aRects[i].first << " and " << aRects[j].first;
    }
}

TEST(KeyTable, NumbersRunInOrderAndImagesTileTheStrips)
{
    // The sum of the widths so far is also the expected offset of the next image. Widths of 40, 40
    // and 30 would give offsets 0, 40 and 80 and a strip width of 110, so a gap or overlap in the
    // strip shows up as a wrong offset.
    int nWidths = 0;
    for (unsigned i = 0; i < KEY_COUNT; i++) {
        const sKeyDef& key = g_aKeyTable[i];
        EXPECT_EQ(key.nKey, i + 1);
        // Compares addresses: the lookup must return the table's own entry, which also ties key
        // number n to index n - 1.
        EXPECT_EQ(FindKeyDef(i + 1), &key);
        EXPECT_EQ(KeyImageOffset(i + 1), nWidths) << "key " << key.nKey;
        // The strip holds two rows, released above pressed, so every key must have the same
        // height, half that of the strip.
        EXPECT_EQ(2 * key.nHeight, KEY_IMAGES_HEIGHT) << "key " << key.nKey;
        EXPECT_STRNE(key.szTop, "") << "key " << key.nKey;
        nWidths += key.nWidth;
    }
    EXPECT_EQ(nWidths, KEY_IMAGES_WIDTH);
    // KEY_COUNT + 1 is the number of the first switch, so the key lookups must refuse switches as
    // well. The offset reports failure as -1 because 0 is the valid offset of the first key.
    for (unsigned nBad : {0u, KEY_COUNT + 1, 32u}) {
        EXPECT_EQ(FindKeyDef(nBad), nullptr) << nBad;
        EXPECT_EQ(KeyImageOffset(nBad), -1) << nBad;
    }

    int nSwitchWidths = 0;
    for (unsigned i = 0; i < SWITCH_COUNT; i++) {
        const sSwitchDef& sw = g_aSwitchTable[i];
        // Switch numbers carry on directly after the last key.
        EXPECT_EQ(sw.nKey, KEY_COUNT + i + 1);
        EXPECT_EQ(sw.nHeight * SWITCH_FRAMES, SWITCH_IMAGES_HEIGHT);
        // The knob's left edge travels from 0 to width minus knob width. A knob as wide as its
        // switch would have nowhere to go.
        EXPECT_LT(sw.nKnobWidth, sw.nWidth);
        EXPECT_GE(sw.nInitialPos, 0);
        EXPECT_LE(sw.nInitialPos, sw.nWidth - sw.nKnobWidth);
        nSwitchWidths += sw.nWidth;
    }
    EXPECT_EQ(nSwitchWidths, SWITCH_IMAGES_WIDTH);
}

// The keypad paints the face, then each key's released image over it, and
// the pressed image on a press: the released image must be the face itself
// and the pressed one must visibly differ.
class KeyImages : public ::testing::TestWithParam<int> {
protected:
    QImage m_Face, m_Keys;
    int m_nScale = 1;
    // Runs before each test body. A failed ASSERT here makes googletest skip the body, so the
    // tests can use both pictures without checking them again.
    void SetUp() override
    {
        m_nScale = GetParam();
        const QString sSuffix = m_nScale == 2 ? "@2x" : "";
        m_Face = LoadBitmap("1011" + sSuffix);
        m_Keys = LoadBitmap("1012" + sSuffix);
        ASSERT_FALSE(m_Face.isNull());
        ASSERT_FALSE(m_Keys.isNull());
    }
    // Takes scale 1 coordinates, as the key table holds them. At scale 2 a rectangle at (10, 20)
    // of 30 x 31 reads 60 x 62 pixels from (20, 40).
    QImage FaceAt(const QRect& rc) const
    {
        return m_Face.copy(rc.x() * m_nScale, rc.y() * m_nScale, rc.width() * m_nScale, rc.height() * m_nScale);
    }
    // Same scaling as FaceAt(). QImage::copy() fills whatever lies outside the picture with
    // transparent pixels, so a strip that is too small shows up as a mismatch.
    QImage StripAt(int x, int y, int w, int h) const
    {
        return m_Keys.copy(x * m_nScale, y * m_nScale, w * m_nScale, h * m_nScale);
    }
};

TEST_P(KeyImages, ReleasedImageMatchesTheFaceAndPressedImageDiffers)
{
    for (const sKeyDef& key : g_aKeyTable) {
        const int x = KeyImageOffset(key.nKey);
        const QImage released = StripAt(x, 0, key.nWidth, key.nHeight);
        // The pressed row starts one key height down. Its opacity is tested by a round trip
        // through RGB32, which sets every alpha to 255: the result equals the original only if no
        // pixel was transparent to begin with.
        const QImage pressed = StripAt(x, key.nHeight, key.nWidth, key.nHeight);
        EXPECT_EQ(released, FaceAt(KeyRect(key))) << "key " << key.nKey;
        EXPECT_NE(pressed, released) << "key " << key.nKey;
        // Opaque everywhere: the keypad copies these over the face.
        EXPECT_EQ(pressed.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32), pressed)
            << "key " << key.nKey;
    }
}

TEST_P(KeyImages, SwitchFramesMoveTheKnobAndTheInitialFrameMatchesTheFace)
{
    const QImage frames = LoadBitmap(m_nScale == 2 ? "1013@2x" : "1013");
    ASSERT_FALSE(frames.isNull());
    // Left edge of the current switch's column at scale 1. Columns stand in table order without
    // gaps, so it grows by each switch's width.
    int xColumn = 0;
    for (const sSwitchDef& sw : g_aSwitchTable) {
        // Captures xColumn and sw by reference, so it reads the current switch's column and must
        // be called before xColumn moves on. Frame 0 is at the top.
        auto Frame = [&](int f) {
            return frames.copy(xColumn * m_nScale, f * sw.nHeight * m_nScale, sw.nWidth * m_nScale,
                               sw.nHeight * m_nScale);
        };
        // The keypad shows frame floor(pos / ((w - knob + 1) / frames)).
        const double dStep = (double)(sw.nWidth - sw.nKnobWidth + 1) / (int)SWITCH_FRAMES;
        // The + 1 in the step counts positions, not distance. Width 31, knob 12 and 4 frames give
        // 20 positions and a step of 5, so position 19 falls in frame 3. Without it the step would
        // be 4.75 and position 19 would land in frame 4, past the end.
        const int nInitialFrame = (int)(sw.nInitialPos / dStep);
        EXPECT_EQ(Frame(nInitialFrame), FaceAt(SwitchRect(sw))) << "switch " << sw.nKey;
        // The frame at full travel, which can come before the last one stored: 3 positions over 4
        // frames give a step of 0.75, and position 2 shows frame 2. Only frames that can be
        // reached must differ from their neighbour.
        const int nLastFrame = (int)((sw.nWidth - sw.nKnobWidth) / dStep);
        for (int f = 1; f <= nLastFrame; f++)
            EXPECT_NE(Frame(f), Frame(f - 1)) << "switch " << sw.nKey << " frame " << f;
        xColumn += sw.nWidth;
    }
}

TEST_P(KeyImages, DisplayAreaIsPlainBlack)
{
    // The display code blanks this area with black; any other shade would
    // leave a visible patch after each clear.
    const QImage display = FaceAt(QRect(DISPLAY_X, DISPLAY_Y, DISPLAY_WIDTH, DISPLAY_HEIGHT));
    // Made in ARGB32 and filled with alpha 255, so the comparison also fails on a display area
    // that is black but not opaque.
    QImage black(display.size(), QImage::Format_ARGB32);
    black.fill(QColor(0, 0, 0));
    EXPECT_EQ(display, black);
}

INSTANTIATE_TEST_SUITE_P(Artwork, KeyImages, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string("Scale") + std::to_string(info.param);
                         });

TEST(ToolbarImages, EveryImageHasAPictureIncludingTheHighlightButton)
{
    const QImage strip = LoadBitmap("1014");
    ASSERT_FALSE(strip.isNull());
    // A remainder would mean a cut-off image at the end of the strip. Images count from 0, so
    // reaching image 12 takes at least 13 of them.
    ASSERT_EQ(strip.width() % TOOLBAR_IMAGE_WIDTH, 0);
    ASSERT_GT(strip.width() / TOOLBAR_IMAGE_WIDTH, 12);   // image 12 is the highlight button's
    for (int i = 0; i < strip.width() / TOOLBAR_IMAGE_WIDTH; i++) {
        const QImage img = strip.copy(i * TOOLBAR_IMAGE_WIDTH, 0, TOOLBAR_IMAGE_WIDTH, TOOLBAR_IMAGE_HEIGHT);
        // Counts pixels more than half opaque, so a blank image, or one with only faint traces,
        // fails.
        int nOpaque = 0;
        for (int y = 0; y < img.height(); y++)
            for (int x = 0; x < img.width(); x++)
                nOpaque += qAlpha(img.pixel(x, y)) > 128;
        EXPECT_GT(nOpaque, 20) << "image " << i;
    }
}

TEST(Icons, EverySizeIsSquareAndDrawn)
{
    for (const char* szId : {"10001", "15550"})
        for (int nSize : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString sPath = QString(":/icons/%1_%2.png").arg(szId).arg(nSize);
            QImage img(sPath);
            ASSERT_FALSE(img.isNull()) << qPrintable(sPath);
            EXPECT_EQ(img.size(), QSize(nSize, nSize)) << qPrintable(sPath);
            EXPECT_GT(qAlpha(img.pixel(nSize / 2, nSize / 2)), 200) << qPrintable(sPath);
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << qPrintable(sPath);   // rounded corner stays clear
        }
}

// ---- sounds -----------------------------------------------------------------

std::uint32_t Le32(const QByteArray& a, int i)
{
    // Needs i + 3 inside the array. The casts to uint8_t stop a signed char above 0x7F from
    // spreading its sign into the higher bytes, and the top byte is widened first so that its
    // shift cannot overflow an int. Bytes 22 56 00 00 (hex) give 0x5622, which is 22050.
    return (std::uint8_t)a[i] | ((std::uint8_t)a[i + 1] << 8) | ((std::uint8_t)a[i + 2] << 16)
           | ((std::uint32_t)(std::uint8_t)a[i + 3] << 24);
}
unsigned Le16(const QByteArray& a, int i) { return (std::uint8_t)a[i] | ((std::uint8_t)a[i + 1] << 8); }

// The numbers are taken from the file as stated there, not worked out. They count only when bValid
// is 1; after a failure some may already be filled in, and sError tells the reason.
struct sWaveInfo {
    unsigned bValid = 0;
    unsigned nFormat = 0, nChannels = 0, nRate = 0, nBits = 0, nBlockAlign = 0, nByteRate = 0;
    QByteArray aData;
    QString sError;
};

// Walks the RIFF chunks the way a player does: every size must fit the file.
sWaveInfo ParseWave(const QByteArray& a)
{
    sWaveInfo info;
    if (a.size() < 12 || a.left(4) != "RIFF" || a.mid(8, 4) != "WAVE") {
        info.sError = "no RIFF/WAVE header";
        return info;
    }
    // The RIFF size leaves out the first 8 bytes, the id and the size itself: a file of 1000 bytes
    // must state 992.
    if (Le32(a, 4) != (std::uint32_t)a.size() - 8) {
        info.sError = "RIFF size does not match the file";
        return info;
    }
    unsigned bFmt = 0, bData = 0;
    int i = 12;
    while (i + 8 <= a.size()) {
        const QByteArray id = a.mid(i, 4);
        const std::uint32_t n = Le32(a, i + 4);
        // Summed in 64 bits because n comes from the file: in 32 bits, i = 12 with n = 0xFFFFFFF8
        // would wrap round to 12 and pass.
        if ((qint64)i + 8 + n > a.size()) {
            info.sError = "chunk " + QString(id) + " runs past the end";
            return info;
        }
        // Sixteen bytes cover all the fields read here, up to offset i + 23. A shorter fmt chunk
        // is passed over and ends in the "missing" error; extra bytes in a longer one are ignored.
        if (id == "fmt " && n >= 16) {
            info.nFormat = Le16(a, i + 8);
            info.nChannels = Le16(a, i + 10);
            info.nRate = Le32(a, i + 12);
            info.nByteRate = Le32(a, i + 16);
            info.nBlockAlign = Le16(a, i + 20);
            info.nBits = Le16(a, i + 22);
            bFmt = 1;
        } else if (id == "data") {
            info.aData = a.mid(i + 8, n);
            bData = 1;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte it does not
        // count: 5 bytes at i = 12 put the next chunk at 26. Unknown chunks are skipped the same
        // way.
        i += 8 + n + (n & 1);
    }
    if (!bFmt || !bData) {
        info.sError = "fmt or data chunk missing";
        return info;
    }
    info.bValid = 1;
    return info;
}

struct sSoundCase {
    unsigned nId, nRate, nChannels, nBits;
    double dSeconds;
};

class Sound : public ::testing::TestWithParam<sSoundCase> {};

TEST_P(Sound, LoadsAsUncompressedWaveOfItsFormatAndIsAudible)
{
    const sSoundCase& c = GetParam();
    QFile file(QString(":/sounds/%1.wav").arg(c.nId));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.nId;
    const sWaveInfo info = ParseWave(file.readAll());
    ASSERT_TRUE(info.bValid) << c.nId << ": " << qPrintable(info.sError);
    EXPECT_EQ(info.nFormat, 1u) << c.nId;   // PCM
    EXPECT_EQ(info.nChannels, c.nChannels) << c.nId;
    EXPECT_EQ(info.nRate, c.nRate) << c.nId;
    EXPECT_EQ(info.nBits, c.nBits) << c.nId;
    // Fatal, because the next steps divide by it. Two channels of 16 bits make 4 bytes a block and
    // 88200 bytes a second at 22050 Hz, so 1.68 seconds is about 148176 bytes.
    ASSERT_EQ(info.nBlockAlign, c.nChannels * c.nBits / 8) << c.nId;
    EXPECT_EQ(info.nByteRate, c.nRate * info.nBlockAlign) << c.nId;
    ASSERT_EQ(info.aData.size() % info.nBlockAlign, 0) << c.nId;
    const double dSeconds = (double)info.aData.size() / info.nByteRate;
    EXPECT_NEAR(dSeconds, c.dSeconds, 0.01) << c.nId;

    // Loud enough to hear, never clipped flat at full scale for long.
    int nPeak = 0, nAtLimit = 0;
    // Counts the samples of all channels together, which is enough for the peak.
    const int nSamples = info.aData.size() / (c.nBits / 8);
    for (int k = 0; k < nSamples; k++) {
        // 8-bit wave samples are unsigned with silence at 128, so they are shifted and scaled to
        // the 16-bit range: 200 becomes 18432 and 0 becomes -32768. 16-bit samples are signed
        // already.
        const int v = c.nBits == 8 ? ((std::uint8_t)info.aData[k] - 128) * 256
                                   : (std::int16_t)Le16(info.aData, 2 * k);
        nPeak = std::max(nPeak, std::abs(v));
        nAtLimit += std::abs(v) >= 32767;
    }
    EXPECT_GT(nPeak, 3000) << c.nId;
    // Allows about one sample in a hundred at the limit; the + 1 keeps the bound above zero for
    // very short sounds.
    EXPECT_LT(nAtLimit, nSamples / 100 + 1) << c.nId;
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, Sound,
    ::testing::Values(sSoundCase{10050, 22050, 1, 16, 0.06}, sSoundCase{10051, 11025, 1, 16, 0.16},
                      sSoundCase{10052, 22050, 1, 16, 0.55}, sSoundCase{10053, 22050, 2, 16, 1.68},
                      sSoundCase{10054, 22050, 2, 16, 1.35}, sSoundCase{10055, 11025, 1, 8, 0.17},
                      sSoundCase{10056, 11025, 1, 8, 0.19}, sSoundCase{10057, 11025, 1, 8, 0.13},
                      sSoundCase{10058, 11025, 1, 8, 0.43}),
    [](const ::testing::TestParamInfo<sSoundCase>& info) { return std::to_string(info.param.nId); });

TEST(WaveParser, RejectsTruncatedAndMislabelledFiles)
{
    QFile file(":/sounds/10050.wav");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // The untouched file must parse first, or the rejections below would prove nothing.
    ASSERT_TRUE(ParseWave(good).bValid);
    // The RIFF size still states the full length, so the cut is caught by the size check before
    // any chunk is read.
    EXPECT_FALSE(ParseWave(good.left(good.size() - 10)).bValid);   // cut short
    QByteArray bad = good;
    bad[8] = 'X';                                                  // not WAVE
    EXPECT_FALSE(ParseWave(bad).bValid);
}

// ---- help manual --------------------------------------------------------------

const char* const g_aszHelpPages[] = {"index.html", "keys.html", "instructions.html",
                                      "programming.html", "programfiles.html", "graph.html",
                                      "graphpictures.html", "memory.html", "clipboard.html", "undo.html"};

// A missing page and an empty one both come back as an empty string, and the tests treat both as
// missing.
QString ReadHelp(const QString& sName)
{
    QFile file(":/help/" + sName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

TEST(HelpManual, EveryPageExistsWithATitle)
{
    for (const char* sz : g_aszHelpPages) {
        const QString sText = ReadHelp(sz);
        ASSERT_FALSE(sText.isEmpty()) << sz;
        EXPECT_TRUE(sText.contains(QRegularExpression("<title>[^<]+</title>"))) << sz;
    }
}

TEST(HelpManual, LinksResolveWithinTheManual)
{
    QSet<QString> linked;
    // Also matches style sheets and pictures, so those must exist too. Only double-quoted values
    // are seen.
    const QRegularExpression reLink("(?:href|src)=\"([^\"]*)\"");
    const QRegularExpression reId("id=\"([^\"]+)\"");
    for (const char* sz : g_aszHelpPages) {
        const QString sText = ReadHelp(sz);
        for (auto it = reLink.globalMatch(sText); it.hasNext();) {
            const QString sLink = it.next().captured(1);
            EXPECT_FALSE(sLink.contains("://")) << sz << ": " << qPrintable(sLink) << " leaves the manual";
            // "keys.html#enter" splits into page "keys.html" and anchor "enter". A bare "#enter"
            // has no page part and is looked up in the page that holds the link.
            const QString sPage = sLink.section('#', 0, 0);
            const QString sAnchor = sLink.section('#', 1);
            const QString sTarget = sPage.isEmpty() ? QString(sz) : sPage;
            const QString sTargetText = ReadHelp(sTarget);
            ASSERT_FALSE(sTargetText.isEmpty()) << sz << " links to missing " << qPrintable(sTarget);
            linked.insert(sTarget);
            if (!sAnchor.isEmpty()) {
                QSet<QString> ids;
                for (auto jt = reId.globalMatch(sTargetText); jt.hasNext();)
                    ids.insert(jt.next().captured(1));
                EXPECT_TRUE(ids.contains(sAnchor)) << sz << ": no anchor " << qPrintable(sLink);
            }
        }
    }
    // Every page can be reached from some other page.
    for (const char* sz : g_aszHelpPages)
        EXPECT_TRUE(linked.contains(sz) || QString(sz) == "index.html") << sz << " is not linked";
}

// The help window's navigation bar, on every page, lists every page of the
// manual (as the folder holds them, so a new page cannot be left out).
TEST(HelpManual, EveryNavigationBarListsEveryPage)
{
    const QStringList asPages = QDir(":/help").entryList({"*.html"}, QDir::Files);
    // Guards against an empty or short listing, with which the loops below would pass without
    // checking much.
    ASSERT_GE(asPages.size(), (qsizetype)(sizeof g_aszHelpPages / sizeof g_aszHelpPages[0]));
    // The lazy match stops at the first closing tag. The dot does not match a line break, so the
    // whole bar must stand on one line of the page.
    const QRegularExpression reNav("<p class=\"nav\">(.*?)</p>");
    for (const QString& sPage : asPages) {
        const QRegularExpressionMatch m = reNav.match(ReadHelp(sPage));
        ASSERT_TRUE(m.hasMatch()) << qPrintable(sPage) << " has no navigation bar";
        for (const QString& sOther : asPages)
            EXPECT_TRUE(m.captured(1).contains("href=\"" + sOther + "\"")) << qPrintable(sPage) << " leaves out " << qPrintable(sOther);
    }
}

// The pages share one style sheet; the help window must find and apply it
// (the heading's size and colour come only from there).
TEST(HelpManual, HelpWindowAppliesTheSharedStyleSheet)
{
    for (const char* sz : g_aszHelpPages) {
        QTextBrowser browser;
        // The qrc address gives the browser a base from which the page's relative style sheet link
        // resolves; setting the text alone would leave it without one.
        browser.setSource(QUrl(QString("qrc:/help/") + sz));
        // Ordinary paragraphs have heading level 0, so the walk stops at the first h1, or at an
        // invalid block when the page has none.
        QTextBlock block = browser.document()->begin();
        while (block.isValid() && block.blockFormat().headingLevel() != 1) block = block.next();
        ASSERT_TRUE(block.isValid()) << sz << " has no heading";
        const QTextCharFormat fmt = block.begin().fragment().charFormat();
        // fontPointSize() is 0 when no point size is set, so the sheet must give the heading's
        // size in points, not pixels.
        EXPECT_EQ(fmt.fontPointSize(), 16.0) << sz;
        EXPECT_EQ(fmt.foreground().color(), QColor("#2a2622")) << sz;
    }
}

}  // namespace

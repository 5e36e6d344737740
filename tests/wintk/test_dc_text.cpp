// Text on a device context: alignment, opaque cells, rotation, metrics and
// the face fallback; printer device capabilities.
#include <gtest/gtest.h>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include "wintk/dc.h"
#include "wintk/font.h"
#include "wintk/printerdc.h"

namespace {

// Bounding box of the non-white pixels.
sRect Ink(const QImage& img)
{
    // Starts inside out, so the first inked pixel sets all four edges. An image without ink keeps
    // right and bottom at -1, to the left of and above the other edges.
    sRect rc{img.width(), img.height(), -1, -1};
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (x < rc.left) rc.left = x;
                if (y < rc.top) rc.top = y;
                // Right and bottom are exclusive, so right - left is the width of the ink.
                if (x + 1 > rc.right) rc.right = x + 1;
                if (y + 1 > rc.bottom) rc.bottom = y + 1;
            }
    return rc;
}

sLogFont Record(int nHeight, const char* szFace, int nEscapement = 0)
{
    sLogFont lf;
    // Zeroes the fields not set below. It also ends the face name, since strncpy adds no
    // terminator when the name fills all 31 characters.
    std::memset(&lf, 0, sizeof lf);
    lf.nHeight = nHeight;
    // Both angles are in tenths of a degree, so 900 is a quarter turn.
    lf.nEscapement = lf.nOrientation = nEscapement;
    std::strncpy(lf.szFaceName, szFace, 31);
    return lf;
}

class DCText : public ::testing::Test {
protected:
    DCText() : m_Image(200, 120, QImage::Format_RGB32), m_Font(Record(-20, "DejaVu Sans")) { m_Image.fill(Qt::white); }
    QImage m_Image;
    cFont m_Font;
};

struct sAlignCase {
    unsigned nAlign;
    const char* szName;
};

TEST_F(DCText, AlignmentPlacesTheTextCellAroundTheReferencePoint)
{
    const sAlignCase aCases[] = {
        {TA_LEFT | TA_TOP, "left top"},   {TA_RIGHT | TA_TOP, "right top"},
        {TA_CENTER | TA_TOP, "centre top"}, {TA_LEFT | TA_BASELINE, "left baseline"},
        {TA_LEFT | TA_BOTTOM, "left bottom"},
    };
    const int x = 100, y = 60;
    for (const sAlignCase& c : aCases) {
        m_Image.fill(Qt::white);
        cDC dc(&m_Image);
        dc.SelectFont(&m_Font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(c.nAlign);
        // Measured after the font is selected, because the extent and the metrics belong to the
        // current font.
        sSize size = dc.GetTextExtent("HHHH");
        sTextMetric tm;
        dc.GetTextMetrics(tm);
        ASSERT_GT(size.cx, 20);
        ASSERT_EQ(size.cy, tm.nHeight);
        dc.TextOut(x, y, "HHHH");
        // Works out where the cell's left edge must be: right-aligned text ends at x, centred text
        // has half its width on either side, and otherwise the cell starts at x.
        sRect rc = Ink(m_Image);
        // The ink of capitals lies within the cell, close to its edges.
        int nCellLeft = (c.nAlign & TA_HORZMASK) == TA_RIGHT    ? x - size.cx
                        : (c.nAlign & TA_HORZMASK) == TA_CENTER ? x - size.cx / 2
                                                                : x;
        // Brings each vertical mode to a baseline: y itself, y less the descent when y is the
        // cell's bottom, or y plus the ascent when it is the top.
        int nBaseline = (c.nAlign & TA_VERTMASK) == TA_BASELINE ? y
                        : (c.nAlign & TA_VERTMASK) == TA_BOTTOM ? y - tm.nDescent
                                                                : y + tm.nAscent;
        EXPECT_GE(rc.left, nCellLeft) << c.szName;
        // A few pixels of slack here and on the right allow for the blank margin that a letter
        // keeps inside its cell.
        EXPECT_LE(rc.left, nCellLeft + 4) << c.szName;
        EXPECT_LE(rc.right, nCellLeft + size.cx) << c.szName;
        EXPECT_GE(rc.right, nCellLeft + size.cx - 5) << c.szName;
        // The ink's bottom is exclusive, so with the baseline at 60 the last inked row is 59.
        EXPECT_EQ(rc.bottom, nBaseline) << c.szName << ": capitals sit on the baseline";
    }
}

TEST_F(DCText, OpaqueModeFillsTheCellWithTheBackgroundColour)
{
    cDC dc(&m_Image);
    dc.SelectFont(&m_Font);
    dc.SetBkColor(MakeRGB(0, 0, 255));
    dc.SetTextColor(MakeRGB(255, 0, 0));
    // Neither background mode nor alignment is set: the defaults are opaque, with the reference
    // point at the cell's top left corner.
    dc.TextOut(10, 10, "Ab");
    sSize size = dc.GetTextExtent("Ab");
    EXPECT_EQ(m_Image.pixel(10, 10) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(m_Image.pixel(10 + size.cx - 1, 10 + size.cy - 1) & 0xFFFFFF, 0x0000FFu);
    // The first column past the measured width stays white, so the filled cell is exactly as wide
    // as GetTextExtent says.
    EXPECT_EQ(m_Image.pixel(10 + size.cx, 10) & 0xFFFFFF, 0xFFFFFFu);
    // Red ink inside.
    bool bRed = false;
    // Looks for pure red only; pixels blended at the glyph edges do not count, and one fully
    // covered pixel is enough.
    for (int yy = 10; yy < 10 + size.cy; yy++)
        for (int xx = 10; xx < 10 + size.cx; xx++) bRed |= (m_Image.pixel(xx, yy) & 0xFFFFFF) == 0xFF0000u;
    EXPECT_TRUE(bRed);
}

TEST_F(DCText, EscapementTurnsTheText)
{
    struct sCase {
        int nEscapement;
        const char* szName;
    } aCases[] = {{-900, "running down"}, {900, "running up"}};
    for (const sCase& c : aCases) {
        m_Image.fill(Qt::white);
        cFont turned(Record(-20, "DejaVu Sans", c.nEscapement));
        cDC dc(&m_Image);
        dc.SelectFont(&turned);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(100, 60, "HHHHHH");
        sRect rc = Ink(m_Image);
        // Six capitals in a row are much longer than one is high, so a turned line must be clearly
        // taller than wide.
        EXPECT_GT(rc.bottom - rc.top, 2 * (rc.right - rc.left)) << c.szName;
        if (c.nEscapement < 0) {
            // The text starts at the reference point and runs down from it, with its cell to the
            // left of x = 100.
            EXPECT_GE(rc.top, 60) << c.szName;
            EXPECT_LE(rc.right, 100) << c.szName << ": the cell's top faces right";
        } else {
            EXPECT_LE(rc.bottom, 60) << c.szName;
            // Turned the other way, the cell's top faces left, so the reference point is at the
            // lower left and the ink lies to its right.
            EXPECT_GE(rc.left, 100) << c.szName;
        }
    }
}

TEST(DCFonts, HeightsFollowTheRecordAndMissingFacesFallBack)
{
    // A tiny image will do, because this test only asks for measurements and draws nothing.
    QImage img(10, 10, QImage::Format_RGB32);
    cDC dc(&img);
    cFont em(Record(-30, "DejaVu Sans")), cell(Record(30, "DejaVu Sans"));
    sTextMetric tm;
    dc.SelectFont(&em);
    dc.GetTextMetrics(tm);
    // The cell height includes the internal leading; taking it off leaves the character height
    // that a negative record asks for.
    EXPECT_EQ(tm.nHeight - tm.nInternalLeading, 30) << "negative: the character height";
    EXPECT_GT(tm.nAveCharWidth, 0);
    dc.SelectFont(&cell);
    dc.GetTextMetrics(tm);
    // A size fitted to a whole cell may round, so one pixel either way is accepted.
    EXPECT_NEAR(tm.nHeight, 30, 1) << "positive: the cell height";

    char szFace[32];
    dc.GetTextFace(szFace, sizeof szFace);
    EXPECT_STREQ(szFace, "DejaVu Sans");
    cFont missing(Record(-12, "No Such Face Anywhere"));
    dc.SelectFont(&missing);
    dc.GetTextFace(szFace, sizeof szFace);
    EXPECT_STRNE(szFace, "No Such Face Anywhere");
    EXPECT_STRNE(szFace, "");
    sLogFont fixed;
    SystemFixedFontRecord(fixed);
    EXPECT_STREQ(szFace, fixed.szFaceName) << "the system fixed-pitch font stands in";
    EXPECT_GT(dc.GetTextExtent("W").cx, 0) << "and it draws";
}

TEST(DCPrinter, PdfPrinterReportsPageGeometryAndRunsItsDocument)
{
    // The process id in the name keeps test runs going on at the same time from sharing one file.
    const std::string sPath =
        (std::filesystem::temp_directory_path() / ("vantel_dc_" + std::to_string(::getpid()) + ".pdf")).string();
    for (unsigned bLandscape : {0u, 1u}) {
        cPrinterDC* pDC = CreatePdfPrinter(sPath.c_str(), bLandscape);
        ASSERT_NE(pDC, nullptr);
        EXPECT_FALSE(pDC->IsDisplay());
        EXPECT_EQ(pDC->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        EXPECT_EQ(pDC->DpiX(), 600);
        // At 600 dots per inch, a quarter inch is 150 dots.
        EXPECT_EQ(pDC->GetDeviceCaps(PHYSICALOFFSETX), 150) << "a quarter inch";
        EXPECT_EQ(pDC->GetDeviceCaps(PHYSICALOFFSETY), 150);
        const int w = pDC->GetDeviceCaps(PHYSICALWIDTH), h = pDC->GetDeviceCaps(PHYSICALHEIGHT);
        // The printable width is the page less the 150-dot margin on both sides.
        EXPECT_EQ(pDC->GetDeviceCaps(HORZRES), w - 300);
        EXPECT_EQ(pDC->GetDeviceCaps(VERTRES), h - 300);
        // Landscape swaps the page's sides, so the 210 mm side is measured by VERTSIZE there and
        // by HORZSIZE in portrait.
        EXPECT_EQ(bLandscape ? w > h : h > w, true) << "landscape " << bLandscape;
        // A4 is 210 mm across; the printable part half an inch less.
        EXPECT_NEAR(pDC->GetDeviceCaps(bLandscape ? VERTSIZE : HORZSIZE), 210 - 13, 1);

        // The calls must nest: StartDoc, then StartPage and EndPage for each page, then EndDoc.
        // Calls out of turn return 0 and do not disturb the document, as the checks below go on to
        // show.
        EXPECT_EQ(pDC->StartPage(), 0u) << "no page before the document";
        ASSERT_EQ(pDC->StartDoc("test"), 1u);
        EXPECT_EQ(pDC->StartDoc("again"), 0u);
        for (int nPage = 0; nPage < 2; nPage++) {
            ASSERT_EQ(pDC->StartPage(), 1u);
            EXPECT_EQ(pDC->TextOut(100, 100, "page"), 1u);
            ASSERT_EQ(pDC->EndPage(), 1u);
        }
        EXPECT_EQ(pDC->EndPage(), 0u) << "no page open";
        EXPECT_EQ(pDC->EndDoc(), 1u);
        // Counts the two pages ended in the loop; the refused EndPage adds nothing, and the count
        // can still be read after EndDoc.
        EXPECT_EQ(pDC->PagesEnded(), 2u);
        // The context is deleted before the file is measured and removed, so the printer is
        // finished with it by then and the next pass can use the same path.
        delete pDC;
        EXPECT_GT(std::filesystem::file_size(sPath), 0u);
        std::filesystem::remove(sPath);
    }
    EXPECT_EQ(CreatePdfPrinter("", 0), nullptr);
}

}  // namespace

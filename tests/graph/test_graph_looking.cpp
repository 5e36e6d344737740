// Ways of looking at the data: logarithmic axes, round tick values, the
// legend inside the plot and the export scale, judged on the screen's
// pixels, the status bar, the settings file and the exported pictures.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "graph/axis_ticks.h"
#include "graph/graph_image.h"
#include "graph/graph_print.h"
#include "graph/kurvo_dialogs.h"
#include "graph/kurvo_frame_fixture.h"
#include "graphio/test_bmp_gif_helpers.h"
#include "program/settings_file.h"
#include "support/pdf_text.h"
#include "wintk/bitmap.h"
#include "wintk/listbox.h"
#include "support/modal_dialog.h"

namespace {

// The click takes the dialog's own OK path, so its field checks run and a refused value leaves the
// dialog open. Nothing happens if the dialog has no OK button.
void ClickOk(QDialog* p)
{
    if (auto* b = Control<QAbstractButton>(p, IDOK)) b->click();
}

// bVert picks the axis, 0 for horizontal and 1 for vertical. The labels keep the order in which
// TickMarks fills the array, so the tests can take front() as the low end of the axis and back()
// as the high end.
std::vector<std::string> TickLabels(const cKurvoBox& b, unsigned bVert)
{
    cKurvoBox::sTickMark a[kMaxAxisTicks];
    const unsigned n = b.TickMarks(bVert, a, kMaxAxisTicks);
    std::vector<std::string> as;
    for (unsigned i = 0; i < n; ++i) {
        // Blanks at the end of a label are cut off so that the expected lists can hold bare
        // numbers. A label of nothing but blanks stays in the result as an empty string, which
        // keeps one entry per tick.
        std::string s = a[i].szLabel;
        while (!s.empty() && s.back() == ' ') s.pop_back();
        as.push_back(s);
    }
    return as;
}

class GraphLooking : public cKurvoFrameFixture {
protected:
    // A red column of pixels around (x, y) of the picture: a drawn point.
    static bool RedNear(const QImage& img, int x, int y)
    {
        // The margin around the computed position absorbs rounding in PixelX and PixelY. It tests
        // for red only, so the data set under test has to be drawn in red.
        return RedPixels(img, {x - 2, y - 2, x + 3, y + 3}) > 0;
    }
};

TEST_F(GraphLooking, LogarithmicAxisDrawsDecadesAndLeavesOutWhatHasNoPlace)
{
    // Points 2 and 3, at -5 and 0, have no logarithm; the other four do. A scatter plot draws no
    // connecting lines, so red in a point's column can only come from its own marker.
    AddSet({1, 2, 3, 4, 5, 6}, {0.01f, 1, -5, 0, 100, 1e4f}, "decades", MakeRGB(255, 0, 0), GT_SCATTER);
    // Through Reformat Plot, as the user turns it on.
    OnModal([](QDialog* p) {
        if (auto* c = Control<QCheckBox>(p, 15026)) c->setChecked(true);
        if (auto* e = Control<QLineEdit>(p, 15017)) e->setText("0.001");
        if (auto* e = Control<QLineEdit>(p, 15018)) e->setText("100000");
        ClickOk(p);
    });
    // The dialog is modal and returns only once it is closed, so the handler that fills it in has
    // to be set up before this call.
    RunKurvoDialog(KURVO_DLG_REFORMAT_PLOT, &Box());
    ASSERT_EQ(Box().m_bLogY, 1u);
    ASSERT_EQ(Box().m_bLogX, 0u);
    // From 0.001 to 100000 is 10^-3 to 10^5, eight decades and so nine labels, both ends included.
    EXPECT_EQ(TickLabels(Box(), 1),
              (std::vector<std::string>{"0.001", "0.01", "0.1", "1", "10", "100", "1000", "10000", "100000"}));
    // The decades are evenly spaced on screen.
    const int y1 = Box().PixelY(1, nullptr), y100 = Box().PixelY(100, nullptr), y1e4 = Box().PixelY(1e4, nullptr);
    // 1 to 100 and 100 to 10000 are two decades each, so they must cover the same height. One
    // pixel of difference is allowed for rounding.
    EXPECT_NEAR(y1 - y100, y100 - y1e4, 1);
    const QImage img = Picture();
    const DataSet* p = Box().GetDataSet(1);
    for (std::uint32_t i : {0u, 1u, 4u, 5u})
        EXPECT_TRUE(RedNear(img, Box().PixelX(p->X(i)), Box().PixelY(p->m_pfY[i], p))) << "point " << i;
    // The two points at or below zero are nowhere: no red in their columns.
    for (std::uint32_t i : {2u, 3u}) {
        const int x = Box().PixelX(p->X(i));
        // The whole height of the plot is searched, so a marker pushed to the top or bottom edge
        // instead of being left out would be found too.
        EXPECT_EQ(RedPixels(img, {x - 3, Box().m_rcPlot.top, x + 4, Box().m_rcPlot.bottom}), 0) << "point " << i;
    }
    EXPECT_EQ(Status(1), "2 points at or below zero left out on the logarithmic axis");
}

TEST_F(GraphLooking, LinesBreakAtPointsALogAxisCannotShow)
{
    AddSet({1, 2, 3, 4, 5}, {10, 100, -1, 100, 10}, "broken");
    // The first argument is for the horizontal axis, the second for the vertical one.
    Box().SetLogAxes(0, 1);
    const QImage img = Picture();
    const DataSet* p = Box().GetDataSet(1);
    // Drawn between points 0 and 1 and between 3 and 4, nothing across 2.
    const int xA = (Box().PixelX(1) + Box().PixelX(2)) / 2, xGap = Box().PixelX(3);
    const sRect& rc = Box().m_rcPlot;
    // xA lies halfway between two points, where only the connecting line can leave red.
    EXPECT_GT(RedPixels(img, {xA - 1, rc.top, xA + 2, rc.bottom}), 0);
    // The neighbours of the missing point are both at 100, so a line joining them directly would
    // cross this column and be counted.
    EXPECT_EQ(RedPixels(img, {xGap - 1, rc.top, xGap + 2, rc.bottom}), 0);
    (void)p;
    EXPECT_EQ(Status(1), "1 point at or below zero left out on the logarithmic axis");
}

TEST_F(GraphLooking, AutoRangeOnALogAxisSpansThePositiveValues)
{
    // Each axis goes out to whole decades around its own positive values: x from 0.02 to 300 gives
    // 0.01 to 1000, y from 0.5 to 2000 gives 0.1 to 10000. The -3 and the -2 play no part.
    AddSet({-3, 0.02f, 7, 300}, {5, 0.5f, -2, 2000});
    Box().SetLogAxes(1, 1);
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    EXPECT_FLOAT_EQ(Box().m_fMinX, 0.01f);
    EXPECT_FLOAT_EQ(Box().m_fMaxX, 1000);
    EXPECT_FLOAT_EQ(Box().m_fMinY, 0.1f);
    EXPECT_FLOAT_EQ(Box().m_fMaxY, 10000);
    // Zooming on a log axis works in decades: a notch keeps the ratio.
    const double dRatio = std::log10(Box().m_fMaxX / Box().m_fMinX);
    Wheel(Centre().x, Centre().y, 120);
    // The range spans five decades before the notch, 0.01 to 1000, and 0.8 of that, four decades,
    // after it.
    EXPECT_NEAR(std::log10(Box().m_fMaxX / Box().m_fMinX), 0.8 * dRatio, 1e-3);
}

TEST_F(GraphLooking, PrintedLogAxisHasItsDecadesAndKeepsTheWindowsTicks)
{
    AddSet({1, 2, 3}, {1, 1000, 1e6f}, "growth");
    Box().SetLogAxes(0, 1);
    // Printing works on the same box as the window, so the labels are taken beforehand and
    // compared again after the page is done.
    const std::vector<std::string> asScreen = TickLabels(Box(), 1);
    imgtest::cScratchDir dir;
    const std::string sPdf = dir.Path("log.pdf");
    cScriptedPlatform platform;
    platform.AnswerPrintDialog(sPdf);
    ASSERT_EQ(PrintGraph(&Box()), 1u);
    std::vector<std::string> asWords;
    for (const sPdfWord& w : PageWordBoxes(sPdf, 1)) asWords.push_back(w.sText);
    // On paper the decades are written with exponents, 1e3 where the screen has 1000. The last
    // word is the data set's label in the legend.
    for (const char* sz : {"1", "1e3", "1e6", "growth"})
        EXPECT_NE(std::find(asWords.begin(), asWords.end(), sz), asWords.end()) << sz;
    EXPECT_EQ(TickLabels(Box(), 1), asScreen) << "the window's ticks are its own again";
}

TEST_F(GraphLooking, ReformatPlotRefusesALogAxisThroughZero)
{
    OnModal([](QDialog* p) {
        if (auto* c = Control<QCheckBox>(p, 15025)) c->setChecked(true);
        if (auto* e = Control<QLineEdit>(p, 15014)) e->setText("0");
        // The message box comes up inside this click, so its answer must already be queued when
        // the dialog runs. The Cancel that follows is what lets RunKurvoDialog return.
        ClickOk(p);
        // A refused field keeps the dialog open on it.
        if (auto* b = Control<QAbstractButton>(p, IDCANCEL)) b->click();
    });
    cScriptedPlatform platform;
    platform.AnswerMessageBox(IDOK);
    RunKurvoDialog(KURVO_DLG_REFORMAT_PLOT, &Box());
    ASSERT_EQ(platform.Messages().size(), 1u);
    EXPECT_EQ(platform.Messages()[0], "ERROR: your \"min horz tick\" value must be above 0 on a logarithmic axis");
    // The check box was ticked, but a refused dialog must leave the axis linear.
    EXPECT_EQ(Box().m_bLogX, 0u);
}

TEST_F(GraphLooking, RoundTickValuesWidenTheRangeAndAreKeptInTheSettings)
{
    AddSet({0.13f, 1, 2.86f}, {-1.23f, 0.4f, 1.23f});
    // The Part's ticks: evenly from one end of the range to the other.
    const std::vector<std::string> asPlain = TickLabels(Box(), 0);
    // front() and back() on an empty vector are undefined, so the test has to stop here if there
    // are no labels.
    ASSERT_FALSE(asPlain.empty());
    EXPECT_EQ(asPlain.front(), "0.13");
    EXPECT_EQ(asPlain.back(), "2.86");
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_ROUNDTICKS), 0u);
    ASSERT_EQ(Menu().Activate(IDM_KURVO_ROUNDTICKS), 1u);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_ROUNDTICKS), 1u);
    // With ticks 0.5 apart, 0.13 to 2.86 widens to 0 to 3, and -1.23 to 1.23 widens to -1.5 to
    // 1.5.
    EXPECT_FLOAT_EQ(Box().m_fMinX, 0);
    EXPECT_FLOAT_EQ(Box().m_fMaxX, 3);
    EXPECT_FLOAT_EQ(Box().m_fMinY, -1.5f);
    EXPECT_FLOAT_EQ(Box().m_fMaxY, 1.5f);
    EXPECT_EQ(TickLabels(Box(), 0), (std::vector<std::string>{"0", "0.5", "1", "1.5", "2", "2.5", "3"}));
    EXPECT_EQ(TickLabels(Box(), 1).front(), "-1.5");
    EXPECT_EQ(TickLabels(Box(), 1).back(), "1.5");
    // The grid lines are drawn at those values.
    ASSERT_EQ(Menu().Activate(IDM_KURVO_GRID), 1u);
    const QImage img = Picture();
    for (double d : {-1.0, -0.5, 0.5, 1.0}) {
        const int y = Box().PixelY(d, nullptr);
        // The sample is taken three pixels inside the left edge, clear of the plot's border. The
        // pixel three rows further down must not be black, which shows that this is a thin line
        // and not a dark area.
        EXPECT_EQ(img.pixel(Box().m_rcPlot.left + 3, y), qRgb(0, 0, 0)) << d;
        EXPECT_NE(img.pixel(Box().m_rcPlot.left + 3, y + 3), qRgb(0, 0, 0)) << d;
    }

    // The default passed in is the opposite of the expected value, here and in the reads below, so
    // a missing entry cannot pass for a stored one.
    EXPECT_EQ(ReadSettingFlag("round-ticks", 0), 1u);
    // A graph window opened later starts with them.
    cKurvo other;
    GraphFormat fmt = CalculatorGraphFormat();
    ASSERT_EQ(other.Create(&fmt, 10, 10, 500, 400, 1), 1u);
    EXPECT_EQ(other.m_pBox->m_bRoundTicks, 1u);
    EXPECT_EQ(other.GetMenu()->IsChecked(IDM_KURVO_ROUNDTICKS), 1u);
    // The other lines of the file stay.
    {
        // The stream is a temporary that closes at the end of the statement, so the line is in the
        // file before the next menu command writes its setting.
        std::ofstream(SettingsFilePath(), std::ios::app) << "keep-memory 0\n";
    }
    ASSERT_EQ(Menu().Activate(IDM_KURVO_ROUNDTICKS), 1u);
    EXPECT_EQ(ReadSettingFlag("round-ticks", 1), 0u);
    EXPECT_EQ(ReadSettingFlag("keep-memory", 1), 0u);
}

TEST_F(GraphLooking, LegendInsideSitsInThePlotsTopRightCornerOnScreen)
{
    AddSet({0, 10}, {0, 10}, "rising");
    AddSet({0, 10}, {10, 0}, "falling", MakeRGB(0, 0, 255));
    // This is a copy, unlike the reference rcPlot below, because the menu command changes m_rcPlot
    // in place.
    const sRect rcBand = Box().m_rcPlot;
    ASSERT_EQ(Menu().Activate(IDM_KURVO_LEGENDINSIDE), 1u);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_LEGENDINSIDE), 1u);
    const sRect& rcPlot = Box().m_rcPlot;
    // No band below: the plot reaches further down.
    EXPECT_GT(rcPlot.bottom, rcBand.bottom);
    const sRect rcList = Box().m_pLegendList->WindowRect();
    const sRect rcBox = Box().WindowRect();
    // Subtracting the box's origin puts the list's rectangle into the box's own coordinates, where
    // it can be compared with m_rcPlot.
    const int nLeft = rcList.left - rcBox.left, nTop = rcList.top - rcBox.top;
    const int nRight = rcList.right - rcBox.left;
    EXPECT_GT(nLeft, (rcPlot.left + rcPlot.right) / 2);
    EXPECT_LE(nRight, rcPlot.right + 2);
    EXPECT_LT(nTop, (rcPlot.top + rcPlot.bottom) / 2);
    EXPECT_GE(nTop, rcPlot.top - 2);
    EXPECT_EQ(Box().m_pLegendList->Count(), 2);
}

TEST_F(GraphLooking, LegendInsideInPicturesAndOnThePrintedPage)
{
    AddSet({0, 10}, {1, 1}, "level");
    Box().m_nImageWidth = 400;
    Box().m_nImageHeight = 300;
    // The legend's line sample is the only red in the picture's top quarter.
    for (unsigned bInside : {0u, 1u}) {
        SCOPED_TRACE(bInside);
        Box().SetLegendInside(bInside);
        // The caller owns the returned bitmap, hence the delete at the end of each pass.
        cBitmap* pBitmap = RenderGraphBitmap(Box(), 400, 300);
        ASSERT_NE(pBitmap, nullptr);
        const QImage img = pBitmap->Image()->convertToFormat(QImage::Format_RGB32);
        // The two areas are the top right and the bottom left of the 400 by 300 picture, where the
        // legend's sample lies when it is inside the plot and when it is in the band below.
        const int nTop = RedPixels(img, {200, 0, 400, 75});
        const int nBottom = RedPixels(img, {0, 260, 100, 300});
        if (bInside) {
            EXPECT_GT(nTop, 20);
            EXPECT_EQ(nBottom, 0);
        } else {
            EXPECT_EQ(nTop, 0);
            EXPECT_GT(nBottom, 20);
        }
        delete pBitmap;
        // Lays the box out for its window size again after the 400 by 300 picture, ready for the
        // next pass and for printing.
        Box().OnSize(Box().ClientWidth(), Box().ClientHeight());
    }
    // Printed: the legend's words in the upper half of the page.
    imgtest::cScratchDir dir;
    const std::string sPdf = dir.Path("inside.pdf");
    cScriptedPlatform platform;
    platform.AnswerPrintDialog(sPdf);
    // The loop ended with the legend inside, and that setting is what gets printed.
    ASSERT_EQ(PrintGraph(&Box()), 1u);
    const sPdfInfo info = PdfInfo(sPdf);
    bool bFound = false;
    for (const sPdfWord& w : PageWordBoxes(sPdf, 1))
        if (w.sText == "level") {
            bFound = true;
            EXPECT_LT(w.dBottom, info.dHeight / 2);
            EXPECT_GT(w.dLeft, info.dWidth / 2);
        }
    // Without this flag the test would pass if the word were not on the page at all, since the
    // position checks run only on a match.
    EXPECT_TRUE(bFound);
}

TEST_F(GraphLooking, ExportScaleMakesPngAndSvgFinerAndPngMayReach8000Pixels)
{
    AddSet({0, 10}, {0, 10}, "line");
    imgtest::cScratchDir dir;
    // nScaleItem is the index in the scale list: item 0 keeps the size, item 1 doubles it and item
    // 3 makes it four times as large. nWantW and nWantH are the typed size after scaling, so 250
    // by 100 with item 3 becomes 1000 by 400.
    struct sCase {
        const char* szName;
        unsigned nKind;
        const char* szWidth;
        const char* szHeight;
        int nScaleItem;     // -1: the dialog has no scale
        const char* szFile;
        int nWantW, nWantH;
    };
    const sCase aCases[] = {
        {"PNG twice as fine", IMAGE_PNG, "300", "200", 1, "s2.png", 600, 400},
        {"PNG at 8000 pixels", IMAGE_PNG, "8000", "400", 0, "wide.png", 8000, 400},
        {"SVG as it was", IMAGE_SVG, "250", "100", 0, "s1.svg", 250, 100},
        {"SVG four times as large", IMAGE_SVG, "250", "100", 3, "s4.svg", 1000, 400},
        {"BMP keeps its size", IMAGE_BMP, "300", "200", -1, "plain.bmp", 300, 200},
    };
    // Measured on the unscaled SVG and then used for the scaled one, so the 250 wide case has to
    // come first in the table.
    double dMmPerPixel = 0;
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        const std::string sPath = dir.Path(c.szFile);
        cScriptedPlatform platform;
        platform.AnswerFileDialog(sPath);
        OnModal([&](QDialog* p) {
            if (auto* e = Control<QLineEdit>(p, 15070)) e->setText(c.szWidth);
            if (auto* e = Control<QLineEdit>(p, 15072)) e->setText(c.szHeight);
            QComboBox* pScale = p->findChild<QComboBox*>("15075");
            // Checked both ways: PNG and SVG must offer the scale, BMP must not.
            EXPECT_EQ(pScale != nullptr, c.nScaleItem >= 0);
            if (pScale) pScale->setCurrentIndex(c.nScaleItem);
            ClickOk(p);
        });
        ASSERT_EQ(RunKurvoDialog(c.nKind == IMAGE_PNG ? KURVO_DLG_CREATE_PNG
                                 : c.nKind == IMAGE_SVG ? KURVO_DLG_CREATE_SVG
                                                        : KURVO_DLG_CREATE_BMP,
                                 &Box()),
                  1u);
        if (c.nKind == IMAGE_SVG) {
            std::ifstream in(sPath);
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string s = ss.str();
            // The page grows with the scale, the drawing's units stay.
            double dWidthMm = 0, dHeightMm = 0;
            const std::size_t n = s.find("<svg width=\"");
            ASSERT_NE(n, std::string::npos);
            ASSERT_EQ(std::sscanf(s.c_str() + n, "<svg width=\"%lfmm\" height=\"%lfmm\"", &dWidthMm, &dHeightMm), 2);
            if (c.nWantW == 250) dMmPerPixel = dWidthMm / 250;
            EXPECT_NEAR(dWidthMm, c.nWantW * dMmPerPixel, 0.01);
            EXPECT_NEAR(dHeightMm, c.nWantH * dMmPerPixel, 0.01);
            // The same 250 by 100 units are expected at both scales; only the size in millimetres
            // differs.
            EXPECT_NE(s.find("viewBox=\"0 0 250 100\""), std::string::npos) << s.substr(0, 400);
            continue;
        }
        IMGTEST_DECODE_OR_SKIP(d, sPath, "rgb");
        EXPECT_EQ(d.nWidth, c.nWantW);
        EXPECT_EQ(d.nHeight, c.nWantH);
        // The graph fills the finer picture: its rising red line reaches
        // the picture's right quarter.
        int nRed = 0;
        for (int y = 0; y < d.nHeight; ++y)
            for (int x = d.nWidth * 3 / 4; x < d.nWidth; ++x) {
                const std::uint8_t* q = d.aData.data() + 3 * ((std::size_t)y * d.nWidth + x);
                nRed += q[0] == 255 && q[1] == 0 && q[2] == 0;
            }
        // A drawing left at its unscaled width would fail here: 300 pixels wide in a 600 pixel
        // picture, it would end before the searched part begins at 450.
        EXPECT_GT(nRed, 0);
    }
}

TEST_F(GraphLooking, ExportSizesBeyondTheirLimitsAreRefused)
{
    struct sCase {
        unsigned nDialog;
        const char* szWidth;
        int nScaleItem;
        const char* szMessage;
    };
    // In the last case 4001 is an allowed width by itself, but doubled it makes 8002, so the
    // message names the scale and not the width.
    const sCase aCases[] = {
        {KURVO_DLG_CREATE_BMP, "1601", -1, "ERROR: your \"Width\" value was out of range (1 to 1600)"},
        {KURVO_DLG_CREATE_GIF, "2000", -1, "ERROR: your \"Width\" value was out of range (1 to 1600)"},
        {KURVO_DLG_CREATE_PNG, "8001", 0, "ERROR: your \"Width\" value was out of range (1 to 8000)"},
        {KURVO_DLG_CREATE_PNG, "4001", 1, "ERROR: your \"Scale\" value makes the picture larger than 8000 pixels"},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szWidth);
        cScriptedPlatform platform;
        platform.AnswerMessageBox(IDOK);
        OnModal([&](QDialog* p) {
            if (auto* e = Control<QLineEdit>(p, 15070)) e->setText(c.szWidth);
            if (c.nScaleItem >= 0)
                if (auto* b = Control<QComboBox>(p, 15075)) b->setCurrentIndex(c.nScaleItem);
            ClickOk(p);
            // After the refusal the dialog is still open and has to be cancelled, or
            // RunKurvoDialog would not return.
            if (auto* b = Control<QAbstractButton>(p, IDCANCEL)) b->click();
        });
        RunKurvoDialog(c.nDialog, &Box());
        ASSERT_EQ(platform.Messages().size(), 1u);
        EXPECT_EQ(platform.Messages()[0], c.szMessage);
        // The size is checked before a file name is asked for, so a refused export never gets as
        // far as the file dialog.
        EXPECT_TRUE(platform.Calls("FileDialog").empty());
    }
}

}  // namespace

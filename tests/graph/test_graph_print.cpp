// Printing the graph: page setup with its unit conversions, the page
// rectangle, and whole print jobs written to PDF files through the scripted
// printers, read back with pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "graph/graph_ids.h"
#include "graph/graph_print.h"
#include "graph/kurvobox.h"
#include "support/pdf_text.h"
#include "support/scripted_platform.h"
#include "wintk/basewindow.h"
#include "wintk/listbox.h"
#include "wintk/printabort.h"
#include "wintk/printerdc.h"

namespace {

// Compares whole words exactly, so a phrase has to be looked for word by word: "Printed Title" is
// found as "Printed" and "Title", and "1.5" does not match inside "11.5".
bool Has(const std::vector<std::string>& a, const std::string& s)
{
    for (const std::string& w : a)
        if (w == s) return true;
    return false;
}

// Sits in the unnamed namespace, where argument-dependent lookup from gtest's own templates does
// not find it; the tests therefore write EXPECT_TRUE(a == b) instead of EXPECT_EQ.
bool operator==(const sRect& a, const sRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A 600 dpi printer with the given printable area inside its paper.
sPrinterMetrics Printer(int nPhysW, int nPhysH, int nOffX, int nOffY, int nFarX, int nFarY)
{
    // The far border is not stored, it only shrinks the printable size: 5100 x 6600 paper with 25
    // pixels on each side gives 5050 x 6550 printable pixels, starting at offset (25, 25).
    return sPrinterMetrics{600, 600, nPhysW - nOffX - nFarX, nPhysH - nOffY - nFarY, nPhysW, nPhysH, nOffX, nOffY};
}

TEST(GraphPageRectTest, MarginsInPixelsAreNeverInsideTheUnprintableBorder)
{
    struct sCase {
        const char* szName;
        sPrinterMetrics m;
        // Left, top, right, bottom in thousandths of an inch; at 600 dpi a margin of 1000 is 600
        // pixels.
        int anMargin[4];
        // In device pixels counted from the corner of the printable area, not of the paper, so the
        // left and top borders are taken off both edges of their axis.
        sRect rcExpected;
    };
    // Margins are measured from the paper's edge and raised to the border where they are smaller.
    // In the uneven case 100 is 60 pixels: left rises to 100, giving 0, top stays 60, giving 60 -
    // 50 = 10, right rises to 300, giving 5100 - 300 - 100 = 4700, and bottom to 200, giving 6600
    // - 200 - 50 = 6350. In the mixed case only the bottom margin, 18 pixels, is raised, to 25.
    const sCase aCases[] = {
        // 1 inch at 600 dpi with a 25-pixel border: (600 - 25, 600 - 25).
        {"inch margins", Printer(5100, 6600, 25, 25, 25, 25), {1000, 1000, 1000, 1000}, {575, 575, 575 + 3900, 575 + 5400}},
        {"zero margins sit on the border", Printer(5100, 6600, 25, 25, 25, 25), {0, 0, 0, 0}, {0, 0, 5050, 6550}},
        // Unequal borders: each side is raised to its own.
        {"uneven borders", Printer(5100, 6600, 100, 50, 300, 200), {100, 100, 100, 100}, {0, 10, 4700, 6350}},
        {"mixed margins", Printer(5100, 6600, 25, 25, 25, 25), {500, 250, 2000, 30}, {275, 125, 275 + 3600, 125 + 6425}},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        sRect rc = GraphPageRect(c.m, c.anMargin);
        EXPECT_EQ(rc.left, c.rcExpected.left);
        EXPECT_EQ(rc.top, c.rcExpected.top);
        EXPECT_EQ(rc.right, c.rcExpected.right);
        EXPECT_EQ(rc.bottom, c.rcExpected.bottom);
    }
}

// A plot area in a titled frame, with one data set and a fixed range.
class GraphPrintTest : public ::testing::Test {
protected:
    // Declared before the box that is created as its child: members are destroyed in reverse
    // order, so m_Box goes before its parent window.
    cBaseWindow m_Frame;
    cKurvoBox m_Box;
    std::filesystem::path m_Dir;

    void SetUp() override
    {
        // Process id and test name keep runs going on at the same time, and the tests of one run,
        // out of each other's files.
        m_Dir = std::filesystem::temp_directory_path() /
                ("vantel_graphprint_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir);
        ASSERT_EQ(m_Frame.CreateTopLevel("Sine Study", 0, 0, 820, 640, 0, nullptr, nullptr, 0), 1u);
        ASSERT_EQ(m_Box.Create(&m_Frame, nullptr, 0, 0, 800, 600, IDC_KURVO_BOX), 1u);
        // Three ticks on each axis over 0..10 and 0..40 put the labels 0, 5, 10 and 0, 20, 40 on
        // the page, which the tests search for in the PDF.
        m_Box.SetFormat("Printed Title", "Seconds", 3, 3, 0.0f, 10.0f, 0.0f, 40.0f, 0, 0, MakeRGB(0, 0, 0),
                        MakeRGB(0, 0, 0), MakeRGB(255, 255, 255), nullptr, 1);
        // The smallest and largest of these, 1.5 and 12.5, are what the min and max columns of the
        // legend table must print.
        const float afY[] = {1.5f, 7.25f, 3.0f, 12.5f};
        const LineFormat fmt{GT_PLOT, MakeRGB(255, 0, 0), 1, 0, "alpha"};
        ASSERT_EQ(m_Box.AddDataLine(4, nullptr, afY, &fmt), 1u);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    std::string Pdf(const char* szName) const { return (m_Dir / szName).string(); }
};

TEST_F(GraphPrintTest, PrintedPageHoldsTitleTickLabelsAndLegendTable)
{
    const sRect rcScreen = m_Box.m_rcPlot;
    cScriptedPlatform platform;
    platform.AnswerPrintDialog(Pdf("graph.pdf"));
    EXPECT_EQ(PrintGraph(&m_Box), 1u);

    // One page, no page numbers, collation offered, owned by the plot area.
    EXPECT_EQ(platform.m_LastPrintRequest.pOwner, &m_Box);
    EXPECT_EQ(platform.m_LastPrintRequest.nMinPage, 1u);
    EXPECT_EQ(platform.m_LastPrintRequest.nMaxPage, 1u);
    EXPECT_EQ(platform.m_LastPrintRequest.nCopies, 1u);
    EXPECT_EQ(platform.m_LastPrintRequest.bLandscape, 0u);

    const sPdfInfo info = PdfInfo(Pdf("graph.pdf"));
    ASSERT_EQ(info.nPages, 1);
    EXPECT_LT(info.dWidth, info.dHeight);
    const std::vector<std::string> a = PageWords(Pdf("graph.pdf"), 1);
    for (const char* sz : {"Printed", "Title", "Seconds", "0", "5", "10", "20", "40", "line", "label", "min", "max",
                           "alpha", "1.5", "12.5"})
        EXPECT_TRUE(Has(a, sz)) << sz;

    // The window's layout is back, the frame enabled, the abort dialog gone.
    EXPECT_TRUE(m_Box.m_rcPlot == rcScreen);
    EXPECT_EQ(m_Frame.IsEnabled(), 1u);
    EXPECT_EQ(PrintAbortDialogOpen(), 0u);
}

TEST_F(GraphPrintTest, HiddenLegendPrintsNoTableAndThePlotReachesTheBottomMargin)
{
    // The axis label is the lowest line of the graph: with the legend shown
    // the table sits under it, hidden it stands on the bottom margin.
    double adLabelBottom[2] = {0, 0}, dPageHeight = 0;
    for (unsigned bLegend : {1u, 0u}) {
        m_Box.SetLegend(bLegend);
        const std::string sPdf = Pdf(bLegend ? "legend.pdf" : "nolegend.pdf");
        cScriptedPlatform platform;
        platform.AnswerPrintDialog(sPdf);
        EXPECT_EQ(PrintGraph(&m_Box), 1u);
        const std::vector<std::string> a = PageWords(sPdf, 1);
        EXPECT_TRUE(Has(a, "Title"));
        EXPECT_EQ(Has(a, "label"), bLegend != 0);
        EXPECT_EQ(Has(a, "alpha"), bLegend != 0);
        for (const sPdfWord& w : PageWordBoxes(sPdf, 1))
            if (w.sText == "Seconds") adLabelBottom[bLegend] = w.dBottom;
        dPageHeight = PdfInfo(sPdf).dHeight;
    }
    const double dMarginTop = dPageHeight - 72;   // the 1 inch bottom margin, in points
    // Word boxes are measured downwards from the top of the page. On a page 792 points high the
    // margin starts at 720: without the legend the label must end between 712 and 721, with it
    // before 708.
    EXPECT_GT(adLabelBottom[0], dMarginTop - 8);
    EXPECT_LE(adLabelBottom[0], dMarginTop + 1);
    EXPECT_LT(adLabelBottom[1], dMarginTop - 12) << "the legend table takes the bottom of the page";
}

TEST_F(GraphPrintTest, LandscapeAsksTheDeviceForALandscapePage)
{
    m_Box.m_bLandscape = 1;
    cScriptedPlatform platform;
    platform.AnswerPrintDialog(Pdf("wide.pdf"));
    EXPECT_EQ(PrintGraph(&m_Box), 1u);
    EXPECT_EQ(platform.m_LastPrintRequest.bLandscape, 1u);
    const sPdfInfo info = PdfInfo(Pdf("wide.pdf"));
    ASSERT_EQ(info.nPages, 1);
    EXPECT_GT(info.dWidth, info.dHeight);
    // Laid out across the long side of the paper, text upright: the last
    // horizontal tick label stands beyond the short side's length.
    double dRightmost = 0;
    for (const sPdfWord& w : PageWordBoxes(Pdf("wide.pdf"), 1))
        if (w.sText == "10") dRightmost = std::max(dRightmost, w.dRight);
    // The height is now the short side. On a 792 by 612 point page a layout still made for
    // portrait would end before 612, while the landscape one reaches towards the right margin at
    // 720.
    EXPECT_GT(dRightmost, info.dHeight);
    const std::vector<std::string> a = PageWords(Pdf("wide.pdf"), 1);
    EXPECT_TRUE(Has(a, "Printed"));
    EXPECT_TRUE(Has(a, "alpha"));
}

TEST_F(GraphPrintTest, ThePageListsEveryDataSetAndTheWindowKeepsItsLayout)
{
    // Forty data sets need more than one column of the table.
    std::vector<std::string> aLabels{"alpha"};
    // Numbering starts at 2 because alpha, from SetUp, is the first set; the two-digit labels are
    // distinct words, which the searches below depend on.
    for (int i = 2; i <= 40; ++i) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "set%02d", i);
        aLabels.push_back(sz);
        const float afY[] = {(float)i, (float)(2 * i)};
        const LineFormat fmt{GT_PLOT, MakeRGB(0, 0, 255), 1, 0, sz};
        ASSERT_EQ(m_Box.AddDataLine(2, nullptr, afY, &fmt), 1u);
    }
    QWidget* pList = m_Box.m_pLegendList->m_hWnd;
    const QRect rcList = pList->geometry();
    const sRect rcPlot = m_Box.m_rcPlot;
    // Whenever events are pumped during the job, the window may repaint:
    // its layout and its legend list must be its own then.
    int nSeen = 0, nMoved = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++nSeen;
        if (pList->geometry() != rcList || !(m_Box.m_rcPlot == rcPlot)) ++nMoved;
    });
    // An interval of 0 fires on each pass of the event loop, so the layout is sampled at the
    // moments a repaint could happen. The checks wait until the timer has stopped.
    watch.start(0);
    cScriptedPlatform platform;
    platform.AnswerPrintDialog(Pdf("many.pdf"));
    EXPECT_EQ(PrintGraph(&m_Box), 1u);
    watch.stop();
    // Without this check a job that pumped no events would pass with nMoved at 0, having compared
    // nothing.
    EXPECT_GT(nSeen, 0);
    EXPECT_EQ(nMoved, 0);

    const std::vector<std::string> a = PageWords(Pdf("many.pdf"), 1);
    for (const std::string& sLabel : aLabels) EXPECT_TRUE(Has(a, sLabel)) << sLabel;
    // The rows stay inside the page: the lowest label is above the margin.
    double dLowest = 0;
    const std::vector<sPdfWord> aWords = PageWordBoxes(Pdf("many.pdf"), 1);
    for (const sPdfWord& w : aWords) dLowest = std::max(dLowest, w.dBottom);
    EXPECT_LE(dLowest, PdfInfo(Pdf("many.pdf")).dHeight - 72 + 1);
    // The table's columns stand side by side, each with its own header: no
    // label lies on another, set02 is under alpha, and the last set is in a
    // column to the right of the first, further down the list.
    std::vector<sPdfWord> aLabelBoxes, aHeaders;
    for (const sPdfWord& w : aWords) {
        if (std::find(aLabels.begin(), aLabels.end(), w.sText) != aLabels.end()) aLabelBoxes.push_back(w);
        if (w.sText == "label") aHeaders.push_back(w);
    }
    // Forty boxes for forty labels: a label printed twice, say in two columns, fails here before
    // the positions are compared.
    ASSERT_EQ(aLabelBoxes.size(), aLabels.size());
    EXPECT_GT(aHeaders.size(), 1u) << "one column only";
    for (std::size_t i = 0; i < aLabelBoxes.size(); ++i)
        for (std::size_t j = i + 1; j < aLabelBoxes.size(); ++j) {
            const sPdfWord &u = aLabelBoxes[i], &v = aLabelBoxes[j];
            // Word boxes of neighbouring rows touch: rows apart by half a box count as apart.
            const double dRowsApart = std::abs((u.dTop + u.dBottom) - (v.dTop + v.dBottom)) / 2;
            // Two boxes are apart if they do not overlap sideways or if their middles differ by at
            // least half a height: with boxes 10 high, tops at 100 and 110 pass, tops at 100 and
            // 103 in the same column do not.
            EXPECT_TRUE(u.dRight <= v.dLeft || v.dRight <= u.dLeft || dRowsApart >= (u.dBottom - u.dTop) / 2)
                << u.sText << " lies on " << v.sText;
        }
    auto BoxOf = [&](const std::string& s) {
        for (const sPdfWord& w : aLabelBoxes)
            if (w.sText == s) return w;
        return sPdfWord{};
    };
    EXPECT_NEAR(BoxOf("set02").dLeft, BoxOf("alpha").dLeft, 0.5);
    EXPECT_GT(BoxOf("set02").dTop, BoxOf("alpha").dTop);
    EXPECT_GT(BoxOf("set40").dLeft, BoxOf("alpha").dRight);
}

TEST_F(GraphPrintTest, CopiesAndCollationGiveOnePagePerCopyWhateverRangeCameBack)
{
    struct sCase {
        unsigned nFrom, nTo, nCopies, bCollate;
        int nPages;
    };
    // The page count follows the copies alone: the range 2 to 3 lies outside the single page and
    // still gives it, and three collated copies are three pages.
    const sCase aCases[] = {{0, 0, 1, 1, 1}, {2, 3, 1, 1, 1}, {0, 0, 3, 1, 3}, {2, 3, 2, 0, 2}};
    int i = 0;
    for (const sCase& c : aCases) {
        SCOPED_TRACE(i);
        // The index goes into the name, so each case reads its own file; the trace above has
        // already recorded the value before the increment.
        const std::string sPdf = Pdf(("copies" + std::to_string(i++) + ".pdf").c_str());
        cScriptedPlatform platform;
        platform.AnswerPrintDialog(sPdf, c.nFrom, c.nTo, c.nCopies, c.bCollate);
        EXPECT_EQ(PrintGraph(&m_Box), 1u);
        const sPdfInfo info = PdfInfo(sPdf);
        EXPECT_EQ(info.nPages, c.nPages);
        for (int p = 1; p <= info.nPages; p++) EXPECT_TRUE(Has(PageWords(sPdf, p), "alpha")) << p;
    }
}

TEST_F(GraphPrintTest, CancelledPrintDialogPrintsNothing)
{
    cScriptedPlatform platform;
    platform.CancelPrintDialog();
    // Cancelling returns 1, as a finished job does; 0 is what an aborted or failed one gives.
    EXPECT_EQ(PrintGraph(&m_Box), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(m_Dir));
    EXPECT_EQ(m_Frame.IsEnabled(), 1u);
}

TEST_F(GraphPrintTest, CancelInTheAbortDialogStopsAfterTheCurrentCopy)
{
    cScriptedPlatform platform;
    platform.AnswerPrintDialog(Pdf("aborted.pdf"), 0, 0, 3, 1);
    bool bFrameDisabled = false;
    std::string sDocName;
    // PrintGraph does not return until the job ends, so the click is queued beforehand and runs
    // when the job lets events through. Results go into locals that are checked afterwards.
    QTimer::singleShot(0, [&] {
        bFrameDisabled = m_Frame.IsEnabled() == 0;
        for (QWidget* p : QApplication::topLevelWidgets())
            if (p->objectName() == g_szPrintAbortName && p->isVisible()) {
                // The controls carry their numeric ids as object names, and the text is read as a
                // Qt property so that the control's class need not be known.
                for (QWidget* c : p->findChildren<QWidget*>())
                    if (c->objectName() == QString::number(IDC_PRINTABORT_DOC))
                        sDocName = c->property("text").toString().toStdString();
                if (QAbstractButton* b = p->findChild<QAbstractButton*>("2")) b->click();
            }
    });
    EXPECT_EQ(PrintGraph(&m_Box), 0u);
    EXPECT_TRUE(bFrameDisabled);
    EXPECT_EQ(sDocName, "Sine Study");
    EXPECT_EQ(PrintAborted(), 1u);
    EXPECT_EQ(m_Frame.IsEnabled(), 1u);
    EXPECT_EQ(PrintAbortDialogOpen(), 0u);
    // Of the three copies asked for, the one under way is finished and the file is completed, so
    // pdfinfo can still read it.
    EXPECT_EQ(PdfInfo(Pdf("aborted.pdf")).nPages, 1);
}

TEST_F(GraphPrintTest, DocumentThatCannotStartFailsAndRestoresTheFrame)
{
    const sRect rcScreen = m_Box.m_rcPlot;
    cScriptedPlatform platform;
    platform.AnswerPrintDialog(Pdf("no/such/folder/graph.pdf"));
    platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(PrintGraph(&m_Box), 0u);
    EXPECT_EQ(m_Frame.IsEnabled(), 1u);
    EXPECT_EQ(PrintAbortDialogOpen(), 0u);
    EXPECT_TRUE(m_Box.m_rcPlot == rcScreen);
    ASSERT_EQ(platform.Calls("MessageBox").size(), 1u);
    // The last line is the system's text for the error, which here comes from the missing folder.
    EXPECT_EQ(platform.Calls("MessageBox")[0].sText,
              "Could not write the file:\n " + Pdf("no/such/folder/graph.pdf") + "\n\nNo such file or directory");
    EXPECT_EQ(platform.Calls("MessageBox")[0].pOwner, &m_Box);
}

// Page setup: the dialog's units follow the locale; the orientation choice
// is off; Cancel changes nothing.
class GraphPageSetupTest : public GraphPrintTest {
protected:
    // Default-constructed, it holds the default locale as it was before the test body changes it.
    QLocale m_OldLocale;
    void TearDown() override
    {
        // The default locale belongs to the whole process and would otherwise carry over into
        // later tests.
        QLocale::setDefault(m_OldLocale);
        GraphPrintTest::TearDown();
    }
};

TEST_F(GraphPageSetupTest, MarginsGoThroughTheDialogInTheLocalesUnits)
{
    struct sCase {
        QLocale::Language eLanguage;
        QLocale::Territory eTerritory;
        unsigned bMetric;
        int nShownLeft;          // 1000 thousandths of an inch as shown
        int anAnswer[4];
        int anStored[4];
    };
    // Metric values are hundredths of a millimetre, 2540 to the inch. 1000 is shown as 2540; the
    // answers are stored as 2540 -> 1000, 2500 -> 984 (from 984.25) and 1270 -> 500. Inch values
    // pass unchanged.
    const sCase aCases[] = {
        {QLocale::English, QLocale::UnitedStates, 0, 1000, {500, 750, 1000, 1250}, {500, 750, 1000, 1250}},
        {QLocale::German, QLocale::Germany, 1, 2540, {2540, 2500, 0, 1270}, {1000, 984, 0, 500}},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.bMetric);
        QLocale::setDefault(QLocale(c.eLanguage, c.eTerritory));
        for (int& n : m_Box.m_anMargin) n = 1000;
        m_Box.m_bLandscape = 0;
        cScriptedPlatform platform;
        platform.AnswerPageSetup(c.anAnswer[0], c.anAnswer[1], c.anAnswer[2], c.anAnswer[3], 1);
        EXPECT_EQ(PageSetup(&m_Box), 1u);
        const sPageSetupRequest& r = platform.m_LastPageSetup;
        EXPECT_EQ(r.pOwner, &m_Box);
        EXPECT_EQ(r.bMetric, c.bMetric);
        EXPECT_EQ(r.bDisableOrientation, 1u);
        EXPECT_EQ(r.nLeft, c.nShownLeft);
        EXPECT_EQ(r.nBottom, c.nShownLeft);
        for (int i = 0; i < 4; i++) EXPECT_EQ(m_Box.m_anMargin[i], c.anStored[i]) << i;
        EXPECT_EQ(m_Box.m_bLandscape, 1u);
    }
}

TEST_F(GraphPageSetupTest, CancelKeepsMarginsAndOrientation)
{
    const int anBefore[4] = {1200, 800, 600, 400};
    for (int i = 0; i < 4; i++) m_Box.m_anMargin[i] = anBefore[i];
    m_Box.m_bLandscape = 1;
    cScriptedPlatform platform;
    platform.CancelPageSetup();
    EXPECT_EQ(PageSetup(&m_Box), 1u);
    for (int i = 0; i < 4; i++) EXPECT_EQ(m_Box.m_anMargin[i], anBefore[i]) << i;
    EXPECT_EQ(m_Box.m_bLandscape, 1u);
}

TEST_F(GraphPageSetupTest, NarrowPaperChosenClearsLandscape)
{
    m_Box.m_bLandscape = 1;
    cScriptedPlatform platform;
    platform.AnswerPageSetup(1000, 1000, 1000, 1000, 0);
    EXPECT_EQ(PageSetup(&m_Box), 1u);
    EXPECT_EQ(platform.m_LastPageSetup.bLandscape, 1u);
    EXPECT_EQ(m_Box.m_bLandscape, 0u);
}

}  // namespace

namespace {

// The plot area's popup commands reach page setup and printing.
TEST_F(GraphPrintTest, PopupCommandsOpenPageSetupAndThePrintDialog)
{
    struct sCase {
        unsigned nCommand;
        const char* szKind;
    };
    const sCase aCases[] = {{IDM_POPUP_PRINTSETUP, "PageSetup"}, {IDM_POPUP_PRINTGRAPH, "PrintDialog"}};
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szKind);
        cScriptedPlatform platform;
        // Cancelling ends each command at its dialog, so nothing is printed and just the opening
        // is checked.
        if (c.nCommand == IDM_POPUP_PRINTSETUP)
            platform.CancelPageSetup();
        else
            platform.CancelPrintDialog();
        m_Box.OnCommand(c.nCommand, 0);
        ASSERT_EQ(platform.Calls(c.szKind).size(), 1u);
        EXPECT_EQ(platform.Calls(c.szKind)[0].pOwner, &m_Box);
    }
}

}  // namespace

// Printing an edit box to PDF files through the scripted printers, read
// back with pdftotext.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include "support/pdf_text.h"
#include "support/scripted_platform.h"
#include "wintk/application.h"
#include "wintk/basewindow.h"
#include "wintk/editbox.h"
#include "wintk/printabort.h"
#include "wintk/printeditbox.h"

namespace {

// Prints an edit box to PDF files and reads the pages back to check which rows landed where. Fill
// writes numbered rows, and RowName and Rows build the same names for the expected result. A
// cScriptedPlatform, set up before PrintEditBox runs, answers the questions for the default
// printer and the print dialog with file paths. Since the number of lines on a page depends on the
// font, several tests first print everything through LinesPerPage and derive the expected rows
// from its result.
std::string RowName(int i)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "Row%03d", i);
    return sz;
}

// The end is excluded: Rows(0, 100) gives Row000 to Row099. With n lines a page, page p holds
// Rows((p - 1) * n, p * n) as long as it is full.
std::vector<std::string> Rows(int nFrom, int nTo)
{
    std::vector<std::string> a;
    for (int i = nFrom; i < nTo; i++) a.push_back(RowName(i));
    return a;
}

class PrintEditBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep the files of tests running side by side apart.
        m_sDir = std::filesystem::temp_directory_path() /
                 ("vantel_print_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_sDir);
        m_Parent.m_nStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        ASSERT_EQ(m_Parent.CreateTopLevel("Vantel", 0, 0, 400, 300, WS_VISIBLE, nullptr, nullptr, 0), 1u);
        ASSERT_EQ(m_Box.Create(&m_Parent, 0, 0, 300, 200, 0, 1003, 500000, 0), 1u);
        m_Box.SetFont("Courier New", 0, 90, 0, 0, 0, 0, 0, 1);
        // Three-inch top and bottom margins keep pages short.
        m_Box.m_anMargin[0] = 1000;
        // The indices run left, top, right, bottom in thousandths of an inch, so 3000 is three
        // inches.
        m_Box.m_anMargin[1] = 3000;
        m_Box.m_anMargin[2] = 1000;
        m_Box.m_anMargin[3] = 3000;
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::filesystem::remove_all(m_sDir);
    }
    // No line break follows the last row, since n - 1 breaks make n lines and one more would add
    // an empty line to the count.
    void Fill(int nLines)
    {
        std::string s;
        for (int i = 0; i < nLines; i++) s += RowName(i) + (i + 1 < nLines ? "\r\n" : "");
        m_Box.SetText(s.c_str());
        ASSERT_EQ(m_Box.GetLineCount(), (unsigned)nLines);
    }
    std::string Pdf(const char* szName) { return (m_sDir / szName).string(); }
    // Prints everything once and returns the lines per page it used.
    int LinesPerPage(int nLines)
    {
        // Lives only for this probe, so the calling test can set up its own platform afterwards.
        cScriptedPlatform platform;
        platform.AnswerDefaultPrinter(Pdf("probe_default.pdf"));
        platform.AnswerPrintDialog(Pdf("probe.pdf"));
        EXPECT_EQ(PrintEditBox(m_Box), 1u);
        // Every row is a single word, so the words on page 1 count its lines.
        std::vector<std::string> aFirst = PageWords(Pdf("probe.pdf"), 1);
        int nPages = PdfInfo(Pdf("probe.pdf")).nPages;
        // The dialog was offered the range before anything was printed, so the page count worked
        // out in advance has to match the pages really produced.
        EXPECT_EQ(platform.m_LastPrintRequest.nMaxPage, (unsigned)nPages);
        EXPECT_EQ(platform.m_LastPrintRequest.nToPage, (unsigned)nPages);
        EXPECT_EQ(platform.m_LastPrintRequest.nFromPage, 1u);
        EXPECT_EQ(platform.m_LastPrintRequest.nMinPage, 1u);
        EXPECT_EQ(platform.m_LastPrintRequest.nCopies, 1u);
        EXPECT_EQ(platform.m_LastPrintRequest.bCollate, 1u);
        EXPECT_EQ(platform.m_LastPrintRequest.pOwner, &m_Box);
        return (int)aFirst.size();
    }

    // Declared first and so destroyed last, after the windows below.
    cApplication m_App{nullptr, "Vantel"};
    std::filesystem::path m_sDir;
    cBaseWindow m_Parent;
    cEditBox m_Box;
};

TEST_F(PrintEditBoxTest, EveryLineIsPrintedOnceInOrderAcrossThePages)
{
    Fill(100);
    int nPerPage = LinesPerPage(100);
    ASSERT_GT(nPerPage, 10);
    ASSERT_LT(nPerPage, 50) << "the margins should give several pages";
    int nPages = PdfInfo(Pdf("probe.pdf")).nPages;
    // Rounds up: at 40 lines a page, (100 + 39) / 40 gives 3 pages.
    EXPECT_EQ(nPages, (100 + nPerPage - 1) / nPerPage);
    std::vector<std::string> aAll;
    for (int p = 1; p <= nPages; p++) {
        std::vector<std::string> a = PageWords(Pdf("probe.pdf"), p);
        // Only the last page may be short.
        if (p < nPages) {
            EXPECT_EQ((int)a.size(), nPerPage) << "page " << p;
        }
        aAll.insert(aAll.end(), a.begin(), a.end());
    }
    EXPECT_EQ(aAll, Rows(0, 100));
    EXPECT_EQ(m_Parent.IsEnabled(), 1u);
    EXPECT_EQ(PrintAbortDialogOpen(), 0u);
}

TEST_F(PrintEditBoxTest, PageRangePrintsOnlyThosePages)
{
    Fill(100);
    int n = LinesPerPage(100);
    // The range below ends at page 3, so the text must reach that far.
    ASSERT_GE(PdfInfo(Pdf("probe.pdf")).nPages, 3);
    cScriptedPlatform platform;
    platform.AnswerDefaultPrinter(Pdf("default.pdf"));
    // The numbers are first page, last page, copies and collation. The file holds just the chosen
    // pages, so its page 1 is page 2 of the text.
    platform.AnswerPrintDialog(Pdf("range.pdf"), 2, 3, 1, 1);
    EXPECT_EQ(PrintEditBox(m_Box), 1u);
    ASSERT_EQ(PdfInfo(Pdf("range.pdf")).nPages, 2);
    EXPECT_EQ(PageWords(Pdf("range.pdf"), 1), Rows(n, 2 * n));
    // Page 3 may be the last and partly filled: at 40 lines a page it holds rows 80 to 99, not 80
    // to 119.
    EXPECT_EQ(PageWords(Pdf("range.pdf"), 2), Rows(2 * n, std::min(3 * n, 100)));
}

TEST_F(PrintEditBoxTest, CopiesWithAndWithoutCollation)
{
    Fill(100);
    int n = LinesPerPage(100);
    struct {
        const char* szFile;
        unsigned bCollate;
        // The page of the text expected on each of the six sheets, from three copies of pages 1
        // and 2.
        std::vector<int> aPageOrder;
    } aCases[] = {
        {"collated.pdf", 1, {1, 2, 1, 2, 1, 2}},
        {"uncollated.pdf", 0, {1, 1, 1, 2, 2, 2}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szFile);
        cScriptedPlatform platform;
        platform.AnswerDefaultPrinter(Pdf("default.pdf"));
        platform.AnswerPrintDialog(Pdf(c.szFile), 1, 2, 3, c.bCollate);
        EXPECT_EQ(PrintEditBox(m_Box), 1u);
        ASSERT_EQ(PdfInfo(Pdf(c.szFile)).nPages, 6);
        for (int i = 0; i < 6; i++) {
            int p = c.aPageOrder[(size_t)i];
            // Not limited to 100 rows, so this relies on pages 1 and 2 both being full, that is,
            // on at most 50 lines a page.
            EXPECT_EQ(PageWords(Pdf(c.szFile), i + 1), Rows((p - 1) * n, p * n)) << "sheet " << i + 1;
        }
    }
}

// Word boxes of a page from pdftotext -bbox: text and xMin, yMin, xMax, yMax.
struct sWordBox {
    std::string sText;
    // In points, 72 to the inch, with y growing downwards from the top of the page.
    double x0, y0, x1, y1;
};

// Asks pdftotext for one page by giving it as both first and last. Its error output is dropped, so
// a missing file yields an empty list; callers check the size before they use an element.
std::vector<sWordBox> PageBoxes(const std::string& sPdf, int nPage)
{
    std::string s = RunCommand("pdftotext -bbox -f " + std::to_string(nPage) + " -l " + std::to_string(nPage) + " '" + sPdf +
                        "' - 2>/dev/null");
    std::vector<sWordBox> a;
    size_t pos = 0;
    while ((pos = s.find("<word ", pos)) != std::string::npos) {
        sWordBox w{};
        // Searches from the current word's tag and skips the name plus the two characters =" to
        // reach the number; stod stops at the closing quote. An attribute that is not found counts
        // as 0.
        auto Attr = [&](const char* szName) {
            size_t k = s.find(std::string(szName) + "=\"", pos);
            return k == std::string::npos ? 0.0 : std::stod(s.substr(k + std::strlen(szName) + 2));
        };
        w.x0 = Attr("xMin");
        w.y0 = Attr("yMin");
        w.x1 = Attr("xMax");
        w.y1 = Attr("yMax");
        // The first > after the tag's start ends the opening tag, and the word's text begins right
        // behind it.
        size_t b = s.find('>', pos) + 1;
        size_t e = s.find("</word>", b);
        w.sText = s.substr(b, e - b);
        a.push_back(w);
        // Going on from the closing tag keeps the search from finding the same word again.
        pos = e;
    }
    return a;
}

TEST_F(PrintEditBoxTest, LandscapeTurnsTheTextWithTheFirstLineAtTheRightEdge)
{
    Fill(20);
    m_Box.m_bLandscape = 1;
    // The fixture's three-inch margins are replaced so that all 20 rows fit on one page; the left
    // margin differs from the top one, so mixing them up would show.
    m_Box.m_anMargin[0] = 1500;
    m_Box.m_anMargin[1] = 1000;
    m_Box.m_anMargin[3] = 1000;
    cScriptedPlatform platform;
    platform.AnswerDefaultPrinter(Pdf("default.pdf"));
    platform.AnswerPrintDialog(Pdf("landscape.pdf"));
    EXPECT_EQ(PrintEditBox(m_Box), 1u);
    ASSERT_EQ(PdfInfo(Pdf("landscape.pdf")).nPages, 1);
    std::string sInfo = RunCommand("pdfinfo '" + Pdf("landscape.pdf") + "'");
    std::vector<sWordBox> a = PageBoxes(Pdf("landscape.pdf"), 1);
    ASSERT_EQ(a.size(), 20u) << sInfo;
    for (int i = 0; i < 20; i++) {
        EXPECT_EQ(a[(size_t)i].sText, RowName(i));
        // Running downwards: taller than wide.
        EXPECT_GT(a[(size_t)i].y1 - a[(size_t)i].y0, a[(size_t)i].x1 - a[(size_t)i].x0) << RowName(i);
        // On the turned page the next line lies further left, so the right edges must fall
        // strictly.
        if (i) {
            EXPECT_LT(a[(size_t)i].x1, a[(size_t)i - 1].x1) << "lines follow leftwards";
        }
    }
    // The top margin (one inch, 72 points) from the right-hand edge.
    double dPageWidth = 0;
    size_t k = sInfo.find("Page size:");
    // The label is 10 characters long; stod skips the blanks after it and reads the width,
    // stopping before the height. Without the label the width stays 0 and the check below fails.
    if (k != std::string::npos) dPageWidth = std::stod(sInfo.substr(k + 10));
    ASSERT_GT(dPageWidth, 500);
    EXPECT_NEAR(dPageWidth - a[0].x1, 72, 6);
    // The left margin (1.5 inches) from the top.
    EXPECT_NEAR(a[0].y0, 108, 6);
}

TEST_F(PrintEditBoxTest, PortraitPlacesTheFirstLineInsideTheMargins)
{
    Fill(3);
    cScriptedPlatform platform;
    platform.AnswerDefaultPrinter(Pdf("default.pdf"));
    platform.AnswerPrintDialog(Pdf("portrait.pdf"));
    EXPECT_EQ(PrintEditBox(m_Box), 1u);
    std::vector<sWordBox> a = PageBoxes(Pdf("portrait.pdf"), 1);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_NEAR(a[0].x0, 72, 6);
    // The fixture's top margin of 3000 is three inches, or 216 points.
    EXPECT_NEAR(a[0].y0, 3 * 72, 8);
    EXPECT_GT(a[1].y0, a[0].y0);
    EXPECT_GT(a[0].x1 - a[0].x0, a[0].y1 - a[0].y0);
}

TEST_F(PrintEditBoxTest, NothingToPrintAndCancelReturnOne)
{
    {
        cScriptedPlatform platform;
        m_Box.SetText("");
        platform.AnswerMessageBox(IDOK);
        EXPECT_EQ(PrintEditBox(m_Box), 1u);
        ASSERT_EQ(platform.Calls("MessageBox").size(), 1u);
        EXPECT_EQ(platform.Calls("MessageBox")[0].sText, "There is nothing to print");
        EXPECT_EQ(platform.Calls("MessageBox")[0].nType, (unsigned)MB_OK);
        EXPECT_EQ(platform.Calls("MessageBox")[0].pOwner, &m_Box);
        // Empty text is noticed before a printer is even asked for.
        EXPECT_TRUE(platform.Calls("DefaultPrinter").empty());
    }
    Fill(5);
    {
        cScriptedPlatform platform;
        platform.AnswerDefaultPrinter(Pdf("default.pdf"));
        // Leaving the print dialog counts as success, unlike cancelling a running job, which
        // returns 0.
        platform.CancelPrintDialog();
        EXPECT_EQ(PrintEditBox(m_Box), 1u);
    }
    EXPECT_EQ(m_Parent.IsEnabled(), 1u);
}

// Without a default printer the print dialog is still offered, counting the
// pages of the PDF printer it offers; printing to that file works.
TEST_F(PrintEditBoxTest, WithoutADefaultPrinterTheDialogOffersAPdfFile)
{
    Fill(100);
    cScriptedPlatform platform;
    platform.AnswerDefaultPrinter("");
    platform.AnswerPrintDialog(Pdf("listing.pdf"));
    EXPECT_EQ(PrintEditBox(m_Box), 1u);
    ASSERT_EQ(platform.Calls("PrintDialog").size(), 1u);
    const int nPages = PdfInfo(Pdf("listing.pdf")).nPages;
    ASSERT_GT(nPages, 1);
    // The page count in the dialog was made for the offered printer and must agree with the file
    // it then wrote.
    EXPECT_EQ(platform.m_LastPrintRequest.nMaxPage, (unsigned)nPages);
    std::vector<std::string> aAll;
    for (int p = 1; p <= nPages; p++) {
        std::vector<std::string> a = PageWords(Pdf("listing.pdf"), p);
        aAll.insert(aAll.end(), a.begin(), a.end());
    }
    EXPECT_EQ(aAll, Rows(0, 100));
    EXPECT_TRUE(platform.Messages().empty());
}

TEST_F(PrintEditBoxTest, CancelInTheAbortDialogStopsAfterTheCurrentPage)
{
    Fill(100);
    cScriptedPlatform platform;
    platform.AnswerDefaultPrinter(Pdf("default.pdf"));
    platform.AnswerPrintDialog(Pdf("aborted.pdf"));
    bool bParentDisabled = false;
    // Runs when the job first processes events. The parent's state is noted before the click,
    // because cancelling enables the parent again.
    QTimer::singleShot(0, [&] {
        bParentDisabled = m_Parent.IsEnabled() == 0;
        for (QWidget* p : QApplication::topLevelWidgets())
            if (p->objectName() == g_szPrintAbortName && p->isVisible())
                if (QAbstractButton* b = p->findChild<QAbstractButton*>("2")) b->click();
    });
    EXPECT_EQ(PrintEditBox(m_Box), 0u);
    EXPECT_TRUE(bParentDisabled);
    EXPECT_EQ(PrintAborted(), 1u);
    EXPECT_EQ(m_Parent.IsEnabled(), 1u);
    EXPECT_EQ(PrintAbortDialogOpen(), 0u);
    // The page in progress is finished, so the file still is a readable PDF with one page.
    EXPECT_EQ(PdfInfo(Pdf("aborted.pdf")).nPages, 1);
}

}  // namespace

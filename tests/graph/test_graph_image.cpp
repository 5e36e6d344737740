// Image files of the graph: the graph drawn off-screen at the chosen size,
// the save dialog's proposal and filters, files that decode to that size at
// every depth, and failures that leave an earlier file alone.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graph/graph_ids.h"
#include "graph/graph_image.h"
#include "graph/kurvobox.h"
#include "graphio/test_bmp_gif_helpers.h"
#include "support/scripted_platform.h"
#include "wintk/basewindow.h"
#include "support/modal_dialog.h"

namespace {

using imgtest::cScratchDir;

// Compares all four edges exactly. The tests below use it to check that the plot rectangle on
// screen is the same after an export as before it.
bool operator==(const sRect& a, const sRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The cases that matter most are the dots that are easily misread: in "/home/me/v1.2/sine" the
// only dot belongs to a folder, so the path stays whole, and "/tmp/a.b.c" loses just its last part
// and gives "/tmp/a.b". An empty name must come back empty.
TEST(ImageNameTest, OnlyTheFileNamesExtensionIsDropped)
{
    struct sCase {
        const char* szIn;
        const char* szOut;
    };
    const sCase aCases[] = {
        {"", ""},
        {"graph.bmp", "graph"},
        {"/home/me/plots/sine.gif", "/home/me/plots/sine"},
        {"/home/me/v1.2/sine", "/home/me/v1.2/sine"},
        {"/tmp/a.b.c", "/tmp/a.b"},
    };
    for (const sCase& c : aCases) {
        char sz[260];
        ImageNameWithoutExtension(c.szIn, sz);
        EXPECT_STREQ(sz, c.szOut) << c.szIn;
    }
}

// A plot area with one red data set, legend shown, inside a frame.
class GraphImageTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the box goes before the frame it was created in.
    // Keep the frame declared first.
    cBaseWindow m_Frame;
    cKurvoBox m_Box;
    cScratchDir m_Dir;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // folder, both windows and the data line being there.
        ASSERT_FALSE(m_Dir.Dir().empty());
        ASSERT_EQ(m_Frame.CreateTopLevel("graph", 0, 0, 820, 640, 0, nullptr, nullptr, 0), 1u);
        ASSERT_EQ(m_Box.Create(&m_Frame, nullptr, 0, 0, 800, 600, IDC_KURVO_BOX), 1u);
        m_Box.SetFormat("Title", nullptr, 3, 3, 0.0f, 10.0f, 0.0f, 10.0f, 0, 0, MakeRGB(0, 0, 0), MakeRGB(0, 0, 0),
                        MakeRGB(255, 255, 255), nullptr, 1);
        const float afY[] = {2.0f, 8.0f, 4.0f};
        // Pure red is used for this line alone; the colours given to SetFormat are black and
        // white. That lets RedRows find what belongs to the data set, including its sample in the
        // legend.
        const LineFormat fmt{GT_PLOT, MakeRGB(255, 0, 0), 1, 0, "red line"};
        ASSERT_EQ(m_Box.AddDataLine(3, nullptr, afY, &fmt), 1u);
    }

    // Rows (from the top) of a decoded RGB picture that hold a pure red
    // pixel in columns nFrom..nTo-1.
    static std::vector<int> RedRows(const imgtest::sDecoded& d, int nFrom, int nTo)
    {
        // Rows are visited from the top and the inner loop stops at its first hit, so each row
        // appears at most once and in rising order; front() is the topmost red row. The caller
        // must keep nTo within the picture's width, as it isn't checked here.
        std::vector<int> a;
        for (int y = 0; y < d.nHeight; y++)
            for (int x = nFrom; x < nTo; x++) {
                // Three bytes per pixel with no padding between rows: at width 1600, row 2, column
                // 5 starts at byte 3 * (2 * 1600 + 5) = 9615. The cast makes the product
                // std::size_t instead of int.
                const std::uint8_t* p = d.aData.data() + 3 * ((std::size_t)y * d.nWidth + x);
                if (p[0] == 255 && p[1] == 0 && p[2] == 0) {
                    a.push_back(y);
                    break;
                }
            }
        return a;
    }
};

TEST_F(GraphImageTest, BmpAtEveryDepthDecodesToTheChosenSize)
{
    const unsigned anBits[] = {1, 4, 8, 16, 24};
    for (unsigned nBits : anBits) {
        SCOPED_TRACE(nBits);
        const std::string sPath = m_Dir.Path(("depth" + std::to_string(nBits) + ".bmp").c_str());
        // An odd width makes the row padding count at every depth, since BMP rows are filled up to
        // a multiple of four bytes: 321 pixels take 41 bytes at 1 bit, stored as 44, and 963 at 24
        // bits, stored as 964.
        m_Box.m_nImageWidth = 321;
        m_Box.m_nImageHeight = 203;
        m_Box.m_nBmpBits = nBits;
        cScriptedPlatform platform;
        platform.AnswerFileDialog(sPath);
        EXPECT_EQ(CreateBmpFile(&m_Box), 1u);
        const std::vector<std::uint8_t> a = imgtest::ReadWholeFile(sPath);
        // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes together.
        // The bit count lies at offset 28, so this check must come before Le16 reads there.
        ASSERT_GE(a.size(), 54u);
        EXPECT_EQ(imgtest::Le16(a, 28), nBits);
        IMGTEST_DECODE_OR_SKIP(d, sPath, "rgb");
        EXPECT_EQ(d.sFormat, "BMP");
        EXPECT_EQ(d.nWidth, 321);
        EXPECT_EQ(d.nHeight, 203);
        EXPECT_STREQ(m_Box.m_szImageFile, sPath.c_str());
    }
}

TEST_F(GraphImageTest, LargeGifHasItsLegendAtTheBottomOnlyWhenShown)
{
    m_Box.m_nImageWidth = 1600;
    m_Box.m_nImageHeight = 1600;
    for (unsigned bLegend : {1u, 0u}) {
        SCOPED_TRACE(bLegend);
        m_Box.SetLegend(bLegend);
        const std::string sPath = m_Dir.Path(bLegend ? "legend.gif" : "plain.gif");
        cScriptedPlatform platform;
        platform.AnswerFileDialog(sPath, 1);
        EXPECT_EQ(CreateGifFile(&m_Box), 1u);
        IMGTEST_DECODE_OR_SKIP(d, sPath, "rgb");
        EXPECT_EQ(d.sFormat, "GIF");
        EXPECT_EQ(d.sVersion, "GIF87a");
        // Fatal because the column range and the row limit used below only make sense for a
        // picture of this size.
        ASSERT_EQ(d.nWidth, 1600);
        ASSERT_EQ(d.nHeight, 1600);
        // The legend's line sample starts 5 pixels in, left of the plot and
        // its tick labels; nothing else red is drawn there.
        const std::vector<int> aRows = RedRows(d, 5, 12);
        if (bLegend) {
            ASSERT_FALSE(aRows.empty());
            // As the rows rise, testing the first one covers them all: the topmost red row must be
            // 1501 or further down, within the last 100 rows.
            EXPECT_GT(aRows.front(), 1600 - 100);
        } else {
            EXPECT_TRUE(aRows.empty());
        }
    }
}

TEST_F(GraphImageTest, SaveDialogOffersTheLastNameWithoutExtensionAndTheKindsFilter)
{
    struct sCase {
        unsigned bGif;
        const char* szFilter;    // as the scripted dialog records it
        const char* szFile;
    };
    const sCase aCases[] = {
        {0, "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*|", "first.bmp"},
        {1, "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*|", "second.gif"},
    };
    // The earlier path lies in the scratch folder, so the first dialog should propose that folder
    // and the bare name "earlier".
    std::snprintf(m_Box.m_szImageFile, sizeof m_Box.m_szImageFile, "%s", m_Dir.Path("earlier.bmp").c_str());
    std::string sExpectedName = "earlier";
    // Both passes share one box, so the order of the cases matters: the BMP pass must propose
    // "earlier" and start at filter 1, and the GIF pass must propose "first" and start at filter
    // 2, both left behind by the BMP export.
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.szFilter);
        cScriptedPlatform platform;
        platform.AnswerFileDialog(m_Dir.Path(c.szFile), 2);
        EXPECT_EQ(c.bGif ? CreateGifFile(&m_Box) : CreateBmpFile(&m_Box), 1u);
        // The request's texts live only during the call: read what was shown.
        const std::vector<sPlatformCall> aCalls = platform.Calls("FileDialog");
        ASSERT_EQ(aCalls.size(), 1u);
        EXPECT_EQ(aCalls[0].nType, 0u) << "a save dialog";
        EXPECT_EQ(aCalls[0].sText, m_Dir.Dir() + "|" + sExpectedName);
        EXPECT_EQ(aCalls[0].sCaption, c.szFilter);
        const sFileDialogRequest& r = platform.m_LastFileRequest;
        EXPECT_STREQ(m_Box.m_szImageFile, m_Dir.Path(c.szFile).c_str());
        EXPECT_FALSE(imgtest::ReadWholeFile(m_Dir.Path(c.szFile)).empty());
        // The filter chosen (2, "All Files") is shown first the next time.
        EXPECT_EQ(r.nFilterIndex, c.bGif ? 2u : 1u);
        // Both extensions are four characters with the dot, so "first.bmp" becomes "first", the
        // name expected in the next pass.
        sExpectedName = std::string(c.szFile).substr(0, std::strlen(c.szFile) - 4);
    }
}

TEST_F(GraphImageTest, SizeDialogThenExportWritesThePictureAsEntered)
{
    struct sCase {
        unsigned bGif;
        const char* szWidth;
        const char* szHeight;
        int nDepthItem;          // -1: the GIF dialog's list is fixed
        unsigned nFileBits;      // bits per pixel in the BMP header
    };
    // Item 2 of the depth list must give 8 bits per pixel. The GIF row's 0 is never compared,
    // because the header check is for BMP alone.
    const sCase aCases[] = {{0, "200", "150", 2, 8}, {1, "97", "1600", -1, 0}};
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.bGif);
        const std::string sPath = m_Dir.Path(c.bGif ? "sized.gif" : "sized.bmp");
        cScriptedPlatform platform;
        platform.AnswerFileDialog(sPath);
        // Has to be set up before the command runs, since the command stays inside its modal
        // dialog until this handler closes it. The fields are filled first and OK is clicked last,
        // so the entered values are the ones taken over.
        OnModal([&](QDialog* p) {
            if (auto* e = Control<QLineEdit>(p, 15070)) e->setText(c.szWidth);
            if (auto* e = Control<QLineEdit>(p, 15072)) e->setText(c.szHeight);
            if (c.nDepthItem >= 0)
                if (auto* b = Control<QComboBox>(p, 15074)) b->setCurrentIndex(c.nDepthItem);
            if (auto* b = Control<QAbstractButton>(p, IDOK)) b->click();
        });
        EXPECT_EQ(c.bGif ? CreateGifCommand(&m_Box) : CreateBmpCommand(&m_Box), 1u);
        if (!c.bGif) {
            const std::vector<std::uint8_t> a = imgtest::ReadWholeFile(sPath);
            ASSERT_GE(a.size(), 54u);
            EXPECT_EQ(imgtest::Le16(a, 28), c.nFileBits);
        }
        IMGTEST_DECODE_OR_SKIP(d, sPath, "rgb");
        EXPECT_EQ(d.sFormat, c.bGif ? "GIF" : "BMP");
        EXPECT_EQ(d.nWidth, std::atoi(c.szWidth));
        EXPECT_EQ(d.nHeight, std::atoi(c.szHeight));
    }
}

TEST_F(GraphImageTest, CancelledSizeDialogExportsNothing)
{
    cScriptedPlatform platform;
    OnModal([&](QDialog* p) {
        if (auto* b = Control<QAbstractButton>(p, IDCANCEL)) b->click();
    });
    // Cancelling the size dialog gives 0, unlike cancelling the save dialog, which gives 1 in the
    // next test.
    EXPECT_EQ(CreateBmpCommand(&m_Box), 0u);
    EXPECT_TRUE(platform.Calls("FileDialog").empty());
    EXPECT_TRUE(m_Dir.Names().empty());
}

TEST_F(GraphImageTest, CancelledSaveDialogWritesNothingAndKeepsTheName)
{
    std::snprintf(m_Box.m_szImageFile, sizeof m_Box.m_szImageFile, "%s", m_Dir.Path("kept.gif").c_str());
    const sRect rcScreen = m_Box.m_rcPlot;
    cScriptedPlatform platform;
    platform.CancelFileDialog();
    // The result is 1 although nothing is written, so a caller can't take 1 as proof that a file
    // exists.
    EXPECT_EQ(CreateGifFile(&m_Box), 1u);
    EXPECT_TRUE(m_Dir.Names().empty());
    EXPECT_STREQ(m_Box.m_szImageFile, m_Dir.Path("kept.gif").c_str());
    EXPECT_TRUE(m_Box.m_rcPlot == rcScreen);
}

// Every failure is said with the path and the reason, and an earlier
// picture of that name stays as it was.
TEST_F(GraphImageTest, FailedWriteIsSaidAndLeavesTheEarlierFileAsItWas)
{
    enum eWhy { FULL, READ_ONLY_FOLDER, NO_FOLDER };
    struct sKind {
        const char* szName;
        // The four export functions share this signature, so one loop can put each of them through
        // each failure.
        unsigned (*pfnCreate)(cKurvoBox*);
    };
    const sKind aKinds[] = {{"old.bmp", CreateBmpFile}, {"old.gif", CreateGifFile},
                            {"old.png", CreatePngFile}, {"old.svg", CreateSvgFile}};
    struct sCase {
        eWhy why;
        int nErrno;
    };
    // The 0 for the read-only folder is replaced inside the loop, because the error expected there
    // depends on the user running the test.
    const sCase aWhys[] = {{FULL, EFBIG}, {READ_ONLY_FOLDER, 0}, {NO_FOLDER, ENOENT}};
    for (const sKind& kind : aKinds) {
        for (const sCase& c : aWhys) {
            SCOPED_TRACE(testing::Message() << "case " << c.why << " " << kind.szName);
            imgtest::cReadOnlyFolder folder;
            const cScratchDir& dir = c.why == READ_ONLY_FOLDER ? folder.Dir() : m_Dir;
            const std::string sName = kind.szName;
            // The folder "gone" is never created, so the path can't be opened and no earlier
            // picture can be placed there.
            const std::string sPath = c.why == NO_FOLDER ? dir.Path("gone/") + sName : dir.Path(sName.c_str());
            // Must come before the folder is locked, and before the listing is taken, so that the
            // listing includes the earlier picture.
            if (c.why != NO_FOLDER) imgtest::WriteWholeFile(sPath, "earlier picture");
            const std::vector<std::string> aBefore = dir.Names();
            int nErrno = c.nErrno;
            if (c.why == READ_ONLY_FOLDER) {
                if (!folder.Lock()) {
                    ADD_FAILURE() << "no way to make a folder read-only here";
                    continue;
                }
                // A bound read-only folder says so; a folder mode says "permission".
                nErrno = geteuid() == 0 ? EROFS : EACCES;
            }
            const sRect rcScreen = m_Box.m_rcPlot;
            cScriptedPlatform platform;
            platform.AnswerFileDialog(sPath);
            platform.AnswerMessageBox(IDOK);
            {
                // With FULL, files are capped at 1000 bytes, so the export fails partway through
                // writing; the other cases run without a cap. The inner block ends the limit's
                // lifetime before the results are checked.
                cFileSizeCap limit(c.why == FULL ? 1000 : RLIM_INFINITY);
                ASSERT_TRUE(limit.Ok());
                // A failed write also returns 1, so the failure shows only in the message box
                // checked next.
                EXPECT_EQ(kind.pfnCreate(&m_Box), 1u);
            }
            const std::vector<sPlatformCall> aBoxes = platform.Calls("MessageBox");
            // Exactly one box per failure, and fatal because the first entry is read right after.
            ASSERT_EQ(aBoxes.size(), 1u);
            // For the missing folder on Linux the text ends in "No such file or directory." after
            // a blank line, the full stop being added to the system's own wording.
            EXPECT_EQ(aBoxes[0].sText,
                      "Could not write the file:\n " + sPath + "\n\n" + std::strerror(nErrno) + ".");
            EXPECT_EQ(aBoxes[0].nType, (unsigned)(MB_OK | MB_ICONSTOP));
            if (c.why != NO_FOLDER) {
                const std::vector<std::uint8_t> a = imgtest::ReadWholeFile(sPath);
                EXPECT_EQ(std::string(a.begin(), a.end()), "earlier picture");
            }
            EXPECT_EQ(dir.Names(), aBefore) << "no temporary file is left";
            EXPECT_TRUE(m_Box.m_rcPlot == rcScreen);
        }
    }
}

}  // namespace

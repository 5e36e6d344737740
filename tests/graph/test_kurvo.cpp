// The graph frame: its state after creation, the toggles, menu help, Exit
// and closing, and the file flows on real files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/keynumbers.h"
#include "calcwin/key_help.h"
#include "wintk/aboutbox.h"
#include "graph/graph_ids.h"
#include "graph/graph_image.h"
#include "graph/graphformat.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graphio/asciidatafile.h"
#include "support/graph_data_cases.h"
#include "support/file_text.h"
#include "support/scripted_platform.h"
#include "wintk/alloc.h"
#include "wintk/accel.h"
#include "wintk/application.h"
#include "wintk/dc.h"
#include "wintk/keys.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"

namespace fs = std::filesystem;

// Runs a real graph frame, with files in a folder of its own. File dialogs, message boxes and help
// requests go to the scripted platform, so no test waits for a user.
class KurvoFrame : public ::testing::Test {
protected:
    // A test queues the answers before the action that asks for them. Calls and messages pile up
    // until ClearCalls, so a loop that counts them has to clear them in each round.
    cScriptedPlatform m_Platform;
    cKurvo* m_pKurvo = nullptr;
    fs::path m_Dir;

    void SetUp() override
    {
        // A posted quit outlives the window that caused it, so it is cleared before and after each
        // test.
        ResetQuit();
        m_pKurvo = new cKurvo;
        GraphFormat fmt = CalculatorGraphFormat();
        // The last argument sets the kind of window. With 1 it is the calculator's graph window,
        // which starts hidden and only minimises when closed; the tests that pass 0 get a window
        // that is shown at once and ends the program on Exit.
        ASSERT_EQ(m_pKurvo->Create(&fmt, 10, 10, 640, 480, 1), 1u);
        m_pKurvo->AutoRange();
        QApplication::processEvents();
        // Process number and test name together keep runs at the same time out of each other's
        // files.
        m_Dir = fs::temp_directory_path() /
                ("vantel_kurvo_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process number may have left, as some tests
        // expect the folder to be empty.
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
    }
    void TearDown() override
    {
        // The frame goes while the scripted platform still exists, so whatever it asks for on the
        // way out is still caught.
        delete m_pKurvo;
        QApplication::processEvents();
        fs::remove_all(m_Dir);
        ResetQuit();
    }

    cKurvoBox& Box() { return *m_pKurvo->m_pBox; }
    cMenu& Menu() { return *m_pKurvo->GetMenu(); }
    // Reads one part of the status bar, cut to the buffer if it is longer. Part 0 has the file
    // name, and 255 stands for the single text shown in simple mode, as during menu help.
    std::string Status(int nPart = 0)
    {
        char sz[600];
        m_pKurvo->m_pStatusBar->GetText(nPart, sz, sizeof sz);
        return sz;
    }
    std::string PathOf(const char* szName) const { return (m_Dir / szName).string(); }
    // An empty x is passed on as null, which makes the data set use its index as x. Without
    // szLabel the box chooses the label itself.
    void AddSet(std::vector<float> x, std::vector<float> y, const char* szLabel = nullptr)
    {
        LineFormat fmt{GT_PLOT, MakeRGB(1, 2, 3), 1, 0, szLabel};
        ASSERT_EQ(Box().AddDataLine((std::uint32_t)y.size(), x.empty() ? nullptr : x.data(), y.data(), &fmt),
                  1u);
    }
    // A missing data set gives an empty vector, so a comparison fails with a message instead of
    // reading through a null pointer.
    static std::vector<float> Ys(const DataSet* p)
    {
        return p ? std::vector<float>(p->m_pfY, p->m_pfY + p->m_nPoints) : std::vector<float>{};
    }
};

TEST_F(KurvoFrame, StartsHiddenWithBothAxesFrom0To10AndTheInitialChecks)
{
    char szTitle[32];
    m_pKurvo->GetTitle(szTitle, sizeof szTitle);
    EXPECT_STREQ(szTitle, "cKurvo");
    EXPECT_EQ(m_pKurvo->m_bVisible, 0u);
    EXPECT_EQ(Status(), "filename: UNTITLED");
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    EXPECT_FLOAT_EQ(Box().m_fMinX, 0);
    EXPECT_FLOAT_EQ(Box().m_fMaxX, 10);
    EXPECT_FLOAT_EQ(Box().m_fMinY, 0);
    EXPECT_FLOAT_EQ(Box().m_fMaxY, 10);
    // Six ticks from 0 to 10 put one at every 2.
    EXPECT_EQ(Box().m_nHorzTicks, 6u);
    EXPECT_EQ(Box().m_nVertTicks, 6u);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_AUTORANGE), 1u);
    EXPECT_EQ(Box().m_hPopupMenu->IsChecked(IDM_POPUP_AUTORANGE), 1u);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_LEGEND), 1u);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_GRID), 0u);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_STATUSBAR), 1u);
    // The ampersand marks the letter to press in the menu and the tab sets the shortcut apart, so
    // both belong to the text.
    EXPECT_STREQ(Menu().ItemText(IDM_KURVO_APPEND), "Appen&d...\tCtrl+A");
    // The plot area fills the client area above the status bar.
    const sRect rcBar = m_pKurvo->m_pStatusBar->WindowRect();
    // The two heights have to add up exactly, with neither a gap nor an overlap between plot and
    // status bar.
    EXPECT_EQ(Box().WindowRect().bottom - Box().WindowRect().top + (rcBar.bottom - rcBar.top),
              m_pKurvo->ClientHeight());
}

TEST_F(KurvoFrame, ViewTogglesFlipTheirCheckAndThePlotArea)
{
    struct sCase {
        unsigned nCommand;
        // Reads the state from the window itself, so a menu check that changed without its setting
        // would be noticed.
        unsigned (*pfnState)(cKurvo&);
    };
    const sCase aCases[] = {
        {IDM_KURVO_LEGEND, [](cKurvo& r) { return r.m_pBox->m_bLegend; }},
        {IDM_KURVO_GRID, [](cKurvo& r) { return r.m_pBox->m_bHorzGrid && r.m_pBox->m_bVertGrid ? 1u : 0u; }},
        {IDM_KURVO_STATUSBAR, [](cKurvo& r) { return r.m_pStatusBar->m_bVisible; }},
        {IDM_KURVO_SMOOTHLINES, [](cKurvo& r) { return r.m_pBox->m_bSmoothLines; }},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.nCommand);
        const unsigned bBefore = c.pfnState(*m_pKurvo);
        EXPECT_EQ(Menu().IsChecked(c.nCommand), bBefore);
        ASSERT_EQ(Menu().Activate(c.nCommand), 1u);
        EXPECT_EQ(c.pfnState(*m_pKurvo), !bBefore);
        EXPECT_EQ(Menu().IsChecked(c.nCommand), !bBefore);
        // The second activation puts the setting back, which also lets the next case start from
        // the initial state.
        Menu().Activate(c.nCommand);
        EXPECT_EQ(c.pfnState(*m_pKurvo), bBefore);
        EXPECT_EQ(Menu().IsChecked(c.nCommand), bBefore);
    }
}

// Smooth Lines (off at first) blends the slanted data line on screen; BMP
// images keep the same pixels either way.
TEST_F(KurvoFrame, SmoothLinesSmoothTheScreenButNeverTheImages)
{
    m_pKurvo->Show();
    m_pKurvo->Restore();
    QApplication::processEvents();
    ASSERT_GT(Box().ClientHeight(), 200);
    // The line has to slant, because a horizontal or vertical one leaves hardly any edge to blend.
    const float afX[] = {0, 10}, afY[] = {0, 7};
    const LineFormat fmt{GT_PLOT, MakeRGB(255, 0, 0), 1, 0, "slant"};
    ASSERT_EQ(Box().AddDataLine(2, afX, afY, &fmt), 1u);
    // Blended red pixels inside the plot, as the window draws it.
    auto Blends = [&] {
        QImage image(Box().ClientWidth(), Box().ClientHeight(), QImage::Format_RGB32);
        {
            // The inner block ends the drawing context before the pixels are read, so the painting
            // is finished by then.
            cDC dc(&image);
            Box().OnPaint(dc, sRect{0, 0, image.width(), image.height()});
        }
        int n = 0;
        const sRect& rc = Box().m_rcPlot;
        // The margin of three pixels keeps the plot's frame out of the count.
        for (int y = rc.top + 3; y < rc.bottom - 3; ++y)
            for (int x = rc.left + 3; x < rc.right - 3; ++x) {
                QRgb c = image.pixel(x, y);
                // Red mixed with white keeps red at 255 and puts green in between: half of each
                // gives about (255, 128, 128). The unblended line has green 0 and the white ground
                // 255, so neither counts.
                n += qRed(c) == 255 && qGreen(c) > 0 && qGreen(c) < 255;
            }
        return n;
    };
    // Answers the file dialog with a path of its own for each picture and returns the file's
    // bytes, so the second export cannot be mistaken for the first.
    auto Bmp = [&](const char* szName) {
        const std::string sPath = (m_Dir / szName).string();
        m_Platform.AnswerFileDialog(sPath);
        EXPECT_EQ(CreateBmpFile(&Box()), 1u);
        return ReadFileText(sPath);
    };
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_SMOOTHLINES), 0u);
    EXPECT_EQ(Blends(), 0);
    const std::string sPlain = Bmp("plain.bmp");
    ASSERT_EQ(Menu().Activate(IDM_KURVO_SMOOTHLINES), 1u);
    EXPECT_GT(Blends(), 20);
    const std::string sSmooth = Bmp("smooth.bmp");
    // Two empty strings would also be equal, so the comparison below means something only if a
    // file was written.
    ASSERT_FALSE(sPlain.empty());
    EXPECT_TRUE(sPlain == sSmooth) << "the BMP's pixels changed with Smooth Lines";
}

TEST_F(KurvoFrame, GridToggleClearsEitherFlagAndHidingTheStatusBarGivesItsRoomToThePlot)
{
    // Only one of the two flags is on. The toggle has to treat that as a grid to remove, not as
    // one to complete.
    Box().m_bHorzGrid = 1;
    Menu().Activate(IDM_KURVO_GRID);
    EXPECT_EQ(Box().m_bHorzGrid, 0u);
    EXPECT_EQ(Box().m_bVertGrid, 0u);

    const int nWith = Box().ClientHeight();
    Menu().Activate(IDM_KURVO_STATUSBAR);
    EXPECT_GT(Box().ClientHeight(), nWith);
    const sRect rc = Box().WindowRect();
    EXPECT_EQ(rc.bottom - rc.top, m_pKurvo->ClientHeight());
}

TEST_F(KurvoFrame, AutoRangeFollowsTheDataAgainAfterAFixedFormat)
{
    Box().SetFormat(nullptr, nullptr, 3, 3, 0, 1, 0, 1, 0, 0, 0, 0, MakeRGB(255, 255, 255), nullptr, 0);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_AUTORANGE), 0u);
    AddSet({}, {0, 40, 80});
    // The data reaches 80, but the fixed range from 0 to 1 stays until Auto Range is chosen.
    EXPECT_FLOAT_EQ(Box().m_fMaxY, 1);
    Menu().Activate(IDM_KURVO_AUTORANGE);
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    EXPECT_GE(Box().m_fMaxY, 80);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_AUTORANGE), 1u);
    // The popup's item does the same.
    Box().SetFormat(nullptr, nullptr, 3, 3, 0, 1, 0, 1, 0, 0, 0, 0, MakeRGB(255, 255, 255), nullptr, 0);
    Box().m_hPopupMenu->Activate(IDM_POPUP_AUTORANGE);
    EXPECT_GE(Box().m_fMaxY, 80);
    EXPECT_EQ(Menu().IsChecked(IDM_KURVO_AUTORANGE), 1u);
}

TEST_F(KurvoFrame, OpenAndNewTurnAutoRangeOnSoTheNewDataIsInView)
{
    const std::string sPath = PathOf("far.txt");
    // The unnamed stream closes at the end of this statement, so the file is complete before Open
    // reads it.
    std::ofstream(sPath) << "ExplicitX\n1000 , 5000\n1010 , 5050\n";
    for (unsigned nCommand : {IDM_KURVO_OPEN, IDM_KURVO_NEW}) {
        SCOPED_TRACE(nCommand);
        // A range far from the file's data, fixed as Reformat Plot fixes it.
        Box().SetFormat(nullptr, nullptr, 3, 3, 0, 1, 0, 1, 0, 0, 0, 0, MakeRGB(255, 255, 255), nullptr, 0);
        ASSERT_EQ(Menu().IsChecked(IDM_KURVO_AUTORANGE), 0u);
        // New asks for no file, and an answer queued for it would be left over.
        if (nCommand == IDM_KURVO_OPEN) m_Platform.AnswerFileDialog(sPath);
        Menu().Activate(nCommand);
        EXPECT_EQ(Box().m_bFixedRange, 0u);
        EXPECT_EQ(Menu().IsChecked(IDM_KURVO_AUTORANGE), 1u);
        EXPECT_EQ(Box().m_hPopupMenu->IsChecked(IDM_POPUP_AUTORANGE), 1u);
        if (nCommand == IDM_KURVO_OPEN) {
            // The automatic range may be wider than the data, so the limits only have to enclose
            // it.
            EXPECT_LE(Box().m_fMinX, 1000);
            EXPECT_GE(Box().m_fMaxX, 1010);
            EXPECT_LE(Box().m_fMinY, 5000);
            EXPECT_GE(Box().m_fMaxY, 5050);
        } else {
            EXPECT_FLOAT_EQ(Box().m_fMaxX, 10);   // the empty graph's range
        }
    }
}

TEST_F(KurvoFrame, OpenAndAppendSayOnceHowManyValuesTheGraphCouldNotHold)
{
    const std::string sPath = PathOf("extreme.txt");
    std::ofstream(sPath) << "ImplicitX\nTitle \"extremes\"\n1 , 2\n1e-300 , 3\n// two more\n1e300 , -1e60\n4 , 5\n";
    const std::string sText = "3 values in the file:\n " + sPath +
                              "\nare beyond what the graph can hold. The first is on line 4.\n\n"
                              "The graph holds 0 and numbers of 1.4e-45 to 3.4e38\n"
                              "(of either sign). A larger number is kept as infinite\n"
              "and is not drawn; a smaller one is kept as 0.";
    for (unsigned nCommand : {IDM_KURVO_OPEN, IDM_KURVO_APPEND}) {
        SCOPED_TRACE(nCommand);
        // Without this the warning from Open would still be in the list when Append is checked.
        m_Platform.ClearCalls();
        m_Platform.AnswerFileDialog(sPath);
        m_Platform.AnswerMessageBox(IDOK);
        Menu().Activate(nCommand);
        ASSERT_EQ(m_Platform.Messages(), std::vector<std::string>{sText});
        EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)(MB_OK | MB_ICONWARNING));
    }
    // What the floats keep is in the graph (twice, after the Append) and in view.
    ASSERT_EQ(Box().DataSetCount(), 4u);
    // 1e-300 has become 0 and 1e300 infinite. The rows stay in place, so both data sets still have
    // four points.
    EXPECT_EQ(Ys(Box().GetDataSet(1)), (std::vector<float>{1, 0, INFINITY, 4}));
    EXPECT_EQ(Ys(Box().GetDataSet(2)), (std::vector<float>{2, 3, -INFINITY, 5}));
    // The infinite values must not take part in choosing the range, or nothing could be drawn to
    // scale.
    EXPECT_TRUE(std::isfinite(Box().m_fMaxY));
    EXPECT_GE(Box().m_fMaxY, 5);
    EXPECT_LE(Box().m_fMinY, 0);
    // A file the floats hold says nothing.
    const std::string sPlain = PathOf("plain.txt");
    std::ofstream(sPlain) << "1\n2\n";
    m_Platform.ClearCalls();
    m_Platform.AnswerFileDialog(sPlain);
    Menu().Activate(IDM_KURVO_OPEN);
    EXPECT_TRUE(m_Platform.Messages().empty());
}

TEST_F(KurvoFrame, MenuHelpShowsTheItemsTextAndTheFileNameComesBack)
{
    struct sCase {
        unsigned nId;
        const char* szHelp;
    };
    const sCase aCases[] = {
        {IDM_KURVO_NEW, "Creates a new graph"},
        {IDM_KURVO_AUTORANGE, "Causes the program to automatically choose axes' range"},
        {IDM_KURVO_DELETELINE, "Deletes one of the data lines (data sets)"},
        {IDM_KURVO_ABOUT, "Displays program info, version #, and copyright"},
    };
    for (const sCase& c : aCases) {
        // Called directly with the item's number, as happens when the user moves through the menu
        // without choosing.
        m_pKurvo->OnMenuSelect(c.nId, 0, &Menu());
        EXPECT_EQ(Status(255), c.szHelp);
    }
    // This combination of number 0, MF_MENUCLOSED and no menu reports that the menu was closed.
    // The status bar then leaves simple mode and its parts show again.
    m_pKurvo->OnMenuSelect(0, MF_MENUCLOSED, nullptr);
    EXPECT_EQ(m_pKurvo->m_pStatusBar->IsSimple(), 0u);
    EXPECT_EQ(Status(), "filename: UNTITLED");
}

TEST_F(KurvoFrame, ExitAndCloseOnlyMinimise)
{
    m_pKurvo->Show();
    // The shortcut is looked up in the table set here, so the test does not depend on which window
    // the desktop makes active.
    SetCurrentAccel(m_pKurvo, m_pKurvo->AccelTable());
    EXPECT_EQ(TranslateAccelerator('E', KMOD_CONTROL), 1u);
    QApplication::processEvents();
    EXPECT_EQ(m_pKurvo->IsMinimised(), 1u);
    // Restored first, so that the second check sees the effect of Close and not what is left from
    // Exit.
    m_pKurvo->Restore();
    m_pKurvo->Close();
    QApplication::processEvents();
    // Close must leave the window in existence, because the calculator goes on using it; the next
    // line also needs it.
    ASSERT_NE(m_pKurvo->m_hWnd, nullptr);
    EXPECT_EQ(m_pKurvo->IsMinimised(), 1u);
    EXPECT_EQ(QuitPosted(), 0u);
}

TEST_F(KurvoFrame, ClosingAGraphWindowOfItsOwnClosesTheHelpItOpened)
{
    cKurvo own;
    ASSERT_EQ(own.Create(nullptr, 0, 0, 0, 0, 0), 1u);
    own.GetMenu()->Activate(IDM_KURVO_EXIT);
    // Exit without a help window opened before has nothing to close.
    EXPECT_TRUE(m_Platform.Calls("CloseHelp").empty());
    ResetQuit();
    cKurvo other;
    ASSERT_EQ(other.Create(nullptr, 0, 0, 0, 0, 0), 1u);
    // The answer 1 reports the help as shown, and only then does the window have help to close.
    m_Platform.AnswerShowHelp(1);
    other.GetMenu()->Activate(IDM_KURVO_HELP);
    other.GetMenu()->Activate(IDM_KURVO_EXIT);
    EXPECT_EQ(m_Platform.Calls("CloseHelp").size(), 1u);
    ResetQuit();
    // The calculator's graph window only minimises and leaves the help open.
    m_Platform.AnswerShowHelp(1);
    m_pKurvo->GetMenu()->Activate(IDM_KURVO_HELP);
    m_pKurvo->Close();
    QApplication::processEvents();
    // Still the one call from the window above, since the calls were not cleared; minimising adds
    // none.
    EXPECT_EQ(m_Platform.Calls("CloseHelp").size(), 1u);
}

TEST_F(KurvoFrame, AGraphWindowOfItsOwnIsShownAndExitEndsTheProgram)
{
    cKurvo own;
    ASSERT_EQ(own.Create(nullptr, 0, 0, 0, 0, 0), 1u);
    EXPECT_EQ(own.m_bVisible, 1u);
    EXPECT_EQ(own.IsMinimised(), 0u);
    // Without a format: auto range on, no legend.
    EXPECT_EQ(own.GetMenu()->IsChecked(IDM_KURVO_LEGEND), 0u);
    EXPECT_EQ(own.GetMenu()->IsChecked(IDM_KURVO_AUTORANGE), 1u);
    own.GetMenu()->Activate(IDM_KURVO_EXIT);
    // Exit destroys the window at once, while the object itself lives on to the end of the test.
    EXPECT_EQ(own.m_hWnd, nullptr);
    EXPECT_EQ(QuitPosted(), 1u);
    ResetQuit();
}

TEST_F(KurvoFrame, HelpFallsBackToThePageAndThenToTheMessage)
{
    // The first two answers refuse both ways of showing the manual, which forces the message box
    // as the last step.
    m_Platform.AnswerShowHelp(0);
    m_Platform.AnswerShellOpen(0);
    m_Platform.AnswerMessageBox(IDOK);
    SetCurrentAccel(m_pKurvo, m_pKurvo->AccelTable());
    EXPECT_EQ(TranslateAccelerator(VK_F1, KMOD_NONE), 1u);
    ASSERT_EQ(m_Platform.Calls("ShowHelp").size(), 1u);
    EXPECT_EQ(m_Platform.Calls("ShowHelp")[0].sText, "graph.html");
    ASSERT_EQ(m_Platform.Calls("ShellOpen").size(), 1u);
    // Only the end of the path is fixed, as the folder in front of it depends on where the
    // program's files are.
    EXPECT_NE(m_Platform.Calls("ShellOpen")[0].sText.find("help/graph.html"), std::string::npos);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    // Searching with rfind at position 0 checks that the message begins with this text, and leaves
    // the rest of it open.
    EXPECT_EQ(m_Platform.Messages()[0].rfind("ERROR: the help window failed to find the manual page graph.html.\n\n", 0), 0u);
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)(MB_OK | MB_ICONSTOP));
}

TEST_F(KurvoFrame, AboutShowsTheVersionOverTheFrameAndClosesWithOk)
{
    m_pKurvo->Show();
    std::string sTitle, sText;
    QWidget* pParent = nullptr;
    int nWidth = 0;
    QImage icon;
    // The About box runs its own event loop and Activate returns only after it closes. The timer
    // fires inside that loop, reads the dialog and then accepts it.
    QTimer::singleShot(0, [&] {
        QWidget* p = QApplication::activeModalWidget();
        // With no dialog open the captured values stay empty, so the checks after Activate fail.
        if (!p) return;
        sTitle = p->windowTitle().toStdString();
        pParent = p->parentWidget();
        nWidth = p->width();
        for (QLabel* pLabel : p->findChildren<QLabel*>()) {
            // The picture's label is known by its object name. The texts of the others are joined
            // with a bar after each, which also shows their order.
            if (pLabel->objectName() == "Icon")
                icon = pLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            else
                sText += pLabel->text().toStdString() + "|";
        }
        static_cast<QDialog*>(p)->accept();
    });
    Menu().Activate(IDM_KURVO_ABOUT);
    EXPECT_EQ(sTitle, "About cKurvo");
    EXPECT_EQ(sText, "cKurvo|version 2.0|");
    EXPECT_NE(pParent, nullptr);
    // Wide enough for the caption in the title bar, with the graph's icon.
    EXPECT_GE(nWidth, TitleBarWidthFor("About cKurvo"));
    // Both pictures are brought to the same format first, because images in different formats do
    // not compare equal.
    EXPECT_EQ(icon, QImage(":/icons/15550_32.png").convertToFormat(QImage::Format_ARGB32));
}

// --- file flows ---------------------------------------------------------------

TEST_F(KurvoFrame, SaveWithNoDataSaysSoAndWritesNothing)
{
    for (unsigned nId : {IDM_KURVO_SAVE, IDM_KURVO_SAVEAS}) {
        m_Platform.AnswerMessageBox(IDOK);
        Menu().Activate(nId);
        ASSERT_EQ(m_Platform.Messages().size(), 1u);
        EXPECT_EQ(m_Platform.Messages()[0], "There is no data to save");
        EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)MB_OK);
        // The test for data comes before the dialog, so even Save As does not ask for a name.
        EXPECT_TRUE(m_Platform.Calls("FileDialog").empty());
        // The next round expects exactly one message again, so the first one has to go.
        m_Platform.ClearCalls();
    }
    EXPECT_TRUE(fs::is_empty(m_Dir));
}

TEST_F(KurvoFrame, SaveAsThenOpenGivesTheGraphBackInTheReadableColours)
{
    for (const sGraphData& c : GraphDataCases()) {
        SCOPED_TRACE(c.szName);
        Menu().Activate(IDM_KURVO_NEW);
        if (!c.sTitle.empty()) Box().SetTitle(c.sTitle.c_str());
        if (!c.sHorzLabel.empty()) Box().SetHorzAxisLabel(c.sHorzLabel.c_str());
        for (std::size_t k = 0; k < c.aY.size(); ++k)
            AddSet(c.aX, c.aY[k], c.aLabels.empty() ? nullptr : c.aLabels[k].c_str());
        // Without a label of their own the data sets show (and save) one.
        std::vector<std::string> aLabels;
        // Taken from the box before saving, so that labels it made up itself are also expected to
        // come back.
        for (unsigned k = 1; k <= Box().DataSetCount(); ++k) aLabels.push_back(Box().GetDataSet(k)->m_pszLabel);
        const std::string sPath = PathOf((std::string(c.szName) + ".txt").c_str());
        m_Platform.AnswerFileDialog(sPath);
        Menu().Activate(IDM_KURVO_SAVEAS);
        EXPECT_TRUE(m_Platform.Messages().empty());
        EXPECT_EQ(Status(), "filename: " + sPath);
        EXPECT_EQ(m_Platform.m_LastFileRequest.bOpen, 0u);

        // Empties the graph between saving and opening, so that everything checked afterwards has
        // to come from the file.
        Menu().Activate(IDM_KURVO_NEW);
        EXPECT_EQ(Box().DataSetCount(), 0u);
        EXPECT_EQ(Status(), "filename: UNTITLED");

        m_Platform.AnswerFileDialog(sPath);
        Menu().Activate(IDM_KURVO_OPEN);
        EXPECT_TRUE(m_Platform.Messages().empty());
        EXPECT_EQ(m_Platform.m_LastFileRequest.bOpen, 1u);
        ASSERT_EQ(Box().DataSetCount(), c.aY.size());
        char sz[128];
        Box().GetTitle(sz, sizeof sz);
        EXPECT_EQ(sz, c.sTitle);
        Box().GetHorzAxisLabel(sz, sizeof sz);
        EXPECT_EQ(sz, c.sHorzLabel);
        for (unsigned k = 1; k <= c.aY.size(); ++k) {
            const DataSet* p = Box().GetDataSet(k);
            EXPECT_EQ(Ys(p), c.aY[k - 1]) << "data set " << k;
            // Data without x values has to come back without them, not with its index written out
            // as a column.
            if (c.aX.empty()) {
                EXPECT_EQ(p->m_pfX, nullptr);
            } else {
                EXPECT_EQ(std::vector<float>(p->m_pfX, p->m_pfX + p->m_nPoints), c.aX);
            }
            EXPECT_STREQ(p->m_pszLabel, aLabels[k - 1].c_str());
            // Data sets count from 1 but colours from 0, so data set 1 takes NewDataSetColour(0).
            EXPECT_EQ(p->m_crColour, NewDataSetColour(k - 1));
        }
        EXPECT_EQ(Status(), "filename: " + sPath);
        m_Platform.ClearCalls();
    }
    // Black and dark blue, never the yellow or light grey that vanish on white.
    EXPECT_EQ(Box().GetDataSet(1)->m_crColour, MakeRGB(0, 0, 0));
    EXPECT_EQ(Box().GetDataSet(2)->m_crColour, MakeRGB(0, 90, 200));

    // Save goes to the same name without a dialog.
    Box().DeleteDataLine(2);
    Menu().Activate(IDM_KURVO_SAVE);
    EXPECT_TRUE(m_Platform.Calls("FileDialog").empty());
    cAsciiDataFile file;
    ASSERT_EQ(file.ReadFromFile(PathOf("TwelveLongLabelsLargeAndTiny.txt").c_str()), 1u);
    EXPECT_EQ(file.DataSetCount(), 11u);
}

TEST_F(KurvoFrame, AppendAddsBehindAndContinuesTheColours)
{
    const std::string sPath = PathOf("more.txt");
    {
        cAsciiDataFile file;
        // Append must not take this title over; the graph's own, "mine", is checked at the end.
        file.SetTitle("other title");
        const float y1[] = {1, 2}, y2[] = {3, 4};
        file.AddDataSet(2, nullptr, y1, "m1");
        file.AddDataSet(2, nullptr, y2, nullptr);
        ASSERT_EQ(file.WriteToFile(sPath.c_str()), 1u);
    }
    Box().SetTitle("mine");
    AddSet({}, {5, 5}, "a");
    AddSet({}, {6, 6}, "b");
    // Sets the current name without a dialog. Writing the buffer does not change the status bar,
    // so ShowFileName has to follow.
    std::snprintf(m_pKurvo->m_szFileName, sizeof m_pKurvo->m_szFileName, "%s", PathOf("mine.txt").c_str());
    m_pKurvo->ShowFileName();
    m_Platform.AnswerFileDialog(sPath);
    Menu().Activate(IDM_KURVO_APPEND);
    // The dialog opened in the current file's folder.
    ASSERT_EQ(m_Platform.Calls("FileDialog").size(), 1u);
    // The folder stands before the bar, and nothing after it means that no file name was
    // suggested.
    EXPECT_EQ(m_Platform.Calls("FileDialog")[0].sText, m_Dir.string() + "|");
    ASSERT_EQ(Box().DataSetCount(), 4u);
    // The readable colours go on from the data sets already shown.
    EXPECT_EQ(Box().GetDataSet(3)->m_crColour, NewDataSetColour(2));
    EXPECT_EQ(Box().GetDataSet(4)->m_crColour, NewDataSetColour(3));
    EXPECT_STREQ(Box().GetDataSet(3)->m_pszLabel, "m1");
    // An absent label is an empty one, not a numbered one.
    EXPECT_STREQ(Box().GetDataSet(4)->m_pszLabel, "");
    char sz[100];
    Box().GetTitle(sz, sizeof sz);
    EXPECT_STREQ(sz, "mine");
    EXPECT_EQ(Status(), "filename: " + PathOf("mine.txt"));
}

TEST_F(KurvoFrame, AFileWithNanAsXIsSavedWithAllItsDataSets)
{
    // "nan" is a number to the reader; both data sets share that x column.
    const std::string sIn = PathOf("nan.txt"), sOut = PathOf("saved.txt");
    {
        std::ofstream out(sIn);
        // Each row is one x followed by a y for each of two data sets. A nan is not equal even to
        // itself, so comparing the x columns by value alone would find them different and drop the
        // second data set.
        out << "ExplicitX\nnan 1 2\n3 4 5\n";
    }
    m_Platform.AnswerFileDialog(sIn);
    Menu().Activate(IDM_KURVO_OPEN);
    ASSERT_EQ(Box().DataSetCount(), 2u);

    m_Platform.ClearCalls();
    m_Platform.AnswerFileDialog(sOut);
    Menu().Activate(IDM_KURVO_SAVEAS);
    EXPECT_TRUE(m_Platform.Messages().empty());
    cAsciiDataFile back;
    ASSERT_EQ(back.ReadFromFile(sOut.c_str()), 1u);
    ASSERT_EQ(back.DataSetCount(), 2u);
    float x[2], y[2];
    // Asks for the second data set with room for two points; the result is the number of points it
    // has.
    ASSERT_EQ(back.GetDataSet(2, 2, x, y, nullptr, 0), 2u);
    // EXPECT_EQ would fail for any nan, so the value is tested with isnan.
    EXPECT_TRUE(std::isnan(x[0]));
    EXPECT_EQ(x[1], 3.0f);
    EXPECT_EQ(std::vector<float>(y, y + 2), (std::vector<float>{2, 5}));
}

TEST_F(KurvoFrame, AFileThatCannotBeReadLeavesTheGraphAsItWas)
{
    const std::string sBad = PathOf("bad.txt");
    {
        std::ofstream out(sBad);
        out << "ImplicitX\n";   // the title line and the rows are missing
    }
    AddSet({}, {1, 2, 3}, "kept");
    std::snprintf(m_pKurvo->m_szFileName, sizeof m_pKurvo->m_szFileName, "%s", PathOf("kept.txt").c_str());

    struct sCase {
        unsigned nCommand;
        std::string sPath;
        int nReaderBoxes;       // the reader names a bad line in a box of its own
        const char* szStatus;   // null: unchanged
    };
    // The Append cases come first because they keep the file name, while a failed Open clears it.
    // The data set stays in all four.
    const sCase aCases[] = {
        {IDM_KURVO_APPEND, sBad, 1, nullptr},
        {IDM_KURVO_APPEND, PathOf("missing.txt"), 0, nullptr},
        {IDM_KURVO_OPEN, sBad, 1, "filename: UNTITLED"},
        {IDM_KURVO_OPEN, PathOf("missing.txt"), 0, "filename: UNTITLED"},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.sPath);
        m_pKurvo->ShowFileName();
        const std::string sStatusBefore = Status();
        m_Platform.ClearCalls();
        m_Platform.AnswerFileDialog(c.sPath);
        // One answer for each box of the reader and one more for the frame's own message: two for
        // bad.txt, one for the missing file.
        for (int i = 0; i <= c.nReaderBoxes; ++i) m_Platform.AnswerMessageBox(IDOK);
        Menu().Activate(c.nCommand);
        const auto aMessages = m_Platform.Messages();
        ASSERT_EQ(aMessages.size(), (size_t)c.nReaderBoxes + 1);
        // The frame's message comes last, after any box in which the reader names the bad line.
        EXPECT_EQ(aMessages.back(), "Could not read the file:\n " + c.sPath);
        EXPECT_EQ(m_Platform.Calls("MessageBox").back().nType, (unsigned)(MB_OK | MB_ICONSTOP));
        EXPECT_EQ(m_Platform.Calls("MessageBox").back().pOwner, m_pKurvo);
        ASSERT_EQ(Box().DataSetCount(), 1u);
        EXPECT_STREQ(Box().GetDataSet(1)->m_pszLabel, "kept");
        EXPECT_EQ(Status(), c.szStatus ? std::string(c.szStatus) : sStatusBefore);
    }
    // After the failed Opens the graph has no file name, so a later Save cannot write the kept
    // data over the file it was once read from.
    EXPECT_EQ(m_pKurvo->m_szFileName[0], '\0');
}

TEST_F(KurvoFrame, AnImplicitAndAnExplicitDataSetSaveOneOfTwo)
{
    // The implicit data set has x at 0, 1, 2 and the other at 0, 5, 10. A file holds a single x
    // column, so only the first data set is written.
    AddSet({}, {1, 2, 3}, "implicit");
    AddSet({0, 5, 10}, {4, 5, 6}, "explicit");
    const std::string sPath = PathOf("mixed.txt");
    m_Platform.AnswerFileDialog(sPath);
    m_Platform.AnswerMessageBox(IDOK);
    // No name is set yet, so Save asks for one. It returns 1 although one data set was left out,
    // and the file becomes the graph's.
    EXPECT_EQ(m_pKurvo->SaveGraph(), 1u);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0],
              "1 of the 2 data sets were written to the file:\n  " + sPath +
                  "\n\nData sets must have compatible x axis\nvalues to share an ASCII data file.");
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)MB_OK);
    EXPECT_EQ(Status(), "filename: " + sPath);
    cAsciiDataFile file;
    ASSERT_EQ(file.ReadFromFile(sPath.c_str()), 1u);
    EXPECT_EQ(file.DataSetCount(), 1u);
    EXPECT_EQ(file.HasExplicitX(), 0u);
}

TEST_F(KurvoFrame, AWriteFailureIsReportedWithTheNameAndTheReasonAndKeepsTheOldName)
{
    AddSet({}, {1, 2}, "one");
    const std::string sOld = PathOf("kept.txt");
    std::snprintf(m_pKurvo->m_szFileName, sizeof m_pKurvo->m_szFileName, "%s", sOld.c_str());
    m_pKurvo->ShowFileName();
    // A folder that does not exist.
    const std::string sNoDir = PathOf("no/such/folder.txt");
    m_Platform.AnswerFileDialog(sNoDir);
    m_Platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(m_pKurvo->SaveGraphAs(), 0u);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0], "Could not write the file:\n " + sNoDir + "\n\nNo such file or directory.");
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)(MB_OK | MB_ICONSTOP));
    // The name that was not written is not the graph's.
    EXPECT_EQ(Status(), "filename: " + sOld);
    EXPECT_STREQ(m_pKurvo->m_szFileName, sOld.c_str());

    // Save to a current name that cannot be written reports the same way.
    std::snprintf(m_pKurvo->m_szFileName, sizeof m_pKurvo->m_szFileName, "%s", sNoDir.c_str());
    m_Platform.ClearCalls();
    m_Platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(m_pKurvo->SaveGraph(), 0u);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0], "Could not write the file:\n " + sNoDir + "\n\nNo such file or directory.");
    // Save already has a name here and must report the failure without asking for another.
    EXPECT_TRUE(m_Platform.Calls("FileDialog").empty());
}

// Cancel on the memory box at any allocation of the save: nothing is
// written, the earlier file stays and the message says why.
TEST_F(KurvoFrame, ASaveThatRunsOutOfMemoryKeepsTheEarlierFile)
{
    AddSet({0, 1, 2}, {1, 2, 3}, "first");
    AddSet({0, 1, 2}, {4, 5, 6}, "second");
    Box().SetTitle("title");
    Box().SetHorzAxisLabel("axis");
    const std::string sPath = PathOf("kept.txt");
    std::snprintf(m_pKurvo->m_szFileName, sizeof m_pKurvo->m_szFileName, "%s", sPath.c_str());
    WriteFileText(sPath, "earlier file\n");
    unsigned nSites = 0;
    // Each round lets one more allocation succeed before a single one fails, so every allocation
    // of the save fails once. The loop ends in the first round where the save needs no more than
    // nSkip of them.
    for (unsigned nSkip = 0;; ++nSkip) {
        SCOPED_TRACE(nSkip);
        m_Platform.ClearCalls();
        // Cancel is for the memory box and OK for the message that the file could not be written.
        m_Platform.AnswerMessageBox(IDCANCEL);
        m_Platform.AnswerMessageBox(IDOK);
        SetAllocFailuresAfter(nSkip, 1);
        const unsigned bSaved = m_pKurvo->SaveGraph();
        // Zero left means that the failure took place. It has to be read before the next line
        // resets the counter.
        const unsigned bReached = AllocFailuresLeft() == 0;
        // Switched off before the checks, whose own allocations must not fail.
        SetAllocFailures(0);
        ResetQuit();
        if (!bReached) {
            // Past the last allocation: the save is whole.
            EXPECT_EQ(bSaved, 1u);
            // A save that runs through shows no box, so both answers are still waiting and have to
            // be dropped.
            EXPECT_EQ(m_Platform.DropAnswers(), 2u);
            EXPECT_TRUE(m_Platform.Messages().empty());
            break;
        }
        ++nSites;
        EXPECT_EQ(bSaved, 0u);
        EXPECT_EQ(ReadFileText(sPath), "earlier file\n");
        EXPECT_EQ(m_Platform.Messages(),
                  (std::vector<std::string>{g_szNoMemoryText,
                                            "Could not write the file:\n " + sPath +
                                                "\n\nThere was not enough memory for every data set;\n"
                                                "the file was left as it was."}));
        // Lists the whole folder, because an abandoned save must not leave a half-written file
        // beside the earlier one.
        std::vector<std::string> aNames;
        for (const auto& e : fs::directory_iterator(m_Dir)) aNames.push_back(e.path().filename());
        EXPECT_EQ(aNames, std::vector<std::string>{"kept.txt"});
    }
    // Guards the loop itself: if the save no longer went through the counted allocations, the test
    // would pass without trying any failure.
    EXPECT_GE(nSites, 5u);
    cAsciiDataFile file;
    ASSERT_EQ(file.ReadFromFile(sPath.c_str()), 1u);
    EXPECT_EQ(file.DataSetCount(), 2u);
}

TEST_F(KurvoFrame, CancelledDialogsChangeNothing)
{
    AddSet({}, {1}, "x");
    for (unsigned nId : {IDM_KURVO_OPEN, IDM_KURVO_APPEND, IDM_KURVO_SAVEAS}) {
        m_Platform.CancelFileDialog();
        Menu().Activate(nId);
    }
    EXPECT_EQ(Box().DataSetCount(), 1u);
    EXPECT_EQ(Status(), "filename: UNTITLED");
    EXPECT_TRUE(m_Platform.Messages().empty());
    EXPECT_TRUE(fs::is_empty(m_Dir));
}

// The man page names every picture form, the clipboard, every key of the
// graph window and every key the calculator takes from the keyboard.
TEST(ManPage, NamesThePicturesAndEveryKey)
{
    // The path is joined from string literals at compile time, so the page is read from the source
    // folder and not from an installed copy.
    const std::string sPage = ReadFileText(VANTEL_SOURCE_DIR "/src/resources/vantel.1");
    ASSERT_FALSE(sPage.empty());
    for (const char* sz : {"BMP", "GIF", "PNG", "SVG", "clipboard", "tab-separated", "Backspace", "Escape"})
        EXPECT_NE(sPage.find(sz), std::string::npos) << sz;
    // The caller owns the table and deletes it once the shortcuts have been checked.
    cAccelTable* pAccel = CreateKurvoAccelerators();
    ASSERT_NE(pAccel, nullptr);
    // Asks the real table which letters have a shortcut, so a newly added one has to be described
    // in the page as well.
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        if (pAccel->Lookup(c, KMOD_CONTROL)) {
            EXPECT_NE(sPage.find(std::string("Ctrl+") + (char)c), std::string::npos) << "Ctrl+" << (char)c;
        }
    if (pAccel->Lookup(VK_F1, KMOD_NONE)) {
        EXPECT_NE(sPage.find("F1"), std::string::npos);
    }
    delete pAccel;
    // The calculator's keyboard, as the keys' tips name it: letters and signs
    // set in bold, the named keys by name.
    for (unsigned nKey = K_FIRST; nKey <= K_LAST; ++nKey) {
        std::string sKey = KeyboardLetterOf(nKey);
        // A key without a letter is reported and skipped, so one gap does not hide the others.
        EXPECT_FALSE(sKey.empty()) << "key " << nKey << " has no keyboard letter";
        if (sKey.empty()) continue;
        // The page describes the ten digits together, so they are not looked for one by one.
        if (sKey.size() == 1 && sKey[0] >= '0' && sKey[0] <= '9') {
            EXPECT_NE(sPage.find("the digits"), std::string::npos);
            continue;
        }
        if (sKey.size() > 1) {
            EXPECT_NE(sPage.find(sKey), std::string::npos) << sKey;
            continue;
        }
        // A manual page source writes the minus sign as a backslash and a hyphen, so the search
        // has to do the same.
        if (sKey == "-") sKey = "\\-";
        // A single character occurs all over the page, so only a bold macro counts. For the key a
        // that is ".B a" alone on a line, or ".BR a " with more text behind it.
        const bool bBold = sPage.find("\n.B " + sKey + "\n") != std::string::npos ||
                           sPage.find("\n.BR " + sKey + " ") != std::string::npos;
        EXPECT_TRUE(bBold) << "key " << sKey;
    }
}

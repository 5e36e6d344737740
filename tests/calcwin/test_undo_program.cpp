// Edit > Undo brings back the program memory that CLEAR PRGM, New or Open
// replaced, comments, file name, changed mark and all.
#include <filesystem>
#include <string>
#include <unistd.h>
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "wintk/editbox.h"
#include "support/file_text.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"

namespace {

namespace fs = std::filesystem;

// The program as the user sees and keeps it.
struct sProgram {
    std::string sListing;
    std::string sRecords;
    std::string sFileName;
    std::string sStatus;
    unsigned nCurLine;
    bool operator==(const sProgram&) const = default;
};

sProgram ProgramOf(cVantel& c)
{
    sProgram p;
    p.sListing = EditBoxText(c.m_pProgList);
    for (const ProgLine& r : c.m_aProgLine)
        p.sRecords += std::string(r.szMnemonic) + " " + r.szOperand + " " + std::to_string(r.nOperand) + " " +
                      std::to_string(r.nListLine) + (r.pfnHandler ? " h\n" : "\n");
    p.sFileName = c.m_szFileName;
    char sz[300];
    c.m_pStatusBar->GetText(0, sz, sizeof sz);
    p.sStatus = sz;
    p.nCurLine = c.m_nCurLine;
    return p;
}

class UndoProgram : public cCalcWindowTest {
protected:
    void SetUp() override
    {
        cCalcWindowTest::SetUp();
        m_Dir = fs::temp_directory_path() / ("vantel_undo_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_Dir);
    }
    void TearDown() override
    {
        cCalcWindowTest::TearDown();
        fs::remove_all(m_Dir);
    }
    void KeyProgram(const char* szKeys)
    {
        Release(SW_PRGM);
        Keys(szKeys);
        Press(SW_PRGM);
    }
    // Opens a program file through File > Open's dialog.
    std::string OpenFile(const char* szName, const std::string& sText)
    {
        const std::string sPath = (m_Dir / szName).string();
        WriteFileText(sPath, sText);
        m_Platform.AnswerFileDialog(sPath);
        m_pCalc->OnCommand(CMD_OPEN, 0);
        EXPECT_STREQ(m_pCalc->m_szFileName, sPath.c_str());
        return sPath;
    }
    // Edit > Undo as the menu offers it.
    void Undo()
    {
        cMenu* pEdit = m_pCalc->GetMenu()->SubMenu(1);
        m_pCalc->OnInitMenuPopup(pEdit, 1);
        ASSERT_EQ(pEdit->IsEnabled(CMD_UNDO), 1u) << "Undo is grayed";
        pEdit->Activate(CMD_UNDO);
    }
    fs::path m_Dir;
};

TEST_F(UndoProgram, ClearPrgmCanBeUndoneAndExitThenAsksToSave)
{
    KeyProgram("x<>y STO 5 1 . 5");
    const sProgram keyed = ProgramOf(*m_pCalc);
    Release(SW_PRGM);
    Keys("f CHS");   // CLEAR PRGM, without a question
    ASSERT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "R/S");
    Undo();
    EXPECT_TRUE(ProgramOf(*m_pCalc) == keyed) << ProgramOf(*m_pCalc).sListing;
    EXPECT_EQ(m_pCalc->m_bModified, 1u);
    // Program mode shows the current line the undo brought back.
    EXPECT_STREQ(m_pCalc->m_szDisplay, "03 +1.5");
    Press(SW_PRGM);
    m_Platform.AnswerMessageBox(IDCANCEL);
    m_pCalc->OnCommand(CMD_EXIT, 0);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Save current changes in UNTITLED?"});
    EXPECT_NE(m_pCalc->m_hWnd, nullptr);
}

TEST_F(UndoProgram, NewCanBeUndoneWithCommentsAndFileName)
{
    const std::string sPath = OpenFile("circle.txt", "; area\nLBL 1\n  x^2   ; square\n\npi\n*\nRTN\n");
    const sProgram loaded = ProgramOf(*m_pCalc);
    m_pCalc->OnCommand(CMD_NEW, 0);   // unchanged, so no question
    ASSERT_STREQ(m_pCalc->m_szFileName, "");
    Undo();
    EXPECT_TRUE(ProgramOf(*m_pCalc) == loaded) << ProgramOf(*m_pCalc).sListing;
    EXPECT_EQ(ProgramOf(*m_pCalc).sStatus, "filename: " + sPath);
    // As it was: unchanged since it was read.
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
    // Saved, it is the file as it was.
    m_pCalc->OnCommand(CMD_SAVE, 0);
    EXPECT_EQ(ReadFileText(sPath), "; area\nLBL 1\n  x^2   ; square\n\npi\n*\nRTN\n");
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
}

TEST_F(UndoProgram, OpenCanBeUndoneAndRedoneAndTheMenuNamesIt)
{
    KeyProgram("2 x<>y");
    const sProgram keyed = ProgramOf(*m_pCalc);
    m_Platform.AnswerMessageBox(IDNO);   // "Save current changes in UNTITLED?"
    OpenFile("other.txt", "LBL 2\nRTN\n");
    const sProgram opened = ProgramOf(*m_pCalc);
    cMenu* pEdit = m_pCalc->GetMenu()->SubMenu(1);
    m_pCalc->OnInitMenuPopup(pEdit, 1);
    EXPECT_STREQ(pEdit->ItemText(CMD_UNDO), "&Undo Open\tCtrl+Z");
    Undo();
    EXPECT_TRUE(ProgramOf(*m_pCalc) == keyed);
    EXPECT_EQ(m_pCalc->m_bModified, 1u);
    // The opened program comes back with Redo.
    m_pCalc->OnInitMenuPopup(pEdit, 1);
    EXPECT_STREQ(pEdit->ItemText(CMD_REDO), "&Redo Open\tCtrl+Shift+Z");
    ASSERT_EQ(pEdit->Activate(CMD_REDO), 1u);
    EXPECT_EQ(ProgramOf(*m_pCalc).sRecords, opened.sRecords);
    EXPECT_EQ(ProgramOf(*m_pCalc).sListing, opened.sListing);
    EXPECT_EQ(ProgramOf(*m_pCalc).sStatus, opened.sStatus);
    EXPECT_EQ(ProgramOf(*m_pCalc).nCurLine, opened.nCurLine);
    EXPECT_TRUE(ProgramOf(*m_pCalc) == opened);
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
    m_Platform.VerifyAllAnswersUsed();
}

TEST_F(UndoProgram, ACancelledOpenCanBeUndoneToo)
{
    KeyProgram("x<>y");
    const sProgram keyed = ProgramOf(*m_pCalc);
    const std::string sPath = (m_Dir / "bad.txt").string();
    WriteFileText(sPath, "LBL 1\nnonsense\n");
    m_Platform.AnswerMessageBox(IDNO);       // do not save
    m_Platform.AnswerFileDialog(sPath);
    m_Platform.AnswerMessageBox(IDCANCEL);   // the bad line: cancel the load
    m_Platform.AnswerMessageBox(IDOK);       // "Program Memory has been cleared"
    m_pCalc->OnCommand(CMD_OPEN, 0);
    ASSERT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "R/S");
    Undo();
    EXPECT_TRUE(ProgramOf(*m_pCalc) == keyed);
    m_Platform.VerifyAllAnswersUsed();
}

TEST_F(UndoProgram, NothingIsKeptForAnEmptyUntitledProgram)
{
    m_pCalc->OnCommand(CMD_NEW, 0);
    cMenu* pEdit = m_pCalc->GetMenu()->SubMenu(1);
    m_pCalc->OnInitMenuPopup(pEdit, 1);
    EXPECT_EQ(pEdit->IsEnabled(CMD_UNDO), 0u);
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->OnCommand(CMD_UNDO, 0);   // Ctrl+Z
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Nothing to undo"});
    EXPECT_EQ(m_pCalc->m_bModified, 0u);
}

TEST_F(UndoProgram, AnEmptyProgramWithAFileNameIsKept)
{
    // An empty file opened is titled: New loses its name, which Undo gives back.
    const std::string sPath = OpenFile("empty.txt", "");
    const sProgram opened = ProgramOf(*m_pCalc);
    m_pCalc->OnCommand(CMD_NEW, 0);
    ASSERT_STREQ(m_pCalc->m_szFileName, "");
    Undo();
    EXPECT_TRUE(ProgramOf(*m_pCalc) == opened) << ProgramOf(*m_pCalc).sStatus;
    EXPECT_STREQ(m_pCalc->m_szFileName, sPath.c_str());
}

}  // namespace

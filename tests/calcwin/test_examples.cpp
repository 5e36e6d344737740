// Help > Examples: every example program chosen from the menu, keyed as its
// comments say through the window's key path, and its results (X, Y and
// the graph's data sets) compared with the values its comments state.
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "calcwin/examples.h"
#include "engine/keytops.h"
#include "graph/dataset.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "wintk/menu.h"

namespace {

// The numbers of one "; Graph set" line. Only the count and the two end points are stated, so the
// points between are not compared. The last point is read at index nPoints - 1, so a claim needs
// at least one point.
struct sGraphClaim {
    unsigned nSet, nPoints;
    double dFirstX, dFirstY, dLastX, dLastY;
};

// What an example's comments promise: the keys before R/S, the display
// texts of stack levels, and the data sets drawn.
struct sExampleClaims {
    // Stays empty without a "; Keys:" line; of several such lines the last one counts, while the
    // two lists below collect from every matching line.
    std::string sKeys;
    std::vector<std::pair<char, std::string>> aShows;   // ('X', "28.00")
    std::vector<sGraphClaim> aGraph;
};

// Lines of other forms are passed over. A file that cannot be opened gives empty claims, which the
// caller's check for a "; Shows:" line turns into a failure.
sExampleClaims ClaimsOf(const std::string& sPath)
{
    sExampleClaims r;
    std::ifstream in(sPath);
    std::string sLine;
    // The whole line must match: a trailing blank is enough for it to be skipped without a
    // message. "; Graph set 1: 5 points, first (0, 1), last (2, -3.5)" becomes {1, 5, 0, 1, 2,
    // -3.5}.
    const std::regex reGraph(
        R"(; Graph set (\d+): (\d+) points, first \(([-0-9.e]+), ([-0-9.e]+)\), last \(([-0-9.e]+), ([-0-9.e]+)\))");
    while (std::getline(in, sLine)) {
        std::smatch m;
        // rfind from position 0 is a test for a prefix; 7 is the length of "; Keys:", as 8 is that
        // of "; Shows:" below.
        if (sLine.rfind("; Keys:", 0) == 0) {
            r.sKeys = sLine.substr(7);
        } else if (sLine.rfind("; Shows:", 0) == 0) {
            std::istringstream items(sLine.substr(8));
            std::string sItem;
            // "X=28.00 Y=-3" gives ('X', "28.00") and ('Y', "-3"). A word without '=' as its
            // second character, or with nothing after it, is ignored.
            while (items >> sItem)
                if (sItem.size() > 2 && sItem[1] == '=') r.aShows.push_back({sItem[0], sItem.substr(2)});
        } else if (std::regex_match(sLine, m, reGraph)) {
            r.aGraph.push_back({(unsigned)std::stoul(m[1]), (unsigned)std::stoul(m[2]), std::stod(m[3]),
                                std::stod(m[4]), std::stod(m[5]), std::stod(m[6])});
        }
    }
    return r;
}

std::string FileNameOf(const std::string& sPath)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    return sPath.substr(sPath.find_last_of('/') + 1);
}

// A stack text as --run prints it: without the plus sign (the display
// shows a blank in its place).
std::string Shown(const char* sz)
{
    // "+12.5" and " 12.5" both become "12.5", while "-12.5" keeps its sign.
    return sz[0] == '+' || sz[0] == ' ' ? std::string(sz + 1) : std::string(sz);
}

}  // namespace

TEST_F(cCalcWindowTest, HelpExamplesListsTwelveOrMoreExamplesByFileName)
{
    const std::vector<std::string> aPaths = ExampleProgramPaths();
    ASSERT_GE(aPaths.size(), 12u);
    cMenu* pMenu = m_pCalc->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    for (unsigned k = 0; k < aPaths.size(); ++k)
        EXPECT_EQ(std::string(pMenu->ItemText(CMD_EXAMPLE_FIRST + k)), FileNameOf(aPaths[k]));
    // The id after the last example has no text, so the menu holds no entry beyond the list.
    EXPECT_STREQ(pMenu->ItemText(CMD_EXAMPLE_FIRST + (unsigned)aPaths.size()), "");
}

TEST_F(cCalcWindowTest, EveryExampleShowsWhatItsCommentsState)
{
    const std::vector<std::string> aPaths = ExampleProgramPaths();
    ASSERT_GE(aPaths.size(), 12u);
    unsigned nPlotting = 0;
    for (unsigned k = 0; k < aPaths.size(); ++k) {
        SCOPED_TRACE(FileNameOf(aPaths[k]));
        const sExampleClaims claims = ClaimsOf(aPaths[k]);
        ASSERT_FALSE(claims.aShows.empty()) << "no \"; Shows:\" line";
        // The display mode of a fresh calculator: an earlier example may
        // have changed it (the angle one sets FIX 4).
        Keys("f SST 2");
        m_Platform.ClearCalls();
        m_pCalc->DoCommand(CMD_EXAMPLE_FIRST + k);
        ASSERT_EQ(std::string(m_pCalc->m_szFileName), aPaths[k]);
        EXPECT_EQ(m_pCalc->m_bModified, 0u);
        std::vector<unsigned> aKeys;
        std::string sBad;
        ASSERT_TRUE(ParseKeySequence(claims.sKeys.c_str(), aKeys, sBad)) << sBad;
        for (unsigned nKey : aKeys) Tap(nKey);
        // R/S is not part of the stated keys; it starts the program once they are in.
        Tap(K_RS);
        ASSERT_STRNE(m_pCalc->m_szKeystrokes, "EWFDK") << m_pCalc->m_szDisplay;
        for (const auto& [cLevel, sWant] : claims.aShows) {
            // A letter other than X, Y or Z is compared with T.
            const char* sz = cLevel == 'X' ? m_pCalc->m_szX : cLevel == 'Y' ? m_pCalc->m_szY
                           : cLevel == 'Z' ? m_pCalc->m_szZ : m_pCalc->m_szT;
            EXPECT_EQ(Shown(sz), sWant) << cLevel;
        }
        // Both sides go through Shown because the display text has a blank where the stack text
        // has its plus.
        EXPECT_EQ(Shown(m_pCalc->m_szDisplay), Shown(m_pCalc->m_szX)) << "the display shows X";
        if (!claims.aGraph.empty()) {
            ++nPlotting;
            ASSERT_NE(m_pCalc->m_pGraph, nullptr);
            cKurvoBox* pBox = m_pCalc->m_pGraph->m_pBox;
            // An equal count also catches a set that was drawn but has no "; Graph set" line.
            EXPECT_EQ(pBox->DataSetCount(), claims.aGraph.size());
            EXPECT_TRUE(m_pCalc->m_pGraph->m_bVisible) << "SumG shows the graph window";
            for (const sGraphClaim& g : claims.aGraph) {
                const DataSet* pSet = pBox->GetDataSet(g.nSet);
                ASSERT_NE(pSet, nullptr) << "data set " << g.nSet;
                ASSERT_EQ(pSet->m_nPoints, g.nPoints) << "data set " << g.nSet;
                const unsigned nLast = g.nPoints - 1;
                // The tolerance is absolute: for 1.4142136 a comment saying 1.41421 passes, 1.4142
                // does not.
                EXPECT_NEAR(pSet->X(0), g.dFirstX, 1e-5) << "data set " << g.nSet;
                EXPECT_NEAR(pSet->m_pfY[0], g.dFirstY, 1e-5) << "data set " << g.nSet;
                EXPECT_NEAR(pSet->X(nLast), g.dLastX, 1e-5) << "data set " << g.nSet;
                EXPECT_NEAR(pSet->m_pfY[nLast], g.dLastY, 1e-5) << "data set " << g.nSet;
            }
        }
    }
    // Also catches graph lines that the pattern skipped, since their examples would not be
    // counted.
    EXPECT_GE(nPlotting, 3u) << "three examples plot through SumG";
}

TEST_F(cCalcWindowTest, TheCountdownPausesASecondForEachNumber)
{
    const std::vector<std::string> aPaths = ExampleProgramPaths();
    unsigned k = 0;
    while (k < aPaths.size() && FileNameOf(aPaths[k]).find("countdown") == std::string::npos) ++k;
    // k equals the size when no name contains "countdown".
    ASSERT_LT(k, aPaths.size());
    m_pCalc->DoCommand(CMD_EXAMPLE_FIRST + k);
    // Cleared after loading, so only the sleeps of the run are counted: 3, 2 and 1 make three.
    m_Platform.ClearCalls();
    Keys("3 R/S");
    const auto aSleeps = m_Platform.Calls("Sleep");
    ASSERT_EQ(aSleeps.size(), 3u);
    for (const auto& r : aSleeps) EXPECT_EQ(r.nType, 1000u);
}

TEST_F(cCalcWindowTest, ChoosingAnExampleAsksToSaveAndUndoBringsTheProgramBack)
{
    ASSERT_GE(ExampleProgramPaths().size(), 1u);
    // A keyed program: x<>y on line 01.
    Release(SW_PRGM);
    Keys("x<>y");
    Press(SW_PRGM);
    // The question below depends on this flag.
    ASSERT_EQ(m_pCalc->m_bModified, 1u);
    // Cancel keeps it.
    m_Platform.AnswerMessageBox(IDCANCEL);
    m_pCalc->DoCommand(CMD_EXAMPLE_FIRST);
    ASSERT_EQ(m_Platform.Calls("MessageBox").size(), 1u);
    EXPECT_NE(m_Platform.Calls("MessageBox")[0].sText.find("Save current changes in UNTITLED?"), std::string::npos);
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "x<>y");
    EXPECT_STREQ(m_pCalc->m_szFileName, "");
    // No loads the example; Undo brings x<>y back.
    m_Platform.AnswerMessageBox(IDNO);
    m_pCalc->DoCommand(CMD_EXAMPLE_FIRST);
    EXPECT_STRNE(m_pCalc->m_aProgLine[1].szMnemonic, "x<>y");
    EXPECT_EQ(std::string(m_pCalc->m_szFileName), ExampleProgramPaths()[0]);
    m_pCalc->DoCommand(CMD_UNDO);
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "x<>y");
    // Undo restores the empty file name together with the program lines.
    EXPECT_STREQ(m_pCalc->m_szFileName, "");
}

// Keys in program mode: each completed sequence becomes one program line
// with its mnemonic and operand, shown in the display.
#include <cstring>
#include <string>
#include "calcwin/calc_window_fixture.h"

namespace {

// One recording case: the keys to press and the line they must leave. szOperand is the text as
// listed, nOperand its number: a digit after a point counts from 10, so ". 3" gives ".3" and 13.
struct sRecordCase {
    const char* szKeys;
    const char* szMnemonic;
    const char* szOperand;
    unsigned nOperand;
};

class ProgramKeys : public cCalcWindowTest, public ::testing::WithParamInterface<sRecordCase> {
protected:
    // Releasing SW_PRGM enters program mode, so the keys of each case are recorded; pressing it
    // returns to run mode.
    void SetUp() override
    {
        cCalcWindowTest::SetUp();
        Release(SW_PRGM);
    }
};

TEST_P(ProgramKeys, RecordOneLine)
{
    const sRecordCase& c = GetParam();
    // A stack and registers every one of these instructions would change
    // if it ran.
    double* apd[4] = {&m_pCalc->m_dX, &m_pCalc->m_dY, &m_pCalc->m_dZ, &m_pCalc->m_dT};
    // The four levels differ, so an exchange shows: an executed x<>y would leave 3 and 2 in X and
    // Y.
    const double ad[4] = {2, 3, 5, 7};
    for (unsigned i = 0; i < 4; i++) *apd[i] = ad[i];
    // No register equals X or another register. An executed STO 5 would turn R5 from 16 into 2.
    for (unsigned r = 0; r < REG_COUNT; r++) m_pCalc->m_adReg[r] = 11 + r;
    m_pCalc->m_nDispMode = DISP_FIX;
    // Must differ from the 4 in the FIX case, or running that instruction would go unnoticed.
    m_pCalc->m_nDigits = 2;
    Keys(c.szKeys);
    // Prefix keys and operands must not take lines of their own: "STO + . 2" is four keys but one
    // line.
    ASSERT_EQ(m_pCalc->m_nCurLine, 1u) << c.szKeys;
    const ProgLine& line = m_pCalc->m_aProgLine[1];
    EXPECT_STREQ(line.szMnemonic, c.szMnemonic) << c.szKeys;
    EXPECT_STREQ(line.szOperand, c.szOperand) << c.szKeys;
    EXPECT_EQ(line.nOperand, c.nOperand) << c.szKeys;
    // Nothing is left pending, so the next key would start a new sequence.
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
    // Recorded, not executed: stack, registers and display mode as they were.
    for (unsigned i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(*apd[i], ad[i]) << c.szKeys << " level " << i;
    for (unsigned r = 0; r < REG_COUNT; r++) EXPECT_DOUBLE_EQ(m_pCalc->m_adReg[r], 11 + r) << c.szKeys << " R" << r;
    EXPECT_EQ(m_pCalc->m_nDigits, 2u) << c.szKeys;
    // The display shows the new line.
    EXPECT_EQ(std::string(m_pCalc->m_szDisplay).rfind("01 " + std::string(c.szMnemonic), 0), 0u)
        << m_pCalc->m_szDisplay;
    EXPECT_STREQ(m_pCalc->m_aProgLine[2].szMnemonic, "R/S");
}

// Indirect forms carry the " i" in the mnemonic and leave the operand empty and 0.
const sRecordCase g_aRecords[] = {
    {"x<>y", "x<>y", "", 0},
    {"STO . 3", "STO", ".3", 13},
    {"STO 5", "STO", "5", 5},
    {"STO + . 2", "STO+", ".2", 12},
    {"STO g Rdn", "STO i", "", 0},
    {"GSB g Rdn", "GSB i", "", 0},
    {"GTO Rdn", "GTO i", "", 0},
    {"RCL g Rdn", "RCL i", "", 0},
    {"f SST 4", "FIX", "4", 4},
    {"g GTO 7", "LBL", "7", 7},
    {"GSB 3", "GSB", "3", 3},
    {"GTO 2", "GTO", "2", 2},
    {"g x<>y", "%", "", 0},
    {"f R/S", "PAUSE", "", 0},
    {"R/S", "R/S", "", 0},
    {"g R/S", "1/x", "", 0},
    {"f /", "x=y", "", 0},
    {"g -", "x<0", "", 0},
    {"f 0", "SumG", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Calc, ProgramKeys, ::testing::ValuesIn(g_aRecords));

using ProgramMode = cCalcWindowTest;

TEST_F(ProgramMode, NumberBecomesOneLineRewrittenPerKey)
{
    Release(SW_PRGM);
    Keys("1 2 . 5");
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "+12.5");
    // A number line has no handler; its value is held as the mnemonic text, sign included.
    EXPECT_EQ(m_pCalc->m_aProgLine[1].pfnHandler, nullptr);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "01 +12.5");
}

TEST_F(ProgramMode, SstBstAndDeleteMoveThePointer)
{
    Release(SW_PRGM);
    Keys("x<>y CLX");
    ASSERT_EQ(m_pCalc->m_nCurLine, 2u);
    Keys("g SST");
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
    Keys("SST");
    EXPECT_EQ(m_pCalc->m_nCurLine, 2u);
    Keys("g Sum+");   // deletes line 02
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
    EXPECT_STREQ(m_pCalc->m_aProgLine[2].szMnemonic, "R/S");
    Keys("f CHS");    // clears the program
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "R/S");
}

TEST_F(ProgramMode, LastOperationComesBackInRunMode)
{
    Keys("2 ENTER");
    Release(SW_PRGM);
    Keys("x<>y");
    Press(SW_PRGM);
    // Recording x<>y must not replace the name of the last operation executed.
    EXPECT_STREQ(m_pCalc->m_szLastOp, "ENTER");
}

TEST_F(ProgramMode, ClearProgramKeyDoesNothingInRunMode)
{
    Release(SW_PRGM);
    Keys("x<>y");
    Press(SW_PRGM);
    Keys("f CHS");
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "x<>y");
}

}  // namespace

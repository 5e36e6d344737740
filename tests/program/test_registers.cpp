// Storage registers: store, recall, register arithmetic direct and through
// i, DSZ and ISZ, clearing, and the registers listing kept line by line.
#include <cmath>
#include <cstring>
#include "support/engine_fixture.h"
#include "wintk/editbox.h"

// Drives the engine by instruction name and checks the outcome in up to three places: the value
// Run returns (1 done, 0 refused), the register array and stack, and the text of the listing line.
// Tests seed m_adReg directly, which leaves the listing as it was, so a listing line changes only
// when an instruction writes it. Errors are read from m_szDisplay and from the sounds and messages
// the test platform recorded.
class RegistersTest : public cEngineFixture {};

TEST_F(RegistersTest, ListingStartsWithThirtyZeroRegistersAndLastX)
{
    EXPECT_EQ(RegLine(0), "Reg[ 0] = +0.00");
    EXPECT_EQ(RegLine(5), "Reg[ 5] = +0.00");
    EXPECT_EQ(RegLine(15), "Reg[15] = +0.00");
    EXPECT_EQ(RegLine(29), "Reg[29] = +0.00");
    // Index 30 is no register: the LASTx line follows the thirty registers 0 to 29, and other
    // tests use the same index for it.
    EXPECT_EQ(RegLine(30), "LASTx   = +0.00");
}

TEST_F(RegistersTest, StoreAndRecallDirect)
{
    SetStack(2.5);
    EXPECT_EQ(Run("STO", 15), 1u);
    EXPECT_EQ(m_pCalc->m_adReg[15], 2.5);
    EXPECT_EQ(RegLine(15), "Reg[15] = +2.50");
    // X is zeroed between store and recall, so the 2.5 found afterwards can only have come from
    // register 15.
    SetStack(0);
    EXPECT_EQ(Run("RCL", 15), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 2.5);
    EXPECT_EQ(m_pCalc->m_dY, 0);
    // The line keeps the display mode of the moment it was written.
    Run("SCI", 1);
    EXPECT_EQ(RegLine(15), "Reg[15] = +2.50");
    Run("STO", 3);
    EXPECT_EQ(RegLine(3), "Reg[ 3] = +2.5e+00");
}

TEST_F(RegistersTest, RecallAfterEnterOverwritesX)
{
    m_pCalc->m_adReg[3] = 9;
    // ENTER turns X=4, Y=1 into 4, 4, 1, and the recall then replaces X alone, giving 9, 4, 1. Had
    // the recall lifted, Z would be 4, so the Z check is the one that tells.
    SetStack(4, 1);
    Run("ENTER");
    Run("RCL", 3);
    EXPECT_EQ(m_pCalc->m_dX, 9);
    EXPECT_EQ(m_pCalc->m_dY, 4);
    EXPECT_EQ(m_pCalc->m_dZ, 1);
    // RCL i never lifts.
    m_pCalc->m_adReg[0] = 3;
    // No ENTER comes before this recall. A lift would move 4 into Y, so finding Y still 1 shows
    // that X was simply replaced. The 9 comes from register 3, seeded above.
    SetStack(4, 1);
    Run("RCL i");
    EXPECT_EQ(m_pCalc->m_dX, 9);
    EXPECT_EQ(m_pCalc->m_dY, 1);
}

TEST_F(RegistersTest, ArithmeticDirectWithClamps)
{
    // The register is the left operand: 1 - 2 gives -1 and 3 / 2 gives 1.5. 9e99 + 9e99 would be
    // 1.8e100 and is held at 9.999999999e+99, while 1e-60 * 1e-60 is 1e-120 and becomes 0.
    const struct { const char* szOp; double dReg, dX, dExpected; } aCases[] = {
        {"STO+", 1, 2, 3},
        {"STO-", 1, 2, -1},
        {"STO*", 3, 2, 6},
        {"STO/", 3, 2, 1.5},
        {"STO+", 9e99, 9e99, 9.999999999e+99},
        {"STO-", -9e99, 9e99, -9.999999999e+99},
        {"STO*", 1e-60, 1e-60, 0},
        {"STO/", 1e-60, 1e60, 0},
    };
    for (const auto& c : aCases) {
        m_pCalc->m_adReg[1] = c.dReg;
        // The 7 in Y is a witness: register arithmetic must leave both X and Y alone.
        SetStack(c.dX, 7);
        EXPECT_EQ(Run(c.szOp, 1), 1u) << c.szOp;
        EXPECT_EQ(m_pCalc->m_adReg[1], c.dExpected) << c.szOp << " " << c.dReg << " " << c.dX;
        EXPECT_EQ(RegLine(1), "Reg[ 1] = " + Fmt(c.dExpected)) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dX, c.dX);
        EXPECT_EQ(m_pCalc->m_dY, 7);
    }
}

TEST_F(RegistersTest, DivideByZeroLeavesTheRegister)
{
    m_pCalc->m_adReg[3] = 6;
    SetStack(0);
    EXPECT_EQ(Run("STO/", 3), 0u);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: divide by 0");
    EXPECT_EQ(m_pCalc->m_adReg[3], 6);
    EXPECT_EQ(RegLine(3), "Reg[ 3] = +0.00");   // not rewritten
    EXPECT_EQ(m_Platform.Sounds(), std::vector<unsigned>{WAVE_ERROR});
    // Through i the zero divisor is found first, even with i out of range.
    m_pCalc->m_adReg[0] = 45;
    // Index 45 alone would give "Error: no such reg", so the message shows which of the two checks
    // comes first.
    EXPECT_EQ(Run("STO/ i"), 0u);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: divide by 0");
}

TEST_F(RegistersTest, IndirectRegisterFromIndex)
{
    // nReg is the register reached, -1 for a refused index. The fraction is cut toward zero, so
    // 29.9 reaches 29 and -0.5 reaches 0. Registers 21 to 29 can be reached this way although a
    // direct operand stops at 20.
    const struct { double dI; int nReg; } aCases[] = {
        {29.9, 29}, {-0.5, 0}, {12, 12}, {20, 20}, {21, 21}, {30, -1}, {-1, -1}, {1e12, -1},
        {std::nan(""), -1},
    };
    for (const auto& c : aCases) {
        std::memset(m_pCalc->m_adReg, 0, sizeof m_pCalc->m_adReg);
        m_pCalc->m_adReg[0] = c.dI;
        SetStack(4);
        unsigned r = Run("STO i");
        if (c.nReg < 0) {
            EXPECT_EQ(r, 0u) << c.dI;
            EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: no such reg") << c.dI;
            // The refused store changed nothing, so these two meet the same bad index still in
            // register 0.
            EXPECT_EQ(Run("RCL i"), 0u);
            EXPECT_EQ(Run("STO+ i"), 0u);
        } else {
            EXPECT_EQ(r, 1u) << c.dI;
            // With an index of -0.5 or 0 the target is register 0 itself, so the store replaces
            // the index by 4.
            EXPECT_EQ(m_pCalc->m_adReg[c.nReg], 4) << c.dI;
            EXPECT_EQ(RegLine(c.nReg), std::string(c.nReg < 10 ? "Reg[ " : "Reg[") + std::to_string(c.nReg) + "] = +4.00");
        }
    }
}

TEST_F(RegistersTest, IndirectArithmetic)
{
    m_pCalc->m_adReg[0] = 25;
    m_pCalc->m_adReg[25] = 10;
    // X stays 4 throughout, so the four operations chain: 10, 14, 10, 40 and back to 10.
    SetStack(4);
    Run("STO+ i");
    EXPECT_EQ(m_pCalc->m_adReg[25], 14);
    Run("STO- i");
    EXPECT_EQ(m_pCalc->m_adReg[25], 10);
    Run("STO* i");
    EXPECT_EQ(m_pCalc->m_adReg[25], 40);
    Run("STO/ i");
    EXPECT_EQ(m_pCalc->m_adReg[25], 10);
    EXPECT_EQ(RegLine(25), "Reg[25] = +10.00");
}

TEST_F(RegistersTest, IndexValue)
{
    // Truncation is toward zero, and 2147483647.5 still fits after it. The last three rows have no
    // 32-bit integer part and come back as INT32_MIN, not-a-number included.
    const struct { double d; std::int32_t n; } aCases[] = {
        {2.7, 2}, {-2.7, -2}, {0, 0}, {-0.5, 0}, {2147483647.5, 2147483647},
        {2147483648.0, INT32_MIN}, {-3e9, INT32_MIN}, {std::nan(""), INT32_MIN},
    };
    for (const auto& c : aCases) {
        m_pCalc->m_adReg[0] = c.d;
        EXPECT_EQ(m_pCalc->IndexValue(), c.n) << c.d;
    }
}

TEST_F(RegistersTest, DszAndIszSkipWhenTheIntegerPartReachesZero)
{
    // The skip looks at the integer part after the step, while the register keeps its fraction:
    // 1.5 becomes 0.5 and skips, -1.75 becomes -0.75 and skips. Moving away from zero, as 0 to 1
    // or 0 to -1, does not skip.
    const struct { const char* szOp; double dBefore, dAfter; bool bSkip; } aCases[] = {
        {"DSZ", 1, 0, true}, {"DSZ", 1.5, 0.5, true}, {"DSZ", 2, 1, false},
        {"ISZ", -1, 0, true}, {"ISZ", 0, 1, false}, {"DSZ", 0, -1, false},
        {"ISZ", -1.75, -0.75, true},
    };
    for (const auto& c : aCases) {
        m_pCalc->m_adReg[0] = c.dBefore;
        // Run itself does not advance the line here, so 10 means no skip and 11 means one line was
        // skipped.
        m_pCalc->m_nCurLine = 10;
        EXPECT_EQ(Run(c.szOp), 1u);
        EXPECT_EQ(m_pCalc->m_adReg[0], c.dAfter) << c.szOp << " " << c.dBefore;
        EXPECT_EQ(m_pCalc->m_nCurLine, c.bSkip ? 11u : 10u) << c.szOp << " " << c.dBefore;
        EXPECT_EQ(RegLine(0), "Reg[ 0] = " + Fmt(c.dAfter));
    }
    // The skip wraps from 98 to 01.
    m_pCalc->m_adReg[0] = 1;
    m_pCalc->m_nCurLine = 98;
    Run("DSZ");
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
}

TEST_F(RegistersTest, ClearingInstructions)
{
    // Starting from k + 1 makes each register nonzero, register 0 included, so a cleared one can
    // be told from an untouched one.
    for (unsigned k = 0; k < REG_COUNT; k++) m_pCalc->m_adReg[k] = k + 1;
    Run("ClearSum");
    // Only the six statistics registers 10 to 15 are cleared; register 9 keeps 10 and register 16
    // keeps 17.
    for (unsigned k = 0; k < REG_COUNT; k++)
        EXPECT_EQ(m_pCalc->m_adReg[k], k >= 10 && k <= 15 ? 0.0 : k + 1.0) << k;
    EXPECT_EQ(RegLine(12), "Reg[12] = +0.00");
    Run("ClearREG");
    for (unsigned k = 0; k < REG_COUNT; k++) EXPECT_EQ(m_pCalc->m_adReg[k], 0.0) << k;
}

TEST_F(RegistersTest, ValidationOfRegisterOperands)
{
    m_pCalc->m_bCheckOnly = 1;
    // The point form stands for ten more, so ".3" goes with 13. Plain "12" is refused although
    // register 12 exists, because it has to be written ".2", and a missing operand is refused too.
    const struct { const char* szOperand; unsigned nOperand; unsigned bOk; } aCases[] = {
        {"5", 5, 1}, {".3", 13, 1}, {".1", 20, 1},   // ".10" keeps its first two characters
        {".1", 21, 0}, {"12", 12, 0}, {"", 0, 0},
    };
    for (const char* szMnemonic : {"STO", "RCL", "STO+", "STO/"}) {
        for (const auto& c : aCases) {
            std::strcpy(m_pCalc->m_szCheckMnemonic, szMnemonic);
            std::strcpy(m_pCalc->m_szCheckOperand, c.szOperand);
            EXPECT_EQ(Run(szMnemonic, c.nOperand), c.bOk) << szMnemonic << " " << c.szOperand << " " << c.nOperand;
        }
    }
    // The indirect form carries its whole meaning in the mnemonic, so here an empty operand is
    // accepted.
    std::strcpy(m_pCalc->m_szCheckMnemonic, "STO i");
    m_pCalc->m_szCheckOperand[0] = 0;
    EXPECT_EQ(Run("STO i"), 1u);
    m_pCalc->m_bCheckOnly = 0;
    // The STO 5 accepted above was checked, not carried out.
    EXPECT_EQ(m_pCalc->m_adReg[5], 0);
}

TEST_F(RegistersTest, RecordingWritesPointForms)
{
    // In program mode Run records the instruction as the next program line instead of executing
    // it.
    m_pCalc->m_bProgMode = 1;
    Run("STO", 5);
    Run("STO+", 13);
    Run("RCL", 20);
    Run("STO i");
    EXPECT_EQ(ProgLineText(1), "01 STO 5");
    EXPECT_EQ(ProgLineText(2), "02 STO+ .3");
    EXPECT_EQ(ProgLineText(3), "03 RCL .10");
    EXPECT_EQ(ProgLineText(4), "04 STO i");
    EXPECT_EQ(m_pCalc->m_aProgLine[2].nOperand, 13u);
    // Register 20 keeps its number although the line reads ".10".
    EXPECT_EQ(m_pCalc->m_aProgLine[3].nOperand, 20u);
    m_pCalc->m_bProgMode = 0;
    m_pCalc->m_adReg[20] = 7.5;
    SetStack(1);
    m_pCalc->m_nCurLine = 3;
    ASSERT_EQ(m_pCalc->ExecuteLine(), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 7.5);
}

TEST_F(RegistersTest, OperandAboveTwentyIsReportedAndTakenAsZero)
{
    // The answer has to be in place before the store, which raises a message box.
    m_Platform.AnswerMessageBox(IDOK);
    SetStack(6);
    Run("STO", 25);
    EXPECT_EQ(m_pCalc->m_adReg[0], 6);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #102"});
}

// The lines a change selects in the registers listing. Before each case line
// 2 is selected: a case that changes no line leaves it selected, and
// rewriting the LASTx line drops the selection without selecting that line
// (nCount 0).
TEST_F(RegistersTest, ChangedLinesAreHighlighted)
{
    // Row order matters where the sums are concerned: Sum+ supplies the point that Mean needs, and
    // Sum- takes it out again. The last three rows change no line: a plain recall, a division by
    // zero and an index out of range.
    const struct { const char* szOp; unsigned nOperand; double dX, dI; unsigned nFirst, nCount; } aCases[] = {
        {"STO", 5, 4, 0, 5, 1},
        {"STO+", 13, 4, 0, 13, 1},
        {"STO i", 0, 4, 25, 25, 1},
        {"STO* i", 0, 4, 29, 29, 1},
        {"DSZ", 0, 4, 3, 0, 1},
        {"ISZ", 0, 4, 3, 0, 1},
        {"Sum+", 0, 4, 0, 10, 6},
        {"Mean", 0, 4, 0, 30, 0},      // one point in the sums
        {"RCLSum+", 0, 4, 0, 30, 0},
        {"Sum-", 0, 4, 0, 10, 6},
        {"ClearSum", 0, 4, 0, 10, 6},
        {"ClearREG", 0, 4, 0, 0, 30},
        {"RCL", 7, 4, 0, 2, 1},
        {"STO/", 3, 0, 0, 2, 1},
        {"STO i", 0, 4, 30, 2, 1},
    };
    cEditBox* pList = m_pCalc->m_pRegList;
    for (const auto& c : aCases) {
        m_pCalc->m_adReg[0] = c.dI;
        SetStack(c.dX, 2);
        ASSERT_EQ(pList->HighlightLines(2, 1), 1u);
        Run(c.szOp, c.nOperand);
        unsigned nStart = 0, nEnd = 0;
        pList->GetSel(nStart, nEnd);
        if (c.nCount == 0) {
            // An empty selection has equal ends, wherever the caret stands.
            EXPECT_EQ(nStart, nEnd) << c.szOp;
            continue;
        }
        EXPECT_EQ(nStart, (unsigned)pList->LineIndex(c.nFirst)) << c.szOp;
        EXPECT_EQ(nEnd, (unsigned)pList->LineIndex(c.nFirst + c.nCount)) << c.szOp;
    }
}

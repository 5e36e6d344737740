// Stack, arithmetic and math instructions: results, stack movement, LASTx,
// clamps and the domain errors with what they leave unchanged.
#include <cmath>
#include <cstring>
#include "support/engine_fixture.h"

// Runs calculator instructions by mnemonic on a prepared stack and compares the registers, their
// display texts, LASTx and the stack-lift flag with the expected state. Run executes one
// instruction and returns 1 on success and 0 on refusal; Keys enters a number as keystrokes.
// Table-driven tests reuse one engine for all their rows, so each row first puts back whatever
// state it depends on. Two flags change what Run does: with m_bCheckOnly set a handler only
// validates, with m_bProgMode set it records a program line, and the tests that set them clear
// them at the end.
class OperationsTest : public cEngineFixture {};

namespace {
// One row of the result table. dNewY also tells how the stack moved: Z0 means that two operands
// were consumed and Z dropped into Y, while a repeat of dY means that only X was replaced.
struct sOpCase {
    const char* szOp;
    unsigned nAngle;        // angle mode for the case
    // Y stands first so that a row reads like the formula, 2 - 3 for "-". SetStack takes X first,
    // so the two swap places in the call.
    double dY, dX;          // stack before (Z = 7, T = 8)
    double dNewX, dNewY;    // expected
    // Applies to X and Y alike.
    double dTol;            // 0: exact
};

// T0 is expected in T for every row: a drop copies T into Z and leaves T itself alone, and a
// one-operand instruction touches neither.
constexpr double Z0 = 7, T0 = 8;

const sOpCase s_aOpCases[] = {
    {"+", ANGLE_DEG, 2, 3, 5, Z0, 0},
    {"-", ANGLE_DEG, 2, 3, -1, Z0, 0},
    {"*", ANGLE_DEG, 2, 3, 6, Z0, 0},
    {"/", ANGLE_DEG, 3, 2, 1.5, Z0, 0},
    {"%", ANGLE_DEG, 200, 15, 30, 200, 1e-12},
    {"1/x", ANGLE_DEG, 2, 4, 0.25, 2, 0},
    {"y^x", ANGLE_DEG, -8, 3, -512, Z0, 0},
    {"y^x", ANGLE_DEG, 0, 2, 0, Z0, 0},
    {"y^x", ANGLE_DEG, 2, 0.5, 1.4142135623730951, Z0, 1e-15},
    {"sqrt", ANGLE_DEG, 1, 16, 4, 1, 0},
    {"x^2", ANGLE_DEG, 1, -3, 9, 1, 0},
    {"ln", ANGLE_DEG, 1, 1, 0, 1, 0},
    {"log", ANGLE_DEG, 1, 1000, 3, 1, 1e-15},
    {"e^x", ANGLE_DEG, 1, 1, 2.718281828459045, 1, 1e-15},
    {"10^x", ANGLE_DEG, 1, -2, 0.01, 1, 1e-17},
    {"INT", ANGLE_DEG, 1, -2.7, -2, 1, 0},
    {"FRAC", ANGLE_DEG, 1, -2.75, -0.75, 1, 0},
    {"ABS", ANGLE_DEG, 1, -2.5, 2.5, 1, 0},
    {"sin", ANGLE_DEG, 1, 30, 0.5, 1, 1e-15},
    {"sin", ANGLE_DEG, 1, 180, 1.2246467991473532e-16, 1, 1e-30},   // not 0
    {"sin", ANGLE_GRD, 1, 100, 1, 1, 1e-15},
    {"sin", ANGLE_RAD, 1, 3.141592653589793 / 2, 1, 1, 1e-15},
    {"cos", ANGLE_DEG, 1, 60, 0.5, 1, 1e-15},
    {"tan", ANGLE_DEG, 1, 45, 1, 1, 1e-15},
    {"sin^-1", ANGLE_DEG, 1, 0.5, 30, 1, 1e-13},
    {"cos^-1", ANGLE_GRD, 1, 0, 100, 1, 1e-13},
    {"tan^-1", ANGLE_RAD, 1, 1, 0.7853981633974483, 1, 1e-15},
    {"->P", ANGLE_DEG, 1, 1, 1.4142135623730951, 45, 1e-13},
    {"->P", ANGLE_DEG, -1, -1, 1.4142135623730951, -135, 1e-13},
    {"->R", ANGLE_DEG, 30, 2, 1.7320508075688772, 1, 1e-14},
    {"->R", ANGLE_GRD, 100, 2, 0, 2, 1e-15},
    {"->H.MS", ANGLE_DEG, 1, 1.5, 1.3, 1, 1e-12},
    {"->H.MS", ANGLE_DEG, 1, -1.75, -1.45, 1, 1e-12},
    {"->H.MS", ANGLE_DEG, 1, 2.5125, 2.3045, 1, 1e-12},   // 2 h 30 min 45 s
    {"->H.MS", ANGLE_DEG, 1, 1.15, 1.09, 1, 1e-12},       // 8.999... minutes are 9
    {"->H", ANGLE_DEG, 1, 1.3, 1.5, 1, 1e-12},
    {"->H", ANGLE_DEG, 1, 2.3045, 2.5125, 1, 1e-12},
    // Out of range results are clamped, underflows become +0.
    {"*", ANGLE_DEG, 9.999999999e+99, 10, 9.999999999e+99, Z0, 0},
    {"*", ANGLE_DEG, 1e-60, 1e-60, 0, Z0, 0},
    {"-", ANGLE_DEG, -9e99, 9e99, -9.999999999e+99, Z0, 0},
    {"e^x", ANGLE_DEG, 1, 1000, 9.999999999e+99, 1, 0},
    {"x^2", ANGLE_DEG, 1, 1e60, 9.999999999e+99, 1, 0},
    {"x^2", ANGLE_DEG, 1, -1e-60, 0, 1, 0},
    {"sin", ANGLE_DEG, 1, 1e-99, 0, 1, 0},      // 1.7e-101 has no display text
    {"sin", ANGLE_GRD, 1, -2e-99, 0, 1, 0},
    {"sin", ANGLE_RAD, 1, 1e-99, 1e-99, 1, 0},
};
}  // namespace

TEST_F(OperationsTest, ResultsStackMovementAndLastX)
{
    for (const auto& c : s_aOpCases) {
        // The angle mode persists in the engine, so a row without its own setting would inherit
        // the one before.
        m_pCalc->m_nAngleMode = c.nAngle;
        SetStack(c.dX, c.dY, Z0, T0);
        ASSERT_EQ(Run(c.szOp), 1u) << c.szOp;
        if (c.dTol == 0) {
            EXPECT_EQ(m_pCalc->m_dX, c.dNewX) << c.szOp << " " << c.dY << " " << c.dX;
            EXPECT_EQ(m_pCalc->m_dY, c.dNewY) << c.szOp << " " << c.dY << " " << c.dX;
        } else {
            EXPECT_NEAR(m_pCalc->m_dX, c.dNewX, c.dTol) << c.szOp << " " << c.dY << " " << c.dX;
            EXPECT_NEAR(m_pCalc->m_dY, c.dNewY, c.dTol) << c.szOp << " " << c.dY << " " << c.dX;
        }
        // LASTx receives the X from before the instruction, also when only X was an operand.
        EXPECT_EQ(m_pCalc->m_dLastX, c.dX) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dT, T0) << c.szOp;
        EXPECT_EQ(m_pCalc->m_bStackLift, 1u) << c.szOp;
        // The register texts are stored apart from the values, so a handler that changes a value
        // must render it again.
        EXPECT_EQ(std::string(m_pCalc->m_szX), Fmt(m_pCalc->m_dX)) << c.szOp;
        EXPECT_EQ(std::string(m_pCalc->m_szY), Fmt(m_pCalc->m_dY)) << c.szOp;
        EXPECT_STREQ(m_pCalc->m_szDisplay, m_pCalc->m_szX) << c.szOp;
        EXPECT_EQ(RegLine(30), "LASTx   = " + Fmt(c.dX)) << c.szOp;
    }
    // Minus zero compares equal to zero, so only the sign bit shows that an underflow ends as +0.
    EXPECT_FALSE(std::signbit(cVantel::ClampResult(1e-60 * 1e-60)));
}

TEST_F(OperationsTest, DomainErrorsLeaveEverythingButTheDisplay)
{
    // The three "y^x" rows are a root of a negative number, a division by zero in disguise, and
    // 0^0, which the C library's pow would answer with 1 but the calculator refuses.
    const struct { const char* szOp; double dY, dX; const char* szError; } aCases[] = {
        {"/", 5, 0, "Error: divide by 0"},
        {"1/x", 5, 0, "Error: divide by 0"},
        {"y^x", -8, 0.5, "Error: impossible"},
        {"y^x", 0, -1, "Error: impossible"},
        {"y^x", 0, 0, "Error: impossible"},
        {"sqrt", 1, -4, "Error: sqrt of x < 0"},
        {"ln", 1, 0, "Error: ln of x <= 0"},
        {"ln", 1, -1, "Error: ln of x <= 0"},
        {"log", 1, 0, "Error: log of x <= 0"},
        {"sin^-1", 1, 2, "Error: impossible"},
        {"cos^-1", 1, -1.5, "Error: impossible"},
    };
    for (const auto& c : aCases) {
        SetStack(c.dX, c.dY, 7, 8);
        // 42 and a lift flag of 0 are markers: a successful instruction would store X in LASTx and
        // set the flag to 1, so either change betrays a handler that went on after its domain
        // check.
        m_pCalc->m_dLastX = 42;
        m_pCalc->m_bStackLift = 0;
        m_Platform.ClearCalls();
        EXPECT_EQ(Run(c.szOp), 0u) << c.szOp;
        EXPECT_STREQ(m_pCalc->m_szDisplay, c.szError) << c.szOp;
        // "Error: sqrt of x < 0" is exactly 20 characters long, so a longer wording would break
        // this limit.
        EXPECT_LE(std::strlen(c.szError), 20u);
        EXPECT_EQ(m_pCalc->m_dX, c.dX) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dY, c.dY) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dZ, 7) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dT, 8) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dLastX, 42) << c.szOp;
        EXPECT_EQ(m_pCalc->m_bStackLift, 0u) << c.szOp;
        // The error text goes to the display alone; X keeps its own text.
        EXPECT_EQ(std::string(m_pCalc->m_szX), Fmt(c.dX)) << c.szOp;
        // Exactly one sound, and it is the error sound.
        EXPECT_EQ(m_Platform.Sounds(), std::vector<unsigned>{WAVE_ERROR}) << c.szOp;
    }
}

TEST_F(OperationsTest, ErrorDuringEntryEndsItAndKeepsTheKeyedValue)
{
    SetStack(0, 5);
    // With the lift off the keyed 0 replaces X and leaves 5 in Y, so the division is 5 / 0.
    m_pCalc->m_bStackLift = 0;
    Keys("0");
    EXPECT_EQ(Run("/"), 0u);
    // An empty mantissa means that entry has ended; the next digit starts a new number.
    EXPECT_STREQ(m_pCalc->m_szMantissa, "");
    EXPECT_STREQ(m_pCalc->m_szX, "+0.00");
    m_pCalc->m_bSoundOff = 1;
    m_Platform.ClearCalls();
    // The root of 0 is valid and leaves X at 0, which then makes ln fail, this time silently
    // because sound is off.
    EXPECT_EQ(Run("sqrt"), 1u);
    EXPECT_EQ(Run("ln"), 0u);
    EXPECT_TRUE(m_Platform.Sounds().empty());
}

// X is copied into Y and the rest moves up, so the old T, 0.5, is lost. The lift is left off so
// that the next number overwrites the copy in X.
TEST_F(OperationsTest, EnterCopiesXAndDisablesLift)
{
    SetStack(3, 2, 1, 0.5);
    EXPECT_EQ(Run("ENTER"), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 3);
    EXPECT_EQ(m_pCalc->m_dY, 3);
    EXPECT_EQ(m_pCalc->m_dZ, 2);
    EXPECT_EQ(m_pCalc->m_dT, 1);
    EXPECT_STREQ(m_pCalc->m_szT, "+1.00");
    EXPECT_EQ(m_pCalc->m_bStackLift, 0u);
}

// Traced as X, Y, Z, T: 2 lifts to 2 9 8 7, ENTER gives 2 2 9 8, 3 overwrites X for 3 2 9 8, and
// "+" drops the stack to 5 9 8 8.
TEST_F(OperationsTest, TwoEnterThreePlus)
{
    SetStack(9, 8, 7, 6);
    Keys("2");
    Run("ENTER");
    Keys("3");
    Run("+");
    EXPECT_EQ(m_pCalc->m_dX, 5);
    EXPECT_EQ(m_pCalc->m_dY, 9);   // the old X, lifted by the 2, is now the Y
    EXPECT_EQ(m_pCalc->m_dLastX, 3);
}

TEST_F(OperationsTest, SwapRollAndClear)
{
    SetStack(1, 2, 3, 4);
    Run("x<>y");
    EXPECT_EQ(m_pCalc->m_dX, 2);
    EXPECT_EQ(m_pCalc->m_dY, 1);
    EXPECT_STREQ(m_pCalc->m_szY, "+1.00");
    SetStack(1, 2, 3, 4);
    // The old X goes round to T while the others move down one place.
    Run("Rolldown");
    EXPECT_EQ(m_pCalc->m_dX, 2);
    EXPECT_EQ(m_pCalc->m_dY, 3);
    EXPECT_EQ(m_pCalc->m_dZ, 4);
    EXPECT_EQ(m_pCalc->m_dT, 1);
    EXPECT_STREQ(m_pCalc->m_szT, "+1.00");
    Run("CLX");
    EXPECT_EQ(m_pCalc->m_dX, 0);
    EXPECT_EQ(m_pCalc->m_dY, 3);
    EXPECT_EQ(m_pCalc->m_bStackLift, 0u);
    Keys("6");
    EXPECT_EQ(m_pCalc->m_dY, 3);   // CLX's zero was overwritten
}

TEST_F(OperationsTest, LastXAndPiLiftOnlyWhenLiftIsEnabled)
{
    SetStack(5);
    Run("ENTER");
    Run("pi");
    EXPECT_EQ(m_pCalc->m_dX, 3.141592653589793);
    EXPECT_EQ(m_pCalc->m_dY, 5);
    // The keyed 3 turns the lift on again after ENTER, so pi pushes it: X, Y, Z become pi, 3, 5.
    SetStack(0);
    Keys("5");
    Run("ENTER");
    Keys("3");
    Run("pi");
    EXPECT_EQ(m_pCalc->m_dY, 3);
    EXPECT_EQ(m_pCalc->m_dZ, 5);
    // sqrt turns 4 into 2 and enables the lift, so LASTx pushes the 4 above the result and the 9
    // moves to Z.
    SetStack(4, 9);
    Run("sqrt");
    Run("LASTx");
    EXPECT_EQ(m_pCalc->m_dX, 4);
    EXPECT_EQ(m_pCalc->m_dY, 2);
    EXPECT_EQ(m_pCalc->m_dZ, 9);
}

TEST_F(OperationsTest, ChsOfAValueAndOfZero)
{
    SetStack(2.5);
    // CHS must not touch the lift flag, unlike the instructions in the result table, which set it.
    m_pCalc->m_bStackLift = 0;
    Run("CHS");
    EXPECT_EQ(m_pCalc->m_dX, -2.5);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "-2.50");
    EXPECT_EQ(m_pCalc->m_bStackLift, 0u);
    SetStack(0);
    Run("CHS");
    // Zero does take a sign here, unlike a clamped underflow, and the display shows it.
    EXPECT_TRUE(std::signbit(m_pCalc->m_dX));
    EXPECT_STREQ(m_pCalc->m_szDisplay, "-0.00");
}

// At the origin both conversions have nothing to compute and return 1 early, with the digit entry
// still open. The lift is turned off first so that the keyed 0 replaces X; a push would move the 7
// out of Z.
TEST_F(OperationsTest, PolarConversionsOfTheOriginOnlySetLastX)
{
    for (const char* szOp : {"->P", "->R"}) {
        SetStack(0, 0, 7, 8);
        m_pCalc->m_dLastX = 3;
        m_pCalc->m_bStackLift = 0;
        Keys("0");
        EXPECT_EQ(Run(szOp), 1u);
        EXPECT_EQ(m_pCalc->m_dLastX, 0) << szOp;
        EXPECT_STREQ(m_pCalc->m_szMantissa, "+0") << szOp;   // entry goes on
        EXPECT_EQ(m_pCalc->m_dZ, 7) << szOp;
    }
}

TEST_F(OperationsTest, AngleModesRerenderX)
{
    Keys("12");
    Run("RAD");
    EXPECT_EQ(m_pCalc->m_nAngleMode, (unsigned)ANGLE_RAD);
    // The mode change ends the entry of 12 and shows it in the current format; the value itself is
    // not converted.
    EXPECT_STREQ(m_pCalc->m_szX, "+12.00");
    Run("GRD");
    EXPECT_EQ(m_pCalc->m_nAngleMode, (unsigned)ANGLE_GRD);
    Run("DEG");
    EXPECT_EQ(m_pCalc->m_nAngleMode, (unsigned)ANGLE_DEG);
}

TEST_F(OperationsTest, FixFourShowsPi)
{
    Run("pi");
    Run("FIX", 4);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+3.1416");
}

TEST_F(OperationsTest, ValidationChecksMnemonicAndOperandOnly)
{
    SetStack(1, 2);
    m_pCalc->m_bCheckOnly = 1;
    // "+" accepts no operand at all, while FIX needs exactly one digit: "4" passes, "12" and an
    // empty operand are refused.
    const struct { const char* szMnemonic; const char* szOperand; unsigned nOperand; unsigned bOk; } aCases[] = {
        {"+", "", 0, 1},
        {"+", "3", 3, 0},
        {"FIX", "4", 4, 1},
        {"FIX", "12", 12, 0},
        {"FIX", "", 0, 0},
        {"SCI", "9", 9, 1},
        {"%", "", 0, 1},
        {"CHS", "", 0, 1},
        {"ClearG", "", 0, 1},
        {"SumG", "1", 1, 0},
    };
    for (const auto& c : aCases) {
        std::strcpy(m_pCalc->m_szCheckMnemonic, c.szMnemonic);
        std::strcpy(m_pCalc->m_szCheckOperand, c.szOperand);
        EXPECT_EQ(Run(c.szMnemonic, c.nOperand), c.bOk) << c.szMnemonic << " " << c.szOperand;
    }
    EXPECT_EQ(m_pCalc->m_dX, 1);
    EXPECT_EQ(m_pCalc->m_dY, 2);
    // FIX 4 and SCI 9 were accepted above, yet the digit count stays at 2, so validating has no
    // effect on the settings.
    EXPECT_EQ(m_pCalc->m_nDigits, 2u);
    // A handler asked about another mnemonic reports the inconsistency.
    m_Platform.AnswerMessageBox(IDOK);
    std::strcpy(m_pCalc->m_szCheckMnemonic, "x<>y");
    m_pCalc->m_szCheckOperand[0] = 0;
    EXPECT_EQ(Run("+"), 0u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #100"});
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].pOwner, m_pCalc);
    m_pCalc->m_bCheckOnly = 0;
}

TEST_F(OperationsTest, ProgramModeRecordsInsteadOfExecuting)
{
    SetStack(1, 2);
    m_pCalc->m_bProgMode = 1;
    // Each recorded instruction moves on to the next line, and lines count from 1, so FIX as the
    // third is m_aProgLine[3].
    const struct { const char* szMnemonic; unsigned nOperand; const char* szListed; } aCases[] = {
        {"+", 0, "01 +"}, {"%", 0, "02 %"}, {"FIX", 4, "03 FIX 4"}, {"CHS", 0, "04 CHS"},
        {"sin^-1", 0, "05 sin^-1"}, {"ClearG", 0, "06 ClearG"},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(Run(c.szMnemonic, c.nOperand), 1u) << c.szMnemonic;
        EXPECT_EQ(ProgLineText(m_pCalc->m_nCurLine), c.szListed);
    }
    EXPECT_STREQ(m_pCalc->m_aProgLine[3].szMnemonic, "FIX");
    // The operand is stored as a number beside the mnemonic; "FIX 4" is put together for the
    // listing.
    EXPECT_EQ(m_pCalc->m_aProgLine[3].nOperand, 4u);
    EXPECT_EQ(m_pCalc->m_dX, 1);
    EXPECT_EQ(m_pCalc->m_dY, 2);
    EXPECT_EQ(m_pCalc->m_nDigits, 2u);
    m_pCalc->m_bProgMode = 0;
}

// All the keys of one number edit a single program line. The sign change comes after the "e", so
// it turns the exponent and not the mantissa negative, and the listing shows 3 as "-03".
TEST_F(OperationsTest, ProgramModeChsWhileKeyingRewritesTheNumberLine)
{
    m_pCalc->m_bProgMode = 1;
    Keys("1.5e3~");
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
    EXPECT_EQ(ProgLineText(1), "01 +1.5e-03");
    EXPECT_EQ(ProgLineText(2), "02 R/S");
    // A number line carries no handler, which sets it apart from an instruction line.
    EXPECT_EQ(m_pCalc->m_aProgLine[1].pfnHandler, nullptr);
    m_pCalc->m_bProgMode = 0;
}

// Display texts of FIX, SCI and ENG.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <limits>
#include "support/comma_locale.h"
#include "support/engine_fixture.h"

namespace {
// Drives the number formatter through its display modes and compares the texts it yields, mainly
// from a table of mode, digit count, value and expected string. Run sets the mode on the shared
// calculator, which keeps the digit count, format strings and FIX limits, and Fmt then renders a
// value from that state, so the mode has to be set first. Further tests cover the range limits,
// NaN, the exponent error box, the power and clamp helpers and a comma-decimal locale.
struct sFormatCase {
    const char* szMode;
    unsigned nDigits;
    double dValue;
    const char* szExpected;
};

// FIX applies from half a unit of the last decimal up to, but excluding, 1e10, and to zero; other
// values fall back to scientific. FIX texts are cut at 12 characters: 123456789.5 gives
// +123456789.50 and loses its last zero. ENG goes by the value rounded to digits + 1 significant
// figures, so with two digits 999.6 becomes 1.00e+03, and 10.94 rounds to 10.9 (nine-decimal form)
// while 10.96 rounds to 11.0.
const sFormatCase s_aFormatCases[] = {
    {"FIX", 2, 0.0, "+0.00"},
    {"FIX", 2, 0.001, "+1.00e-03"},
    {"FIX", 2, 0.005, "+0.01"},            // the boundary is inside the FIX range
    {"FIX", 2, 0.0049, "+4.90e-03"},
    {"FIX", 2, 1e10, "+1.00e+10"},
    {"FIX", 2, 9999999999.0, "+9999999999."},
    {"FIX", 2, 123456789.5, "+123456789.5"},   // cut, not rounded again
    {"FIX", 4, 1234567.12345, "+1234567.123"},
    {"FIX", 4, 3.141592653589793, "+3.1416"},
    {"FIX", 2, -1234.5678, "-1234.57"},
    {"FIX", 0, 7.0, "+7"},
    {"FIX", 9, 1.0 / 3.0, "+0.333333333"},
    {"FIX", 9, 12345.678901234, "+12345.67890"},
    {"FIX", 2, -0.0, "-0.00"},
    {"FIX", 2, 1e-99, "+1.00e-99"},
    {"FIX", 2, -2e-12, "-2.00e-12"},
    {"SCI", 2, 1234.0, "+1.23e+03"},
    {"SCI", 2, 150000.0, "+1.50e+05"},
    {"SCI", 2, -2e-12, "-2.00e-12"},
    {"SCI", 0, 2000.0, "+2e+03"},
    {"SCI", 9, 1e-99, "+1.000000000e-99"},
    {"SCI", 2, 9.996e99, "+9.996000000e+99"},  // 1.00e+100 would need three digits
    {"SCI", 2, 0.0, "+0.00e+00"},
    {"ENG", 2, 1234.0, "+1.23e+03"},
    {"ENG", 2, 12345.0, "+12.3e+03"},
    {"ENG", 2, 123456.0, "+123.e+03"},
    {"ENG", 2, 123e-6, "+123.e-06"},
    {"ENG", 2, 0.5, "+500.e-03"},
    {"ENG", 0, 500.0, "+500.e+00"},
    {"ENG", 2, 1.0, "+1.00e+00"},
    {"ENG", 2, 0.0, "+0.00e+00"},
    {"ENG", 2, -0.000012345, "-12.3e-06"},
    {"ENG", 2, 0.001, "+1.00e-03"},
    {"ENG", 2, 1e-99, "+1.00e-99"},
    {"ENG", 2, 5e99, "+5.00e+99"},
    {"ENG", 2, 999.6, "+1.00e+03"},      // rounding moves to the next group
    // Mantissas from 10 up to 11 take the nine-decimal scientific form.
    {"ENG", 2, 10.0, "+1.000000000e+01"},
    {"ENG", 2, 10.5, "+1.050000000e+01"},
    {"ENG", 2, 10.94, "+1.094000000e+01"},
    {"ENG", 2, 10000.0, "+1.000000000e+04"},
    {"ENG", 2, 0.01, "+1.000000000e-02"},
    {"ENG", 0, 10.0, "+1.000000000e+01"},
    {"ENG", 2, 10.96, "+11.0e+00"},
    {"ENG", 2, 11.0, "+11.0e+00"},
    {"ENG", 2, -0.0, "-0.00e+00"},
};
}  // namespace

class FormatNumberTest : public cEngineFixture {};

TEST_F(FormatNumberTest, TableOfModesDigitsAndValues)
{
    for (const auto& c : s_aFormatCases) {
        Run(c.szMode, c.nDigits);
        EXPECT_EQ(Fmt(c.dValue), c.szExpected) << c.szMode << " " << c.nDigits << " of " << c.dValue;
    }
}

TEST_F(FormatNumberTest, RangeLimitReadsTheSameInEveryModeAndDigitCount)
{
    for (const char* szMode : {"FIX", "SCI", "ENG"}) {
        for (unsigned n = 0; n <= 9; n++) {
            Run(szMode, n);
            // Fewer than nine decimals would round this limit up to 1e+100, whose exponent has
            // three digits, so the short formats give way to nine decimals.
            EXPECT_EQ(Fmt(9.999999999e+99), "+9.999999999e+99") << szMode << " " << n;
            EXPECT_EQ(Fmt(-9.999999999e+99), "-9.999999999e+99") << szMode << " " << n;
        }
    }
    EXPECT_TRUE(m_Platform.Messages().empty());
}

TEST_F(FormatNumberTest, ValuesThatCompareWithNothingUseTheScientificPath)
{
    double dNan = std::numeric_limits<double>::quiet_NaN();
    for (const char* szMode : {"FIX", "SCI", "ENG"}) {
        Run(szMode, 2);
        EXPECT_EQ(Fmt(dNan), "+nan") << szMode;
        EXPECT_EQ(Fmt(-dNan), "-nan") << szMode;
    }
}

TEST_F(FormatNumberTest, ThreeDigitExponentIsReportedAndCut)
{
    m_Platform.AnswerMessageBox(IDOK);
    Run("SCI", 2);
    // Even nine decimals round this value to 1.000000000e+100. Besides the report, the leading
    // exponent digit is dropped, which leaves e+00.
    EXPECT_EQ(Fmt(9.99999999996e99), "+1.000000000e+00");
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0], "Program Error Code #106");
    auto aBoxes = m_Platform.Calls("MessageBox");
    EXPECT_EQ(aBoxes[0].pOwner, m_pCalc);
    EXPECT_EQ(aBoxes[0].nType & MB_TYPEMASK, (unsigned)MB_OK);
}

TEST_F(FormatNumberTest, ModeOperationsRebuildFormatsAndTolerance)
{
    Run("FIX", 4);
    EXPECT_STREQ(m_pCalc->m_szFixFmt, "%+.4lf");
    EXPECT_STREQ(m_pCalc->m_szSciFmt, "%+.4le");
    // Half a unit of the fourth decimal: 0.5 * 0.0001.
    EXPECT_DOUBLE_EQ(m_pCalc->m_dFixMin, 0.00005);
    // SCI rewrites only the scientific format; ENG keeps both.
    Run("SCI", 6);
    EXPECT_STREQ(m_pCalc->m_szFixFmt, "%+.4lf");
    EXPECT_STREQ(m_pCalc->m_szSciFmt, "%+.6le");
    Run("ENG", 1);
    EXPECT_STREQ(m_pCalc->m_szSciFmt, "%+.6le");
    EXPECT_EQ(m_pCalc->m_nDispMode, (unsigned)DISP_ENG);
    EXPECT_EQ(m_pCalc->m_nDigits, 1u);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dFixMin, 0.00005);
}

TEST_F(FormatNumberTest, ModeChangeRerendersAllFourStackTextsAndEndsEntry)
{
    SetStack(1, 2, 3, 4);
    Keys("5");
    // Keying the 5 lifted the stack to 5, 1, 2, 3. Lift is cleared by hand so that the final check
    // can see SCI set it again.
    m_pCalc->m_bStackLift = 0;
    Run("SCI", 1);
    EXPECT_STREQ(m_pCalc->m_szX, "+5.0e+00");
    EXPECT_STREQ(m_pCalc->m_szY, "+1.0e+00");
    EXPECT_STREQ(m_pCalc->m_szZ, "+2.0e+00");
    EXPECT_STREQ(m_pCalc->m_szT, "+3.0e+00");
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+5.0e+00");
    EXPECT_STREQ(m_pCalc->m_szMantissa, "");
    EXPECT_EQ(m_pCalc->m_bStackLift, 1u);
}

TEST_F(FormatNumberTest, DigitOperandAboveNineIsReportedAndReduced)
{
    m_Platform.AnswerMessageBox(IDOK);
    Run("FIX", 14);
    EXPECT_EQ(m_pCalc->m_nDigits, 4u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #112"});
}

TEST_F(FormatNumberTest, IntegerPowerRoutine)
{
    // A negative exponent yields the reciprocal, as 0.5 to the power -3 is 8, and exponent zero
    // yields 1.
    const struct { double dBase; int n; double dExpected; } aCases[] = {
        {10, 0, 1}, {10, -2, 0.01}, {10, -9, 1e-9}, {2, 10, 1024}, {3, 1, 3}, {0.5, -3, 8},
    };
    for (const auto& c : aCases)
        EXPECT_DOUBLE_EQ(cVantel::IntPower(c.dBase, c.n), c.dExpected) << c.dBase << "^" << c.n;
}

TEST_F(FormatNumberTest, ClampResult)
{
    // Both limits belong to the range: 1e-99 stays while 1e-100 becomes 0. EXPECT_EQ takes -0.0
    // and 0.0 as equal, so the sign of a flushed value needs the separate signbit check.
    const struct { double dIn; double dOut; } aCases[] = {
        {1e100, 9.999999999e+99}, {-1e100, -9.999999999e+99}, {9.999999999e+99, 9.999999999e+99},
        {1e-100, 0.0}, {-1e-100, 0.0}, {1e-99, 1e-99}, {-1e-99, -1e-99}, {5.0, 5.0},
        {std::numeric_limits<double>::infinity(), 9.999999999e+99},
    };
    for (const auto& c : aCases) EXPECT_EQ(cVantel::ClampResult(c.dIn), c.dOut) << c.dIn;
    // A flushed value is a positive zero.
    EXPECT_FALSE(std::signbit(cVantel::ClampResult(-1e-120)));
    EXPECT_TRUE(std::isnan(cVantel::ClampResult(std::numeric_limits<double>::quiet_NaN())));
}


// Qt adopts the user's locale; a comma-decimal one must not reach the texts
// the calculator shows or the values it reads from keyed text.
TEST_F(FormatNumberTest, CommaDecimalLocaleLeavesTextsUnchanged)
{
    cCommaLocale locale;
    if (!locale.Active()) GTEST_SKIP() << "no de_DE.UTF-8 locale and localedef could not make one";
    char szProbe[16];
    std::snprintf(szProbe, sizeof szProbe, "%.2f", 2.25);
    // Without this probe the checks below would also pass in a locale with a decimal point and
    // prove nothing.
    EXPECT_STREQ(szProbe, "2,25") << "the locale under test must use a decimal comma";
    Run("FIX", 2);
    EXPECT_EQ(Fmt(2.25), "+2.25");
    Run("SCI", 3);
    // 1234.5 is an exact tie at three decimals and rounds to the even digit, 1.234.
    EXPECT_EQ(Fmt(1234.5), "+1.234e+03");
    Run("ENG", 2);
    EXPECT_EQ(Fmt(12345.0), "+12.3e+03");
    Run("FIX", 2);
    Keys("1.5e3");
    // A plain strtod under this locale would stop at the point and read 1.
    EXPECT_EQ(m_pCalc->m_dX, 1500.0);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+1.5e+03");
    Run("ENTER");
    EXPECT_STREQ(m_pCalc->m_szX, "+1500.00");
    EXPECT_EQ(RegLine(30), "LASTx   = +0.00");
}

// Statistics: the sums kept in registers .0 to .5 and what Mean, StdDev,
// LR and RCLSum+ make of them.
#include <cmath>
#include "support/engine_fixture.h"

// Feeds points to Sum+ and Sum- and checks the six sum registers, then the results computed from
// them. The sums stay in the registers between instructions, so one set of points serves several
// results in a row, and the tests refill the stack to see what each result replaces. Failing
// instructions must leave stack, last x and count as they were.
class StatisticsTest : public cEngineFixture {
protected:
    // Enters (x, y) pairs as a user would: y ENTER x Sum+.
    void EnterPoints(std::initializer_list<std::pair<double, double>> aPoints)
    {
        // An ASSERT that fails in here ends only this helper; the calling test goes on.
        for (const auto& p : aPoints) {
            SetStack(p.first, p.second);
            ASSERT_EQ(Run("Sum+"), 1u);
        }
    }
};

TEST_F(StatisticsTest, SumsOfTheSmallSet)
{
    EnterPoints({{1, 2}, {2, 4}, {3, 6}});
    // The order is count, sum of x, of x squared, of y, of y squared, and of x times y: the last
    // is 1*2 + 2*4 + 3*6 = 28.
    const double aExpected[6] = {3, 6, 14, 12, 56, 28};
    for (unsigned k = 0; k < 6; k++) {
        EXPECT_EQ(m_pCalc->m_adReg[STAT_N + k], aExpected[k]) << k;
        EXPECT_EQ(RegLine(STAT_N + k), "Reg[" + std::to_string(STAT_N + k) + "] = " + Fmt(aExpected[k]));
    }
    // X now holds the count, which happens to equal the last x entered; Y keeps the y of that
    // point.
    EXPECT_EQ(m_pCalc->m_dX, 3);
    EXPECT_EQ(m_pCalc->m_dY, 6);
    EXPECT_EQ(m_pCalc->m_dLastX, 3);
    EXPECT_EQ(RegLine(30), "LASTx   = +3.00");
    // The count is replaced, not lifted, by the next number.
    EXPECT_EQ(m_pCalc->m_bStackLift, 0u);
    // With stack lift off, the typed digit overwrites the count and Y stays 6. A lift would have
    // pushed 3 into Y.
    Keys("4");
    EXPECT_EQ(m_pCalc->m_dX, 4);
    EXPECT_EQ(m_pCalc->m_dY, 6);
}

TEST_F(StatisticsTest, ResultsOfTheSmallSet)
{
    // StdDev divides by n - 1: for x, (14 - 36/3) / 2 = 1, and for y, (56 - 144/3) / 2 = 4, whose
    // root is 2. LR leaves the slope 2 in X and the intercept 4 - 2*2 = 0 in Y.
    const struct { const char* szOp; double dX, dY; } aCases[] = {
        {"Mean", 2, 4}, {"StdDev", 1, 2}, {"LR", 2, 0}, {"RCLSum+", 6, 12},
    };
    EnterPoints({{1, 2}, {2, 4}, {3, 6}});
    for (const auto& c : aCases) {
        // Four different values show where each one goes: 9 moves to last x, 8 is overwritten, 7
        // and 6 stay put.
        SetStack(9, 8, 7, 6);
        ASSERT_EQ(Run(c.szOp), 1u) << c.szOp;
        EXPECT_NEAR(m_pCalc->m_dX, c.dX, 1e-12) << c.szOp;
        EXPECT_NEAR(m_pCalc->m_dY, c.dY, 1e-12) << c.szOp;
        // The stack is not lifted: Z and T stay.
        EXPECT_EQ(m_pCalc->m_dZ, 7) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dT, 6) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dLastX, 9) << c.szOp;
        EXPECT_EQ(std::string(m_pCalc->m_szY), Fmt(m_pCalc->m_dY)) << c.szOp;
    }
}

// Expected values computed independently (Python's statistics module).
TEST_F(StatisticsTest, ResultsOfALargerSet)
{
    EnterPoints({{1.5, 2.1}, {2.25, 3.9}, {3.0, 6.2}, {4.75, 9.1}, {6.5, 13.4}, {8.0, 15.8}, {9.25, 19.0}});
    const struct { const char* szOp; double dX, dY; } aCases[] = {
        {"Mean", 5.035714285714286, 9.928571428571429},
        {"StdDev", 2.97709510061322, 6.3381685803062195},
        {"LR", 2.1252518468770987, -0.7735896574882464},
    };
    for (const auto& c : aCases) {
        // The stack is not refilled between rows, since these results depend on the sums alone.
        ASSERT_EQ(Run(c.szOp), 1u) << c.szOp;
        EXPECT_NEAR(m_pCalc->m_dX, c.dX, 1e-12) << c.szOp;
        EXPECT_NEAR(m_pCalc->m_dY, c.dY, 1e-12) << c.szOp;
    }
}

TEST_F(StatisticsTest, SumMinusRemovesAPoint)
{
    EnterPoints({{1, 2}, {2, 4}, {3, 6}, {10, -5}});
    // Sum- needs the same x and y that were entered. With whole numbers the subtraction is exact,
    // so the sums can be compared without a tolerance.
    SetStack(10, -5);
    Run("Sum-");
    const double aExpected[6] = {3, 6, 14, 12, 56, 28};
    for (unsigned k = 0; k < 6; k++) EXPECT_EQ(m_pCalc->m_adReg[STAT_N + k], aExpected[k]) << k;
    EXPECT_EQ(m_pCalc->m_dX, 3);
    EXPECT_EQ(m_pCalc->m_bStackLift, 0u);
}

TEST_F(StatisticsTest, SumsAreClamped)
{
    // The sum of x would reach 1.8e100, and the square of 9e99 is over the limit with the first
    // point already.
    EnterPoints({{9e99, 1}, {9e99, 1}});
    EXPECT_EQ(m_pCalc->m_adReg[STAT_SUMX], 9.999999999e+99);
    EXPECT_EQ(m_pCalc->m_adReg[STAT_SUMX2], 9.999999999e+99);
}

TEST_F(StatisticsTest, ErrorsLeaveTheStackAndTheSums)
{
    // A slope needs spread in x. Two points at x = 4 give 2 * 32 - 8 * 8 = 0, and a single point
    // gives 16 - 16 = 0, hence the same error for both.
    const struct { unsigned nPoints; const char* szOp; const char* szError; } aCases[] = {
        {0, "Mean", "Error: npts = 0"},
        {0, "StdDev", "Error: npts <= 1"},
        {1, "StdDev", "Error: npts <= 1"},
        {0, "LR", "Error: npts = 0"},
        {1, "LR", "Error: bad summation"},
        {2, "LR", "Error: bad summation"},    // both points have x = 4
    };
    for (const auto& c : aCases) {
        Run("ClearSum");
        for (unsigned i = 0; i < c.nPoints; i++) EnterPoints({{4, 1.0 + i}});
        SetStack(9, 8, 7, 6);
        // Set after the points are entered, because Sum+ writes last x itself.
        m_pCalc->m_dLastX = 5;
        // Drops earlier calls, so the one sound found below belongs to the failing instruction.
        m_Platform.ClearCalls();
        EXPECT_EQ(Run(c.szOp), 0u) << c.szOp;
        EXPECT_STREQ(m_pCalc->m_szDisplay, c.szError) << c.szOp;
        EXPECT_EQ(m_pCalc->m_dX, 9);
        EXPECT_EQ(m_pCalc->m_dY, 8);
        EXPECT_EQ(m_pCalc->m_dLastX, 5);
        EXPECT_EQ(m_pCalc->m_adReg[STAT_N], c.nPoints);
        EXPECT_EQ(m_Platform.Sounds(), std::vector<unsigned>{WAVE_ERROR});
    }
}

// Identical values leave a radicand a rounding error below zero; their
// spread is zero, never not-a-number.
TEST_F(StatisticsTest, StdDevOfIdenticalValuesIsZero)
{
    EnterPoints({{0.7, 0.3}, {0.7, 0.3}, {0.7, 0.3}, {0.7, 0.3}, {0.7, 0.3}});
    double n = m_pCalc->m_adReg[STAT_N], sx = m_pCalc->m_adReg[STAT_SUMX];
    double dRadicand = (m_pCalc->m_adReg[STAT_SUMX2] - (1.0 / n) * sx * sx) * (1.0 / (n - 1));
    // Guards the test data: if the radicand computed here were not negative, the checks below
    // would pass without touching the case they are for. The square root of a negative number is
    // not-a-number, which compares unequal to 0.
    ASSERT_LT(dRadicand, 0.0) << "the data no longer provokes the rounding case";
    ASSERT_EQ(Run("StdDev"), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 0.0);
    EXPECT_EQ(m_pCalc->m_dY, 0.0);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+0.00");
}

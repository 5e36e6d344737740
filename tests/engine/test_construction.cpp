// The calculator as constructed: defaults of the engine state.
#include <cstring>
#include "support/engine_fixture.h"

class ConstructionTest : public cEngineFixture {};

TEST_F(ConstructionTest, StartsInRunModeWithZeroStackFixTwoDegrees)
{
    const cVantel& c = *m_pCalc;
    EXPECT_EQ(c.m_dX, 0.0);
    EXPECT_EQ(c.m_dY, 0.0);
    EXPECT_EQ(c.m_dZ, 0.0);
    EXPECT_EQ(c.m_dT, 0.0);
    EXPECT_EQ(c.m_dLastX, 0.0);
    for (const char* sz : {c.m_szX, c.m_szY, c.m_szZ, c.m_szT, c.m_szDisplay}) EXPECT_STREQ(sz, "+0.00");
    EXPECT_EQ(c.m_nDispMode, (unsigned)DISP_FIX);
    EXPECT_EQ(c.m_nDigits, 2u);
    EXPECT_STREQ(c.m_szFixFmt, "%+.2lf");
    EXPECT_STREQ(c.m_szSciFmt, "%+.2le");
    EXPECT_DOUBLE_EQ(c.m_dFixMin, 0.005);
    EXPECT_EQ(c.m_dFixMax, 1e10);
    EXPECT_EQ(c.m_nAngleMode, (unsigned)ANGLE_DEG);
    EXPECT_EQ(c.m_bStackLift, 1u);
    EXPECT_EQ(c.m_bProgMode, 0u);
    EXPECT_EQ(c.m_bRunning, 0u);
    EXPECT_EQ(c.m_bCheckOnly, 0u);
    EXPECT_STREQ(c.m_szMantissa, "");
    EXPECT_STREQ(c.m_szExponent, "");
    EXPECT_STREQ(c.m_szKeystrokes, "");
    EXPECT_STREQ(c.m_szLastOp, "");
    EXPECT_EQ(c.m_nFileFilter, 1u);
    EXPECT_EQ(c.m_nProgListWidth, 200);
    EXPECT_EQ(c.m_nRegListWidth, 210);
    EXPECT_EQ(c.m_bSoundOff, 0u);
    EXPECT_EQ(c.m_nGraphSet, 0u);
    for (double d : c.m_adReg) EXPECT_EQ(d, 0.0);
}

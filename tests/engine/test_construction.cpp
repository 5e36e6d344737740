// The calculator as constructed: defaults of the engine state, and the
// Retry/Cancel question while its allocations fail.
#include <cstring>
#include <new>
#include "support/engine_fixture.h"
#include "wintk/alloc.h"
#include "wintk/application.h"

// Builds calculators and inspects what construction leaves behind, first with memory available and
// then with injected allocation failures. The failure tests queue the Retry or Cancel answers, arm
// a number of failures, construct, and then compare the recorded message boxes with what those
// answers should cause. The failure count and the posted quit live outside the calculator, so the
// second fixture clears them before its base is torn down.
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
    // Half a unit of the last shown decimal: with two digits, 0.5 * 0.01 = 0.005.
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

// Every allocation of the construction asks Retry or Cancel while it fails.
class ConstructionRetryTest : public cEngineFixture {
protected:
    void TearDown() override
    {
        SetAllocFailures(0);
        ResetQuit();
        cEngineFixture::TearDown();
    }
    cApplication m_App{nullptr, "Vantel"};
    // The ASSERT on the count ends this helper alone, not the calling test, which goes on with its
    // own checks.
    void ExpectRetryBoxes(size_t nCount)
    {
        auto aBoxes = m_Platform.Calls("MessageBox");
        ASSERT_EQ(aBoxes.size(), nCount);
        for (const auto& b : aBoxes) {
            EXPECT_EQ(b.sText, g_szNoMemoryText);
            EXPECT_EQ(b.sCaption, "Vantel");
            EXPECT_EQ(b.nType, (unsigned)(MB_RETRYCANCEL | MB_ICONSTOP));
            EXPECT_EQ(b.pOwner, nullptr);
        }
    }
};

TEST_F(ConstructionRetryTest, RetryCompletesTheCalculator)
{
    m_Platform.AnswerMessageBox(IDRETRY);
    m_Platform.AnswerMessageBox(IDRETRY);
    // Each Retry asks for the same memory again, so attempts one and two fail, each with a box,
    // and the third succeeds.
    SetAllocFailures(2);
    cVantel* p = new cVantel;
    ExpectRetryBoxes(2);
    EXPECT_FALSE(QuitPosted());
    EXPECT_EQ(p->m_Dict.Contains("SetG"), 1u);
    EXPECT_NE(p->m_pKeypad, nullptr);
    EXPECT_STREQ(p->m_szDisplay, "+0.00");
    delete p;
}

TEST_F(ConstructionRetryTest, CancelOfTheDictionaryEndsTheConstructionAtOnce)
{
    // The first refusal is the base window's slot array, the second the
    // dictionary's buckets.
    m_Platform.AnswerMessageBox(IDCANCEL);
    m_Platform.AnswerMessageBox(IDCANCEL);
    SetAllocFailures(2);
    cVantel* p = new cVantel;
    ExpectRetryBoxes(2);
    EXPECT_TRUE(QuitPosted());
    EXPECT_EQ(PostedQuitCode(), 0);
    EXPECT_EQ(p->m_Dict.m_apBuckets, nullptr);
    // Cancel still leaves an object that must be deleted; its destructor runs with these pointers
    // null.
    EXPECT_EQ(p->m_pToolBar, nullptr);
    EXPECT_EQ(p->m_pKeypad, nullptr);
    delete p;
}

// With the heap still exhausted, one Cancel is the answer: the remaining
// instructions are not asked for one by one.
TEST_F(ConstructionRetryTest, CancelOfAnEntryStopsFillingTheDictionary)
{
    cInstrDict& rDict = m_pCalc->m_Dict;
    // Rebuilding in place gives the calculator an empty dictionary at the same address. It happens
    // before the failures are armed, so the bucket array exists and the first refusal hits an
    // entry.
    rDict.~cInstrDict();
    new (&rDict) cInstrDict(120);
    m_Platform.AnswerMessageBox(IDCANCEL);
    SetAllocFailures(5);
    EXPECT_EQ(m_pCalc->FillDictionary(), 0u);
    ExpectRetryBoxes(1);
    // One of five failures was used, so filling made no further attempt after Cancel.
    EXPECT_EQ(AllocFailuresLeft(), 4u);
    EXPECT_EQ(rDict.Contains("FIX"), 0u);
    EXPECT_EQ(rDict.Contains("SCI"), 0u);
    EXPECT_TRUE(QuitPosted());
    SetAllocFailures(0);
    ResetQuit();
    m_Platform.ClearCalls();
    EXPECT_EQ(m_pCalc->FillDictionary(), 1u);
    EXPECT_EQ(rDict.Contains("SetG"), 1u);
}

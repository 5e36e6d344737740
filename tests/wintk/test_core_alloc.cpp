// The retry rule for heap allocations, driven by the failure injector.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include "support/scripted_platform.h"
#include "wintk/alloc.h"
#include "wintk/application.h"

namespace {

// Carries one number so that the NewRetry case can tell a constructed object from raw memory.
struct sThing {
    explicit sThing(int n) : m_n(n) {}
    int m_n;
};

class CoreRetryRule : public ::testing::Test {
protected:
    // Both the failure count and the posted quit outlive a test, so they are cleared here, even
    // after a failed assertion, or the next test would inherit them.
    void TearDown() override
    {
        SetAllocFailures(0);
        ResetQuit();
    }
    cApplication m_App{nullptr, "Vantel"};
    cScriptedPlatform m_Platform;

    // Checks the number of boxes first, then each box in full. The assertion on the count leaves
    // only this helper, so the calling test goes on after a mismatch.
    void ExpectRetryBoxes(size_t nCount)
    {
        auto calls = m_Platform.Calls("MessageBox");
        ASSERT_EQ(calls.size(), nCount);
        for (const sPlatformCall& c : calls) {
            EXPECT_EQ(c.sText, "ERROR: insufficient memory.\nClose other running applications\nand then hit 'Retry'");
            EXPECT_EQ(c.sCaption, "Vantel");
            EXPECT_EQ(c.nType, (unsigned)(MB_RETRYCANCEL | MB_ICONSTOP));
            EXPECT_EQ(c.pOwner, nullptr);
        }
    }
};

// Each helper allocates something and frees it; returns 1 when it got memory.
struct sHelperCase {
    const char* szName;
    std::function<unsigned()> fnAllocate;
};

// Each entry also checks the content it got, so 1 means usable memory and 0 means none. The
// release matches the allocation: std::free for the two raw helpers, delete or delete[] for the
// others.
const sHelperCase g_aHelpers[] = {
    {"NewRetry", [] {
         sThing* p = NewRetry<sThing>(42);
         unsigned b = p && p->m_n == 42;
         delete p;
         return b;
     }},
    {"NewArrayRetry", [] {
         int* p = NewArrayRetry<int>(8);
         unsigned b = p && p[7] == 0;
         delete[] p;
         return b;
     }},
    {"AllocRetry", [] {
         void* p = AllocRetry(100);
         std::free(p);
         return (unsigned)(p != nullptr);
     }},
    {"AllocZeroRetry", [] {
         char* p = static_cast<char*>(AllocZeroRetry(4, 4));
         // 4 items of 4 bytes make 16, so index 15 is the last byte that must be zero.
         unsigned b = p && p[15] == 0;
         std::free(p);
         return b;
     }},
    {"StrDupRetry", [] {
         char* p = StrDupRetry("Vantel");
         unsigned b = p && std::strcmp(p, "Vantel") == 0;
         delete[] p;
         return b;
     }},
    {"ReplaceText", [] {
         char* psz = new char[4]{'o', 'l', 'd', '\0'};   // not through the injector
         unsigned bOk = ReplaceText(&psz, "Vantel");
         // Without memory the old text stays; 2 reports a wrong text either way.
         unsigned bRight = std::strcmp(psz, bOk ? "Vantel" : "old") == 0;
         delete[] psz;
         return bRight ? bOk : 2u;
     }},
};

TEST_F(CoreRetryRule, RetryTriesAgainUntilTheAllocationSucceeds)
{
    for (const sHelperCase& c : g_aHelpers) {
        SCOPED_TRACE(c.szName);
        m_Platform.ClearCalls();
        m_Platform.AnswerMessageBox(IDRETRY);
        m_Platform.AnswerMessageBox(IDRETRY);
        // Two failures use up the two Retry answers: fail, box, fail, box, then the third attempt
        // succeeds and no failure is left.
        SetAllocFailures(2);
        EXPECT_EQ(c.fnAllocate(), 1u);
        ExpectRetryBoxes(2);
        EXPECT_FALSE(QuitPosted());
        EXPECT_EQ(AllocFailuresLeft(), 0u);
    }
}

TEST_F(CoreRetryRule, CancelPostsQuitAndReturnsNull)
{
    for (const sHelperCase& c : g_aHelpers) {
        SCOPED_TRACE(c.szName);
        m_Platform.ClearCalls();
        // The previous helper in the table ended with a posted quit, which would make the check
        // below pass by itself.
        ResetQuit();
        m_Platform.AnswerMessageBox(IDRETRY);
        m_Platform.AnswerMessageBox(IDCANCEL);
        // Only two of the five failures are used before Cancel ends the attempts. The surplus
        // shows that Cancel, not a successful allocation, stopped them, and it is cleared at the
        // end of the round.
        SetAllocFailures(5);
        EXPECT_EQ(c.fnAllocate(), 0u);
        ExpectRetryBoxes(2);
        EXPECT_TRUE(QuitPosted());
        EXPECT_EQ(PostedQuitCode(), 0);
        SetAllocFailures(0);
    }
}

TEST_F(CoreRetryRule, ReplaceTextTakesItsOwnTextAndNull)
{
    char* psz = StrDupRetry("abc");
    // Source and target are the same buffer, so the copy must be made before the old text is
    // freed.
    ASSERT_EQ(ReplaceText(&psz, psz), 1u);
    EXPECT_STREQ(psz, "abc");
    ASSERT_EQ(ReplaceText(&psz, nullptr), 1u);
    EXPECT_EQ(psz, nullptr);
}

TEST_F(CoreRetryRule, NoQuestionWhenMemoryIsThere)
{
    sThing* p = NewRetry<sThing>(1);
    ASSERT_NE(p, nullptr);
    delete p;
    EXPECT_TRUE(m_Platform.m_aCalls.empty());
}

}  // namespace

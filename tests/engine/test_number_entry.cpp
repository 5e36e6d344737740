// Number entry: keyed digits, point, EEX and CHS build the number in X.
#include <cmath>
#include <cstring>
#include "support/engine_fixture.h"

// Feeds keystrokes to the calculator and checks the number that grows in X, as text and as value.
// Mantissa and exponent are collected as text, the value and the display follow them, and an empty
// mantissa buffer means that no entry is open. An operation such as ENTER or *, or a value that
// leaves the range, closes the entry; the next digit then starts a new number and lifts the stack
// if lift is enabled.
class NumberEntryTest : public cEngineFixture {
protected:
    unsigned Rejections() const
    {
        unsigned n = 0;
        for (unsigned id : m_Platform.Sounds()) n += id == WAVE_REJECT;
        return n;
    }
};

namespace {
struct sEntryCase {
    const char* szKeys;       // '~' is CHS
    const char* szDisplay;    // m_szDisplay afterwards
    double dX;
    unsigned nRejected;       // keystrokes that only sounded
    bool bStillKeying;
};

// Ten mantissa digits fit, so an eleventh sounds. Exponent digits push through two places: 5, 7, 3
// give 05, 57, 73. The range is judged on the value, not the text: 50e99 is 5e+100 and is clamped,
// which also ends the entry.
const sEntryCase s_aEntryCases[] = {
    {"12", "+12.", 12, 0, true},
    {"12.5", "+12.5", 12.5, 0, true},
    {".", "+0.", 0, 0, true},
    {"e", "+1.e+00", 1, 0, true},
    {"1.5e3", "+1.5e+03", 1500, 0, true},
    {"000", "+000.", 0, 0, true},                        // leading zeros stay as typed
    {"0.e5", "+1.e+05", 1e5, 0, true},                   // EEX on a zero mantissa
    {"1e573", "+1.e+73", 1e73, 0, true},                 // exponent digits shift left
    {"12345678901", "+1234567890.", 1234567890, 1, true},
    {"12345678901.5", "+1234567890.", 1234567890, 2, true},
    {"1.2.3", "+1.23", 1.23, 1, true},
    {"1ee", "+1.e+00", 1, 1, true},
    {"1e2.", "+1.e+02", 100, 1, true},
    {"9.999999999e99", "+9.999999999e+99", 9.999999999e+99, 0, true},
    {"9.999999999e999", "+9.999999999e+99", 9.999999999e+99, 0, true},
    {"50e99", "+9.999999999e+99", 9.999999999e+99, 0, false},  // 5e+100 is clamped
    {".5e~99", "+0.00", 0, 0, false},                    // 5e-100 flushes to zero
    {"1.5e3~", "+1.5e-03", 1.5e-3, 0, true},
    {"12~", "-12.", -12, 0, true},
    {"12~~", "+12.", 12, 0, true},
    {".~", "+0.", 0, 0, true},                           // CHS of a zero mantissa does nothing
    {"5~e2", "-5.e+02", -500, 0, true},
    // Turning e-99 into e+99 leaves the range: clamped and ended like keyed digits.
    {"50e~99~", "+9.999999999e+99", 9.999999999e+99, 0, false},
    {"5~0e~99~", "-9.999999999e+99", -9.999999999e+99, 0, false},
};
}  // namespace

TEST_F(NumberEntryTest, SequencesGiveTextValueAndSounds)
{
    for (const auto& c : s_aEntryCases) {
        // Cases share one calculator, and many leave a number open; SetStack has to close it, or
        // the next keys would be appended to it.
        SetStack(0);
        m_Platform.ClearCalls();
        Keys(c.szKeys);
        EXPECT_STREQ(m_pCalc->m_szDisplay, c.szDisplay) << c.szKeys;
        EXPECT_EQ(m_pCalc->m_dX, c.dX) << c.szKeys;
        EXPECT_EQ(Rejections(), c.nRejected) << c.szKeys;
        EXPECT_EQ(m_pCalc->m_szMantissa[0] != 0, c.bStillKeying) << c.szKeys;
        if (c.bStillKeying) {
            EXPECT_STREQ(m_pCalc->m_szX, c.szDisplay) << c.szKeys;
        }
        EXPECT_TRUE(m_Platform.Messages().empty()) << c.szKeys;
    }
}

TEST_F(NumberEntryTest, RejectedKeystrokeChangesNothing)
{
    Keys("1.5");
    // Sign, ten digits, point and terminator take 13 bytes.
    char szMantissa[13], szX[18];
    std::memcpy(szMantissa, m_pCalc->m_szMantissa, sizeof szMantissa);
    std::memcpy(szX, m_pCalc->m_szX, sizeof szX);
    m_Platform.ClearCalls();
    // EnterChar returns 1 for a refused key as well, so the refusal shows in the sound, not in the
    // result.
    EXPECT_EQ(m_pCalc->EnterChar('.'), 1u);
    EXPECT_STREQ(m_pCalc->m_szMantissa, szMantissa);
    EXPECT_STREQ(m_pCalc->m_szX, szX);
    EXPECT_EQ(m_Platform.Sounds(), std::vector<unsigned>{WAVE_REJECT});
}

TEST_F(NumberEntryTest, SoundOffSilencesRejection)
{
    m_pCalc->m_bSoundOff = 1;
    Keys("1..");
    EXPECT_TRUE(m_Platform.Sounds().empty());
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+1.");
}

TEST_F(NumberEntryTest, NewNumberLiftsTheStackUnlessEnterWasLast)
{
    SetStack(1, 2, 3, 4);
    // Lift gives 5, 1, 2, 3 and drops the 4. ENTER then makes 5, 5, 1, 2 with lift off.
    Keys("5");
    EXPECT_EQ(m_pCalc->m_dX, 5);
    EXPECT_EQ(m_pCalc->m_dY, 1);
    EXPECT_EQ(m_pCalc->m_dZ, 2);
    EXPECT_EQ(m_pCalc->m_dT, 3);
    EXPECT_STREQ(m_pCalc->m_szY, "+1.00");
    Run("ENTER");
    Keys("7");
    // ENTER copied 5 into Y; the 7 overwrites the copy in X.
    EXPECT_EQ(m_pCalc->m_dX, 7);
    EXPECT_EQ(m_pCalc->m_dY, 5);
    EXPECT_EQ(m_pCalc->m_dZ, 1);
    EXPECT_EQ(m_pCalc->m_dT, 2);
}

TEST_F(NumberEntryTest, ClampEndsTheEntrySoTheNextDigitStartsANewNumber)
{
    SetStack(0);
    Keys("50e99");
    EXPECT_STREQ(m_pCalc->m_szMantissa, "");
    Keys("3");
    EXPECT_EQ(m_pCalc->m_dX, 3);
    // The clamp left lift enabled, so the 3 pushes the clamped value up to Y.
    EXPECT_EQ(m_pCalc->m_dY, 9.999999999e+99);
    EXPECT_STREQ(m_pCalc->m_szY, "+9.999999999e+99");
}

TEST_F(NumberEntryTest, FlushedEntryIsPositiveZero)
{
    // The keys spell -0.5e-99, which is -5e-100 and below the smallest magnitude kept. The signbit
    // check is needed because -0.0 equals 0.0.
    Keys(".5~e~99");
    EXPECT_EQ(m_pCalc->m_dX, 0.0);
    EXPECT_FALSE(std::signbit(m_pCalc->m_dX));
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+0.00");
}

TEST_F(NumberEntryTest, OperationActsOnTheNumberBeingKeyed)
{
    SetStack(0);
    Keys("2");
    Run("ENTER");
    Keys("1.5e1");
    Run("*");
    // 2 * 15: the open entry 1.5e1 takes part with its full value.
    EXPECT_EQ(m_pCalc->m_dX, 30);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+30.00");
    EXPECT_STREQ(m_pCalc->m_szMantissa, "");
    EXPECT_STREQ(m_pCalc->m_szExponent, "");
}

TEST_F(NumberEntryTest, LiftedEntryMovesUpAsItsValueText)
{
    SetStack(0);
    Keys("12");
    Run("pi");
    EXPECT_STREQ(m_pCalc->m_szY, "+12.00");
}

TEST_F(NumberEntryTest, ForeignCharacterIsAnInternalError)
{
    Keys("1");
    m_Platform.AnswerMessageBox(IDOK);
    // A character outside the entry set raises a report box and leaves the open number as it was.
    EXPECT_EQ(m_pCalc->EnterChar('x'), 1u);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #103"});
    EXPECT_STREQ(m_pCalc->m_szDisplay, "+1.");
}

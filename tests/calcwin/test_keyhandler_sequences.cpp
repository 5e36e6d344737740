// Keystroke sequences on the real calculator window: what each completed
// sequence did, what stays pending and what the last operation reads.
#include <cmath>
#include <cstring>
#include "calcwin/calc_window_fixture.h"

namespace {

// Plays keys into the calculator window and compares the pending keystrokes, the last-operation
// text, X and at most one register with a table row. Two further tables do the same for keys held
// down and for records sent in a state that does not expect them. The single tests cover sounds,
// errors and halting, and set fields such as the running flag by hand where no key sequence is
// needed. Message boxes get their answer in advance, because they come up inside the call being
// tested.
struct sSequenceCase {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* szName;
    // Key names separated by blanks, one per keystroke: 200 is written "2 0 0".
    const char* szKeys;
    // Compared exactly, trailing blank included: a waiting shift key reads "g ", while "GTO . 4"
    // ends in its digit without a blank.
    const char* szKeystrokes;   // pending afterwards
    const char* szLastOp;
    double dX;                  // X afterwards
    // Index into m_adReg, where the point registers follow the ten plain ones: STO . 5 is checked
    // at 15.
    int nReg;                   // register to check, -1 none
    double dReg;
};

class KeySequence : public cCalcWindowTest, public ::testing::WithParamInterface<sSequenceCase> {};

TEST_P(KeySequence, LeavesStateAsKeyed)
{
    const sSequenceCase& c = GetParam();
    Keys(c.szKeys);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, c.szKeystrokes) << c.szKeys;
    EXPECT_STREQ(m_pCalc->m_szLastOp, c.szLastOp) << c.szKeys;
    // The tolerance is for results computed in floating point, such as the sine of 30 degrees,
    // which need not come out as exactly 0.5.
    EXPECT_NEAR(m_pCalc->m_dX, c.dX, 1e-9) << c.szKeys;
    // Rows with -1 must not reach the array access below, as the index would lie before the first
    // register.
    if (c.nReg >= 0) {
        EXPECT_NEAR(m_pCalc->m_adReg[c.nReg], c.dReg, 1e-9) << c.szKeys;
    }
}

// Register arithmetic leaves X alone: in StoreSubtractPoint register 15 goes from 2 to 2 - 3 = -1
// while X stays 3. The indirect rows first put the target's number in register 0: in
// StoreAddGIndirect that is 2, so register 2 becomes 4 + 5 = 9. In ShiftWinsOverStoG the g drops
// the pending STO, so the 5 key gives the arc cosine of 1, which is 0, and register 0 is not what
// the row checks for.
const sSequenceCase g_aSequences[] = {
    {"StoreDigit", "5 STO 5", "", "STO 5", 5, 5, 5},
    {"StorePointDigit", "5 STO . 5", "", "STO .5", 5, 15, 5},
    {"StoreAdd", "2 STO 5 3 STO + 5", "", "STO+ 5", 3, 5, 5},
    {"StoreSubtractPoint", "2 STO . 5 3 STO - . 5", "", "STO- .5", 3, 15, -1},
    {"StoreMultiply", "2 STO 4 3 STO * 4", "", "STO* 4", 3, 4, 6},
    {"StoreDivide", "8 STO 4 2 STO / 4", "", "STO/ 4", 2, 4, 4},
    {"StoreGIndirect", "3 STO 0 7 STO g Rdn", "", "STO i", 7, 3, 7},
    {"StoreIndirect", "3 STO 0 9 STO Rdn", "", "STO i", 9, 3, 9},
    {"StoreAddGIndirect", "2 STO 0 4 STO 2 5 STO + g Rdn", "", "STO+ i", 5, 2, 9},
    {"ShiftWinsOverStoG", "1 STO g 5", "", "cos^-1", 0, -1, 0},
    {"RecallDigit", "4 STO 3 CLX RCL 3", "", "RCL 3", 4, -1, 0},
    {"RecallPoint", "4 STO . 3 CLX RCL . 3", "", "RCL .3", 4, -1, 0},
    {"RecallGIndirect", "5 STO 0 6 STO 5 CLX RCL g Rdn", "", "RCL i", 6, -1, 0},
    {"GThenIIsRecallIndirect", "5 STO 0 6 STO 5 CLX g Rdn", "", "RCL i", 6, -1, 0},
    {"FThenGKeepsG", "f g", "g ", "", 0, -1, 0},
    {"GThenFKeepsF", "g f", "f ", "", 0, -1, 0},
    {"FixPrefixWaits", "f SST", "FIX ", "", 0, -1, 0},
    {"FixDigit", "f SST 4", "", "FIX 4", 0, -1, 0},
    {"SciDigit", "f GSB 3", "", "SCI 3", 0, -1, 0},
    {"EngDigit", "f GTO 1", "", "ENG 1", 0, -1, 0},
    {"FixThenEnterRunsEnter", "2 f SST ENTER", "", "ENTER", 2, -1, 0},
    {"ShiftEnterOnlyCancels", "2 + f ENTER", "", "+", 2, -1, 0},
    {"RecallSumPlus", "RCL Sum+", "", "RCLSum+", 0, -1, 0},
    {"RecallThenMinusSubtracts", "7 ENTER 2 RCL -", "", "-", 5, -1, 0},
    {"StoPrefixWithArithmetic", "STO +", "STO + ", "", 0, -1, 0},
    {"StoArithmeticG", "STO * g", "STO * g ", "", 0, -1, 0},
    {"StoArithmeticPoint", "STO / .", "STO / . ", "", 0, -1, 0},
    {"GtoPointWaits", "GTO . 4", "GTO . 4", "", 0, -1, 0},
    {"GtoPointDiscardedByOtherKey", "3 GTO . 4 x<>y", "", "x<>y", 0, -1, 0},
    {"GsbG", "GSB g", "GSB g ", "", 0, -1, 0},
    {"GtoG", "GTO g", "GTO g ", "", 0, -1, 0},
    {"DecrementAndSkip", "g STO", "", "DSZ", 0, -1, 0},
    {"IncrementAndSkip", "g RCL", "", "ISZ", 0, -1, 0},
    {"LabelPrefix", "g GTO", "LBL ", "", 0, -1, 0},
    {"Add", "2 ENTER 3 +", "", "+", 5, -1, 0},
    {"Subtract", "2 ENTER 3 -", "", "-", -1, -1, 0},
    {"Multiply", "2 ENTER 3 *", "", "*", 6, -1, 0},
    {"Divide", "3 ENTER 2 /", "", "/", 1.5, -1, 0},
    {"SwapXY", "1 ENTER 2 x<>y", "", "x<>y", 1, -1, 0},
    {"Percent", "2 0 0 ENTER 5 g x<>y", "", "%", 10, -1, 0},
    {"SquareRoot", "9 f 2", "", "sqrt", 3, -1, 0},
    {"Square", "3 g 2", "", "x^2", 9, -1, 0},
    {"Power", "2 ENTER 3 f 3", "", "y^x", 8, -1, 0},
    {"Abs", "3 CHS g 3", "", "ABS", 3, -1, 0},
    {"Int", "2 . 7 f 1", "", "INT", 2, -1, 0},
    {"Frac", "2 . 5 g 1", "", "FRAC", 0.5, -1, 0},
    {"Ln", "1 f 7", "", "ln", 0, -1, 0},
    {"Exp", "0 g 7", "", "e^x", 1, -1, 0},
    {"Log", "1 0 0 f 8", "", "log", 2, -1, 0},
    {"Pow10", "2 g 8", "", "10^x", 100, -1, 0},
    {"Sine", "3 0 f 4", "", "sin", 0.5, -1, 0},
    {"Cosine", "6 0 f 5", "", "cos", 0.5, -1, 0},
    {"Tangent", "4 5 f 6", "", "tan", 1, -1, 0},
    {"ArcSine", "1 g 4", "", "sin^-1", 90, -1, 0},
    {"Pi", "g .", "", "pi", 3.141592653589793, -1, 0},
    {"LastX", "2 ENTER 3 + f .", "", "LASTx", 3, -1, 0},
    {"ClearX", "5 CLX", "", "CLX", 0, -1, 0},
    {"ChangeSign", "5 CHS", "", "CHS", -5, -1, 0},
    {"RollDown", "1 ENTER 2 Rdn", "", "Rolldown", 1, -1, 0},
    {"EexEntry", "2 EEX 3", "", "", 2000, -1, 0},
    {"SumPlusCountsPoint", "1 ENTER 2 Sum+", "", "Sum+", 1, 10, 1},
    {"ClearRegisters", "5 STO 7 f EEX", "", "ClearREG", 5, 7, 0},
    {"Radians", "g EEX", "", "RAD", 0, -1, 0},
};

// Each row becomes a test of its own, named by szName, so one failing sequence does not hide the
// others.
INSTANTIATE_TEST_SUITE_P(Calc, KeySequence, ::testing::ValuesIn(g_aSequences),
                         [](const ::testing::TestParamInfo<sSequenceCase>& i) { return std::string(i.param.szName); });

using KeyHandler = cCalcWindowTest;

TEST_F(KeyHandler, DisplayModeAndAngleKeysChangeTheModes)
{
    // The three keys work as one command: f SST only waits as "FIX ", and the digit then sets both
    // the digit count and the mode.
    Keys("f SST 4");
    EXPECT_EQ(m_pCalc->m_nDigits, 4u);
    EXPECT_EQ(m_pCalc->m_nDispMode, (unsigned)DISP_FIX);
    Keys("f GSB 2");
    EXPECT_EQ(m_pCalc->m_nDispMode, (unsigned)DISP_SCI);
    Keys("g CHS");
    EXPECT_EQ(m_pCalc->m_nAngleMode, (unsigned)ANGLE_GRD);
    // GRD was set just before, so finding DEG here shows that the key changed the mode and that it
    // was not merely the starting value.
    Keys("g CLX");
    EXPECT_EQ(m_pCalc->m_nAngleMode, (unsigned)ANGLE_DEG);
}

TEST_F(KeyHandler, GtoPointMovesToTheTwoDigitLine)
{
    // The second digit completes the command. After the first one it is still pending, as the
    // GtoPointWaits row shows.
    Keys("GTO . 4 2");
    EXPECT_EQ(m_pCalc->m_nCurLine, 42u);
    EXPECT_STREQ(m_pCalc->m_szLastOp, "GTO.42");
    Keys("GTO . 9 9");
    EXPECT_EQ(m_pCalc->m_nCurLine, 1u);
    Keys("GTO . 0 0");
    EXPECT_EQ(m_pCalc->m_nCurLine, 0u);
}

TEST_F(KeyHandler, GtoPointAfterAKeyedNumberShowsXAsFormatted)
{
    // The number is left open with a trailing point, so the jump has to end the entry and format
    // it: "53." becomes "+53.00" in m_szX.
    Keys("5 3 . GTO . 0 4");
    EXPECT_EQ(m_pCalc->m_nCurLine, 4u);
    EXPECT_STREQ(m_pCalc->m_szX, "+53.00");
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 53.00");   // as painted
    // The entry has ended, so the next digit starts a new number.
    Keys("7");
    // Had the entry stayed open, the 7 would have been added to the old number. Instead 53 is
    // lifted to Y and X starts afresh.
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 7);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dY, 53);
}

TEST_F(KeyHandler, PressClicksAndReleaseIsSilent)
{
    Press(K_5);
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_CLICK});
    // Without this the click of the press would still be in the list and the check after the
    // release would fail.
    m_Platform.ClearCalls();
    Release(K_5);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(KeyHandler, SoundOffSilencesEveryKey)
{
    m_pCalc->m_bSoundOff = 1;
    // The sequence holds a repeated decimal point, and the switch is moved both ways below, so
    // that more than the plain key click is covered.
    Keys("5 . .");
    Press(SW_STACK);
    Release(SW_STACK);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(KeyHandler, StackSwitchTogglesTheFourRowDisplay)
{
    Press(SW_STACK);
    EXPECT_EQ(m_pCalc->m_bShowStack, 1u);
    // The order counts, since whole vectors are compared: first the click, then the switch's own
    // sound. The release gives only the second kind.
    EXPECT_EQ(Sounds(), (std::vector<unsigned>{WAVE_CLICK, WAVE_STACK_ON}));
    m_Platform.ClearCalls();
    Release(SW_STACK);
    EXPECT_EQ(m_pCalc->m_bShowStack, 0u);
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_STACK_OFF});
}

TEST_F(KeyHandler, UnknownKeyNumberIsReported)
{
    m_Platform.AnswerMessageBox(IDOK);
    // The keypad has keys 1 to 30 and the switches 31 and 32, so 40 belongs to neither.
    Press(40);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #101"});
}

TEST_F(KeyHandler, ReleaseOfSstWithoutPrefixIsReported)
{
    m_Platform.AnswerMessageBox(IDOK);
    Release(K_SST);
    // The message carries the pending keystrokes. None are pending here, so the text ends right
    // after the equals sign and its blank.
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #120\nm_szKeystrokes = "});
}

TEST_F(KeyHandler, DigitOutOfRangeIsReportedAndReduced)
{
    m_Platform.AnswerMessageBox(IDOK);
    m_pCalc->SetKeystrokes("STO ");
    m_pCalc->m_dX = 4;
    // Called directly because no digit key can deliver 13. After the report the value is reduced
    // to 3, and the pending STO still completes: X goes to register 3.
    m_pCalc->CompleteWithDigit(13);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #113"});
    EXPECT_DOUBLE_EQ(m_pCalc->m_adReg[3], 4);
}

// --- held keys -----------------------------------------------------------

struct sHeldCase {
    const char* szName;
    // Nonzero moves the program switch to PRGM before szBefore is played, so those keys are
    // recorded as program lines.
    unsigned bProgMode;
    const char* szBefore;    // keys tapped before the held one
    unsigned nKey;
    const char* szHeld;      // pending while the key is down
    // nullptr means that the display is not checked at this point. The same holds for
    // szDisplayAfter.
    const char* szDisplayHeld;
    const char* szAfter;     // pending after its release
    const char* szDisplayAfter;
};

class HeldKey : public cCalcWindowTest, public ::testing::WithParamInterface<sHeldCase> {};

TEST_P(HeldKey, PendsWhileDownAndActsOnTheRelease)
{
    const sHeldCase& c = GetParam();
    // For this switch the release record, state 0, is the PRGM position and the press is RUN. It
    // must come before the other keys, or they would be carried out and not recorded.
    if (c.bProgMode) Release(SW_PRGM);
    Keys(c.szBefore);
    Press(c.nKey);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, c.szHeld);
    if (c.szDisplayHeld) {
        EXPECT_STREQ(m_pCalc->m_szDisplay, c.szDisplayHeld);
    }
    // The action belongs here: until now the key has only left its name pending, as "SST " or "1/x
    // ".
    Release(c.nKey);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, c.szAfter);
    if (c.szDisplayAfter) {
        EXPECT_STREQ(m_pCalc->m_szDisplay, c.szDisplayAfter);
    }
}

const sHeldCase g_aHeld[] = {
    {"FixStaysAfterTheRelease", 0, "f", K_SST, "FIX ", nullptr, "FIX ", nullptr},
    {"RunModeStepShowsTheLineThenRuns", 0, "", K_SST, "SST ", "01 R/S", "", nullptr},
    {"RunModeBackStepShowsTheLineThenX", 0, "4 ENTER g", K_SST, "BST ", "98 R/S", "", " 4.00"},
    {"ReciprocalEndsOnTheRelease", 0, "4 g", K_RS, "1/x ", nullptr, "", " 0.25"},
    {"ProgramModeStep", 1, "x<>y GTO . 0 0", K_SST, "SST ", nullptr, "", "01 x<>y"},
    {"ProgramModeBackStep", 1, "x<>y CLX g", K_SST, "BST ", nullptr, "", "01 x<>y"},
    {"ProgramModeRunStopIsRecorded", 1, "", K_RS, "R/S ", nullptr, "", "01 R/S"},
    {"ProgramModePauseIsRecorded", 1, "f", K_RS, "PAUSE ", nullptr, "", "01 PAUSE"},
};

INSTANTIATE_TEST_SUITE_P(Calc, HeldKey, ::testing::ValuesIn(g_aHeld),
                         [](const ::testing::TestParamInfo<sHeldCase>& i) { return std::string(i.param.szName); });

TEST_F(KeyHandler, ReleaseOfRunStopWithoutPrefixIsReported)
{
    m_Platform.AnswerMessageBox(IDOK);
    // No press came first, so there is no pending "R/S ", "PAUSE " or "1/x " for the release to
    // finish.
    Release(K_RS);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #124"});
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
}

// --- error states ------------------------------------------------------

TEST_F(KeyHandler, ErrorIsAcknowledgedByOneKeyAndTheNextWorks)
{
    Press(K_G);
    Release(K_G);
    // The error comes on the press already, whereas a valid 1/x waits for the release to finish.
    Press(K_RS);   // 1/x of 0
    EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: divide by 0");
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "EWFDK");
    // The release of the key that caused the error must not count as its acknowledgement, or the
    // message would vanish at once.
    Release(K_RS);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: divide by 0");
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "EWFDK");

    m_Platform.ClearCalls();
    // The press moves the state from EWFDK to EWFUK and restores the display. Only the release
    // that follows empties the keystrokes.
    Press(K_5);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "EWFUK");
    // The X text is back (painted without its plus sign).
    EXPECT_STREQ(m_pCalc->m_szDisplay, " 0.00");
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_ACK});
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 0);   // the 5 was not keyed
    Release(K_5);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");

    // The keystrokes are empty again, so the same key now enters its digit.
    Tap(K_5);
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 5);
}

TEST_F(KeyHandler, StackSwitchWorksWhileAnErrorIsShown)
{
    // ENTER copies the 0 into Y, so the division is 0 by 0.
    Keys("0 ENTER /");
    ASSERT_STREQ(m_pCalc->m_szKeystrokes, "EWFDK");
    Press(SW_STACK);
    EXPECT_EQ(m_pCalc->m_bShowStack, 1u);
    Release(SW_STACK);
    EXPECT_EQ(m_pCalc->m_bShowStack, 0u);
    // The switch changes only the stack display. The error stays pending and still needs a key to
    // acknowledge it.
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "EWFDK");
    EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: divide by 0");
}

TEST_F(KeyHandler, ProgramSwitchLeavesTheErrorForProgramMode)
{
    Keys("0 ENTER /");
    ASSERT_STREQ(m_pCalc->m_szKeystrokes, "EWFDK");
    // Unlike the stack switch, moving to PRGM ends the error state without any acknowledging key.
    Release(SW_PRGM);
    EXPECT_EQ(m_pCalc->m_bProgMode, 1u);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
}

struct sImpossibleCase {
    const char* szState;
    unsigned nKey;
    // 1 for a press and 0 for a release, as in the record that the keypad fires.
    unsigned nState;
    const char* szMessage;
};

class ImpossibleRecord : public cCalcWindowTest, public ::testing::WithParamInterface<sImpossibleCase> {};

TEST_P(ImpossibleRecord, IsReportedAndChangesNothing)
{
    const sImpossibleCase& c = GetParam();
    // The state is written straight into the keystrokes, since ordinary keying does not lead to
    // these combinations.
    m_pCalc->SetKeystrokes(c.szState);
    m_Platform.AnswerMessageBox(IDOK);
    KeyRecord rec{c.nKey, c.nState};
    m_pCalc->OnKey(&rec);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{c.szMessage});
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, c.szState);
}

// The pairing of state and record decides: in EWFDK a release of SW_PRGM is the normal way to
// program mode, while its press is reported with 121. Code 126 also prints the pending text.
const sImpossibleCase g_aImpossible[] = {
    {"EWFDK", SW_PRGM, 1, "Program Error Code #121"},
    {"EWFUK", SW_PRGM, 0, "Program Error Code #121"},
    {"EWFUK", SW_STACK, 1, "Program Error Code #123"},
    {"EWFUK", K_5, 1, "Program Error Code #122"},
    {"HWFUK", SW_STACK, 0, "Program Error Code #126\nm_szKeystrokes = HWFUK"},
};

// No name function is given, so GoogleTest names these tests by their index, starting at 0.
INSTANTIATE_TEST_SUITE_P(Calc, ImpossibleRecord, ::testing::ValuesIn(g_aImpossible));

// --- running and halting -------------------------------------------------

TEST_F(KeyHandler, PressWhileRunningHaltsAndReleaseEndsTheHalt)
{
    // Only the flag is set. No program has to be keyed in to test how a key halts a run.
    m_pCalc->m_bRunning = 1;
    Press(K_7);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "HWFUK");
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_HALTED});
    EXPECT_STREQ(m_pCalc->m_szLastOp, "");
    Release(K_7);
    EXPECT_STREQ(m_pCalc->m_szKeystrokes, "");
    EXPECT_DOUBLE_EQ(m_pCalc->m_dX, 0);   // the halting key did nothing else
}

TEST_F(KeyHandler, ProgramSwitchDuringARunTakesEffectAfterTheHalt)
{
    m_pCalc->m_bRunning = 1;
    // The move is refused with a sound but remembered, so bProgMode may still be 0 here although
    // the switch already stands at PRGM.
    Release(SW_PRGM);   // moved to PRGM while running
    EXPECT_EQ(m_pCalc->m_bRunning, 1u);
    EXPECT_EQ(m_pCalc->m_bProgMode, 0u);
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_REJECT});
    // The key that halts is also what lets the remembered switch position take effect. Once it is
    // released, program mode is on.
    Press(K_1);
    Release(K_1);
    EXPECT_EQ(m_pCalc->m_bProgMode, 1u);
}

TEST_F(KeyHandler, ProgramSwitchMovedBackDuringARunIsForgotten)
{
    m_pCalc->m_bRunning = 1;
    Release(SW_PRGM);
    // Moving the switch back cancels the remembered change, so the halt below finds nothing to
    // apply.
    Press(SW_PRGM);   // back to RUN, still running
    Tap(K_1);
    EXPECT_EQ(m_pCalc->m_bProgMode, 0u);
}

TEST_F(KeyHandler, ReleaseWhileRunningIsIgnored)
{
    m_pCalc->m_bRunning = 1;
    // Only a press halts. A release, such as that of the key that started the run, must leave the
    // program going.
    Release(K_5);
    EXPECT_EQ(m_pCalc->m_bRunning, 1u);
    EXPECT_TRUE(Sounds().empty());
    // Nothing in this test has halted the run, so the flag is cleared by hand before the window is
    // torn down.
    m_pCalc->m_bRunning = 0;
}

TEST_F(KeyHandler, EscapeHaltsOnlyARunningProgram)
{
    // 27 is the Escape character. With no program running it is turned down with a sound.
    m_pCalc->TypeChar(27);
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_REJECT});
    m_Platform.ClearCalls();
    m_pCalc->m_bRunning = 1;
    m_pCalc->TypeChar(27);
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_HALTED});
}

}  // namespace

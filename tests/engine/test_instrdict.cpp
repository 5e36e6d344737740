// The instruction dictionary as its callers use it: every one of the 80
// instructions finds its own handler, anything else is not found, and a
// lookup inserts what is absent.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "wintk/alloc.h"
#include "wintk/application.h"
#include "support/engine_fixture.h"

// Checks the dictionary that maps a mnemonic to its member-function handler, both as the
// calculator fills it and as a bare object. A key's byte sum modulo the bucket count selects a
// chain, which is searched for the key. Contains just searches, while Lookup returns a reference
// to the handler slot and inserts the key if it is absent, so presence is tested with Contains
// before Lookup is used.
class InstrDictTest : public cEngineFixture {};

namespace {
// Neighbours must differ, because the handler test offers each key's handler the next entry as a
// wrong mnemonic.
const char* const s_aKeys[80] = {
    "FIX", "SCI", "ENG", "GSB", "GSB i", "GTO", "GTO i", "RTN", "LBL", "Mean",
    "StdDev", "LR", "Sum-", "x<>y", "Rolldown", "STO", "STO i", "STO+", "STO+ i", "STO-",
    "STO- i", "STO*", "STO* i", "STO/", "STO/ i", "RCL", "RCL i", "RCLSum+", "Sum+", "%",
    "DSZ", "ISZ", "ClearREG", "ClearSum", "ENTER", "CHS", "CLX", "GRD", "RAD", "DEG",
    "ln", "log", "->R", "-", "e^x", "10^x", "->P", "sin", "cos", "tan",
    "+", "sin^-1", "cos^-1", "tan^-1", "INT", "sqrt", "y^x", "*", "FRAC", "x^2",
    "ABS", "->H.MS", "LASTx", "PAUSE", "/", "R/S", "->H", "pi", "1/x", "x<=y",
    "x>y", "x!=y", "x=y", "x<0", "x>0", "x!=0", "x=0", "ClearG", "SumG", "SetG",
};

}  // namespace

TEST_F(InstrDictTest, EveryInstructionIsPresentWithItsOwnHandler)
{
    const cInstrDict& d = m_pCalc->m_Dict;
    for (const char* szKey : s_aKeys) EXPECT_TRUE(d.Contains(szKey)) << szKey;

    // Each handler knows its own mnemonic: asked to validate a line of its
    // own it says nothing, asked about another's it reports #100. So no two
    // keys share a handler and none has another's.
    m_pCalc->m_bCheckOnly = 1;
    for (unsigned i = 0; i < 80; i++) {
        const char* szKey = s_aKeys[i];
        InstrHandler pfn = m_pCalc->m_Dict.Lookup(szKey);
        ASSERT_NE(pfn, nullptr) << szKey;
        std::snprintf(m_pCalc->m_szCheckMnemonic, sizeof m_pCalc->m_szCheckMnemonic, "%s", szKey);
        m_pCalc->m_szCheckOperand[0] = 0;
        m_Platform.ClearCalls();
        // Called through the engine, as a key calls it: gcc's UBSan misreads
        // a member-pointer call made from the fixture.
        m_pCalc->RunKeyOp(szKey, pfn);
        EXPECT_TRUE(m_Platform.Messages().empty()) << szKey << " does not know its own mnemonic";
        const char* szOther = s_aKeys[(i + 1) % 80];
        std::snprintf(m_pCalc->m_szCheckMnemonic, sizeof m_pCalc->m_szCheckMnemonic, "%s", szOther);
        m_Platform.AnswerMessageBox(IDOK);
        EXPECT_EQ(m_pCalc->RunKeyOp(szKey, pfn), 0u) << szKey << " took " << szOther;
        EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{"Program Error Code #100"}) << szKey;
    }
    m_pCalc->m_bCheckOnly = 0;
}

TEST_F(InstrDictTest, ContainsIgnoresOperandsAndEmptyKeys)
{
    const cInstrDict& d = m_pCalc->m_Dict;
    EXPECT_EQ(d.Contains(""), 0u);
    EXPECT_EQ(d.Contains("FIX 2"), 0u);
    EXPECT_EQ(d.Contains("sto"), 0u);
    EXPECT_EQ(d.Contains("STO i"), 1u);
}

TEST_F(InstrDictTest, LookupFindsOrInsertsTheKey)
{
    cInstrDict d(120);
    EXPECT_EQ(d.Contains("ENG"), 0u);
    d.Lookup("ENG") = &cVantel::OpEng;
    d.Lookup("LBL") = &cVantel::OpLbl;
    EXPECT_TRUE(d.Lookup("ENG") == &cVantel::OpEng);
    EXPECT_TRUE(d.Lookup("LBL") == &cVantel::OpLbl);
    EXPECT_EQ(d.Contains("ln"), 0u);
    EXPECT_TRUE(d.Lookup("ln") == nullptr);   // inserted, handler undefined
    EXPECT_EQ(d.Contains("ln"), 1u);
    d.Lookup("ln") = &cVantel::OpLn;
    EXPECT_TRUE(d.Lookup("ln") == &cVantel::OpLn);
    EXPECT_TRUE(d.Lookup("ENG") == &cVantel::OpEng);
    EXPECT_EQ(d.Contains("sqrt"), 0u);
}

TEST_F(InstrDictTest, MnemonicsRunTheirHandlers)
{
    SetStack(3, 4);
    EXPECT_EQ(Run("x<>y"), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 4);
    // After the swap Y is 3 and X is 4: 3 * 4 / 100 = 0.12.
    EXPECT_EQ(Run("%"), 1u);
    EXPECT_EQ(m_pCalc->m_dX, 0.12);
}

TEST_F(InstrDictTest, CancelledBucketAllocationIsSurvived)
{
    m_Platform.AnswerMessageBox(IDRETRY);
    SetAllocFailures(1);
    cInstrDict d(120);
    EXPECT_NE(d.m_apBuckets, nullptr);
    m_Platform.AnswerMessageBox(IDCANCEL);
    SetAllocFailures(1);
    // Even without a node, Lookup returns a slot that can be assigned to.
    d.Lookup("FIX") = &cVantel::OpFix;   // the node is refused; nothing is inserted
    EXPECT_EQ(d.Contains("FIX"), 0u);
    auto aMessages = m_Platform.Messages();
    ASSERT_EQ(aMessages.size(), 2u);
    EXPECT_EQ(aMessages[0], g_szNoMemoryText);
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)(MB_RETRYCANCEL | MB_ICONSTOP));
    EXPECT_TRUE(QuitPosted());
    ResetQuit();
}

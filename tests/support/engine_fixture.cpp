/*
 * Gives a test a live engine that it drives through key strokes or through handlers looked up by
 * mnemonic, and reads back as text. SetUp has to create both listing boxes before the register
 * listing is initialised and the program cleared. The line readers and Fmt then show what the
 * engine left in those boxes or how it renders a number.
 */
#include "support/engine_fixture.h"
#include <cstring>
#include "wintk/editbox.h"

void cEngineFixture::SetUp()
{
    m_pParent = new cBaseWindow(0);
    ASSERT_TRUE(m_pParent->CreateTopLevel("engine", 0, 0, 500, 700, 0, nullptr, nullptr, 0));
    m_pCalc = new cVantel;
    ASSERT_NE(m_pCalc->m_pProgList, nullptr);
    ASSERT_NE(m_pCalc->m_pRegList, nullptr);
    ASSERT_TRUE(m_pCalc->m_pProgList->Create(m_pParent, 0, 0, 240, 600, 0, 1001, 60000, 0));
    ASSERT_TRUE(m_pCalc->m_pRegList->Create(m_pParent, 250, 0, 240, 600, 0, 1002, 60000, 0));
    m_pCalc->InitRegisterListing();
    m_pCalc->ClearProgram();
    // Done last, so a test's call log starts without anything recorded during the set-up.
    m_Platform.ClearCalls();
}

void cEngineFixture::TearDown()
{
    // The engine goes first, while the window its two lists were created on still exists.
    delete m_pCalc;
    m_pCalc = nullptr;
    delete m_pParent;
    m_pParent = nullptr;
}

void cEngineFixture::Keys(const char* szKeys)
{
    for (const char* p = szKeys; *p; p++) {
        if (*p == '~')
            m_pCalc->OpChs(0);
        else
            m_pCalc->EnterChar(*p);
    }
}

unsigned cEngineFixture::Run(const char* szMnemonic, unsigned nOperand)
{
    EXPECT_TRUE(m_pCalc->m_Dict.Contains(szMnemonic)) << szMnemonic;
    InstrHandler pfn = m_pCalc->m_Dict.Lookup(szMnemonic);
    return (m_pCalc->*pfn)(nOperand);
}

void cEngineFixture::SetStack(double dX, double dY, double dZ, double dT)
{
    cVantel& c = *m_pCalc;
    c.m_dX = dX;
    c.m_dY = dY;
    c.m_dZ = dZ;
    c.m_dT = dT;
    c.FormatNumber(dX, c.m_szX);
    c.FormatNumber(dY, c.m_szY);
    c.FormatNumber(dZ, c.m_szZ);
    c.FormatNumber(dT, c.m_szT);
    std::strcpy(c.m_szDisplay, c.m_szX);
    // The entry is ended before the lift flag is set, so the flag is 1 whatever EndEntry does to
    // it.
    c.EndEntry();
    c.m_bStackLift = 1;
}

static std::string LineOf(cEditBox* pBox, unsigned nLine)
{
    char sz[200];
    // A null box and a line that can't be fetched both give "", the same as an empty line.
    if (!pBox || !pBox->GetLine(nLine, sz, sizeof sz)) return std::string();
    std::string s(sz);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

std::string cEngineFixture::RegLine(unsigned nLine) const { return LineOf(m_pCalc->m_pRegList, nLine); }
std::string cEngineFixture::ProgLineText(unsigned nLine) const { return LineOf(m_pCalc->m_pProgList, nLine); }

std::string cEngineFixture::Fmt(double dValue)
{
    char sz[18];
    m_pCalc->FormatNumber(dValue, sz);
    return sz;
}

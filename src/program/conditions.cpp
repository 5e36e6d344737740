// The eight conditional tests: the next line runs only when the test holds.
// Plain comparisons give the IEEE answers: a NaN makes every test false
// except the two "not equal" ones.
#include "engine/vantel.h"

unsigned cVantel::ConditionalTest(const char* szMnemonic, unsigned bHolds)
{
    if (m_bCheckOnly) return CheckNoOperand(szMnemonic);
    if (m_bProgMode) return RecordInstruction("%s", szMnemonic);
    if (!bHolds) SkipLine();
    return Finish();
}

unsigned cVantel::OpTestLE(unsigned) { return ConditionalTest("x<=y", m_dX <= m_dY); }
unsigned cVantel::OpTestGT(unsigned) { return ConditionalTest("x>y", m_dX > m_dY); }
unsigned cVantel::OpTestNE(unsigned) { return ConditionalTest("x!=y", m_dX != m_dY); }
unsigned cVantel::OpTestEQ(unsigned) { return ConditionalTest("x=y", m_dX == m_dY); }
unsigned cVantel::OpTestLT0(unsigned) { return ConditionalTest("x<0", m_dX < 0.0); }
unsigned cVantel::OpTestGT0(unsigned) { return ConditionalTest("x>0", m_dX > 0.0); }
unsigned cVantel::OpTestNE0(unsigned) { return ConditionalTest("x!=0", m_dX != 0.0); }
unsigned cVantel::OpTestEQ0(unsigned) { return ConditionalTest("x=0", m_dX == 0.0); }

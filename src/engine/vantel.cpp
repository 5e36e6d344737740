/*
 * Builds the calculator object, fills its instruction dictionary and takes the object down again.
 * The constructor first brings numbers, modes and texts to a start state, then ties each mnemonic
 * to its member handler, and only after that creates the child objects and registers for failure
 * recovery. When the dictionary is refused, the constructor returns early and leaves an object
 * without those last two steps.
 */
#include "engine/vantel.h"
#include "wintk/eventguard.h"
#include <cstring>
#include "wintk/msgbox.h"
#include "wintk/platform.h"

// The extern declarations in the header give these constants external linkage; const alone would
// keep them local. Each limit text is 16 characters, so it fits the 18-byte number buffers with
// its terminator.
const char* const g_szClampMax = "+9.999999999e+99";
const char* const g_szClampMin = "-9.999999999e+99";
const char* const g_szClampZero = "+0.0";

cVantel::cVantel()
    : cBaseWindow(0),
      m_pToolBar(nullptr), m_pStatusBar(nullptr), m_pProgList(nullptr), m_pRegList(nullptr),
      m_pKeypad(nullptr), m_hAccel(nullptr), m_nProgListWidth(200), m_nRegListWidth(210),
      m_bKeepProgList(0), m_bKeepRegList(0), m_hPalette(nullptr), m_bShowStack(0),
      m_pKeyCallback(nullptr), m_pPaintCallback(nullptr), m_hLargeFont(nullptr), m_hSmallFont(nullptr),
      m_dX(0.0), m_dY(0.0), m_dZ(0.0), m_dT(0.0), m_dLastX(0.0),
      m_bStackLift(1), m_nDispMode(DISP_FIX), m_nDigits(2), m_dFixMin(0.5 * IntPower(10.0, -2)),
      m_dFixMax(1e10), m_nAngleMode(ANGLE_DEG), m_nCurLine(0), m_anRetAddr{0, 0, 0}, m_nRetDepth(0),
      m_bProgMode(0), m_bRunning(0), m_bCheckOnly(0), m_bModified(0), m_Dict(120), m_bTrace(0),
      m_pTraceLog(nullptr), m_nFileFilter(1), m_nDisplayOffset(0), m_bSoundOff(0), m_pGraph(nullptr),
      m_nGraphSet(0), m_bHelpShown(0)
{
    std::memset(m_szX, 0, sizeof m_szX);
    std::memset(m_szY, 0, sizeof m_szY);
    std::memset(m_szZ, 0, sizeof m_szZ);
    std::memset(m_szT, 0, sizeof m_szT);
    std::memset(m_szDisplay, 0, sizeof m_szDisplay);
    std::memset(m_adReg, 0, sizeof m_adReg);
    std::memset(m_aProgLine, 0, sizeof m_aProgLine);
    // Both formats carry two decimals, in step with m_nDigits, until the mode handler below
    // rebuilds them.
    std::strcpy(m_szFixFmt, "%+.2lf");
    std::strcpy(m_szSciFmt, "%+.2le");
    // The bucket array was refused and the quit message is posted.
    if (!m_Dict.m_apBuckets) return;

    // Builds the format strings and the FIX tolerance from the mode.
    if (m_nDispMode == DISP_SCI)
        OpSci(m_nDigits);
    else if (m_nDispMode == DISP_ENG)
        OpEng(m_nDigits);
    else
        OpFix(m_nDigits);

    // The texts depend on the display mode, so they are made after the mode call. The display row
    // copies X's text and has to follow it.
    FormatNumber(m_dX, m_szX);
    FormatNumber(m_dY, m_szY);
    FormatNumber(m_dZ, m_szZ);
    FormatNumber(m_dT, m_szT);
    std::strcpy(m_szDisplay, m_szX);
    // An empty first character means that no number is being keyed: OpChs tests m_szMantissa[0]
    // and would otherwise change the sign of an entry that never began.
    m_szMantissa[0] = m_szExponent[0] = 0;
    m_szFileName[0] = m_szCheckMnemonic[0] = m_szCheckOperand[0] = 0;
    m_szKeystrokes[0] = m_szLastOp[0] = m_szSavedLastOp[0] = 0;

    // After a Cancel the program is ending: ask for nothing more.
    if (!FillDictionary()) return;

    m_nStyle |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
    m_nExStyle |= WS_EX_CONTROLPARENT;
    CreateMemberObjects();
    // Registered last, so that a recovery never meets an object whose child objects are still to
    // be made. The lambda captures nothing and gets the object back through p.
    SetFailureRecovery([](void* p) { static_cast<cVantel*>(p)->RecoverFromFailure(); }, this);
}

// Recovery is unregistered first, so that a failure during the teardown does not call back into an
// object being destroyed.
cVantel::~cVantel()
{
    ClearFailureRecovery(this);
    DestroyMemberObjects();
    // The dictionary and the base window go with the members' destructors.
}

// Each key has to equal the mnemonic its handler uses, as "x<>y" does in OpSwapXY. ProgLine keeps
// the key in 18 bytes, which leaves room for 17 characters. The indirect forms are separate keys,
// with the blank and the "i" as part of the text.
unsigned cVantel::FillDictionary()
{
    static const struct {
        const char* szKey;
        InstrHandler pfn;
    } s_aInstr[] = {
        {"FIX", &cVantel::OpFix},         {"SCI", &cVantel::OpSci},
        {"ENG", &cVantel::OpEng},         {"GSB", &cVantel::OpGsb},
        {"GSB i", &cVantel::OpGsbI},      {"GTO", &cVantel::OpGto},
        {"GTO i", &cVantel::OpGtoI},      {"RTN", &cVantel::OpRtn},
        {"LBL", &cVantel::OpLbl},         {"Mean", &cVantel::OpMean},
        {"StdDev", &cVantel::OpStdDev},   {"LR", &cVantel::OpLR},
        {"Sum-", &cVantel::OpSumMinus},   {"x<>y", &cVantel::OpSwapXY},
        {"Rolldown", &cVantel::OpRollDown}, {"STO", &cVantel::OpSto},
        {"STO i", &cVantel::OpStoI},      {"STO+", &cVantel::OpStoAdd},
        {"STO+ i", &cVantel::OpStoAddI},  {"STO-", &cVantel::OpStoSub},
        {"STO- i", &cVantel::OpStoSubI},  {"STO*", &cVantel::OpStoMul},
        {"STO* i", &cVantel::OpStoMulI},  {"STO/", &cVantel::OpStoDiv},
        {"STO/ i", &cVantel::OpStoDivI},  {"RCL", &cVantel::OpRcl},
        {"RCL i", &cVantel::OpRclI},      {"RCLSum+", &cVantel::OpRclSum},
        {"Sum+", &cVantel::OpSumPlus},    {"%", &cVantel::OpPercent},
        {"DSZ", &cVantel::OpDsz},         {"ISZ", &cVantel::OpIsz},
        {"ClearREG", &cVantel::OpClearReg}, {"ClearSum", &cVantel::OpClearSum},
        {"ENTER", &cVantel::OpEnter},     {"CHS", &cVantel::OpChs},
        {"CLX", &cVantel::OpClx},         {"GRD", &cVantel::OpGrd},
        {"RAD", &cVantel::OpRad},         {"DEG", &cVantel::OpDeg},
        {"ln", &cVantel::OpLn},           {"log", &cVantel::OpLog},
        {"->R", &cVantel::OpToRect},      {"-", &cVantel::OpSub},
        {"e^x", &cVantel::OpExp},         {"10^x", &cVantel::OpPow10},
        {"->P", &cVantel::OpToPolar},     {"sin", &cVantel::OpSin},
        {"cos", &cVantel::OpCos},         {"tan", &cVantel::OpTan},
        {"+", &cVantel::OpAdd},           {"sin^-1", &cVantel::OpAsin},
        {"cos^-1", &cVantel::OpAcos},     {"tan^-1", &cVantel::OpAtan},
        {"INT", &cVantel::OpInt},         {"sqrt", &cVantel::OpSqrt},
        {"y^x", &cVantel::OpPow},         {"*", &cVantel::OpMul},
        {"FRAC", &cVantel::OpFrac},       {"x^2", &cVantel::OpSquare},
        {"ABS", &cVantel::OpAbs},         {"->H.MS", &cVantel::OpToHms},
        {"LASTx", &cVantel::OpLastX},     {"PAUSE", &cVantel::OpPause},
        {"/", &cVantel::OpDiv},           {"R/S", &cVantel::OpRunStop},
        {"->H", &cVantel::OpToH},         {"pi", &cVantel::OpPi},
        {"1/x", &cVantel::OpRecip},       {"x<=y", &cVantel::OpTestLE},
        {"x>y", &cVantel::OpTestGT},      {"x!=y", &cVantel::OpTestNE},
        {"x=y", &cVantel::OpTestEQ},      {"x<0", &cVantel::OpTestLT0},
        {"x>0", &cVantel::OpTestGT0},     {"x!=0", &cVantel::OpTestNE0},
        {"x=0", &cVantel::OpTestEQ0},     {"ClearG", &cVantel::OpClearG},
        {"SumG", &cVantel::OpSumG},       {"SetG", &cVantel::OpSetG},
    };
    for (const auto& r : s_aInstr) {
        m_Dict.Lookup(r.szKey) = r.pfn;
        // The handler is stored before this test, so Contains is what tells whether the entry
        // really went in. The first refusal ends the loop and leaves the earlier entries in place.
        if (!m_Dict.Contains(r.szKey)) return 0;
    }
    return 1;
}

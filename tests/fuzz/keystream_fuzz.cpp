// Fuzz target: key records through the calculator's key handler, on a fresh
// main window per input. Each byte is one event: the low five bits pick one
// of the 30 keys or the two switches. A key is tapped (press and release);
// with bit 6 set it is held while the next byte picks a key typed on the
// keyboard. A switch moves to its other position. Programs keyed this way are run by R/S; a run
// is halted by a key press after a bounded time. After every
// event the texts must sit inside their buffers, the display must show X as
// formatted whenever no entry, error or program line is shown, the stack
// must hold finite values within the calculator's range, and the listing
// must be in step with program memory.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calcwin/buttonarray.h"
#include "engine/vantel.h"
#include "program/listing.h"
#include "wintk/application.h"
#include "fuzz_start.h"
#include "../support/quiet_platform.h"

namespace {

constexpr unsigned kRS = 30, kSwitchStack = 31, kSwitchPrgm = 32;
// The run loop looks at its events every 250 us: some 5 ms of running.
constexpr unsigned kPumpsPerRun = 20;
// Keys the keyboard can press: ENTER, EEX, the digits, point, +, * and /.
constexpr unsigned kKeyboardKeys[] = {11, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

cVantel* g_pCalc = nullptr;
// Key records delivered by this process; with VANTEL_FUZZ_EVENT_LOG set the
// total is appended to that file at exit (the long run adds them up).
unsigned long long g_nEvents = 0;

void LogEvents()
{
    const char* szPath = std::getenv("VANTEL_FUZZ_EVENT_LOG");
    if (!szPath || !*szPath) return;
    if (std::FILE* p = std::fopen(szPath, "a")) {
        std::fprintf(p, "%llu\n", g_nEvents);
        std::fclose(p);
    }
}

// One tick per pump of the run loop: after kPumpsPerRun of them the user
// presses R/S, which halts the run.
class cRunLimiter : public QObject {
public:
    unsigned m_nTicks = 0;
    unsigned m_bHaltPressed = 0;
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::User) return QObject::event(pEvent);
        if (g_pCalc && g_pCalc->m_bRunning && ++m_nTicks >= kPumpsPerRun && !m_bHaltPressed) {
            m_bHaltPressed = 1;
            KeyRecord rec{kRS, 1};
            g_pCalc->OnKey(&rec);
        }
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return true;
    }
};

cRunLimiter* g_pLimiter = nullptr;

[[noreturn]] void Fail(const char* szWhat)
{
    const cVantel& c = *g_pCalc;
    std::fprintf(stderr, "keystream: %s\n  display \"%.21s\" X \"%.18s\" (%.17g) mantissa \"%.13s\" "
                 "keys \"%.11s\" prog %u line %u\n",
                 szWhat, c.m_szDisplay, c.m_szX, c.m_dX, c.m_szMantissa, c.m_szKeystrokes, c.m_bProgMode,
                 c.m_nCurLine);
    std::abort();
}

template <std::size_t N>
void CheckTerminated(const char (&sz)[N])
{
    if (!std::memchr(sz, 0, N)) Fail("a text runs past its buffer");
}

void CheckValue(double d)
{
    if (!std::isfinite(d) || std::fabs(d) > CALC_MAX) Fail("a value out of range");
}

void CheckListing(cVantel& c)
{
    const unsigned nCount = ListingLineCount(c.m_pProgList);
    for (unsigned k = 1; k < PROG_LINES; ++k) {
        const ProgLine& r = c.m_aProgLine[k];
        if (r.nListLine <= c.m_aProgLine[k - 1].nListLine || r.nListLine >= nCount)
            Fail("program lines and listing lines out of order");
        char szLine[100], szWant[21];
        ListingGetLine(c.m_pProgList, r.nListLine, szLine, sizeof szLine);
        szLine[std::strcspn(szLine, "\r\n")] = 0;
        c.LineDisplayText(k, szWant);
        if (std::strcmp(szLine, szWant) != 0) {
            std::fprintf(stderr, "line %u: listing \"%s\", memory \"%s\"\n", k, szLine, szWant);
            Fail("the listing differs from program memory");
        }
    }
}

void CheckState(cVantel& c)
{
    CheckTerminated(c.m_szX);
    CheckTerminated(c.m_szY);
    CheckTerminated(c.m_szZ);
    CheckTerminated(c.m_szT);
    CheckTerminated(c.m_szDisplay);
    CheckTerminated(c.m_szMantissa);
    CheckTerminated(c.m_szExponent);
    CheckTerminated(c.m_szKeystrokes);
    CheckTerminated(c.m_szLastOp);
    CheckTerminated(c.m_szSavedLastOp);
    CheckTerminated(c.m_szFixFmt);
    CheckTerminated(c.m_szSciFmt);
    for (double d : {c.m_dX, c.m_dY, c.m_dZ, c.m_dT, c.m_dLastX}) CheckValue(d);
    for (double d : c.m_adReg) CheckValue(d);
    if (c.m_nCurLine >= PROG_LINES || c.m_nRetDepth > 3) Fail("current line or return depth out of range");

    char szX[18];
    c.FormatNumber(c.m_dX, szX);
    // During entry X's text is the entry.
    if (!c.m_szMantissa[0] && std::strcmp(szX, c.m_szX) != 0) Fail("X's text is not X formatted");
    // The painted display shows a plus sign as a blank.
    char szShown[18];
    std::memcpy(szShown, szX, sizeof szShown);
    if (szShown[0] == '+') szShown[0] = ' ';
    const bool bError = !std::strncmp(c.m_szKeystrokes, "EWF", 3);
    const bool bHalted = !std::strcmp(c.m_szKeystrokes, "HWFUK");
    // A held SST or R/S shows the current line until its release.
    const bool bHeld = !std::strcmp(c.m_szKeystrokes, "SST ") || !std::strcmp(c.m_szKeystrokes, "BST ") ||
                       !std::strcmp(c.m_szKeystrokes, "R/S ") || !std::strcmp(c.m_szKeystrokes, "PAUSE ") ||
                       !std::strcmp(c.m_szKeystrokes, "1/x ");
    if (!c.m_bProgMode && !c.m_szMantissa[0] && !bError && !bHalted && !bHeld &&
        std::strcmp(c.m_szDisplay, szX) != 0 && std::strcmp(c.m_szDisplay, szShown) != 0)
        Fail("outside entry the display is not X formatted");
    CheckListing(c);
}

void Deliver(unsigned nKey, unsigned nState)
{
    KeyRecord rec{nKey, nState};
    ++g_nEvents;
    g_pLimiter->m_nTicks = 0;
    g_pCalc->OnKey(&rec);
    if (g_pLimiter->m_bHaltPressed) {
        // The run ended on the halting press; its release follows.
        g_pLimiter->m_bHaltPressed = 0;
        CheckState(*g_pCalc);
        KeyRecord up{kRS, 0};
        g_pCalc->OnKey(&up);
    }
    if (g_pCalc->m_bRunning) Fail("a run outlived its key");   // every run ends before OnKey returns
    CheckState(*g_pCalc);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartFuzzQt(pArgc, pArgv, new cQuietPlatform);
    static cApplication* s_pVantelApp = new cApplication("", "Vantel");
    (void)s_pVantelApp;
    std::atexit(LogEvents);
    g_pLimiter = new cRunLimiter;
    QCoreApplication::postEvent(g_pLimiter, new QEvent(QEvent::User));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > 2000) return 0;
    ResetQuit();
    g_pCalc = new cVantel;
    if (g_pCalc->Create() != 1) Fail("the window was not created");
    CheckState(*g_pCalc);
    // The switches' knobs, right = 1; a record only reports a move.
    unsigned nStackPos = g_pCalc->m_bShowStack, nPrgmPos = g_pCalc->m_bProgMode ? 0 : 1;
    for (std::size_t i = 0; i < nSize && !QuitPosted(); ++i) {
        const unsigned b = pData[i];
        const unsigned nKey = 1 + (b & 31);
        if (nKey == kSwitchStack) {
            nStackPos ^= 1;
            Deliver(nKey, nStackPos);
        } else if (nKey == kSwitchPrgm) {
            nPrgmPos ^= 1;
            Deliver(nKey, nPrgmPos);
        } else if ((b & 0x40) && i + 1 < nSize) {
            // A key held with the mouse while one is typed on the keyboard.
            Deliver(nKey, 1);
            const unsigned nTyped = kKeyboardKeys[pData[++i] % (sizeof kKeyboardKeys / sizeof *kKeyboardKeys)];
            Deliver(nTyped, 1);
            Deliver(nTyped, 0);
            Deliver(nKey, 0);
        } else {
            Deliver(nKey, 1);
            Deliver(nKey, 0);
        }
    }
    g_pCalc->m_bModified = 0;
    g_pCalc->Destroy();
    delete g_pCalc;
    g_pCalc = nullptr;
    // Deferred deletions and queued signals of the window just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ResetQuit();
    return 0;
}

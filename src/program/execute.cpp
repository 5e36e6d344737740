// Running program lines: one line, a single step, and the run loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/c_numeric.h"
#include "engine/vantel.h"
#include "program/dbgfile.h"
#include "wintk/alloc.h"
#include "wintk/application.h"

// SingleStep and RunProgram do not advance after these lines, so the line the instruction leaves
// in m_nCurLine is the next to run.
unsigned cVantel::IsJumpLine(unsigned nLine) const
{
    const char* sz = m_aProgLine[nLine < PROG_LINES ? nLine : 0].szMnemonic;
    return std::strcmp(sz, "GTO") == 0 || std::strcmp(sz, "GTO i") == 0 ||
           std::strcmp(sz, "GSB") == 0 || std::strcmp(sz, "GSB i") == 0 ||
           std::strcmp(sz, "RTN") == 0;
}

void cVantel::AdvanceLine()
{
    m_nCurLine = m_nCurLine + 1 >= PROG_LINES ? 1 : m_nCurLine + 1;
    HighlightProgLine(m_nCurLine);
}

void cVantel::RequestDisplayPaint()
{
    // During a run many requests collapse into one paint at the next flush.
    if (m_bRunPaintDeferred)
        m_bDisplayPending = 1;
    else
        PaintDisplay();
}

void cVantel::FlushRunPaint()
{
    unsigned bDeferred = m_bRunPaintDeferred;
    m_bRunPaintDeferred = 0;
    FormatHeldTexts();
    if (m_bHighlightPending) HighlightProgLine(m_nCurLine);
    // A hidden registers listing is written when it is shown or the run ends.
    FlushRegListing(!bDeferred);
    if (m_bDisplayPending) PaintDisplay();
    m_bHighlightPending = m_bDisplayPending = 0;
    FlushGraphLayout(!bDeferred);
    m_bRunPaintDeferred = bDeferred;
}

void cVantel::DecodeRunLines()
{
    cCNumeric cNumeric;   // number lines hold a decimal point
    for (unsigned k = 0; k < PROG_LINES; k++) {
        const ProgLine& rLine = m_aProgLine[k];
        sRunLine& r = m_aRunLine[k];
        r.pfnHandler = m_Dict.Contains(rLine.szMnemonic) ? m_Dict.Lookup(rLine.szMnemonic) : nullptr;
        r.bJump = (std::uint8_t)IsJumpLine(k);
        r.nTraceLen = 0;
        r.dValue = 0;
        r.bNumberOk = 1;
        if (!m_Dict.Contains(rLine.szMnemonic)) {
            char* pEnd = nullptr;
            r.dValue = ClampResult(std::strtod(rLine.szMnemonic, &pEnd));
            r.bNumberOk = pEnd != rLine.szMnemonic && *pEnd == '\0';
        }
    }
    m_bRunLinesValid = 1;
}

unsigned cVantel::ExecuteLine()
{
    if (m_nCurLine == 0) {
        m_nCurLine = 1;
        HighlightProgLine(1);
    }
    if (m_nCurLine >= PROG_LINES) m_nCurLine = 1;
    unsigned nLine = m_nCurLine;
    const ProgLine& rLine = m_aProgLine[nLine];
    unsigned nResult;
    unsigned bInstruction;
    InstrHandler pfn = nullptr;
    if (m_bRunLinesValid) {
        pfn = m_aRunLine[nLine].pfnHandler;
        bInstruction = pfn != nullptr;
    } else {
        bInstruction = m_Dict.Contains(rLine.szMnemonic);
        if (bInstruction) pfn = m_Dict.Lookup(rLine.szMnemonic);
    }
    if (bInstruction) {
        nResult = pfn ? (this->*pfn)(rLine.nOperand) : 0;
        RequestDisplayPaint();
    } else {
        if (m_bStackLift) LiftStack();
        if (m_bRunLinesValid) {
            if (!m_aRunLine[nLine].bNumberOk) InternalError(125);
            m_dX = m_aRunLine[nLine].dValue;
        } else {
            char* pEnd = nullptr;
            double dValue;
            {
                cCNumeric cNumeric;   // number lines hold a decimal point
                dValue = std::strtod(rLine.szMnemonic, &pEnd);
            }
            if (pEnd == rLine.szMnemonic || *pEnd != '\0') InternalError(125);
            m_dX = ClampResult(dValue);
        }
        if (m_bRunPaintDeferred) {
            HoldXAndDisplay();
        } else {
            FormatNumber(m_dX, m_szX);
            std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", m_szX);
        }
        EndEntry();
        m_bStackLift = 1;
        RequestDisplayPaint();
        nResult = 1;
    }
    if (m_bTrace && m_pTraceLog) WriteTraceLine(nLine);
    return nResult;
}

unsigned cVantel::SingleStep()
{
    if (m_bProgMode) {
        EndEntry();
        AdvanceLine();
        return 1;
    }
    m_bRunning = 1;
    unsigned nLine = m_nCurLine ? m_nCurLine : 1;
    unsigned nResult = ExecuteLine();
    m_bRunning = 0;
    // After a failure the current line is not advanced.
    if (nResult && !IsJumpLine(nLine)) AdvanceLine();
    return nResult;
}

unsigned cVantel::RunLines()
{
    EnableRunSensitiveCommands(0);
    if (m_bTrace) {
        m_pTraceLog = NewRetry<cDbgFile>(m_szTracePath, 1u);
        if (!m_pTraceLog) {
            EnableRunSensitiveCommands(1);
            return 0;
        }
        WriteTraceHeader();
    }
    m_bRunning = 1;
    m_nRetDepth = 0;
    unsigned nResult = 1;
    const auto frame = std::chrono::milliseconds(16);
    // Looking at the event queue costs more than a line (a poll of every
    // source): it is looked at after the first line, then every 250
    // microseconds between lines.
    const auto pumpEvery = std::chrono::microseconds(250);
    auto tPainted = std::chrono::steady_clock::now();
    auto tPumped = tPainted - pumpEvery;
    // Reading the clock costs about as much as a line: it is read after the
    // first line and then every few lines.
    const unsigned nLinesPerClock = 8;
    unsigned nUntilClock = 0;
    DecodeRunLines();
    m_bRunPaintDeferred = 1;
    do {
        unsigned nLine = m_nCurLine ? m_nCurLine : 1;
        nResult = ExecuteLine();
        if (!nResult)
            m_bRunning = 0;
        else if (!m_aRunLine[nLine < PROG_LINES ? nLine : 0].bJump)
            AdvanceLine();
        if (nUntilClock-- && m_bRunning) continue;
        nUntilClock = nLinesPerClock - 1;
        auto tNow = std::chrono::steady_clock::now();
        if (tNow - tPainted >= frame) {
            FlushRunPaint();
            tPainted = tNow;
        }
        // Keys and Escape are handled here, between lines; a quit ends the run.
        if (tNow - tPumped >= pumpEvery) {
            // What the handlers of the queue may read is made first.
            FormatHeldTexts();
            if (!PumpMessages()) m_bRunning = 0;
            tPumped = std::chrono::steady_clock::now();
        }
    } while (m_bRunning);
    m_bRunPaintDeferred = 0;
    m_bRunLinesValid = 0;
    FlushRunPaint();
    if (m_pTraceLog) {
        // Told after the run, so the run itself is not disturbed.
        m_pTraceLog->ReportTrouble(this, &m_sTraceFallbackSaid);
        ShowTraceStatus(m_pTraceLog->m_bOk ? m_pTraceLog->m_szPath : nullptr);
        delete m_pTraceLog;
        m_pTraceLog = nullptr;
    }
    EnableRunSensitiveCommands(1);
    return nResult;
}

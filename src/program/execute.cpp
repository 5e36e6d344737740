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
    if (m_bRunPaintDeferred)
        m_bDisplayPending = 1;
    else
        PaintDisplay();
}

void cVantel::FlushRunPaint()
{
    unsigned bDeferred = m_bRunPaintDeferred;
    m_bRunPaintDeferred = 0;
    if (m_bHighlightPending) HighlightProgLine(m_nCurLine);
    FlushRegListing();
    if (m_bDisplayPending) PaintDisplay();
    m_bHighlightPending = m_bDisplayPending = 0;
    FlushGraphLayout(!bDeferred);
    m_bRunPaintDeferred = bDeferred;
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
    if (m_Dict.Contains(rLine.szMnemonic)) {
        InstrHandler pfn = m_Dict.Lookup(rLine.szMnemonic);
        nResult = pfn ? (this->*pfn)(rLine.nOperand) : 0;
        RequestDisplayPaint();
    } else {
        if (m_bStackLift) LiftStack();
        char* pEnd = nullptr;
        double dValue;
        {
            cCNumeric cNumeric;   // number lines hold a decimal point
            dValue = std::strtod(rLine.szMnemonic, &pEnd);
        }
        if (pEnd == rLine.szMnemonic || *pEnd != '\0') InternalError(125);
        m_dX = ClampResult(dValue);
        FormatNumber(m_dX, m_szX);
        std::snprintf(m_szDisplay, sizeof m_szDisplay, "%s", m_szX);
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
    if (nResult && !IsJumpLine(nLine)) AdvanceLine();
    return nResult;
}

unsigned cVantel::RunLines()
{
    EnableRunSensitiveCommands(0);
    if (m_bTrace) {
        m_pTraceLog = NewRetry<cDbgFile>("tracelog.txt", 1u);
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
    m_bRunPaintDeferred = 1;
    do {
        unsigned nLine = m_nCurLine ? m_nCurLine : 1;
        nResult = ExecuteLine();
        if (!nResult)
            m_bRunning = 0;
        else if (!IsJumpLine(nLine))
            AdvanceLine();
        auto tNow = std::chrono::steady_clock::now();
        if (tNow - tPainted >= frame) {
            FlushRunPaint();
            tPainted = tNow;
        }
        // Keys and Escape are handled here, between lines; a quit ends the run.
        if (tNow - tPumped >= pumpEvery) {
            if (!PumpMessages()) m_bRunning = 0;
            tPumped = std::chrono::steady_clock::now();
        }
    } while (m_bRunning);
    m_bRunPaintDeferred = 0;
    FlushRunPaint();
    if (m_pTraceLog) {
        // Told after the run, so the run itself is not disturbed.
        m_pTraceLog->ReportTrouble(this);
        delete m_pTraceLog;
        m_pTraceLog = nullptr;
    }
    EnableRunSensitiveCommands(1);
    return nResult;
}

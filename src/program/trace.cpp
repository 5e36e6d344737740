// The execution trace: a header per run and one fixed-width line per
// executed program line.
#include <cstdio>
#include <ctime>

#include "engine/vantel.h"
#include "program/dbgfile.h"

namespace {

// Pads a piece that produced nWritten characters out to nWidth.
void Pad(cDbgFile* pLog, int nWritten, int nWidth)
{
    // Prints an empty string in a field of the missing width. A piece that is already wide enough
    // gets no blanks and pushes the later columns right; it is not cut.
    if (nWritten < nWidth) pLog->printf("%*s", nWidth - nWritten, "");
}

}  // namespace

void cVantel::WriteTraceHeader()
{
    if (!m_pTraceLog) return;
    std::time_t t = std::time(nullptr);
    std::tm tmLocal{};
    localtime_r(&t, &tmLocal);
    // The asctime layout with English names whatever the user's locale.
    static const char* const aszDay[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const aszMonth[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char szDate[64];
    std::snprintf(szDate, sizeof szDate, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  aszDay[(unsigned)tmLocal.tm_wday % 7], aszMonth[(unsigned)tmLocal.tm_mon % 12],
                  tmLocal.tm_mday, tmLocal.tm_hour, tmLocal.tm_min, tmLocal.tm_sec,
                  tmLocal.tm_year + 1900);
    // szDate brings its own line end, so the one here leaves a blank line above the column titles.
    m_pTraceLog->printf("Program from file '%s'\nrun on %s\n", m_szFileName, szDate);
    m_pTraceLog->printf(
        " Instruction          X                 Y                 Reg[0]       Subr Return Addr\n");
}

void cVantel::WriteTraceLine(unsigned nLine)
{
    // Tracing is off without a log, and the line number is checked before it indexes the program.
    if (!m_pTraceLog || nLine >= PROG_LINES) return;
    const ProgLine& rLine = m_aProgLine[nLine];
    char szPiece[64];
    int n;
    // The operand text only decides whether an operand is shown; the number printed is nOperand,
    // so a point register appears as 10 or more.
    if (rLine.szOperand[0])
        n = std::snprintf(szPiece, sizeof szPiece, "%02u %s %u", nLine, rLine.szMnemonic,
                          rLine.nOperand);
    else
        n = std::snprintf(szPiece, sizeof szPiece, "%02u %s", nLine, rLine.szMnemonic);
    m_pTraceLog->printf("%s", szPiece);
    Pad(m_pTraceLog, n, 21);

    const double adValues[3] = {m_dX, m_dY, m_adReg[0]};
    for (double dValue : adValues) {
        // Holds at most 17 characters, so padding to 18 leaves a blank between columns.
        char szValue[18];
        FormatNumber(dValue, szValue);
        n = std::snprintf(szPiece, sizeof szPiece, "%s", szValue);
        m_pTraceLog->printf("%s", szPiece);
        Pad(m_pTraceLog, n, 18);
    }

    const unsigned* a = m_anRetAddr;
    // The highest filled entry is printed first and entry 0 last, with dashes for unused places.
    // At depth 2, with 12 in entry 0 and 40 in entry 1, the line ends in "40  12  --".
    switch (m_nRetDepth) {
    case 0: m_pTraceLog->printf("--  --  --\n"); break;
    case 1: m_pTraceLog->printf("%02u  --  --\n", a[0]); break;
    case 2: m_pTraceLog->printf("%02u  %02u  --\n", a[1], a[0]); break;
    default: m_pTraceLog->printf("%02u  %02u  %02u\n", a[2], a[1], a[0]); break;
    }
}

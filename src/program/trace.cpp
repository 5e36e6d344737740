// The execution trace: a header per run and one fixed-width line per
// executed program line.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/vantel.h"
#include "program/dbgfile.h"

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

const char* cVantel::TraceNumberText(double dValue)
{
    std::uint64_t nBits;
    std::memcpy(&nBits, &dValue, sizeof nBits);
    // The mode and the digits make the text; the formats follow from them.
    const unsigned nMode = m_nDispMode << 8 | m_nDigits;
    for (unsigned i = 0; i < m_nTraceTexts; i++)
        if (m_aTraceText[i].nBits == nBits && m_aTraceText[i].nMode == nMode) return m_aTraceText[i].szText;
    sTraceText& r = m_aTraceText[m_nTraceTextNext];
    FormatNumber(dValue, r.szText);
    // Only texts of the calculator's range are kept: formatting anything
    // else may have to say so each time.
    const double dMag = std::fabs(dValue);
    if (dValue == 0 || (dMag >= 1e-90 && dMag <= 1e90)) {
        r.nBits = nBits;
        r.nMode = nMode;
        m_nTraceTextNext = (m_nTraceTextNext + 1) % 4;
        if (m_nTraceTexts < 4) m_nTraceTexts++;
    } else {
        r.nMode = ~0u;   // not kept: matches nothing, taken again next time
    }
    return r.szText;
}

void cVantel::WriteTraceLine(unsigned nLine)
{
    if (!m_pTraceLog || nLine >= PROG_LINES) return;
    const ProgLine& rLine = m_aProgLine[nLine];
    // The line is made once and written in one call; its pieces are those
    // the file's size limit is checked between.
    char szText[512];
    unsigned anEnd[9];
    unsigned nPieces = 0, nAt = 0;
    auto add = [&](const char* sz, unsigned nLen) {
        if (nLen > 511) nLen = 511;   // as one formatted write keeps
        if (nAt + nLen >= sizeof szText) nLen = (unsigned)(sizeof szText - 1 - nAt);
        std::memcpy(szText + nAt, sz, nLen);
        nAt += nLen;
        anEnd[nPieces++] = nAt;
    };
    auto pad = [&](unsigned nWritten, unsigned nWidth) {
        if (nWritten >= nWidth) return;
        static const char szBlanks[] = "                      ";
        add(szBlanks, nWidth - nWritten);
    };
    char szPiece[64];
    int n;
    // A line's instruction text stays the same for the whole run.
    sRunLine* pRun = m_bRunLinesValid ? &m_aRunLine[nLine] : nullptr;
    if (pRun && pRun->nTraceLen) {
        add(pRun->szTrace, pRun->nTraceLen);
        n = pRun->nTraceLen;
    } else {
        if (rLine.szOperand[0])
            n = std::snprintf(szPiece, sizeof szPiece, "%02u %s %u", nLine, rLine.szMnemonic, rLine.nOperand);
        else
            n = std::snprintf(szPiece, sizeof szPiece, "%02u %s", nLine, rLine.szMnemonic);
        const unsigned nLen = (unsigned)std::strlen(szPiece);
        add(szPiece, nLen);
        if (pRun && nLen == (unsigned)n && nLen < sizeof pRun->szTrace) {
            std::memcpy(pRun->szTrace, szPiece, nLen);
            pRun->nTraceLen = (std::uint8_t)nLen;
        }
    }
    pad((unsigned)n, 21);

    const double adValues[3] = {m_dX, m_dY, m_adReg[0]};
    for (double dValue : adValues) {
        const char* szValue = TraceNumberText(dValue);
        unsigned nLen = (unsigned)std::strlen(szValue);
        add(szValue, nLen);
        pad(nLen, 18);
    }

    const unsigned* a = m_anRetAddr;
    unsigned bTwoDigits = m_nRetDepth <= 3;
    for (unsigned i = 0; bTwoDigits && i < m_nRetDepth; ++i) bTwoDigits = a[i] < 100;
    if (bTwoDigits) {
        // "%02u  %02u  %02u\n", newest first, "--" for each level not in use.
        char* p = szPiece;
        for (unsigned i = 0; i < 3; ++i) {
            if (i < m_nRetDepth) {
                const unsigned nAddr = a[m_nRetDepth - 1 - i];
                *p++ = (char)('0' + nAddr / 10);
                *p++ = (char)('0' + nAddr % 10);
            } else {
                *p++ = '-';
                *p++ = '-';
            }
            if (i < 2) *p++ = ' ', *p++ = ' ';
        }
        *p++ = '\n';
        add(szPiece, (unsigned)(p - szPiece));
        m_pTraceLog->WritePieces(szText, anEnd, nPieces);
        return;
    }
    switch (m_nRetDepth) {
    case 0: n = std::snprintf(szPiece, sizeof szPiece, "--  --  --\n"); break;
    case 1: n = std::snprintf(szPiece, sizeof szPiece, "%02u  --  --\n", a[0]); break;
    case 2: n = std::snprintf(szPiece, sizeof szPiece, "%02u  %02u  --\n", a[1], a[0]); break;
    default: n = std::snprintf(szPiece, sizeof szPiece, "%02u  %02u  %02u\n", a[2], a[1], a[0]); break;
    }
    add(szPiece, (unsigned)std::strlen(szPiece));
    m_pTraceLog->WritePieces(szText, anEnd, nPieces);
}

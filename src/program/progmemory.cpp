// Program memory: the 99 line records and their listing text, kept in step.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/vantel.h"
#include "program/listing.h"
#include "wintk/alloc.h"
#include "wintk/textcopy.h"

namespace {

const char* const g_szRunStop = "R/S";

}  // namespace

// Makes a record the R/S that fills unused program memory. The caller supplies the listing index
// and must put the matching text into the listing itself.
void cVantel::SetRunStopLine(unsigned nLine, unsigned nListLine)
{
    ProgLine& rLine = m_aProgLine[nLine];
    rLine.pfnHandler = m_Dict.Contains(g_szRunStop) ? m_Dict.Lookup(g_szRunStop) : nullptr;
    rLine.nOperand = 0;
    CopyCut(rLine.szMnemonic, sizeof rLine.szMnemonic, g_szRunStop);
    rLine.szOperand[0] = '\0';
    rLine.nListLine = nListLine;
}

void cVantel::HighlightProgLine(unsigned nLine)
{
    if (nLine >= PROG_LINES) return;
    if (m_bRunPaintDeferred) {
        m_bHighlightPending = 1;   // the current line is highlighted at the next frame
        return;
    }
    ListingHighlight(m_pProgList, m_aProgLine[nLine].nListLine);
}

// Adds nDelta to the two-digit numbers from listing line nSkip on; nSkip is a listing index, not a
// program line. The digits are overwritten in place, so the text keeps its length and the
// positions found stay valid. Returns 0 only when no copy of the text could be had, and the
// listing is then unchanged.
unsigned cVantel::RenumberListing(unsigned nSkip, int nDelta)
{
    if (!m_pProgList) return 1;
    unsigned nReported = 0, nSize = 0;
    char* szText = ListingCopyText(m_pProgList, nReported, nSize);
    if (!szText) return 0;   // Cancel on the memory box: the quit is posted
    if (nSize != nReported) InternalError(119);
    unsigned nLines = ListingLineCount(m_pProgList);
    unsigned nLast = nLines ? nLines - 1 : 0;   // the empty line after the final line end

    unsigned nPos = 0;
    for (unsigned nLine = 0; nLine < nLast && nPos < nSize; ++nLine) {
        const char* pEnd = (const char*)std::memchr(szText + nPos, '\n', nSize - nPos);
        unsigned nEnd = pEnd ? (unsigned)(pEnd - szText) : nSize;
        // Comment ("   ") and rejected ("-- ") lines carry no number.
        if (nLine >= nSkip && nEnd - nPos >= 2 && szText[nPos] >= '0' && szText[nPos] <= '9' &&
            szText[nPos + 1] >= '0' && szText[nPos + 1] <= '9' &&
            !(nPos + 2 < nEnd && szText[nPos + 2] >= '0' && szText[nPos + 2] <= '9')) {
            // For example, "09" with nDelta +1 gives 10, written as '1' and '0'. A result below 0
            // stays at "00", and 100 would also be written as "00".
            int nValue = (szText[nPos] - '0') * 10 + (szText[nPos + 1] - '0') + nDelta;
            if (nValue < 0) nValue = 0;
            szText[nPos] = (char)('0' + (unsigned)nValue % 100 / 10);
            szText[nPos + 1] = (char)('0' + (unsigned)nValue % 10);
        }
        nPos = nEnd + 1;
    }
    ListingSetText(m_pProgList, szText);
    delete[] szText;
    return 1;
}

// Expects m_nCurLine to be the new line's number already. The slot there still holds its old
// record afterwards, so the caller must fill it and then call ListNewCurrentLine, which puts back
// the listing line deleted here.
void cVantel::MakeRoomAfterCurrent()
{
    // Line 98 falls off the end; the lines below the new one move down.
    ListingDelete(m_pProgList, m_aProgLine[98].nListLine);
    for (unsigned k = 98; k > m_nCurLine; --k) {
        m_aProgLine[k] = m_aProgLine[k - 1];
        m_aProgLine[k].nListLine += 1;
    }
}

// Formats the instruction, splits it into mnemonic and operand, and inserts it after the current
// line. "GTO 5" becomes mnemonic "GTO", operand text "5" and operand 5. A full memory is signalled
// by sound but still returns 1; 0 from here means an unknown mnemonic.
unsigned cVantel::RecordInstruction(const char* szFormat, ...)
{
    if (m_nCurLine >= 98) {
        PlayWave(WAVE_REJECT);   // memory is full below the current line
        return 1;
    }
    EndEntry();

    char szText[18];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szText, sizeof szText, szFormat, args);
    va_end(args);

    char szMnemonic[18] = "";
    char szOperand[6] = "";
    const char* p = szText;
    while (*p == ' ') ++p;
    std::size_t n = std::strcspn(p, " ");
    std::snprintf(szMnemonic, sizeof szMnemonic, "%.*s", (int)n, p);
    p += n;
    while (*p == ' ') ++p;
    n = std::strcspn(p, " ");
    std::snprintf(szOperand, sizeof szOperand, "%.*s", (int)(n < 2 ? n : 2), p);
    // The number comes from the whole word, so ".10" is register 20 as the
    // file reader makes it, although only ".1" is kept as its text.
    const char* szWord = p;

    unsigned nOperand = 0;
    if (szOperand[0] == '\0') {
        nOperand = 0;
    } else if (std::strcmp(szOperand, "i") == 0) {
        // The indirect form is looked up as a mnemonic of its own: "GTO" and "i" become "GTO i"
        // with an empty operand. The length test leaves room for the two characters and the
        // terminator.
        std::size_t nLen = std::strlen(szMnemonic);
        if (nLen + 2 < sizeof szMnemonic) std::strcat(szMnemonic, " i");
        szOperand[0] = '\0';
    } else if (szOperand[0] == '.' && szOperand[1] != '\0') {
        // Operands with a point follow the ten plain digits, so ".1" is 1 + 10 = 11.
        nOperand = (unsigned)std::strtoul(szWord + 1, nullptr, 10) + 10;
    } else if (szOperand[0] >= '0' && szOperand[0] <= '9') {
        nOperand = (unsigned)std::strtoul(szWord, nullptr, 10);
    } else {
        InternalError(115);
    }

    // Checked before the pointer moves or a record shifts, so an unknown mnemonic leaves the
    // program as it was.
    if (!m_Dict.Contains(szMnemonic)) {
        InternalError(127);
        return 0;
    }

    m_nCurLine += 1;
    MakeRoomAfterCurrent();
    ProgLine& rLine = m_aProgLine[m_nCurLine];
    rLine.pfnHandler = m_Dict.Lookup(szMnemonic);
    rLine.nOperand = nOperand;
    CopyCut(rLine.szMnemonic, sizeof rLine.szMnemonic, szMnemonic);
    CopyCut(rLine.szOperand, sizeof rLine.szOperand, szOperand);
    return ListNewCurrentLine(szText);
}

// Second half of an insertion, shared by instructions and numbers: the record is filled in, and
// now the listing catches up. The pointer is at least 1 here, so the record before it exists.
unsigned cVantel::ListNewCurrentLine(const char* szText)
{
    ProgLine& rLine = m_aProgLine[m_nCurLine];
    // The new line goes directly below the preceding program line, ahead of any comment lines that
    // follow that one.
    rLine.nListLine = m_aProgLine[m_nCurLine - 1].nListLine + 1;
    char szListLine[32];
    std::snprintf(szListLine, sizeof szListLine, "%02u %s\r\n", m_nCurLine, szText);
    ListingInsert(m_pProgList, rLine.nListLine, szListLine);
    // The lines below still show their old numbers: after inserting a new 05, the former "05" must
    // become "06".
    RenumberListing(rLine.nListLine + 1, +1);
    m_bModified = 1;
    HighlightProgLine(m_nCurLine);
    return 1;
}

// Starts a number line, which is a record with no handler and the number's text in szMnemonic. Its
// line is remembered in m_nKeyedNumberLine so that ReplaceNumberLine can rewrite it as the entry
// changes.
unsigned cVantel::InsertNumberLine(const char* szText)
{
    if (m_nCurLine >= 98) {
        // Memory is full below the current line, as for instructions.
        m_nKeyedNumberLine = 0;
        PlayWave(WAVE_REJECT);
        return 1;
    }
    m_nCurLine += 1;
    m_nKeyedNumberLine = m_nCurLine;
    MakeRoomAfterCurrent();
    ProgLine& rLine = m_aProgLine[m_nCurLine];
    rLine.pfnHandler = nullptr;
    rLine.nOperand = 0;
    CopyCut(rLine.szMnemonic, sizeof rLine.szMnemonic, szText);
    rLine.szOperand[0] = '\0';
    // Lists the text as stored in the record, not as passed in, so that the listing and program
    // memory agree.
    return ListNewCurrentLine(rLine.szMnemonic);
}

unsigned cVantel::ReplaceNumberLine(const char* szText)
{
    // Only the number line this entry created may be rewritten.
    if (m_nCurLine >= PROG_LINES || m_nCurLine == 0 || m_nKeyedNumberLine != m_nCurLine ||
        m_aProgLine[m_nCurLine].pfnHandler) {
        PlayWave(WAVE_REJECT);
        return 1;
    }
    ProgLine& rLine = m_aProgLine[m_nCurLine];
    rLine.pfnHandler = nullptr;
    rLine.nOperand = 0;
    CopyCut(rLine.szMnemonic, sizeof rLine.szMnemonic, szText);
    rLine.szOperand[0] = '\0';

    char szListLine[32];
    std::snprintf(szListLine, sizeof szListLine, "%02u %s\r\n", m_nCurLine, rLine.szMnemonic);
    // One listing line replaces another, so no index moves and nothing needs renumbering.
    ListingReplace(m_pProgList, rLine.nListLine, szListLine);
    m_bModified = 1;
    HighlightProgLine(m_nCurLine);
    return 1;
}

unsigned cVantel::DeleteCurrentLine()
{
    if (!m_bProgMode) return 1;
    EndEntry();
    if (m_nCurLine >= PROG_LINES) {
        InternalError(117);
        return 1;
    }
    if (m_nCurLine == 0) {
        PlayWave(WAVE_REJECT);   // line 00 cannot be deleted
        return 1;
    }
    // Must come before the loop, which overwrites the record holding this listing index.
    ListingDelete(m_pProgList, m_aProgLine[m_nCurLine].nListLine);
    for (unsigned k = m_nCurLine; k < 98; ++k) {
        m_aProgLine[k] = m_aProgLine[k + 1];
        m_aProgLine[k].nListLine -= 1;
    }
    // The slot now holds the line that followed the deleted one, so renumbering starts there:
    // after deleting 05, the former "06" becomes "05".
    RenumberListing(m_aProgLine[m_nCurLine].nListLine, -1);

    unsigned nCount = ListingLineCount(m_pProgList);
    // The line count includes the empty line after the final line end, so nCount - 1 is the very
    // end of the listing, below any trailing comments.
    SetRunStopLine(98, nCount ? nCount - 1 : 0);
    char szListLine[16];
    std::snprintf(szListLine, sizeof szListLine, "%02u %s\r\n", 98u, g_szRunStop);
    ListingInsert(m_pProgList, m_aProgLine[98].nListLine, szListLine);

    m_nCurLine -= 1;
    m_bModified = 1;
    HighlightProgLine(m_nCurLine);
    return 1;
}

// Discards the program, its file name and the modified mark without asking or keeping a copy;
// NewProgram does both beforehand.
unsigned cVantel::ClearProgram()
{
    EndEntry();
    m_szKeystrokes[0] = '\0';

    ProgLine& rTop = m_aProgLine[0];
    rTop.pfnHandler = nullptr;
    rTop.nOperand = 0;
    rTop.szMnemonic[0] = '\0';
    rTop.szOperand[0] = '\0';
    rTop.nListLine = 0;

    std::string sText = "00\r\n";
    char szListLine[16];
    for (unsigned k = 1; k < PROG_LINES; ++k) {
        // The fresh listing has no comment lines, so listing index and program line are the same
        // number.
        SetRunStopLine(k, k);
        std::snprintf(szListLine, sizeof szListLine, "%02u %s\r\n", k, g_szRunStop);
        sText += szListLine;
    }
    ListingSetText(m_pProgList, sText.c_str());

    m_bModified = 0;
    m_bLatin1File = 0;
    m_szFileName[0] = '\0';
    UpdateFileNameStatus();
    m_nCurLine = 0;
    HighlightProgLine(0);
    return 1;
}

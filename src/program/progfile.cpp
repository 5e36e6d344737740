// Reading and writing program files. The reader keeps comments and rejected
// lines in the listing; the writer saves the listing back line for line.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/vantel.h"
#include "program/listing.h"
#include "wintk/alloc.h"
#include "wintk/editbox.h"
#include "wintk/regularfile.h"
#include "wintk/safefile.h"
#include "program/sourceline.h"
#include "wintk/msgbox.h"

namespace {

unsigned DictContains(void* pContext, const char* szKey)
{
    return static_cast<cInstrDict*>(pContext)->Contains(szKey);
}

// szPrefix is "%02u " of the line number, or the three characters of a
// line that is no program line.
void AppendListingLine(std::string& sListing, const char* szPrefix, unsigned nLine,
                       const std::string& sText)
{
    char szNumber[8];
    if (szPrefix[0] == '%') {
        std::snprintf(szNumber, sizeof szNumber, szPrefix, nLine);
        szPrefix = szNumber;
    }
    sListing += szPrefix;
    sListing += sText;
    sListing += "\r\n";
}

// The listing line of a program line: number, blank, the line as read.
const char* const g_szNumbered = "%02u ";
const char* const g_szComment = "   ";
const char* const g_szRejected = "-- ";
// The listing's limit when there is no listing window.
const unsigned long g_nDefaultListLimit = 500000;
// Listing characters every program line keyed anew may take: "nn " and the
// longest instruction or number text, with its line end.
const std::size_t g_nKeyingRoom = (std::size_t)(PROG_LINES - 1) * (3 + 17 + 1 + 2 + 2);

}  // namespace

unsigned cVantel::LoadProgram(const char* szPath)
{
    // Reading and listing may run out of memory anywhere (the standard
    // library's strings as well): the whole load is retried, as an
    // allocation is under the retry rule, and Cancel fails it.
    for (;;) {
        try {
            return LoadProgramOnce(szPath);
        } catch (const std::bad_alloc&) {
            if (!AskAllocRetry()) return 0;
        }
    }
}

unsigned cVantel::LoadProgramOnce(const char* szPath)
{
    // Nothing longer than the listing can show (with room for comments cut
    // at their 95th character) can load, so no more than that is read: an
    // endless or huge input is refused before it fills the memory.
    const unsigned long nListLimit = m_pProgList ? m_pProgList->TextLimit() : g_nDefaultListLimit;
    const unsigned long nMaxBytes = 2 * nListLimit;
    int fd = OpenRegularFile(szPath);
    if (fd < 0) {
        if (const char* szKind = NonRegularKind(szPath))
            MessageBoxF(this, nullptr, MB_ICONSTOP,
                        "ERROR: couldn't open the file '%s' for reading:\nit is %s, not a file.", szPath, szKind);
        else
            MessageBoxF(this, nullptr, MB_ICONSTOP, "ERROR: couldn't open the file '%s' for reading", szPath);
        return 0;
    }
    std::string sData;
    unsigned bRead = 1, bTooLong = 0;
    struct stat st;
    if (fstat(fd, &st) == 0 && (unsigned long long)st.st_size > nMaxBytes) bTooLong = 1;
    char aBuffer[65536];
    while (bRead && !bTooLong) {
        ssize_t n = read(fd, aBuffer, sizeof aBuffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) bRead = 0;
        if (n <= 0) break;
        sData.append(aBuffer, (std::size_t)n);
        if (sData.size() > nMaxBytes) bTooLong = 1;   // the file grew while it was read
    }
    close(fd);
    if (bTooLong) {
        MessageBoxF(this, nullptr, MB_ICONSTOP,
                    "ERROR: the program file '%s' is too long\n(more than %lu bytes; a program listing holds at most "
                    "%lu characters).\nIt was not loaded.",
                    szPath, nMaxBytes, nListLimit);
        return 0;
    }
    if (!bRead) {
        MessageBoxF(this, nullptr, MB_ICONSTOP, "ERROR: couldn't open the file '%s' for reading", szPath);
        return 0;
    }
    return LoadProgramText(sData.data(), sData.size());
}

unsigned cVantel::ReportLoadError(const char* szFormat, unsigned nLine, const char* szLine)
{
    return MessageBoxF(this, "ERROR", MB_OKCANCEL, szFormat, nLine, szLine) != IDCANCEL;
}

unsigned cVantel::LoadProgramText(const char* pData, unsigned long nSize)
{
    std::vector<std::string> aLines;
    unsigned bUtf8 = IsValidUtf8(pData, nSize);
    SplitSourceLines(pData, nSize, aLines, bUtf8);

    // Kept to restore the program when the file cannot be listed.
    std::vector<ProgLine> aBefore(m_aProgLine, m_aProgLine + PROG_LINES);
    const unsigned nCurBefore = m_nCurLine, bLatin1Before = m_bLatin1File;
    // A failure that leaves by an exception leaves the program as it was.
    struct sRestoreOnThrow {
        cVantel& c;
        const std::vector<ProgLine>& a;
        unsigned nCur, bLatin1;
        int nUncaught = std::uncaught_exceptions();
        ~sRestoreOnThrow()
        {
            if (std::uncaught_exceptions() == nUncaught) return;
            std::copy(a.begin(), a.end(), c.m_aProgLine);
            c.m_nCurLine = nCur;
            c.m_bLatin1File = bLatin1;
            c.m_bCheckOnly = 0;
        }
    } restore{*this, aBefore, nCurBefore, bLatin1Before};
    m_bCheckOnly = 1;
    m_nCurLine = 0;
    ProgLine& rTop = m_aProgLine[0];
    rTop = ProgLine{nullptr, 0, "", "", 0};
    std::string sListing = "00\r\n";
    unsigned k = 1;
    unsigned nListLine = 1;
    unsigned bAborted = 0;

    for (const std::string& sRawLine : aLines) {
        sSourceLine src;
        ParseSourceLine(sRawLine.c_str(), DictContains, &m_Dict, src);
        // What the listing and the messages show.
        const std::string sLine = bUtf8 ? sRawLine : Latin1ToUtf8(sRawLine);
        const char* szLine = sLine.c_str();
        const char* szError = nullptr;
        switch (src.nKind) {
        case SRC_BLANK:
            AppendListingLine(sListing, g_szComment, nListLine++, sLine);
            continue;
        case SRC_BAD_MNEMONIC:
            szError = "Error: unrecognized instr mnemonic on line #%u:\n%s";
            break;
        case SRC_BAD_OPERAND:
            szError = "Error: illegal operand on line %u:\n%s";
            break;
        case SRC_BAD_NUMBER:
            szError = "Error: illegal number on line #%u:\n%s";
            break;
        case SRC_INSTRUCTION: {
            std::snprintf(m_szCheckMnemonic, sizeof m_szCheckMnemonic, "%s", src.szMnemonic);
            std::snprintf(m_szCheckOperand, sizeof m_szCheckOperand, "%s", src.szOperand);
            InstrHandler pfn = m_Dict.Lookup(src.szMnemonic);
            // In validation mode the handler only judges its own operand.
            if (!pfn || !(this->*pfn)(src.nOperand))
                szError = "Error: illegal operand on line %u:\n%s";
            break;
        }
        default:
            break;
        }
        if (szError) {
            if (!ReportLoadError(szError, nListLine, szLine)) {
                bAborted = 1;
                break;
            }
            AppendListingLine(sListing, g_szRejected, nListLine++, sLine);
            continue;
        }
        if (k == PROG_LINES) {
            MessageBoxF(this, nullptr, MB_OK, "Program memory overflow");
            break;   // the rest of the file is ignored
        }
        ProgLine& rLine = m_aProgLine[k];
        if (src.nKind == SRC_INSTRUCTION) {
            rLine.pfnHandler = m_Dict.Lookup(src.szMnemonic);
            rLine.nOperand = src.nOperand;
            std::snprintf(rLine.szOperand, sizeof rLine.szOperand, "%s", src.szOperand);
        } else {
            rLine.pfnHandler = nullptr;
            rLine.nOperand = 0;
            rLine.szOperand[0] = '\0';
        }
        std::snprintf(rLine.szMnemonic, sizeof rLine.szMnemonic, "%s", src.szMnemonic);
        rLine.nListLine = nListLine;
        AppendListingLine(sListing, g_szNumbered, k, sLine);
        ++nListLine;
        ++k;
    }

    m_bCheckOnly = 0;
    m_szCheckMnemonic[0] = '\0';
    m_szCheckOperand[0] = '\0';
    if (bAborted) {
        ClearProgram();
        MessageBoxF(this, nullptr, MB_OK, "Program Memory has been cleared");
        m_nRetDepth = 0;
        return 0;
    }
    m_bLatin1File = !bUtf8;
    for (; k < PROG_LINES; ++k, ++nListLine) {
        SetRunStopLine(k, nListLine);
        AppendListingLine(sListing, g_szNumbered, k, "R/S");
    }
    // A listing cut at its limit would disagree with program memory (and a
    // save would lose lines), so such a file is refused whole. Room is kept
    // for keying every program line anew.
    if (m_pProgList && sListing.size() + g_nKeyingRoom > m_pProgList->TextLimit()) {
        std::copy(aBefore.begin(), aBefore.end(), m_aProgLine);
        m_nCurLine = nCurBefore;
        m_bLatin1File = bLatin1Before;
        MessageBoxF(this, nullptr, MB_OK | MB_ICONSTOP,
                    "ERROR: the program file is too long to be listed\n(%lu characters, at most %lu).\n"
                    "It was not loaded.",
                    (unsigned long)sListing.size(), (unsigned long)(m_pProgList->TextLimit() - g_nKeyingRoom));
        return 0;
    }
    ListingSetText(m_pProgList, sListing.c_str());
    m_bModified = 0;
    HighlightProgLine(0);
    m_nRetDepth = 0;
    return 1;
}

unsigned cVantel::WriteProgram(const char* szPath)
{
    // As LoadProgram: the file is only put in place once all of it is
    // made, so a retry starts afresh and a Cancel leaves the file as it was.
    for (;;) {
        try {
            return WriteProgramOnce(szPath);
        } catch (const std::bad_alloc&) {
            if (!AskAllocRetry()) {
                errno = ENOMEM;
                return 0;
            }
        }
    }
}

unsigned cVantel::WriteProgramOnce(const char* szPath)
{
    unsigned nCount = ListingLineCount(m_pProgList);
    int nLast = (int)nCount - 2;   // the last listing line with text
    // A listing line of the three-character prefix and at most the
    // characters the reader keeps, without its line number (or the blanks or
    // "-- " in its place); a shorter cut would shorten a full line on save.
    auto TextOf = [&](int nLine) -> std::string {
        char szLine[600];
        ListingGetLine(m_pProgList, (unsigned)nLine, szLine, sizeof szLine);
        std::string s = szLine;
        if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
        s = CutUtf8(s, 3 + MAX_SOURCE_CHARS);
        return s.size() >= 3 ? s.substr(3) : std::string();
    };
    // Trailing R/S lines are the unused rest of memory, not part of the program.
    while (nLast >= 1 && TextOf(nLast).compare(0, 3, "R/S") == 0) --nLast;
    if (nLast < 0) nLast = 0;

    std::string sFile;
    for (int nLine = 1; nLine <= nLast; ++nLine) {
        sFile += m_bLatin1File ? Utf8ToLatin1(TextOf(nLine)) : TextOf(nLine);
        sFile += '\n';
    }
    return WriteFileSafely(szPath, sFile.data(), sFile.size());
}

// Reading and writing of the graph's ASCII data file.
#include "graphio/asciidatafile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <unistd.h>

#include "wintk/alloc.h"
#include "wintk/application.h"
#include "wintk/platform.h"
#include "wintk/regularfile.h"
#include "wintk/safefile.h"
#include "wintk/textcopy.h"

namespace {

// Numbers in the file always use a decimal point, whatever the user's locale.
locale_t CLocale()
{
    static locale_t s_loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return s_loc;
}

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// End of the decimal number "%f" would read at p (after its leading white
// space), or null when none starts there; *pbPlain is cleared for the forms
// left to the C library (hexadecimal, infinity, NaN).
const char* ScanNumber(const char* p, const char** ppStart, unsigned* pbPlain)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    *ppStart = p;
    *pbPlain = 1;
    const char* q = p;
    if (*q == '+' || *q == '-') ++q;
    char c = *q;
    if ((c == '0' && (q[1] == 'x' || q[1] == 'X')) || c == 'i' || c == 'I' || c == 'n' || c == 'N') {
        *pbPlain = 0;
        return p;
    }
    const char* pDigits = q;
    while (*q >= '0' && *q <= '9') ++q;
    unsigned bDigits = q != pDigits;
    if (*q == '.') {
        const char* pFrac = ++q;
        while (*q >= '0' && *q <= '9') ++q;
        bDigits |= q != pFrac;
    }
    if (!bDigits) return nullptr;
    if (*q == 'e' || *q == 'E') {
        const char* r = q + 1;
        if (*r == '+' || *r == '-') ++r;
        if (*r >= '0' && *r <= '9') {
            while (*r >= '0' && *r <= '9') ++r;
            q = r;
        }
    }
    return q;
}

// One "%f" number at p, then the separator that may follow it (blanks, at
// most one comma, blanks). Returns the position after both, or null when
// no number starts at p. pf null: only find the end.
const char* ReadNumber(const char* p, float* pf)
{
    const char* pStart;
    unsigned bPlain;
    const char* pEnd = ScanNumber(p, &pStart, &bPlain);
    if (!pEnd) return nullptr;
    if (!bPlain || pf) {
        std::from_chars_result res{pEnd, std::errc()};
        if (bPlain) {
            // from_chars takes no plus sign and leaves out-of-range values
            // unset; strtof gives those their infinity or zero.
            const char* q = *pStart == '+' ? pStart + 1 : pStart;
            float f = 0;
            res = std::from_chars(q, pEnd, f);
            if (res.ec == std::errc() && res.ptr == pEnd) {
                *pf = f;
                pStart = nullptr;
            }
        }
        if (pStart) {
            char* pLibEnd = nullptr;
            float f = strtof_l(p, &pLibEnd, CLocale());
            if (pLibEnd == p) return nullptr;
            if (pf) *pf = f;
            pEnd = pLibEnd;
        }
    }
    p = SkipBlanks(pEnd);
    if (*p == ',') p = SkipBlanks(p + 1);
    return p;
}


}  // namespace

cAsciiDataFile::cAsciiDataFile()
    : m_nFd(-1), m_pChunk(nullptr), m_nChunkLen(0), m_nChunkPos(0), m_nChunkOffset(0), m_bReadFailed(0),
      m_pszLine(nullptr), m_nLineCap(0), m_bNoMemory(0), m_bTooLong(0), m_pPos(""), m_nLine(0), m_nLineStart(0),
      m_pszTitle(nullptr), m_pszHorzLabel(nullptr), m_bExplicitX(0), m_nSets(0),
      m_apszLabels(nullptr), m_nPoints(0), m_pfX(nullptr), m_apfY(nullptr)
{
}

cAsciiDataFile::~cAsciiDataFile()
{
    CloseFile();
    FreeContent();
    delete[] m_pszLine;
}

void cAsciiDataFile::CloseFile()
{
    if (m_nFd >= 0) close(m_nFd);
    m_nFd = -1;
    delete[] m_pChunk;
    m_pChunk = nullptr;
    m_nChunkLen = m_nChunkPos = 0;
    m_nChunkOffset = 0;
}

void cAsciiDataFile::FreeContent()
{
    delete[] m_pszTitle;
    m_pszTitle = nullptr;
    delete[] m_pszHorzLabel;
    m_pszHorzLabel = nullptr;
    if (m_apszLabels) {
        for (unsigned i = 0; i < m_nSets; ++i) delete[] m_apszLabels[i];
        delete[] m_apszLabels;
        m_apszLabels = nullptr;
    }
    if (m_apfY) {
        for (unsigned i = 0; i < m_nSets; ++i) delete[] m_apfY[i];
        delete[] m_apfY;
        m_apfY = nullptr;
    }
    delete[] m_pfX;
    m_pfX = nullptr;
    m_nSets = 0;
    m_nPoints = 0;
    m_bExplicitX = 0;
}

// ---------------------------------------------------------------------------
// Reading

namespace {
// The file is read in pieces of this size.
constexpr std::size_t kChunkBytes = 1u << 16;
}  // namespace

// The next piece of the file into m_pChunk; 0 at its end or on an error.
unsigned cAsciiDataFile::FillChunk()
{
    m_nChunkOffset += (long long)m_nChunkLen;
    m_nChunkLen = m_nChunkPos = 0;
    for (;;) {
        ssize_t n = read(m_nFd, m_pChunk, kChunkBytes);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) m_bReadFailed = 1;
        if (n <= 0) return 0;
        m_nChunkLen = (std::size_t)n;
        return 1;
    }
}

// Room for nNeeded characters and the terminator in m_pszLine, keeping
// its content.
unsigned cAsciiDataFile::GrowLine(std::size_t nNeeded)
{
    if (nNeeded + 1 <= m_nLineCap) return 1;
    std::size_t nCap = m_nLineCap ? m_nLineCap : 128;
    while (nCap < nNeeded + 1) nCap *= 2;
    char* p = NewArrayRetry<char>(nCap);
    if (!p) {
        m_bNoMemory = 1;
        return 0;
    }
    if (m_pszLine) std::memcpy(p, m_pszLine, m_nLineCap);
    delete[] m_pszLine;
    m_pszLine = p;
    m_nLineCap = nCap;
    return 1;
}

// The next physical line with its line end: the writer puts no limit on a
// line (many data sets, long labels, large values), and a line read in
// pieces would be taken for several rows. Lines are taken from the file
// read a chunk at a time. 0 at end of file, on a read error, when the line
// does not fit into memory or passes kMaxFileLineBytes.
unsigned cAsciiDataFile::ReadPhysicalLine()
{
    std::size_t nLen = 0;
    m_nLineStart = m_nChunkOffset + (long long)m_nChunkPos;
    for (;;) {
        if (m_nChunkPos == m_nChunkLen && !FillChunk()) break;
        const char* pFrom = m_pChunk + m_nChunkPos;
        const std::size_t nAvail = m_nChunkLen - m_nChunkPos;
        const char* pEnd = (const char*)std::memchr(pFrom, '\n', nAvail);
        const std::size_t nTake = pEnd ? (std::size_t)(pEnd - pFrom) + 1 : nAvail;
        if (nLen + nTake > kMaxFileLineBytes) {
            m_bTooLong = 1;
            return 0;
        }
        if (!GrowLine(nLen + nTake)) return 0;
        std::memcpy(m_pszLine + nLen, pFrom, nTake);
        nLen += nTake;
        m_nChunkPos += nTake;
        if (pEnd) break;
    }
    if (nLen == 0) return 0;
    m_pszLine[nLen] = '\0';
    return 1;
}

unsigned cAsciiDataFile::ReadNextLine()
{
    for (;;) {
        if (!ReadPhysicalLine()) {
            // A line too long counts: the message names it.
            if (m_bTooLong) ++m_nLine;
            return 0;
        }
        ++m_nLine;
        const char* p = SkipBlanks(m_pszLine);
        if (*p == '\n' || *p == '\r' || *p == '\0' || *p == ';' || (p[0] == '/' && p[1] == '/'))
            continue;
        m_pPos = p;
        return 1;
    }
}

unsigned cAsciiDataFile::ReadRequiredLine()
{
    return ReadNextLine();
}

// 0: the line is not this keyword's; 1: it is (the text stored when quoted);
// 2: it is, but the copy could not be allocated.
unsigned cAsciiDataFile::ParseQuoted(const char* szKeyword, char** ppszOut)
{
    std::size_t nKey = std::strlen(szKeyword);
    if (std::strncmp(m_pPos, szKeyword, nKey) != 0) return 0;
    const char* p = SkipBlanks(m_pPos + nKey);
    if (*p != '"') return 1;
    ++p;
    std::size_t n = std::strcspn(p, "\"\r\n");
    char* psz = NewArrayRetry<char>(n + 1);
    if (!psz) return 2;
    std::memcpy(psz, p, n);
    psz[n] = '\0';
    delete[] *ppszOut;
    *ppszOut = psz;
    return 1;
}

void cAsciiDataFile::ParseLabels()
{
    const char* p = SkipBlanks(m_pPos + 10);   // after "SetLabels "
    for (unsigned i = 0; i < m_nSets; ++i) {
        if (*p == ',') {                         // an empty entry
            p = SkipBlanks(p + 1);
            continue;
        }
        if (*p != '"') return;                   // this and later labels stay empty
        ++p;
        std::size_t n = std::strcspn(p, "\"\r\n");
        char* psz = NewArrayRetry<char>(n + 1);
        if (!psz) return;
        std::memcpy(psz, p, n);
        psz[n] = '\0';
        m_apszLabels[i] = psz;
        p += n;
        if (*p != '"') return;                   // line or buffer ended inside the entry
        p = SkipBlanks(p + 1);
        if (*p == ',') p = SkipBlanks(p + 1);
    }
}

unsigned cAsciiDataFile::CountNumbers(const char* p) const
{
    unsigned n = 0;
    while ((p = ReadNumber(p, nullptr)) != nullptr) ++n;
    return n;
}

void cAsciiDataFile::NoteValue(const char* pText, float f)
{
    // Only a 0 or an infinity can be a value the float lost.
    if ((f == 0 || std::isinf(f)) && LostInFloat(pText, f)) m_Lost.Note(m_nLine);
}

unsigned cAsciiDataFile::Fail()
{
    CloseFile();
    FreeContent();
    m_Lost = sLostValues();
    return 0;
}

unsigned cAsciiDataFile::ReadError()
{
    // The retry box has already told of a line too long for memory.
    if (m_bNoMemory) return Fail();
    char szText[160];
    std::snprintf(szText, sizeof szText,
                  "ERROR: line %u of the ASCII data file\ncaused cAsciiDataFile::ReadFromFile()\nto abort.",
                  m_nLine);
    Platform().MessageBox(nullptr, szText, AppName(), MB_OK | MB_ICONSTOP);
    return Fail();
}

unsigned cAsciiDataFile::ReadFromFile(const char* szPath)
{
    CloseFile();
    m_nLine = 0;
    m_bNoMemory = 0;
    m_Lost = sLostValues();
    m_bTooLong = 0;
    m_bReadFailed = 0;
    FreeContent();
    if (!szPath) return 0;
    m_nFd = OpenRegularFile(szPath);
    if (m_nFd < 0) return 0;
    m_pChunk = NewArrayRetry<char>(kChunkBytes);
    if (!m_pChunk) return Fail();

    if (!ReadNextLine()) return m_bTooLong ? ReadError() : Fail();
    if (std::strncmp(m_pPos, "ImplicitX", 9) == 0) {
        if (!ReadRequiredLine()) return ReadError();
    } else if (std::strncmp(m_pPos, "ExplicitX", 9) == 0) {
        m_bExplicitX = 1;
        if (!ReadRequiredLine()) return ReadError();
    }
    unsigned bExplicit = m_bExplicitX;

    switch (ParseQuoted("Title ", &m_pszTitle)) {
    case 1:
        if (!ReadRequiredLine()) return ReadError();
        break;
    case 2:
        return Fail();
    }
    switch (ParseQuoted("HorzAxisLabel ", &m_pszHorzLabel)) {
    case 1:
        if (!ReadRequiredLine()) return ReadError();
        break;
    case 2:
        return Fail();
    }

    // First pass: count rows and the smallest number count of a row.
    unsigned nSavedLine = m_nLine;
    long long nSavedPos = m_nLineStart;
    unsigned bLabels = std::strncmp(m_pPos, "SetLabels ", 10) == 0;
    if (bLabels && !ReadRequiredLine()) return ReadError();
    std::uint32_t nRows = 0;
    unsigned nMin = UINT_MAX;
    do {
        // A file of more rows than a data set can hold is refused as soon
        // as it passes the limit, however long the rest of it is.
        if (nRows == kMaxFileRows) return ReadError();
        unsigned n = CountNumbers(m_pPos);
        if (n < nMin) nMin = n;
        ++nRows;
    } while (ReadNextLine());
    if (m_bTooLong) return ReadError();
    if (m_bReadFailed || m_bNoMemory) return Fail();
    if (nMin < 1 + bExplicit) return Fail();
    if ((std::uint64_t)nRows * nMin > kMaxFileValues) return ReadError();

    unsigned nSets = nMin - bExplicit;
    m_apszLabels = NewArrayRetry<char*>(nSets);
    if (!m_apszLabels) return Fail();
    m_apfY = NewArrayRetry<float*>(nSets);
    if (!m_apfY) return Fail();
    m_nSets = nSets;   // from here FreeContent frees each entry
    for (unsigned s = 0; s < nSets; ++s) {
        m_apfY[s] = NewArrayRetry<float>(nRows);
        if (!m_apfY[s]) return Fail();
    }
    if (bExplicit) {
        m_pfX = NewArrayRetry<float>(nRows);
        if (!m_pfX) return Fail();
    }
    m_nPoints = nRows;

    // Second pass from the remembered line, so message line numbers are the file's.
    if (lseek(m_nFd, (off_t)nSavedPos, SEEK_SET) != (off_t)nSavedPos) return Fail();
    m_nChunkOffset = nSavedPos;
    m_nChunkLen = m_nChunkPos = 0;
    m_nLine = nSavedLine;
    if (!ReadPhysicalLine()) return ReadError();
    m_pPos = SkipBlanks(m_pszLine);
    if (bLabels) {
        ParseLabels();
        if (!ReadRequiredLine()) return ReadError();
    }
    for (std::uint32_t r = 0; r < nRows; ++r) {
        const char* p = m_pPos;
        if (bExplicit) {
            const char* pValue = p;
            p = ReadNumber(p, &m_pfX[r]);
            if (!p) return ReadError();
            NoteValue(pValue, m_pfX[r]);
        }
        for (unsigned s = 0; s < nSets; ++s) {
            const char* pValue = p;
            p = ReadNumber(p, &m_apfY[s][r]);
            if (!p) return ReadError();
            NoteValue(pValue, m_apfY[s][r]);
        }
        if (r + 1 < nRows && !ReadRequiredLine()) return ReadError();
    }
    CloseFile();
    return 1;
}

// ---------------------------------------------------------------------------
// Building and reading back

unsigned cAsciiDataFile::SetExplicitX(unsigned bExplicit)
{
    if (m_nSets) return 0;
    m_bExplicitX = bExplicit ? 1 : 0;
    return 1;
}

unsigned cAsciiDataFile::AddDataSet(std::uint32_t nPoints, const float* pfX, const float* pfY,
                                    const char* szLabel)
{
    if (!pfY) return 0;
    if (m_bExplicitX ? !pfX : pfX != nullptr) return 0;
    if (m_nSets) {
        if (nPoints != m_nPoints) return 0;
        // A file may bring "nan" as an x value; the data sets read from it
        // share that x all the same.
        if (m_bExplicitX)
            for (std::uint32_t i = 0; i < nPoints; ++i)
                if (pfX[i] != m_pfX[i] && !(std::isnan(pfX[i]) && std::isnan(m_pfX[i]))) return 0;
    }

    float* pfNewY = NewArrayRetry<float>(nPoints);
    if (!pfNewY) return 0;
    char* pszLabel = nullptr;
    if (szLabel) {
        pszLabel = StrDupRetry(szLabel);
        if (!pszLabel) {
            delete[] pfNewY;
            return 0;
        }
    }
    float* pfNewX = nullptr;
    if (m_bExplicitX && !m_nSets) {
        pfNewX = NewArrayRetry<float>(nPoints);
        if (!pfNewX) {
            delete[] pfNewY;
            delete[] pszLabel;
            return 0;
        }
    }
    char** apszLabels = NewArrayRetry<char*>(m_nSets + 1);
    float** apfY = apszLabels ? NewArrayRetry<float*>(m_nSets + 1) : nullptr;
    if (!apfY) {
        delete[] apszLabels;
        delete[] pfNewY;
        delete[] pszLabel;
        delete[] pfNewX;
        return 0;
    }
    if (nPoints) std::memcpy(pfNewY, pfY, nPoints * sizeof(float));
    if (pfNewX) {
        if (nPoints) std::memcpy(pfNewX, pfX, nPoints * sizeof(float));
        m_pfX = pfNewX;
    }
    for (unsigned i = 0; i < m_nSets; ++i) {
        apszLabels[i] = m_apszLabels[i];
        apfY[i] = m_apfY[i];
    }
    apszLabels[m_nSets] = pszLabel;
    apfY[m_nSets] = pfNewY;
    delete[] m_apszLabels;
    delete[] m_apfY;
    m_apszLabels = apszLabels;
    m_apfY = apfY;
    m_nPoints = nPoints;
    return ++m_nSets;
}

std::uint32_t cAsciiDataFile::GetDataSet(unsigned k, std::uint32_t nMaxPoints, float* pfX,
                                         float* pfY, char* szLabel, unsigned nLabelSize) const
{
    if (k == 0 || k > m_nSets || !pfY) return 0;
    std::uint32_t n = nMaxPoints < m_nPoints ? nMaxPoints : m_nPoints;
    if (n) std::memcpy(pfY, m_apfY[k - 1], n * sizeof(float));
    if (pfX && m_pfX && n) std::memcpy(pfX, m_pfX, n * sizeof(float));
    CopyCut(szLabel, nLabelSize, m_apszLabels[k - 1]);
    return n;
}

unsigned cAsciiDataFile::GetTitle(char* szBuf, unsigned nSize) const
{
    CopyCut(szBuf, nSize, m_pszTitle);
    return m_pszTitle ? 1 : 0;
}

unsigned cAsciiDataFile::GetHorzAxisLabel(char* szBuf, unsigned nSize) const
{
    CopyCut(szBuf, nSize, m_pszHorzLabel);
    return m_pszHorzLabel ? 1 : 0;
}

unsigned cAsciiDataFile::SetTitle(const char* szText)
{
    return ReplaceText(&m_pszTitle, szText);
}

unsigned cAsciiDataFile::SetHorzAxisLabel(const char* szText)
{
    return ReplaceText(&m_pszHorzLabel, szText);
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// A text between double quotes. A double quote inside would end the text
// when it is read back, so it is written as a typographic quote (opening
// at the start or after a blank, bracket or comma, else closing), which every
// reader of the file takes as part of the text. A line end would split the
// line and becomes a blank.
unsigned PutQuoted(std::FILE* pFile, const char* szText)
{
    if (std::fputc('"', pFile) == EOF) return 0;
    for (const char* p = szText; *p; ++p) {
        if (*p == '"') {
            const char cBefore = p == szText ? ' ' : p[-1];
            const unsigned bOpening = cBefore == ' ' || cBefore == '\t' || cBefore == '(' || cBefore == '[' ||
                                    cBefore == ',';
            if (std::fputs(bOpening ? "\xE2\x80\x9C" : "\xE2\x80\x9D", pFile) < 0) return 0;
        } else if (std::fputc(*p == '\r' || *p == '\n' ? ' ' : *p, pFile) == EOF) {
            return 0;
        }
    }
    return std::fputc('"', pFile) != EOF;
}

// A value in "%f" form when that reads back as the same value; otherwise
// (small magnitudes, digits beyond the sixth decimal) in the shortest form
// that does, so tiny values are not saved as zero.
unsigned PutValue(std::FILE* pFile, float f, const char* szAfter)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "%f", (double)f);
    if (f == f && strtof_l(sz, nullptr, CLocale()) != f) {
        std::to_chars_result res = std::to_chars(sz, sz + sizeof sz - 1, f);
        *res.ptr = '\0';
    }
    return std::fputs(sz, pFile) >= 0 && std::fputs(szAfter, pFile) >= 0;
}

// Writes the whole text; 0 as soon as any write reports an error.
unsigned WriteContent(std::FILE* pFile, unsigned bExplicit, const char* szTitle,
                      const char* szHorzLabel, unsigned nSets, char* const* apszLabels,
                      std::uint32_t nPoints, const float* pfX, float* const* apfY)
{
    locale_t locPrev = uselocale(CLocale());
    unsigned bOk = std::fputs(bExplicit ? "ExplicitX\n" : "ImplicitX\n", pFile) >= 0;
    if (bOk && szTitle)
        bOk = std::fputs("Title ", pFile) >= 0 && PutQuoted(pFile, szTitle) && std::fputc('\n', pFile) != EOF;
    if (bOk && szHorzLabel)
        bOk = std::fputs("HorzAxisLabel ", pFile) >= 0 && PutQuoted(pFile, szHorzLabel) &&
              std::fputc('\n', pFile) != EOF;
    unsigned bAnyLabel = 0;
    for (unsigned s = 0; s < nSets; ++s)
        if (apszLabels[s]) bAnyLabel = 1;
    if (bOk && bAnyLabel && nSets) {
        bOk = std::fputs("SetLabels ", pFile) >= 0;
        for (unsigned s = 0; bOk && s < nSets; ++s)
            bOk = PutQuoted(pFile, apszLabels[s] ? apszLabels[s] : "") &&
                  std::fputs(s + 1 < nSets ? " , " : "\n", pFile) >= 0;
    }
    for (std::uint32_t i = 0; bOk && i < nPoints && nSets; ++i) {
        if (bExplicit) bOk = PutValue(pFile, pfX[i], " , ");
        for (unsigned s = 0; bOk && s < nSets; ++s) bOk = PutValue(pFile, apfY[s][i], s + 1 < nSets ? " , " : "\n");
    }
    uselocale(locPrev);
    return bOk && !std::ferror(pFile);
}

}  // namespace

unsigned cAsciiDataFile::WriteToFile(const char* szPath)
{
    // The file is replaced only when every write succeeded, so a full disk
    // never leaves a truncated graph behind.
    cSafeFile file;
    if (!file.Open(szPath, 0)) return 0;
    if (!WriteContent(file.File(), m_bExplicitX, m_pszTitle, m_pszHorzLabel, m_nSets,
                      m_apszLabels, m_nPoints, m_pfX, m_apfY)) {
        file.Discard();
        return 0;
    }
    return file.Commit();
}

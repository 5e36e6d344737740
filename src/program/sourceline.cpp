/*
 * Turns the bytes of a program file into lines and each line into a classified record.
 * SplitSourceLines makes the pieces, and ParseSourceLine takes one of them as a C string, asking
 * the callback whether its first token is a dictionary key before trying it as a number. The
 * encoding helpers test and convert whole texts, and CutUtf8 also serves the splitter. Nothing is
 * kept between calls.
 */
#include "program/sourceline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/c_numeric.h"

namespace {

// Bytes 0x80 to 0xBF, which continue a sequence and never start one.
unsigned IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

unsigned IsValidUtf8(const char* pData, std::size_t nSize)
{
    const unsigned char* p = (const unsigned char*)pData;
    std::size_t i = 0;
    while (i < nSize) {
        unsigned char c = p[i];
        std::size_t nMore;
        unsigned nMin;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // nMin is the smallest code that needs this length. It rejects overlong forms: C0 80
            // decodes to 0, below 0x80.
            nMore = 1, nMin = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            nMore = 2, nMin = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            nMore = 3, nMin = 0x10000;
        } else {
            return 0;
        }
        // i + nMore is the index of the last byte needed, so a sequence cut off by the end of the
        // data is invalid.
        if (i + nMore >= nSize) return 0;
        // The mask narrows as the sequence grows. For E2 82 AC it is 0x0F, which leaves 2; the
        // loop then makes 0x82 and finally 0x20AC.
        unsigned nCode = c & (0x3F >> nMore);
        for (std::size_t k = 1; k <= nMore; ++k) {
            if (!IsContinuation(p[i + k])) return 0;
            nCode = (nCode << 6) | (p[i + k] & 0x3F);
        }
        // The surrogate range is refused too, as it holds no characters.
        if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF)) return 0;
        i += nMore + 1;
    }
    return 1;
}

std::string Latin1ToUtf8(const std::string& s)
{
    std::string sOut;
    for (unsigned char c : s) {
        if (c < 0x80) {
            sOut += (char)c;
        } else {
            // The upper two bits go into the lead byte and the lower six into the second: E9
            // becomes C3 A9.
            sOut += (char)(0xC0 | (c >> 6));
            sOut += (char)(0x80 | (c & 0x3F));
        }
    }
    return sOut;
}

std::string Utf8ToLatin1(const std::string& s)
{
    std::string sOut;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) {
            sOut += (char)c;
            ++i;
            continue;
        }
        std::size_t nLen = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // Only a two-byte sequence can hold a code up to 0xFF: C3 A9 gives E9. Longer, stray or
        // cut-off ones get 0x100, which becomes a single '?' below.
        unsigned nCode = nLen == 2 && i + 1 < s.size() ? ((c & 0x1F) << 6) | (s[i + 1] & 0x3F) : 0x100;
        sOut += nCode <= 0xFF ? (char)nCode : '?';
        i += nLen;
    }
    return sOut;
}

std::string CutUtf8(const std::string& s, std::size_t nChars)
{
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < nChars; ++n) {
        // Steps over the lead byte; its continuation bytes then follow without being counted.
        ++i;
        while (i < s.size() && IsContinuation((unsigned char)s[i])) ++i;
    }
    return s.substr(0, i);
}

void SplitSourceLines(const char* pData, std::size_t nSize, std::vector<std::string>& aLines,
                      unsigned bUtf8)
{
    aLines.clear();
    std::size_t i = 0;
    while (i < nSize) {
        std::string sPiece;
        bool bEnded = false;
        while (i < nSize && sPiece.size() < MAX_PIECE_CHARS) {
            char c = pData[i];
            if (c == '\n') {
                ++i;
                bEnded = true;
                break;
            }
            // CR LF is one line end; a lone CR is an ordinary character.
            if (c == '\r' && i + 1 < nSize && pData[i + 1] == '\n') {
                i += 2;
                bEnded = true;
                break;
            }
            sPiece.push_back(c);
            ++i;
        }
        // A piece that ends inside a UTF-8 sequence gives that character back.
        if (bUtf8 && !bEnded && sPiece.size() == MAX_PIECE_CHARS && i < nSize &&
            IsContinuation((unsigned char)pData[i])) {
            // If 511 bytes end with the first two of a three-byte character, nLead stops just past
            // the lead byte at 510, drops to 509, and i goes back by 2. The next piece then starts
            // with the whole character.
            std::size_t nLead = sPiece.size();
            while (nLead > 0 && IsContinuation((unsigned char)sPiece[nLead - 1])) --nLead;
            if (nLead > 0) {
                --nLead;
                i -= sPiece.size() - nLead;
                sPiece.resize(nLead);
            }
        }
        // A piece that filled up exactly before its line end would otherwise
        // leave an empty extra line behind.
        if (!bEnded && sPiece.size() == MAX_PIECE_CHARS && i < nSize) {
            if (pData[i] == '\n') {
                ++i;
            } else if (pData[i] == '\r' && i + 1 < nSize && pData[i + 1] == '\n') {
                i += 2;
            }
        }
        // Done after the line end was found, so the rest of the piece behind a NUL is dropped and
        // not read as another line.
        std::size_t nNul = sPiece.find('\0');
        if (nNul != std::string::npos) sPiece.resize(nNul);
        if (bUtf8)
            sPiece = CutUtf8(sPiece, MAX_SOURCE_CHARS);
        else if (sPiece.size() > MAX_SOURCE_CHARS)
            sPiece.resize(MAX_SOURCE_CHARS);
        // Empty lines are kept as entries. A final line end adds none, because the outer loop
        // stops at nSize.
        aLines.push_back(sPiece);
    }
}

namespace {

// Decimal value of a run of digits; saturates far above any legal operand.
unsigned DigitsValue(const char* p, const char* pEnd, unsigned* pbAllDigits)
{
    unsigned nValue = 0;
    *pbAllDigits = p < pEnd;
    for (; p < pEnd; ++p) {
        if (*p < '0' || *p > '9') {
            *pbAllDigits = 0;
            break;
        }
        // The test keeps the value below 1000000, so it cannot overflow: 1234567 stays at 123456.
        // Later digits are still checked for being digits.
        if (nValue < 100000) nValue = nValue * 10 + (unsigned)(*p - '0');
    }
    return nValue;
}

const char* SkipBlanks(const char* p)
{
    while (*p == ' ') ++p;
    return p;
}

const char* TokenEnd(const char* p)
{
    while (*p && *p != ' ' && *p != ';') ++p;
    return p;
}

}  // namespace

void ParseSourceLine(const char* szLine, tContainsFn pfnContains, void* pContext,
                     sSourceLine& rOut)
{
    // Fields that a path below does not fill stay empty or zero.
    std::memset(&rOut, 0, sizeof rOut);
    const char* p = SkipBlanks(szLine);
    if (*p == '\0' || *p == ';') {
        rOut.nKind = SRC_BLANK;
        return;
    }
    const char* pEnd = TokenEnd(p);
    std::size_t nLen = (std::size_t)(pEnd - p);
    // 17 characters and the NUL just fill szMnemonic.
    if (nLen > MAX_MNEMONIC) {
        rOut.nKind = SRC_BAD_MNEMONIC;
        return;
    }
    std::memcpy(rOut.szMnemonic, p, nLen);
    rOut.szMnemonic[nLen] = '\0';

    // The dictionary is asked first, so a key that could also be read as a number counts as an
    // instruction.
    if (pfnContains(pContext, rOut.szMnemonic)) {
        rOut.nKind = SRC_INSTRUCTION;
        p = SkipBlanks(pEnd);
        if (*p == '\0' || *p == ';') return;
        const char* pOpEnd = TokenEnd(p);
        std::size_t nOpLen = (std::size_t)(pOpEnd - p);
        // Only two characters are kept as text, but the value below is taken from the whole token.
        std::snprintf(rOut.szOperand, sizeof rOut.szOperand, "%.*s", (int)(nOpLen < 2 ? nOpLen : 2),
                      p);
        // Stays 0 for an operand that fits none of the forms below, which makes it a bad operand.
        unsigned bValid = 0;
        if (p[0] == '.' && nOpLen >= 2 && p[1] >= '0' && p[1] <= '9') {
            // Point registers follow the first ten: .3 becomes 13, the numbering that
            // RecordRegister turns back into .3.
            rOut.nOperand = DigitsValue(p + 1, pOpEnd, &bValid) + 10;
        } else if (p[0] >= '0' && p[0] <= '9') {
            rOut.nOperand = DigitsValue(p, pOpEnd, &bValid);
        } else if (nOpLen == 1 && p[0] == 'i') {
            char szIndirect[32];
            // "STO i" becomes one key with no operand, so the combined form must be in the
            // dictionary itself.
            std::snprintf(szIndirect, sizeof szIndirect, "%s i", rOut.szMnemonic);
            std::memcpy(rOut.szMnemonic, szIndirect, MAX_MNEMONIC);
            rOut.szMnemonic[MAX_MNEMONIC] = '\0';
            rOut.szOperand[0] = '\0';
            rOut.nOperand = 0;
            bValid = pfnContains(pContext, rOut.szMnemonic);
        }
        p = SkipBlanks(pOpEnd);
        // Only a comment may follow: "STO 5 ; note" passes, "STO 5 6" does not.
        if (*p != '\0' && *p != ';') bValid = 0;
        if (!bValid) rOut.nKind = SRC_BAD_OPERAND;
        return;
    }

    char* pConvEnd = nullptr;
    {
        cCNumeric cNumeric;   // files hold a decimal point, whatever the user's locale
        std::strtod(rOut.szMnemonic, &pConvEnd);
    }
    // The whole token must convert. "1.5x" is a bad mnemonic, while "1.5 2" passes here and
    // becomes a bad number below.
    if (pConvEnd == rOut.szMnemonic || *pConvEnd != '\0') {
        rOut.nKind = SRC_BAD_MNEMONIC;
        return;
    }
    p = SkipBlanks(pEnd);
    rOut.nKind = (*p == '\0' || *p == ';') ? SRC_NUMBER : SRC_BAD_NUMBER;
}

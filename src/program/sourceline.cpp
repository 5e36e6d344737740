#include "program/sourceline.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void SplitSourceLines(const char* pData, std::size_t nSize, std::vector<std::string>& aLines)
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
        // A piece that filled up exactly before its line end would otherwise
        // leave an empty extra line behind.
        if (!bEnded && sPiece.size() == MAX_PIECE_CHARS && i < nSize) {
            if (pData[i] == '\n') {
                ++i;
            } else if (pData[i] == '\r' && i + 1 < nSize && pData[i + 1] == '\n') {
                i += 2;
            }
        }
        std::size_t nNul = sPiece.find('\0');
        if (nNul != std::string::npos) sPiece.resize(nNul);
        if (sPiece.size() > MAX_SOURCE_CHARS) sPiece.resize(MAX_SOURCE_CHARS);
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
    std::memset(&rOut, 0, sizeof rOut);
    const char* p = SkipBlanks(szLine);
    if (*p == '\0' || *p == ';') {
        rOut.nKind = SRC_BLANK;
        return;
    }
    const char* pEnd = TokenEnd(p);
    std::size_t nLen = (std::size_t)(pEnd - p);
    if (nLen > MAX_MNEMONIC) {
        rOut.nKind = SRC_BAD_MNEMONIC;
        return;
    }
    std::memcpy(rOut.szMnemonic, p, nLen);
    rOut.szMnemonic[nLen] = '\0';

    if (pfnContains(pContext, rOut.szMnemonic)) {
        rOut.nKind = SRC_INSTRUCTION;
        p = SkipBlanks(pEnd);
        if (*p == '\0' || *p == ';') return;
        const char* pOpEnd = TokenEnd(p);
        std::size_t nOpLen = (std::size_t)(pOpEnd - p);
        std::snprintf(rOut.szOperand, sizeof rOut.szOperand, "%.*s", (int)(nOpLen < 2 ? nOpLen : 2),
                      p);
        unsigned bValid = 0;
        if (p[0] == '.' && nOpLen >= 2 && p[1] >= '0' && p[1] <= '9') {
            rOut.nOperand = DigitsValue(p + 1, pOpEnd, &bValid) + 10;
        } else if (p[0] >= '0' && p[0] <= '9') {
            rOut.nOperand = DigitsValue(p, pOpEnd, &bValid);
        } else if (nOpLen == 1 && p[0] == 'i') {
            char szIndirect[32];
            std::snprintf(szIndirect, sizeof szIndirect, "%s i", rOut.szMnemonic);
            std::memcpy(rOut.szMnemonic, szIndirect, MAX_MNEMONIC);
            rOut.szMnemonic[MAX_MNEMONIC] = '\0';
            rOut.szOperand[0] = '\0';
            rOut.nOperand = 0;
            bValid = pfnContains(pContext, rOut.szMnemonic);
        }
        p = SkipBlanks(pOpEnd);
        if (*p != '\0' && *p != ';') bValid = 0;
        if (!bValid) rOut.nKind = SRC_BAD_OPERAND;
        return;
    }

    char* pConvEnd = nullptr;
    std::strtod(rOut.szMnemonic, &pConvEnd);
    if (pConvEnd == rOut.szMnemonic || *pConvEnd != '\0') {
        rOut.nKind = SRC_BAD_MNEMONIC;
        return;
    }
    p = SkipBlanks(pEnd);
    rOut.nKind = (*p == '\0' || *p == ';') ? SRC_NUMBER : SRC_BAD_NUMBER;
}

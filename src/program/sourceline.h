// Splitting a program file into source lines and taking one line apart.
// The dictionary is reached through a callback so these rules stay free of
// the calculator object and can be checked on their own.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Longest mnemonic a program line may name, and the part of a source line
// that is read at all.
constexpr unsigned MAX_MNEMONIC = 17;
constexpr unsigned MAX_SOURCE_CHARS = 95;
// Pieces a long physical line is read in.
constexpr unsigned MAX_PIECE_CHARS = 511;

// Splits file contents into the lines the reader sees: LF or CR LF ends a
// line (the end is dropped), a line longer than 511 characters is taken as
// several lines, and a line stops at an embedded NUL as a C string would.
// Each line is cut after its 95th character. With bUtf8 a character is a
// whole UTF-8 sequence, which is never split; otherwise it is a byte.
void SplitSourceLines(const char* pData, std::size_t nSize, std::vector<std::string>& aLines,
                      unsigned bUtf8 = 0);

// Program files are UTF-8 or, when they are not valid UTF-8, Latin-1 (the
// 8-bit texts of older files); the listing always holds UTF-8.
unsigned IsValidUtf8(const char* pData, std::size_t nSize);
std::string Latin1ToUtf8(const std::string& s);
// Characters beyond Latin-1 become '?'.
std::string Utf8ToLatin1(const std::string& s);
// The first nChars UTF-8 characters of s.
std::string CutUtf8(const std::string& s, std::size_t nChars);

enum eSourceKind : unsigned {
    SRC_BLANK = 0,       // only blanks, or a comment: not a program line
    SRC_INSTRUCTION,     // mnemonic in the dictionary, operand well-formed
    SRC_NUMBER,          // a number line
    SRC_BAD_MNEMONIC,    // "Error: unrecognized instr mnemonic ..."
    SRC_BAD_OPERAND,     // "Error: illegal operand ..."
    SRC_BAD_NUMBER       // "Error: illegal number ..."
};

struct sSourceLine {
    unsigned nKind;
    char szMnemonic[18];  // dictionary key (with " i" for the indirect forms) or number text
    char szOperand[6];    // first two characters of the operand token
    unsigned nOperand;
};

typedef unsigned (*tContainsFn)(void* pContext, const char* szKey);

// Classifies one source line (already cut to 95 characters). An
// SRC_INSTRUCTION still has to pass its handler's own operand check.
void ParseSourceLine(const char* szLine, tContainsFn pfnContains, void* pContext,
                     sSourceLine& rOut);

// Reading the texts of the graph dialogs' fields: whole numbers, single
// numbers and the point lists typed one point per line. Plain C++.
#pragma once
#include <cstdint>

struct sLostValues;

// The whole text (spaces and tabs around it allowed) is one unsigned whole
// number that fits 32 bits. 1/0.
unsigned ReadUnsignedField(const char* szText, std::uint32_t* pnValue);
// The same for a whole number with an optional sign.
unsigned ReadIntField(const char* szText, long* pnValue);
// The whole text is one number (spaces and tabs around it allowed) and it
// fits a float: "1.5x" and "2e" are refused.
unsigned ReadFloatField(const char* szText, float* pfValue);

// Only the first 80 characters of a point line are read.
constexpr unsigned kPointLineChars = 80;

// One point line. Without x: one number, then only spaces and tabs. With x:
// a number directly followed by a comma, space or tab, then spaces, tabs and
// at most one comma in all, a second number, then only spaces and tabs.
// Other lines are not points (0). A written infinity or NaN is no number; a
// number beyond what a float holds is taken as the float makes it (0 or
// infinite).
unsigned ReadPointLine(const char* szLine, unsigned bWithX, float* pfX, float* pfY);

// Points of a text of lines ("\n" or "\r\n" ends a line). The arrays are
// allocated here (release with delete[]; pfX stays null without x) and the
// number of points is returned; 0 points leave both null. *pbOk is 0 only
// when the memory for the arrays could not be had. A number beyond what a
// float holds is taken as the float makes it (0 or infinite) and counted in
// *pLost with its line (from 1), when given.
std::uint32_t ReadPointLines(const char* szText, unsigned bWithX, float** ppfX, float** ppfY,
                             unsigned* pbOk, sLostValues* pLost = nullptr);

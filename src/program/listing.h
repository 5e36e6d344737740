// The program listing box as program memory sees it: line operations on
// listing-line indexes, each harmless when the box does not exist (its
// creation can fail, and then the program has no source form to edit).
#pragma once
#include <string>

class cEditBox;

unsigned ListingLineCount(cEditBox* pBox);
// Line n into szBuffer (at most nSize - 3 characters, then "\r\n").
unsigned ListingGetLine(cEditBox* pBox, unsigned nLine, char* szBuffer, unsigned nSize);
unsigned ListingInsert(cEditBox* pBox, unsigned nLine, const char* szText);
unsigned ListingReplace(cEditBox* pBox, unsigned nLine, const char* szText);
unsigned ListingDelete(cEditBox* pBox, unsigned nLine);
unsigned ListingHighlight(cEditBox* pBox, unsigned nLine);
void ListingSetText(cEditBox* pBox, const char* szText);
// The whole text with "\r\n" line ends; returns the length the box reported.
unsigned ListingGetText(cEditBox* pBox, std::string& sText);

// The program listing box as program memory sees it: line operations on
// listing-line indexes, each harmless when the box does not exist (its
// creation can fail, and then the program has no source form to edit).
#pragma once

class cEditBox;

unsigned ListingLineCount(cEditBox* pBox);
// Line n into szBuffer (at most nSize - 3 characters, then "\r\n").
unsigned ListingGetLine(cEditBox* pBox, unsigned nLine, char* szBuffer, unsigned nSize);
unsigned ListingInsert(cEditBox* pBox, unsigned nLine, const char* szText);
unsigned ListingReplace(cEditBox* pBox, unsigned nLine, const char* szText);
unsigned ListingDelete(cEditBox* pBox, unsigned nLine);
unsigned ListingHighlight(cEditBox* pBox, unsigned nLine);
void ListingSetText(cEditBox* pBox, const char* szText);
// A copy of the whole text with "\r\n" line ends, in a buffer taken under
// the retry rule (release with delete[]): the length the box reported and
// the characters copied. Null without a box or after Cancel.
char* ListingCopyText(cEditBox* pBox, unsigned& rnReported, unsigned& rnCopied);

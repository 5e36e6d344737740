/*
 * Passes line edits, highlighting and whole-text transfers on to the listing's edit box, and
 * answers for a missing box with 0, an empty string, a null copy or no action, so that program
 * memory need not test for one.
 */
#include "program/listing.h"

#include "wintk/alloc.h"
#include "wintk/editbox.h"

unsigned ListingLineCount(cEditBox* pBox)
{
    return pBox ? pBox->GetLineCount() : 0;
}

unsigned ListingGetLine(cEditBox* pBox, unsigned nLine, char* szBuffer, unsigned nSize)
{
    if (!pBox) {
        if (nSize) szBuffer[0] = '\0';
        return 0;
    }
    return pBox->GetLine(nLine, szBuffer, nSize);
}

unsigned ListingInsert(cEditBox* pBox, unsigned nLine, const char* szText)
{
    return pBox ? pBox->InsertAtLine(nLine, szText) : 0;
}

unsigned ListingReplace(cEditBox* pBox, unsigned nLine, const char* szText)
{
    return pBox ? pBox->ReplaceLine(nLine, szText) : 0;
}

unsigned ListingDelete(cEditBox* pBox, unsigned nLine)
{
    return pBox ? pBox->DeleteLine(nLine) : 0;
}

unsigned ListingHighlight(cEditBox* pBox, unsigned nLine)
{
    return pBox ? pBox->HighlightLines(nLine, 1) : 0;
}

void ListingSetText(cEditBox* pBox, const char* szText)
{
    if (pBox) pBox->SetText(szText);
}

char* ListingCopyText(cEditBox* pBox, unsigned& rnReported, unsigned& rnCopied)
{
    // Cleared first so that both counts are defined on the null returns too. KeepProgramForUndo
    // and RenumberListing treat null with an existing box as Cancel and give up.
    rnReported = rnCopied = 0;
    if (!pBox) return nullptr;
    rnReported = pBox->GetTextLength();
    char* szText = NewArrayRetry<char>((std::size_t)rnReported + 1);
    if (!szText) return nullptr;
    rnCopied = pBox->GetText(szText, rnReported + 1);
    return szText;
}

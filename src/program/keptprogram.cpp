// The program memory that CLEAR PRGM, New or Open replaced, kept so that
// Edit > Undo can bring it back.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/vantel.h"
#include "program/listing.h"
#include "wintk/textcopy.h"

struct sKeptProgram {
    ProgLine aLines[PROG_LINES];
    std::string sListing;
    char szFileName[260];
    unsigned bLatin1File;
    unsigned nCurLine;
};

void cVantel::KeepProgramForUndo()
{
    auto p = std::make_shared<sKeptProgram>();
    std::memcpy(p->aLines, m_aProgLine, sizeof m_aProgLine);
    unsigned nReported = 0, nCopied = 0;
    char* szText = ListingCopyText(m_pProgList, nReported, nCopied);
    if (!szText && m_pProgList) return;   // no copy to keep (Cancel at the memory question)
    p->sListing.assign(szText ? szText : "", szText ? nCopied : 0);
    delete[] szText;
    CopyCut(p->szFileName, sizeof p->szFileName, m_szFileName);
    p->bLatin1File = m_bLatin1File;
    p->nCurLine = m_nCurLine;
    // An untitled empty program loses nothing; what was kept before stays.
    std::string sEmpty = "00\r\n";
    for (unsigned k = 1; k < PROG_LINES; ++k) {
        char szLine[16];
        std::snprintf(szLine, sizeof szLine, "%02u R/S\r\n", k);
        sEmpty += szLine;
    }
    if (!m_szFileName[0] && p->sListing == sEmpty) return;
    m_pKeptProgram = std::move(p);
}

unsigned cVantel::UndoProgramReplacement()
{
    if (!m_pKeptProgram) return 0;
    std::shared_ptr<sKeptProgram> p = std::move(m_pKeptProgram);
    // The undo replaces program memory too: a second one goes back.
    KeepProgramForUndo();
    EndEntry();
    m_szKeystrokes[0] = '\0';
    std::memcpy(m_aProgLine, p->aLines, sizeof m_aProgLine);
    ListingSetText(m_pProgList, p->sListing.c_str());
    CopyCut(m_szFileName, sizeof m_szFileName, p->szFileName);
    m_bLatin1File = p->bLatin1File;
    m_nCurLine = p->nCurLine < PROG_LINES ? p->nCurLine : 0;
    m_nRetDepth = 0;
    // It no longer matches what its file (if any) holds since the replacement.
    m_bModified = 1;
    UpdateFileNameStatus();
    HighlightProgLine(m_nCurLine);
    PaintDisplay();
    return 1;
}

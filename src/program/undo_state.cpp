// What an undo step holds of the calculator, taken and put back.
#include <cstring>

#include "engine/vantel.h"
#include "program/listing.h"
#include "program/undo_history.h"
#include "wintk/textcopy.h"

cUndoHistory& cVantel::History()
{
    if (!m_pHistory) m_pHistory = std::make_shared<cUndoHistory>();
    return *m_pHistory;
}

unsigned cVantel::CaptureUndoState(sUndoState& r) const
{
    if (!CaptureState(r.st)) return 0;
    r.sMantissa = m_szMantissa;
    r.sExponent = m_szExponent;
    for (unsigned k = 0; k < 4; ++k) r.adEntryStack[k] = m_adEntryStack[k];
    r.bEntryStackLift = m_bEntryStackLift;
    r.sLastOp = m_szLastOp;
    r.sDisplay = m_szDisplay;
    r.sXText = m_szX;
    unsigned nReported = 0, nCopied = 0;
    if (char* sz = ListingCopyText(m_pRegList, nReported, nCopied)) {
        r.sRegListing.assign(sz, nCopied);
        delete[] sz;
    } else if (m_pRegList) {
        return 0;
    }
    return 1;
}

void cVantel::ApplyUndoState(const sUndoState& r)
{
    // Program memory is only rewritten when it differs: the listing keeps
    // its place otherwise.
    sCalcState now;
    const unsigned bSameProgram = CaptureState(now) && now.aProgram == r.st.aProgram &&
                                  now.sFileName == r.st.sFileName && now.nCurLine == r.st.nCurLine &&
                                  now.bModified == r.st.bModified && now.bLatin1File == r.st.bLatin1File;
    if (!bSameProgram) {
        if (!ApplyState(r.st)) return;
    } else {
        // The same program, so only the numbers and modes change.
        EndEntry();
        m_szKeystrokes[0] = '\0';
        ApplyNumbersAndModes(r.st);
    }
    // A number that was being keyed goes on where it was.
    CopyCut(m_szMantissa, sizeof m_szMantissa, r.sMantissa.c_str());
    CopyCut(m_szExponent, sizeof m_szExponent, r.sExponent.c_str());
    for (unsigned k = 0; k < 4; ++k) {
        m_adEntryStack[k] = r.adEntryStack[k];
        FormatNumber(m_adEntryStack[k], m_aszEntryStack[k]);
    }
    m_bEntryStackLift = r.bEntryStackLift;
    CopyCut(m_szX, sizeof m_szX, r.sXText.c_str());
    if (!r.sRegListing.empty()) ListingSetText(m_pRegList, r.sRegListing.c_str());
    CopyCut(m_szLastOp, sizeof m_szLastOp, r.sLastOp.c_str());
    if (!m_bProgMode) CopyCut(m_szDisplay, sizeof m_szDisplay, r.sDisplay.c_str());
    // An error text is shown again as a plain X: the error itself is over.
    if (std::strncmp(m_szDisplay, "Error", 5) == 0) CopyCut(m_szDisplay, sizeof m_szDisplay, m_szX);
    m_nKeyedNumberLine = 0;
}

namespace {
unsigned IsEmptyProgram(const sCalcState& st)
{
    for (const std::string& s : st.aProgram)
        if (s != "R/S") return 0;
    return 1;
}
}  // namespace

unsigned cVantel::UnsavedProgramInHistory(sUndoState& rOut) const
{
    if (!m_pHistory) return 0;
    sCalcState now;
    CaptureState(now);
    // Redo copies are newer than undo copies; within each the newest first.
    for (unsigned bRedo : {1u, 0u}) {
        std::string sWhy;
        cUndoHistory copy = *m_pHistory;
        sUndoState current, st;
        while (bRedo ? copy.Redo(current, st) : copy.Undo(current, st)) {
            if (st.st.bModified && !IsEmptyProgram(st.st) && st.st.aProgram != now.aProgram) {
                rOut = st;
                return 1;
            }
        }
    }
    return 0;
}

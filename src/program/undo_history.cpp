/*
 * Keeps two lists of calculator states and moves steps between them: Push adds to the undo list
 * and empties the redo list, while Undo and Redo take the newest step of one list and put the
 * caller's current state on the other under the same label. Trim bounds the lists by dropping old
 * undo steps. Write turns both lists into keyed lines and byte-counted blocks, and Read takes them
 * back in the same order through cReader, so WriteStep and ReadStep have to change together.
 */
#include "program/undo_history.h"

#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

// Read compares the whole first line with this text, so a changed number turns away the files
// written before.
const char g_szHeader[] = "vantel-history 1";

// Compares bits, not values: 0.0 and -0.0 count as different, and a NaN equals its own copy.
unsigned SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An estimate for Trim, made of the struct, the label, the registers listing and the program
// lines. The short entry and display texts are not added. Trim adds and subtracts the same figure
// for a step, so its running total stays consistent.
std::size_t SizeOf(const sUndoStep& r)
{
    std::size_t n = sizeof r + r.sLabel.size() + r.state.sRegListing.size();
    for (const std::string& s : r.state.st.aProgram) n += s.size() + sizeof s;
    return n;
}

// Without a precision, to_chars gives the shortest text that from_chars reads back to the same
// double, whatever the locale: 0.1 becomes "0.1".
std::string NumberText(double d)
{
    char sz[64];
    std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, d);
    return std::string(sz, r.ptr);
}

// Texts of one line: no line end may get in.
std::string OneLine(const std::string& s)
{
    std::string sOut = s;
    for (char& c : sOut)
        if (c == '\n' || c == '\r') c = ' ';
    return sOut;
}

// The number has to fill the whole text: "1.5x" fails because r.ptr stops at the x.
bool ParseNumber(const std::string& s, double& d)
{
    if (s.empty()) return false;
    std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), d);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Eight digits at most, and no sign. nMax is checked here, before a caller loops over the count or
// takes that many bytes.
bool ParseCount(const std::string& s, std::size_t nMax, std::size_t& n)
{
    if (s.empty() || s.size() > 8) return false;
    std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && n <= nMax;
}

// Walks over the caller's buffer without copying it, so the buffer has to outlive the reader. m_p
// only moves forward and never passes m_pEnd.
class cReader {
public:
    cReader(const char* p, std::size_t n) : m_p(p), m_pEnd(p + n) {}
    bool Line(std::string& s)
    {
        const char* pNl = static_cast<const char*>(std::memchr(m_p, '\n', (std::size_t)(m_pEnd - m_p)));
        // A last line without its '\n' is refused, so a text cut off in mid-line does not pass for
        // a whole one.
        if (!pNl) return false;
        s.assign(m_p, pNl);
        if (!s.empty() && s.back() == '\r') s.pop_back();
        m_p = pNl + 1;
        return true;
    }
    // The value after "key ".
    bool Field(const char* szKey, std::string& sValue)
    {
        std::string s;
        const std::size_t n = std::strlen(szKey);
        // The line is used up even when the key does not match, so a failed Field cannot be tried
        // again with another key. An empty value still needs its blank: "step " gives "".
        if (!Line(s) || s.size() < n + 1 || s.compare(0, n, szKey) != 0 || s[n] != ' ') return false;
        sValue = s.substr(n + 1);
        return true;
    }
    bool Bytes(std::size_t n, const char*& p)
    {
        // Compares n with what remains instead of adding it to m_p first, which could form a
        // pointer beyond the buffer.
        if ((std::size_t)(m_pEnd - m_p) < n) return false;
        p = m_p;
        m_p += n;
        return true;
    }
    bool AtEnd() const { return m_p == m_pEnd; }

private:
    const char* m_p;
    const char* m_pEnd;
};

void WriteStep(std::string& s, const sUndoStep& r)
{
    const sUndoState& u = r.state;
    s += "step " + OneLine(r.sLabel) + '\n';
    s += "lastop " + OneLine(u.sLastOp) + '\n';
    s += "display " + OneLine(u.sDisplay) + '\n';
    s += "xtext " + OneLine(u.sXText) + '\n';
    s += "mantissa " + OneLine(u.sMantissa) + '\n';
    s += "exponent " + OneLine(u.sExponent) + '\n';
    s += "entrystack";
    for (double d : u.adEntryStack) s += ' ' + NumberText(d);
    s += ' ' + std::to_string(u.bEntryStackLift ? 1 : 0) + '\n';
    // The listing has line ends of its own, so its length goes ahead and its bytes follow
    // unchanged. No '\n' is added after them: the "state" key starts at the very next byte.
    s += "registers " + std::to_string(u.sRegListing.size()) + '\n' + u.sRegListing;
    const std::string sState = WriteStateText(u.st);
    s += "state " + std::to_string(sState.size()) + '\n';
    s += sState;
}

bool ReadStep(cReader& in, sUndoStep& r, std::string& sWhy)
{
    std::string sValue;
    sUndoState& u = r.state;
    if (!in.Field("step", r.sLabel) || !in.Field("lastop", u.sLastOp) || !in.Field("display", u.sDisplay) ||
        !in.Field("xtext", u.sXText) || u.sXText.size() > 17 ||
        !in.Field("mantissa", u.sMantissa) || !in.Field("exponent", u.sExponent) ||
        u.sMantissa.size() > 12 || u.sExponent.size() > 5 || u.sLastOp.size() > 10 || u.sDisplay.size() > 20) {
        sWhy = "a step is damaged";
        return false;
    }
    if (!in.Field("entrystack", sValue)) {
        sWhy = "a step is damaged";
        return false;
    }
    std::size_t nPos = 0;
    // Four numbers and the lift flag. In "0 0 1.5 2 1" parts 0 to 3 must each be followed by a
    // blank and part 4 must end the line, so a missing or a sixth part is refused.
    for (unsigned k = 0; k < 5; ++k) {
        std::size_t nEnd = sValue.find(' ', nPos);
        std::string sPart = sValue.substr(nPos, nEnd == std::string::npos ? std::string::npos : nEnd - nPos);
        if ((k < 4 && (nEnd == std::string::npos || !ParseNumber(sPart, u.adEntryStack[k]))) ||
            (k == 4 && nEnd != std::string::npos) || (k == 4 && sPart != "0" && sPart != "1")) {
            sWhy = "a step's entry stack is damaged";
            return false;
        }
        if (k == 4) u.bEntryStackLift = sPart == "1";
        // After the last part nEnd is npos and this wraps to 0, which is not used because the loop
        // ends there.
        nPos = nEnd + 1;
    }
    std::size_t nBytes = 0;
    const char* p = nullptr;
    if (!in.Field("registers", sValue) || !ParseCount(sValue, 1u << 16, nBytes) || !in.Bytes(nBytes, p)) {
        sWhy = "the file is cut short";
        return false;
    }
    u.sRegListing.assign(p, nBytes);
    if (!in.Field("state", sValue) || !ParseCount(sValue, MAX_STATE_BYTES, nBytes) || !in.Bytes(nBytes, p)) {
        sWhy = "the file is cut short";
        return false;
    }
    std::string sStateWhy;
    if (!ReadStateText(p, nBytes, u.st, sStateWhy)) {
        sWhy = "a step's state is damaged (" + sStateWhy + ")";
        return false;
    }
    return true;
}

}  // namespace

// Gives a copy of a the entry fields and both lift flags of b, so that SameUndoState finds only
// the other differences.
unsigned SameApartFromEntry(const sUndoState& a, const sUndoState& b)
{
    sUndoState x = a;
    x.sMantissa = b.sMantissa;
    x.sExponent = b.sExponent;
    for (unsigned k = 0; k < 4; ++k) x.adEntryStack[k] = b.adEntryStack[k];
    x.bEntryStackLift = b.bEntryStackLift;
    x.st.bStackLift = b.st.bStackLift;
    return SameUndoState(x, b);
}

unsigned SameUndoState(const sUndoState& a, const sUndoState& b)
{
    const sCalcState& x = a.st;
    const sCalcState& y = b.st;
    if (!SameBits(x.dX, y.dX) || !SameBits(x.dY, y.dY) || !SameBits(x.dZ, y.dZ) || !SameBits(x.dT, y.dT) ||
        !SameBits(x.dLastX, y.dLastX))
        return 0;
    for (unsigned k = 0; k < 30; ++k)
        if (!SameBits(x.adReg[k], y.adReg[k])) return 0;
    for (unsigned k = 0; k < 4; ++k)
        if (!SameBits(a.adEntryStack[k], b.adEntryStack[k])) return 0;
    return x.nDispMode == y.nDispMode && x.nDigits == y.nDigits && x.nAngleMode == y.nAngleMode &&
           x.bStackLift == y.bStackLift && x.nCurLine == y.nCurLine && x.sFileName == y.sFileName &&
           x.bModified == y.bModified && x.bLatin1File == y.bLatin1File && x.aProgram == y.aProgram &&
           a.sMantissa == b.sMantissa && a.sExponent == b.sExponent && a.bEntryStackLift == b.bEntryStackLift;
}

void cUndoHistory::Push(const std::string& sLabel, sUndoState before)
{
    m_aUndo.push_back(sUndoStep{sLabel, std::move(before)});
    // The redo steps led on from the state that this new step has just changed.
    m_aRedo.clear();
    Trim();
}

const std::string& cUndoHistory::UndoLabel() const
{
    // A reference is returned, so the empty text has to outlive the call. A label from the list is
    // good only until that step is moved or removed.
    static const std::string s_sNone;
    return m_aUndo.empty() ? s_sNone : m_aUndo.back().sLabel;
}

const std::string& cUndoHistory::RedoLabel() const
{
    static const std::string s_sNone;
    return m_aRedo.empty() ? s_sNone : m_aRedo.back().sLabel;
}

// current comes by value, so rOut may be the same object the caller passed for it.
unsigned cUndoHistory::Undo(sUndoState current, sUndoState& rOut)
{
    if (m_aUndo.empty()) return 0;
    sUndoStep step = std::move(m_aUndo.back());
    m_aUndo.pop_back();
    rOut = std::move(step.state);
    m_aRedo.push_back(sUndoStep{std::move(step.sLabel), std::move(current)});
    return 1;
}

unsigned cUndoHistory::Redo(sUndoState current, sUndoState& rOut)
{
    if (m_aRedo.empty()) return 0;
    sUndoStep step = std::move(m_aRedo.back());
    m_aRedo.pop_back();
    rOut = std::move(step.state);
    m_aUndo.push_back(sUndoStep{std::move(step.sLabel), std::move(current)});
    Trim();
    return 1;
}

void cUndoHistory::Clear()
{
    m_aUndo.clear();
    m_aRedo.clear();
}

void cUndoHistory::Trim()
{
    // The oldest steps go first; the newest is always kept.
    std::size_t nBytes = 0;
    for (const sUndoStep& r : m_aUndo) nBytes += SizeOf(r);
    for (const sUndoStep& r : m_aRedo) nBytes += SizeOf(r);
    // Only undo steps are dropped, and one is kept even if the lists are still above a bound. With
    // 150 undo and 100 redo steps the 50 oldest undo steps go, or more if the bytes ask for it.
    while (m_aUndo.size() > 1 && (m_aUndo.size() + m_aRedo.size() > kMaxSteps || nBytes > kMaxBytes)) {
        nBytes -= SizeOf(m_aUndo.front());
        m_aUndo.pop_front();
    }
}

std::string cUndoHistory::Write() const
{
    std::string s = g_szHeader;
    s += '\n';
    s += "undo " + std::to_string(m_aUndo.size()) + '\n';
    for (const sUndoStep& r : m_aUndo) WriteStep(s, r);
    s += "redo " + std::to_string(m_aRedo.size()) + '\n';
    for (const sUndoStep& r : m_aRedo) WriteStep(s, r);
    s += "end\n";
    return s;
}

unsigned cUndoHistory::Read(const char* pData, std::size_t nSize, std::string& sWhy)
{
    if (std::memchr(pData, '\0', nSize)) {
        sWhy = "the file is not text";
        return 0;
    }
    cReader in(pData, nSize);
    std::string sLine, sValue;
    if (!in.Line(sLine) || sLine != g_szHeader) {
        sWhy = sLine.compare(0, 15, "vantel-history ") == 0 ? "it was written by another version"
                                                           : "it is not an undo history";
        return 0;
    }
    // Filled aside, so that damage found in the last step still leaves the present history
    // untouched.
    std::deque<sUndoStep> aLists[2];
    const char* const aszKeys[] = {"undo", "redo"};
    for (unsigned n = 0; n < 2; ++n) {
        std::size_t nCount = 0;
        if (!in.Field(aszKeys[n], sValue) || !ParseCount(sValue, kMaxSteps, nCount)) {
            sWhy = std::string("bad ") + aszKeys[n] + " line";
            return 0;
        }
        for (std::size_t k = 0; k < nCount; ++k) {
            sUndoStep step;
            if (!ReadStep(in, step, sWhy)) return 0;
            aLists[n].push_back(std::move(step));
        }
    }
    if (!in.Line(sLine) || sLine != "end" || !in.AtEnd()) {
        sWhy = "the file does not end as it should";
        return 0;
    }
    m_aUndo = std::move(aLists[0]);
    m_aRedo = std::move(aLists[1]);
    // Each list was allowed kMaxSteps on its own, so the two together can exceed the common bound
    // until here.
    Trim();
    return 1;
}

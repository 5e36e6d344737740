/*
 * Turns a calculator state into a line-based text and back. Writing emits a header, then one "key
 * value" line per field in a fixed order, then the counted program and tape lines and a closing
 * "end". Reading takes the lines in exactly that order through one forward-only reader, so a field
 * added, dropped or moved on one side must change on the other too. The result is built in a local
 * state and handed over only after the last check, so a refused text leaves the caller's state as
 * it was and gives a reason instead.
 */
#include "program/calcstate.h"

#include <charconv>
#include <cstring>
#include <system_error>

#include "program/sourceline.h"

namespace {

const char g_szHeader[] = "vantel-memory 1";
const char* const g_aszDispModes[] = {"FIX", "SCI", "ENG"};
const char* const g_aszAngleModes[] = {"RAD", "DEG", "GRD"};
const char* const g_aszStack[] = {"x", "y", "z", "t", "lastx"};

// The shortest text that reads back as exactly the same double, with a point whatever the locale,
// so 0.1 is written as "0.1" and a save and load loses no digits.
std::string NumberText(double d)
{
    char sz[64];
    std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, d);
    return std::string(sz, r.ptr);
}

// A file name may hold any byte but the line end.
std::string Escape(const std::string& s)
{
    // The name must stay on one line, and a bare "\r" at its end would be stripped by the reader.
    // The backslash is doubled so that a name holding a real backslash followed by "n" does not
    // come back as a line end.
    std::string sOut;
    for (char c : s) {
        if (c == '\\') sOut += "\\\\";
        else if (c == '\n') sOut += "\\n";
        else if (c == '\r') sOut += "\\r";
        else sOut += c;
    }
    return sOut;
}

class cStateReader {
public:
    cStateReader(const char* p, std::size_t n) : m_p(p), m_pEnd(p + n) {}

    // The next line without its "\n"; false at the end or before a cut line.
    bool Line(std::string& s)
    {
        // Only a line closed by "\n" counts, so a final "end" without one is reported as cut
        // short. The position moves only on success.
        const char* pNl = static_cast<const char*>(std::memchr(m_p, '\n', (std::size_t)(m_pEnd - m_p)));
        if (!pNl) return false;
        s.assign(m_p, pNl);
        // A file that went through a CR LF editor or transfer (once or more)
        // reads the same, and what is read back is written without them.
        while (!s.empty() && s.back() == '\r') s.pop_back();
        m_p = pNl + 1;
        return true;
    }
    bool AtEnd() const { return m_p == m_pEnd; }

private:
    const char* m_p;
    const char* m_pEnd;
};

bool ParseNumber(const std::string& s, double& d)
{
    // The whole text must be the number: "1.5x", a leading blank or "+", and a value beyond the
    // range of a double are all refused.
    if (s.empty()) return false;
    std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), d);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseUnsigned(const std::string& s, unsigned nMax, unsigned& n)
{
    // Three digits at most, so the conversion cannot overflow before the comparison with nMax.
    if (s.empty() || s.size() > 3) return false;
    std::from_chars_result r = std::from_chars(s.data(), s.data() + s.size(), n);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && n <= nMax;
}

// The value of "key value" when the line starts with that key.
bool Field(const std::string& sLine, const std::string& sKey, std::string& sValue)
{
    // The blank after the key is part of the match, so "reg 1" does not accept the line "reg 10
    // 5". An empty value is allowed, as an empty file name needs it.
    if (sLine.size() < sKey.size() + 1 || sLine.compare(0, sKey.size(), sKey) != 0 || sLine[sKey.size()] != ' ')
        return false;
    sValue = sLine.substr(sKey.size() + 1);
    return true;
}

bool Choice(const std::string& s, const char* const* aszNames, unsigned nCount, unsigned& n)
{
    // On failure n is left at nCount, which is no valid index; callers must then drop the result.
    for (n = 0; n < nCount; ++n)
        if (s == aszNames[n]) return true;
    return false;
}

bool Unescape(const std::string& s, std::string& sOut)
{
    sOut.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            sOut += s[i];
            continue;
        }
        // A backslash as the last character has nothing to escape, and an unknown escape is
        // refused rather than kept.
        if (++i == s.size()) return false;
        if (s[i] == '\\') sOut += '\\';
        else if (s[i] == 'n') sOut += '\n';
        else if (s[i] == 'r') sOut += '\r';
        else return false;
    }
    return true;
}

}  // namespace

std::string WriteStateText(const sCalcState& r)
{
    std::string s = g_szHeader;
    s += '\n';
    const double adStack[] = {r.dX, r.dY, r.dZ, r.dT, r.dLastX};
    for (unsigned k = 0; k < 5; ++k) s += std::string(g_aszStack[k]) + ' ' + NumberText(adStack[k]) + '\n';
    for (unsigned k = 0; k < 30; ++k) s += "reg " + std::to_string(k) + ' ' + NumberText(r.adReg[k]) + '\n';
    // Modes out of range fall back to FIX here and DEG below, and the digits are reduced to one,
    // because the reader accepts only known names and a single digit.
    s += std::string("display ") + g_aszDispModes[r.nDispMode < 3 ? r.nDispMode : 0] + ' ' +
         std::to_string(r.nDigits % 10) + '\n';
    s += std::string("angle ") + g_aszAngleModes[r.nAngleMode < 3 ? r.nAngleMode : 1] + '\n';
    s += "stacklift " + std::to_string(r.bStackLift ? 1 : 0) + '\n';
    s += "line " + std::to_string(r.nCurLine) + '\n';
    s += "file " + Escape(r.sFileName) + '\n';
    s += "modified " + std::to_string(r.bModified ? 1 : 0) + '\n';
    s += std::string("encoding ") + (r.bLatin1File ? "latin-1" : "utf-8") + '\n';
    s += "program " + std::to_string(r.aProgram.size()) + '\n';
    for (const std::string& sLine : r.aProgram) s += sLine + '\n';
    // An empty tape writes no section at all; the reader refuses "tape 0".
    if (!r.aTape.empty()) {
        s += "tape " + std::to_string(r.aTape.size()) + '\n';
        for (const std::string& sLine : r.aTape) s += sLine + '\n';
    }
    s += "end\n";
    return s;
}

unsigned ReadStateText(const char* pData, std::size_t nSize, sCalcState& rOut, std::string& sWhy)
{
    if (nSize > MAX_STATE_BYTES) {
        sWhy = "the file is too long";
        return 0;
    }
    if (std::memchr(pData, '\0', nSize)) {
        sWhy = "the file is not text";
        return 0;
    }
    cStateReader in(pData, nSize);
    sCalcState st;
    std::string sLine, sValue;
    // Both helpers return 0 so that a check can fail in one statement. Bad quotes at most 40 bytes
    // of the line read last, which it sees by reference.
    auto Cut = [&] {
        sWhy = "the file is cut short";
        return 0u;
    };
    auto Bad = [&](const char* szWhat) {
        sWhy = std::string("bad ") + szWhat + " line: \"" + sLine.substr(0, 40) + "\"";
        return 0u;
    };

    if (!in.Line(sLine)) return Cut();
    if (sLine != g_szHeader) {
        sWhy = sLine.compare(0, 14, "vantel-memory ") == 0 ? "it was written by another version"
                                                           : "it is not a memory file";
        return 0;
    }
    double* apStack[] = {&st.dX, &st.dY, &st.dZ, &st.dT, &st.dLastX};
    for (unsigned k = 0; k < 5; ++k) {
        if (!in.Line(sLine)) return Cut();
        if (!Field(sLine, g_aszStack[k], sValue) || !ParseNumber(sValue, *apStack[k])) return Bad(g_aszStack[k]);
    }
    for (unsigned k = 0; k < 30; ++k) {
        if (!in.Line(sLine)) return Cut();
        std::string sKey = "reg " + std::to_string(k);
        if (!Field(sLine, sKey, sValue) || !ParseNumber(sValue, st.adReg[k])) return Bad("register");
    }
    if (!in.Line(sLine)) return Cut();
    // The value is exactly three letters, a blank and one digit: "FIX 4" has size 5, its blank at
    // index 3 and its digit at index 4.
    if (!Field(sLine, "display", sValue) || sValue.size() != 5 || sValue[3] != ' ' ||
        !Choice(sValue.substr(0, 3), g_aszDispModes, 3, st.nDispMode) ||
        !ParseUnsigned(sValue.substr(4), 9, st.nDigits))
        return Bad("display");
    if (!in.Line(sLine)) return Cut();
    if (!Field(sLine, "angle", sValue) || !Choice(sValue, g_aszAngleModes, 3, st.nAngleMode)) return Bad("angle");
    if (!in.Line(sLine)) return Cut();
    if (!Field(sLine, "stacklift", sValue) || !ParseUnsigned(sValue, 1, st.bStackLift)) return Bad("stacklift");
    if (!in.Line(sLine)) return Cut();
    if (!Field(sLine, "line", sValue) || !ParseUnsigned(sValue, 98, st.nCurLine)) return Bad("line");
    if (!in.Line(sLine)) return Cut();
    if (!Field(sLine, "file", sValue) || !Unescape(sValue, st.sFileName) || st.sFileName.size() > 259)
        return Bad("file");
    if (!in.Line(sLine)) return Cut();
    if (!Field(sLine, "modified", sValue) || !ParseUnsigned(sValue, 1, st.bModified)) return Bad("modified");
    if (!in.Line(sLine)) return Cut();
    if (!Field(sLine, "encoding", sValue) || (sValue != "utf-8" && sValue != "latin-1")) return Bad("encoding");
    st.bLatin1File = sValue == "latin-1";
    if (!in.Line(sLine)) return Cut();
    // Six digits at most keep the count within an unsigned. An empty value needs its own test,
    // since it would otherwise pass as 0, which is a valid count here.
    unsigned nLines = 0;
    if (!Field(sLine, "program", sValue) || sValue.empty() || sValue.size() > 6 ||
        std::from_chars(sValue.data(), sValue.data() + sValue.size(), nLines).ptr != sValue.data() + sValue.size())
        return Bad("program");
    // The count alone decides where the listing ends, so a program line reading "end" or "tape 3"
    // is taken as text. Lines are added as they arrive, so a count larger than the file ends as
    // cut short without reserving memory for it.
    for (unsigned k = 0; k < nLines; ++k) {
        if (!in.Line(sLine)) return Cut();
        // The listing holds UTF-8 lines of at most the characters a file
        // line is read with.
        if (!IsValidUtf8(sLine.data(), sLine.size()) || CutUtf8(sLine, MAX_SOURCE_CHARS) != sLine)
            return Bad("program");
        st.aProgram.push_back(sLine);
    }
    if (!in.Line(sLine)) return Cut();
    // The tape's section, which files of earlier versions do not have.
    if (Field(sLine, "tape", sValue)) {
        // Stays 0 for an empty value, which the test for 0 then refuses.
        unsigned nTape = 0;
        if (sValue.size() > 4 ||
            std::from_chars(sValue.data(), sValue.data() + sValue.size(), nTape).ptr != sValue.data() + sValue.size() ||
            nTape == 0 || nTape > 1000)
            return Bad("tape");
        for (unsigned k = 0; k < nTape; ++k) {
            if (!in.Line(sLine)) return Cut();
            if (sLine.size() > 80 || !IsValidUtf8(sLine.data(), sLine.size()) || sLine.find('\r') != std::string::npos)
                return Bad("tape");
            st.aTape.push_back(sLine);
        }
        // The line read before was the tape's heading, so the next one is needed for the "end"
        // check; without a tape that line is already in sLine.
        if (!in.Line(sLine)) return Cut();
    }
    if (sLine != "end") return Bad("end");
    if (!in.AtEnd()) {
        sWhy = "there is text after its end";
        return 0;
    }
    rOut = std::move(st);
    return 1;
}

/*
 * Turns doubles into plain text and pasted text back into doubles, independent of the process
 * locale. Parsing first reduces the text to ASCII, trims it and splits it into sign, mantissa and
 * exponent. It then settles which separator is the decimal one, checks the grouping of the integer
 * part and rebuilds a clean number with a decimal point for the C library to convert. A text that
 * breaks a rule on the way gives 0 and leaves the caller's value untouched.
 */
#include "engine/clipnumber.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

// Pasted texts longer than this are no number anyone keyed.
constexpr std::size_t MAX_PASTE_CHARS = 100;

// The UTF-8 blanks and minus that stand for ASCII ones.
bool Normalise(const std::string& s, std::string& sOut)
{
    sOut.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) {
            sOut += (char)c;
            continue;
        }
        // compare stops at the end of the string, so a sequence cut short there does not match and
        // the text is refused.
        auto Is = [&](const char* szSeq, std::size_t n) { return s.compare(i, n, szSeq) == 0; };
        if (Is("\xC2\xA0", 2)) {                                       // no-break space
            sOut += ' ';
            // Skips the rest of the sequence; the loop's own increment takes its first byte.
            i += 1;
        } else if (Is("\xE2\x80\xAF", 3) || Is("\xE2\x80\x89", 3)) {   // narrow and thin spaces
            sOut += ' ';
            i += 2;
        } else if (Is("\xE2\x88\x92", 3)) {                            // minus sign
            sOut += '-';
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits in groups of three after a first group of one to three, all
// separated by the one character cGroup.
bool Ungroup(const std::string& s, char cGroup, std::string& sDigits)
{
    sDigits.clear();
    std::size_t nGroup = 0;
    unsigned bGrouped = 0;
    for (char c : s) {
        if (IsDigit(c)) {
            sDigits += c;
            ++nGroup;
            continue;
        }
        // Checks the group just ended: the first may have one to three digits, later ones exactly
        // three, so "1,234,567" passes and "1234,567" does not.
        if (c != cGroup || nGroup == 0 || nGroup > 3 || (bGrouped && nGroup != 3)) return false;
        bGrouped = 1;
        nGroup = 0;
    }
    // The last group has no separator after it and is checked here. Without separators any number
    // of digits passes, even none, so the caller must test for empty digits.
    return !bGrouped || nGroup == 3;
}

double CLocaleStrtod(const std::string& s)
{
    static locale_t s_cLocale = newlocale(LC_NUMERIC_MASK, "C", (locale_t)0);
    return s_cLocale ? strtod_l(s.c_str(), nullptr, s_cLocale) : std::strtod(s.c_str(), nullptr);
}

}  // namespace

std::string ClipboardNumberText(double d)
{
    // to_chars writes no terminating null; r.ptr marks where the text ends.
    char sz[64];
    std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, d);
    return std::string(sz, r.ptr);
}

unsigned ParseClipboardNumber(const std::string& sText, char cDecimal, double& dValue)
{
    std::string s;
    if (sText.size() > MAX_PASTE_CHARS || !Normalise(sText, s)) return 0;
    const char* szBlanks = " \t\r\n";
    std::size_t nFirst = s.find_first_not_of(szBlanks);
    if (nFirst == std::string::npos) return 0;
    s = s.substr(nFirst, s.find_last_not_of(szBlanks) - nFirst + 1);

    std::string sNumber;
    std::size_t i = 0;
    if (s[0] == '-' || s[0] == '+') {
        if (s[0] == '-') sNumber = "-";
        i = 1;
    }
    std::size_t nExp = s.find_first_of("eE", i);
    std::string sMantissa = s.substr(i, nExp == std::string::npos ? std::string::npos : nExp - i);
    std::string sExponent = nExp == std::string::npos ? std::string() : s.substr(nExp + 1);

    // Which separator is the decimal one.
    std::size_t nPoints = 0, nCommas = 0;
    for (char c : sMantissa) {
        if (c == '.') ++nPoints;
        else if (c == ',') ++nCommas;
        else if (c != ' ' && !IsDigit(c)) return 0;
    }
    char cDec = 0;
    if (nPoints && nCommas) {
        // With both kinds present the later one is decimal: "1.234,5" takes the comma and
        // "1,234.5" the point.
        cDec = sMantissa.find_last_of(".,") == sMantissa.rfind('.') ? '.' : ',';
    } else if (nPoints + nCommas == 1) {
        char cOnly = nPoints ? '.' : ',';
        std::string sDigits;
        // The user's grouping character in a valid group position groups.
        cDec = cOnly == cDecimal || !Ungroup(sMantissa, cOnly, sDigits) ? cOnly : 0;
    }
    // A decimal separator may occur once, which refuses "1,234.5.6".
    if (cDec && (cDec == '.' ? nPoints : nCommas) != 1) return 0;

    std::size_t nDec = cDec ? sMantissa.find(cDec) : std::string::npos;
    std::string sInt = sMantissa.substr(0, nDec);
    std::string sFrac = nDec == std::string::npos ? std::string() : sMantissa.substr(nDec + 1);
    for (char c : sFrac)
        if (!IsDigit(c)) return 0;
    // Blanks group digits in every locale, as does the separator that is not decimal.
    char cGroup = ' ';
    // Only one kind of separator can be left in the integer part. If blanks are mixed with it,
    // Ungroup refuses the text, as in "1 234,567.8".
    for (char c : sInt)
        if (c == '.' || c == ',') cGroup = c;
    std::string sDigits;
    // ".5" and "5." are accepted, but a lone separator has no digits on either side and is
    // refused.
    if (!Ungroup(sInt, cGroup, sDigits) || (sDigits.empty() && sFrac.empty())) return 0;
    sNumber += (sDigits.empty() ? "0" : sDigits) + "." + sFrac;

    if (nExp != std::string::npos) {
        std::size_t j = 0;
        std::string sExp;
        if (j < sExponent.size() && (sExponent[j] == '-' || sExponent[j] == '+')) sExp += sExponent[j++];
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (j == sExponent.size()) return 0;
        for (; j < sExponent.size(); ++j) {
            if (!IsDigit(sExponent[j])) return 0;
            sExp += sExponent[j];
        }
        sNumber += "e" + sExp;
    }
    dValue = CLocaleStrtod(sNumber);
    return 1;
}

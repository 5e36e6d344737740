// Reading pasted columns of numbers.
#include "graph/paste_parse.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Turns pasted text into columns of doubles in one pass over its lines. The first line that isn't
// blank fixes the separator and the column count, and it becomes the names if a field in it is not
// a number. Each later row is split the same way and must match that count, and the first bad row
// or field ends the parse with a message naming its line.
std::string Trim(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    std::string t = s.substr(a, b - a);
    // Spreadsheets quote what they think is text.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    return t;
}

// The separator of a line: tab, semicolon or comma when there is one,
// otherwise runs of spaces.
char SeparatorOf(const std::string& s)
{
    // The order decides mixed lines: "a, b", a tab and "c" give two fields, because the tab wins
    // over the comma.
    if (s.find('\t') != std::string::npos) return '\t';
    if (s.find(';') != std::string::npos) return ';';
    if (s.find(',') != std::string::npos) return ',';
    return ' ';
}

std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> a;
    if (c == ' ') {
        std::size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\r')) ++i;
            if (i >= s.size()) break;
            std::size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\r') ++j;
            a.push_back(s.substr(i, j - i));
            i = j;
        }
        return a;
    }
    // Unlike runs of spaces, each separator here ends a field, so "1,,3" gives "1", "" and "3" and
    // later values keep their column.
    std::size_t i = 0;
    for (;;) {
        std::size_t j = s.find(c, i);
        a.push_back(Trim(s.substr(i, j == std::string::npos ? std::string::npos : j - i)));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    // A trailing separator (some programs end every row with one) adds no column.
    if (a.size() > 1 && a.back().empty()) a.pop_back();
    return a;
}

// 1 when the whole field is one finite number within what a float holds.
enum { NUM_OK, NUM_NOT, NUM_RANGE };
// Success is NUM_OK, which is 0, so compare the result with the names. *pd is written only on
// success.
int ReadNumber(const std::string& s, double* pd)
{
    if (s.empty()) return NUM_NOT;
    const char* sz = s.c_str();
    char* pEnd = nullptr;
    // strtod sets errno on a range error but does not clear it on success.
    errno = 0;
    const double d = std::strtod(sz, &pEnd);
    // Leftover text refuses the field, so "12abc" is not read as 12.
    if (pEnd == sz || *pEnd) return NUM_NOT;
    // 1e39 fits a double but passes FLT_MAX, so it is refused.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX || errno == ERANGE) return NUM_RANGE;
    *pd = d;
    return NUM_OK;
}

}  // namespace

unsigned ParsePastedColumns(const std::string& sText, sPastedColumns& r, std::string& sError)
{
    r = sPastedColumns();
    std::size_t nStart = 0;
    unsigned nLine = 0, bFirst = 1;
    char cSep = 0;
    std::size_t nColumns = 0;
    // With <=, text ending in a line feed yields one last empty line, which is skipped; size() + 1
    // ends the loop.
    while (nStart <= sText.size()) {
        std::size_t nEnd = sText.find('\n', nStart);
        std::string sLine = sText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart);
        nStart = nEnd == std::string::npos ? sText.size() + 1 : nEnd + 1;
        ++nLine;
        // Blank lines are skipped after counting, so messages give the line's place in the pasted
        // text.
        if (Trim(sLine).empty()) continue;
        if (!cSep) cSep = SeparatorOf(sLine);
        std::vector<std::string> aFields = Split(sLine, cSep);
        if (cSep == ' ')
            for (std::string& f : aFields) f = Trim(f);
        if (bFirst) {
            bFirst = 0;
            nColumns = aFields.size();
            r.aColumns.assign(nColumns, {});
            double d;
            // NUM_RANGE does not make a header: a first row of "1e39,2" is reported as an error
            // instead of being taken for names.
            unsigned bHeader = 0;
            for (const std::string& f : aFields)
                if (ReadNumber(f, &d) == NUM_NOT) bHeader = 1;
            if (bHeader) {
                r.asNames = aFields;
                continue;
            }
        }
        if (aFields.size() != nColumns) {
            sError = "line " + std::to_string(nLine) + ": " + std::to_string(aFields.size()) +
                     (aFields.size() == 1 ? " value" : " values") + " where the first row has " +
                     std::to_string(nColumns);
            return 0;
        }
        for (std::size_t c = 0; c < nColumns; ++c) {
            double d = 0;
            const int n = ReadNumber(aFields[c], &d);
            if (n != NUM_OK) {
                sError = "line " + std::to_string(nLine) + ": \"" + aFields[c] + "\" " +
                         (n == NUM_RANGE ? "is too large or not a finite number" : "is not a number");
                return 0;
            }
            r.aColumns[c].push_back(d);
        }
    }
    // Rows fill every column or end the parse, so column 0 speaks for all.
    if (r.aColumns.empty() || r.aColumns[0].empty()) {
        sError = r.asNames.empty() ? "there are no numbers in it" : "there are names but no numbers under them";
        return 0;
    }
    return 1;
}

// The graph's data as tab-separated text.
#include "graph/graph_datatext.h"

#include <charconv>
#include <cmath>

#include "graph/kurvobox.h"

namespace {

// The shortest text that reads back as the same float, with a decimal point
// whatever the locale; "inf", "-inf" and "nan" as a spreadsheet shows them.
void AppendValue(std::string& s, float f)
{
    if (std::isnan(f)) {
        s += "nan";
        return;
    }
    char sz[32];
    const std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, f);
    s.append(sz, r.ptr);
}

void AppendCell(std::string& s, const char* szText)
{
    // A tab or line end inside a label would start another cell or row.
    for (const char* p = szText; p && *p; ++p) s += (*p == '\t' || *p == '\n' || *p == '\r') ? ' ' : *p;
}

}  // namespace

std::string GraphDataText(const cKurvoBox& rBox)
{
    std::string s;
    std::uint32_t nRows = 0;
    unsigned k = 1;
    for (const DataSet* p = rBox.m_pFirstSet; p; p = p->m_pNext, ++k) {
        if (k > 1) s += '\t';
        s += "x\t";
        if (p->m_pszLabel && *p->m_pszLabel)
            AppendCell(s, p->m_pszLabel);
        else
            s += "data set " + std::to_string(k);
        if (p->m_nPoints > nRows) nRows = p->m_nPoints;
    }
    if (k == 1) return s;
    s += '\n';
    for (std::uint32_t i = 0; i < nRows; ++i) {
        unsigned bFirst = 1;
        for (const DataSet* p = rBox.m_pFirstSet; p; p = p->m_pNext) {
            if (!bFirst) s += '\t';
            bFirst = 0;
            if (i >= p->m_nPoints) {
                s += '\t';   // a shorter data set leaves its cells empty
                continue;
            }
            AppendValue(s, p->X(i));
            s += '\t';
            AppendValue(s, p->m_pfY[i] * p->m_fMultiplier + p->m_fOffset);
        }
        s += '\n';
    }
    return s;
}

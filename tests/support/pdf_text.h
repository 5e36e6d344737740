// Reading back what a print job wrote to a PDF printer, with poppler's
// pdfinfo and pdftotext.
#pragma once
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// A command's standard output ("" when it cannot be started).
inline std::string RunCommand(const std::string& sCommand)
{
    std::string sOut;
    FILE* p = popen(sCommand.c_str(), "r");
    if (!p) return sOut;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) sOut.append(buf, n);
    pclose(p);
    return sOut;
}

// "Pages:" and "Page size:" of pdfinfo.
struct sPdfInfo {
    int nPages = 0;
    double dWidth = 0, dHeight = 0;   // points
};

inline sPdfInfo PdfInfo(const std::string& sPdf)
{
    sPdfInfo info;
    std::istringstream in(RunCommand("pdfinfo '" + sPdf + "' 2>/dev/null"));
    std::string sLine;
    while (std::getline(in, sLine)) {
        if (sLine.rfind("Pages:", 0) == 0) info.nPages = std::stoi(sLine.substr(6));
        if (sLine.rfind("Page size:", 0) == 0)
            std::sscanf(sLine.c_str() + 10, " %lf x %lf", &info.dWidth, &info.dHeight);
    }
    return info;
}

// The words of one page, in reading order.
inline std::vector<std::string> PageWords(const std::string& sPdf, int nPage)
{
    std::istringstream in(RunCommand("pdftotext -raw -f " + std::to_string(nPage) + " -l " +
                                     std::to_string(nPage) + " '" + sPdf + "' - 2>/dev/null"));
    std::vector<std::string> a;
    std::string w;
    while (in >> w) a.push_back(w);
    return a;
}

// Where a word stands on a page: its box in points from the top-left corner.
struct sPdfWord {
    std::string sText;
    double dLeft = 0, dTop = 0, dRight = 0, dBottom = 0;
};

inline std::vector<sPdfWord> PageWordBoxes(const std::string& sPdf, int nPage)
{
    std::string s = RunCommand("pdftotext -bbox -f " + std::to_string(nPage) + " -l " + std::to_string(nPage) +
                               " '" + sPdf + "' - 2>/dev/null");
    std::vector<sPdfWord> a;
    for (size_t i = 0; (i = s.find("<word ", i)) != std::string::npos;) {
        sPdfWord w;
        size_t nEnd = s.find('>', i), nClose = s.find("</word>", i);
        if (nEnd == std::string::npos || nClose == std::string::npos) break;
        std::sscanf(s.c_str() + i, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.dLeft, &w.dTop,
                    &w.dRight, &w.dBottom);
        w.sText = s.substr(nEnd + 1, nClose - nEnd - 1);
        a.push_back(w);
        i = nClose;
    }
    return a;
}

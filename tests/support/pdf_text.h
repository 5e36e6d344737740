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

// Graphs to save and open again: from one data set to twelve, the labels
// SumG and the typed data sets get, long labels and titles, values near 1e8
// and values far below the file's six decimals. Several of them make lines
// of more than 99 characters.
#pragma once
#include <string>
#include <vector>

struct sGraphData {
    const char* szName;
    std::string sTitle;                    // "" : none
    std::string sHorzLabel;
    std::vector<float> aX;                 // empty: implicit x
    std::vector<std::vector<float>> aY;    // one column per data set
    std::vector<std::string> aLabels;
    unsigned nLongestLine;                 // the file has a line at least this long
};

inline std::vector<sGraphData> GraphDataCases()
{
    auto Labels = [](unsigned n, auto fn) {
        std::vector<std::string> a;
        for (unsigned k = 1; k <= n; ++k) a.push_back(fn(k));
        return a;
    };
    auto Columns = [](unsigned nSets, unsigned nPoints, auto fn) {
        std::vector<std::vector<float>> a(nSets);
        for (unsigned k = 0; k < nSets; ++k)
            for (unsigned i = 0; i < nPoints; ++i) a[k].push_back(fn(k, i));
        return a;
    };
    const std::string sLong(110, 'L');
    const std::vector<float> aTiny = {1e-7f, -2.5e-12f, 1.17549435e-38f, 3.3333333e-4f, 0.0f};
    const std::vector<float> aLarge = {3.4028235e38f, -1.0e30f, 123456792.0f, 16777217.0f, -99999.992f};
    std::vector<sGraphData> a = {
        {"OneDataSet", "My Graph", "x axis", {}, {{1, 2, 3}}, {"data line # 1"}, 0},
        {"SixSumGDataSets", "", "", {}, Columns(6, 4, [](unsigned k, unsigned i) { return 0.5f * k * i; }),
         Labels(6, [](unsigned k) { return "data line # " + std::to_string(k); }), 115},
        {"SixTypedDataSets", "Typed", "", {}, Columns(6, 2, [](unsigned k, unsigned i) { return (float)(k + i); }),
         Labels(6, [](unsigned) { return std::string("manually added"); }), 121},
        {"FiveNear1e8", "", "", {0, 1, 2},
         Columns(5, 3, [](unsigned k, unsigned i) { return 1.0e8f + 8.0f * (k + i); }), {}, 103},
        {"TwelveLongLabelsLargeAndTiny", std::string(99, 'T'), std::string(99, 'H'), {-1e-9f, 0.0f, 2.5e20f, 7, 8},
         Columns(12, 5,
                 [&](unsigned k, unsigned i) { return k % 2 ? aTiny[i] * (float)(k + 1) : aLarge[i] / (float)(k + 1); }),
         Labels(12, [&](unsigned k) { return sLong + " #" + std::to_string(k); }), 1400},
    };
    return a;
}

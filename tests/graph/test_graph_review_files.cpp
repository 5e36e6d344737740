// Twelve data files of the kinds that made data vanish (tiny, huge, tiny to
// huge, inf and nan, nan only, a narrow x range, data near 1e8 and the same
// shape near 1e3, one point, many points, tiny negatives, infinite x),
// opened through the graph window and exported as PNG. Each picture is
// decoded by Pillow and held against gnuplot on the same data: data pixels
// where gnuplot draws some, a finite range covering the values gnuplot
// plots, tick labels that differ, and a word about values a float cannot
// hold.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "graph/axes.h"
#include "graph/graphformat.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graphio/test_bmp_gif_helpers.h"
#include "support/file_text.h"
#include "support/scripted_platform.h"
#include "wintk/application.h"
#include "wintk/menu.h"

namespace {

using imgtest::cScratchDir;

struct sReviewFile {
    const char* szName;
    unsigned nLost, nFirstLine;   // values a float cannot hold, and the line of the first
    unsigned bExplicitX;
    std::vector<unsigned> anDrawable;   // points each data set can draw
};

const sReviewFile g_aFiles[] = {
    {"tiny", 4, 4, 0, {8}},
    {"huge", 3, 6, 0, {4}},
    {"tiny_to_huge", 12, 3, 1, {7}},
    {"inf_nan", 0, 0, 0, {6, 6}},
    {"nan_only", 0, 0, 0, {0}},
    {"narrow_x", 0, 0, 1, {11}},
    {"near_1e8", 0, 0, 1, {11}},
    {"near_1e3", 0, 0, 1, {11}},
    {"single_point", 0, 0, 1, {1}},
    {"many_points", 0, 0, 0, {2000}},
    {"negative_tiny", 2, 3, 0, {5}},
    {"inf_x", 1, 9, 1, {5}},
};

const tColorRef kData = MakeRGB(220, 0, 0);

std::string FixturePath(const char* szName)
{
    return std::string(VANTEL_SOURCE_DIR "/tests/graph/review/") + szName + ".txt";
}

unsigned HaveGnuplot()
{
    return std::system("command -v gnuplot >/dev/null 2>&1") == 0;
}

// The data rows of a file (what the reference plotter is given); rows of an
// implicit file get their x, the row number from 0, in front.
std::string DataRows(const std::string& sText, unsigned bExplicitX)
{
    unsigned nRow = 0;
    std::istringstream in(sText);
    std::string sLine, sOut;
    while (std::getline(in, sLine)) {
        const std::size_t n = sLine.find_first_not_of(" \t");
        if (n == std::string::npos) continue;
        const std::string sRest = sLine.substr(n);
        bool bRow = true;
        for (const char* sz : {"ImplicitX", "ExplicitX", "Title ", "HorzAxisLabel ", "SetLabels ", "//", ";"})
            if (sRest.rfind(sz, 0) == 0) bRow = false;
        if (bRow) sOut += (bExplicitX ? "" : std::to_string(nRow++) + " ") + sRest + "\n";
    }
    return sOut;
}

// gnuplot's statistics of what it plots of column nCol against column 1,
// each value as a float holds it: a value beyond the float's range counted
// out (the graph has said so), one nearer 0 than its smallest value as 0.
struct sReference {
    bool bOk = false;
    unsigned nPoints = 0;
    double dMinX = 0, dMaxX = 0, dMinY = 0, dMaxY = 0;
};

sReference GnuplotStats(const cScratchDir& rDir, unsigned nCol)
{
    sReference r;
    const std::string sOut = rDir.Path("stats.txt");
    const char* szAsFloat = "(abs(v) > 3.4028234e38 ? NaN : (abs(v) < 1.4e-45 ? 0 : v))";
    auto Col = [&](const std::string& sCol) {
        std::string s = szAsFloat;
        for (std::size_t i; (i = s.find('v')) != std::string::npos;) s.replace(i, 1, sCol);
        return s;
    };
    const std::string sX = Col("$1");
    const std::string sY = Col("$" + std::to_string(nCol));
    const std::string sScript = "set print '" + sOut + "'; stats '" + rDir.Path("rows.dat") + "' using " + sX +
                                ":" + sY + " nooutput; print STATS_records, STATS_min_x, STATS_max_x, STATS_min_y, "
                                           "STATS_max_y";
    WriteFileText(rDir.Path("stats.gp"), sScript + "\n");
    std::remove(sOut.c_str());
    // A gnuplot that fails leaves no figures, which the caller checks.
    if (std::system(("gnuplot '" + rDir.Path("stats.gp") + "' >/dev/null 2>&1").c_str()) != 0) return r;
    std::istringstream in(ReadFileText(sOut));
    if (in >> r.nPoints >> r.dMinX >> r.dMaxX >> r.dMinY >> r.dMaxY) r.bOk = true;
    return r;
}

// Pixels of exactly the colour in a decoded picture.
int CountColour(const imgtest::sDecoded& d, tColorRef cr)
{
    int n = 0;
    for (std::size_t i = 0; i + 2 < d.aData.size(); i += 3)
        n += d.aData[i] == RedOf(cr) && d.aData[i + 1] == GreenOf(cr) && d.aData[i + 2] == BlueOf(cr);
    return n;
}

// The share of [dMin, dMax], as floats hold its ends, that the axis from
// fLow to fHigh shows.
double Covered(float fLow, float fHigh, double dMin, double dMax)
{
    dMin = (float)dMin;
    dMax = (float)dMax;
    if (dMax <= dMin) return fLow <= dMin && dMin <= fHigh ? 1.0 : 0.0;
    return (std::min((double)fHigh, dMax) - std::max((double)fLow, dMin)) / (dMax - dMin);
}

std::vector<std::string> Labels(const cKurvoBox& r, unsigned bVert)
{
    std::vector<std::string> a;
    char sz[48];
    const std::uint32_t n = bVert ? r.m_nVertTicks : r.m_nHorzTicks;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (bVert)
            VertTickLabel(i, n, r.m_fMinY, r.m_fMaxY, sz, sizeof sz);
        else
            HorzTickLabel(i, n, r.m_fMinX, r.m_fMaxX, sz, sizeof sz);
        a.push_back(sz);
    }
    return a;
}

class ReviewFiles : public ::testing::TestWithParam<sReviewFile> {
protected:
    cScriptedPlatform m_Platform;
    cKurvo* m_pKurvo = nullptr;
    cScratchDir m_Dir;

    void SetUp() override
    {
        ResetQuit();
        m_pKurvo = new cKurvo;
        GraphFormat fmt = CalculatorGraphFormat();
        ASSERT_EQ(m_pKurvo->Create(&fmt, 10, 10, 640, 480, 1), 1u);
        m_pKurvo->AutoRange();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_Platform.VerifyAllAnswersUsed();
        delete m_pKurvo;
        QApplication::processEvents();
        ResetQuit();
    }
    cKurvoBox& Box() { return *m_pKurvo->m_pBox; }

    void ExportPng(const std::string& sPath)
    {
        QTimer::singleShot(0, [] {
            auto* p = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(p, nullptr);
            p->findChild<QLineEdit*>("15070")->setText("640");
            p->findChild<QLineEdit*>("15072")->setText("480");
            p->findChild<QAbstractButton*>("1")->click();
        });
        m_Platform.AnswerFileDialog(sPath);
        ASSERT_EQ(m_pKurvo->GetMenu()->Activate(IDM_KURVO_CREATEPNG), 1u);
    }
};

TEST_P(ReviewFiles, OpensDrawsAndExportsWhatAReferencePlotterShows)
{
    const sReviewFile& c = GetParam();
    const std::string sPath = FixturePath(c.szName);
    // A manual range far from every file's data: Open must not keep it.
    Box().SetFormat("old", nullptr, 3, 3, 500, 501, 500, 501, 0, 0, 0, 0, MakeRGB(255, 255, 255), nullptr, 1);
    m_Platform.AnswerFileDialog(sPath);
    if (c.nLost) m_Platform.AnswerMessageBox(IDOK);
    ASSERT_EQ(m_pKurvo->GetMenu()->Activate(IDM_KURVO_OPEN), 1u);

    // Told once, with the count and the line of the first.
    const std::vector<std::string> aMessages = m_Platform.Messages();
    ASSERT_EQ(aMessages.size(), c.nLost ? 1u : 0u);
    if (c.nLost) {
        const std::string sCount = std::to_string(c.nLost) + (c.nLost == 1 ? " value in the file:" : " values in the file:");
        EXPECT_EQ(aMessages[0].rfind(sCount, 0), 0u) << aMessages[0];
        EXPECT_NE(aMessages[0].find("on line " + std::to_string(c.nFirstLine) + "."), std::string::npos)
            << aMessages[0];
    }

    // What can be drawn, in a finite auto range with distinct labels.
    ASSERT_EQ(Box().DataSetCount(), c.anDrawable.size());
    unsigned nDrawable = 0;
    for (unsigned k = 1; k <= Box().DataSetCount(); ++k) {
        EXPECT_EQ(Box().GetDataSet(k)->m_nFinite, c.anDrawable[k - 1]) << "data set " << k;
        nDrawable += Box().GetDataSet(k)->m_nFinite;
    }
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    for (float f : {Box().m_fMinX, Box().m_fMaxX, Box().m_fMinY, Box().m_fMaxY}) EXPECT_TRUE(std::isfinite(f));
    EXPECT_LT(Box().m_fMinX, Box().m_fMaxX);
    EXPECT_LT(Box().m_fMinY, Box().m_fMaxY);
    for (unsigned bVert : {0u, 1u}) {
        const std::vector<std::string> a = Labels(Box(), bVert);
        for (std::size_t i = 1; i < a.size(); ++i) EXPECT_NE(a[i], a[i - 1]) << (bVert ? "vert" : "horz") << " " << i;
        for (const std::string& s : a) EXPECT_EQ(s.find_first_of("naif"), std::string::npos) << s;
    }

    // The exported picture has data pixels exactly when there is data to
    // draw; the legend's line samples, in the same colour, are left out.
    m_pKurvo->ToggleLegend();
    ASSERT_EQ(Box().m_bLegend, 0u);
    for (unsigned k = 1; k <= Box().DataSetCount(); ++k) {
        const DataSet* p = Box().GetDataSet(k);
        Box().SetLineFormat(k, p->m_nType, kData, 1, 0, p->m_pszLabel);
    }
    const std::string sPng = m_Dir.Path("graph.png");
    ExportPng(sPng);
    IMGTEST_DECODE_OR_SKIP(d, sPng, "rgb");
    ASSERT_EQ(d.nWidth, 640);
    const int nOurs = CountColour(d, kData);
    EXPECT_EQ(nOurs > 0, nDrawable > 0) << nOurs << " data pixels";

    if (!HaveGnuplot()) GTEST_SKIP() << "gnuplot is not installed";
    WriteFileText(m_Dir.Path("rows.dat"), DataRows(ReadFileText(sPath), c.bExplicitX));
    // gnuplot's picture of the same rows, in the same colour.
    unsigned nRefPoints = 0;
    double dMinX = INFINITY, dMaxX = -INFINITY, dMinY = INFINITY, dMaxY = -INFINITY;
    for (unsigned k = 1; k <= Box().DataSetCount(); ++k) {
        const sReference r = GnuplotStats(m_Dir, k + 1);
        if (!r.bOk) continue;   // no valid point: gnuplot has nothing to tell
        EXPECT_EQ(r.nPoints, Box().GetDataSet(k)->m_nFinite) << "data set " << k;
        nRefPoints += r.nPoints;
        dMinX = std::min(dMinX, r.dMinX);
        dMaxX = std::max(dMaxX, r.dMaxX);
        dMinY = std::min(dMinY, r.dMinY);
        dMaxY = std::max(dMaxY, r.dMaxY);
    }
    EXPECT_EQ(nRefPoints, nDrawable);
    if (nRefPoints) {
        EXPECT_GE(Covered(Box().m_fMinX, Box().m_fMaxX, dMinX, dMaxX), 0.99) << dMinX << " .. " << dMaxX;
        EXPECT_GE(Covered(Box().m_fMinY, Box().m_fMaxY, dMinY, dMaxY), 0.99) << dMinY << " .. " << dMaxY;
    }
    const std::string sRefPng = m_Dir.Path("gnuplot.png");
    std::string sPlot = "set terminal png size 640,480; set output '" + sRefPng + "'; plot ";
    for (unsigned k = 1; k <= Box().DataSetCount(); ++k)
        sPlot += std::string(k > 1 ? ", " : "") + "'" + m_Dir.Path("rows.dat") + "' using 1:" + std::to_string(k + 1) +
                 " with linespoints lc rgb '#dc0000' pt 7 ps 0.5 notitle";
    WriteFileText(m_Dir.Path("plot.gp"), sPlot + "\n");
    const int nGnuplot = std::system(("gnuplot '" + m_Dir.Path("plot.gp") + "' >/dev/null 2>&1").c_str());
    (void)nGnuplot;   // its picture is looked for below
    int nReference = 0;
    if (std::filesystem::exists(sRefPng) && std::filesystem::file_size(sRefPng) > 0) {
        IMGTEST_DECODE_OR_SKIP(g, sRefPng, "rgb");
        nReference = CountColour(g, kData);
    }
    // Both draw data, or neither does (nan only); where only gnuplot does,
    // its values were beyond a float and the graph said so.
    if (nReference == 0)
        EXPECT_EQ(nOurs, 0);
    else
        EXPECT_TRUE(nOurs > 0 || c.nLost > 0) << "gnuplot draws " << nReference << " data pixels, the graph none";
}

INSTANTIATE_TEST_SUITE_P(Graph, ReviewFiles, ::testing::ValuesIn(g_aFiles),
                         [](const ::testing::TestParamInfo<sReviewFile>& info) { return std::string(info.param.szName); });

}  // namespace

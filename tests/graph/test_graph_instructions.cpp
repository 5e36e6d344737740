// ClearG, SetG and SumG in the real calculator with its graph window: from
// keys, and from a loaded program that plots a curve end to end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QImage>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <string>

#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "graph/axes.h"
#include "graph/graph_ids.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "wintk/application.h"
#include "wintk/dc.h"
#include "wintk/menu.h"

namespace {

const char* const g_szMemoryLimit =
    "The Vantel's program must now halt\nsince the cKurvo window has reached its\nmemory limit\n";

}  // namespace

class GraphInstructions : public cCalcWindowTest {
protected:
    cKurvo& Graph() { return *m_pCalc->m_pGraph; }
    cKurvoBox& Box() { return *m_pCalc->m_pGraph->m_pBox; }
    void SetXY(double dX, double dY)
    {
        m_pCalc->m_dX = dX;
        m_pCalc->m_dY = dY;
        m_pCalc->m_bStackLift = 0;
    }
    void AddSets(unsigned n)
    {
        for (unsigned k = 0; k < n; ++k) {
            const float y[] = {1, 2};
            ASSERT_EQ(Box().AddDataLine(2, nullptr, y, nullptr), 1u);
        }
    }
    void LoadProgram(const char* szText)
    {
        ASSERT_EQ(m_pCalc->LoadProgramText(szText, std::strlen(szText)), 1u);
        m_pCalc->m_nCurLine = 0;
    }
};

TEST_F(GraphInstructions, TheCalculatorStartsWithAHiddenEmptyGraphRangedFrom0To10)
{
    ASSERT_NE(m_pCalc->m_pGraph, nullptr);
    EXPECT_EQ(m_pCalc->m_pGraphWindow, m_pCalc->m_pGraph);
    EXPECT_EQ(Graph().m_bVisible, 0u);
    EXPECT_EQ(Graph().m_bHide, 1u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_GRAPH), 0u);
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    EXPECT_EQ(Graph().GetMenu()->IsChecked(IDM_KURVO_AUTORANGE), 1u);
    EXPECT_FLOAT_EQ(Box().m_fMaxX, 10);
    EXPECT_FLOAT_EQ(Box().m_fMaxY, 10);
    EXPECT_EQ(Box().m_nHorzTicks, 6u);
    EXPECT_EQ(Box().m_nVertTicks, 6u);
    EXPECT_EQ(Box().m_bLegend, 1u);
    char sz[32];
    Box().GetTitle(sz, sizeof sz);
    EXPECT_STREQ(sz, "My Graph");

    // View > Graph shows it and hides it again.
    m_pCalc->DoCommand(CMD_GRAPH);
    EXPECT_EQ(Graph().m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_GRAPH), 1u);
    m_pCalc->DoCommand(CMD_GRAPH);
    EXPECT_EQ(Graph().m_bVisible, 0u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_GRAPH), 0u);
}

TEST_F(GraphInstructions, SetGTakesTheIntegerPartUpToOnePastTheLastDataSet)
{
    struct sCase {
        double dX;
        unsigned nSets;
        unsigned nResult;
        unsigned nGraphSet;   // when accepted
    };
    const sCase aCases[] = {
        {1, 0, 1, 0},   {1.99, 0, 1, 0}, {2, 0, 0, 0},  {2.9, 1, 1, 1}, {3, 1, 0, 0},
        {0.5, 3, 0, 0}, {-1, 3, 0, 0},   {-0.5, 3, 0, 0}, {4.5, 3, 1, 3}, {1e99, 3, 0, 0},
    };
    for (const sCase& c : aCases) {
        SCOPED_TRACE(c.dX);
        Box().ClearAll();
        AddSets(c.nSets);
        m_pCalc->m_nGraphSet = 7;
        SetXY(c.dX, 5);
        m_Platform.ClearCalls();
        EXPECT_EQ(m_pCalc->OpSetG(0), c.nResult);
        EXPECT_EQ(m_pCalc->m_dX, c.dX);
        EXPECT_EQ(m_pCalc->m_dY, 5);
        if (c.nResult) {
            EXPECT_EQ(m_pCalc->m_nGraphSet, c.nGraphSet);
            EXPECT_EQ(m_pCalc->m_bStackLift, 1u);
            EXPECT_TRUE(Sounds().empty());
        } else {
            EXPECT_EQ(m_pCalc->m_nGraphSet, 7u);
            EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: bad graph");
            EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_ERROR});
        }
    }
}

TEST_F(GraphInstructions, ClearGThenSumGFromKeysCreatesDataSet1AndShowsTheGraph)
{
    AddSets(2);
    Box().SetHorzAxisLabel("gone");
    m_pCalc->m_nGraphSet = 2;
    Keys("f RCL");   // ClearG
    EXPECT_EQ(Box().DataSetCount(), 0u);
    EXPECT_EQ(m_pCalc->m_nGraphSet, 0u);
    char sz[16];
    EXPECT_EQ(Box().GetTitle(sz, sizeof sz), 0u);
    EXPECT_EQ(Box().GetHorzAxisLabel(sz, sizeof sz), 0u);

    Keys("2 ENTER 1 f 0");   // Y = 2, X = 1, SumG
    ASSERT_EQ(Box().DataSetCount(), 1u);
    const DataSet* p = Box().GetDataSet(1);
    ASSERT_EQ(p->m_nPoints, 1u);
    ASSERT_NE(p->m_pfX, nullptr);
    EXPECT_EQ(p->m_pfX[0], 1.0f);
    EXPECT_EQ(p->m_pfY[0], 2.0f);
    EXPECT_STREQ(p->m_pszLabel, "data line # 1");
    EXPECT_EQ(Graph().m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_GRAPH), 1u);
    // The stack is read, not changed.
    EXPECT_EQ(m_pCalc->m_dX, 1);
    EXPECT_EQ(m_pCalc->m_dY, 2);
    EXPECT_EQ(m_pCalc->m_bStackLift, 1u);

    // g 0 is SetG: 1 selects data set 1 again.
    Keys("1 g 0");
    EXPECT_EQ(m_pCalc->m_nGraphSet, 0u);
}

TEST_F(GraphInstructions, SumGIntoADataSetThatWasDeletedIsABadGraph)
{
    AddSets(2);
    m_pCalc->m_nGraphSet = 2;   // data set 3 would be created
    Box().DeleteDataLine(2);
    SetXY(1, 1);
    EXPECT_EQ(m_pCalc->OpSumG(0), 0u);
    EXPECT_STREQ(m_pCalc->m_szDisplay, "Error: bad graph");
    EXPECT_EQ(Box().DataSetCount(), 1u);
    EXPECT_EQ(Sounds(), std::vector<unsigned>{WAVE_ERROR});
}

TEST_F(GraphInstructions, TheMemoryLimitOutsideAProgramIsReportedAndTheInstructionSucceeds)
{
    for (unsigned i = 0; i < kMaxAppendCapacity; ++i) ASSERT_EQ(Box().AppendPoint(1, (float)i, 1), 1u);
    m_Platform.AnswerMessageBox(IDOK);
    SetXY(3, 4);
    EXPECT_EQ(m_pCalc->OpSumG(0), 1u);
    ASSERT_EQ(m_Platform.Messages(), std::vector<std::string>{g_szMemoryLimit});
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].pOwner, m_pCalc);
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)MB_OK);
    EXPECT_EQ(Box().GetPointCount(1), kMaxAppendCapacity);
    EXPECT_EQ(m_pCalc->m_bStackLift, 1u);
}

TEST_F(GraphInstructions, GraphLinesAreRecordedInProgramModeAndCheckedByTheReader)
{
    LoadProgram("ClearG\nSetG\nSumG\n");
    EXPECT_STREQ(m_pCalc->m_aProgLine[1].szMnemonic, "ClearG");
    EXPECT_STREQ(m_pCalc->m_aProgLine[2].szMnemonic, "SetG");
    EXPECT_STREQ(m_pCalc->m_aProgLine[3].szMnemonic, "SumG");
    // Loading changes nothing in the graph.
    EXPECT_EQ(Graph().m_bVisible, 0u);
}

TEST_F(GraphInstructions, AProgramPlotsAParabolaAndTheWindowAppears)
{
    // x from 20 down to 1, y = x^2.
    LoadProgram(
        "ClearG\n"
        "20\n"
        "STO 0\n"
        "LBL 1\n"
        "RCL 0\n"
        "x^2\n"
        "RCL 0\n"
        "SumG\n"
        "DSZ\n"
        "GTO 1\n"
        "R/S\n");
    Keys("R/S");
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    ASSERT_EQ(Box().DataSetCount(), 1u);
    const DataSet* p = Box().GetDataSet(1);
    ASSERT_EQ(p->m_nPoints, 20u);
    for (unsigned i = 0; i < 20; ++i) {
        const float x = (float)(20 - i);
        EXPECT_EQ(p->m_pfX[i], x);
        EXPECT_EQ(p->m_pfY[i], x * x);
    }
    EXPECT_EQ(Graph().m_bVisible, 1u);
    EXPECT_EQ(m_pCalc->GetMenu()->IsChecked(CMD_GRAPH), 1u);
    // Auto range took the whole curve in as soon as the run ended.
    EXPECT_EQ(Box().m_fMinX, RoundAxisLimit(1, 0));
    EXPECT_EQ(Box().m_fMaxX, RoundAxisLimit(20, 1));
    EXPECT_EQ(Box().m_fMaxY, RoundAxisLimit(400, 1));
    EXPECT_TRUE(m_Platform.Messages().empty());
}

// A program sending thousands of points: while it runs, the range and the
// layout follow once a frame and the plot is painted at most once a frame,
// not after every point; when the run ends both are exact and the picture
// is the one a fresh repaint draws.
TEST_F(GraphInstructions, APlottingProgramLaysOutAndPaintsOnceAFrame)
{
    // R0 from -12000 up to 0: every point moves the maximum x. Enough points
    // for a run of several frames.
    LoadProgram(
        "LBL 1\n"
        "RCL 0\n"
        "x^2\n"
        "RCL 0\n"
        "SumG\n"
        "ISZ\n"
        "GTO 1\n"
        "R/S\n");
    m_pCalc->m_adReg[0] = -12000;
    Graph().Show();
    Graph().Restore();
    QApplication::processEvents();
    QWidget* pPlot = Box().m_hWnd;

    // What the run shows: the range at every pump of the queue, and paints.
    struct cPaintCounter : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++n;
            return false;
        }
    } paints;
    pPlot->installEventFilter(&paints);
    int nRangeChanges = 0, nPumps = 0;
    float fLastMax = Box().m_fMaxX;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++nPumps;
        if (Box().m_fMaxX != fLastMax) ++nRangeChanges, fLastMax = Box().m_fMaxX;
    });
    watch.start(0);
    QElapsedTimer clock;
    clock.start();
    Keys("R/S");
    const double dFrames = clock.elapsed() / 16.0;
    watch.stop();
    ASSERT_EQ(m_pCalc->m_bRunning, 0u);
    ASSERT_EQ(Box().GetPointCount(1), 12000u);
    // The queue runs many times a frame, so a layout or paint per pump would show.
    ASSERT_GT(nPumps, 4 * dFrames + 8) << "the queue was not pumped during the run";
    // A frame's flush and a paint between two flushes may each lay out.
    EXPECT_LE(nRangeChanges, 2 * dFrames + 4) << "the range followed point by point";
    EXPECT_LE(paints.n, 2 * dFrames + 4) << "the plot was painted point by point";

    // At the end of the run the range is exact at once.
    EXPECT_EQ(Box().m_fMinX, RoundAxisLimit(-12000, 0));
    EXPECT_EQ(Box().m_fMaxX, RoundAxisLimit(-1, 1));
    EXPECT_EQ(Box().m_fMaxY, RoundAxisLimit(12000.0f * 12000.0f, 1));
    const sRect rcPlot = Box().m_rcPlot;
    Box().OnSize(Box().ClientWidth(), Box().ClientHeight());
    EXPECT_TRUE(rcPlot.left == Box().m_rcPlot.left && rcPlot.right == Box().m_rcPlot.right &&
                rcPlot.top == Box().m_rcPlot.top && rcPlot.bottom == Box().m_rcPlot.bottom);

    // Once the queue has run on, the window shows what a fresh repaint draws.
    QDeadlineTimer deadline(5000);
    while (!pPlot->updatesEnabled() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(pPlot->updatesEnabled());
    QApplication::processEvents();
    const QImage shown = pPlot->grab().toImage();
    QImage fresh(shown.size(), QImage::Format_RGB32);
    {
        cDC dc(&fresh);
        Box().OnPaint(dc, sRect{0, 0, fresh.width(), fresh.height()});
    }
    // The legend list is a child window of its own, drawn over the band.
    const int nAbove = Box().m_rcLegend.top;
    EXPECT_TRUE(shown.convertToFormat(QImage::Format_RGB32).copy(0, 0, fresh.width(), nAbove) ==
                fresh.copy(0, 0, fresh.width(), nAbove));
    pPlot->removeEventFilter(&paints);

    // Outside a run SumG ranges and lays out at once, as always.
    SetXY(50, 7);
    EXPECT_EQ(m_pCalc->OpSumG(0), 1u);
    EXPECT_EQ(Box().m_fMaxX, 50.0f);
}

TEST_F(GraphInstructions, The12801stPointHaltsTheRunningProgram)
{
    // An endless loop of points; only the memory limit can stop it. The
    // data set holds most of its points already so the run stays short.
    const unsigned nBefore = kMaxAppendCapacity - 40;
    for (unsigned i = 1; i <= nBefore; ++i) ASSERT_EQ(Box().AppendPoint(1, (float)i, 1), 1u);
    m_pCalc->m_adReg[0] = nBefore;
    LoadProgram(
        "LBL 1\n"
        "ISZ\n"
        "RCL 0\n"
        "SumG\n"
        "GTO 1\n");
    m_Platform.AnswerMessageBox(IDOK);
    Keys("R/S");
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    ASSERT_EQ(m_Platform.Messages(), std::vector<std::string>{g_szMemoryLimit});
    ASSERT_EQ(Box().DataSetCount(), 1u);
    EXPECT_EQ(Box().GetPointCount(1), kMaxAppendCapacity);
    EXPECT_EQ(Box().GetDataSet(1)->m_pfX[kMaxAppendCapacity - 1], (float)kMaxAppendCapacity);
    // The refused point was the next one; the run stopped after its SumG.
    EXPECT_EQ(m_pCalc->m_adReg[0], kMaxAppendCapacity + 1.0);
    EXPECT_EQ(m_pCalc->m_nCurLine, 5u);
    EXPECT_STRNE(m_pCalc->m_szDisplay, "Error: bad graph");
}

TEST_F(GraphInstructions, ClearGTurnsAutoRangeOnAgain)
{
    Box().SetFormat(nullptr, nullptr, 3, 3, 500, 600, 500, 600, 0, 0, 0, 0, MakeRGB(255, 255, 255), nullptr, 0);
    ASSERT_EQ(Box().m_bFixedRange, 1u);
    Keys("f RCL");   // ClearG
    EXPECT_EQ(Box().m_bFixedRange, 0u);
    EXPECT_EQ(Graph().GetMenu()->IsChecked(IDM_KURVO_AUTORANGE), 1u);
    // The program's next points are in view, not left outside the old range.
    Keys("2 ENTER 1 f 0");
    EXPECT_LE(Box().m_fMinX, 1.0f);
    EXPECT_GE(Box().m_fMaxX, 1.0f);
    EXPECT_LE(Box().m_fMinY, 2.0f);
    EXPECT_GE(Box().m_fMaxY, 2.0f);
}

TEST_F(GraphInstructions, SumGOfValuesAFloatCannotHoldSaysSoOncePerCommand)
{
    // Keyed: X = 1e60 becomes infinite, Y = 1e-60 becomes 0; one box for both.
    SetXY(1e60, 1e-60);
    m_Platform.AnswerMessageBox(IDOK);
    EXPECT_EQ(m_pCalc->OpSumG(0), 1u);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0],
              "2 values that SumG sent to the graph\nare beyond what the graph can hold.\n\n"
              "The graph holds 0 and numbers of 1.4e-45 to 3.4e38\n"
              "(of either sign). A larger number is kept as infinite\n"
              "and is not drawn; a smaller one is kept as 0.");
    EXPECT_EQ(m_Platform.Calls("MessageBox")[0].nType, (unsigned)(MB_OK | MB_ICONWARNING));
    const DataSet* p = Box().GetDataSet(1);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(std::isinf(p->m_pfX[0]));
    EXPECT_EQ(p->m_pfY[0], 0.0f);
    // Values the float holds say nothing, down to its smallest.
    m_Platform.ClearCalls();
    SetXY(3.4e38, 1.5e-45);
    EXPECT_EQ(m_pCalc->OpSumG(0), 1u);
    EXPECT_TRUE(m_Platform.Messages().empty());

    // A running program: one box when the run ends, with the count and the
    // program line of the first such SumG; the kept points are drawn.
    Box().ClearAll();
    m_pCalc->m_nGraphSet = 0;
    LoadProgram(
        "1\n"
        "ENTER\n"
        "SumG\n"
        "1e50\n"
        "SumG\n"
        "3\n"
        "SumG\n"
        "1e-50\n"
        "SumG\n"
        "R/S\n");
    m_Platform.ClearCalls();
    m_Platform.AnswerMessageBox(IDOK);
    Keys("R/S");
    EXPECT_EQ(m_pCalc->m_bRunning, 0u);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    // 1e50 goes to X, then lifts to Y for the next SumG; 1e-50 becomes 0.
    EXPECT_EQ(m_Platform.Messages()[0].substr(0, 105),
              "3 values that SumG sent to the graph\nare beyond what the graph can hold. The first is on program "
              "line 5.\n");
    ASSERT_EQ(Box().GetPointCount(1), 4u);
    EXPECT_EQ(Box().GetDataSet(1)->m_nFinite, 2u);
}

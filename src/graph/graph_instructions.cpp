// Execution of the calculator's graph instructions ClearG, SetG and SumG
// on the calculator's graph window. They read the stack without changing
// it and show X.
#include <QTimer>
#include <QWidget>

#include <cmath>

#include "calcwin/calc_menu.h"
#include "engine/vantel.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graph/lost_values.h"
#include "wintk/menu.h"
#include "wintk/msgbox.h"

namespace {

const char* const g_szBadGraph = "Error: bad graph";

// While a program runs, the plot is painted at most once a frame: a point
// that moves the range repaints the whole plot, and painting that after
// every point would cap a plotting program at a few hundred points a
// second. The data is exact at once; the picture follows within 16 ms.
void DeferPlotPaint(QWidget* pPlot)
{
    if (!pPlot || !pPlot->updatesEnabled()) return;
    pPlot->setUpdatesEnabled(false);
    QTimer::singleShot(16, pPlot, [pPlot] { pPlot->setUpdatesEnabled(true); });
}

}  // namespace

unsigned cVantel::ExecClearG()
{
    if (!m_pGraph) return FailWith(g_szBadGraph);
    m_pGraph->ClearAll();
    // The range follows the program's new points, whatever was fixed before.
    m_pGraph->AutoRange();
    m_nGraphSet = 0;
    return Finish(1);
}

unsigned cVantel::ExecSetG()
{
    if (!m_pGraph || !m_pGraph->m_pBox) return FailWith(g_szBadGraph);
    const double dLast = (double)m_pGraph->m_pBox->DataSetCount() + 1;
    const double n = std::trunc(m_dX);
    if (!(n >= 1 && n <= dLast)) return FailWith(g_szBadGraph);
    m_nGraphSet = (unsigned)n - 1;
    return Finish(1);
}

unsigned cVantel::ExecSumG()
{
    if (!m_pGraph || !m_pGraph->m_pBox) return FailWith(g_szBadGraph);
    if (!m_pGraph->m_bVisible) {
        if (cMenu* pMenu = GetMenu()) pMenu->CheckItem(CMD_GRAPH, 1);
        // Shown beside the calculator: the keys typed next are still its own.
        m_pGraph->RestoreInactive();
    }
    if (m_nGraphSet > m_pGraph->m_pBox->DataSetCount()) return FailWith(g_szBadGraph);
    if (m_bRunning) DeferPlotPaint(m_pGraph->m_pBox->m_hWnd);
    // In the run loop the range and layout follow once a frame.
    if (m_bRunPaintDeferred) m_pGraph->m_pBox->DeferLayout(1);
    // A value beyond what a point holds is kept as the float makes it (0 or
    // infinite, which is not drawn) and the user is told: at once for a
    // keyed SumG, once at the end for a running program.
    const unsigned nLost = LostInFloat(m_dX) + LostInFloat(m_dY);
    for (unsigned i = 0; i < nLost; ++i) m_GraphLost.Note(m_nCurLine);
    if (nLost && !m_bRunning) ReportGraphLost(0);
    if (!m_pGraph->AppendPoint(m_nGraphSet + 1, (float)m_dX, (float)m_dY)) {
        MessageBoxF(this, nullptr, MB_OK,
                    "The Vantel's program must now halt\nsince the cKurvo window has reached its\n"
                    "memory limit\n");
        // As R/S stops it.
        if (m_bRunning) m_bRunning = 0;
    }
    return Finish(1);
}

void cVantel::ReportGraphLost(unsigned bWithLine)
{
    sLostValues lost = m_GraphLost;
    m_GraphLost = sLostValues();
    if (!bWithLine) lost.nFirstLine = 0;
    ReportLostValues(this, lost, "that SumG sent to the graph", "program line");
}

void cVantel::FlushGraphLayout(unsigned bRunEnds)
{
    if (!m_pGraph || !m_pGraph->m_pBox) return;
    if (bRunEnds)
        m_pGraph->m_pBox->DeferLayout(0);
    else
        m_pGraph->m_pBox->FlushLayout();
    if (bRunEnds && m_GraphLost.nCount) {
        // The graph shows what it kept behind the box.
        m_pGraph->m_pBox->Update();
        ReportGraphLost(1);
    }
}

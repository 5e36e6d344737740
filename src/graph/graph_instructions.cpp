// Execution of the calculator's graph instructions ClearG, SetG and SumG
// on the calculator's graph window. They read the stack without changing
// it and show X.
#include <QTimer>
#include <QWidget>

#include <cfloat>
#include <cmath>

#include "calcwin/calc_menu.h"
#include "engine/vantel.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "wintk/menu.h"
#include "wintk/msgbox.h"

namespace {

const char* const g_szBadGraph = "Error: bad graph";

// A calculator value beyond the float range would make the axes infinite;
// it is plotted at the float limit instead.
float ToPlotValue(double d)
{
    if (std::isnan(d)) return (float)d;
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return (float)d;
}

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
        m_pGraph->Show();
        m_pGraph->Restore();
    }
    if (m_nGraphSet > m_pGraph->m_pBox->DataSetCount()) return FailWith(g_szBadGraph);
    if (m_bRunning) DeferPlotPaint(m_pGraph->m_pBox->m_hWnd);
    // In the run loop the range and layout follow once a frame.
    if (m_bRunPaintDeferred) m_pGraph->m_pBox->DeferLayout(1);
    if (!m_pGraph->AppendPoint(m_nGraphSet + 1, ToPlotValue(m_dX), ToPlotValue(m_dY))) {
        MessageBoxF(this, nullptr, MB_OK,
                    "The Vantel's program must now halt\nsince the cKurvo window has reached its\n"
                    "memory limit\n");
        // As R/S stops it.
        if (m_bRunning) m_bRunning = 0;
    }
    return Finish(1);
}

void cVantel::FlushGraphLayout(unsigned bRunEnds)
{
    if (!m_pGraph || !m_pGraph->m_pBox) return;
    if (bRunEnds)
        m_pGraph->m_pBox->DeferLayout(0);
    else
        m_pGraph->m_pBox->FlushLayout();
}

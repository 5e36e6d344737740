// The calculator's hook for the graph window (View > Graph): made with the
// calculator's member objects, created hidden with the main window, deleted
// with the calculator. Builds without the graph window's class simply have
// no graph to show.
#include "calcwin/calc_menu.h"
#include "engine/vantel.h"
#include "wintk/alloc.h"
#include "wintk/menu.h"

#if __has_include("graph/kurvo.h")
#include "graph/graphformat.h"
#include "graph/kurvo.h"
#define VANTEL_HAVE_GRAPH 1
#endif

void cVantel::CreateGraphWindow()
{
#ifdef VANTEL_HAVE_GRAPH
    if (!m_pGraph) m_pGraph = NewRetry<cKurvo>();
    if (!m_pGraph) return;
    GraphFormat format = CalculatorGraphFormat();
    if (!m_pGraph->Create(&format, 0, 0, 0, 0, 1)) return;
    m_pGraph->AutoRange();
    m_pGraphWindow = m_pGraph;
#endif
}

void cVantel::DestroyGraphWindow()
{
    m_pGraphWindow = nullptr;
#ifdef VANTEL_HAVE_GRAPH
    delete m_pGraph;
#endif
    m_pGraph = nullptr;
}

void cVantel::ToggleGraphWindow()
{
    cMenu* pMenu = GetMenu();
    if (!m_pGraphWindow) return;
    if (!m_pGraphWindow->m_bVisible || m_pGraphWindow->IsMinimised()) {
        if (pMenu) pMenu->CheckItem(CMD_GRAPH, 1);
        m_pGraphWindow->Show();
        m_pGraphWindow->Restore();
    } else {
        if (pMenu) pMenu->CheckItem(CMD_GRAPH, 0);
        m_pGraphWindow->Hide();
    }
}

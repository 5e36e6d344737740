// The calculator's hook for the graph window (View > Graph). The graph
// side creates its window in CreateGraphWindow, keeping m_pGraph and the
// window view m_pGraphWindow; until then View > Graph has nothing to show.
#include "calcwin/calc_menu.h"
#include "engine/vantel.h"
#include "wintk/menu.h"

void cVantel::CreateGraphWindow() {}

void cVantel::DestroyGraphWindow()
{
    m_pGraphWindow = nullptr;
}

void cVantel::ToggleGraphWindow()
{
    cMenu* pMenu = GetMenu();
    if (!m_pGraphWindow) return;
    if (!m_pGraphWindow->m_bVisible) {
        if (pMenu) pMenu->CheckItem(CMD_GRAPH, 1);
        m_pGraphWindow->Show();
        m_pGraphWindow->Restore();
    } else {
        if (pMenu) pMenu->CheckItem(CMD_GRAPH, 0);
        m_pGraphWindow->Hide();
    }
}

// The graph frame: construction, creation, its window handlers and the
// toggles of the View and Edit menus.
#include "graph/kurvo.h"

#include "graph/graph_ids.h"
#include "graph/graph_image.h"
#include "graph/graph_undo.h"
#include "graph/graphformat.h"
#include "graph/kurvo_dialogs.h"
#include "graph/kurvobox.h"
#include "wintk/accel.h"
#include "wintk/alloc.h"
#include "wintk/application.h"
#include "wintk/listbox.h"
#include "wintk/icons.h"
#include "wintk/menu.h"
#include "wintk/msgbox.h"
#include "wintk/platform.h"
#include "wintk/statusbar.h"
#include "program/settings_file.h"

#include <cerrno>
#include <cstring>

// Builds the graph frame, routes its menu commands and keeps menu ticks, layout and undo steps in
// line with the plot area. The constructor only allocates the plot area and status bar; Create
// must follow to make the windows. OnCommand then calls the toggles, the file flows, the plot area
// or a dialog, and opens the undo step itself for methods such as ToggleGrid that open none.
// OnSize divides the client area between plot area and status bar. m_bHide, set by Create, decides
// whether closing ends the program or only minimises the frame.
cKurvo::cKurvo()
    : cBaseWindow(0), m_pBox(nullptr), m_pStatusBar(nullptr), m_hAccel(nullptr), m_szFileName{},
      m_nFilterIndex(1), m_bStatusBar(0), m_bHide(0), m_bHelpShown(0)
{
    m_nStyle = WS_OVERLAPPEDWINDOW;
    m_pBox = NewRetry<cKurvoBox>();
    // Tried only once the plot area exists; Create refuses to go on when either pointer is null.
    if (m_pBox) m_pStatusBar = NewRetry<cStatusBar>();
}

cKurvo::~cKurvo()
{
    ForgetAccelWindow(this);
    delete m_pBox;
    delete m_pStatusBar;
    delete m_hAccel;
}

unsigned cKurvo::Create(const GraphFormat* pFormat, int x, int y, int nWidth, int nHeight, unsigned bHide)
{
    if (!m_pBox || !m_pStatusBar) return 0;
    m_bHide = bHide;
    m_hAccel = CreateKurvoAccelerators();
    // A missing or empty table is only reported: the frame is still created, without working
    // shortcuts.
    if (!m_hAccel || m_hAccel->Count() == 0)
        MessageBoxF(nullptr, nullptr, MB_OK | MB_ICONSTOP, "ERROR: LoadAccelerators() failed in cKurvoWndProc()");
    cMenu* pMenu = CreateKurvoMenu();
    RegisterKurvoMenuHelp();
    // Each zero is replaced on its own: x 0 with y 40 passes CW_USEDEFAULT and 40.
    if (!CreateTopLevel("cKurvo", x ? x : CW_USEDEFAULT, y ? y : CW_USEDEFAULT,
                        nWidth ? nWidth : CW_USEDEFAULT, nHeight ? nHeight : CW_USEDEFAULT, 0, pMenu,
                        m_hAccel, 0, "ERROR: CreateWindow() failed in cKurvo::Create()")) {
        // A set m_pMenu means the frame has taken the menu over; deleting it here as well would
        // free it twice.
        if (!m_pMenu) delete pMenu;
        return 0;
    }
    SetWindowIcon(this, 15550);

    // The file name, then the pointer's coordinates and other news.
    const int anEdges[2] = {320, -1};
    if (m_pStatusBar->Create(this, 0, IDC_KURVO_STATUS, 2, anEdges, 0)) {
        m_pStatusBar->Show();
        m_bStatusBar = 1;
        ShowFileName();
    }
    if (!m_pBox->Create(this, pFormat, 0, 0, ClientWidth(), ClientHeight(), IDC_KURVO_BOX)) return 0;
    if (cMenu* p = GetMenu()) {
        // The ticks are read back from the plot area, so they show what it holds after its
        // creation. One item stands for both grids and is ticked when either is on.
        p->CheckItem(IDM_KURVO_GRID, m_pBox->m_bHorzGrid || m_pBox->m_bVertGrid);
        p->CheckItem(IDM_KURVO_LEGEND, m_pBox->m_bLegend);
        p->CheckItem(IDM_KURVO_AUTORANGE, !m_pBox->m_bFixedRange);
    }
    m_pBox->SetRoundTicks(ReadSettingFlag("round-ticks", 0));
    EnableKurvoDialogCommands(GetMenu());
    EnableKurvoDialogCommands(m_pBox->m_hPopupMenu);
    m_pBox->Show();
    // The plot area was created over the full client height; this call takes the status bar's
    // height off it, so it must come after both windows exist.
    OnSize(ClientWidth(), ClientHeight());
    if (!bHide) {
        Show();
        Restore();
        Update();
    }
    return 1;
}

unsigned cKurvo::ClearAll()
{
    // Opened before the clearing because a step keeps the graph as it was; the result is worked
    // out before the step's destructor runs.
    cUndoStep step(m_pBox, "ClearG");
    return m_pBox ? m_pBox->ClearAll() : 0;
}

void cKurvo::AutoRange()
{
    // Opens no undo step of its own: the menu command wraps this call in one, a direct caller gets
    // none.
    if (m_pBox) m_pBox->SetAutoRange();
}

unsigned cKurvo::UndoStep()
{
    cGraphUndo* p = m_pBox ? GraphUndo(*m_pBox) : nullptr;
    return p ? p->Undo() : 0;
}

unsigned cKurvo::RedoStep()
{
    cGraphUndo* p = m_pBox ? GraphUndo(*m_pBox) : nullptr;
    return p ? p->Redo() : 0;
}

void cKurvo::ToggleRoundTicks()
{
    if (!m_pBox) return;
    cUndoStep step(m_pBox, "Round Tick Values");
    m_pBox->SetRoundTicks(!m_pBox->m_bRoundTicks);
    m_pBox->KeepRoundTicksSetting();
}

void cKurvo::ToggleLegendInside()
{
    if (!m_pBox) return;
    cUndoStep step(m_pBox, "Legend Inside");
    m_pBox->SetLegendInside(!m_pBox->m_bLegendInside);
}

unsigned cKurvo::AppendPoint(unsigned k, float x, float y)
{
    return m_pBox ? m_pBox->AppendPoint(k, x, y) : 0;
}

void cKurvo::ShowFileName()
{
    if (!m_pStatusBar) return;
    if (m_szFileName[0])
        m_pStatusBar->SetText(0, "filename: %s", m_szFileName);
    else
        m_pStatusBar->SetText(0, "filename: UNTITLED");
}

void cKurvo::ToggleStatusBar()
{
    if (!m_pStatusBar) return;
    // The flag is flipped before OnSize is called, since OnSize reads it to decide whether to
    // leave room for the bar.
    m_bStatusBar = !m_bStatusBar;
    if (m_bStatusBar)
        m_pStatusBar->Show();
    else
        m_pStatusBar->Hide();
    if (cMenu* p = GetMenu()) p->CheckItem(IDM_KURVO_STATUSBAR, m_bStatusBar);
    OnSize(ClientWidth(), ClientHeight());
}

void cKurvo::ToggleLegend()
{
    if (!m_pBox) return;
    const unsigned bShow = !m_pBox->m_bLegend;
    if (cMenu* p = GetMenu()) p->CheckItem(IDM_KURVO_LEGEND, bShow);
    m_pBox->SetLegend(bShow);
}

void cKurvo::ToggleGrid()
{
    if (!m_pBox) return;
    // Mixed grids count as on: with horizontal 1 and vertical 0 the first toggle clears both, the
    // next sets both.
    const unsigned bGrid = !(m_pBox->m_bHorzGrid || m_pBox->m_bVertGrid);
    m_pBox->m_bHorzGrid = bGrid;
    m_pBox->m_bVertGrid = bGrid;
    if (cMenu* p = GetMenu()) p->CheckItem(IDM_KURVO_GRID, bGrid);
    m_pBox->Invalidate();
}

void cKurvo::ToggleSmoothLines()
{
    if (!m_pBox) return;
    // Smooth lines are not part of sGraphSnapshot, so Undo cannot take this back and OnCommand
    // opens no step for it.
    m_pBox->m_bSmoothLines = !m_pBox->m_bSmoothLines;
    if (cMenu* p = GetMenu()) p->CheckItem(IDM_KURVO_SMOOTHLINES, m_pBox->m_bSmoothLines);
    m_pBox->Invalidate();
    if (m_pBox->m_pLegendList) m_pBox->m_pLegendList->Invalidate();
}

void cKurvo::OnCommand(unsigned nId, unsigned)
{
    switch (nId) {
    case IDM_KURVO_NEW: {
        cUndoStep step(m_pBox, "New");
        NewGraph();
        return;
    }
    case IDM_KURVO_OPEN: {
        // The braces end the step as the case returns, so clearing, new range and added data sets
        // are undone together. A cancelled file dialog changes nothing and so records no step.
        cUndoStep step(m_pBox, "Open");
        OpenGraph();
        return;
    }
    case IDM_KURVO_APPEND: {
        cUndoStep step(m_pBox, "Append");
        AppendGraph();
        return;
    }
    case IDM_KURVO_UNDO: UndoStep(); return;
    case IDM_KURVO_REDO: RedoStep(); return;
    case IDM_KURVO_PASTEDATA: PasteData(); return;
    case IDM_KURVO_ROUNDTICKS: ToggleRoundTicks(); return;
    case IDM_KURVO_LEGENDINSIDE: ToggleLegendInside(); return;
    case IDM_KURVO_ZOOMIN:
        // The two zoom factors are reciprocal, 0.8 x 1.25 = 1, so zooming out once cancels the
        // factor of zooming in once.
        if (m_pBox) m_pBox->ZoomCentre(0.8);
        return;
    case IDM_KURVO_ZOOMOUT:
        if (m_pBox) m_pBox->ZoomCentre(1.25);
        return;
    case IDM_KURVO_ZOOMBACK:
        if (m_pBox) m_pBox->ZoomBack();
        return;
    case IDM_KURVO_SAVE: SaveGraph(); return;
    case IDM_KURVO_SAVEAS: SaveGraphAs(); return;
    case IDM_KURVO_EXIT:
        if (m_bHide)
            Minimise();
        else
            Close();
        return;
    case IDM_KURVO_AUTORANGE: {
        cUndoStep step(m_pBox, "Auto Range");
        AutoRange();
        return;
    }
    case IDM_KURVO_COPYGRAPH: CopyGraph(m_pBox); return;
    // ToggleLegend and ToggleGrid need the step opened here, while ToggleRoundTicks and
    // ToggleLegendInside above open their own.
    case IDM_KURVO_LEGEND: {
        cUndoStep step(m_pBox, "Legend");
        ToggleLegend();
        return;
    }
    case IDM_KURVO_GRID: {
        cUndoStep step(m_pBox, "Grid");
        ToggleGrid();
        return;
    }
    case IDM_KURVO_SMOOTHLINES: ToggleSmoothLines(); return;
    case IDM_KURVO_STATUSBAR: ToggleStatusBar(); return;
    case IDM_KURVO_HELP: ShowHelp(); return;
    case IDM_KURVO_ABOUT: ShowAbout(); return;
    default: break;
    }
    // Dialog commands are only enabled when their dialog exists; the
    // accelerator of Print reaches us even when it does not.
    if (unsigned nDialog = KurvoCommandDialog(nId))
        if (m_pBox && KurvoDialogAvailable(nDialog)) RunKurvoDialog(nDialog, m_pBox);
}

void cKurvo::OnMenuSelect(unsigned nItem, unsigned nFlags, cMenu* pMenu)
{
    if (m_pStatusBar) m_pStatusBar->MenuHelp(nItem, nFlags, pMenu);
}

void cKurvo::OnSize(int nWidth, int nHeight)
{
    if (m_bStatusBar && m_pStatusBar && m_pStatusBar->m_hWnd) {
        // The bar is resized first, so the height measured next is its current one. With a client
        // height of 300 and a bar of 20 the plot area gets 280; a frame lower than the bar gives
        // 0, not a negative height.
        m_pStatusBar->Resize();
        const sRect rc = m_pStatusBar->WindowRect();
        nHeight -= rc.bottom - rc.top;
        if (nHeight < 0) nHeight = 0;
    }
    if (m_pBox && m_pBox->m_hWnd) m_pBox->Move(0, 0, nWidth, nHeight, 1);
}

void cKurvo::OnPaint(cDC&, const sRect&)
{
    // The plot area covers the client area.
}

unsigned cKurvo::OnClose()
{
    if (m_bHide) {
        Minimise();
        // 0 keeps the window open, 1 lets the close go on.
        return 0;
    }
    if (m_bHelpShown) {
        Platform().CloseHelp();
        m_bHelpShown = 0;
    }
    return 1;
}

void cKurvo::OnDestroy()
{
    ForgetAccelWindow(this);
    // A graph window of its own ends the program with it; the calculator's
    // graph window only goes when the calculator ends.
    if (!m_bHide) PostQuitMessage(0);
}

void cKurvo::OnMinimise(unsigned bMinimised)
{
    if (TheApp()) TheApp()->SetNotMinimised(!bMinimised);
}

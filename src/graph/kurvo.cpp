// The graph frame: construction, creation, its window handlers and the
// toggles of the View and Edit menus.
#include "graph/kurvo.h"

#include "graph/graph_ids.h"
#include "graph/graph_image.h"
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

// Runs the graph's top-level window: the constructor allocates the plot area and status bar,
// Create builds the window round them, and the handlers keep layout, menu check marks and plot
// state in step. Commands from menus and accelerators arrive in OnCommand, which calls a frame
// method or looks up a dialog to run on the plot area. m_bStatusBar decides whether OnSize
// reserves a strip at the bottom, so a change to it must be followed by OnSize. m_bHide, set by
// Create, turns Exit and closing into minimising and keeps OnDestroy from ending the program.
cKurvo::cKurvo()
    : cBaseWindow(0), m_pBox(nullptr), m_pStatusBar(nullptr), m_hAccel(nullptr), m_szFileName{},
      m_nFilterIndex(1), m_bStatusBar(0), m_bHide(0), m_bHelpShown(0)
{
    m_nStyle = WS_OVERLAPPEDWINDOW;
    m_pBox = NewRetry<cKurvoBox>();
    if (m_pBox) m_pStatusBar = NewRetry<cStatusBar>();
}

cKurvo::~cKurvo()
{
    // Comes before the accelerator table is deleted. OnDestroy makes the same call; this one also
    // covers a frame that goes without passing through it.
    ForgetAccelWindow(this);
    delete m_pBox;
    delete m_pStatusBar;
    delete m_hAccel;
}

// The order matters: the children need the frame window as parent, the check marks need the plot
// area's state, the final layout needs both children, and the frame is shown last. The first test
// catches allocations that failed in the constructor, which cannot report them itself.
unsigned cKurvo::Create(const GraphFormat* pFormat, int x, int y, int nWidth, int nHeight, unsigned bHide)
{
    if (!m_pBox || !m_pStatusBar) return 0;
    m_bHide = bHide;
    m_hAccel = CreateKurvoAccelerators();
    if (!m_hAccel || m_hAccel->Count() == 0)
        MessageBoxF(nullptr, nullptr, MB_OK | MB_ICONSTOP, "ERROR: LoadAccelerators() failed in cKurvoWndProc()");
    cMenu* pMenu = CreateKurvoMenu();
    RegisterKurvoMenuHelp();
    if (!CreateTopLevel("cKurvo", x ? x : CW_USEDEFAULT, y ? y : CW_USEDEFAULT,
                        nWidth ? nWidth : CW_USEDEFAULT, nHeight ? nHeight : CW_USEDEFAULT, 0, pMenu,
                        m_hAccel, 0, "ERROR: CreateWindow() failed in cKurvo::Create()")) {
        // A null m_pMenu means the frame did not take the menu over, so it is freed here;
        // otherwise deleting it would leave the frame with a dangling pointer.
        if (!m_pMenu) delete pMenu;
        return 0;
    }
    SetWindowIcon(this, 15550);

    const int anEdges[1] = {-1};
    // The status bar is optional: if it cannot be made, m_bStatusBar stays 0 and OnSize gives its
    // room to the plot area.
    if (m_pStatusBar->Create(this, 0, IDC_KURVO_STATUS, 1, anEdges, 0)) {
        m_pStatusBar->Show();
        m_bStatusBar = 1;
        ShowFileName();
    }
    if (!m_pBox->Create(this, pFormat, 0, 0, ClientWidth(), ClientHeight(), IDC_KURVO_BOX)) return 0;
    // The marks come from the plot area's own fields, not from pFormat. Grid counts as on when
    // either direction has lines.
    if (cMenu* p = GetMenu()) {
        p->CheckItem(IDM_KURVO_GRID, m_pBox->m_bHorzGrid || m_pBox->m_bVertGrid);
        p->CheckItem(IDM_KURVO_LEGEND, m_pBox->m_bLegend);
        p->CheckItem(IDM_KURVO_AUTORANGE, !m_pBox->m_bFixedRange);
    }
    EnableKurvoDialogCommands(GetMenu());
    EnableKurvoDialogCommands(m_pBox->m_hPopupMenu);
    m_pBox->Show();
    // The plot area was created over the whole client area; this pass shrinks it to make room for
    // the status bar.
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
    return m_pBox ? m_pBox->ClearAll() : 0;
}

void cKurvo::AutoRange()
{
    if (m_pBox) m_pBox->SetAutoRange();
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
    // Either direction counts as on, so a graph with only horizontal lines loses them at the first
    // toggle and gets both directions at the second.
    const unsigned bGrid = !(m_pBox->m_bHorzGrid || m_pBox->m_bVertGrid);
    m_pBox->m_bHorzGrid = bGrid;
    m_pBox->m_bVertGrid = bGrid;
    if (cMenu* p = GetMenu()) p->CheckItem(IDM_KURVO_GRID, bGrid);
    m_pBox->Invalidate();
}

void cKurvo::ToggleSmoothLines()
{
    if (!m_pBox) return;
    m_pBox->m_bSmoothLines = !m_pBox->m_bSmoothLines;
    if (cMenu* p = GetMenu()) p->CheckItem(IDM_KURVO_SMOOTHLINES, m_pBox->m_bSmoothLines);
    m_pBox->Invalidate();
    if (m_pBox->m_pLegendList) m_pBox->m_pLegendList->Invalidate();
}

void cKurvo::OnCommand(unsigned nId, unsigned)
{
    switch (nId) {
    case IDM_KURVO_NEW: NewGraph(); return;
    case IDM_KURVO_OPEN: OpenGraph(); return;
    case IDM_KURVO_APPEND: AppendGraph(); return;
    case IDM_KURVO_SAVE: SaveGraph(); return;
    case IDM_KURVO_SAVEAS: SaveGraphAs(); return;
    case IDM_KURVO_EXIT:
        if (m_bHide)
            Minimise();
        else
            Close();
        return;
    case IDM_KURVO_AUTORANGE: AutoRange(); return;
    case IDM_KURVO_COPYGRAPH: CopyGraph(m_pBox); return;
    case IDM_KURVO_LEGEND: ToggleLegend(); return;
    case IDM_KURVO_GRID: ToggleGrid(); return;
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
    // The handle tests let this handler run while a child has no window yet.
    if (m_bStatusBar && m_pStatusBar && m_pStatusBar->m_hWnd) {
        m_pStatusBar->Resize();
        const sRect rc = m_pStatusBar->WindowRect();
        nHeight -= rc.bottom - rc.top;
        // A 15-pixel client area with a 20-pixel bar would give -5.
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
        return 0;
    }
    // Closes the help viewer only if this frame opened it.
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

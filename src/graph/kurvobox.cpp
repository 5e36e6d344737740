// Construction, creation and destruction of the plot area.
#include "graph/kurvobox.h"
#include "graph/graph_undo.h"

#include <QWidget>

#include <cfloat>
#include <cstring>

#include "graph/graph_ids.h"
#include "wintk/alloc.h"
#include "wintk/brush.h"
#include "wintk/font.h"
#include "wintk/listbox.h"
#include "wintk/menu.h"
#include "wintk/pen.h"

// Sets up the plot area's state, builds its child controls and releases what it owns. The
// constructor fills in defaults and allocates the legend list, while Create makes the window, the
// popup menu and the list's window, then applies either a given format or the automatic range. The
// legend list and popup menu are optional: each use tests for null, so the plot works without
// them. The legend's draw record is a member that points back to this object, which is why the
// destructor unregisters it before the list is deleted.
cKurvoBox::cKurvoBox()
    : cBaseWindow(0), m_bFixedRange(0), m_pszTitle(nullptr), m_pszHorzLabel(nullptr),
      m_nHorzTicks(6), m_nVertTicks(6), m_fMinX(0), m_fMaxX(10), m_fMinY(0), m_fMaxY(10),
      m_bHorzGrid(0), m_bVertGrid(0), m_crAxis(0), m_crText(0), m_crBack(MakeRGB(255, 255, 255)),
      m_pLogFont(nullptr), m_bLegend(0), m_nPointSize10(0), m_hFont(nullptr), m_hAxisPen(nullptr),
      m_hBackBrush(nullptr), m_rcPlot{}, m_rcHorzLabels{}, m_rcVertLabels{}, m_rcTitle{}, m_rcLegend{},
      m_dXScale(DBL_MIN), m_dYScale(DBL_MIN), m_nSets(0), m_pFirstSet(nullptr), m_pLastSet(nullptr),
      m_acrCustom{}, m_anMargin{1000, 1000, 1000, 1000}, m_bLandscape(0), m_nImageWidth(640),
      m_nImageHeight(480), m_nBmpBits(24), m_nGifBits(24), m_pLegendList(nullptr), m_szImageFile{},
      m_hPopupMenu(nullptr), m_nLegendRows(4), m_bSizingLegend(0), m_nMarkedSet(0), m_szReadout{},
      m_aptCross{}, m_LegendDrawRec(0, this, &cKurvoBox::OnLegendDrawItem, 0)
{
    m_nStyle = WS_CHILD | WS_BORDER;
    m_nExStyle = WS_EX_CLIENTEDGE;
    m_acrCustom[0] = MakeRGB(255, 0, 0);
    m_acrCustom[1] = MakeRGB(0, 255, 0);
    m_acrCustom[2] = MakeRGB(0, 0, 255);
    m_pLegendList = NewRetry<cListBox>();
}

cKurvoBox::~cKurvoBox()
{
    delete m_pUndo;
    while (m_pFirstSet) {
        DataSet* p = m_pFirstSet;
        // The next link is read before the set is freed, since it lies inside the set.
        m_pFirstSet = p->m_pNext;
        FreeDataSet(p);
    }
    m_pLastSet = nullptr;
    m_nSets = 0;
    delete[] m_pszTitle;
    delete[] m_pszHorzLabel;
    delete m_pLogFont;
    FreeFont();
    delete m_hAxisPen;
    delete m_hBackBrush;
    delete m_hPopupMenu;
    if (m_pLegendList) m_pLegendList->Unregister(&m_LegendDrawRec);
    delete m_pLegendList;
}

// Returns 0 only when the child window itself cannot be created; a missing popup menu or legend
// list still gives 1. Both are set up before the format is applied, because that step updates the
// menu's Auto Range mark and the legend's item height.
unsigned cKurvoBox::Create(cBaseWindow* pParent, const GraphFormat* pFormat, int x, int y, int nWidth,
                           int nHeight, unsigned nId, std::uint32_t nUser)
{
    if (!CreateChild(pParent, x, y, nWidth, nHeight, 0, nId, nUser,
                     "ERROR: CreateWindow() failed in cKurvoBox::Create()"))
        return 0;
    // On a scaled screen the labels are drawn with the screen's own pixels.
    UseScreenResolution();
    // The pointer's coordinates show while it moves over the plot.
    if (m_hWnd) m_hWnd->setMouseTracking(true);

    // The popup menu of the right button; its commands come back to us.
    m_hPopupMenu = NewRetry<cMenu>(0);
    if (m_hPopupMenu) {
        m_hPopupMenu->AppendItem(IDM_POPUP_REFORMATPLOT, "Reformat Plot...");
        m_hPopupMenu->AppendItem(IDM_POPUP_AUTORANGE, "Auto Range");
        m_hPopupMenu->AppendItem(IDM_POPUP_REFORMATLINE, "Reformat Line...");
        m_hPopupMenu->AppendItem(IDM_POPUP_DELETELINE, "Delete Line...");
        m_hPopupMenu->AppendItem(IDM_POPUP_PRINTSETUP, "Print Setup...");
        m_hPopupMenu->AppendItem(IDM_POPUP_PRINTGRAPH, "Print Graph...");
        m_hPopupMenu->AppendItem(IDM_POPUP_CREATEBMP, "Create .BMP File...");
        m_hPopupMenu->AppendItem(IDM_POPUP_CREATEGIF, "Create .GIF File...");
        m_hPopupMenu->AppendItem(IDM_POPUP_CREATEPNG, "Create .PNG File...");
        m_hPopupMenu->AppendItem(IDM_POPUP_CREATESVG, "Create .SVG File...");
        m_hPopupMenu->AppendItem(IDM_POPUP_COPYGRAPH, "Copy Graph");
        // Makes this box the receiver of the popup's commands, which arrive in OnCommand.
        m_hPopupMenu->SetOwner(this);
    }

    // The list starts with no height; LayoutWindow later moves it to its band. The draw record is
    // registered only once the list's window exists.
    if (m_pLegendList &&
        m_pLegendList->Create(this, 0, 0, nWidth, 0,
                              WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_OWNERDRAWFIXED,
                              IDC_KURVO_LEGEND, 0))
        m_pLegendList->Register(&m_LegendDrawRec);

    if (pFormat) {
        SetFormat(pFormat->m_pszTitle, pFormat->m_pszHorzLabel, pFormat->m_nHorzTicks,
                  pFormat->m_nVertTicks, pFormat->m_fMinX, pFormat->m_fMaxX, pFormat->m_fMinY,
                  pFormat->m_fMaxY, pFormat->m_bHorzGrid, pFormat->m_bVertGrid, pFormat->m_crAxis,
                  pFormat->m_crText, pFormat->m_crBack, pFormat->m_pLogFont, pFormat->m_bLegend);
    } else {
        // The order matters here: the font comes before the layout that measures labels with it,
        // and AutoRange before the layout that derives the scales from the range.
        m_bFixedRange = 0;
        if (m_hPopupMenu) m_hPopupMenu->CheckItem(IDM_POPUP_AUTORANGE, 1);
        ApplyFont(nullptr);
        RecreateGdiObjects();
        AutoRange();
        LayoutWindow();
    }
    return 1;
}

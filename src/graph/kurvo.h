// cKurvo: the top-level graph window. A frame with its own menu,
// accelerators, status bar and help whose client area is the plot area
// cKurvoBox; it turns menu commands into plot-area operations and runs the
// file flows of the ASCII data file.
//
// Where things live:
//   kurvo.cpp        construction, creation, the window handlers, toggles
//   kurvo_menu.cpp   the menu bar, its help texts and the accelerators
//   kurvo_files.cpp  New, Open, Append, Save and Save As
//   kurvo_help.cpp   help and the about box
#pragma once
#include <cstdint>
#include "wintk/basewindow.h"

class cKurvoBox;
class cStatusBar;
class cAccelTable;
class cMenu;
class cAsciiDataFile;
struct GraphFormat;

// Menu commands of the frame (menu 15101, accelerators 15151).
enum : unsigned {
    IDM_KURVO_NEW = 15551,
    IDM_KURVO_OPEN = 15552,
    IDM_KURVO_APPEND = 15553,
    IDM_KURVO_ENTER_Y = 15554,
    IDM_KURVO_ENTER_XY = 15555,
    IDM_KURVO_SAVE = 15556,
    IDM_KURVO_SAVEAS = 15557,
    IDM_KURVO_PRINTSETUP = 15558,
    IDM_KURVO_PRINT = 15560,
    IDM_KURVO_CREATEBMP = 15561,
    IDM_KURVO_CREATEGIF = 15562,
    IDM_KURVO_EXIT = 15563,
    IDM_KURVO_CREATEPNG = 15565,
    IDM_KURVO_CREATESVG = 15566,
    IDM_KURVO_REFORMATPLOT = 15575,
    // 15576 Auto Range, 15593 Legend and 15594 Grid are in graph_ids.h.
    IDM_KURVO_REFORMATLINE = 15577,
    IDM_KURVO_EDITDATA = 15578,
    IDM_KURVO_DELETELINE = 15579,
    IDM_KURVO_COPYGRAPH = 15580,
    IDM_KURVO_STATUSBAR = 15590,
    IDM_KURVO_HELP = 15600,
    IDM_KURVO_ABOUT = 15601
};

class cKurvo : public cBaseWindow {
public:
    cKurvo();                 // plot area and status bar (retry rule)
    ~cKurvo() override;       // deletes both, and with the plot area every data set

    const char* ClassName() const override { return "cKurvo"; }

    // Creates the frame titled "cKurvo" (0 for a position or size: the
    // toolkit's default) with its status bar and plot area. With bHide the
    // frame stays hidden, and Exit and closing only minimise it.
    unsigned Create(const GraphFormat* pFormat, int x, int y, int nWidth, int nHeight, unsigned bHide);

    // The calculator's three operations.
    unsigned ClearAll();
    void AutoRange();
    unsigned AppendPoint(unsigned k, float x, float y);

    // File flows (1 when the graph was read or written).
    unsigned NewGraph();
    unsigned OpenGraph();
    unsigned AppendGraph();
    unsigned SaveGraph();
    unsigned SaveGraphAs();
    // Writes the graph to szPath; refused data sets are reported, not failed.
    // A data set that finds no memory fails the whole save, the earlier file
    // untouched, and sets m_bSaveOutOfMemory.
    unsigned WriteGraph(const char* szPath);
    // Tells of values of a read file that the graph could not hold.
    void ReportFileLostValues(const cAsciiDataFile& rFile, const char* szPath);
    // Adds the data sets of a read file behind the existing ones.
    unsigned AddFileDataSets(const cAsciiDataFile& rFile);

    // Edit > Paste Data: the clipboard's columns of numbers as new data
    // sets; anything else is refused with a message. 1 when pasted.
    unsigned PasteData();
    // Edit > Undo and Redo.
    unsigned UndoStep();
    unsigned RedoStep();
    // View > Round Tick Values and Legend Inside; the first is kept in the
    // settings file.
    void ToggleRoundTicks();
    void ToggleLegendInside();

    // Toggles of the View and Edit menus.
    void ToggleStatusBar();
    void ToggleLegend();
    void ToggleGrid();
    void ToggleSmoothLines();
    void ShowHelp();
    void ShowAbout();
    void ShowFileName();

    // Handlers.
    void OnCommand(unsigned nId, unsigned nCode) override;
    void OnMenuSelect(unsigned nItem, unsigned nFlags, cMenu* pMenu) override;
    void OnSize(int nWidth, int nHeight) override;
    void OnPaint(cDC& rDC, const sRect& rcUpdate) override;
    unsigned OnClose() override;
    void OnDestroy() override;
    void OnMinimise(unsigned bMinimised) override;

    // Fields, in order.
    cKurvoBox* m_pBox;
    cStatusBar* m_pStatusBar;
    cAccelTable* m_hAccel;
    char m_szFileName[260];   // "" = untitled
    unsigned m_nFilterIndex;
    unsigned m_bStatusBar;
    unsigned m_bHide;
    unsigned m_bHelpShown;    // the help viewer was opened from the Help menu
    unsigned m_bSaveOutOfMemory = 0;   // why the last WriteGraph failed
    int m_nSaveErrno = 0;              // or the system's reason (0: none known)
    // The stop box of a failed save, with the reason.
    void ReportWriteFailure(const char* szPath);

    // The help page and the installed introduction page tried after it.
    static const char* const s_szHelpPage;
    static const char* const s_szHelpIntroPage;
};

// Menu 15101 and accelerator table 15151 (kurvo_menu.cpp).
cMenu* CreateKurvoMenu();
cAccelTable* CreateKurvoAccelerators();
// Makes the menu help texts the status bar shows.
void RegisterKurvoMenuHelp();
// Enables the commands whose dialogs exist, on the frame menu and popup.
void EnableKurvoDialogCommands(cMenu* pMenu);
// The dialog a menu command opens (kurvo_dialogs.h), 0 for other commands.
unsigned KurvoCommandDialog(unsigned nCommand);

// Menu 1008 and accelerator table 1009 of the calculator window.
#pragma once

class cMenu;
class cAccelTable;

// Command ids of the calculator window.
enum : unsigned {
    CMD_NEW = 101, CMD_OPEN = 102, CMD_SAVE = 103, CMD_SAVE_AS = 104, CMD_PAGE_SETUP = 105,
    CMD_PRINT = 107, CMD_EXIT = 121,
    CMD_UNDO = 201, CMD_CUT = 202, CMD_COPY = 203, CMD_PASTE = 204, CMD_DELETE = 205,
    CMD_SELECT_ALL = 206, CMD_REDO = 207, CMD_HIGHLIGHT = 209,
    CMD_COPY_X = 210, CMD_PASTE_X = 211, CMD_CLEAR_MEMORY = 212,
    CMD_COPY_TAPE = 213, CMD_SAVE_TAPE = 214, CMD_CLEAR_TAPE = 215, CMD_TAPE = 405,
    CMD_TOOLBAR = 401, CMD_STATUSBAR = 402, CMD_GRAPH = 403, CMD_OPTIONS = 404,
    CMD_ZOOM_100 = 421, CMD_ZOOM_125 = 422, CMD_ZOOM_150 = 423, CMD_ZOOM_200 = 424, CMD_ZOOM_FIT = 425,
    CMD_HELP = 601, CMD_ABOUT = 602,
    // Help > Examples: one command per example program, in the folder's order.
    CMD_EXAMPLE_FIRST = 620, CMD_EXAMPLE_LAST = 699,
    CMD_PROG_LISTING = 1003, CMD_REG_LISTING = 1004
};

// Control ids of the children.
enum : unsigned { ID_TOOLBAR = 1001, ID_STATUSBAR = 1002, ID_PROG_LISTING = 1003, ID_REG_LISTING = 1004, ID_KEYPAD = 1005, ID_TAPE = 1006 };

// Help > Examples, one item per example program found (calcwin/examples_menu.cpp).
void AppendExamplesMenu(cMenu* pHelp);

// The menu bar, null when it cannot be built.
cMenu* NewCalcMenu();
// The accelerator table, null when it cannot be built.
cAccelTable* NewCalcAccelTable();

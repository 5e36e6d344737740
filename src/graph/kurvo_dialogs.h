// The graph window's dialogs, printing and image export as the frame menu
// and the popup menu call them (implemented in kurvo_dialogs_pending.cpp
// beside the dialogs). A command stays disabled while its dialog reports
// itself unavailable.
#pragma once

class cKurvoBox;

enum : unsigned {
    KURVO_DLG_REFORMAT_PLOT = 15101,
    KURVO_DLG_REFORMAT_LINE = 15102,
    KURVO_DLG_EDIT_DATA = 15103,
    KURVO_DLG_DELETE_LINE = 15104,
    KURVO_DLG_CREATE_BMP = 15105,
    KURVO_DLG_CREATE_GIF = 15106,
    KURVO_DLG_CREATE_PNG = 15107,
    KURVO_DLG_CREATE_SVG = 15108,
    KURVO_DLG_ENTER_Y = 15121,
    KURVO_DLG_ENTER_XY = 15122,
    KURVO_DLG_PAGE_SETUP = 15900,   // page setup of the graph printout
    KURVO_DLG_PRINT = 15901         // print the graph
};

// 1 when the dialog (or print service) exists.
unsigned KurvoDialogAvailable(unsigned nDialog);
// Runs it modally on the plot area; 1 when it ran, 0 when unavailable.
unsigned RunKurvoDialog(unsigned nDialog, cKurvoBox* pBox);

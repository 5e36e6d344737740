// Child ids and menu command ids shared by the graph window's classes.
#pragma once

enum : unsigned {
    // Children of the frame and of the plot area.
    IDC_KURVO_STATUS = 15100,
    IDC_KURVO_BOX = 15101,
    IDC_KURVO_LEGEND = 15103,

    // Frame menu items the plot area keeps in step.
    IDM_KURVO_AUTORANGE = 15576,
    IDM_KURVO_LEGEND = 15593,
    IDM_KURVO_GRID = 15594,
    IDM_KURVO_SMOOTHLINES = 15595,
    IDM_KURVO_ROUNDTICKS = 15596,
    IDM_KURVO_LEGENDINSIDE = 15597,
    IDM_KURVO_ZOOMBACK = 15598,
    IDM_KURVO_ZOOMIN = 15591,
    IDM_KURVO_ZOOMOUT = 15592,
    IDM_KURVO_UNDO = 15581,
    IDM_KURVO_REDO = 15582,
    IDM_KURVO_PASTEDATA = 15583,

    // The plot area's popup menu.
    IDM_POPUP_REFORMATPLOT = 15701,
    IDM_POPUP_AUTORANGE = 15702,
    IDM_POPUP_REFORMATLINE = 15703,
    IDM_POPUP_DELETELINE = 15704,
    IDM_POPUP_PRINTSETUP = 15706,
    IDM_POPUP_PRINTGRAPH = 15707,
    IDM_POPUP_CREATEBMP = 15708,
    IDM_POPUP_CREATEGIF = 15709,
};

// The about box of the calculator (and of the graph window).
#pragma once

class cBaseWindow;

// Modal, centred over its owner; returns 1 (OK) or 2 (Escape).
int ShowAboutDialog(cBaseWindow* pOwner);

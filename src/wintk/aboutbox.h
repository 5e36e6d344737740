// The about box both top-level windows show: the program icon, centred text
// lines and OK. It is sized to its text and wide enough for its caption in
// the title bar, whose font the window manager picks.
#pragma once

class cBaseWindow;

// Modal, centred over its owner; returns 1 (OK) or 2 (Escape, close).
// nPointSize 0 keeps the dialog font's size.
int ShowAboutBox(cBaseWindow* pOwner, const char* szCaption, unsigned nIconId, const char* const* apszLines,
                 unsigned nLines, int nPointSize);

// Width in pixels that a title bar needs to show szCaption whole beside
// its icon and buttons.
int TitleBarWidthFor(const char* szCaption);

// Centring of a window over its parent (or over the screen when it has
// none); the top-left corner never goes to negative coordinates. Dialogs
// call it when they open.
#pragma once
#include "wintk/wintypes.h"

class QWidget;
class cBaseWindow;

// Top-left corner that centres a window of size w x h over rcOver, clamped
// at 0.
sPoint CentrePosition(int nWidth, int nHeight, const sRect& rcOver);

// Where a window of size w x h goes beside rcBeside (a frame) on a screen
// whose free area is rcScreen: to its right when there is room, else to its
// left, else on the side with more room, kept on the screen (covering as
// little of rcBeside as it can); its top is rcBeside's, moved up where the
// window would reach past the screen's bottom. The result is the frame.
sRect BesidePosition(int nWidth, int nHeight, const sRect& rcBeside, const sRect& rcScreen);

void CentreWindow(cBaseWindow* pWindow);
// The same for a plain widget (Qt dialogs of the window classes).
void CentreWidget(QWidget* pWidget);

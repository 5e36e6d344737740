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

void CentreWindow(cBaseWindow* pWindow);
// The same for a plain widget (Qt dialogs of the window classes).
void CentreWidget(QWidget* pWidget);

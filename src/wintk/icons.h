// Icon resources: every size the artwork generator draws of an icon id
// (qrc:/icons/<id>_<size>.png, also stored decoded as .img), for the window
// manager, the task bar and the about boxes.
#pragma once

class QIcon;
class QWidget;
class cBaseWindow;

// The sizes drawn for each icon, smallest first.
extern const int g_anIconSizes[8];

// The icon with every drawn size; null when none is found.
QIcon IconResource(unsigned nIconId);
// Gives a top-level window (its frame) the icon.
void SetWindowIcon(cBaseWindow* pWindow, unsigned nIconId);
// The application's icon (windows without their own, dialogs).
void SetApplicationIcon(unsigned nIconId);
// Gives a top-level window the icon once its first picture is on the
// screen (and, with bApplication, makes it the application's icon then):
// converting every size for the window manager takes milliseconds that the
// first picture need not wait for.
void SetWindowIconWhenDrawn(QWidget* pFrame, unsigned nIconId, unsigned bApplication = 0);

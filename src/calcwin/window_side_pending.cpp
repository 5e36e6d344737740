// Minimal window side of the calculator until the main window provides it:
// no member windows, nothing painted.
#include "engine/vantel.h"

void cVantel::CreateMemberObjects() {}
void cVantel::DestroyMemberObjects() {}
unsigned cVantel::PaintDisplay() { return 1; }
unsigned cVantel::ClearDisplay() { return 1; }

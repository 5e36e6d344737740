// The warning that values were changed on their way into the graph because
// a point (a 32-bit float) cannot hold them: once per command, with their
// number and where the first one was.
#pragma once
#include "graphio/floatrange.h"

class cBaseWindow;

// szWhat tells where the values came from ("in the file:\n <path>", "you
// typed", ...); szLineKind names the line of rLost.nFirstLine ("line",
// "program line"), which is left out when 0. Nothing is shown without
// lost values.
void ReportLostValues(cBaseWindow* pOwner, const sLostValues& rLost, const char* szWhat, const char* szLineKind);

// Placeholder execution of the graph instructions until the graph window
// provides it: every one fails as a missing graph would.
#include "engine/vantel.h"

unsigned cVantel::ExecClearG() { return FailWith("Error: bad graph"); }
unsigned cVantel::ExecSetG() { return FailWith("Error: bad graph"); }
unsigned cVantel::ExecSumG() { return FailWith("Error: bad graph"); }

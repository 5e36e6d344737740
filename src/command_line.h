// The options answered on the terminal before any window opens.
#pragma once
#include <cstdio>

// Prints the usage for --help/-h or the version for --version/-V and gives
// the exit code; returns 0 when the program should start as usual. Any
// other argument is left to Qt (-platform, -style and the like).
int HandleTerminalOptions(int argc, char** argv, FILE* pOut, int* pnExitCode);

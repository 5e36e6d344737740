// The options answered on the terminal before any window opens.
#pragma once
#include <cstdio>

// Prints the usage for --help/-h or the version for --version/-V and gives
// the exit code; returns 0 when the program should start as usual. Qt's own
// options (-platform, -style and the like) are left to Qt; any other option
// or argument prints the usage on pErr and gives exit code 2.
int HandleTerminalOptions(int argc, char** argv, FILE* pOut, int* pnExitCode, FILE* pErr = stderr);

// 1 when the platform Qt will use has a display to open: a platform that
// needs none (offscreen and the like), or DISPLAY for X and WAYLAND_DISPLAY
// for Wayland. Otherwise says so on pErr and returns 0.
int HaveDisplay(int argc, char** argv, FILE* pErr);

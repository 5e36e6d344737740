// vantel --run FILE: a program file run without any window, for scripts.
#pragma once

// 1 when the arguments ask for a run from the command line (--run or --keys
// before any "--").
unsigned IsRunCommand(int argc, char** argv);

// Parses the options, runs and prints; returns the exit status: 0 the run
// ended normally, 1 it ended on an error, 2 the file could not be read or
// an option was refused, 3 it did not stop within the timeout.
int RunCommand(int argc, char** argv);

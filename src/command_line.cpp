/*
 * Answers the help and version options on pOut before anything else is started, and tells the
 * caller through its result whether one was found. The first match wins, so "-V --help" prints
 * only the version.
 */
#include "command_line.h"

#include <cstring>

// The build passes the project's version in VANTEL_VERSION.

namespace {
// A full disk or closed pipe must not pass for a printed answer.
int Finish(FILE* pOut)
{
    // The flush forces buffered text out so that a late write error shows; ferror() also catches
    // one from an earlier fprintf().
    return std::fflush(pOut) == 0 && !std::ferror(pOut) ? 0 : 1;
}
}  // namespace

// On 1 the caller finds the exit code in *pnExitCode; on 0 that value is left untouched.
int HandleTerminalOptions(int argc, char** argv, FILE* pOut, int* pnExitCode)
{
    for (int i = 1; i < argc; ++i) {
        const char* sz = argv[i];
        if (std::strcmp(sz, "--help") == 0 || std::strcmp(sz, "-h") == 0) {
            std::fprintf(pOut,
                         "Usage: vantel [OPTION]...\n"
                         "A keystroke-programmable RPN scientific calculator with a graph window.\n"
                         "\n"
                         "  -h, --help     show this help and exit\n"
                         "  -V, --version  show the version and exit\n"
                         "\n"
                         "Qt's own options (for example -platform xcb or -style fusion) are\n"
                         "passed on to Qt. The manual opens from the Help menu; see also vantel(1).\n");
            *pnExitCode = Finish(pOut);
            return 1;
        }
        if (std::strcmp(sz, "--version") == 0 || std::strcmp(sz, "-V") == 0) {
            std::fprintf(pOut, "vantel %s\n", VANTEL_VERSION);
            *pnExitCode = Finish(pOut);
            return 1;
        }
        if (std::strcmp(sz, "--") == 0) break;
    }
    return 0;
}

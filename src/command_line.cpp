#include "command_line.h"

#include <cstring>

// The build passes the project's version in VANTEL_VERSION.

namespace {
// A full disk or closed pipe must not pass for a printed answer.
int Finish(FILE* pOut)
{
    return std::fflush(pOut) == 0 && !std::ferror(pOut) ? 0 : 1;
}
}  // namespace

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
                         "Running a program file without any window (no display needed):\n"
                         "  vantel --run FILE [--x N] [--y N] [--z N] [--t N] [--stack [X,Y,Z,T]]\n"
                         "         [--full] [--keys KEYS] [--trace FILE] [--timeout SECONDS]\n"
                         "  --run FILE         load FILE as Open does, run it from line 00 with R/S\n"
                         "                     and print X in the display's format\n"
                         "  --x N ... --t N    the stack before the run\n"
                         "  --stack [X,Y,Z,T]  set the stack (with a list) and print all four levels\n"
                         "  --full             print with all digits\n"
                         "  --keys KEYS        key a sequence (\"2 ENTER 3 +\") before the run, or\n"
                         "                     instead of it without --run\n"
                         "  --trace FILE       write the trace log of the run to FILE\n"
                         "  --timeout SECONDS  end a run that has not stopped in time (default 10)\n"
                         "  Exit status: 0 done, 1 ended on an error (on stderr), 2 unreadable file\n"
                         "  or refused option, 3 timed out. The calculator's memory is not used.\n"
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

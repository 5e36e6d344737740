/*
 * Answers the command-line options that need no window and tests whether a display can be
 * expected. HandleTerminalOptions goes through the arguments twice, first for help and version,
 * then to refuse whatever is not one of Qt's options. Its result tells the caller whether to end
 * with the exit code it stored or to go on starting. HaveDisplay is a separate test that looks at
 * the requested platform and the environment and opens nothing itself.
 */
#include "command_line.h"

#include <cstdlib>
#include <cstring>
#include <string>

// The build passes the project's version in VANTEL_VERSION.

namespace {
// Printed alone on pOut for --help, and on pErr after the message for a refused argument.
const char g_szUsage[] =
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
    "passed on to Qt. The manual opens from the Help menu; see also vantel(1).\n";

// A full disk or closed pipe must not pass for a printed answer.
int Finish(FILE* pOut)
{
    // fflush can succeed after an earlier write has failed, so the stream's error flag is tested
    // as well.
    return std::fflush(pOut) == 0 && !std::ferror(pOut) ? 0 : 1;
}

// Qt takes both -name and --name; 1 for one of its options, with
// *pbTakesValue when the next argument is its value.
int IsQtOption(const char* sz, int* pbTakesValue)
{
    // Options whose value may be the next argument. An option placed in the wrong table would make
    // its value be refused as an unexpected argument, or let the argument after it pass unchecked.
    static const char* const aszWithValue[] = {
        "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
        "-qwindowicon", "-qwindowtitle", "-session", "-geometry", "-title", "-icon", "-display",
        "-name", "-style", "-stylesheet", "-visual", "-ncols", "-cmap", "-fontengine", "-dialogs"};
    static const char* const aszAlone[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync",
                                           "-testability"};
    std::string s = sz;
    // Removing one dash turns "--platform" into "-platform", so the tables need a single spelling.
    if (s.rfind("--", 0) == 0) s.erase(0, 1);
    *pbTakesValue = 0;
    for (const char* szName : aszAlone)
        if (s == szName) return 1;
    // "-qmljsdebugger=port:1234" and "-style=fusion" carry their value.
    if (s.rfind("-qmljsdebugger=", 0) == 0) return 1;
    for (const char* szName : aszWithValue) {
        if (s == szName) {
            *pbTakesValue = 1;
            return 1;
        }
        // With the value attached, as in "-style=fusion", *pbTakesValue stays 0 and the next
        // argument is examined by itself.
        if (s.rfind(std::string(szName) + "=", 0) == 0) return 1;
    }
    return 0;
}

// The value of -platform/--platform on the command line, else QT_QPA_PLATFORM.
std::string RequestedPlatform(int argc, char** argv)
{
    // The bound stops one short of argc, so a final "-platform" without a value is not read past.
    // The first match wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return argv[i + 1];
    const char* sz = std::getenv("QT_QPA_PLATFORM");
    return sz ? sz : "";
}

// A variable that is set but empty counts as not set.
int IsSet(const char* szVariable)
{
    const char* sz = std::getenv(szVariable);
    return sz && sz[0];
}
}  // namespace

// Returns 1 when the program should end with *pnExitCode, and 0 when start-up goes on; in that
// case *pnExitCode is left untouched.
int HandleTerminalOptions(int argc, char** argv, FILE* pOut, int* pnExitCode, FILE* pErr)
{
    // This pass covers all arguments before any is refused, so "vantel --bogus --help" prints the
    // help and does not complain about --bogus.
    for (int i = 1; i < argc; ++i) {
        const char* sz = argv[i];
        if (std::strcmp(sz, "--help") == 0 || std::strcmp(sz, "-h") == 0) {
            std::fputs(g_szUsage, pOut);
            *pnExitCode = Finish(pOut);
            return 1;
        }
        if (std::strcmp(sz, "--version") == 0 || std::strcmp(sz, "-V") == 0) {
            std::fprintf(pOut, "vantel %s\n", VANTEL_VERSION);
            *pnExitCode = Finish(pOut);
            return 1;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) continue;
        int bTakesValue = 0;
        if (IsQtOption(argv[i], &bTakesValue)) {
            // For "vantel -platform", argc is 2 and i is 1, so no value follows and the exit code
            // is 2.
            if (bTakesValue && i + 1 >= argc) {
                std::fprintf(pErr, "vantel: option %s needs a value\n\n%s", argv[i], g_szUsage);
                *pnExitCode = 2;
                return 1;
            }
            // Steps over the value: in "-style fusion" the word fusion would otherwise be refused
            // as an unexpected argument.
            i += bTakesValue;
            continue;
        }
        if (argv[i][0] == '-')
            std::fprintf(pErr, "vantel: unknown option %s\n\n%s", argv[i], g_szUsage);
        else
            std::fprintf(pErr, "vantel: unexpected argument %s\n\n%s", argv[i], g_szUsage);
        *pnExitCode = 2;
        return 1;
    }
    return 0;
}

// Returns 1 if a window can be attempted, else writes the reason to pErr and returns 0. It checks
// that a variable is set, not that a display answers.
int HaveDisplay(int argc, char** argv, FILE* pErr)
{
    const std::string sPlatform = RequestedPlatform(argc, argv);
    // A list such as "wayland;xcb" is tried in order: any one will do.
    const bool bAny = sPlatform.empty();
    // With no platform requested, either kind of display will do. With "xcb" requested,
    // WAYLAND_DISPLAY alone is not enough and the result is 0.
    const bool bX = bAny || sPlatform.find("xcb") != std::string::npos;
    const bool bWayland = bAny || sPlatform.find("wayland") != std::string::npos;
    // A platform that names neither, such as "offscreen", is let through without looking at the
    // display variables.
    if (!bX && !bWayland) return 1;
    if ((bX && IsSet("DISPLAY")) || (bWayland && IsSet("WAYLAND_DISPLAY"))) return 1;
    std::fputs("vantel: cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n", pErr);
    return 0;
}

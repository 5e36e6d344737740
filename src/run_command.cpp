/*
 * Runs the calculator from the command line with no visible window and turns the outcome into an
 * exit status. IsRunCommand tells whether the arguments ask for such a run; RunCommand then parses
 * them, sets up Qt off screen and hands over to Execute. Execute builds a cVantel on a hidden
 * parent window, loads the program, sets the stack, plays the keys through Key and prints the
 * result or the error text. A QTimer asks a late run to stop, and cWatchdog ends the process if
 * Execute is still busy two seconds later.
 */
#include "engine/keynumbers.h"
#include "engine/keystates.h"
#include "run_command.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "calcwin/buttonarray.h"
#include "engine/keytops.h"
#include "engine/vantel.h"
#include "wintk/application.h"
#include "wintk/basewindow.h"
#include "wintk/editbox.h"
#include "wintk/memory_reserve.h"
#include "wintk/terminal_platform.h"

namespace {

// These are the exit statuses g_szRunUsage describes, so the two have to agree. ParseOptions uses
// -1, outside this range, to say that the run can go on.
enum : int { RUN_OK = 0, RUN_ERROR = 1, RUN_REFUSED = 2, RUN_TIMEOUT = 3 };

const char g_szRunUsage[] =
    "Usage: vantel --run FILE [OPTION]...\n"
    "       vantel --keys KEYS [OPTION]...\n"
    "Runs a program file without any window and prints X when the run ends.\n"
    "\n"
    "  --run FILE        load FILE as Open does and run it from line 00 with R/S\n"
    "  --x N, --y N, --z N, --t N\n"
    "                    the stack before the run\n"
    "  --stack [X,Y,Z,T] set the stack (with a list) and print all four levels\n"
    "  --full            print with all digits instead of the display's format\n"
    "  --keys KEYS       key a sequence (\"2 ENTER 3 +\") before the run, or\n"
    "                    instead of it when no FILE is given\n"
    "  --trace FILE      write the trace log of the run to FILE\n"
    "  --timeout SECONDS end a run that has not stopped after SECONDS (10)\n"
    "\n"
    "Exit status: 0 the run ended normally, 1 it ended on an error (shown on\n"
    "standard error), 2 the file could not be read or an option was refused,\n"
    "3 the run did not stop in time. The calculator's memory is not used.\n";

// The three pointers are null when the option was not given and otherwise point into argv, so argv
// has to stay unchanged until the run ends. The default timeout is also stated in g_szRunUsage.
struct sRunOptions {
    const char* szFile = nullptr;
    const char* szKeys = nullptr;
    const char* szTrace = nullptr;
    double adStack[4] = {0, 0, 0, 0};   // X, Y, Z, T
    unsigned bStackPrint = 0;
    unsigned bFull = 0;
    double dTimeout = 10;
};

// szFormat has to take exactly one string. A message with no argument of its own comes in as szArg
// with the format "%s".
int Refuse(const char* szFormat, const char* szArg)
{
    std::fprintf(stderr, "vantel: ");
    std::fprintf(stderr, szFormat, szArg);
    std::fprintf(stderr, "\n%s", g_szRunUsage);
    return RUN_REFUSED;
}

// A number written as the calculator's number lines are, whatever the locale.
bool ParseValue(const char* sz, double& d)
{
    std::size_t n = std::strlen(sz);
    if (!n) return false;
    const char* pBegin = sz;
    // from_chars accepts a minus sign but no plus sign.
    if (*pBegin == '+') ++pBegin;
    std::from_chars_result r = std::from_chars(pBegin, sz + n, d);
    // "inf" and "nan" are no numbers a key could make.
    return r.ec == std::errc() && r.ptr == sz + n && std::isfinite(d);
}

// "1,2,3,4": X first; fewer values leave the higher levels 0.
bool ParseStackList(const char* sz, double adStack[4])
{
    std::string s(sz);
    double ad[4] = {0, 0, 0, 0};
    unsigned k = 0;
    std::size_t nStart = 0;
    while (true) {
        std::size_t nComma = s.find(',', nStart);
        std::string sPart = s.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
        // k is tested first, so a fifth value is refused before ad[4] would be written. An empty
        // part, as in "1,,3", fails in ParseValue.
        if (k == 4 || !ParseValue(sPart.c_str(), ad[k])) return false;
        ++k;
        if (nComma == std::string::npos) break;
        nStart = nComma + 1;
    }
    // Copied only once the whole list was read: ParseOptions tries the argument after --stack here
    // and needs adStack untouched when that is something else.
    for (unsigned i = 0; i < 4; ++i) adStack[i] = ad[i];
    return true;
}

// Works from left to right, so the last of several equal options counts. Returns -1 when there is
// something to run, otherwise the exit status, with the message already printed.
int ParseOptions(int argc, char** argv, sRunOptions& r)
{
    for (int i = 1; i < argc; ++i) {
        std::string sArg = argv[i];
        std::string sValue;
        unsigned bInline = 0;
        if (sArg.compare(0, 2, "--") == 0) {
            std::size_t nEq = sArg.find('=');
            if (nEq != std::string::npos) {
                sValue = sArg.substr(nEq + 1);
                sArg.resize(nEq);
                bInline = 1;
            }
        }
        // The value of an option that takes one, inline or as the next argument.
        auto Value = [&](const char*& rsz) -> bool {
            if (bInline) {
                // sValue is gone after this turn of the loop, so the value is taken as the tail of
                // argv[i] itself: "--x=5" has 5 characters and sValue 1, so the pointer moves on
                // by 4 to "5".
                argv[i] = argv[i] + std::strlen(argv[i]) - sValue.size();
                rsz = argv[i];
                return true;
            }
            if (i + 1 >= argc) return false;
            // The next argument is taken whatever it begins with, which is what lets "--x -5"
            // work.
            rsz = argv[++i];
            return true;
        };
        const char* sz = nullptr;
        if (sArg == "--run" || sArg == "--keys" || sArg == "--trace") {
            if (!Value(sz)) return Refuse("%s needs a value", sArg.c_str());
            (sArg == "--run" ? r.szFile : sArg == "--keys" ? r.szKeys : r.szTrace) = sz;
        } else if (sArg == "--x" || sArg == "--y" || sArg == "--z" || sArg == "--t") {
            if (!Value(sz)) return Refuse("%s needs a number", sArg.c_str());
            unsigned k = sArg == "--x" ? 0 : sArg == "--y" ? 1 : sArg == "--z" ? 2 : 3;
            if (!ParseValue(sz, r.adStack[k])) return Refuse("not a number: %s", sz);
        } else if (sArg == "--stack") {
            r.bStackPrint = 1;
            // The list is optional: a following argument that is one sets the stack.
            if (bInline) {
                if (!ParseStackList(sValue.c_str(), r.adStack)) return Refuse("not a stack X,Y,Z,T: %s", sValue.c_str());
            } else if (i + 1 < argc && ParseStackList(argv[i + 1], r.adStack)) {
                // The list has been used as the value, so the loop steps over it. In "--stack
                // --full" the list does not parse, and --full is read as an option in the next
                // turn.
                ++i;
            }
        } else if (sArg == "--full") {
            if (bInline) return Refuse("%s takes no value", "--full");
            r.bFull = 1;
        } else if (sArg == "--timeout") {
            if (!Value(sz)) return Refuse("%s needs a number of seconds", "--timeout");
            if (!ParseValue(sz, r.dTimeout) || !(r.dTimeout > 0) || r.dTimeout > 1e6)
                return Refuse("not a number of seconds: %s", sz);
        } else {
            return Refuse("unknown option: %s", argv[i]);
        }
    }
    if (!r.szFile && !r.szKeys) return Refuse("%s", "nothing to run: give --run FILE or --keys KEYS");
    return -1;
}

// Qt's own notes (runtime folders, fonts) are not the run's output.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& sText)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", sText.toLocal8Bit().constData());
}

std::string DisplayText(cVantel& c, double d, const char* szShown, unsigned bFull)
{
    if (bFull) {
        // The shortest text that reads back to the same double; the display's mode and digits play
        // no part in it.
        char sz[64];
        std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, d);
        return std::string(sz, r.ptr);
    }
    // The display takes the plus sign away.
    return std::string(szShown[0] == '+' ? szShown + 1 : szShown);
}

// A key is a press (nState 1) followed by a release (0). Both are needed: R/S, which starts the
// run, acts on its release.
void Key(cVantel& c, unsigned nKey)
{
    KeyRecord rec{nKey, 1};
    c.OnKey(&rec);
    rec.nState = 0;
    c.OnKey(&rec);
}

// Ends the process when a run does not come back to the pump (a PAUSE loop
// holds the thread for a second at a time, so the timer alone could be late).
class cWatchdog {
public:
    // The thread starts in this initializer and uses the mutex, the condition and the flag at
    // once. Members are built in the order they are declared, so m_Thread has to stay the last of
    // them.
    explicit cWatchdog(double dSeconds)
        : m_Thread([this, dSeconds] {
              std::unique_lock<std::mutex> lock(m_Mutex);
              // The two extra seconds give the timer in Execute the first chance: with a timeout
              // of 10 it is due at 10 seconds and this thread steps in at 12.
              auto tGrace = std::chrono::duration<double>(dSeconds + 2.0);
              if (!m_Done.wait_for(lock, tGrace, [this] { return m_bDone; })) {
                  std::fprintf(stderr, "vantel: the run did not stop within %g seconds\n", dSeconds);
                  std::fflush(stderr);
                  // _exit runs no destructors and no exit handlers, which would otherwise run
                  // while the main thread is still busy with the calculator. It does not flush
                  // stdio either, hence the fflush before it.
                  _exit(RUN_TIMEOUT);
              }
          })
    {
    }
    // With the flag set under the lock, the thread either sees it before it waits or is woken by
    // notify_one. The join keeps the members alive until the thread has finished with them.
    ~cWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_bDone = true;
        }
        m_Done.notify_one();
        m_Thread.join();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_bDone = false;
    std::thread m_Thread;
};

int Execute(const sRunOptions& o)
{
    cTerminalPlatform platform;
    cPlatform* pOld = SetPlatform(&platform);
    cApplication app(nullptr, "Vantel");
    int nStatus = RUN_OK;
    {
        // The listings the program and the registers are kept in, on a
        // window that is never shown.
        cBaseWindow parent(0);
        parent.CreateTopLevel("vantel --run", 0, 0, 400, 600, 0, nullptr, nullptr, 0);
        cVantel calc;
        calc.m_bKeepMemory = 0;
        calc.m_bSoundOff = 1;
        calc.m_pProgList->Create(&parent, 0, 0, 200, 600, 0, 1003, 500000, 0);
        calc.m_pRegList->Create(&parent, 200, 0, 200, 600, 0, 1004, 60000, 0);
        calc.InitRegisterListing();
        calc.ClearProgram();
        calc.CreateGraphWindow();

        // Named as Open names it: the trace's header shows it.
        if (o.szFile) std::snprintf(calc.m_szFileName, sizeof calc.m_szFileName, "%s", o.szFile);
        if (o.szFile && !calc.LoadProgram(o.szFile)) {
            nStatus = RUN_REFUSED;
        } else {
            // Both arrays run X, Y, Z, T like o.adStack, so one index serves the option, the
            // number and its text. They point into calc, so the printing below sees the values the
            // run left.
            double* apStack[4] = {&calc.m_dX, &calc.m_dY, &calc.m_dZ, &calc.m_dT};
            char* aszStack[4] = {calc.m_szX, calc.m_szY, calc.m_szZ, calc.m_szT};
            for (unsigned k = 0; k < 4; ++k) {
                *apStack[k] = cVantel::ClampResult(o.adStack[k]);
                // Number and text are separate fields and DisplayText may print either, so they
                // are set together.
                calc.FormatNumber(*apStack[k], aszStack[k]);
            }
            std::snprintf(calc.m_szDisplay, sizeof calc.m_szDisplay, "%s", calc.m_szX);
            calc.m_bStackLift = 1;
            if (o.szTrace) {
                calc.m_bTrace = 1;
                calc.m_szTracePath = o.szTrace;
            }

            unsigned bTimedOut = 0;
            QTimer timer;
            timer.setSingleShot(true);
            timer.setTimerType(Qt::PreciseTimer);
            // Comes only when events are processed during the run. Clearing m_bRunning asks the
            // run to stop, and bTimedOut keeps the reason for the choice of the status below.
            QObject::connect(&timer, &QTimer::timeout, [&] {
                bTimedOut = 1;
                calc.m_bRunning = 0;
            });
            // ParseOptions lets through at most 1e6 seconds, which makes 1e9 milliseconds and fits
            // an int.
            timer.start((int)std::min(o.dTimeout * 1000.0, 2e9));
            // Lives to the end of this block, so the time limit covers the keyed sequence and the
            // printing as well as the program.
            cWatchdog watchdog(o.dTimeout);

            std::vector<unsigned> aKeys;
            std::string sBad;
            if (!ParseKeySequence(o.szKeys, aKeys, sBad)) {
                std::fprintf(stderr, "vantel: no key is labelled \"%s\"\n", sBad.c_str());
                nStatus = RUN_REFUSED;
            } else {
                for (unsigned nKey : aKeys) {
                    if (bTimedOut || keystates::Is(calc.m_szKeystrokes, keystates::ERROR_SHOWN)) break;
                    Key(calc, nKey);
                }
                // An error keyed before the run ends it: the run would only
                // take the error away.
                if (o.szFile && !bTimedOut && !keystates::Is(calc.m_szKeystrokes, keystates::ERROR_SHOWN)) Key(calc, K_RS);
                // Looked at before the error: a run stopped by the timer gives 3 even when an
                // error is showing.
                if (bTimedOut) {
                    std::fprintf(stderr, "vantel: the run did not stop within %g seconds\n", o.dTimeout);
                    nStatus = RUN_TIMEOUT;
                } else if (keystates::Is(calc.m_szKeystrokes, keystates::ERROR_SHOWN)) {
                    std::fprintf(stderr, "%s\n", calc.m_szDisplay);
                    nStatus = RUN_ERROR;
                } else {
                    if (o.bStackPrint) {
                        const char* aszName[4] = {"X", "Y", "Z", "T"};
                        // From T down to X, so X is the last line, as it is the only one without
                        // --stack.
                        for (int k = 3; k >= 0; --k)
                            std::printf("%s %s\n", aszName[k],
                                        DisplayText(calc, *apStack[k], aszStack[k], o.bFull).c_str());
                    } else {
                        std::printf("%s\n", DisplayText(calc, calc.m_dX, calc.m_szX, o.bFull).c_str());
                    }
                    // Output is buffered, so a full disk may show only at the flush. The status
                    // then becomes 1 although the run itself ended well.
                    if (std::fflush(stdout) != 0 || std::ferror(stdout)) nStatus = RUN_ERROR;
                }
            }
        }
        // Reached after a refused file too, and while calc and its parent window still exist.
        calc.DestroyGraphWindow();
    }
    // On the terminal, as every other message of a run.
    TellReserveUse();
    // platform is a local of this function, so the earlier one has to be back in place before it
    // returns.
    SetPlatform(pOld);
    return nStatus;
}

}  // namespace

unsigned IsRunCommand(int argc, char** argv)
{
    // Every option of a run asks for one, so that a run missing its --run
    // is told so rather than opening the window.
    static const char* const aszOptions[] = {"--run", "--keys", "--x", "--y", "--z", "--t",
                                             "--stack", "--full", "--trace", "--timeout"};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        for (const char* sz : aszOptions) {
            std::size_t n = std::strlen(sz);
            // The name must end here or go on with '=': "--timeout" begins with "--t", but the 'i'
            // that follows keeps it from matching that entry.
            if (std::strncmp(argv[i], sz, n) == 0 && (argv[i][n] == 0 || argv[i][n] == '=')) return 1;
        }
    }
    return 0;
}

int RunCommand(int argc, char** argv)
{
    sRunOptions o;
    int nParsed = ParseOptions(argc, argv, o);
    if (nParsed >= 0) return nParsed;
    // No display is needed or looked for.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the QApplication is made, so that the notes of its start-up pass through it
    // too.
    qInstallMessageHandler(QuietQtMessages);
    // Qt is given the program name alone and does not see the run's options. It keeps a reference
    // to nQtArgc, so the count and the array are declared ahead of qtApp and outlive it.
    int nQtArgc = 1;
    char* apQtArgv[] = {argv[0], nullptr};
    QApplication qtApp(nQtArgc, apQtArgv);
    // Making the QApplication takes over the user's locale, where the decimal sign may be a comma.
    // This has to come after it for printf to write a point.
    std::setlocale(LC_NUMERIC, "C");
    return Execute(o);
}

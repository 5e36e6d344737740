// Start-up to a usable window, beside galculator (apart, and in alternation
// for the ratio), in one run on a private
// Xvfb without a window manager: from starting the program to the first
// drawing into its main window (the mapping is a counter beside it; a window
// is of no use before its contents are drawn). Vantel's welcome picture is
// dismissed with Escape as soon as it maps, as a user in a hurry would. Both
// programs get private, lasting state and settings folders, so neither reads
// nor writes the user's. Skipped when Xvfb or galculator is missing.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct sXServer {
    pid_t nPid = -1;
    std::string sDisplay;
    Display* pDisplay = nullptr;
    int (*pfnFakeKey)(Display*, unsigned, int, unsigned long) = nullptr;
    // The damage extension reports the first drawing into a window.
    XID (*pfnDamageCreate)(Display*, Drawable, int) = nullptr;
    int nDamageEvent = -1;
    std::string sRuntimeDir;

    sXServer()
    {
        int aFd[2];
        if (pipe(aFd) != 0) return;
        std::string sFd = std::to_string(aFd[1]);
        const char* aszArg[] = {"Xvfb", "-displayfd", sFd.c_str(), "-screen", "0", "1600x1200x24",
                                "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, aFd[0]);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&nPid, "Xvfb", &fa, nullptr, (char**)aszArg, environ) != 0) nPid = -1;
        posix_spawn_file_actions_destroy(&fa);
        close(aFd[1]);
        char sz[16] = {};
        pollfd p{aFd[0], POLLIN, 0};
        if (nPid > 0 && poll(&p, 1, 10000) == 1 && read(aFd[0], sz, sizeof sz - 1) > 0)
            sDisplay = std::string(":") + std::to_string(std::atoi(sz));
        close(aFd[0]);
        if (sDisplay.empty()) return;
        pDisplay = XOpenDisplay(sDisplay.c_str());
        if (!pDisplay) return;
        XSelectInput(pDisplay, DefaultRootWindow(pDisplay), SubstructureNotifyMask);
        // Without a window manager the keyboard follows the pointer: put it
        // where the welcome picture appears (centred).
        XWarpPointer(pDisplay, None, DefaultRootWindow(pDisplay), 0, 0, 0, 0, 800, 600);
        XFlush(pDisplay);
        if (void* h = dlopen("libXtst.so.6", RTLD_NOW))
            pfnFakeKey = (int (*)(Display*, unsigned, int, unsigned long))dlsym(h, "XTestFakeKeyEvent");
        if (void* h = dlopen("libXdamage.so.1", RTLD_NOW)) {
            auto pfnQuery = (int (*)(Display*, int*, int*))dlsym(h, "XDamageQueryExtension");
            pfnDamageCreate = (XID(*)(Display*, Drawable, int))dlsym(h, "XDamageCreate");
            int nEvent = 0, nError = 0;
            if (pfnQuery && pfnDamageCreate && pfnQuery(pDisplay, &nEvent, &nError)) nDamageEvent = nEvent;
        }
        // A window may be gone before its damage is asked for.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        char szDir[] = "/tmp/vantel-bench-runtime-XXXXXX";
        if (mkdtemp(szDir)) sRuntimeDir = szDir;
    }
    ~sXServer()
    {
        if (pDisplay) XCloseDisplay(pDisplay);
        if (nPid > 0) {
            kill(nPid, SIGTERM);
            waitpid(nPid, nullptr, 0);
        }
        if (!sRuntimeDir.empty() && std::system(("rm -rf '" + sRuntimeDir + "'").c_str()) != 0) {
            // a leftover folder in /tmp is no benchmark result
        }
    }
};

sXServer& Server()
{
    static sXServer s;
    return s;
}

std::string OwnFolder()
{
    char sz[4096];
    ssize_t n = readlink("/proc/self/exe", sz, sizeof sz - 1);
    if (n <= 0) return ".";
    std::string s(sz, (std::size_t)n);
    return s.substr(0, s.rfind('/'));
}

std::string WindowName(Display* d, Window w)
{
    char* sz = nullptr;
    std::string s;
    if (XFetchName(d, w, &sz) && sz) s = sz;
    if (sz) XFree(sz);
    return s;
}

struct sStartTimes {
    double dDrawn = -1;     // first drawing into the ready window
    double dMapped = -1;    // its mapping
    double dDismissed = 0;  // the welcome picture's mapping
};

// Starts the program and waits for a top-level window named szReady (any
// window when empty) to be mapped and drawn into; a window named szDismiss
// first gets Escape. Times in seconds; dDrawn stays negative on failure.
// The welcome picture's title, which the benchmark dismisses.
const char* const kWelcomeTitle = "Welcome to Vantel";

sStartTimes TimeToWindow(const std::string& sProgram, const char* szDismiss, const char* szReady)
{
    sStartTimes times;
    sXServer& x = Server();
    Display* d = x.pDisplay;
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    std::vector<std::string> aEnv;
    for (char** p = environ; *p; ++p)
        if (std::strncmp(*p, "DISPLAY=", 8) && std::strncmp(*p, "QT_QPA_PLATFORM=", 16) &&
            std::strncmp(*p, "XDG_RUNTIME_DIR=", 16) && std::strncmp(*p, "XDG_STATE_HOME=", 15) &&
            std::strncmp(*p, "XDG_CONFIG_HOME=", 16))
            aEnv.push_back(*p);
    aEnv.push_back("DISPLAY=" + x.sDisplay);
    aEnv.push_back("QT_QPA_PLATFORM=xcb");
    aEnv.push_back("XDG_RUNTIME_DIR=" + x.sRuntimeDir);
    aEnv.push_back("XDG_STATE_HOME=" + x.sRuntimeDir + "/state");
    aEnv.push_back("XDG_CONFIG_HOME=" + x.sRuntimeDir + "/config");
    std::vector<char*> apEnv;
    for (std::string& s : aEnv) apEnv.push_back(s.data());
    apEnv.push_back(nullptr);
    char* apArg[] = {const_cast<char*>(sProgram.c_str()), nullptr};

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t nPid;
    int nSpawn = posix_spawn(&nPid, sProgram.c_str(), &fa, nullptr, apArg, apEnv.data());
    posix_spawn_file_actions_destroy(&fa);
    if (nSpawn != 0) return times;

    Window ready = 0;
    auto tGiveUp = t0 + std::chrono::seconds(20);
    while (times.dDrawn < 0 && std::chrono::steady_clock::now() < tGiveUp) {
        if (!XPending(d)) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        double dAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Damage is asked for as a top-level window is made, before anything
        // can be drawn into it.
        if (e.type == CreateNotify && x.nDamageEvent >= 0) {
            x.pfnDamageCreate(d, e.xcreatewindow.window, 0);
            XFlush(d);
            continue;
        }
        if (x.nDamageEvent >= 0 && e.type == x.nDamageEvent) {
            if (ready && e.xany.window == ready) times.dDrawn = dAt;
            continue;
        }
        if (e.type != MapNotify) continue;
        std::string sName = WindowName(d, e.xmap.window);
        if (szDismiss && sName == szDismiss && x.pfnFakeKey) {
            unsigned nCode = XKeysymToKeycode(d, XK_Escape);
            x.pfnFakeKey(d, nCode, True, 0);
            x.pfnFakeKey(d, nCode, False, 0);
            XFlush(d);
            times.dDismissed = dAt;
        } else if (!ready && (!*szReady || sName == szReady)) {
            ready = e.xmap.window;
            times.dMapped = dAt;
            // Without the damage extension the mapping is all there is.
            if (x.nDamageEvent < 0) times.dDrawn = dAt;
        }
    }
    kill(nPid, SIGTERM);
    for (int n = 0; n < 100 && waitpid(nPid, nullptr, WNOHANG) == 0; ++n) usleep(20000);
    if (waitpid(nPid, nullptr, WNOHANG) == 0) {
        kill(nPid, SIGKILL);
        waitpid(nPid, nullptr, 0);
    }
    return times;
}

void RunStartup(benchmark::State& state, const std::string& sProgram, const char* szDismiss, const char* szReady)
{
    if (!Server().pDisplay) {
        state.SkipWithError("no Xvfb");
        return;
    }
    if (access(sProgram.c_str(), X_OK) != 0) {
        state.SkipWithError((sProgram + " is not installed").c_str());
        return;
    }
    double dDismissed = 0, dMapped = 0;
    for (auto _ : state) {
        sStartTimes t = TimeToWindow(sProgram, szDismiss, szReady);
        if (t.dDrawn < 0) {
            state.SkipWithError("no window appeared");
            break;
        }
        dDismissed += t.dDismissed;
        dMapped += t.dMapped;
        state.SetIterationTime(t.dDrawn);
    }
    // Where the time went: up to the welcome picture, and to the mapping.
    if (state.iterations()) {
        state.counters["mapped_ms"] = 1e3 * dMapped / (double)state.iterations();
        if (szDismiss) state.counters["welcome_ms"] = 1e3 * dDismissed / (double)state.iterations();
    }
    if (Server().nDamageEvent < 0) state.SetLabel("no damage extension: times to the mapping");
}

void BM_StartupVantel(benchmark::State& state)
{
    RunStartup(state, OwnFolder() + "/vantel", kWelcomeTitle, "Vantel");
}
void BM_StartupGalculator(benchmark::State& state) { RunStartup(state, "/usr/bin/galculator", nullptr, ""); }
BENCHMARK(BM_StartupVantel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartupGalculator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

double Median(std::vector<double> a)
{
    if (a.empty()) return -1;
    std::sort(a.begin(), a.end());
    std::size_t n = a.size();
    return n % 2 ? a[n / 2] : (a[n / 2 - 1] + a[n / 2]) / 2;
}

// Both programs started in alternation (the one to go first changes each
// time), so that both meet the same state of a shared machine and their
// ratio holds from run to run. The time is Vantel's; the counters hold the
// medians of both and their ratio.
void BM_StartupBesideGalculator(benchmark::State& state)
{
    const std::string sVantel = OwnFolder() + "/vantel", sPeer = "/usr/bin/galculator";
    if (!Server().pDisplay) {
        state.SkipWithError("no Xvfb");
        return;
    }
    if (access(sPeer.c_str(), X_OK) != 0) {
        state.SkipWithError("galculator is not installed");
        return;
    }
    std::vector<double> aVantel, aPeer, aVantelMapped, aPeerMapped;
    unsigned n = 0;
    for (auto _ : state) {
        sStartTimes v, g;
        if (n++ % 2) {
            g = TimeToWindow(sPeer, nullptr, "");
            v = TimeToWindow(sVantel, kWelcomeTitle, "Vantel");
        } else {
            v = TimeToWindow(sVantel, kWelcomeTitle, "Vantel");
            g = TimeToWindow(sPeer, nullptr, "");
        }
        if (v.dDrawn < 0 || g.dDrawn < 0) {
            state.SkipWithError("no window appeared");
            break;
        }
        aVantel.push_back(v.dDrawn);
        aPeer.push_back(g.dDrawn);
        aVantelMapped.push_back(v.dMapped);
        aPeerMapped.push_back(g.dMapped);
        state.SetIterationTime(v.dDrawn);
    }
    if (aVantel.empty()) return;
    state.counters["vantel_ms"] = 1e3 * Median(aVantel);
    state.counters["galculator_ms"] = 1e3 * Median(aPeer);
    state.counters["ratio"] = Median(aVantel) / Median(aPeer);
    state.counters["vantel_mapped_ms"] = 1e3 * Median(aVantelMapped);
    state.counters["galculator_mapped_ms"] = 1e3 * Median(aPeerMapped);
    if (Server().nDamageEvent < 0) state.SetLabel("no damage extension: times to the mapping");
}
BENCHMARK(BM_StartupBesideGalculator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

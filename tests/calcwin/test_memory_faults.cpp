// Nothing a user does loses the memory: a second calculator on the same
// folder leaves it alone, the memory is written shortly after each change
// (a kill -9 loses nothing but the last moment), a damaged or odd file is
// read or set aside without harm, and an unsaved program that only Undo
// still holds is offered for saving when the memory is not kept.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "calcwin/calc_menu.h"
#include "calcwin/calc_window_fixture.h"
#include "program/undo_history.h"
#include "support/file_text.h"
#include "wintk/alloc.h"
#include "wintk/application.h"
#include "wintk/menu.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string StateDir() { return std::string(std::getenv("XDG_STATE_HOME")) + "/vantel"; }
std::string MemoryFile() { return StateDir() + "/memory.txt"; }

// Lets the event loop run for a while (timers included).
void RunEventsFor(int nMillis)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < nMillis) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class MemoryFaults : public cCalcWindowTest {
protected:
    // A new session; the old one is gone without an exit (as after a kill).
    void Start()
    {
        if (m_pCalc->m_hWnd) m_pCalc->Destroy();
        delete m_pCalc;
        ResetQuit();
        m_pCalc = new cVantel;
        ASSERT_EQ(m_pCalc->Create(), 1u);
        QApplication::processEvents();
    }
    void ExitAndStart()
    {
        m_pCalc->OnCommand(CMD_EXIT, 0);
        ASSERT_EQ(m_pCalc->m_hWnd, nullptr) << "the window stayed open";
        Start();
    }
};

TEST_F(MemoryFaults, ASecondCalculatorStartsFromTheMemoryAndNeverWritesIt)
{
    Keys("4 2 ENTER");
    m_pCalc->SaveIfDue();
    const std::string sKept = ReadFileText(MemoryFile());
    ASSERT_NE(sKept.find("\nx 42\n"), std::string::npos);

    m_Platform.ClearCalls();
    cVantel* pSecond = new cVantel;
    ASSERT_EQ(pSecond->Create(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(pSecond->m_dX, 42);
    // Said once, without a box.
    EXPECT_TRUE(m_Platform.Messages().empty());
    EXPECT_EQ(pSecond->m_hWnd->window()->windowTitle().toStdString(),
              "Vantel (memory not kept: another Vantel keeps it)");
    EXPECT_EQ(m_pCalc->m_hWnd->window()->windowTitle().toStdString(), "Vantel");
    // Its work and its exit leave the file as the first one kept it.
    KeyRecord rec{K_7, 1};
    pSecond->UserKey(&rec);
    rec.nState = 0;
    pSecond->UserKey(&rec);
    RunEventsFor(1300);
    EXPECT_EQ(ReadFileText(MemoryFile()), sKept);
    // The first one keeps it to its end; the second, leaving later, still
    // leaves it alone.
    Keys("CHS");
    m_pCalc->OnCommand(CMD_EXIT, 0);
    ASSERT_EQ(m_pCalc->m_hWnd, nullptr);
    const std::string sFirstsLast = ReadFileText(MemoryFile());
    ASSERT_NE(sFirstsLast.find("\nx -42\n"), std::string::npos);
    pSecond->OnCommand(CMD_EXIT, 0);
    EXPECT_EQ(pSecond->m_hWnd, nullptr);
    delete pSecond;
    EXPECT_EQ(ReadFileText(MemoryFile()), sFirstsLast);
    Start();
    EXPECT_EQ(m_pCalc->m_dX, -42);
}

TEST_F(MemoryFaults, EachChangeIsWrittenWithinTwoSecondsButNotDuringARunOrADialog)
{
    Keys("4 2 ENTER");
    EXPECT_FALSE(fs::exists(MemoryFile()));
    RunEventsFor(1600);
    EXPECT_NE(ReadFileText(MemoryFile()).find("\nx 42\n"), std::string::npos);

    // Not while a dialog waits for the user: the options dialog stays open
    // 1.5 s after a change, and the change is written once it closes.
    Keys("7 ENTER");
    std::string sDuringDialog;
    QTimer::singleShot(1500, [&] {
        auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        sDuringDialog = ReadFileText(MemoryFile());
        pDialog->reject();
    });
    m_pCalc->OnCommand(CMD_OPTIONS, 0);
    EXPECT_NE(sDuringDialog.find("\nx 42\n"), std::string::npos) << "written during the dialog";
    RunEventsFor(1300);
    EXPECT_NE(ReadFileText(MemoryFile()).find("\nx 7\n"), std::string::npos);

    // A loop: LBL 1, 1, STO + 0, GTO 1.
    Release(SW_PRGM);
    Keys("g GTO 1 1 STO + 0 GTO 1");
    Press(SW_PRGM);
    RunEventsFor(1600);
    const std::string sBeforeRun = ReadFileText(MemoryFile());
    std::string sDuringRun;
    QTimer::singleShot(1500, [&] {
        sDuringRun = ReadFileText(MemoryFile());
        TypeKey(Qt::Key_Escape, "\x1b");
    });
    Keys("GSB 1");
    EXPECT_EQ(sDuringRun, sBeforeRun);
    ASSERT_GT(m_pCalc->m_adReg[0], 0);
    RunEventsFor(1600);
    EXPECT_EQ(ReadFileText(MemoryFile()).find("\nreg 0 0\n"), std::string::npos) << "the run was not kept";
}

// The child of the kill test, in a process of its own (so never run with the
// others): keys 42 ENTER on its own memory and waits to be killed.
TEST_F(MemoryFaults, DISABLED_KilledChild)
{
    const char* szDir = std::getenv("VANTEL_KILLED_CHILD_STATE");
    ASSERT_NE(szDir, nullptr) << "started by KillNineLosesNothingButTheLastMoment";
    setenv("XDG_STATE_HOME", szDir, 1);
    Start();
    TypeKey(Qt::Key_4, "4");
    TypeKey(Qt::Key_2, "2");
    TypeKey(Qt::Key_Return, "\r");
    WriteFileText(std::string(szDir) + "/keyed", "");
    RunEventsFor(60000);
}

TEST_F(MemoryFaults, KillNineLosesNothingButTheLastMoment)
{
    const std::string sChildState = std::string(std::getenv("XDG_STATE_HOME")) + "/child";
    fs::create_directories(sChildState);
    const std::string sEnv = "VANTEL_KILLED_CHILD_STATE=" + sChildState;
    std::vector<std::string> aEnv;
    for (char** p = environ; *p; ++p) aEnv.push_back(*p);
    aEnv.push_back(sEnv);
    std::vector<char*> apEnv;
    for (std::string& s : aEnv) apEnv.push_back(s.data());
    apEnv.push_back(nullptr);
    std::string sExe = fs::read_symlink("/proc/self/exe").string();
    std::string sFilter = "--gtest_filter=MemoryFaults.DISABLED_KilledChild";
    std::string sDisabled = "--gtest_also_run_disabled_tests";
    char* apArgs[] = {sExe.data(), sFilter.data(), sDisabled.data(), nullptr};
    // The child's own report would only mix into this one.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int nSpawn = posix_spawn(&pid, sExe.c_str(), &actions, nullptr, apArgs, apEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(nSpawn, 0);
    for (int i = 0; i < 300 && !fs::exists(sChildState + "/keyed"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(sChildState + "/keyed")) << "the child did not start";
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, SIGKILL);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    ASSERT_TRUE(WIFSIGNALED(nStatus));

    // The next start, on the memory the killed one kept.
    const std::string sOwn = std::getenv("XDG_STATE_HOME");
    setenv("XDG_STATE_HOME", sChildState.c_str(), 1);
    Start();
    setenv("XDG_STATE_HOME", sOwn.c_str(), 1);
    EXPECT_EQ(m_pCalc->m_dX, 42);
    EXPECT_EQ(m_pCalc->m_dY, 42);
    // Its lock went with it: this one keeps the memory now.
    EXPECT_EQ(m_pCalc->m_bMemoryRefused, 0u);
    EXPECT_EQ(m_pCalc->m_hWnd->window()->windowTitle().toStdString(), "Vantel");
}

TEST_F(MemoryFaults, CancelAtTheMemoryQuestionDuringTheExitKeepsTheEarlierFile)
{
    Release(SW_PRGM);
    Keys("x<>y");
    Press(SW_PRGM);
    m_pCalc->m_bModified = 0;
    m_pCalc->SaveIfDue();
    const std::string sEarlier = ReadFileText(MemoryFile());
    ASSERT_NE(sEarlier.find("x<>y"), std::string::npos);
    Keys("5");
    SetAllocFailures(1);
    m_Platform.AnswerMessageBox(IDCANCEL);   // the memory question
    m_Platform.AnswerMessageBox(IDOK);       // the failure
    m_pCalc->OnCommand(CMD_EXIT, 0);
    SetAllocFailures(0);
    ASSERT_EQ(m_Platform.Messages().size(), 2u);
    EXPECT_EQ(m_Platform.Messages()[1].rfind("Could not keep the calculator's memory in\n " + MemoryFile(), 0), 0u)
        << m_Platform.Messages()[1];
    EXPECT_EQ(ReadFileText(MemoryFile()), sEarlier);
    m_Platform.VerifyAllAnswersUsed();
}

TEST_F(MemoryFaults, OddFilesAreReadOrSetAsideWithTheRightReason)
{
    Keys("4 2 ENTER");
    ExitAndStart();
    const std::string sGood = ReadFileText(MemoryFile());
    ASSERT_EQ(m_pCalc->m_dX, 42);

    // CR LF line ends read as they are meant, also when a second transfer
    // doubled the CR; the memory written next has none.
    for (const char* szEnd : {"\r\n", "\r\r\n"}) {
        std::string sCrLf;
        for (char c : sGood) sCrLf += c == '\n' ? std::string(szEnd) : std::string(1, c);
        WriteFileText(MemoryFile(), sCrLf);
        m_Platform.ClearCalls();
        Start();
        EXPECT_TRUE(m_Platform.Messages().empty()) << m_Platform.Messages()[0];
        EXPECT_EQ(m_pCalc->m_dX, 42);
        ExitAndStart();
        EXPECT_EQ(ReadFileText(MemoryFile()), sGood);
    }

    // A damaged undo history: the memory comes back, Undo starts empty.
    WriteFileText(StateDir() + "/history.txt", "vantel-history 1\nundo 3\nstep x\n");
    m_Platform.AnswerMessageBox(IDOK);
    Start();
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_EQ(m_Platform.Messages()[0].rfind("The undo steps of the last session could not be read\n(", 0), 0u)
        << m_Platform.Messages()[0];
    EXPECT_EQ(m_pCalc->m_dX, 42);
    EXPECT_EQ(m_pCalc->History().UndoCount(), 0u);
    EXPECT_EQ(ReadFileText(StateDir() + "/history.txt.bad"), "vantel-history 1\nundo 3\nstep x\n");
    m_Platform.ClearCalls();

    // Two damaged files in a row: both are kept.
    WriteFileText(MemoryFile(), "first damage\n");
    m_Platform.AnswerMessageBox(IDOK);
    Start();
    WriteFileText(MemoryFile(), "second damage\n");
    m_Platform.AnswerMessageBox(IDOK);
    Start();
    EXPECT_EQ(ReadFileText(MemoryFile() + ".bad"), "first damage\n");
    EXPECT_EQ(ReadFileText(MemoryFile() + ".bad.1"), "second damage\n");
    ASSERT_EQ(m_Platform.Messages().size(), 2u);
    EXPECT_NE(m_Platform.Messages()[1].find("The file is kept as\n " + MemoryFile() + ".bad.1"), std::string::npos);

    // A folder in its place is called a folder, and the box waits for the
    // window to be on the screen.
    m_Platform.ClearCalls();
    fs::create_directories(MemoryFile());
    unsigned bShownAtTheBox = 0;
    m_Platform.m_fnWhileOpen = [&](const std::string&) {
        QWidget* pTop = m_pCalc->m_hWnd ? m_pCalc->m_hWnd->window() : nullptr;
        bShownAtTheBox = pTop && pTop->windowHandle() && pTop->windowHandle()->isExposed();
    };
    m_Platform.AnswerMessageBox(IDOK);
    Start();
    m_Platform.m_fnWhileOpen = nullptr;
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_NE(m_Platform.Messages()[0].find("(it is a folder, not a file)"), std::string::npos)
        << m_Platform.Messages()[0];
    EXPECT_EQ(bShownAtTheBox, 1u);
    EXPECT_TRUE(fs::is_directory(MemoryFile() + ".bad.2"));

    // A named pipe in its place would hold the start up for good: it is not
    // opened, only named and set aside.
    m_Platform.ClearCalls();
    ASSERT_EQ(mkfifo(MemoryFile().c_str(), 0600), 0);
    m_Platform.AnswerMessageBox(IDOK);
    alarm(20);
    Start();
    alarm(0);
    ASSERT_EQ(m_Platform.Messages().size(), 1u);
    EXPECT_NE(m_Platform.Messages()[0].find("(it is a named pipe (FIFO), not a file)"), std::string::npos)
        << m_Platform.Messages()[0];
    EXPECT_EQ(fs::status(MemoryFile() + ".bad.3").type(), fs::file_type::fifo);
}

TEST_F(MemoryFaults, ASaveKilledHalfwayLeavesNothingBehindAtTheNextStart)
{
    Keys("4 2 ENTER");
    ExitAndStart();
    fs::create_directories(StateDir());
    WriteFileText(MemoryFile() + ".Ab12Cd", "half a memory");
    WriteFileText(StateDir() + "/history.txt.x9Y8z7", "half a history");
    WriteFileText(MemoryFile() + ".bad", "a damaged one the user may want");
    WriteFileText(StateDir() + "/notes.txt.Ab12Cd", "not ours");
    Start();
    EXPECT_FALSE(fs::exists(MemoryFile() + ".Ab12Cd"));
    EXPECT_FALSE(fs::exists(StateDir() + "/history.txt.x9Y8z7"));
    EXPECT_TRUE(fs::exists(MemoryFile() + ".bad"));
    EXPECT_TRUE(fs::exists(StateDir() + "/notes.txt.Ab12Cd"));
    EXPECT_EQ(m_pCalc->m_dX, 42);
}

TEST_F(MemoryFaults, WithoutTheMemoryExitOffersAProgramOnlyUndoHolds)
{
    m_pCalc->SetKeepMemory(0);
    Release(SW_PRGM);
    Keys("x<>y STO 5");
    Keys("f CHS");   // CLEAR PRGM: the program is now only an undo copy
    Press(SW_PRGM);
    ASSERT_EQ(m_pCalc->m_bModified, 0u);
    const std::string sText =
        "Undo can still bring back a program that was never saved (UNTITLED),\n"
        "but the memory is not kept.\nBring it back and save it?";
    m_Platform.AnswerMessageBox(IDCANCEL);
    m_pCalc->OnCommand(CMD_EXIT, 0);
    EXPECT_EQ(m_Platform.Messages(), std::vector<std::string>{sText});
    ASSERT_NE(m_pCalc->m_hWnd, nullptr);
    // Yes brings it back and saves it where the user says.
    const std::string sPath = std::string(std::getenv("XDG_STATE_HOME")) + "/kept.txt";
    m_Platform.ClearCalls();
    m_Platform.AnswerMessageBox(IDYES);
    m_Platform.AnswerFileDialog(sPath);
    m_pCalc->OnCommand(CMD_EXIT, 0);
    EXPECT_EQ(m_pCalc->m_hWnd, nullptr);
    const std::string sSaved = ReadFileText(sPath);
    EXPECT_TRUE(sSaved == "x<>y\nSTO 5\n" || sSaved == "x<>y\r\nSTO 5\r\n") << sSaved;
    m_Platform.VerifyAllAnswersUsed();
}

TEST_F(MemoryFaults, WithTheMemoryKeptOrTheProgramSavedExitAsksNothing)
{
    Release(SW_PRGM);
    Keys("x<>y");
    Keys("f CHS");
    Press(SW_PRGM);
    // The memory keeps the undo copy: no question.
    m_pCalc->OnCommand(CMD_EXIT, 0);
    EXPECT_EQ(m_pCalc->m_hWnd, nullptr);
    EXPECT_TRUE(m_Platform.Messages().empty());
    Start();
    m_pCalc->SetKeepMemory(0);
    m_pCalc->History().Clear();
    // An empty program in the undo copy is nothing to lose.
    Keys("5 ENTER");
    m_pCalc->OnCommand(CMD_EXIT, 0);
    EXPECT_EQ(m_pCalc->m_hWnd, nullptr);
    EXPECT_TRUE(m_Platform.Messages().empty());
}

}  // namespace

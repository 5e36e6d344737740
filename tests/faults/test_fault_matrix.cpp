// Every writer against every way a disk can refuse: /dev/full, a full file
// system, one with 8 KB free and a read-only folder, each with and without
// an earlier file of that name. In every case a failure is never reported
// as success, the earlier file survives unchanged, no partial file is left
// and the user is told, naming the file.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <csignal>
#include <cstring>
#include <sys/stat.h>

#include "graph/graph_image.h"
#include "graph/graph_print.h"
#include "graph/graphformat.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "graphio/asciidatafile.h"
#include "support/engine_fixture.h"
#include "support/file_faults.h"
#include "support/file_text.h"
#include "support/pdf_text.h"
#include "wintk/alloc.h"
#include "wintk/application.h"
#include "wintk/editbox.h"
#include "wintk/printeditbox.h"

namespace fs = std::filesystem;

namespace {

// Differs from whatever the writers produce, so comparing a file with this text shows whether it
// was touched. It also fails the PDF check, which keeps the earlier file and a whole PDF apart in
// the memory test.
const char* const g_szEarlier = "the earlier file\n";

// 97 commented instructions and R/S: a program file of more than 8 KB, and
// a run of 98 traced lines.
std::string ProgramText()
{
    std::string s;
    // One line is 8 + 80 + 1 = 89 bytes, so 97 of them make 8633 and the closing R/S line brings
    // the text to 8637, above 8192. The comment letter runs from a to z and starts again at the
    // 27th line.
    for (int i = 0; i < 97; ++i) s += "ENTER ; " + std::string(80, 'a' + i % 26) + "\n";
    return s + "R/S\n";
}

// One row of the table that Writers() builds by position, so the order of the fields matters. The
// lambdas hold pointers into the fixture and must not outlive it.
struct sWriter {
    const char* szName;
    const char* szFile;   // the name written in the folder
    // Writes to szPath; 1 when the command reported success.
    std::function<unsigned(const std::string& sPath)> fnWrite;
    // The file at sPath holds everything that was written.
    std::function<bool(const std::string& sPath)> fnComplete;
    // Set, it makes the test enter the cell's folder first, expect the bare file name in the
    // message and use a symlink to reach /dev/full, since this writer takes no path.
    unsigned bTrace = 0;   // the trace log: its place is the current folder
    // The command's result says whether the file was written (the image
    // commands return 1 once the dialog was answered; their message tells).
    unsigned bResultTells = 1;
};

enum eTarget { TARGET_DEV_FULL, TARGET_FOLDER };

// For TARGET_DEV_FULL the fault is a filler: the folder is created but not armed, because the
// device itself refuses the data.
struct sCell {
    eTarget eWhere;
    eDiskFault eFault;    // for TARGET_FOLDER
    unsigned bEarlier;    // an earlier file of that name exists
};

class FaultMatrix : public cEngineFixture {
protected:
    // A failed assertion here leaves early, yet gtest still calls TearDown, so whatever TearDown
    // restores is saved before the first assertion.
    void SetUp() override
    {
        cEngineFixture::SetUp();
        ResetQuit();
        // The process id keeps test processes running side by side out of one another's folders;
        // the remove_all that follows clears what an earlier process with the same id may have
        // left.
        m_Root = fs::temp_directory_path() / ("vantel_faults_" + std::to_string(::getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "tmp");
        m_OldDir = fs::current_path();
        const char* sz = std::getenv("TMPDIR");
        m_bHadTmp = sz != nullptr;
        // Copied before setenv, which may invalidate the pointer from getenv. The separate flag
        // tells a TMPDIR that was unset from one that was set but empty.
        if (sz) m_sOldTmp = sz;
        // The trace's last-resort file lands here, not in the real temp folder.
        setenv("TMPDIR", (m_Root / "tmp").c_str(), 1);

        const std::string sProgram = ProgramText();
        ASSERT_EQ(m_pCalc->LoadProgramText(sProgram.data(), sProgram.size()), 1u);
        // Tracing stays on for the whole fixture, so the run started by the trace writer has a log
        // to write.
        m_pCalc->m_bTrace = 1;

        m_pKurvo = new cKurvo;
        GraphFormat fmt = CalculatorGraphFormat();
        ASSERT_EQ(m_pKurvo->Create(&fmt, 10, 10, 640, 480, 1), 1u);
        std::vector<float> x, y1, y2;
        for (int i = 0; i < 400; ++i) {
            x.push_back((float)i);
            y1.push_back((float)i * 0.5f);
            // A sawtooth from 0 to 16 that drops back at i = 17, so the two sets share their x
            // values but differ in y. The completeness check of the data save relies on these 2
            // sets of 400 points.
            y2.push_back((float)(i % 17));
        }
        LineFormat f1{GT_PLOT, MakeRGB(200, 0, 0), 1, 0, "first"};
        LineFormat f2{GT_PLOT, MakeRGB(0, 0, 200), 1, 0, "second"};
        ASSERT_EQ(m_pKurvo->m_pBox->AddDataLine(400, x.data(), y1.data(), &f1), 1u);
        ASSERT_EQ(m_pKurvo->m_pBox->AddDataLine(400, x.data(), y2.data(), &f2), 1u);
        m_pKurvo->AutoRange();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Leaves the cell's folder before m_Root is deleted. The test may still be inside it, as a
        // failed ASSERT returns before the test's own change back.
        fs::current_path(m_OldDir);
        if (m_bHadTmp) setenv("TMPDIR", m_sOldTmp.c_str(), 1);
        else unsetenv("TMPDIR");
        // The graph window goes while the base fixture is still up, and the event loop then runs
        // once so that pending window events are handled before the base is torn down.
        delete m_pKurvo;
        QApplication::processEvents();
        fs::remove_all(m_Root);
        ResetQuit();
        cEngineFixture::TearDown();
    }

    // OK for every message a failure may bring; the ones left are dropped.
    void AnswerMessages()
    {
        // The answers must be queued before the command runs, because the message box is answered
        // from inside it. The tests call DropAnswers afterwards so that a leftover OK can't answer
        // a box in the next cell.
        for (int i = 0; i < 3; ++i) m_Platform.AnswerMessageBox(IDOK);
    }

    std::vector<sWriter> Writers()
    {
        cKurvoBox* pBox = m_pKurvo->m_pBox;
        auto Pdf = [](const std::string& s) {
            const std::string sBytes = ReadFileText(s);
            return sBytes.rfind("%PDF-", 0) == 0 && sBytes.find("%%EOF") != std::string::npos &&
                   PdfInfo(s).nPages >= 1;
        };
        return {
            {"program save", "prog.txt",
             [this](const std::string& s) {
                 std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "%s", s.c_str());
                 AnswerMessages();
                 return m_pCalc->SaveProgram();
             },
             // Trailing R/S lines are the rest of memory and are not saved.
             [](const std::string& s) { return ReadFileText(s) + "R/S\n" == ProgramText(); }},
            {"data save", "data.txt",
             [this](const std::string& s) {
                 std::snprintf(m_pKurvo->m_szFileName, sizeof m_pKurvo->m_szFileName, "%s", s.c_str());
                 AnswerMessages();
                 return m_pKurvo->SaveGraph();
             },
             [](const std::string& s) {
                 cAsciiDataFile file;
                 return file.ReadFromFile(s.c_str()) == 1 && file.DataSetCount() == 2 && file.PointCount() == 400;
             }},
            {"BMP", "graph.bmp",
             [this, pBox](const std::string& s) {
                 m_Platform.AnswerFileDialog(s);
                 AnswerMessages();
                 return CreateBmpFile(pBox);
             },
             [pBox](const std::string& s) {
                 const std::string b = ReadFileText(s);
                 const std::size_t nRow = ((std::size_t)pBox->m_nImageWidth * 3 + 3) / 4 * 4;
                 return b.rfind("BM", 0) == 0 && b.size() == 54 + nRow * (std::size_t)pBox->m_nImageHeight;
             },
             0, 0},
            {"GIF", "graph.gif",
             [this, pBox](const std::string& s) {
                 m_Platform.AnswerFileDialog(s);
                 AnswerMessages();
                 return CreateGifFile(pBox);
             },
             [](const std::string& s) {
                 const std::string b = ReadFileText(s);
                 return b.rfind("GIF8", 0) == 0 && !b.empty() && b.back() == ';';
             },
             0, 0},
            {"PDF of the listing", "listing.pdf",
             [this](const std::string& s) {
                 m_Platform.AnswerDefaultPrinter("");
                 m_Platform.AnswerPrintDialog(s);
                 AnswerMessages();
                 return PrintEditBox(*m_pCalc->m_pProgList);
             },
             Pdf},
            {"PDF of the graph", "graph.pdf",
             [this, pBox](const std::string& s) {
                 m_Platform.AnswerPrintDialog(s);
                 AnswerMessages();
                 return PrintGraph(pBox);
             },
             Pdf},
            {"trace log", "tracelog.txt",
             [this](const std::string&) {
                 m_pCalc->m_bProgMode = 0;
                 m_pCalc->m_nCurLine = 0;
                 AnswerMessages();
                 return Run("R/S");
             },
             [](const std::string& s) {
                 const std::string t = ReadFileText(s);
                 return t.rfind("Program from file", 0) == 0 && t.find("\n98 R/S ") != std::string::npos;
             },
             1, 0},
        };
    }

    fs::path m_Root;
    fs::path m_OldDir;
    bool m_bHadTmp = false;
    std::string m_sOldTmp;
    // Stays null when SetUp stops before the window is made, which makes the delete in TearDown
    // harmless.
    cKurvo* m_pKurvo = nullptr;
};

std::string CellName(const sCell& c)
{
    std::string s = c.eWhere == TARGET_DEV_FULL ? "/dev/full" : FaultName(c.eFault);
    return s + (c.bEarlier ? ", earlier file" : ", no earlier file");
}

// Runs 7 writers over 7 cells, 49 combinations where /dev/full exists. A cell prepares its folder,
// arms the fault, runs the writer and disarms; then the messages decide which rules apply. No
// message means the writer claims success and the file must be whole, while a message means
// failure and the earlier state must still be there.
TEST_F(FaultMatrix, NoWriterLosesAFileOrFailsSilently)
{
    const sCell aCells[] = {
        {TARGET_DEV_FULL, FAULT_FULL, 0},
        {TARGET_FOLDER, FAULT_FULL, 0},     {TARGET_FOLDER, FAULT_FULL, 1},
        {TARGET_FOLDER, FAULT_8K_FREE, 0},  {TARGET_FOLDER, FAULT_8K_FREE, 1},
        {TARGET_FOLDER, FAULT_READ_ONLY, 0}, {TARGET_FOLDER, FAULT_READ_ONLY, 1},
    };
    const bool bHaveDevFull = fs::exists("/dev/full");
    int nCell = 0;
    for (const sWriter& w : Writers()) {
        for (const sCell& c : aCells) {
            if (c.eWhere == TARGET_DEV_FULL && !bHaveDevFull) continue;
            SCOPED_TRACE(std::string(w.szName) + " on " + CellName(c));
            // A new folder per cell keeps leftovers of one writer out of the next one's file list.
            // Skipped cells use up no number.
            const fs::path dir = m_Root / ("cell" + std::to_string(++nCell));
            cFaultyFolder folder(dir, c.eFault);
            std::string sTarget = (dir / w.szFile).string();
            std::string sTold = sTarget;   // what the message must name
            if (c.eWhere == TARGET_DEV_FULL) {
                // The trace log is opened by name in the current folder, so a link of that name
                // leads it to the device. The other writers can be given the device path itself.
                if (w.bTrace)
                    fs::create_symlink("/dev/full", dir / w.szFile);
                else
                    sTarget = sTold = "/dev/full";
            }
            if (w.bTrace) {
                fs::current_path(dir);
                sTold = w.szFile;
            }
            // Written before the fault is armed, since a full or read-only folder would refuse
            // this file as well.
            if (c.bEarlier) WriteFileText(sTarget, g_szEarlier);
            const std::string sOlder = "an older trace\n";
            if (c.bEarlier && w.bTrace) WriteFileText(dir / "tracelog_older.txt", sOlder);

            // Empties the record, so that the messages examined below come from this cell alone.
            m_Platform.ClearCalls();
            unsigned bResult = 0;
            {
                const bool bArmed = c.eWhere == TARGET_DEV_FULL || folder.Arm();
                ASSERT_TRUE(bArmed) << "the fault could not be set up";
                bResult = w.fnWrite(sTarget);
                // The fault is lifted before the checks, which need to list and read the folder
                // normally.
                folder.Disarm();
            }
            fs::current_path(m_OldDir);
            m_Platform.DropAnswers();
            ResetQuit();
            const std::vector<std::string> aMessages = m_Platform.Messages();
            const bool bTold = std::any_of(aMessages.begin(), aMessages.end(), [&](const std::string& s) {
                return s.find(sTold) != std::string::npos;
            });
            // With 8 KB free both outcomes are accepted, as a small enough file can fit; the other
            // faults leave no room for success.
            const bool bMustFail = c.eWhere == TARGET_DEV_FULL || c.eFault != FAULT_8K_FREE;

            std::vector<std::string> aNames = folder.Names();
            // Directory order is unspecified, so the names are sorted to give stable results.
            std::sort(aNames.begin(), aNames.end());
            if (aMessages.empty()) {
                // Reported as done: it must be there in full.
                EXPECT_FALSE(bMustFail) << "a failure reported as success";
                if (w.bResultTells) {
                    EXPECT_EQ(bResult, 1u);
                }
                // (/dev/full reads as endless zeros: nothing to read back there.)
                if (c.eWhere != TARGET_DEV_FULL) {
                    EXPECT_TRUE(w.fnComplete(sTarget)) << "reported success, but the file is not whole";
                }
                if (c.bEarlier && w.bTrace) {
                    // A successful trace moves the previous log to the backup name, replacing the
                    // older trace that was there.
                    EXPECT_EQ(ReadFileText(dir / "tracelog_older.txt"), g_szEarlier);
                }
                continue;
            }
            EXPECT_TRUE(bTold) << "the message does not name the file: "
                               << (aMessages.empty() ? "" : aMessages.front());
            if (w.bResultTells) {
                EXPECT_EQ(bResult, 0u) << "a failure the command reports as success";
            }
            if (c.eWhere == TARGET_DEV_FULL) {
                // The one name allowed for the trace is the symlink made above; the other writers
                // were pointed at the device and must leave the folder empty.
                EXPECT_EQ(aNames.size(), w.bTrace ? 1u : 0u) << "a file was left behind";
                continue;
            }
            if (w.bTrace) {
                // The previous trace is kept, as itself or as the backup; a
                // trace the message calls incomplete may stay.
                if (c.bEarlier) {
                    const std::string sNow = ReadFileText(dir / w.szFile);
                    const std::string sBackup = ReadFileText(dir / "tracelog_older.txt");
                    // The failure may come before or after the previous log was moved to the
                    // backup name. Either place is accepted, but if the log hasn't moved, the
                    // backup must still hold the older trace.
                    EXPECT_TRUE(sNow == g_szEarlier || sBackup == g_szEarlier) << "the previous trace is lost";
                    if (sNow == g_szEarlier) {
                        EXPECT_EQ(sBackup, sOlder) << "the older trace was overwritten";
                    }
                }
                for (const std::string& s : aNames)
                    EXPECT_TRUE(s == "tracelog.txt" || s == "tracelog_older.txt") << "left behind: " << s;
                continue;
            }
            if (c.bEarlier) {
                EXPECT_EQ(ReadFileText(sTarget), g_szEarlier) << "the earlier file was damaged";
                // The list must be exactly this one name, so a temporary file left beside an
                // intact original also fails.
                EXPECT_EQ(aNames, std::vector<std::string>{w.szFile}) << "a partial file was left";
            } else {
                EXPECT_TRUE(aNames.empty()) << "a partial file was left: " << (aNames.empty() ? "" : aNames[0]);
            }
        }
    }
}

// Answers Cancel on the memory box and passes every other call on to the
// platform it covers.
class cCancelMemoryBox : public cPlatform {
public:
    // The platform in force is bound before this object replaces it. In the other order m_rNext
    // would refer to this object and the forwarded calls would recurse without end.
    cCancelMemoryBox() : m_rNext(Platform()) { SetPlatform(this); }
    // Puts the covered platform back, so these objects must be destroyed in the reverse order of
    // their creation.
    ~cCancelMemoryBox() override { SetPlatform(&m_rNext); }
    unsigned m_nAsked = 0;

    // Set: every other box is answered OK here and its text kept, for a
    // test that cannot know the order in which boxes and dialogs come.
    bool m_bAnswerAll = false;
    std::vector<std::string> m_aTexts;

    int MessageBox(cBaseWindow* pOwner, const char* szText, const char* szCaption, unsigned nType) override
    {
        if (szText && std::string(szText) == g_szNoMemoryText) {
            ++m_nAsked;
            return IDCANCEL;
        }
        if (m_bAnswerAll) {
            m_aTexts.push_back(szText ? szText : "");
            return IDOK;
        }
        return m_rNext.MessageBox(pOwner, szText, szCaption, nType);
    }
    unsigned FileDialog(sFileDialogRequest& r) override { return m_rNext.FileDialog(r); }
    unsigned PageSetupDialog(sPageSetupRequest& r) override { return m_rNext.PageSetupDialog(r); }
    cPrinterDC* DefaultPrinter() override { return m_rNext.DefaultPrinter(); }
    cPrinterDC* PrintDialog(sPrintRequest& r) override { return m_rNext.PrintDialog(r); }
    unsigned ChooseColour(cBaseWindow* p, tColorRef* pc, tColorRef a[16]) override
    {
        return m_rNext.ChooseColour(p, pc, a);
    }
    unsigned ChooseFont(cBaseWindow* p, sFontChoice& r) override { return m_rNext.ChooseFont(p, r); }
    void PlaySound(unsigned n) override { m_rNext.PlaySound(n); }
    void Beep(unsigned n) override { m_rNext.Beep(n); }
    unsigned ShowHelp(cBaseWindow* p, const char* sz) override { return m_rNext.ShowHelp(p, sz); }
    void CloseHelp() override { m_rNext.CloseHelp(); }
    unsigned ShellOpen(const char* sz) override { return m_rNext.ShellOpen(sz); }
    void Sleep(unsigned nMillis) override { m_rNext.Sleep(nMillis); }

private:
    cPlatform& m_rNext;
};

// Cancel on the memory box at any allocation of a print job: the job either
// ends with the whole PDF in place or fails with the earlier file kept and
// nothing beside it.
TEST_F(FaultMatrix, CancelOnTheMemoryBoxWhilePrintingKeepsTheEarlierPdf)
{
    for (const sWriter& w : Writers()) {
        // Picks the writers by the start of their display name, so renaming a PDF row would
        // silently drop it from this test.
        if (std::string(w.szName).rfind("PDF", 0) != 0) continue;
        const fs::path dir = m_Root / "memory";
        // Moves the failing allocation one step further on each pass: 0 fails the first, 1 the
        // second, and so on until a pass ends without reaching the failure.
        for (unsigned nSkip = 0;; ++nSkip) {
            SCOPED_TRACE(std::string(w.szName) + ", allocation " + std::to_string(nSkip));
            fs::remove_all(dir);
            fs::create_directories(dir);
            const std::string sTarget = (dir / w.szFile).string();
            WriteFileText(sTarget, g_szEarlier);
            m_Platform.ClearCalls();
            unsigned bPrinted = 0;
            bool bReached = false;
            {
                cCancelMemoryBox cancel;
                SetAllocFailuresAfter(nSkip, 1);
                bPrinted = w.fnWrite(sTarget);
                // Read straight after the job, before later allocations can use up the pending
                // failure. One failed allocation must bring exactly one memory box.
                bReached = AllocFailuresLeft() == 0;
                EXPECT_EQ(cancel.m_nAsked, bReached ? 1u : 0u);
            }
            // On the last pass the failure is still pending; left in place, it would hit an
            // unrelated allocation later.
            SetAllocFailures(0);
            m_Platform.DropAnswers();
            ResetQuit();
            std::vector<std::string> aNames;
            for (const auto& e : fs::directory_iterator(dir)) aNames.push_back(e.path().filename());
            EXPECT_EQ(aNames, std::vector<std::string>{w.szFile}) << "a partial file was left";
            // A printer lost with the memory looks like a cancelled dialog
            // (result 1, nothing printed); a failure keeps the earlier file.
            const bool bEarlier = ReadFileText(sTarget) == g_szEarlier;
            // A result of 1 doesn't prove that a file was printed, so the content decides: either
            // the untouched text or a complete PDF, and nothing in between.
            EXPECT_TRUE(bEarlier || w.fnComplete(sTarget)) << "neither the earlier file nor a whole one";
            if (!bPrinted) {
                EXPECT_TRUE(bEarlier) << "the earlier file was damaged";
            }
            for (const std::string& sMessage : m_Platform.Messages())
                EXPECT_EQ(sMessage.rfind("Could not write the file:\n " + sTarget, 0), 0u) << sMessage;
            if (!bReached) break;   // past the job's last allocation
            // Stops a job that still hits the failure at nSkip = 200, which would otherwise keep
            // the loop going.
            ASSERT_LT(nSkip, 200u);
        }
    }
}


// Ends the test binary (and so the test) when a writer blocks.
class cHangGuard {
public:
    explicit cHangGuard(unsigned nSeconds) { alarm(nSeconds); }
    ~cHangGuard() { alarm(0); }
};

// A pipe, a device and a folder where a file is to be saved: every writer
// refuses at once (a pipe without a reader would block it for good),
// names the path and what it is, and leaves the thing as it was.
TEST_F(FaultMatrix, NoWriterWritesIntoAPipeADeviceOrAFolder)
{
    struct sKind {
        const char* szName;
        const char* szKind;
    };
    const sKind aKinds[] = {{"pipe", "a named pipe (FIFO)"}, {"device", "a device"}, {"folder", "a folder"}};
    int nCell = 0;
    for (const sWriter& w : Writers()) {
        for (const sKind& k : aKinds) {
            SCOPED_TRACE(std::string(w.szName) + " into " + k.szName);
            const fs::path dir = m_Root / ("kind" + std::to_string(++nCell));
            fs::create_directories(dir);
            const fs::path target = dir / w.szFile;
            if (std::strcmp(k.szName, "pipe") == 0) {
                ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
            } else if (std::strcmp(k.szName, "device") == 0) {
                fs::create_symlink("/dev/null", target);   // followed as a link to a file would be
            } else {
                fs::create_directory(target);
            }
            if (w.bTrace) fs::current_path(dir);
            m_Platform.ClearCalls();
            unsigned bResult;
            {
                cHangGuard guard(20);
                bResult = w.fnWrite(target.string());
            }
            fs::current_path(m_OldDir);
            m_Platform.DropAnswers();
            ResetQuit();
            if (w.bResultTells) {
                EXPECT_EQ(bResult, 0u);
            }
            const std::string sTold = w.bTrace ? std::string(w.szFile) : target.string();
            const std::vector<std::string> aMessages = m_Platform.Messages();
            const bool bTold = std::any_of(aMessages.begin(), aMessages.end(), [&](const std::string& sText) {
                return sText.find(sTold) != std::string::npos &&
                       sText.find(std::string("It is ") + k.szKind + ", not a file.") != std::string::npos;
            });
            EXPECT_TRUE(bTold) << (aMessages.empty() ? "no message" : aMessages.front());
            std::error_code ec;
            const fs::file_status st = fs::symlink_status(target, ec);
            if (std::strcmp(k.szName, "pipe") == 0) {
                EXPECT_EQ(st.type(), fs::file_type::fifo);
            } else if (std::strcmp(k.szName, "device") == 0) {
                EXPECT_EQ(st.type(), fs::file_type::symlink);
            } else {
                EXPECT_EQ(st.type(), fs::file_type::directory);
                EXPECT_TRUE(fs::is_empty(target));
            }
            // Nothing beside it either (the trace's backup has nothing to keep).
            std::vector<std::string> aNames;
            for (const auto& e : fs::directory_iterator(dir)) aNames.push_back(e.path().filename());
            EXPECT_EQ(aNames, std::vector<std::string>{w.szFile});
        }
    }
}

// A link whose file does not exist yet is saved through: the file it
// names is made, whole, and the link stays a link. Relative and absolute
// targets, and a chain of two links.
TEST_F(FaultMatrix, EveryWriterSavesThroughADanglingLink)
{
    struct sLink {
        const char* szName;
        unsigned nHops;
        bool bAbsolute;
    };
    const sLink aLinks[] = {{"relative", 1, false}, {"absolute", 1, true}, {"chain", 2, false}};
    int nCell = 0;
    for (const sWriter& w : Writers()) {
        for (const sLink& l : aLinks) {
            SCOPED_TRACE(std::string(w.szName) + " through a " + l.szName + " link");
            const fs::path dir = m_Root / ("link" + std::to_string(++nCell));
            fs::create_directories(dir / "real");
            const fs::path link = dir / w.szFile;
            const fs::path real = dir / "real" / ("made_" + std::string(w.szFile));
            if (l.nHops == 2) {
                fs::create_symlink("middle.lnk", link);
                fs::create_symlink(fs::path("real") / real.filename(), dir / "middle.lnk");
            } else {
                fs::create_symlink(l.bAbsolute ? real : fs::path("real") / real.filename(), link);
            }
            if (w.bTrace) fs::current_path(dir);
            m_Platform.ClearCalls();
            unsigned bResult;
            {
                cHangGuard guard(20);
                bResult = w.fnWrite(link.string());
            }
            fs::current_path(m_OldDir);
            m_Platform.DropAnswers();
            ResetQuit();
            EXPECT_TRUE(m_Platform.Messages().empty()) << m_Platform.Messages().front();
            if (w.bResultTells) {
                EXPECT_EQ(bResult, 1u);
            }
            EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced";
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real))) << "the file the link names was not made";
            EXPECT_TRUE(w.fnComplete(real.string())) << "the file the link names is not whole: "
                                                      << ReadFileText(real).substr(0, 200);
        }
    }
}

// The graph's Open of a path that is no file says what it is.
TEST_F(FaultMatrix, DataOpenTellsWhatThePathIs)
{
    const fs::path fifo = m_Root / "data.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    m_Platform.ClearCalls();
    m_Platform.AnswerFileDialog(fifo.string());
    m_Platform.AnswerMessageBox(IDOK);
    unsigned bOpened;
    {
        cHangGuard guard(20);
        bOpened = m_pKurvo->OpenGraph();
    }
    EXPECT_EQ(bOpened, 0u);
    EXPECT_EQ(m_Platform.Messages(),
              std::vector<std::string>{"Could not read the file:\n " + fifo.string() +
                                       "\n\nIt is a named pipe (FIFO), not a file."});
    // The graph shown before stays.
    EXPECT_EQ(m_pKurvo->m_pBox->DataSetCount(), 2u);
}

// Whether a picture shows both data curves (the legend is off, so only the
// curves bring their colours).
bool ShowsBothCurves(const QImage& img)
{
    bool bRed = false, bBlue = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80) bRed = true;
            if (c.blue() > 150 && c.green() < 80 && c.red() < 80) bBlue = true;
        }
    return bRed && bBlue;
}

// Cancel on the memory box at each allocation of an image export: the
// export either writes the whole picture, both curves in it, or writes
// nothing, keeps the earlier file and says why. The data curves' own
// allocation is among them and must end in the "not enough memory" text.
TEST_F(FaultMatrix, AnImageThatCouldNotBeDrawnIsNotWritten)
{
    cKurvoBox* pBox = m_pKurvo->m_pBox;
    pBox->m_bLegend = 0;
    struct sKind {
        const char* szName;
        const char* szFile;
        unsigned (*pfnCreate)(cKurvoBox*);
    };
    const sKind aKinds[] = {{"BMP", "graph.bmp", CreateBmpFile},
                            {"GIF", "graph.gif", CreateGifFile},
                            {"PNG", "graph.png", CreatePngFile},
                            {"SVG", "graph.svg", CreateSvgFile}};
    const std::string sNoMemory = "not enough memory to draw the graph";
    for (const sKind& k : aKinds) {
        const fs::path dir = m_Root / k.szName;
        unsigned nToldNoMemory = 0;
        for (unsigned nSkip = 0;; ++nSkip) {
            SCOPED_TRACE(std::string(k.szName) + ", allocation " + std::to_string(nSkip));
            fs::remove_all(dir);
            fs::create_directories(dir);
            const fs::path target = dir / k.szFile;
            WriteFileText(target, g_szEarlier);
            m_Platform.ClearCalls();
            bool bReached = false;
            std::vector<std::string> aMessages;
            {
                cCancelMemoryBox cancel;
                cancel.m_bAnswerAll = true;
                m_Platform.AnswerFileDialog(target.string());
                SetAllocFailuresAfter(nSkip, 1);
                k.pfnCreate(pBox);
                bReached = AllocFailuresLeft() == 0;
                aMessages = cancel.m_aTexts;
            }
            SetAllocFailures(0);
            m_Platform.DropAnswers();
            ResetQuit();
            const std::string sNow = ReadFileText(target);
            if (aMessages.empty()) {
                // Reported as written: the whole picture, curves and all.
                if (std::strcmp(k.szName, "SVG") == 0) {
                    EXPECT_NE(sNow.find("#c80000"), std::string::npos) << "the first curve is missing";
                    EXPECT_NE(sNow.find("#0000c8"), std::string::npos) << "the second curve is missing";
                } else {
                    QImage img;
                    ASSERT_TRUE(img.load(QString::fromStdString(target.string())));
                    EXPECT_TRUE(ShowsBothCurves(img)) << "written without its data curves";
                }
            } else {
                EXPECT_EQ(sNow, g_szEarlier) << "the earlier file was replaced";
                for (const std::string& sText : aMessages)
                    if (sText.find(sNoMemory) != std::string::npos) ++nToldNoMemory;
            }
            std::vector<std::string> aNames;
            for (const auto& e : fs::directory_iterator(dir)) aNames.push_back(e.path().filename());
            EXPECT_EQ(aNames, std::vector<std::string>{k.szFile}) << "a partial file was left";
            if (!bReached) break;   // past the export's last allocation
            ASSERT_LT(nSkip, 200u);
        }
        EXPECT_GT(nToldNoMemory, 0u) << k.szName << ": the curves' allocation was never refused";
    }
}

// The same for printing the graph to a file: a page whose curves could not
// be drawn is not printed.
TEST_F(FaultMatrix, AGraphThatCouldNotBeDrawnIsNotPrinted)
{
    const fs::path dir = m_Root / "print";
    unsigned nToldNoMemory = 0;
    for (unsigned nSkip = 0;; ++nSkip) {
        SCOPED_TRACE("allocation " + std::to_string(nSkip));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path target = dir / "graph.pdf";
        WriteFileText(target, g_szEarlier);
        m_Platform.ClearCalls();
        bool bReached = false;
        unsigned bPrinted;
        std::vector<std::string> aMessages;
        {
            cCancelMemoryBox cancel;
            cancel.m_bAnswerAll = true;
            m_Platform.AnswerPrintDialog(target.string());
            SetAllocFailuresAfter(nSkip, 1);
            bPrinted = PrintGraph(m_pKurvo->m_pBox);
            bReached = AllocFailuresLeft() == 0;
            aMessages = cancel.m_aTexts;
        }
        SetAllocFailures(0);
        m_Platform.DropAnswers();
        ResetQuit();
        for (const std::string& sText : aMessages)
            if (sText == "Could not write the file:\n " + target.string() +
                             "\n\nThere was not enough memory to draw the graph;\nthe file was left as it was.")
                ++nToldNoMemory;
        if (!bPrinted) {
            EXPECT_EQ(ReadFileText(target), g_szEarlier);
        }
        if (!bReached) break;
        ASSERT_LT(nSkip, 200u);
    }
    EXPECT_GT(nToldNoMemory, 0u) << "the curves' allocation was never refused, or not told";
}

}  // namespace

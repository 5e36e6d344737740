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

    // Builds the table both tests walk. A write function first puts the path where its command
    // looks for it, as a stored file name or a queued dialog answer, then queues the OKs and runs
    // the command. The matching check reads the file back without using the command's result.
    std::vector<sWriter> Writers()
    {
        cKurvoBox* pBox = m_pKurvo->m_pBox;
        auto Pdf = [](const std::string& s) {
            const std::string sBytes = ReadFileText(s);
            // The header alone would also be found in a truncated file; the end marker and a page
            // count of at least one show that the writer got to the end.
            return sBytes.rfind("%PDF-", 0) == 0 && sBytes.find("%%EOF") != std::string::npos &&
                   PdfInfo(s).nPages >= 1;
        };
        return {
            {"program save", "prog.txt",
             [this](const std::string& s) {
                 // SaveProgram gets no path argument and no dialog answer is queued, so the target
                 // is handed over in the calculator's stored file name.
                 std::snprintf(m_pCalc->m_szFileName, sizeof m_pCalc->m_szFileName, "%s", s.c_str());
                 AnswerMessages();
                 return m_pCalc->SaveProgram();
             },
             [](const std::string& s) { return ReadFileText(s) == ProgramText(); }},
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
                 // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of
                 // pixels and (15 + 3) / 4 * 4 = 16 per row. With the 54 header bytes this gives
                 // the exact file size, so a single lost byte is noticed.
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
                 // A GIF ends with the trailer byte 0x3B, which is the semicolon; a file cut short
                 // would normally lack it.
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
                 // Leaves program mode and goes back to the start, so that the run covers the
                 // whole program in each cell, wherever the previous run stopped.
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

    int MessageBox(cBaseWindow* pOwner, const char* szText, const char* szCaption, unsigned nType) override
    {
        // The null check comes first because a std::string can't be built from a null pointer. A
        // memory box is answered here and not passed on, so it is missing from the messages the
        // covered platform records.
        if (szText && std::string(szText) == g_szNoMemoryText) {
            ++m_nAsked;
            return IDCANCEL;
        }
        return m_rNext.MessageBox(pOwner, szText, szCaption, nType);
    }
    unsigned FileDialog(sFileDialogRequest& r) override { return m_rNext.FileDialog(r); }
    unsigned PageSetupDialog(sPageSetupRequest& r) override { return m_rNext.PageSetupDialog(r); }
    cPrinterDC* DefaultPrinter() override { return m_rNext.DefaultPrinter(); }
    // Has to be forwarded for the print test, since the writers queue their print dialog answer on
    // the covered platform.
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

}  // namespace

/*
 * Plays the user and the system for code that opens dialogs, prints, makes sounds or sleeps. A
 * test queues answers in the order it expects the dialogs; a method that needs a reply logs its
 * call, then has Take remove the front answer, whose kind must match. Sounds, beeps, sleeps and
 * closing the help need no answer and are only logged, though Sleep also grabs the visible
 * windows. The log is read back through Calls, Sounds and Messages, and answers left in the queue
 * fail the test when the object ends.
 */
#include "support/scripted_platform.h"
#include <cstring>
#include <gtest/gtest.h>
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include "wintk/dc.h"

// What SetPlatform returns is kept and handed back to it by the destructor, so nested instances
// have to end in the reverse order of their creation.
cScriptedPlatform::cScriptedPlatform() : m_pPrevious(SetPlatform(this)) {}

cScriptedPlatform::~cScriptedPlatform()
{
    VerifyAllAnswersUsed();
    SetPlatform(m_pPrevious);
}

// Adds one test failure for each answer still queued. The queue is then emptied, so a test may
// call this midway and the destructor won't report the same answers again.
void cScriptedPlatform::VerifyAllAnswersUsed()
{
    for (const sAnswer& a : m_aAnswers)
        ADD_FAILURE() << "scripted answer never used: " << a.sKind;
    m_aAnswers.clear();
}

// Empties the queue without failing the test; the count tells the caller how many answers were
// still waiting.
std::size_t cScriptedPlatform::DropAnswers()
{
    std::size_t n = m_aAnswers.size();
    m_aAnswers.clear();
    return n;
}

std::vector<sPlatformCall> cScriptedPlatform::Calls(const std::string& sKind) const
{
    std::vector<sPlatformCall> v;
    for (const sPlatformCall& c : m_aCalls)
        if (c.sKind == sKind) v.push_back(c);
    return v;
}

std::vector<unsigned> cScriptedPlatform::Sounds() const
{
    std::vector<unsigned> v;
    for (const sPlatformCall& c : m_aCalls)
        if (c.sKind == "PlaySound") v.push_back(c.nType);
    return v;
}

std::vector<std::string> cScriptedPlatform::Messages() const
{
    std::vector<std::string> v;
    for (const sPlatformCall& c : m_aCalls)
        if (c.sKind == "MessageBox") v.push_back(c.sText);
    return v;
}

// Answers are matched strictly from the front, not searched for. If a file dialog's answer is next
// and a message box opens, the test fails, the caller gets null and the file dialog's answer stays
// queued. Each caller must therefore have a result ready for null.
cScriptedPlatform::sAnswer* cScriptedPlatform::Take(const char* szKind, const std::string& sDetail)
{
    // What the user sees while the dialog is open.
    if (m_fnWhileOpen) m_fnWhileOpen(szKind);
    // The queue is looked at only after the hook has run, so the hook may still queue the answer
    // for the dialog that is open.
    if (m_aAnswers.empty() || m_aAnswers.front().sKind != szKind) {
        ADD_FAILURE() << "unscripted " << szKind << " call: " << sDetail
                      << (m_aAnswers.empty() ? "" : " (next answer is for " + m_aAnswers.front().sKind + ")");
        return nullptr;
    }
    // Copied to a member because pop_front destroys the queued element. The returned pointer stays
    // good until the next successful Take overwrites the copy.
    m_Taken = m_aAnswers.front();
    m_aAnswers.pop_front();
    return &m_Taken;
}

void cScriptedPlatform::AnswerMessageBox(int nAnswer)
{
    sAnswer a; a.sKind = "MessageBox"; a.nAnswer = nAnswer; m_aAnswers.push_back(a);
}
void cScriptedPlatform::AnswerFileDialog(const std::string& sPath, unsigned nFilter)
{
    // The meaning of the anValues slots depends on the kind; here slot 0 is the filter, and the
    // method that takes the answer must read the same slots.
    sAnswer a; a.sKind = "FileDialog"; a.sPath = sPath; a.anValues[0] = nFilter; m_aAnswers.push_back(a);
}
void cScriptedPlatform::CancelFileDialog()
{
    sAnswer a; a.sKind = "FileDialog"; a.bOk = 0; m_aAnswers.push_back(a);
}
void cScriptedPlatform::AnswerPageSetup(int nLeft, int nTop, int nRight, int nBottom, unsigned bLandscape)
{
    sAnswer a; a.sKind = "PageSetup";
    // Margins travel as unsigned and are cast back to int in PageSetupDialog, so a negative one
    // such as -5 arrives as -5.
    a.anValues[0] = (unsigned)nLeft; a.anValues[1] = (unsigned)nTop;
    a.anValues[2] = (unsigned)nRight; a.anValues[3] = (unsigned)nBottom; a.anValues[4] = bLandscape;
    m_aAnswers.push_back(a);
}
void cScriptedPlatform::CancelPageSetup()
{
    sAnswer a; a.sKind = "PageSetup"; a.bOk = 0; m_aAnswers.push_back(a);
}
void cScriptedPlatform::AnswerPrintDialog(const std::string& sPdfPath, unsigned nFrom, unsigned nTo,
                                          unsigned nCopies, unsigned bCollate)
{
    sAnswer a; a.sKind = "PrintDialog"; a.sPath = sPdfPath;
    a.anValues[0] = nFrom; a.anValues[1] = nTo; a.anValues[2] = nCopies; a.anValues[3] = bCollate;
    m_aAnswers.push_back(a);
}
void cScriptedPlatform::CancelPrintDialog()
{
    sAnswer a; a.sKind = "PrintDialog"; a.bOk = 0; m_aAnswers.push_back(a);
}
void cScriptedPlatform::AnswerDefaultPrinter(const std::string& sPdfPath)
{
    // An empty path stands for having no default printer: DefaultPrinter then returns null without
    // failing the test.
    sAnswer a; a.sKind = "DefaultPrinter"; a.sPath = sPdfPath; a.bOk = sPdfPath.empty() ? 0 : 1;
    m_aAnswers.push_back(a);
}
void cScriptedPlatform::AnswerChooseColour(tColorRef crColour)
{
    sAnswer a; a.sKind = "ChooseColour"; a.anValues[0] = crColour; m_aAnswers.push_back(a);
}
void cScriptedPlatform::CancelChooseColour()
{
    sAnswer a; a.sKind = "ChooseColour"; a.bOk = 0; m_aAnswers.push_back(a);
}
void cScriptedPlatform::AnswerChooseFont(const sFontChoice& rFont)
{
    sAnswer a; a.sKind = "ChooseFont"; a.Font = rFont; m_aAnswers.push_back(a);
}
void cScriptedPlatform::CancelChooseFont()
{
    sAnswer a; a.sKind = "ChooseFont"; a.bOk = 0; m_aAnswers.push_back(a);
}
void cScriptedPlatform::AnswerShowHelp(unsigned bShown)
{
    sAnswer a; a.sKind = "ShowHelp"; a.bOk = bShown; m_aAnswers.push_back(a);
}
void cScriptedPlatform::AnswerShellOpen(unsigned bOpened)
{
    sAnswer a; a.sKind = "ShellOpen"; a.bOk = bOpened; m_aAnswers.push_back(a);
}

int cScriptedPlatform::MessageBox(cBaseWindow* pOwner, const char* szText, const char* szCaption,
                                  unsigned nType)
{
    // Logged before the answer is taken, so the call is on record even if it was unscripted, and
    // the hook can already see it.
    m_aCalls.push_back({"MessageBox", szText ? szText : "", szCaption ? szCaption : "", nType, pOwner});
    sAnswer* p = Take("MessageBox", szText ? szText : "");
    // The mask keeps just the button bits, so icon flags don't matter. Without an answer, a box
    // with only an OK button returns IDOK and any other returns IDCANCEL.
    if (!p) return (nType & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    return p->nAnswer;
}

unsigned cScriptedPlatform::FileDialog(sFileDialogRequest& rReq)
{
    // Copied before the answer is written into rReq, so this keeps what the caller asked for, not
    // what was chosen.
    m_LastFileRequest = rReq;
    std::string sFilter;
    // The filter is a run of zero-terminated strings ended by an empty one. "Text", "*.txt" and
    // the empty end are logged as "Text|*.txt|".
    for (const char* s = rReq.szFilter; s && *s; s += std::strlen(s) + 1) {
        sFilter += s;
        sFilter += '|';
    }
    std::string sProposed = std::string(rReq.szFolder ? rReq.szFolder : "") + "|" +
                            (rReq.szFileName ? rReq.szFileName : "");
    m_aCalls.push_back({"FileDialog", sProposed, sFilter, rReq.bOpen, rReq.pOwner});
    sAnswer* p = Take("FileDialog", sProposed);
    // On a cancel or a missing answer rReq is left as the caller filled it.
    if (!p || !p->bOk) return 0;
    std::snprintf(rReq.szPath, sizeof rReq.szPath, "%s", p->sPath.c_str());
    rReq.nChosenFilter = p->anValues[0];
    return 1;
}

unsigned cScriptedPlatform::PageSetupDialog(sPageSetupRequest& rReq)
{
    m_LastPageSetup = rReq;
    m_aCalls.push_back({"PageSetup", "", "", rReq.bMetric, rReq.pOwner});
    sAnswer* p = Take("PageSetup", "");
    if (!p || !p->bOk) return 0;
    rReq.nLeft = (int)p->anValues[0];
    rReq.nTop = (int)p->anValues[1];
    rReq.nRight = (int)p->anValues[2];
    rReq.nBottom = (int)p->anValues[3];
    rReq.bLandscape = p->anValues[4];
    return 1;
}

cPrinterDC* cScriptedPlatform::DefaultPrinter()
{
    m_aCalls.push_back({"DefaultPrinter", "", "", 0, nullptr});
    sAnswer* p = Take("DefaultPrinter", "");
    if (!p || !p->bOk) return nullptr;
    return CreatePdfPrinter(p->sPath.c_str(), 0);
}

cPrinterDC* cScriptedPlatform::PrintDialog(sPrintRequest& rReq)
{
    m_LastPrintRequest = rReq;
    m_aCalls.push_back({"PrintDialog", "", "", rReq.nMaxPage, rReq.pOwner});
    sAnswer* p = Take("PrintDialog", "");
    if (!p || !p->bOk) return nullptr;
    rReq.nFromPage = p->anValues[0];
    rReq.nToPage = p->anValues[1];
    rReq.nCopies = p->anValues[2];
    rReq.bCollate = p->anValues[3];
    // The page range, copies and collation come from the answer, but the orientation is the one
    // the caller put in the request.
    return CreatePdfPrinter(p->sPath.c_str(), rReq.bLandscape);
}

unsigned cScriptedPlatform::ChooseColour(cBaseWindow* pOwner, tColorRef* pcrColour, tColorRef acrCustom[16])
{
    // Taken at the call, so a test can check which custom colours the dialog was offered.
    for (int i = 0; i < 16; i++) m_acrLastCustom[i] = acrCustom[i];
    // The type field of the log entry carries the colour preselected by the caller, read before
    // the answer replaces it.
    m_aCalls.push_back({"ChooseColour", "", "", *pcrColour, pOwner});
    sAnswer* p = Take("ChooseColour", "");
    if (!p || !p->bOk) return 0;
    *pcrColour = p->anValues[0];
    return 1;
}

unsigned cScriptedPlatform::ChooseFont(cBaseWindow* pOwner, sFontChoice& rFont)
{
    m_aCalls.push_back({"ChooseFont", rFont.szFace, "", (unsigned)rFont.nPointSize10, pOwner});
    sAnswer* p = Take("ChooseFont", rFont.szFace);
    if (!p || !p->bOk) return 0;
    rFont = p->Font;
    return 1;
}

void cScriptedPlatform::PlaySound(unsigned nWaveId)
{
    m_aCalls.push_back({"PlaySound", "", "", nWaveId, nullptr});
}

void cScriptedPlatform::Beep(unsigned nKind)
{
    m_aCalls.push_back({"Beep", "", "", nKind, nullptr});
}

unsigned cScriptedPlatform::ShowHelp(cBaseWindow* pOwner, const char* szPage)
{
    m_aCalls.push_back({"ShowHelp", szPage ? szPage : "", "", 0, pOwner});
    sAnswer* p = Take("ShowHelp", szPage ? szPage : "");
    return p ? p->bOk : 0;
}

void cScriptedPlatform::CloseHelp()
{
    m_aCalls.push_back({"CloseHelp", "", "", 0, nullptr});
}

unsigned cScriptedPlatform::ShellOpen(const char* szPath)
{
    m_aCalls.push_back({"ShellOpen", szPath ? szPath : "", "", 0, nullptr});
    sAnswer* p = Take("ShellOpen", szPath ? szPath : "");
    return p ? p->bOk : 0;
}

// Returns without waiting; nMillis is only logged. Each call stores one set of window images,
// which ShownAtSleep later finds by the call's index.
void cScriptedPlatform::Sleep(unsigned nMillis)
{
    m_aCalls.push_back({"Sleep", "", "", nMillis, nullptr});
    // The screen grab reads what the window system was given, so a drawing
    // still waiting for its repaint is not in it.
    std::vector<sScreenShot> aShots;
    for (QWidget* p : QApplication::topLevelWidgets()) {
        if (!p->isVisible() || !p->windowHandle() || !p->screen()) continue;
        aShots.push_back({p, p->screen()->grabWindow(p->winId()).toImage().convertToFormat(QImage::Format_RGB32)});
    }
    // Stored even when no window was visible, so index n always belongs to the call n of Sleep,
    // counted from 0.
    m_aSleepScreens.push_back(aShots);
}

// Cuts the widget's area out of its window's stored image. The position and size are those at the
// time of asking, so the widget must not have moved or been resized since that Sleep. An index
// past the last Sleep, a null widget or a window that wasn't grabbed gives a null image.
QImage cScriptedPlatform::ShownAtSleep(std::size_t nSleep, QWidget* pWidget) const
{
    if (nSleep >= m_aSleepScreens.size() || !pWidget) return QImage();
    for (const sScreenShot& r : m_aSleepScreens[nSleep]) {
        if (r.pWindow != pWidget->window()) continue;
        QPoint pt = pWidget->mapTo(r.pWindow, QPoint(0, 0));
        return r.Image.copy(QRect(pt, pWidget->size()));
    }
    return QImage();
}

// Grabs the window at once instead of using a stored image, in the same pixel format as Sleep, so
// the two results can be compared. A null widget or a hidden window gives a null image.
QImage cScriptedPlatform::OnScreen(QWidget* pWidget)
{
    QWidget* pWindow = pWidget ? pWidget->window() : nullptr;
    if (!pWindow || !pWindow->isVisible() || !pWindow->screen()) return QImage();
    QImage img = pWindow->screen()->grabWindow(pWindow->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return img.copy(QRect(pWidget->mapTo(pWindow, QPoint(0, 0)), pWidget->size()));
}

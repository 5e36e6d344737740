// Scripted stand-in for the platform seam. It records every call so a test
// can assert what the user was shown, answers from a queue the test fills,
// fails the test on a call nobody scripted and on answers left over.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <QImage>
#include "wintk/platform.h"

class QWidget;

struct sPlatformCall {
    std::string sKind;      // "MessageBox", "FileDialog", "PageSetup", "PrintDialog",
                            // "DefaultPrinter", "ChooseColour", "ChooseFont",
                            // "PlaySound", "Beep", "ShowHelp", "CloseHelp",
                            // "ShellOpen", "Sleep"
    std::string sText;      // message text, proposed path, help page, ...
    std::string sCaption;   // message caption, file filter, ...
    unsigned nType = 0;     // message box type, sound id, beep kind, open flag, milliseconds
    cBaseWindow* pOwner = nullptr;
};

class cScriptedPlatform : public cPlatform {
public:
    cScriptedPlatform();
    ~cScriptedPlatform() override;   // restores the previous platform

    // Answers, taken in order by the calls of the same kind.
    void AnswerMessageBox(int nAnswer);
    void AnswerFileDialog(const std::string& sPath, unsigned nFilter = 1);
    void CancelFileDialog();
    void AnswerPageSetup(int nLeft, int nTop, int nRight, int nBottom, unsigned bLandscape);
    void CancelPageSetup();
    // The print dialog answers with a PDF printer writing to sPdfPath.
    void AnswerPrintDialog(const std::string& sPdfPath, unsigned nFrom = 0, unsigned nTo = 0,
                           unsigned nCopies = 1, unsigned bCollate = 1);
    void CancelPrintDialog();
    // The silent default printer: a PDF printer (or none when sPdfPath is "").
    void AnswerDefaultPrinter(const std::string& sPdfPath);
    void AnswerChooseColour(tColorRef crColour);
    void CancelChooseColour();
    void AnswerChooseFont(const sFontChoice& rFont);
    void CancelChooseFont();
    void AnswerShowHelp(unsigned bShown);
    void AnswerShellOpen(unsigned bOpened);

    // Every call, in order (sounds and beeps included; they need no answer).
    std::vector<sPlatformCall> m_aCalls;
    std::vector<sPlatformCall> Calls(const std::string& sKind) const;
    std::vector<unsigned> Sounds() const;          // PlaySound ids in order
    std::vector<std::string> Messages() const;     // MessageBox texts in order
    void ClearCalls() { m_aCalls.clear(); m_aSleepScreens.clear(); }
    // Fails the test when scripted answers are left; empties the queue.
    void VerifyAllAnswersUsed();
    // Forgets the answers left, for a test that cannot know in advance
    // whether a question comes; returns how many there were.
    std::size_t DropAnswers();

    int MessageBox(cBaseWindow* pOwner, const char* szText, const char* szCaption,
                   unsigned nType) override;
    unsigned FileDialog(sFileDialogRequest& rReq) override;
    unsigned PageSetupDialog(sPageSetupRequest& rReq) override;
    cPrinterDC* DefaultPrinter() override;
    cPrinterDC* PrintDialog(sPrintRequest& rReq) override;
    unsigned ChooseColour(cBaseWindow* pOwner, tColorRef* pcrColour, tColorRef acrCustom[16]) override;
    unsigned ChooseFont(cBaseWindow* pOwner, sFontChoice& rFont) override;
    void PlaySound(unsigned nWaveId) override;
    void Beep(unsigned nKind) override;
    unsigned ShowHelp(cBaseWindow* pOwner, const char* szPage) override;
    void CloseHelp() override;
    unsigned ShellOpen(const char* szPath) override;
    // Returns at once; records what the screen showed when the wait began.
    void Sleep(unsigned nMillis) override;

    // What each visible top-level window had on the screen (not what it
    // would paint now) when a sleep began, one list per Sleep call.
    struct sScreenShot {
        QWidget* pWindow;
        QImage Image;
    };
    std::vector<std::vector<sScreenShot>> m_aSleepScreens;
    // The part of that screen under pWidget (a child of one of the
    // windows), in pWidget's coordinates; null image when it was not shown.
    QImage ShownAtSleep(std::size_t nSleep, QWidget* pWidget) const;
    // The same kind of grab, taken now.
    static QImage OnScreen(QWidget* pWidget);

    // Called as each answered dialog opens, before it answers (kind given):
    // a test looks at the windows behind it at that moment.
    std::function<void(const std::string&)> m_fnWhileOpen;

    // The last request each dialog received, for assertions.
    sFileDialogRequest m_LastFileRequest{};
    sPageSetupRequest m_LastPageSetup{};
    sPrintRequest m_LastPrintRequest{};
    tColorRef m_acrLastCustom[16]{};

private:
    struct sAnswer {
        std::string sKind;
        unsigned bOk = 1;
        int nAnswer = 0;
        std::string sPath;
        unsigned anValues[5]{};
        sFontChoice Font{};
    };
    std::deque<sAnswer> m_aAnswers;
    cPlatform* m_pPrevious;
    sAnswer* Take(const char* szKind, const std::string& sDetail);
    sAnswer m_Taken;
};

// The File commands on programs: New, Open, Save, Save As, and the question
// whether to keep unsaved changes.
#include <cerrno>
#include <cstdio>

#include "engine/vantel.h"
#include "wintk/filedialog.h"
#include "wintk/msgbox.h"
#include "wintk/regularfile.h"

namespace {
// Asks about unsaved work before a program is replaced, and keeps the shown file name in step with
// loads and saves. Open and Save As let the dialog set m_szFileName, then hand over to the load or
// save that reads it. An empty name means untitled, and m_bModified is cleared here only after a
// load or save has succeeded.
const char g_szProgramFilter[] =
    "Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0All Files (*.*)\0*.*\0";
}  // namespace

void cVantel::UpdateFileNameStatus()
{
    char szText[280];
    std::snprintf(szText, sizeof szText, "filename: %s", m_szFileName[0] ? m_szFileName : "UNTITLED");
    ShowFileNameStatus(szText);
}

unsigned cVantel::AskSaveChanges()
{
    int nAnswer = MessageBoxF(this, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION,
                              "Save current changes in %s?",
                              m_szFileName[0] ? m_szFileName : "UNTITLED");
    // A failed save or a dismissed Save As counts as Cancel, so callers need to test only
    // IDCANCEL; No passes through and lets them go on.
    if (nAnswer == IDYES) return SaveProgram() ? IDYES : IDCANCEL;
    return (unsigned)nAnswer;
}

unsigned cVantel::NewProgram()
{
    // Clearing a modified program without asking would lose the user's work.
    if (m_bModified && AskSaveChanges() == IDCANCEL) return 0;
    ClearProgram();
    EndEntry();
    m_szKeystrokes[0] = '\0';
    PaintDisplay();
    return 1;
}

unsigned cVantel::OpenProgram()
{
    if (m_bModified && AskSaveChanges() == IDCANCEL) return 0;
    if (!FileDialog(1, m_szFileName, g_szProgramFilter, &m_nFileFilter)) return 0;
    return OpenNamedProgram();
}

unsigned cVantel::OpenNamedProgram()
{
    if (!LoadProgram(m_szFileName)) {
        // The name is dropped so that a later Save asks for one instead of writing over the file
        // that did not load.
        m_szFileName[0] = '\0';
        UpdateFileNameStatus();
        return 0;
    }
    m_bModified = 0;
    UpdateFileNameStatus();
    EndEntry();
    m_szKeystrokes[0] = '\0';
    PaintDisplay();
    return 1;
}

unsigned cVantel::SaveProgram()
{
    if (!m_szFileName[0]) return SaveProgramAs();
    if (!WriteProgram(m_szFileName)) {
        // WriteProgram sets ENOMEM when the user gives up at the memory question; errno is read
        // before another call can change it.
        if (errno == ENOMEM)
            MessageBoxF(this, nullptr, MB_ICONSTOP,
                        "Could not write the file:\n %s\n\nThere was not enough memory;\nthe file was left as it was.",
                        m_szFileName);
        else if (const char* szKind = NonRegularKind(m_szFileName))
            MessageBoxF(this, nullptr, MB_ICONSTOP, "Could not write the file:\n %s\n\nIt is %s, not a file.",
                        m_szFileName, szKind);
        else
            MessageBoxF(this, nullptr, MB_ICONSTOP, "Could not write the file:\n %s", m_szFileName);
        return 0;
    }
    m_bModified = 0;
    UpdateFileNameStatus();
    return 1;
}

unsigned cVantel::SaveProgramAs()
{
    if (!FileDialog(0, m_szFileName, g_szProgramFilter, &m_nFileFilter)) return 0;
    // The chosen name stays even when writing fails.
    if (!m_szFileName[0]) return 0;
    // The name is not empty here, so SaveProgram writes instead of calling back into this method.
    return SaveProgram();
}

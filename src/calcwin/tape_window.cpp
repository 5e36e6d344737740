// The tape's side window (View > Tape): to the right of the listings, in
// their font, read-only, with Copy, Save As and Clear.
#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include "calcwin/calc_menu.h"
#include "engine/vantel.h"
#include "wintk/alloc.h"
#include "wintk/editbox.h"
#include "wintk/filedialog.h"
#include "wintk/menu.h"
#include "wintk/msgbox.h"
#include "wintk/safefile.h"

namespace {
// Pairs of label and pattern, each ended by a zero byte. The literal's own final zero adds the
// empty string that closes the list.
const char g_szTapeFilter[] = "Text Files (*.TXT)\0*.txt\0All Files (*.*)\0*.*\0";
}  // namespace

// An edit box that already exists is used again. The other methods test m_hWnd besides the
// pointer, because the object can exist without its window.
void cVantel::CreateTapeWindow()
{
    if (!m_pTapeList) m_pTapeList = NewRetry<cEditBox>();
    if (!m_pTapeList) return;
    if (!m_pTapeList->Create(this, 0, 0, 0, 0, ES_NOHIDESEL, ID_TAPE, 500000, 0)) return;
    m_pTapeList->SetReadOnly(1);
    m_pTapeList->m_hWnd->setAccessibleName("Tape");
    m_pTapeList->SetFont("Courier New", MakeRGB(0, 0, 0), 90, 0, 0, 0, 0, 0, 1);
    m_pTapeList->Hide();
    ShowTapeLines();
}

// Rebuilds the whole text from m_aTapeLines on each call, so the edit box holds a copy and the
// lines remain the source.
void cVantel::ShowTapeLines()
{
    // A hidden tape is filled when it is shown.
    if (!m_pTapeList || !m_pTapeList->m_hWnd || !m_pTapeList->m_bVisible) return;
    std::string sText;
    for (const std::string& sLine : m_aTapeLines) {
        if (!sText.empty()) sText += "\r\n";
        sText += sLine;
    }
    m_pTapeList->SetText(sText.c_str());
    // The newest line in view.
    unsigned nLines = m_pTapeList->GetLineCount();
    // Scrolling by the full line count reaches the end from any position.
    if (nLines) m_pTapeList->ScrollLines((int)nLines);
}

void cVantel::ToggleTape()
{
    if (!m_pTapeList || !m_pTapeList->m_hWnd) return;
    unsigned bShow = !m_pTapeList->m_bVisible;
    if (bShow) {
        // Show has to come first, because ShowTapeLines returns at once for a hidden tape.
        m_pTapeList->Show();
        ShowTapeLines();
    } else {
        m_pTapeList->Hide();
    }
    if (cMenu* pMenu = GetMenu()) pMenu->CheckItem(CMD_TAPE, bShow);
    // FitWindow counts the tape's width while it is visible, so the window is refitted after
    // either change.
    FitWindow();
}

// Copies the selection if the visible tape has one, otherwise the whole tape. Returns 0 only when
// there is no clipboard.
unsigned cVantel::CopyTape()
{
    QClipboard* p = QGuiApplication::clipboard();
    if (!p) return 0;
    std::string sText = TapeText();
    if (m_pTapeList && m_pTapeList->m_hWnd && m_pTapeList->m_bVisible) {
        unsigned nStart = 0, nEnd = 0;
        m_pTapeList->GetSel(nStart, nEnd);
        if (nEnd > nStart) {
            // One byte more than the text for the closing zero; the resize then cuts the string to
            // the length GetText reports.
            std::string sAll(m_pTapeList->GetTextLength() + 1, '\0');
            sAll.resize(m_pTapeList->GetText(sAll.data(), (unsigned)sAll.size()));
            // Keeps the loop below inside the text that was actually read.
            if (nEnd > sAll.size()) nEnd = (unsigned)sAll.size();
            sText.clear();
            // The edit box text separates lines with \r\n. Dropping \r makes a selected "12\r\n34"
            // reach the clipboard as "12\n34".
            for (unsigned k = nStart; k < nEnd; ++k)
                if (sAll[k] != '\r') sText += sAll[k];
        }
    }
    p->setText(QString::fromUtf8(sText.c_str()));
    return 1;
}

// Returns 0 both for a cancelled dialog and for a failed write; only the failed write shows a
// message. The whole tape is saved, whatever is selected.
unsigned cVantel::SaveTapeAs()
{
    char szPath[260] = "tape.txt";
    unsigned nFilter = 1;
    if (!FileDialog(0, szPath, g_szTapeFilter, &nFilter) || !szPath[0]) return 0;
    const std::string sText = TapeText();
    if (!WriteFileSafely(szPath, sText.data(), sText.size())) {
        MessageBoxF(this, nullptr, MB_ICONSTOP, "Could not write the file:\n %s", szPath);
        return 0;
    }
    return 1;
}

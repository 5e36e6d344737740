// cEditBox: the multi-line text box of the program and registers listings.
//
// Lines are numbered from 0 as the box shows them (no wrapping, so one text
// line is one box line). Every length and character index counts a line
// break as the two characters CR LF, and every text read back carries CR LF
// between lines. A text given to the box may break its lines with CR LF or
// LF alone.
//
// When an insertion or replacement would pass the text limit, the text is
// cut to fit and the owner gets OnCommand(id, EN_MAXTEXT).
#pragma once
#include <cstdint>
#include "wintk/basewindow.h"
#include "wintk/font.h"

class cBrush;
struct sEditImpl;

// Extra style bits understood by Create.
enum : std::uint32_t { ES_NOHIDESEL = 0x0100, ES_READONLY = 0x0800 };
// Notification codes to the owner's OnCommand.
enum : unsigned { EN_CHANGE = 0x0300, EN_UPDATE = 0x0400, EN_ERRSPACE = 0x0500,
                  EN_MAXTEXT = 0x0501 };

class cEditBox : public cBaseWindow {
public:
    cEditBox();
    ~cEditBox() override;

    const char* ClassName() const override { return "EDIT"; }

    // Failure shows "ERROR: CreateWindow() failed in cEditBox::Create()".
    // Then: text limit, the system font, black text, the point size of the
    // system font at the screen's vertical pixels per inch.
    unsigned Create(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight,
                    std::uint32_t nExtraStyle, unsigned nId, unsigned nTextLimit,
                    std::uint32_t nUser);

    void SetText(const char* szText);
    void Clear();
    // Whole text with CR LF breaks, at most nSize - 1 characters, terminated;
    // returns the characters copied.
    unsigned GetText(char* szBuffer, unsigned nSize) const;
    unsigned GetTextLength() const;

    // Line operations: 0 and no change when a line needed does not exist.
    unsigned InsertAtLine(unsigned nLine, const char* szText);
    // Replaces the line with its break (so the last line cannot be replaced).
    unsigned ReplaceLine(unsigned nLine, const char* szText);
    // Removes the line with its break; works on read-only boxes too.
    unsigned DeleteLine(unsigned nLine);
    // Copies at most nSize - 3 characters of the line, then CR, LF and a
    // zero. Returns 1 (0 when nSize < 3 or the line does not exist: "" then).
    unsigned GetLine(unsigned nLine, char* szBuffer, unsigned nSize) const;
    unsigned GetLineCount() const;
    // First line in view, and the line at the bottom-left of the text area.
    void GetVisibleLines(unsigned& nFirst, unsigned& nLast) const;
    // Selects nCount lines from nLine (up to the end of the text), then
    // scrolls by nLine - (first + last) / 2 when the line is at or outside
    // the edges of the view, and always back to the first column.
    unsigned HighlightLines(unsigned nLine, unsigned nCount);
    // The first line in view that HighlightLines(nLine, ...) would leave
    // when the view started at line nFrom; the view is put back as it was.
    unsigned FirstLineAfterHighlight(unsigned nLine, unsigned nFrom);
    // Scrolls so that nLine is the first line in view (as far as the text allows).
    void ScrollToLine(unsigned nLine);
    // Selection as character indexes (CR LF counted as 2).
    void GetSel(unsigned& nStart, unsigned& nEnd) const;
    // Scrolls by nLines (positive: towards the end of the text).
    void ScrollLines(int nLines);
    // Character index of the start of a line, or -1.
    int LineIndex(unsigned nLine) const;

    void SetReadOnly(unsigned bReadOnly);
    unsigned IsReadOnly() const;
    void SetTextLimit(unsigned nLimit);
    unsigned TextLimit() const { return m_nTextLimit; }

    // The font rule at the screen's pixels per inch (size in tenths of a
    // point); the face is not checked (the font layer falls back). Stores
    // the record, colour and size, and shows the new font. 1 on success.
    unsigned SetFont(const char* szFace, tColorRef crText, int nPointSize10, int nWidth,
                     unsigned bBold, unsigned bItalic, unsigned bUnderline, unsigned bStrikeOut,
                     unsigned bForScreen);
    // Applies the stored text colour and returns the white stock brush.
    cBrush* OnCtlColor(cDC& rDC);

    // Page setup and printing of the text with the fields below.
    unsigned PageSetup();
    unsigned Print();

    // --- fields kept for printing ------------------------------------------
    cFont* m_hFont;                  // owned
    sLogFont m_LogFont;
    std::int32_t m_nPointSize10;
    tColorRef m_crText;
    std::int32_t m_anMargin[4];      // left, top, right, bottom; 1/1000 inch
    unsigned m_bLandscape;

private:
    // How far HighlightLines scrolls for nLine from the view as it is.
    int HighlightScroll(unsigned nLine) const;
    unsigned m_nTextLimit;
    sEditImpl* m_pEdit;
};

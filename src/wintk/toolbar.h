// cToolBar: a row of 16 x 15 image buttons. The image list starts with the 15
// standard images (indexes STD_*); images added from a bitmap strip follow.
// A click sends OnCommand(command, 0) to the owner; a tooltip shows the
// string-table entry of the button's command.
#pragma once
#include <cstdint>
#include "wintk/basewindow.h"

struct sToolImpl;

struct sTbButton {
    int nBitmap;            // image index
    unsigned nCommand;
    std::uint8_t nState;    // TBSTATE_*
    std::uint8_t nStyle;    // TBSTYLE_*
    std::uintptr_t nData;
    std::intptr_t nString;
};

enum : std::uint8_t { TBSTATE_CHECKED = 0x01, TBSTATE_PRESSED = 0x02, TBSTATE_ENABLED = 0x04,
                      TBSTATE_HIDDEN = 0x08, TBSTATE_INDETERMINATE = 0x10 };
enum : std::uint8_t { TBSTYLE_BUTTON = 0x00, TBSTYLE_SEP = 0x01 };
enum : std::uint32_t { TBSTYLE_TOOLTIPS = 0x0100, TBSTYLE_FLAT = 0x0800 };
enum : int {
    STD_CUT = 0, STD_COPY, STD_PASTE, STD_UNDO, STD_REDOW, STD_DELETE, STD_FILENEW, STD_FILEOPEN,
    STD_FILESAVE, STD_PRINTPRE, STD_PROPERTIES, STD_HELP, STD_FIND, STD_REPLACE, STD_PRINT,
    STD_IMAGE_COUNT
};

class cToolBar : public cBaseWindow {
public:
    cToolBar();
    ~cToolBar() override;

    const char* ClassName() const override { return "ToolbarWindow32"; }

    // Failure shows "ERROR: CreateWindow() failed in cToolBar::Create()".
    unsigned Create(cBaseWindow* pParent, std::uint32_t nExtraStyle, unsigned nId,
                    const sTbButton* aButtons, int nButtons, std::uint32_t nUser);

    // Adds nImages 16-pixel-wide images from bitmap resource nBitmapId (when
    // it loads, the next free index moves on by nImages), then the buttons.
    // 1 when the buttons were added.
    unsigned AddImagesAndButtons(unsigned nBitmapId, int nImages, const sTbButton* aButtons,
                                 int nButtons);
    int NextImageIndex() const { return m_nNextImage; }
    QWidget* TooltipWindow() const { return m_hTooltip; }

    // Button state by command (TBSTATE_ENABLED, TBSTATE_INDETERMINATE...).
    unsigned SetState(unsigned nCommand, unsigned nState);
    int GetState(unsigned nCommand) const;   // -1 without such a button
    int ButtonCount() const;
    // The name and description screen readers give the button of a command.
    unsigned SetButtonName(unsigned nCommand, const char* szName, const char* szDescription);

    void Resize();
    // The tooltip of a command: its string-table entry (at most nSize - 1
    // characters). Returns the length, 0 when there is none.
    unsigned TooltipText(unsigned nCommand, char* szBuffer, unsigned nSize) const;

    // Renders image nIndex (16 x 15) into a 32-bit picture for checks;
    // 1 when the index exists. aPixels holds 16 * 15 values 0x00RRGGBB,
    // 0xFF000000 where the image is transparent.
    unsigned ImagePixels(int nIndex, std::uint32_t aPixels[16 * 15]) const;

    QWidget* m_hTooltip;
    int m_nNextImage;

private:
    sToolImpl* m_pBar;
};

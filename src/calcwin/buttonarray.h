// cButtonArray: the keypad child window. It shows the calculator picture,
// turns parts of it into push keys and slide switches and reports through
// callback slot 0 a KeyRecord per key press, key release and switch move,
// and through slot 1 (argument: the painted sRect) that a repaint touched a
// registered display area. It knows nothing of the calculator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "wintk/basewindow.h"
#include "wintk/pointerlist.h"

class cBitmap;
namespace keypad_art { struct sArt; }

// The record fired through slot 0.
struct KeyRecord {
    std::uint32_t nKey;     // 1.. keys in the order added, then the switches
    std::uint32_t nState;   // keys: 1 pressed, 0 released; switches: 1 right half, 0 left
};

class cButtonArray : public cBaseWindow {
public:
    enum : unsigned { MAX_SWITCHES = 10 };

    cButtonArray();
    ~cButtonArray() override;
    const char* ClassName() const override { return "cButtonArray"; }

    // Face picture from a bitmap resource id (qrc:/bitmaps/<id>.png); the
    // picture origin is the point of the face shown at the window's top-left
    // corner. A picture width or height of 0 takes the bitmap's own.
    unsigned Create(cBaseWindow* pParent, int x, int y, int nWidth, int nHeight, unsigned nFaceId,
                    int nOriginX, int nOriginY, int nPicWidth, int nPicHeight,
                    std::uint32_t nExtraStyle, unsigned nId, std::uint32_t nUser);

    // 0 when one is already set (the first stays).
    unsigned SetKeyBitmap(unsigned nBitmapId);
    unsigned AddKey(int x, int y, int nWidth, int nHeight);
    // 0 when one is already set or nFrames is 0.
    unsigned SetSwitchBitmap(unsigned nBitmapId, unsigned nFrames);
    unsigned AddSwitch(int x, int y, int nWidth, int nHeight, int nKnobWidth, int nInitialPos);
    unsigned AddDisplayArea(int x, int y, int nWidth, int nHeight);

    // State for the owner and for checks.
    unsigned KeyCount() const { return m_nKeyCount; }
    unsigned SwitchCount() const { return m_aSwitches.Count(); }
    int SwitchPosition(unsigned nIndex) const { return nIndex < MAX_SWITCHES ? m_anKnobPos[nIndex] : 0; }
    int SwitchKnobWidth(unsigned nIndex) const { return nIndex < MAX_SWITCHES ? m_anKnobWidth[nIndex] : 0; }
    int PressedKey() const { return m_nPressed; }
    // Puts switch nIndex's knob at the left (0) or right (1) end and draws
    // it there, firing nothing (the keyboard's switch moves).
    void MoveSwitch(unsigned nIndex, unsigned bRight);
    // Rectangles by key number (1..) and by switch index (0..); null when none.
    const sRect* KeyRectOf(unsigned nKey) const { return nKey ? KeyRect((int)nKey - 1) : nullptr; }
    const sRect* SwitchRectOf(unsigned nIndex) const { return SwitchRect((int)nIndex); }
    int DraggedSwitch() const { return m_nDragged; }

    // The context to draw the display text with: the paint context while
    // the keypad paints (the display callback runs inside the paint), else
    // one taken from the window. Null when there is none.
    cDC* DisplayDC();
    void ReleaseDisplayDC(cDC* pDC);

    // Tooltips by key number (1.., switches after the keys); the texts are
    // the owner's and must outlive the keypad.
    void SetKeyTips(const char* const* apszTips, unsigned nCount);
    unsigned ToolTipAt(int x, int y, char* szText, unsigned nSize) override;

    // The keypad's own artwork (keypad_art.h), drawn for the device's pixels
    // at every scale but 1, where the resource pictures are those pixels.
    void UseDrawnArt(unsigned bOn) { m_bDrawnArt = bOn; }
    // Widget pixels per picture unit; hit-testing and the callbacks keep
    // picture units.
    void SetZoom(double dZoom);
    double Zoom() const { return UnitScale(); }
    // The art at the current device scale; null where the resource pictures serve.
    keypad_art::sArt* Art();

    // Screen readers: the keys and switches (by item: keys 0.., then the
    // switches) with their names and descriptions, and the display's text.
    void SetAccessibleTexts(std::vector<std::string> asNames, std::vector<std::string> asDescriptions);
    unsigned ItemCount() const { return m_nKeyCount + SwitchCount(); }
    std::string ItemName(unsigned nItem) const;
    std::string ItemDescription(unsigned nItem) const;
    // The item's rectangle in picture units; 0 when there is none.
    unsigned ItemRect(unsigned nItem, sRect& rRect) const;
    // Presses and releases a key, or moves a switch to its other side, as
    // a click would.
    void ActivateItem(unsigned nItem);
    // The display as text (announced to screen readers when it changes).
    void SetDisplayText(const std::string& sText);
    const std::string& DisplayText() const { return m_sDisplayText; }
    // The item the keyboard focus is on inside the keypad; -1 when none.
    int FocusItem() const { return m_nFocusItem; }

    // Handlers.
    unsigned OnKeyDown(unsigned nVirtKey, unsigned nMods) override;
    void OnSetFocus() override;
    void OnKillFocus(cBaseWindow* pGaining) override;
    void OnPaint(cDC& rDC, const sRect& rcUpdate) override;
    void OnMouseDown(int x, int y, unsigned nButtons) override;
    void OnMouseMove(int x, int y, unsigned nButtons) override;
    void OnMouseUp(int x, int y, unsigned nButtons) override;
    // The keypad takes no double clicks: a quick second click is a press.
    void OnDoubleClick(int x, int y, unsigned nButtons) override { OnMouseDown(x, y, nButtons); }
    unsigned OnClose() override { return 0; }
    // A context menu asked for over a display area is the owner's to show.
    void OnContextMenu(int xScreen, int yScreen) override;

private:
    cBitmap* m_pFace;
    int m_nOriginX, m_nOriginY;
    int m_nPicWidth, m_nPicHeight;
    cBitmap* m_pKeyImages;
    cRectList m_aKeys;
    unsigned m_nKeyCount;
    cBitmap* m_pSwitchImages;
    unsigned m_nFrames;
    int m_anKnobPos[MAX_SWITCHES];
    int m_anKnobWidth[MAX_SWITCHES];
    int m_nPressed;
    int m_nDragX, m_nDragY;
    int m_nDragged;
    cRectList m_aSwitches;
    cRectList m_aDisplays;
    cDC* m_pPaintDC;
    const char* const* m_apszTips = nullptr;
    unsigned m_nTips = 0;
    unsigned m_bDrawnArt = 0;
    std::vector<std::string> m_asNames, m_asDescriptions;
    std::string m_sDisplayText;
    int m_nFocusItem = -1;
    void MoveFocus(unsigned nVirtKey);
    void DrawFocus(cDC& rDC);
    void InvalidateItem(int nItem);
    keypad_art::sArt* m_pArt = nullptr;

    const sRect* KeyRect(int nIndex) const;
    const sRect* SwitchRect(int nIndex) const;
    int KeyImageLeft(int nIndex) const;
    int SwitchImageLeft(int nIndex) const;
    unsigned FrameOf(int nIndex, int nOffset) const;
    void DrawKey(cDC& rDC, int nIndex, unsigned bPressed);
    void DrawSwitch(cDC& rDC, int nIndex, int nOffset);
    void DrawKeyNow(int nIndex, unsigned bPressed);
    void DrawSwitchNow(int nIndex, int nOffset);
    void FireKey(std::uint32_t nKey, std::uint32_t nState);
};

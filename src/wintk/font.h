// Fonts from a logical-font record. Heights are in device pixels: a negative
// height asks for that character (em) height, a positive one for that cell
// height (character height plus internal leading), 0 for the default size.
// The face named is used when it is installed; otherwise the system's
// fixed-pitch font serves. Creating a font never fails for lack of a face.
#pragma once
#include <cstdint>
#include <memory>

class QFont;

struct sLogFont {
    std::int32_t nHeight;
    std::int32_t nWidth;          // average character width, 0 = natural
    std::int32_t nEscapement;     // tenths of a degree, counter-clockwise
    std::int32_t nOrientation;
    std::int32_t nWeight;         // 0 default, 400 normal, 700 bold
    std::uint8_t bItalic, bUnderline, bStrikeOut;
    std::uint8_t nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily;
    char szFaceName[32];
};

enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum : std::uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1 };
// nQuality: fonts are drawn aliased, as on the classic screen, unless
// antialiased quality is asked for.
enum : std::uint8_t { DEFAULT_QUALITY = 0, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4 };

struct sFontImpl;

class cFont {
public:
    explicit cFont(const sLogFont& rLogFont);
    ~cFont();
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    const sLogFont& LogFont() const { return m_LogFont; }
    // The face actually used (the requested one or the fallback).
    const char* FaceName() const;

    sLogFont m_LogFont;
    sFontImpl* m_pImpl;     // the toolkit's font; null only when out of memory
};

// Creates a font (retry rule: null after Cancel).
cFont* CreateFontIndirect(const sLogFont& rLogFont);

// The logical-font record of the system font (the toolkit's default font at
// its pixel height) and of the system fixed-pitch font.
void SystemFontRecord(sLogFont& rLogFont);
void SystemFixedFontRecord(sLogFont& rLogFont);

// Stock fonts, never deleted by their users.
enum : int { OEM_FIXED_FONT = 10, ANSI_FIXED_FONT = 11, ANSI_VAR_FONT = 12, SYSTEM_FONT = 13,
             DEVICE_DEFAULT_FONT = 14, SYSTEM_FIXED_FONT = 16, DEFAULT_GUI_FONT = 17 };
cFont* StockFont(int nWhich);

// Toolkit internal: the toolkit font a cFont stands for (null for null).
std::shared_ptr<const QFont> QtFontOf(const cFont* pFont);

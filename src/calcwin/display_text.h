// What the calculator's display shows, as fixed-width texts at positions
// relative to the top-left corner of the keypad picture. Padding every text
// to its width makes a shorter text wipe out a longer older one.
#pragma once

class cVantel;

enum : unsigned { DISPLAY_FONT_LARGE = 0, DISPLAY_FONT_SMALL = 1 };

struct sDisplayText {
    unsigned nFont;     // DISPLAY_FONT_*
    int x, y;           // top-left corner of the text, picture coordinates
    char szText[32];    // padded with blanks to its width
};

struct sDisplayLayout {
    unsigned nCount;
    sDisplayText aText[8];
};

// Composes the display from the calculator state. Rewrites m_szDisplay as
// the layouts say (program line, leading "+" taken away). Shows
// "Program Error Code #128" and clamps the current line to 98 when it is
// out of range in program mode.
void ComposeDisplay(cVantel& rCalc, sDisplayLayout& rOut);

// The calculator's keypad as data. The artwork generator draws the keypad
// picture and the key images from this table and the keypad hit-tests with
// it, so pictures and key rectangles cannot drift apart.
// Plain C++: no toolkit types.
#pragma once

// Sizes of the pictures the keypad is built from.
enum : int {
    KEYPAD_WIDTH = 306,         // keypad picture (bitmap 1011)
    KEYPAD_HEIGHT = 567,
    KEY_IMAGES_WIDTH = 1158,    // key images (bitmap 1012): the 30 widths side by side
    KEY_IMAGES_HEIGHT = 62,     // released row at y 0, pressed row at y = key height
    SWITCH_IMAGES_WIDTH = 72,   // slide-switch frames (bitmap 1013), one column per switch
    SWITCH_IMAGES_HEIGHT = 196,
    SWITCH_FRAMES = 14,         // frames per switch, one under the other
    TOOLBAR_IMAGE_WIDTH = 16,   // extra toolbar images (bitmap 1014)
    TOOLBAR_IMAGE_HEIGHT = 15,
    TOOLBAR_IMAGE_COUNT = 13,   // image 12 is the "highlight current line" button
    WELCOME_WIDTH = 600,        // welcome picture (bitmap 10002)
    WELCOME_HEIGHT = 510
};

// Display area inside the keypad picture (before the display offset).
enum : int { DISPLAY_X = 44, DISPLAY_Y = 40, DISPLAY_WIDTH = 216, DISPLAY_HEIGHT = 52 };

enum : unsigned { KEY_COUNT = 30, SWITCH_COUNT = 2 };

// One push key. Coordinates are keypad picture coordinates before the
// display offset is taken off. Legends are UTF-8; "" where none is printed.
struct sKeyDef {
    unsigned nKey;              // 1..30, the order the keypad adds them
    int nX, nY, nWidth, nHeight;
    const char* szTop;          // printed on the key
    const char* szAbove;        // f function, printed above the key
    const char* szBelow;        // g function, printed below the key
};

// One slide switch; its key number follows the 30 keys.
struct sSwitchDef {
    unsigned nKey;              // 31 or 32
    int nX, nY, nWidth, nHeight;
    int nKnobWidth;
    int nInitialPos;            // knob offset from the switch's left edge
    const char* szLeft;         // label left of the switch (knob at 0)
    const char* szRight;        // label right of the switch (knob at the right end)
};

// The word printed as a bracket over a run of keys' f legends.
struct sBracketDef {
    unsigned nFirstKey, nLastKey;
    const char* szText;
};

extern const sKeyDef g_aKeyTable[KEY_COUNT];
extern const sSwitchDef g_aSwitchTable[SWITCH_COUNT];
extern const sBracketDef g_ClearBracket;

// The key with that number (1..30), or null.
const sKeyDef* FindKeyDef(unsigned nKey);

// Left edge of key nKey's images inside the key images strip: the sum of the
// widths of the keys before it. -1 for a number that names no key.
int KeyImageOffset(unsigned nKey);

/*
 * Holds the keypad's geometry and legends as constant tables, with two lookups by key number.
 * cVantel::Create walks the key table and then the switch table to add them to the keypad, so row
 * order decides the order of adding.
 */
#include "calcwin/keytable.h"

// Row i must hold key i + 1, because FindKeyDef indexes by number without reading nKey. The widths
// add up to 1158, which is KEY_IMAGES_WIDTH; changing one shifts the image offset of every later
// key.
const sKeyDef g_aKeyTable[KEY_COUNT] = {
    {1, 39, 152, 35, 31, "SST", "FIX", "BST"},
    {2, 87, 152, 35, 31, "GSB", "SCI", "RTN"},
    {3, 135, 152, 35, 31, "GTO", "ENG", "LBL"},
    {4, 182, 152, 35, 31, "f", "", ""},
    {5, 231, 152, 35, 31, "g", "", ""},
    {6, 39, 206, 35, 31, "x\u21C4y", "x\u0304", "%"},
    {7, 87, 206, 35, 31, "R\u2193", "s", "i"},
    {8, 135, 205, 35, 31, "STO", "LR", "DSZ"},
    {9, 183, 205, 35, 31, "RCL", "CLEAR G", "ISZ"},
    {10, 231, 205, 35, 31, "\u03A3+", "\u03A3\u2212", "DEL"},
    {11, 39, 259, 83, 31, "ENTER\u2191", "PREFIX", ""},
    {12, 135, 259, 35, 31, "CHS", "PRGM", "GRD"},
    {13, 183, 259, 35, 31, "EEX", "REG", "RAD"},
    {14, 231, 259, 35, 31, "CLX", "\u03A3", "DEG"},
    {15, 39, 313, 35, 31, "\u2212", "x\u2264y", "x<0"},
    {16, 98, 313, 40, 31, "7", "ln", "e\u02E3"},
    {17, 162, 313, 40, 31, "8", "log", "10\u02E3"},
    {18, 225, 313, 40, 31, "9", "\u2192R", "\u2192P"},
    {19, 39, 367, 35, 31, "+", "x>y", "x>0"},
    {20, 98, 367, 40, 31, "4", "sin", "sin\u207B\u00B9"},
    {21, 162, 366, 40, 31, "5", "cos", "cos\u207B\u00B9"},
    {22, 225, 366, 40, 31, "6", "tan", "tan\u207B\u00B9"},
    {23, 40, 420, 35, 31, "\u00D7", "x\u2260y", "x\u22600"},
    {24, 98, 420, 40, 31, "1", "INT", "FRAC"},
    {25, 162, 420, 40, 31, "2", "\u221Ax", "x\u00B2"},
    {26, 225, 420, 40, 31, "3", "y\u02E3", "ABS"},
    {27, 41, 474, 35, 31, "\u00F7", "x=y", "x=0"},
    {28, 99, 473, 40, 31, "0", "\u03A3G", "\u2192H"},
    {29, 162, 473, 40, 31, "\u00B7", "LASTx", "\u03C0"},
    {30, 225, 473, 40, 31, "R/S", "PAUSE", "1/x"},
};

// The last number is the knob's start: 0 puts switch 31 at OFF, and 12 (width 36 less knob 24)
// puts switch 32 at RUN.
const sSwitchDef g_aSwitchTable[SWITCH_COUNT] = {
    {31, 78, 106, 36, 14, 24, 0, "OFF", "ON"},
    {32, 190, 106, 36, 14, 24, 12, "PRGM", "RUN"},
};

const sBracketDef g_ClearBracket = {11, 14, "CLEAR"};

const sKeyDef* FindKeyDef(unsigned nKey)
{
    if (nKey < 1 || nKey > KEY_COUNT)
        return nullptr;
    return &g_aKeyTable[nKey - 1];
}

int KeyImageOffset(unsigned nKey)
{
    if (nKey < 1 || nKey > KEY_COUNT)
        return -1;
    // Adds the widths of the keys before nKey: key 1 gives 0, key 12 gives 10 * 35 + 83 = 433.
    int nOffset = 0;
    for (unsigned i = 0; i + 1 < nKey; i++)
        nOffset += g_aKeyTable[i].nWidth;
    return nOffset;
}

/*
 * Describes the keypad as constant tables of keys, slide switches and the CLEAR bracket, with two
 * lookups by key number. Both lookups go by position in the key table, so a key's number is its
 * index plus one, and numbers outside 1..30 are turned away before the table is touched. The data
 * is constant and the functions keep no state, so calls may come in any order.
 */
#include "calcwin/keytable.h"
#include "engine/keynumbers.h"

// Stops the build when the key numbers and the table sizes part: the last push key must be 30 and
// the last number 32.
static_assert((unsigned)K_LAST_PUSH == (unsigned)KEY_COUNT && (unsigned)K_LAST == KEY_COUNT + SWITCH_COUNT);

// Keep the rows in key number order: the lookups index by position and never read nKey. The widths
// add up to 1158, which must stay equal to KEY_IMAGES_WIDTH.
const sKeyDef g_aKeyTable[KEY_COUNT] = {
    {K_SST, 39, 152, 35, 31, "SST", "FIX", "BST"},
    {K_GSB, 87, 152, 35, 31, "GSB", "SCI", "RTN"},
    {K_GTO, 135, 152, 35, 31, "GTO", "ENG", "LBL"},
    {K_F, 182, 152, 35, 31, "f", "", ""},
    {K_G, 231, 152, 35, 31, "g", "", ""},
    {K_XY, 39, 206, 35, 31, "x\u21C4y", "x\u0304", "%"},
    {K_RDN, 87, 206, 35, 31, "R\u2193", "s", "i"},
    {K_STO, 135, 205, 35, 31, "STO", "LR", "DSZ"},
    {K_RCL, 183, 205, 35, 31, "RCL", "CLEAR G", "ISZ"},
    {K_SUM, 231, 205, 35, 31, "\u03A3+", "\u03A3\u2212", "DEL"},
    {K_ENTER, 39, 259, 83, 31, "ENTER\u2191", "PREFIX", ""},
    {K_CHS, 135, 259, 35, 31, "CHS", "PRGM", "GRD"},
    {K_EEX, 183, 259, 35, 31, "EEX", "REG", "RAD"},
    {K_CLX, 231, 259, 35, 31, "CLX", "\u03A3", "DEG"},
    {K_MINUS, 39, 313, 35, 31, "\u2212", "x\u2264y", "x<0"},
    {K_7, 98, 313, 40, 31, "7", "ln", "e\u02E3"},
    {K_8, 162, 313, 40, 31, "8", "log", "10\u02E3"},
    {K_9, 225, 313, 40, 31, "9", "\u2192R", "\u2192P"},
    {K_PLUS, 39, 367, 35, 31, "+", "x>y", "x>0"},
    {K_4, 98, 367, 40, 31, "4", "sin", "sin\u207B\u00B9"},
    {K_5, 162, 366, 40, 31, "5", "cos", "cos\u207B\u00B9"},
    {K_6, 225, 366, 40, 31, "6", "tan", "tan\u207B\u00B9"},
    {K_TIMES, 40, 420, 35, 31, "\u00D7", "x\u2260y", "x\u22600"},
    {K_1, 98, 420, 40, 31, "1", "INT", "FRAC"},
    {K_2, 162, 420, 40, 31, "2", "\u221Ax", "x\u00B2"},
    {K_3, 225, 420, 40, 31, "3", "y\u02E3", "ABS"},
    {K_DIV, 41, 474, 35, 31, "\u00F7", "x=y", "x=0"},
    {K_0, 99, 473, 40, 31, "0", "\u03A3G", "\u2192H"},
    {K_POINT, 162, 473, 40, 31, "\u00B7", "LASTx", "\u03C0"},
    {K_RS, 225, 473, 40, 31, "R/S", "PAUSE", "1/x"},
};

// A 24 wide knob in a 36 wide switch can travel 12, so offset 0 is the left label (OFF) and 12 the
// right one (RUN).
const sSwitchDef g_aSwitchTable[SWITCH_COUNT] = {
    {SW_STACK, 78, 106, 36, 14, 24, 0, "OFF", "ON"},
    {SW_PRGM, 190, 106, 36, 14, 24, 12, "PRGM", "RUN"},
};

const sBracketDef g_ClearBracket = {K_ENTER, K_CLX, "CLEAR"};

const sKeyDef* FindKeyDef(unsigned nKey)
{
    // Zero has to be refused here, because nKey - 1 would wrap round to a huge unsigned index.
    if (nKey < 1 || nKey > KEY_COUNT)
        return nullptr;
    return &g_aKeyTable[nKey - 1];
}

int KeyImageOffset(unsigned nKey)
{
    if (nKey < 1 || nKey > KEY_COUNT)
        return -1;
    int nOffset = 0;
    // Stops before the key itself: key 1 gives 0, and key 12 (CHS) gives ten widths of 35 plus 83
    // for ENTER, 433.
    for (unsigned i = 0; i + 1 < nKey; i++)
        nOffset += g_aKeyTable[i].nWidth;
    return nOffset;
}

/*
 * Composes the tooltips and screen reader texts of the keys and switches. A key's text joins the
 * wording kept here with the legends of the key table and the typed character from
 * KeyboardLetterOf. Description and tooltip both come from Parts and differ in the separator and
 * in the name the tooltip puts in front. Keys are numbered from 1 and switches from 0, and a
 * number that fits neither gives an empty string.
 */
#include "calcwin/key_help.h"

#include "calcwin/keytable.h"

namespace {

struct sKeyHelp {
    const char* szName;     // what a screen reader says; null: the face
    // Must not be null: Parts builds its string from it without a check, unlike the other three.
    const char* szOwn;      // the key's own function
    const char* szF;        // the f function; null: none
    const char* szG;        // the g function; null: none
};

// A row belongs to a key by position alone: key nKey uses row nKey - 1, so "digit 7" in row 15 is
// key 16. A row inserted or moved gives every key after it the wrong help.
const sKeyHelp g_aHelp[KEY_COUNT] = {
    {nullptr, "single step", "fixed-point display (FIX n)", "back step"},
    {nullptr, "go to subroutine (GSB n)", "scientific display (SCI n)", "return from subroutine"},
    {nullptr, "go to label (GTO n), or to a line (GTO . nn)", "engineering display (ENG n)", "label (LBL n)"},
    {nullptr, "gold prefix: the function printed above a key", nullptr, nullptr},
    {nullptr, "blue prefix: the function printed below a key", nullptr, nullptr},
    {nullptr, "exchange x and y", "mean", "per cent"},
    {nullptr, "roll the stack down", "standard deviation", "recall the index register i"},
    {nullptr, "store x in a register (STO n)", "linear regression", "decrement i, skip the next line at zero"},
    {nullptr, "recall a register (RCL n)", "clear the graph", "increment i, skip the next line at zero"},
    {nullptr, "add x and y to the statistics", "take x and y out of the statistics", "delete the program line"},
    {"ENTER", "copy x into y, lifting the stack", "cancel a prefix", nullptr},
    {nullptr, "change the sign", "clear program memory", "angles in grads"},
    {nullptr, "enter an exponent", "clear the registers", "angles in radians"},
    {nullptr, "clear x", "clear the statistics", "angles in degrees"},
    {nullptr, "subtract", "test x \u2264 y", "test x < 0"},
    {nullptr, "digit 7", "natural logarithm", "e to the power x"},
    {nullptr, "digit 8", "common logarithm", "10 to the power x"},
    {nullptr, "digit 9", "polar to rectangular", "rectangular to polar"},
    {nullptr, "add", "test x > y", "test x > 0"},
    {nullptr, "digit 4", "sine", "arc sine"},
    {nullptr, "digit 5", "cosine", "arc cosine"},
    {nullptr, "digit 6", "tangent", "arc tangent"},
    {nullptr, "multiply", "test x \u2260 y", "test x \u2260 0"},
    {nullptr, "digit 1", "integer part", "fractional part"},
    {nullptr, "digit 2", "square root", "square"},
    {nullptr, "digit 3", "y to the power x", "absolute value"},
    {nullptr, "divide", "test x = y", "test x = 0"},
    {nullptr, "digit 0", "send x and y to the graph", "select the graph line (SetG)"},
    {".", "decimal point", "last x", "pi"},
    {nullptr, "run or stop the program", "pause for a second", "reciprocal"},
};

// The legend as a reader says it: the raised x of "e\u02E3" reads as x.
std::string Plain(const char* sz)
{
    std::string s = sz;
    const std::string sRaisedX = "\u02E3";
    // The raised x takes two bytes in UTF-8, so its whole size is replaced, not one character. The
    // loop ends because the plain x put in never matches again.
    for (std::size_t n; (n = s.find(sRaisedX)) != std::string::npos;) s.replace(n, sRaisedX.size(), "x");
    return s;
}

std::string Parts(unsigned nKey, const char* szSep)
{
    const sKeyDef* pDef = FindKeyDef(nKey);
    // Has to come before the table is read: for key 0 the index nKey - 1 would wrap round to a
    // huge number.
    if (!pDef) return std::string();
    const sKeyHelp& h = g_aHelp[nKey - 1];
    std::string s = h.szOwn;
    if (h.szF) s += std::string(szSep) + "f " + Plain(pDef->szAbove) + ": " + h.szF;
    if (h.szG) s += std::string(szSep) + "g " + Plain(pDef->szBelow) + ": " + h.szG;
    const std::string sLetter = KeyboardLetterOf(nKey);
    if (!sLetter.empty()) s += std::string(szSep) + "keyboard: " + sLetter;
    return s;
}

}  // namespace

std::string KeyAccessibleName(unsigned nKey)
{
    const sKeyDef* pDef = FindKeyDef(nKey);
    if (!pDef) return std::string();
    // Two rows bring a name of their own, ENTER and the decimal point; the other keys are read by
    // their face.
    return g_aHelp[nKey - 1].szName ? g_aHelp[nKey - 1].szName : pDef->szTop;
}

std::string KeyDescription(unsigned nKey) { return Parts(nKey, "; "); }

std::string KeyToolTip(unsigned nKey)
{
    const std::string s = Parts(nKey, "\n");
    // An empty text stays empty, so a number without a key does not show a lone colon.
    return s.empty() ? s : KeyAccessibleName(nKey) + ": " + s;
}

std::string SwitchAccessibleName(unsigned nIndex)
{
    if (nIndex >= SWITCH_COUNT) return std::string();
    const sSwitchDef& sw = g_aSwitchTable[nIndex];
    return std::string(sw.szLeft) + "/" + sw.szRight + " switch";
}

std::string SwitchToolTip(unsigned nIndex)
{
    if (nIndex >= SWITCH_COUNT) return std::string();
    std::string s = SwitchAccessibleName(nIndex) + ": ";
    // Index 0 gets the first wording and any other index the second, so a further switch would
    // need its own case here.
    s += nIndex == 0 ? "ON shows the four stack registers, OFF only x" : "PRGM keys a program in, RUN runs it";
    // Switches go on counting after the keys: with 30 keys, switch 0 is number 31 and switch 1 is
    // 32.
    const std::string sLetter = KeyboardLetterOf(KEY_COUNT + nIndex + 1);
    if (!sLetter.empty()) s += "\nkeyboard: " + sLetter;
    return s;
}

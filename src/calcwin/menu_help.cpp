/*
 * Pairs menu command ids with their help texts and hands the whole table to the string table in
 * one call, so a text can be found by its command id once RegisterCalcMenuHelp has run.
 */
#include "calcwin/menu_help.h"

#include "wintk/stringtable.h"

namespace {
// The ids are plain numbers, so a row has to be kept in step by hand with the command it
// describes. The array has static storage: its rows stay valid until the program ends.
const sStringEntry g_aHelp[] = {
    {101, "Creates a new program"},
    {102, "Opens an existing program"},
    {103, "Saves the current program"},
    {104, "Saves current program with a new name"},
    {105, "Changes page layout settings"},
    {107, "Prints the current program"},
    {121, "Quits the application"},
    {201, "Reverses the last action"},
    {202, "Cuts selection and puts it on Clipboard"},
    {203, "Copies selection and puts it on Clipboard"},
    {204, "Inserts Clipboard contents at insertion point"},
    {205, "Deletes the selection"},
    {206, "Selects the entire program"},
    {209, "Displays the next statement to be executed"},
    {210, "Copies the number in X to the Clipboard"},
    {211, "Puts the number on the Clipboard into X"},
    {212, "Clears the stack, the registers and program memory"},
    {401, "Shows/Hides the toolbar"},
    {402, "Shows/Hides the status bar"},
    {403, "Shows/Hides the graphics window"},
    {404, "Changes options"},
    {421, "Shows the keypad at its own size"},
    {422, "Shows the keypad a quarter larger"},
    {423, "Shows the keypad half as large again"},
    {424, "Shows the keypad at twice its size"},
    {425, "Lets the keypad fill the window as you size it"},
    {601, "Displays the on-line documentation"},
    {602, "Displays program info, version #, and copyright"},
};
}  // namespace

void RegisterCalcMenuHelp()
{
    // The count is worked out from the array's size, so a row added above needs no change here.
    AddStrings(g_aHelp, sizeof g_aHelp / sizeof g_aHelp[0]);
}

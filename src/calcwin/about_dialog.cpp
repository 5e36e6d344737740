/*
 * Hands a fixed title and five text lines to the toolkit's about box and returns that box's
 * result.
 */
#include "calcwin/about_dialog.h"

#include "wintk/aboutbox.h"

int ShowAboutDialog(cBaseWindow* pOwner)
{
    static const char* const aszLines[] = {"vantel", "version 2.0", "", "An RPN calculator",
                                           "for the Linux desktop"};
    return ShowAboutBox(pOwner, "About Vantel", 10001, aszLines, sizeof aszLines / sizeof aszLines[0], 10);
}

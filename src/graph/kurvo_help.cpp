// The graph frame's Help menu: the manual's graph page and the about box.
#include "graph/kurvo.h"
#include "wintk/aboutbox.h"
#include "wintk/shellopen.h"

// Opens the graph's help page or the about box, and notes in m_bHelpShown that help was opened so
// that OnClose can close it with the frame.
const char* const cKurvo::s_szHelpPage = "graph.html";
const char* const cKurvo::s_szHelpIntroPage = "help/graph.html";

namespace {

const char* const s_szHelpError =
    "ERROR: the help window failed to find the manual page graph.html.\n\n"
    "This probably means that the help pages are missing\n"
    "from this installation (they belong in share/vantel/help\n"
    "under the folder the program was installed to).\n";

}  // namespace

void cKurvo::ShowHelp()
{
    // Set only when OpenHelp succeeds; a failed try leaves an earlier 1 standing.
    if (OpenHelp(this, s_szHelpPage, s_szHelpIntroPage, s_szHelpError)) m_bHelpShown = 1;
}

void cKurvo::ShowAbout()
{
    static const char* const aszLines[] = {"cKurvo", "version 2.0"};
    // The line count is taken from the array, 2 here, so it follows when lines are added.
    ShowAboutBox(this, "About cKurvo", 15550, aszLines, sizeof aszLines / sizeof aszLines[0], 0);
}

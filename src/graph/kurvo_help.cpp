// The graph frame's Help menu: the manual's graph page and the about box.
#include "graph/kurvo.h"
#include "wintk/aboutbox.h"
#include "wintk/shellopen.h"

// Opens the graph's help page and about box, and records in m_bHelpShown that cKurvo::OnClose has
// a help viewer to close.
const char* const cKurvo::s_szHelpPage = "graph.html";
const char* const cKurvo::s_szHelpIntroPage = "help/graph.html";

namespace {

const char* const s_szHelpError =
    "ERROR: HtmlHelp() failed to find the CKURVO.CHM file.\n\n"
    "This probably means that your computer has an archaic\n"
    "version of Internet Explorer.  You can download the\n"
    "latest version of Internet Explorer from Microsoft's\n"
    "web site or you can get Version 5.5 from the CD you\n"
    "used to install this software (in either case, you\n"
    "don't have to make it your default web browser).\n";

}  // namespace

void cKurvo::ShowHelp()
{
    // The flag is set on success and not cleared on failure, so a failed second try does not make
    // OnClose forget a viewer opened earlier.
    if (OpenHelp(this, s_szHelpPage, s_szHelpIntroPage, s_szHelpError)) m_bHelpShown = 1;
}

void cKurvo::ShowAbout()
{
    static const char* const aszLines[] = {"cKurvo", "version 2.0"};
    ShowAboutBox(this, "About cKurvo", 15550, aszLines, sizeof aszLines / sizeof aszLines[0], 0);
}

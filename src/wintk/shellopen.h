// Opens a document with the desktop's default viewer ("open" verb).
#pragma once

class cBaseWindow;

// 1 on success, else 0.
unsigned ShellOpen(const char* szPath);

// Opens a page of the installed manual (szRelPath such as "help/index.html",
// looked up beside the program, then under ../share/vantel/) with the
// desktop's viewer; 1 on success.
unsigned ShellOpenInstalled(const char* szRelPath);

// The order of both windows' Help command: szPage in the help window, else
// the installed szIntroPage with the desktop's viewer, else szError in a box
// (no owner, stop icon). 1 when the help window shows the page.
unsigned OpenHelp(cBaseWindow* pOwner, const char* szPage, const char* szIntroPage, const char* szError);

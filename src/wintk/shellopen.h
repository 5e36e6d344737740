// Opens a document with the desktop's default viewer ("open" verb).
#pragma once
// 1 on success, else 0.
unsigned ShellOpen(const char* szPath);

// Opens a page of the installed manual (szRelPath such as "help/index.html",
// looked up beside the program, then under ../share/vantel/) with the
// desktop's viewer; 1 on success.
unsigned ShellOpenInstalled(const char* szRelPath);

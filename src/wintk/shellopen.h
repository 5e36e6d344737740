// Opens a document with the desktop's default viewer ("open" verb).
#pragma once
// 1 on success, else 0.
unsigned ShellOpen(const char* szPath);

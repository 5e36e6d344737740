// The open / save file dialog over the platform seam.
// szPath (260 characters) is split at its last '/': the part before it is
// the initial folder, the rest the proposed file name; without a '/' the
// folder is the current directory ("" if it cannot be read) and the whole
// path is the file name. szFilter holds pairs "description\0pattern\0" and
// ends with an extra '\0'; the default extension is the text after the "*."
// of the first pattern ("" for "*.*"). The owner is the foreground window.
// On success the chosen path is copied back (cut at 259 characters) and
// *pnFilterIndex (1-based, in: shown first) receives the filter in force.
#pragma once

unsigned FileDialog(unsigned bOpen, char szPath[260], const char* szFilter, unsigned* pnFilterIndex);

// The pieces FileDialog proposes (for callers that want them).
// szFolder and szName receive at most 260 characters each.
void SplitDialogPath(const char* szPath, char szFolder[260], char szName[260]);
// Default extension of a filter: after "*." of its first pattern.
void DefaultExtension(const char* szFilter, char szExt[32]);

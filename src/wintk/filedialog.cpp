/*
 * Runs the platform's file dialog on a caller's path buffer: the path is split into folder and
 * name, a default extension is derived, and the chosen path is copied back. The request points
 * into FileDialog's local buffers, so it is valid only during that call. If the platform call
 * returns 0, the filter index stays unchanged.
 */
#include "wintk/filedialog.h"
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include "wintk/basewindow.h"
#include "wintk/platform.h"

void SplitDialogPath(const char* szPath, char szFolder[260], char szName[260])
{
    szFolder[0] = szName[0] = 0;
    if (!szPath) return;
    const char* pSlash = std::strrchr(szPath, '/');
    if (pSlash) {
        std::size_t n = (std::size_t)(pSlash - szPath);
        // Leaves room for the terminator in a 260-byte buffer.
        if (n > 259) n = 259;
        std::memcpy(szFolder, szPath, n);
        szFolder[n] = 0;
        // "/name" lives in the root folder.
        if (n == 0) std::snprintf(szFolder, 260, "/");
        std::snprintf(szName, 260, "%s", pSlash + 1);
    } else {
        if (!getcwd(szFolder, 260)) szFolder[0] = 0;
        std::snprintf(szName, 260, "%s", szPath);
    }
}

void DefaultExtension(const char* szFilter, char szExt[32])
{
    szExt[0] = 0;
    if (!szFilter || !*szFilter) return;
    // Steps over the description and its zero to the first pattern; strstr then stops at that
    // pattern's own zero.
    const char* szPattern = szFilter + std::strlen(szFilter) + 1;
    const char* p = std::strstr(szPattern, "*.");
    if (!p) return;
    p += 2;
    unsigned n = 0;
    // Up to the end of the first pattern ("*.txt;*.asc" gives "txt").
    while (p[n] && p[n] != ';' && p[n] != ' ' && n < 31) n++;
    std::memcpy(szExt, p, n);
    szExt[n] = 0;
    if (std::strcmp(szExt, "*") == 0) szExt[0] = 0;
}

unsigned FileDialog(unsigned bOpen, char szPath[260], const char* szFilter, unsigned* pnFilterIndex)
{
    if (!szPath) return 0;
    char szFolder[260], szName[260], szExt[32];
    // Ensures that the string scans below end inside the caller's buffer.
    szPath[259] = 0;
    SplitDialogPath(szPath, szFolder, szName);
    DefaultExtension(szFilter, szExt);
    sFileDialogRequest req{};
    req.bOpen = bOpen ? 1 : 0;
    req.pOwner = cBaseWindow::Foreground();
    req.szFolder = szFolder;
    req.szFileName = szName;
    req.szFilter = szFilter ? szFilter : "";
    // A null pointer or a zero index selects the first filter.
    req.nFilterIndex = pnFilterIndex && *pnFilterIndex ? *pnFilterIndex : 1;
    req.szDefExt = szExt;
    req.nChosenFilter = req.nFilterIndex;
    if (!Platform().FileDialog(req)) return 0;
    req.szPath[259] = 0;
    std::snprintf(szPath, 260, "%s", req.szPath);
    if (pnFilterIndex) *pnFilterIndex = req.nChosenFilter;
    return 1;
}

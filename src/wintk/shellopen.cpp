/*
 * Opens documents and manual pages through the platform layer. OpenHelp tries the help window and
 * then ShellOpenInstalled, which settles on a path and passes it to ShellOpen.
 */
#include "wintk/shellopen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include "wintk/msgbox.h"
#include "wintk/platform.h"

unsigned ShellOpen(const char* szPath)
{
    if (!szPath || !*szPath) return 0;
    return Platform().ShellOpen(szPath) ? 1 : 0;
}

unsigned ShellOpenInstalled(const char* szRelPath)
{
    QString sDir = QCoreApplication::applicationDirPath();
    QString sPage = sDir + "/" + szRelPath;
    if (!QFileInfo::exists(sPage)) {
        QString sShared = sDir + "/../share/vantel/" + szRelPath;
        if (QFileInfo::exists(sShared)) sPage = sShared;
    }
    // When neither place has the page, the path beside the program still goes on to ShellOpen.
    return ShellOpen(sPage.toUtf8().constData());
}

unsigned OpenHelp(cBaseWindow* pOwner, const char* szPage, const char* szIntroPage, const char* szError)
{
    if (Platform().ShowHelp(pOwner, szPage)) return 1;
    if (!ShellOpenInstalled(szIntroPage)) MessageBoxF(nullptr, nullptr, MB_OK | MB_ICONSTOP, "%s", szError);
    return 0;
}

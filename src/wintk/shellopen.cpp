#include "wintk/shellopen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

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
    return ShellOpen(sPage.toUtf8().constData());
}

// Sound effects, built as a module of its own: the program loads it on the
// first sound, so start-up does not wait on the audio libraries.
#include <cstdio>
#include <map>
#include <new>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <QtGlobal>

namespace {
QtMessageHandler s_pfnEarlierHandler = nullptr;

// Without a sound server the audio back end says so on every start; sounds
// then stay silent, which is all the user needs to know.
void DropSoundServerNotice(QtMsgType eType, const QMessageLogContext& ctx, const QString& sMsg)
{
    if (eType == QtWarningMsg && sMsg.startsWith(QLatin1String("PulseAudioService:"))) return;
    if (s_pfnEarlierHandler) s_pfnEarlierHandler(eType, ctx, sMsg);
    else std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(eType, ctx, sMsg)));
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void VantelPlaySoundEffect(const char* szResource)
{
    static std::map<QString, QSoundEffect*> s_apEffects;
    if (!szResource || !qApp) return;
    static const bool s_bFiltered = (s_pfnEarlierHandler = qInstallMessageHandler(DropSoundServerNotice), true);
    (void)s_bFiltered;
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    const QString sPath = QString::fromUtf8(szResource);
    QSoundEffect*& pEffect = s_apEffects[sPath];
    if (!pEffect) {
        pEffect = new (std::nothrow) QSoundEffect(qApp);
        if (!pEffect) return;
        pEffect->setSource(QUrl("qrc" + sPath));
    }
    pEffect->play();
}

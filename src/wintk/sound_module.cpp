// Sound effects, built as a module of its own: the program loads it on the
// first sound, so start-up does not wait on the audio libraries.
#include <map>
#include <new>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>

extern "C" __attribute__((visibility("default"))) void VantelPlaySoundEffect(const char* szResource)
{
    static std::map<QString, QSoundEffect*> s_apEffects;
    if (!szResource || !qApp) return;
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

// A window's icon follows its first picture on the screen.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <QWindow>
#include "wintk/icons.h"

namespace {

// Runs the events until fnDone holds or five seconds have passed.
template <class F>
bool RunEventsUntil(F fnDone)
{
    QElapsedTimer t;
    t.start();
    while (!fnDone() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return fnDone();
}

// Converting every size for the window manager waits until the window has
// been exposed; then the window carries all sizes, and asking again (as
// another window's start may) sets nothing twice.
TEST(WindowIcon, ComesWithTheFirstExposureAtEverySize)
{
    QWidget w;
    w.resize(60, 40);
    SetWindowIconWhenDrawn(&w, 15550);
    EXPECT_FALSE(w.testAttribute(Qt::WA_SetWindowIcon)) << "set before the window was shown";
    w.show();
    EXPECT_FALSE(w.testAttribute(Qt::WA_SetWindowIcon)) << "set before the window was exposed";

    ASSERT_TRUE(RunEventsUntil([&] { return w.testAttribute(Qt::WA_SetWindowIcon); }));
    EXPECT_TRUE(w.windowHandle()->isExposed());
    QIcon icon = w.windowIcon();
    for (int n : g_anIconSizes) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(n, n)));
        QImage drawn = QImage(QString(":/icons/15550_%1.png").arg(n)).convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(icon.pixmap(QSize(n, n)).toImage().convertToFormat(QImage::Format_ARGB32) == drawn);
    }

    const qint64 nKey = w.windowIcon().cacheKey();
    SetWindowIconWhenDrawn(&w, 15550);
    EXPECT_EQ(w.windowIcon().cacheKey(), nKey);
    // A shown window gets another icon at once.
    SetWindowIconWhenDrawn(&w, 10001);
    EXPECT_NE(w.windowIcon().cacheKey(), nKey);
    EXPECT_TRUE(w.windowIcon().pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32) ==
                QImage(":/icons/10001_48.png").convertToFormat(QImage::Format_ARGB32));
}

// A window closed before it was exposed takes its pending icon along; the
// others still get theirs.
TEST(WindowIcon, WindowGoneBeforeItsExposureLeavesTheOthers)
{
    auto* pGone = new QWidget;
    QWidget stays;
    SetWindowIconWhenDrawn(pGone, 15550);
    SetWindowIconWhenDrawn(&stays, 15550);
    pGone->show();
    stays.show();
    delete pGone;
    EXPECT_TRUE(RunEventsUntil([&] { return stays.testAttribute(Qt::WA_SetWindowIcon); }));
}

}  // namespace

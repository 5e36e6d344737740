// Steering a modal dialog from a test: the code under test opens it and
// waits in its own loop, so the test's steps run once it is up.
#pragma once
#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

// Runs fn on the modal dialog once it is up.
inline void OnModal(std::function<void(QDialog*)> fn)
{
    QTimer::singleShot(0, [fn] {
        auto* p = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(p, nullptr);
        fn(p);
    });
}

// The dialog's control of that id (its object name), or null with a failure.
template <class W>
W* Control(QWidget* pDlg, unsigned nId)
{
    W* p = pDlg->findChild<W*>(QString::number(nId));
    EXPECT_NE(p, nullptr) << "control " << nId;
    return p;
}

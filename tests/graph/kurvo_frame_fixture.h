// The graph window as the calculator makes it (frame, status bar, menu and
// accelerators), with a data set and helpers that drive it by real events.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "graph/graph_ids.h"
#include "graph/graphformat.h"
#include "graph/kurvo.h"
#include "graph/kurvobox.h"
#include "support/scripted_platform.h"
#include "wintk/accel.h"
#include "wintk/application.h"
#include "wintk/menu.h"
#include "wintk/statusbar.h"

class cKurvoFrameFixture : public ::testing::Test {
protected:
    cScriptedPlatform m_Platform;
    cKurvo* m_pKurvo = nullptr;

    void SetUp() override
    {
        ResetQuit();
        m_pKurvo = new cKurvo;
        GraphFormat fmt = CalculatorGraphFormat();
        ASSERT_EQ(m_pKurvo->Create(&fmt, 10, 10, 700, 520, 1), 1u);
        m_pKurvo->AutoRange();
        // Shown, as the user has it: hidden windows get no wheel or keys.
        m_pKurvo->Show();
        SetCurrentAccel(m_pKurvo, m_pKurvo->AccelTable());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        cBaseWindow::ReleaseCapture();
        delete m_pKurvo;
        QApplication::processEvents();
        ResetQuit();
    }

    cKurvoBox& Box() { return *m_pKurvo->m_pBox; }
    QWidget* Plot() { return Box().m_hWnd; }
    cMenu& Menu() { return *m_pKurvo->GetMenu(); }
    std::string Status(int nPart)
    {
        char sz[600];
        m_pKurvo->m_pStatusBar->GetText(nPart, sz, sizeof sz);
        return sz;
    }
    void AddSet(std::vector<float> x, std::vector<float> y, const char* szLabel = nullptr,
                tColorRef cr = MakeRGB(255, 0, 0), std::uint32_t nType = GT_PLOT)
    {
        LineFormat fmt{nType, cr, 1, 0, szLabel};
        ASSERT_EQ(Box().AddDataLine((std::uint32_t)y.size(), x.empty() ? nullptr : x.data(), y.data(), &fmt), 1u);
    }
    // The middle of the plot rectangle.
    sPoint Centre() const
    {
        const sRect& rc = m_pKurvo->m_pBox->m_rcPlot;
        return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    void Mouse(QEvent::Type t, int x, int y, Qt::MouseButton b, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QPointF pt(x, y);
        QMouseEvent ev(t, pt, Plot()->mapToGlobal(pt), b, held, mods);
        QApplication::sendEvent(Plot(), &ev);
        QApplication::processEvents();
    }
    void Drag(sPoint from, sPoint to, Qt::MouseButton b, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, from.x, from.y, b, b, mods);
        // Through a point on the way, as a hand moves.
        Mouse(QEvent::MouseMove, (from.x + to.x) / 2, (from.y + to.y) / 2, Qt::NoButton, b, mods);
        Mouse(QEvent::MouseMove, to.x, to.y, Qt::NoButton, b, mods);
        Mouse(QEvent::MouseButtonRelease, to.x, to.y, b, Qt::NoButton, mods);
    }
    void MoveTo(int x, int y) { Mouse(QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton); }
    // Returns whether the event was taken.
    bool Wheel(int x, int y, int nDelta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QPointF pt(x, y);
        QWheelEvent ev(pt, Plot()->mapToGlobal(pt), QPoint(), QPoint(0, nDelta), Qt::NoButton, mods,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(Plot(), &ev);
        QApplication::processEvents();
        return ev.isAccepted();
    }
    // A key pressed while the plot has the keyboard: the frame's
    // accelerators see it first, as they do in the running program.
    void Key(int nKey, Qt::KeyboardModifiers mods, const QString& sText = QString())
    {
        QKeyEvent ev(QEvent::KeyPress, nKey, mods, sText);
        QApplication::sendEvent(Plot(), &ev);
        QApplication::processEvents();
    }
    struct sSpan {
        double dMinX, dMaxX, dMinY, dMaxY;
    };
    sSpan Range() { return {Box().m_fMinX, Box().m_fMaxX, Box().m_fMinY, Box().m_fMaxY}; }
    // What the screen shows now.
    QImage Picture()
    {
        QApplication::processEvents();
        return Plot()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Pure red pixels within rc of the picture.
    static int RedPixels(const QImage& img, const sRect& rc)
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && img.pixel(x, y) == qRgb(255, 0, 0))
                    ++n;
        return n;
    }
};

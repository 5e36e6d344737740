// Draws the calculator's artwork and synthesises its sounds, then writes a
// resource collection file listing them with the help pages.
//
//   vantel_artgen OUTPUT_DIR [HELP_DIR]
//   vantel_artgen --face SCALE OUTPUT.png   (the keypad picture at one scale)
//
// Every picture comes from the key table, so the keypad's hit rectangles and
// what the user sees are the same numbers. Each picture is written at device
// pixel ratio 1 and as an @2x version drawn from the same vector description.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "calcwin/keypad_art.h"
#include "calcwin/keytable.h"

namespace {

using namespace keypad_art;

// Absolute path of the output folder. main sets it before anything is saved; SavePng, SaveDecoded
// and WriteQrc build their paths from it.
QString g_sOutDir;
// Runs parallel to g_asAliases: entry i of both lists describes one resource, and WriteQrc reads
// them by the same index. Record alone appends to them, which keeps them in step.
QStringList g_asWritten;   // resource aliases -> files, in qrc order
QStringList g_asAliases;
// Set when a picture or sound cannot be written. The run goes on, so that one run reports every
// such failure, and main turns the flag into exit code 1.
unsigned g_bFailed = 0;

// Sizes are in logical units and the image gets nScale times as many pixels each way. No device
// pixel ratio is set, so callers scale their painter or multiply coordinates themselves.
QImage NewImage(int nWidth, int nHeight, int nScale, unsigned bTransparent)
{
    QImage img(nWidth * nScale, nHeight * nScale, QImage::Format_ARGB32_Premultiplied);
    img.fill(bTransparent ? Qt::transparent : Qt::black);
    return img;
}

// Released row: the face itself under each key, so painting a released image
// over the face changes nothing. Pressed row: the sunken cap on the same ground.
QImage RenderKeyImages(int nScale, const QImage& face, const QImage& bare)
{
    QImage img = NewImage(KEY_IMAGES_WIDTH, KEY_IMAGES_HEIGHT, nScale, 1);
    QPainter p(&img);
    // Each key has its own column, at KeyImageOffset, with the released cap at the top and the
    // pressed one directly below it, one key height down.
    for (const sKeyDef& key : g_aKeyTable) {
        const int x = KeyImageOffset(key.nKey);
        // In device pixels, because the painter is still unscaled here. The copy is then pixel for
        // pixel, with no resampling.
        const QRect rcSrc(key.nX * nScale, key.nY * nScale, key.nWidth * nScale, key.nHeight * nScale);
        p.drawImage(QPoint(x * nScale, 0), face, rcSrc);
        p.drawImage(QPoint(x * nScale, key.nHeight * nScale), bare, rcSrc);
        p.save();
        p.scale(nScale, nScale);
        // DrawKeyCap draws at the key's place on the face, so the origin is moved until that place
        // falls on the lower cell. A key at (30, 200), 40 high, with column 90 gives a shift of
        // (60, -160), and its corner lands on (90, 40). The shift follows the scaling, so it is in
        // logical units.
        p.translate(x - key.nX, key.nHeight - key.nY);
        // Keeps whatever the cap paints beyond its rectangle out of the neighbouring cells.
        p.setClipRect(QRect(key.nX, key.nY, key.nWidth, key.nHeight));
        DrawKeyCap(p, key, 1);
        p.restore();
    }
    return img;
}

QImage RenderSwitchImages(int nScale, const QImage& bare)
{
    QImage img = NewImage(SWITCH_IMAGES_WIDTH, SWITCH_IMAGES_HEIGHT, nScale, 1);
    QPainter p(&img);
    // Running sum of the widths of the switches already placed: one column per switch, one row per
    // frame.
    int xColumn = 0;
    for (const sSwitchDef& sw : g_aSwitchTable) {
        const QRect rcSrc(sw.nX * nScale, sw.nY * nScale, sw.nWidth * nScale, sw.nHeight * nScale);
        for (int f = 0; f < SWITCH_FRAMES; f++) {
            // Drawn in place on the whole face: gradients round by device
            // position, and the frame of the initial position must be the
            // very pixels of the face.
            QImage face = bare.copy();
            QPainter pf(&face);
            pf.scale(nScale, nScale);
            DrawSwitchSlot(pf, QRectF(sw.nX, sw.nY, sw.nWidth, sw.nHeight), KnobOffsetOfFrame(sw, f), sw.nKnobWidth);
            // The painter has to let go of the copy before it is used as a source picture.
            pf.end();
            p.drawImage(QPoint(xColumn * nScale, f * sw.nHeight * nScale), face, rcSrc);
        }
        xColumn += sw.nWidth;
    }
    return img;
}

// ---- toolbar glyphs (16 x 15) -------------------------------------------

void GlyphPage(QPainter& p, unsigned bFold)
{
    // Corners lie on half units so that a pen one unit wide covers exactly one pixel column or row
    // at scale 1; on whole units antialiasing would smear it over two. The top right corner is cut
    // off, and the bFold lines close the cut into a folded corner.
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(9.5, 1.5);
    path.lineTo(12.5, 4.5);
    path.lineTo(12.5, 13.5);
    path.lineTo(3.5, 13.5);
    path.closeSubpath();
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    if (bFold) {
        p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
    }
}

// Draws in a cell whose origin the caller has moved into place. Pen and brush are left as the
// glyph set them, so the caller must save and restore around the call.
void DrawToolGlyph(QPainter& p, int nIndex)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor crDark(0x30, 0x30, 0x30), crBlue(0x2a, 0x62, 0xb8), crGold(0xd8, 0x93, 0x24);
    switch (nIndex) {
    case 0:   // new program
        GlyphPage(p, 1);
        p.setPen(QPen(crGold, 1.4));
        p.drawLine(QPointF(11, 8), QPointF(15, 12));
        p.drawLine(QPointF(15, 8), QPointF(11, 12));
        break;
    case 1: { // open
        p.setPen(QPen(QColor(0x7a, 0x5a, 0x10), 1));
        p.setBrush(QColor(0xf0, 0xc8, 0x50));
        // The back of the folder comes first, as the slanted front is painted over it.
        p.drawRect(QRectF(1.5, 4.5, 12, 8));
        p.setBrush(QColor(0xfa, 0xe0, 0x90));
        QPolygonF lid;
        lid << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 12.5) << QPointF(1.5, 12.5);
        p.drawPolygon(lid);
        break;
    }
    case 2:   // save
        p.setPen(QPen(crDark, 1));
        p.setBrush(crBlue);
        p.drawRect(QRectF(2.5, 1.5, 11, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawRect(QRectF(5.5, 9.5, 5, 4));
        break;
    case 3:   // print
        p.setPen(QPen(crDark, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xb8, 0xb8, 0xb8));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 5), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 3));
        break;
    case 4:   // options
        p.setPen(QPen(crDark, 1));
        p.setBrush(QColor(0xe8, 0xe8, 0xe8));
        p.drawRect(QRectF(1.5, 2.5, 13, 10));
        p.setBrush(crBlue);
        p.drawRect(QRectF(1.5, 2.5, 13, 2));
        p.setPen(QPen(crDark, 1));
        p.drawLine(QPointF(4, 7.5), QPointF(12, 7.5));
        p.drawLine(QPointF(4, 10.5), QPointF(12, 10.5));
        p.setBrush(crGold);
        p.drawEllipse(QPointF(6, 7.5), 1.5, 1.5);
        p.drawEllipse(QPointF(10, 10.5), 1.5, 1.5);
        break;
    case 5:   // cut
        p.setPen(QPen(crDark, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(5, 1), QPointF(10, 9));
        p.drawLine(QPointF(11, 1), QPointF(6, 9));
        p.drawEllipse(QPointF(5, 11), 2.2, 2.2);
        p.drawEllipse(QPointF(11, 11), 2.2, 2.2);
        break;
    case 6:   // copy
        p.save();
        p.translate(-2, -1);
        GlyphPage(p, 0);
        p.restore();
        p.save();
        p.translate(2, 1);
        // This replaces the clip of the cell rather than narrowing it. After the shift by (2, 1)
        // the 14 by 14 area ends at 16 and 15, exactly the cell's right and bottom edges, so the
        // front page cannot reach the next glyph.
        p.setClipRect(QRectF(0, 0, 14, 14));
        GlyphPage(p, 0);
        p.restore();
        break;
    case 7:   // paste
        p.setPen(QPen(crDark, 1));
        p.setBrush(QColor(0xb0, 0x80, 0x40));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 11), 1, 1);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 5.5, 8, 8));
        p.setBrush(QColor(0xa0, 0xa0, 0xa0));
        p.drawRect(QRectF(4.5, 1.5, 4, 2));
        break;
    case 8: { // undo
        p.setPen(QPen(crBlue, 1.6));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from 3 o'clock. This
        // one starts at 12 o'clock and sweeps 250 degrees clockwise, ending just short of 9
        // o'clock.
        p.drawArc(QRectF(3, 3, 10, 9), 90 * 16, -250 * 16);
        QPolygonF head;
        head << QPointF(1, 5) << QPointF(6, 1.5) << QPointF(6, 8);
        p.setBrush(crBlue);
        p.setPen(Qt::NoPen);
        p.drawPolygon(head);
        break;
    }
    case 9: { // help
        p.setPen(QPen(crBlue, 1));
        p.setBrush(QColor(0xe4, 0xee, 0xfb));
        p.drawEllipse(QRectF(1.5, 0.5, 13, 13));
        QFont font = LegendFont(11, 1, 0);
        DrawCentred(p, "?", 8, 11.5, font, crBlue, 0);
        break;
    }
    case 10: { // graph
        p.setPen(QPen(crDark, 1));
        p.drawLine(QPointF(2.5, 1), QPointF(2.5, 13.5));
        p.drawLine(QPointF(2, 13.5), QPointF(15, 13.5));
        p.setPen(QPen(QColor(0xc8, 0x20, 0x20), 1.4));
        QPolygonF line;
        line << QPointF(3, 11) << QPointF(6, 6) << QPointF(9, 9) << QPointF(14, 2);
        p.drawPolyline(line);
        break;
    }
    case 11:  // stop a running program
        p.setPen(QPen(QColor(0x70, 0x10, 0x10), 1));
        p.setBrush(QColor(0xd8, 0x30, 0x30));
        p.drawRoundedRect(QRectF(3.5, 2.5, 9, 9), 1.5, 1.5);
        break;
    default: { // 12: show the next line to run in the listing
        p.save();
        // The page moves right to leave room for the arrow, which is drawn after the restore and
        // so in plain cell coordinates.
        p.translate(2, 0);
        GlyphPage(p, 1);
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
        // The gap between 4.5 and 10.5 is where the blue bar of the highlighted line goes.
        for (double y : {4.5, 10.5, 12.5})
            p.drawLine(QPointF(5, y), QPointF(11, y));
        p.setPen(Qt::NoPen);
        p.setBrush(crBlue);
        p.drawRect(QRectF(4, 6, 8, 3));
        p.restore();
        QPolygonF arrow;
        arrow << QPointF(0.5, 4) << QPointF(5, 7.5) << QPointF(0.5, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd0, 0x20, 0x20));
        p.drawPolygon(arrow);
        break;
    }
    }
}

QImage RenderToolbarImages(int nScale)
{
    QImage img = NewImage(TOOLBAR_IMAGE_WIDTH * TOOLBAR_IMAGE_COUNT, TOOLBAR_IMAGE_HEIGHT, nScale, 1);
    QPainter p(&img);
    for (int i = 0; i < TOOLBAR_IMAGE_COUNT; i++) {
        // Undoes the shift, clip, pen and brush after each glyph, so that none of them carries
        // over to the next.
        p.save();
        p.scale(nScale, nScale);
        p.translate(i * TOOLBAR_IMAGE_WIDTH, 0);
        p.setClipRect(QRect(0, 0, TOOLBAR_IMAGE_WIDTH, TOOLBAR_IMAGE_HEIGHT));
        DrawToolGlyph(p, i);
        p.restore();
    }
    return img;
}

// ---- icons ----------------------------------------------------------------

// The calculator icon on a 64 x 64 grid; simplified below 24 pixels.
void DrawCalculatorIcon(QPainter& p, int nSize)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(nSize / 64.0, nSize / 64.0);
    // Sizes 16 and 22 fall under this. At 16 pixels one grid unit is a quarter of a pixel, so the
    // normal outline of 1.5 would be 0.375 pixel thin; the tiny one of 3 gives 0.75.
    const unsigned bTiny = nSize < 24;
    QRectF rcBody(8, 2, 48, 60);
    QLinearGradient grad(rcBody.topLeft(), rcBody.bottomLeft());
    grad.setColorAt(0, QColor(0x48, 0x43, 0x3c));
    grad.setColorAt(1, QColor(0x22, 0x1f, 0x1c));
    p.setPen(QPen(QColor(0x10, 0x0f, 0x0e), bTiny ? 3 : 1.5));
    p.setBrush(grad);
    p.drawRoundedRect(rcBody, 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(13, 8, 38, 13), 2, 2);
    p.setBrush(QColor(0xff, 0x20, 0x10));
    if (bTiny)
        p.drawRect(QRectF(26, 12, 20, 5));
    else
        for (int i = 0; i < 4; i++)
            p.drawRoundedRect(QRectF(22 + i * 7, 11, 5, 7), 1, 1);
    const int nCols = 4, nRows = bTiny ? 3 : 4;
    // The key block has to stay inside the body, which spans 8 to 56 across and 2 to 62 down. Four
    // columns end at 13 + 3 * 10.67 + 8 = 53.01; the rows end at 26 + 3 * 8.6 + 6.5 = 58.3, or at
    // 26 + 2 * 11.5 + 9 = 58 when tiny.
    const double dKeyW = 8, dKeyH = bTiny ? 9 : 6.5, dGapX = 2.67, dTop = 26;
    const double dPitchY = bTiny ? 11.5 : 8.6;
    for (int r = 0; r < nRows; r++)
        for (int c = 0; c < nCols; c++) {
            QColor cr(0xd8, 0xd3, 0xc6);
            // The two coloured keys are in the top row; the leftmost column is black in every row.
            if (r == 0 && c == 2) cr = QColor(0xf0, 0xac, 0x3c);
            else if (r == 0 && c == 3) cr = QColor(0x4b, 0x8c, 0xd4);
            else if (c == 0) cr = QColor(0x14, 0x14, 0x14);
            p.setBrush(cr);
            p.drawRoundedRect(QRectF(13 + c * (dKeyW + dGapX), dTop + r * dPitchY, dKeyW, dKeyH), 1.5, 1.5);
        }
}

void DrawGraphIcon(QPainter& p, int nSize)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(nSize / 64.0, nSize / 64.0);
    const unsigned bTiny = nSize < 24;
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), bTiny ? 3 : 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(4, 6, 56, 52), 6, 6);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), bTiny ? 4 : 2.5));
    p.drawLine(QPointF(13, 12), QPointF(13, 50));
    p.drawLine(QPointF(13, 50), QPointF(54, 50));
    QPolygonF curve;
    for (int i = 0; i <= 20; i++) {
        double x = 14 + i * 2.0;
        // Subtracted because y grows downwards. The curve stays between 18 and 46, clear of the
        // axis at 50.
        curve << QPointF(x, 32 - 14 * std::sin(i * 0.33));
    }
    p.setPen(QPen(QColor(0xd0, 0x20, 0x20), bTiny ? 5 : 3));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(curve);
    if (!bTiny) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2a, 0x62, 0xb8));
        for (int i = 0; i < 5; i++)
            p.drawEllipse(QPointF(18 + i * 8.0, 46 - i * 6.5), 2.6, 2.6);
    }
}

// nSize is in real pixels, with no separate scale: the drawing functions stretch their 64-unit
// grid to it.
QImage RenderIcon(int nSize, unsigned bGraph)
{
    QImage img(nSize, nSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    if (bGraph)
        DrawGraphIcon(p, nSize);
    else
        DrawCalculatorIcon(p, nSize);
    return img;
}

// ---- welcome picture ------------------------------------------------------

QImage RenderWelcome(int nScale)
{
    // Starts opaque, unlike the sheets of keys, switches and glyphs, as the sky covers the whole
    // picture.
    QImage img = NewImage(WELCOME_WIDTH, WELCOME_HEIGHT, nScale, 0);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.scale(nScale, nScale);
    QLinearGradient sky(0, 0, WELCOME_WIDTH, WELCOME_HEIGHT);
    sky.setColorAt(0, QColor(0x14, 0x1c, 0x2c));
    sky.setColorAt(1, QColor(0x05, 0x07, 0x0c));
    p.fillRect(QRectF(0, 0, WELCOME_WIDTH, WELCOME_HEIGHT), sky);
    QRadialGradient glow(QPointF(440, 250), 260);
    glow.setColorAt(0, QColor(0x3a, 0x5a, 0x90, 110));
    glow.setColorAt(1, QColor(0x3a, 0x5a, 0x90, 0));
    p.fillRect(QRectF(0, 0, WELCOME_WIDTH, WELCOME_HEIGHT), glow);

    // The calculator, drawn from the same description as the keypad, tilted.
    p.save();
    const double dScale = 0.78;
    // The steps reach a point in reverse order: the keypad's centre goes to the origin, is shrunk,
    // turned 8 degrees clockwise and only then moved to (440, 255). In another order it would not
    // turn about its own centre.
    p.translate(440, 255);
    p.rotate(8);
    p.scale(dScale, dScale);
    p.translate(-(double)KEYPAD_WIDTH / 2, -(double)KEYPAD_HEIGHT / 2);
    p.setPen(Qt::NoPen);
    // Twelve faint copies, each shifted one unit less than the one before. Where all overlap,
    // 14/255 of black laid on twelve times darkens by about half; towards the edge fewer copies
    // overlap and the shadow fades.
    for (int i = 12; i >= 1; i--) {   // soft shadow
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(QRectF(6 + i, 10 + i, KEYPAD_WIDTH, KEYPAD_HEIGHT), 18 + i, 18 + i);
    }
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, KEYPAD_WIDTH, KEYPAD_HEIGHT), 16, 16);
    // Set after the shadow, which lies partly outside this outline, and before the face, whose
    // corners it rounds off. The restore below ends it together with the tilt.
    p.setClipPath(clip);
    DrawFace(p);
    // Something on the display.
    QFont lcd("DejaVu Sans Mono");
    lcd.setPixelSize(20);
    lcd.setBold(true);
    p.setFont(lcd);
    p.setPen(QColor(0xff, 0x20, 0x10));
    // Placed relative to the display's own position, in keypad units, so the digits tilt and
    // shrink with the face.
    p.drawText(QPointF(DISPLAY_X + 14, DISPLAY_Y + 34), " 3.1415926536");
    QFont small = lcd;
    small.setPixelSize(9);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QPointF(DISPLAY_X + 190, DISPLAY_Y + 10), "deg");
    p.restore();

    // Title and a few lines about what the calculator does.
    QFont title = LegendFont(54, 1, 0);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(title);
    p.setPen(QColor(0xf4, 0xf1, 0xe8));
    p.drawText(QPointF(36, 112), "Vantel");
    p.setPen(QPen(crGoldLegend, 2));
    p.drawLine(QPointF(38, 128), QPointF(196, 128));
    QFont tag = LegendFont(15, 0, 0);
    p.setFont(tag);
    p.setPen(QColor(0xc8, 0xd4, 0xe8));
    p.drawText(QPointF(38, 154), "RPN scientific calculator");
    p.drawText(QPointF(38, 174), "with keystroke programming");

    QFont item = LegendFont(13, 0, 0);
    p.setFont(item);
    const char* aszLines[] = {"Four-level stack and LASTx", "30 registers and statistics",
                              "99 program lines, labels and loops", "Plots of your data sets"};
    // Baseline of the first line; the four lines land on 228, 254, 280 and 306, each with its dot
    // centred 4.5 above the baseline.
    double y = 228;
    for (const char* sz : aszLines) {
        p.setPen(Qt::NoPen);
        p.setBrush(crGoldLegend);
        p.drawEllipse(QPointF(44, y - 4.5), 3, 3);
        p.setPen(QColor(0xe6, 0xe2, 0xd8));
        p.drawText(QPointF(56, y), QString::fromUtf8(sz));
        y += 26;
    }
    QFont hint = LegendFont(11, 0, 0);
    hint.setItalic(true);
    p.setFont(hint);
    p.setPen(QColor(0x8a, 0x96, 0xaa));
    p.drawText(QPointF(38, 470), "Press Esc to skip this picture.");
    return img;
}

// ---- sounds ---------------------------------------------------------------

struct sWaveFormat {
    // nBits is 8 or 16: MakeWave writes anything other than 8 as 16-bit samples.
    unsigned nRate, nChannels, nBits;
    double dSeconds;
};

// A deterministic noise source, so the build writes the same files every time.
double Noise(std::uint32_t& nSeed)
{
    // The state belongs to the caller and advances by one step per call, wrapping at 32 bits. The
    // low 8 bits, the least random ones of such a generator, are dropped; the other 24 divided by
    // 2^23 and lowered by 1 give a value from -1 up to, but not including, 1.
    nSeed = nSeed * 1664525u + 1013904223u;
    return ((nSeed >> 8) / 8388608.0) - 1.0;
}

// Rises in a straight line from 0 to 1 during dAttack seconds, then decays exponentially: dDecay
// seconds after the peak about 37 per cent is left.
double Envelope(double t, double dAttack, double dDecay)
{
    if (t < dAttack)
        return t / dAttack;
    return std::exp(-(t - dAttack) / dDecay);
}

const double dPi = 3.14159265358979323846;

// Sample of sound nId at time t, for channel c (stereo sounds spread a little).
double SoundSample(unsigned nId, double t, double dLength, unsigned c, std::uint32_t& nSeed)
{
    // Falls from 1 to 0 over the last 10 ms, so 5 ms before the end the sound is at half strength.
    // Before that the quotient is above 1 and is capped.
    const double dFade = qMin(1.0, (dLength - t) / 0.01);   // no click at the end
    double v = 0;
    switch (nId) {
    case 10050:   // key click: a short filtered tick
        v = 0.55 * Envelope(t, 0.0008, 0.006) * (0.6 * Noise(nSeed) + 0.8 * std::sin(2 * dPi * 2200 * t));
        break;
    case 10051:   // rejected key: a low buzz
        // The first part is a square wave: fmod gives the position within a 180 Hz period,
        // positive in the first half and negative in the second. The sine has the same pitch.
        v = 0.45 * Envelope(t, 0.004, 0.09) * ((std::fmod(t * 180, 1.0) < 0.5 ? 1 : -1) * 0.5
                                               + 0.5 * std::sin(2 * dPi * 180 * t));
        break;
    case 10052: { // error: two falling tones
        double f = t < 0.22 ? 660 : 440;
        // Time since the current tone began, which restarts the envelope for the second tone. The
        // oscillators keep running on t.
        double t0 = t < 0.22 ? t : t - 0.22;
        v = 0.5 * Envelope(t0, 0.005, 0.12) * (std::sin(2 * dPi * f * t) + 0.3 * std::sin(4 * dPi * f * t));
        break;
    }
    case 10053: { // program halted: a falling arpeggio
        const double af[] = {784, 659, 523, 392};
        // Notes change every 0.22 s, and the last is held once reached: at 1.0 s the quotient is 4
        // and is capped to 3, so t0 is 1.0 - 0.66 = 0.34. Without the cap the index would run past
        // the table.
        int n = qMin(3, (int)(t / 0.22));
        double t0 = t - n * 0.22;
        // The second channel plays the base tone 0.3 per cent higher, and this difference spreads
        // the sound between the speakers. The overtone is the same in both.
        double dDetune = c ? 1.003 : 1.0;
        v = 0.42 * Envelope(t0, 0.006, n == 3 ? 0.45 : 0.16)
            * (std::sin(2 * dPi * af[n] * dDetune * t) + 0.25 * std::sin(2 * dPi * 2 * af[n] * t));
        break;
    }
    case 10054: { // error acknowledged: a soft bell
        // The channels sit 0.2 per cent either side of 880 Hz, at 878.24 and 881.76. The overtones
        // at 2.76 and 5.4 times the base are no whole multiples, which makes the tone bell-like,
        // and the highest dies away soonest.
        double dDetune = c ? 1.002 : 0.998;
        v = 0.4 * Envelope(t, 0.004, 0.35)
            * (std::sin(2 * dPi * 880 * dDetune * t) + 0.4 * std::sin(2 * dPi * 2.76 * 880 * t)
               + 0.2 * std::sin(2 * dPi * 5.4 * 880 * t) * std::exp(-t / 0.08));
        break;
    }
    case 10055:   // switch on: a click and a rising chirp
    case 10056: { // switch off: a click and a falling chirp
        // The pitch heard is the rate of change of the phase, so it moves twice as fast as this
        // value: when switching on, dChirp is 740 at 0.1 s but the tone is at 500 + 4800 * 0.1 =
        // 980 Hz. The falling chirp reaches zero near 0.27 s and would climb again after that, so
        // its sound has to stay shorter.
        double dChirp = nId == 10055 ? 500 + 2400 * t : 1300 - 2400 * t;
        v = 0.5 * Envelope(t, 0.001, 0.01) * Noise(nSeed)
            + 0.35 * Envelope(t, 0.01, 0.06) * std::sin(2 * dPi * dChirp * t);
        break;
    }
    case 10057:   // program mode: a short high blip
        v = 0.5 * Envelope(t, 0.003, 0.04) * std::sin(2 * dPi * 1320 * t);
        break;
    // Any id without a case of its own gets this sound as well.
    default: {    // 10058, run mode: two rising tones
        double f = t < 0.15 ? 660 : 990;
        double t0 = t < 0.15 ? t : t - 0.15;
        v = 0.45 * Envelope(t0, 0.004, 0.09) * std::sin(2 * dPi * f * t);
        break;
    }
    }
    // Keeps the result within -1 to 1, the range MakeWave scales to sample values, and stops the
    // fade from turning negative.
    return qBound(-1.0, v * qMax(0.0, dFade), 1.0);
}

// Lowest byte first, as WAVE files need, whatever the byte order of the machine: 22050, or 0x5622,
// becomes 22 56 00 00.
void Put32(QByteArray& a, std::uint32_t n)
{
    for (int i = 0; i < 4; i++)
        a.append((char)((n >> (8 * i)) & 0xFF));
}

void Put16(QByteArray& a, std::uint16_t n)
{
    a.append((char)(n & 0xFF));
    a.append((char)(n >> 8));
}

// An uncompressed PCM WAVE file: RIFF header, fmt chunk, data chunk.
QByteArray MakeWave(unsigned nId, const sWaveFormat& fmt)
{
    // A frame holds one sample for each channel. 0.13 s at 11025 Hz is 1433.25, so 1433 frames.
    const std::uint32_t nFrames = (std::uint32_t)std::lround(fmt.dSeconds * fmt.nRate);
    const unsigned nBlock = fmt.nChannels * fmt.nBits / 8;
    QByteArray aData;
    aData.reserve((qsizetype)nFrames * nBlock + 1);
    // Seeded from the id: each sound repeats its own noise exactly on every run, which lets
    // WriteIfChanged find the file identical.
    std::uint32_t nSeed = nId;
    for (std::uint32_t i = 0; i < nFrames; i++) {
        // Worked out afresh from the frame number, so no rounding error builds up over a long
        // sound.
        const double t = (double)i / fmt.nRate;
        for (unsigned c = 0; c < fmt.nChannels; c++) {
            const double v = SoundSample(nId, t, fmt.dSeconds, c, nSeed);
            if (fmt.nBits == 8) {
                // Silence is 128 here; -1 becomes 1 and 1 becomes 255.
                aData.append((char)qBound(0L, std::lround(128 + v * 127), 255L));   // 8-bit PCM is unsigned
            } else {
                const int s = (int)qBound(-32768L, std::lround(v * 32767), 32767L);
                Put16(aData, (std::uint16_t)(s & 0xFFFF));
            }
        }
    }
    // Taken before the padding, because the data chunk states its true length while the RIFF size
    // further down includes the pad byte. A sound of 1433 bytes gives 1433 in the one and 36 +
    // 1434 = 1470 in the other.
    const std::uint32_t nDataSize = (std::uint32_t)aData.size();
    if (nDataSize & 1)
        aData.append('\0');   // chunks are padded to an even size
    QByteArray a;
    a.append("RIFF");
    // 36 counts what follows this field ahead of the samples: 4 bytes of "WAVE", 24 of the fmt
    // chunk and 8 of the data header.
    Put32(a, 36 + (std::uint32_t)aData.size());
    a.append("WAVEfmt ");
    // Length of the fmt fields that follow; the 1 after it marks plain PCM. Their order and widths
    // are fixed by the format.
    Put32(a, 16);
    Put16(a, 1);
    Put16(a, (std::uint16_t)fmt.nChannels);
    Put32(a, fmt.nRate);
    Put32(a, fmt.nRate * nBlock);
    Put16(a, (std::uint16_t)nBlock);
    Put16(a, (std::uint16_t)fmt.nBits);
    a.append("data");
    Put32(a, nDataSize);
    a.append(aData);
    return a;
}

// ---- output ---------------------------------------------------------------

// Writes beside the file and renames, and leaves an identical file alone so
// that its time stamp stays and nothing downstream rebuilds.
unsigned WriteIfChanged(const QString& sPath, const QByteArray& aBytes)
{
    QFile old(sPath);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == aBytes)
        return 1;
    // Still open when the contents differed, and it has to be closed before it is replaced.
    old.close();
    // Creates the bitmaps, icons and sounds folders on first use.
    QDir().mkpath(QFileInfo(sPath).absolutePath());
    const QString sTemp = sPath + ".new";
    QFile file(sTemp);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const unsigned bOk = file.write(aBytes) == aBytes.size() && file.flush();
    file.close();
    // The error is looked at once more after closing, so that a failure reported only then counts
    // too. The half-written file is removed and the old one stays as it was.
    if (!bOk || file.error() != QFileDevice::NoError) {
        QFile::remove(sTemp);
        return 0;
    }
    // QFile::rename refuses to overwrite, so the old file has to go first. That happens only when
    // the new one is complete.
    QFile::remove(sPath);
    return QFile::rename(sTemp, sPath) ? 1 : 0;
}

// Called once a file is in place, so that the resource list names no picture or sound that could
// not be written.
void Record(const QString& sAlias, const QString& sFile)
{
    g_asAliases << sAlias;
    g_asWritten << sFile;
}

void SavePng(const QImage& img, const QString& sRelative)
{
    const QString sPath = g_sOutDir + "/" + sRelative;
    // Encoded in memory first, because WriteIfChanged has to compare the finished bytes with the
    // file on disk. If encoding fails, the file is not touched.
    QByteArray aBytes;
    QBuffer buffer(&aBytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "PNG") || !WriteIfChanged(sPath, aBytes)) {
        std::fprintf(stderr, "vantel_artgen: cannot write %s\n", qPrintable(sPath));
        g_bFailed = 1;
        return;
    }
    Record(sRelative, sPath);
}

// The picture as its PNG decodes, stored uncompressed ("VIMG",
// width, height, bytes per line and image format as 32-bit words, padded to
// 32 bytes, then the rows), so that start-up shows it without decoding.
void SaveDecoded(const QString& sPngRelative, const QString& sRelative)
{
    const QString sPath = g_sOutDir + "/" + sRelative;
    // Read back from the output folder, so SavePng must have written that picture before this is
    // called.
    QImage img(g_sOutDir + "/" + sPngRelative);
    // An opaque picture is kept without its alpha channel: the same colours,
    // but drawn as a plain copy instead of a blend.
    bool bOpaque = true;
    // Both loops stop at the first pixel that is not fully opaque.
    for (int y = 0; bOpaque && y < img.height(); ++y)
        for (int x = 0; bOpaque && x < img.width(); ++x) bOpaque = qAlpha(img.pixel(x, y)) == 255;
    if (bOpaque && img.format() != QImage::Format_RGB32) img = img.convertToFormat(QImage::Format_RGB32);
    // The five header words take 20 bytes; the other 12 stay zero, and the rows begin at byte 32.
    QByteArray aBytes(32, '\0');
    // Filled in after the conversion above, since that can change the format and the bytes per
    // line. The format is stored as Qt's own enum number, so a reader must interpret it as a
    // QImage::Format.
    const std::uint32_t anHead[5] = {0x474D4956u, (std::uint32_t)img.width(), (std::uint32_t)img.height(),
                                     (std::uint32_t)img.bytesPerLine(), (std::uint32_t)img.format()};
    std::memcpy(aBytes.data(), anHead, sizeof anHead);
    aBytes.append((const char*)img.constBits(), (qsizetype)img.sizeInBytes());
    // A picture that could not be read passes through the steps above with zero sizes and is
    // turned away here, before anything is written.
    if (img.isNull() || !WriteIfChanged(sPath, aBytes)) {
        std::fprintf(stderr, "vantel_artgen: cannot write %s\n", qPrintable(sPath));
        g_bFailed = 1;
        return;
    }
    Record(sRelative, sPath);
}

// img2 is the same picture drawn at twice the size. The PNG is saved before the decoded copy that
// is made from it, and only the plain size gets such a copy.
void SavePicture(const QImage& img1, const QImage& img2, const QString& sName)
{
    SavePng(img1, "bitmaps/" + sName + ".png");
    SavePng(img2, "bitmaps/" + sName + "@2x.png");
    SaveDecoded("bitmaps/" + sName + ".png", "bitmaps/" + sName + ".img");
}

unsigned WriteQrc(const QString& sHelpDir)
{
    if (!sHelpDir.isEmpty()) {
        QDir dir(sHelpDir);
        // Sorted by name, so that the same help files give the same list each time and the
        // resource file is not rewritten for nothing.
        const QStringList asFiles = dir.entryList(QDir::Files, QDir::Name);
        for (const QString& sFile : asFiles)
            Record("help/" + sFile, dir.absoluteFilePath(sFile));
    }
    QByteArray aQrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    // Names and paths are escaped, as an & or < in one would break the XML. The .img entries are
    // stored uncompressed, so a program can use their bytes where they lie.
    for (int i = 0; i < g_asAliases.size(); i++)
        aQrc += "  <file alias=\"" + g_asAliases[i].toHtmlEscaped().toUtf8() + "\""
                + (g_asAliases[i].endsWith(".img") ? " compression-algorithm=\"none\">" : ">")
                + QFileInfo(g_asWritten[i]).absoluteFilePath().toHtmlEscaped().toUtf8() + "</file>\n";
    aQrc += "</qresource>\n</RCC>\n";
    return WriteIfChanged(g_sOutDir + "/vantel_resources.qrc", aQrc);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be settled before the application object is made, which picks its platform then.
    // Offscreen lets the tool run without a display; a value already set is respected.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The keypad picture at one scale, as the keypad draws it (for checks
    // of what is on screen): vantel_artgen --face SCALE OUTPUT.png
    if (argc == 4 && std::strcmp(argv[1], "--face") == 0) {
        const double dScale = std::atof(argv[2]);
        // Written as a negated condition so that a NaN is refused too, since it fails every
        // comparison. Text that is no number reads as 0 and is refused as well. Wrong arguments
        // exit with 2, failed output with 1.
        if (!(dScale > 0 && dScale <= 8)) {
            std::fprintf(stderr, "vantel_artgen: no scale %s\n", argv[2]);
            return 2;
        }
        return keypad_art::RenderFace(dScale, 1).convertToFormat(QImage::Format_RGB32).save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: vantel_artgen OUTPUT_DIR [HELP_DIR]\n");
        return 2;
    }
    // Made absolute here, so the paths in the resource list do not depend on the folder the tool
    // was started in.
    g_sOutDir = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString sHelpDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!QDir().mkpath(g_sOutDir)) {
        std::fprintf(stderr, "vantel_artgen: cannot create %s\n", argv[1]);
        return 1;
    }

    // Indexed by scale, so entry 0 stays empty. Each face is rendered once and shared: the key and
    // switch sheets are cut from these very pixels and therefore match picture 1011.
    QImage aFace[3], aBare[3];
    for (int s = 1; s <= 2; s++) {
        aFace[s] = RenderFace(s, 1);
        aBare[s] = RenderFace(s, 0);
    }
    SavePicture(aFace[1], aFace[2], "1011");
    SavePicture(RenderKeyImages(1, aFace[1], aBare[1]), RenderKeyImages(2, aFace[2], aBare[2]), "1012");
    SavePicture(RenderSwitchImages(1, aBare[1]), RenderSwitchImages(2, aBare[2]), "1013");
    SavePicture(RenderToolbarImages(1), RenderToolbarImages(2), "1014");
    SavePicture(RenderWelcome(1), RenderWelcome(2), "10002");

    // Window icons: the calculator (10001) and the graph window (15550); the
    // 32-pixel pictures also serve the about boxes.
    SavePicture(RenderIcon(32, 0), RenderIcon(64, 0), "10001");
    SavePicture(RenderIcon(32, 1), RenderIcon(64, 1), "15550");
    // Every size is drawn from the vector description rather than shrunk from a larger picture.
    // The icon test loads these files by the names built below, such as icons/10001_48.png.
    for (int nSize : {16, 22, 24, 32, 48, 64, 128, 256}) {
        for (int nKind : {0, 1}) {
            const QString sBase = QString("icons/%1_%2").arg(nKind ? 15550 : 10001).arg(nSize);
            SavePng(RenderIcon(nSize, nKind), sBase + ".png");
            SaveDecoded(sBase + ".png", sBase + ".img");
        }
    }

    // Sound formats as the resources have always had them.
    const struct { unsigned nId; sWaveFormat fmt; } aSounds[] = {
        {10050, {22050, 1, 16, 0.06}}, {10051, {11025, 1, 16, 0.16}}, {10052, {22050, 1, 16, 0.55}},
        {10053, {22050, 2, 16, 1.68}}, {10054, {22050, 2, 16, 1.35}}, {10055, {11025, 1, 8, 0.17}},
        {10056, {11025, 1, 8, 0.19}},  {10057, {11025, 1, 8, 0.13}},  {10058, {11025, 1, 8, 0.43}},
    };
    for (const auto& snd : aSounds) {
        const QString sRelative = QString("sounds/%1.wav").arg(snd.nId);
        const QString sPath = g_sOutDir + "/" + sRelative;
        if (!WriteIfChanged(sPath, MakeWave(snd.nId, snd.fmt))) {
            std::fprintf(stderr, "vantel_artgen: cannot write %s\n", qPrintable(sPath));
            g_bFailed = 1;
            // Skips Record, so the resource list does not name the sound that could not be
            // written.
            continue;
        }
        Record(sRelative, sPath);
    }

    // Comes last, once every picture and sound has been recorded. It is written even if some of
    // them failed, and the exit code then still reports the failure.
    if (!WriteQrc(sHelpDir)) {
        std::fprintf(stderr, "vantel_artgen: cannot write the resource list in %s\n", qPrintable(g_sOutDir));
        return 1;
    }
    return g_bFailed ? 1 : 0;
}

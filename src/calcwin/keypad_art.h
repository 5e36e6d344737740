// The keypad's artwork drawn from its description (the key table): the
// face, the key caps and the slide switches, at any number of device pixels
// per picture unit. The artwork generator stores the 1x pictures; the keypad
// draws the same pictures at run time for every other scale, so nothing on
// screen is a resampled copy.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>
#include "calcwin/keytable.h"

class QPainter;

namespace keypad_art {

extern const QColor crGoldLegend;    // f functions, above the keys
extern const QColor crBlueLegend;    // g functions, below the keys

// The sans-serif family of the legends (chosen on first use).
const QString& LegendFamily();
QFont LegendFont(double dPixels, unsigned bBold, unsigned bCondensed);
// Text centred on (x, baseline y), squeezed horizontally when wider than dMaxWidth.
void DrawCentred(QPainter& p, const QString& sText, double x, double yBase, const QFont& font,
                 const QColor& cr, double dMaxWidth);

// In picture units (the painter scaled to the device).
void DrawFaceBackground(QPainter& p);
void DrawKeyCap(QPainter& p, const sKeyDef& key, unsigned bPressed);
void DrawSwitchSlot(QPainter& p, const QRectF& rc, double dKnobOffset, double dKnobWidth);
void DrawFace(QPainter& p);
// Knob offset shown by switch frame nFrame.
double KnobOffsetOfFrame(const sSwitchDef& sw, int nFrame);

// The device pixels a picture rectangle covers at dScale: from the pixel its
// left/top edge falls in to the pixel its right/bottom edge falls in.
QRect DeviceRect(int x, int y, int nWidth, int nHeight, double dScale);

// The whole picture at dScale device pixels per unit: with the keys and
// switches (bWithKeys) or the bare face.
QImage RenderFace(double dScale, unsigned bWithKeys);
// The bare face with every key drawn pressed in its place.
QImage RenderPressedFace(double dScale, const QImage& bare);
// One switch frame covering the switch's DeviceRect, in the face's own
// pixel grid, so it fits the face pixel for pixel.
QImage RenderSwitchFrame(double dScale, const QImage& bare, const sSwitchDef& sw, int nFrame);

// Everything the keypad shows, at one scale.
struct sArt {
    double dScale = 0;
    QImage face, pressed;
    std::vector<QImage> aSwitchFrames;   // switch i, frame f at i * SWITCH_FRAMES + f
};
void RenderArt(sArt& rArt, double dScale);

}  // namespace keypad_art

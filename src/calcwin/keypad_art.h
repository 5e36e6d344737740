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
#include <future>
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

// Everything the keypad shows, at one scale. Only the face is drawn at
// once (the first picture waits for it); the pressed keys and the switch
// frames other than the starting ones are drawn when first needed.
struct sArt {
    double dScale = 0;
    QImage face;
    QImage bare, pressed;                // null until needed
    std::vector<QImage> aSwitchFrames;   // switch i, frame f at i * SWITCH_FRAMES + f; null until needed
    // A face being drawn on a second thread, and its scale (0: none).
    std::future<QImage> futFace;
    double dPending = 0;
};
// Starts drawing the face at dScale on a second thread, so that the window
// can be made meanwhile (nothing when it is drawn or being drawn already).
void PrepareArt(sArt& rArt, double dScale);
// The art at dScale: the face prepared for it, or drawn now.
void RenderArt(sArt& rArt, double dScale);
const QImage& PressedFace(sArt& rArt);
// Null for a switch or frame that does not exist.
const QImage& SwitchFrame(sArt& rArt, unsigned nSwitch, int nFrame);

}  // namespace keypad_art

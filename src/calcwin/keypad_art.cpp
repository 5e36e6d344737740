#include "calcwin/keypad_art.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace keypad_art {

namespace {
QString PickFamily()
{
    const QStringList asFamilies = QFontDatabase::families();
    for (const char* sz : {"DejaVu Sans", "Noto Sans", "Nimbus Sans", "Liberation Sans"})
        if (asFamilies.contains(QString::fromLatin1(sz)))
            return QString::fromLatin1(sz);
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}
}  // namespace

const QString& LegendFamily()
{
    static const QString s_sFamily = PickFamily();
    return s_sFamily;
}

const QColor crShell(0x17, 0x16, 0x15);
const QColor crFaceTop(0x3a, 0x36, 0x31);
const QColor crFaceBottom(0x26, 0x23, 0x20);
const QColor crGoldLegend(0xF0, 0xB0, 0x3C);    // f functions, above the keys
const QColor crBlueLegend(0x7C, 0xBE, 0xFF);    // g functions, below the keys
const QColor crPanelText(0xE6, 0xE2, 0xD8);

enum eKeyStyle { KS_DARK, KS_DIGIT, KS_GOLD, KS_BLUE };

QFont LegendFont(double dPixels, unsigned bBold, unsigned bCondensed)
{
    QFont font(LegendFamily());
    font.setPixelSize(qMax(1, (int)std::lround(dPixels)));
    font.setBold(bBold != 0);
    if (bCondensed)
        font.setStretch(QFont::SemiCondensed);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Text centred on (x, baseline y), squeezed horizontally when wider than dMaxWidth.
void DrawCentred(QPainter& p, const QString& sText, double x, double yBase, const QFont& font,
                 const QColor& cr, double dMaxWidth)
{
    p.save();
    p.setFont(font);
    p.setPen(cr);
    QFontMetricsF fm(font);
    double dWidth = fm.horizontalAdvance(sText);
    double dScale = (dMaxWidth > 0 && dWidth > dMaxWidth) ? dMaxWidth / dWidth : 1.0;
    p.translate(x, yBase);
    p.scale(dScale, 1.0);
    p.drawText(QPointF(-dWidth / 2, 0), sText);
    p.restore();
}

eKeyStyle StyleOf(unsigned nKey)
{
    switch (nKey) {
    case 4: return KS_GOLD;
    case 5: return KS_BLUE;
    case 16: case 17: case 18: case 20: case 21: case 22:
    case 24: case 25: case 26: case 28: case 29:
        return KS_DIGIT;
    default: return KS_DARK;
    }
}

// One key cap filling its rectangle: a darker skirt and a lighter top face.
// Pressed, the cap sinks by a pixel and its top face darkens, so the press
// reads at a glance without the legend jumping far.
void DrawKeyCap(QPainter& p, const sKeyDef& key, unsigned bPressed)
{
    const QRectF rc(key.nX, key.nY, key.nWidth, key.nHeight);
    QColor crSkirt, crTopHi, crTopLo, crText;
    switch (StyleOf(key.nKey)) {
    case KS_DIGIT:
        crSkirt = QColor(0x7d, 0x78, 0x6c); crTopHi = QColor(0xec, 0xe7, 0xda);
        crTopLo = QColor(0xc9, 0xc3, 0xb3); crText = QColor(0x14, 0x14, 0x14);
        break;
    case KS_GOLD:
        crSkirt = QColor(0x8a, 0x5c, 0x10); crTopHi = QColor(0xf6, 0xc2, 0x5a);
        crTopLo = QColor(0xd8, 0x93, 0x24); crText = QColor(0x1a, 0x12, 0x05);
        break;
    case KS_BLUE:
        crSkirt = QColor(0x1b, 0x3f, 0x66); crTopHi = QColor(0x6b, 0xaa, 0xe8);
        crTopLo = QColor(0x31, 0x6f, 0xb3); crText = QColor(0xfa, 0xfc, 0xff);
        break;
    default:
        crSkirt = QColor(0x0c, 0x0c, 0x0c); crTopHi = QColor(0x4a, 0x48, 0x46);
        crTopLo = QColor(0x2a, 0x29, 0x28); crText = QColor(0xf4, 0xf2, 0xec);
        break;
    }
    if (bPressed) {
        crTopHi = crTopHi.darker(135);
        crTopLo = crTopLo.darker(125);
        if (crText.lightness() > 128)
            crText = crText.darker(112);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The well the key sits in.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0a, 0x09, 0x08));
    p.drawRoundedRect(rc, 4, 4);

    // Pressed, the cap drops into its well: the well shows above it and the
    // skirt below the top face nearly disappears.
    const double dSink = bPressed ? 2.5 : 0.0;
    QRectF rcCap = rc.adjusted(1, 0.5 + dSink, -1, bPressed ? -0.5 : -1.5);
    p.setBrush(crSkirt);
    p.drawRoundedRect(rcCap, 3.5, 3.5);

    // Top face: inset on the sides and more at the bottom, where the skirt shows.
    QRectF rcTop = rcCap.adjusted(2.5, 1.5, -2.5, bPressed ? -2.5 : -5.5);
    QLinearGradient grad(rcTop.topLeft(), rcTop.bottomLeft());
    grad.setColorAt(0, crTopHi);
    grad.setColorAt(1, crTopLo);
    p.setBrush(grad);
    p.drawRoundedRect(rcTop, 2.5, 2.5);
    // A faint highlight along the top edge of the face.
    p.setPen(QPen(QColor(255, 255, 255, bPressed ? 25 : 60), 0.8));
    p.drawLine(QPointF(rcTop.left() + 2.5, rcTop.top() + 0.6), QPointF(rcTop.right() - 2.5, rcTop.top() + 0.6));

    // Legend on the top face.
    const QString sTop = QString::fromUtf8(key.szTop);
    const unsigned bSingle = sTop.size() <= 1 || key.nKey == 4 || key.nKey == 5;
    const unsigned bDigitish = StyleOf(key.nKey) == KS_DIGIT;
    double dPixels = bDigitish ? 15 : (bSingle ? 15 : 10.5);
    if (key.nKey == 4 || key.nKey == 5)
        dPixels = 16;
    QFont font = LegendFont(dPixels, 1, sTop.size() > 3);
    if (key.nKey == 4 || key.nKey == 5)
        font.setItalic(true);
    QFontMetricsF fm(font);
    // Centre the caps height in the top face.
    double dCap = fm.capHeight();
    if (bDigitish || key.nKey == 29)
        dCap = fm.tightBoundingRect("8").height();
    double yBase = rcTop.center().y() + dCap / 2;
    if (key.nKey == 29)   // the point sits on the baseline; lift it to mid-height
        yBase = rcTop.center().y() + fm.tightBoundingRect(sTop).height() / 2;
    DrawCentred(p, sTop, rcTop.center().x(), yBase, font, crText, rcTop.width() - 3);
    p.restore();
}

void DrawSwitchSlot(QPainter& p, const QRectF& rc, double dKnobOffset, double dKnobWidth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x05, 0x05, 0x05));
    p.drawRoundedRect(rc, 2, 2);
    // Groove along the slot.
    p.setBrush(QColor(0x20, 0x1e, 0x1c));
    p.drawRoundedRect(QRectF(rc.left() + 2, rc.center().y() - 1.5, rc.width() - 4, 3), 1.5, 1.5);
    // The knob: a ridged grey slider.
    QRectF rcKnob(rc.left() + dKnobOffset + 0.5, rc.top() + 0.5, dKnobWidth - 1, rc.height() - 1);
    QLinearGradient grad(rcKnob.topLeft(), rcKnob.bottomLeft());
    grad.setColorAt(0, QColor(0xd8, 0xd6, 0xd0));
    grad.setColorAt(0.5, QColor(0xa4, 0xa1, 0x9a));
    grad.setColorAt(1, QColor(0x5e, 0x5b, 0x56));
    p.setBrush(grad);
    p.drawRoundedRect(rcKnob, 2, 2);
    p.setPen(QPen(QColor(0x3a, 0x38, 0x35), 0.9));
    for (int i = -2; i <= 2; i++) {
        double x = rcKnob.center().x() + i * 3.0;
        p.drawLine(QPointF(x, rcKnob.top() + 3), QPointF(x, rcKnob.bottom() - 3));
    }
    p.restore();
}

// Knob offset shown by frame f: the keypad shows frame floor(pos * 14 / 13)
// for a position of 0..12, which is the position itself.
double KnobOffsetOfFrame(const sSwitchDef& sw, int nFrame)
{
    return qMin(nFrame, sw.nWidth - sw.nKnobWidth);
}

void DrawFaceBackground(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRectF(0, 0, KEYPAD_WIDTH, KEYPAD_HEIGHT), crShell);
    // Face plate.
    QRectF rcFace(3, 3, KEYPAD_WIDTH - 6, KEYPAD_HEIGHT - 6);
    QLinearGradient grad(rcFace.topLeft(), rcFace.bottomLeft());
    grad.setColorAt(0, crFaceTop);
    grad.setColorAt(1, crFaceBottom);
    p.setPen(QPen(QColor(0x55, 0x50, 0x49), 1));
    p.setBrush(grad);
    p.drawRoundedRect(rcFace.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    // Brushed-metal band across the top, the part small screens cut away.
    QRectF rcBand(12, 9, KEYPAD_WIDTH - 24, 19);
    QLinearGradient band(rcBand.topLeft(), rcBand.bottomLeft());
    band.setColorAt(0, QColor(0xb9, 0xb4, 0xaa));
    band.setColorAt(0.45, QColor(0x8c, 0x87, 0x7e));
    band.setColorAt(1, QColor(0x6a, 0x66, 0x5f));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(rcBand, 5, 5);
    QFont brand = LegendFont(11, 1, 0);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    p.setFont(brand);
    p.setPen(QColor(0x24, 0x21, 0x1d));
    p.drawText(QPointF(24, 23), "VANTEL");
    QFont sub = LegendFont(7.5, 1, 1);
    sub.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(sub);
    QString sSub = "RPN  \u00B7  PROGRAMMABLE";
    p.drawText(QPointF(rcBand.right() - 12 - QFontMetricsF(sub).horizontalAdvance(sSub), 22), sSub);

    // Display bezel; the display itself is plain black, as the display code clears it.
    const QRectF rcDisp(DISPLAY_X, DISPLAY_Y, DISPLAY_WIDTH, DISPLAY_HEIGHT);
    QRectF rcBezel = rcDisp.adjusted(-9, -7, 9, 7);
    QLinearGradient bezel(rcBezel.topLeft(), rcBezel.bottomLeft());
    bezel.setColorAt(0, QColor(0x0c, 0x0b, 0x0a));
    bezel.setColorAt(1, QColor(0x4c, 0x48, 0x42));
    p.setBrush(bezel);
    p.drawRoundedRect(rcBezel, 6, 6);
    p.setBrush(QColor(0x1c, 0x0a, 0x0a));
    p.drawRoundedRect(rcDisp.adjusted(-3, -3, 3, 3), 3, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(DISPLAY_X, DISPLAY_Y, DISPLAY_WIDTH, DISPLAY_HEIGHT), Qt::black);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Switch panel with the four position labels.
    QRectF rcPanel(26, 101, KEYPAD_WIDTH - 52, 24);
    p.setBrush(QColor(0x1d, 0x1b, 0x19));
    p.setPen(QPen(QColor(0x4e, 0x49, 0x43), 0.8));
    p.drawRoundedRect(rcPanel, 5, 5);
    QFont label = LegendFont(8, 1, 1);
    QFontMetricsF fm(label);
    for (const sSwitchDef& sw : g_aSwitchTable) {
        const double yBase = sw.nY + sw.nHeight / 2.0 + fm.capHeight() / 2;
        const QString sLeft = QString::fromUtf8(sw.szLeft), sRight = QString::fromUtf8(sw.szRight);
        DrawCentred(p, sLeft, sw.nX - 4 - fm.horizontalAdvance(sLeft) / 2, yBase, label, crPanelText, 0);
        DrawCentred(p, sRight, sw.nX + sw.nWidth + 4 + fm.horizontalAdvance(sRight) / 2, yBase, label,
                    crPanelText, 0);
    }

    // Key legends: f above in gold, g below in blue.
    QFont legend = LegendFont(8, 1, 1);
    QFontMetricsF fl(legend);
    for (const sKeyDef& key : g_aKeyTable) {
        const double xMid = key.nX + key.nWidth / 2.0;
        const double dMax = key.nWidth + 10;
        if (*key.szAbove)
            DrawCentred(p, QString::fromUtf8(key.szAbove), xMid, key.nY - 2, legend, crGoldLegend, dMax);
        if (*key.szBelow)
            DrawCentred(p, QString::fromUtf8(key.szBelow), xMid, key.nY + key.nHeight + 1.5 + fl.capHeight(),
                        legend, crBlueLegend, dMax);
    }

    // The CLEAR bracket over the f legends of its keys. The word sits in the
    // gap between the first two keys, where neither legend row has text.
    const sKeyDef* pFirst = FindKeyDef(g_ClearBracket.nFirstKey);
    const sKeyDef* pLast = FindKeyDef(g_ClearBracket.nLastKey);
    const sKeyDef* pSecond = FindKeyDef(g_ClearBracket.nFirstKey + 1);
    if (pFirst && pLast && pSecond) {
        QFont word = LegendFont(7, 1, 1);
        QFontMetricsF fw(word);
        const double yLine = pFirst->nY - 11.5;
        const double xLeft = pFirst->nX + 1.5, xRight = pLast->nX + pLast->nWidth - 1.5;
        const QString sWord = QString::fromUtf8(g_ClearBracket.szText);
        const double dWord = fw.horizontalAdvance(sWord);
        // Centred in the free space between the first two f legends.
        const double xFirstEnd = pFirst->nX + pFirst->nWidth / 2.0
                                 + fl.horizontalAdvance(QString::fromUtf8(pFirst->szAbove)) / 2;
        const double xSecondStart = pSecond->nX + pSecond->nWidth / 2.0
                                    - fl.horizontalAdvance(QString::fromUtf8(pSecond->szAbove)) / 2;
        const double xWord = (xFirstEnd + xSecondStart) / 2;
        p.setPen(QPen(crGoldLegend, 0.9));
        p.drawLine(QPointF(xLeft, yLine + 3), QPointF(xLeft, yLine));
        p.drawLine(QPointF(xLeft, yLine), QPointF(xWord - dWord / 2 - 2, yLine));
        p.drawLine(QPointF(xWord + dWord / 2 + 2, yLine), QPointF(xRight, yLine));
        p.drawLine(QPointF(xRight, yLine), QPointF(xRight, yLine + 3));
        DrawCentred(p, sWord, xWord, yLine + fw.capHeight() / 2, word, crGoldLegend, 0);
    }

    // Maker's plate at the foot.
    QFont plate = LegendFont(8, 1, 0);
    plate.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    DrawCentred(p, "VANTEL", (double)KEYPAD_WIDTH / 2, 545, plate, QColor(0x9a, 0x94, 0x89), 0);
    p.setPen(QPen(QColor(0x4a, 0x45, 0x3f), 0.8));
    p.drawLine(QPointF(40, 541.5), QPointF(112, 541.5));
    p.drawLine(QPointF(KEYPAD_WIDTH - 112, 541.5), QPointF(KEYPAD_WIDTH - 40, 541.5));
    p.restore();
}

void DrawFace(QPainter& p)
{
    DrawFaceBackground(p);
    for (const sKeyDef& key : g_aKeyTable)
        DrawKeyCap(p, key, 0);
    for (const sSwitchDef& sw : g_aSwitchTable)
        DrawSwitchSlot(p, QRectF(sw.nX, sw.nY, sw.nWidth, sw.nHeight), sw.nInitialPos, sw.nKnobWidth);
}

QRect DeviceRect(int x, int y, int nWidth, int nHeight, double dScale)
{
    // A hair below each edge, so an edge on a pixel boundary stays there
    // despite rounding in the product.
    const int l = (int)std::floor(x * dScale + 1e-9), t = (int)std::floor(y * dScale + 1e-9);
    const int r = (int)std::ceil((x + nWidth) * dScale - 1e-9), b = (int)std::ceil((y + nHeight) * dScale - 1e-9);
    return QRect(l, t, r - l, b - t);
}

QImage RenderFace(double dScale, unsigned bWithKeys)
{
    QImage img((int)std::ceil((double)KEYPAD_WIDTH * dScale - 1e-9), (int)std::ceil((double)KEYPAD_HEIGHT * dScale - 1e-9),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.scale(dScale, dScale);
    if (bWithKeys)
        DrawFace(p);
    else
        DrawFaceBackground(p);
    return img;
}

QImage RenderPressedFace(double dScale, const QImage& bare)
{
    QImage img = bare.copy();
    QPainter p(&img);
    p.scale(dScale, dScale);
    for (const sKeyDef& key : g_aKeyTable) {
        p.save();
        p.setClipRect(QRect(key.nX, key.nY, key.nWidth, key.nHeight));
        DrawKeyCap(p, key, 1);
        p.restore();
    }
    return img;
}

QImage RenderSwitchFrame(double dScale, const QImage& bare, const sSwitchDef& sw, int nFrame)
{
    const QRect rc = DeviceRect(sw.nX, sw.nY, sw.nWidth, sw.nHeight, dScale);
    QImage img = bare.copy(rc);
    QPainter p(&img);
    // Whole device pixels of shift keep the face's pixel grid.
    p.translate(-rc.left(), -rc.top());
    p.scale(dScale, dScale);
    DrawSwitchSlot(p, QRectF(sw.nX, sw.nY, sw.nWidth, sw.nHeight), KnobOffsetOfFrame(sw, nFrame), sw.nKnobWidth);
    return img;
}

void PrepareArt(sArt& rArt, double dScale)
{
    if (rArt.dScale == dScale || rArt.dPending == dScale) return;
    if (rArt.futFace.valid()) rArt.futFace.wait();   // one at a time
    rArt.dPending = dScale;
    try {
        rArt.futFace = std::async(std::launch::async,
                                  [dScale] { return RenderFace(dScale, 1).convertToFormat(QImage::Format_RGB32); });
    } catch (...) {
        rArt.dPending = 0;   // no thread: drawn when needed
    }
}

void RenderArt(sArt& rArt, double dScale)
{
    QImage face;
    if (rArt.futFace.valid()) {
        face = rArt.futFace.get();
        if (rArt.dPending != dScale) face = QImage();
        rArt.dPending = 0;
    }
    rArt.dScale = dScale;
    rArt.face = face.isNull() ? RenderFace(dScale, 1).convertToFormat(QImage::Format_RGB32) : face;
    rArt.bare = rArt.pressed = QImage();
    rArt.aSwitchFrames.assign((std::size_t)SWITCH_COUNT * SWITCH_FRAMES, QImage());
}

namespace {
const QImage& Bare(sArt& rArt)
{
    if (rArt.bare.isNull()) rArt.bare = RenderFace(rArt.dScale, 0);
    return rArt.bare;
}
}  // namespace

const QImage& PressedFace(sArt& rArt)
{
    if (rArt.pressed.isNull()) rArt.pressed = RenderPressedFace(rArt.dScale, Bare(rArt)).convertToFormat(QImage::Format_RGB32);
    return rArt.pressed;
}

const QImage& SwitchFrame(sArt& rArt, unsigned nSwitch, int nFrame)
{
    static const QImage s_none;
    const std::size_t n = (std::size_t)nSwitch * SWITCH_FRAMES + (std::size_t)nFrame;
    if (nSwitch >= SWITCH_COUNT || nFrame < 0 || nFrame >= SWITCH_FRAMES || n >= rArt.aSwitchFrames.size())
        return s_none;
    QImage& img = rArt.aSwitchFrames[n];
    if (img.isNull()) {
        const sSwitchDef& sw = g_aSwitchTable[nSwitch];
        if (KnobOffsetOfFrame(sw, nFrame) == sw.nInitialPos)
            // The face shows the switch there: those very pixels.
            img = rArt.face.copy(DeviceRect(sw.nX, sw.nY, sw.nWidth, sw.nHeight, rArt.dScale));
        else
            img = RenderSwitchFrame(rArt.dScale, Bare(rArt), sw, nFrame).convertToFormat(QImage::Format_RGB32);
    }
    return img;
}

}  // namespace keypad_art

// Our own drawings of the standard toolbar images, aliased like the rest of
// the toolbar, on a transparent ground.
#include "wintk/toolbar_images.h"
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include "wintk/toolbar.h"

namespace {

// These colours are shared, so a change reaches several images: kBlue alone serves both arrows,
// the disk's slot, the title bar and the question mark.
const QColor kInk(0, 0, 0), kPaper(255, 255, 255), kShade(128, 128, 128), kFolder(255, 255, 0),
    kFolderDark(128, 128, 0), kBlue(0, 0, 128), kRed(192, 0, 0), kBoard(128, 64, 0), kTeal(0, 128, 128);

void Page(QPainter& p, int x, int y, int w, int h)
{
    // A sheet with a folded top-right corner.
    QPolygon poly;
    // The outline includes its far corner, so a sheet covers w + 1 by h + 1 pixels. Page(p, 3, 1,
    // 10, 13) reaches x = 13 and y = 14, the last row of a 15-row image.
    poly << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h) << QPoint(x, y + h);
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(poly);
    p.drawLine(x + w - 4, y, x + w - 4, y + 4);
    p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void TextLines(QPainter& p, int x, int y, int w, int n)
{
    p.setPen(kShade);
    // Every second row stays blank: y = 4 and n = 3 give rows 4, 6 and 8.
    for (int i = 0; i < n; i++) p.drawLine(x, y + 2 * i, x + w, y + 2 * i);
}

void Magnifier(QPainter& p, int cx, int cy, int r)
{
    p.setPen(kInk);
    p.setBrush(QColor(192, 255, 255));
    p.drawEllipse(QPoint(cx, cy), r, r);
    p.setPen(QPen(kInk, 2));
    // The handle ends 3 pixels beyond the corner at cx + r, cy + r. For 9, 8, 3 that is 15, 14,
    // the image's last pixel. The pen stays 2 wide afterwards, so a caller that draws on must set
    // its own.
    p.drawLine(cx + r, cy + r, cx + r + 3, cy + r + 3);
}

void Arrow(QPainter& p, bool bLeft)
{
    // A curved arrow: an arc and a head.
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. Both
    // variants cover the same upper half in opposite directions; the side of the head is what
    // tells them apart.
    p.drawArc(QRect(3, 4, 10, 8), bLeft ? 0 : 180 * 16, bLeft ? 180 * 16 : -180 * 16);
    // Setting a plain colour brings the pen back to 1 pixel, which keeps the head from growing a
    // thick outline.
    p.setPen(kBlue);
    p.setBrush(kBlue);
    QPolygon head;
    if (bLeft)
        head << QPoint(0, 8) << QPoint(6, 8) << QPoint(3, 12);
    else
        head << QPoint(15, 8) << QPoint(9, 8) << QPoint(12, 12);
    p.drawPolygon(head);
}

void Printer(QPainter& p)
{
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(4, 1, 7, 5);                        // paper in the feed
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(1, 6, 13, 5);                       // body
    p.setBrush(kShade);
    p.drawRect(3, 11, 9, 2);                       // tray
    p.setPen(QColor(0, 255, 0));
    p.drawPoint(12, 8);
}

}  // namespace

unsigned DrawStandardToolImage(int nIndex, QImage& rImage)
{
    // The check comes before rImage is touched, so a refused index leaves the caller's image as it
    // was.
    if (nIndex < 0 || nIndex >= STD_IMAGE_COUNT) return 0;
    rImage = QImage(16, 15, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the drawings cover only part of them.
    rImage.fill(Qt::transparent);
    QPainter p(&rImage);
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (nIndex) {
    case STD_CUT:
        p.setPen(kShade);
        p.drawLine(5, 1, 9, 8);
        p.drawLine(10, 1, 6, 8);
        p.setPen(kInk);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(2, 9, 4, 4));
        p.drawEllipse(QRect(9, 9, 4, 4));
        break;
    case STD_COPY:
        Page(p, 1, 1, 8, 9);
        TextLines(p, 3, 4, 4, 3);
        // The front sheet has to come second: its white fill hides the corner of the sheet behind
        // it.
        Page(p, 6, 4, 8, 10);
        TextLines(p, 8, 7, 4, 3);
        break;
    case STD_PASTE:
        p.setPen(kInk);
        p.setBrush(kBoard);
        p.drawRect(1, 2, 10, 12);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(4, 1, 4, 2);
        Page(p, 6, 5, 8, 9);
        TextLines(p, 8, 8, 4, 3);
        break;
    case STD_UNDO: Arrow(p, true); break;
    case STD_REDOW: Arrow(p, false); break;
    case STD_DELETE:
        p.setPen(QPen(kRed, 2));
        p.drawLine(3, 2, 12, 11);
        p.drawLine(12, 2, 3, 11);
        break;
    case STD_FILENEW: Page(p, 3, 1, 10, 13); break;
    case STD_FILEOPEN: {
        p.setPen(kInk);
        p.setBrush(kFolderDark);
        p.drawRect(1, 3, 11, 9);
        p.drawRect(1, 2, 4, 1);
        QPolygon flap;
        flap << QPoint(3, 6) << QPoint(15, 6) << QPoint(12, 12) << QPoint(1, 12);
        p.setBrush(kFolder);
        p.drawPolygon(flap);
        break;
    }
    case STD_FILESAVE:
        p.setPen(kInk);
        p.setBrush(kTeal);
        p.drawRect(1, 1, 13, 13);
        p.setBrush(kPaper);
        p.drawRect(4, 1, 7, 5);                    // label
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(4, 9, 7, 5);                    // shutter
        p.fillRect(8, 10, 2, 3, kBlue);
        break;
    case STD_PRINTPRE:
        Page(p, 1, 1, 9, 12);
        TextLines(p, 3, 5, 5, 3);
        Magnifier(p, 9, 8, 3);
        break;
    case STD_PROPERTIES:
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(1, 1, 13, 12);
        // fillRect() draws no outline: x 2 to 13 lies just inside the frame, whose lines are at x
        // 1 and 14.
        p.fillRect(2, 2, 12, 2, kBlue);
        p.setPen(kInk);
        for (int i = 0; i < 3; i++) {
            p.drawRect(3, 6 + 2 * i, 1, 1);
            p.drawLine(6, 6 + 2 * i, 12, 6 + 2 * i);
        }
        break;
    case STD_HELP: {
        QFont font = p.font();
        font.setPixelSize(14);
        font.setBold(true);
        // The painter's Antialiasing hint does not govern text, so the font has to switch
        // smoothing off itself.
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(kBlue);
        p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case STD_FIND: Magnifier(p, 6, 6, 4); break;
    case STD_REPLACE:
        Magnifier(p, 5, 5, 3);
        p.setPen(kRed);
        p.drawLine(9, 12, 15, 12);
        p.drawLine(13, 10, 15, 12);
        p.drawLine(13, 14, 15, 12);
        break;
    case STD_PRINT: Printer(p); break;
    // Each index that passes the check above has a case. A new STD_* value without one would end
    // here and return 1 with a fully transparent image.
    default: break;
    }
    return 1;
}

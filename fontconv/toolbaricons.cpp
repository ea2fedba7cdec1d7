/*
 * Draws the three tool bar pictures with QPainter on a 32 x 32 logical canvas and makes a grey,
 * faded form of each. toolPicture makes a transparent pixmap sized for the pixel ratio, sets that
 * ratio so the drawing routines can use logical coordinates, and calls the routine for the chosen
 * picture. disabledForm recolours every pixel of a finished picture. toolIcon puts both forms, at
 * ratios 1 and 2, into one QIcon.
 */
#include "fontconv/toolbaricons.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace korvex::fontwindow {

namespace {

// An open folder with a sheet of paper in it.
void drawOpen(QPainter& p)
{
    const QColor outline(120, 84, 10);
    // back of the folder, with its tab
    QPainterPath back;
    // Coordinates ending in .5 put one-pixel outlines on pixel centres, so antialiased strokes
    // stay sharp instead of smearing over two pixels.
    back.moveTo(2.5, 7.5);
    back.lineTo(11.5, 7.5);
    back.lineTo(14.5, 10.5);
    back.lineTo(26.5, 10.5);
    back.lineTo(26.5, 27.5);
    back.lineTo(2.5, 27.5);
    back.closeSubpath();
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(222, 168, 48));
    p.drawPath(back);
    // the sheet
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 4.5, 16, 19));
    p.setPen(QPen(QColor(70, 110, 190), 1));
    // y takes 9, 12, 15 and 18, giving four ruled lines on the sheet.
    for (int y = 9; y <= 18; y += 3)
        p.drawLine(QPointF(10, y + 0.5), QPointF(21, y + 0.5));
    // front flap, tilted open
    QPolygonF front;
    // The flap is drawn after the sheet, so it hides the sheet below y 14.5 and the sheet appears
    // to sit inside the folder.
    front << QPointF(6.5, 14.5) << QPointF(30.5, 14.5) << QPointF(26.5, 27.5) << QPointF(2.5, 27.5);
    QLinearGradient fill(0, 14, 0, 28);
    fill.setColorAt(0, QColor(255, 214, 102));
    fill.setColorAt(1, QColor(236, 180, 50));
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    p.drawPolygon(front);
}

// A character in dots, an arrow, and rows of bytes: a glyph becomes a table.
void drawConvert(QPainter& p)
{
    // the letter A on a 5 x 7 grid of dots
    static const char* const kGlyph[7] = {"01110", "10001", "10001", "11111", "10001", "10001", "10001"};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(1, 5, 13, 21));
    p.setBrush(QColor(30, 30, 30));
    // Each '1' becomes a 2 x 2.2 dot on a 2.4 by 2.6 pitch. The last column starts at 2 + 4 * 2.4
    // = 11.6 and ends at 13.6, inside the backdrop, which spans x 1 to 14.
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
            if (kGlyph[row][col] == '1')
                p.drawRect(QRectF(2 + col * 2.4, 7 + row * 2.6, 2, 2.2));
        }
    }
    // the arrow
    QPolygonF arrow;
    arrow << QPointF(14, 13) << QPointF(19, 13) << QPointF(19, 9.5) << QPointF(25, 16) << QPointF(19, 22.5)
          << QPointF(19, 19) << QPointF(14, 19);
    p.setBrush(QColor(40, 150, 60));
    p.setPen(QPen(QColor(20, 95, 35), 1));
    p.drawPolygon(arrow);
    // rows of bytes on a sheet
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(24.5, 4.5, 7, 23));
    p.setPen(QPen(QColor(50, 90, 180), 1.4));
    // y runs 8, 11, ..., 23, giving six lines; the next value, 26, would be past 24.
    for (int y = 8; y <= 24; y += 3)
        p.drawLine(QPointF(26, y), QPointF(30, y));
}

// A diskette.
void drawSave(QPainter& p)
{
    QPainterPath body;
    body.moveTo(3.5, 3.5);
    body.lineTo(25.5, 3.5);
    body.lineTo(28.5, 6.5);
    body.lineTo(28.5, 28.5);
    body.lineTo(3.5, 28.5);
    body.closeSubpath();
    p.setPen(QPen(QColor(20, 45, 100), 1));
    p.setBrush(QColor(50, 95, 180));
    p.drawPath(body);
    // the shutter
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(9, 4, 14, 8));
    // A patch of the body colour inside the grey shutter.
    p.setBrush(QColor(50, 95, 180));
    p.drawRect(QRectF(18, 5.5, 3, 5));
    // the label
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 16.5, 17, 11));
    p.setPen(QPen(QColor(200, 60, 60), 1));
    p.drawLine(QPointF(9, 19.5), QPointF(23, 19.5));
    p.setPen(QPen(QColor(170, 170, 170), 1));
    p.drawLine(QPointF(9, 22.5), QPointF(23, 22.5));
    p.drawLine(QPointF(9, 25.5), QPointF(23, 25.5));
}

} // namespace

QPixmap toolPicture(ToolPicture which, qreal devicePixelRatio)
{
    // A ratio of 2 gives 64 x 64 device pixels, and 1.5 gives 48 x 48.
    const int side = qRound(32 * devicePixelRatio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    // With the ratio set, the painter works in logical pixels, so the same 32-unit drawing code
    // fills the whole pixmap at any ratio.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case ToolPicture::Open:
        drawOpen(p);
        break;
    case ToolPicture::Convert:
        drawConvert(p);
        break;
    case ToolPicture::Save:
        drawSave(p);
        break;
    }
    p.end();
    return pixmap;
}

QPixmap disabledForm(const QPixmap& picture)
{
    // ARGB32 is unpremultiplied, so each scan line can be read and written as plain QRgb words
    // with straight alpha.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // grey of the same lightness, moved toward white, at 60 % cover
            const int grey = 110 + qGray(c) * 120 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 6 / 10);
        }
    }
    QPixmap out = QPixmap::fromImage(image);
    // Copies the source's ratio onto the result, so both forms report the same logical size.
    out.setDevicePixelRatio(picture.devicePixelRatio());
    return out;
}

QIcon toolIcon(ToolPicture which)
{
    QIcon icon;
    // Holding a 1x and a 2x drawing lets Qt choose by device ratio, so a high-density screen gets
    // the sharp 64-pixel picture.
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap picture = toolPicture(which, ratio);
        icon.addPixmap(picture, QIcon::Normal);
        icon.addPixmap(disabledForm(picture), QIcon::Disabled);
    }
    return icon;
}

} // namespace korvex::fontwindow

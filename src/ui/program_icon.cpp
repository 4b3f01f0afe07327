#include "ui/program_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap DrawBook(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 64.0, size / 64.0);

    // The page edges, seen below and to the right of the cover.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf4, 0xec, 0xd8));
    painter.drawRoundedRect(QRectF(12, 8, 44, 52), 4, 4);
    // The cover.
    painter.setBrush(QColor(0x7a, 0x1f, 0x26));
    painter.drawRoundedRect(QRectF(8, 4, 44, 52), 5, 5);
    // The spine's shade.
    painter.setBrush(QColor(0x5a, 0x14, 0x1a));
    painter.drawRoundedRect(QRectF(8, 4, 8, 52), 5, 5);
    // A cross on the cover.
    painter.setBrush(QColor(0xe8, 0xc5, 0x6a));
    painter.drawRect(QRectF(31, 14, 4, 24));
    painter.drawRect(QRectF(25, 20, 16, 4));
    // The ribbon hanging out at the bottom.
    QPainterPath ribbon;
    ribbon.moveTo(40, 54);
    ribbon.lineTo(46, 54);
    ribbon.lineTo(46, 63);
    ribbon.lineTo(43, 60);
    ribbon.lineTo(40, 63);
    ribbon.closeSubpath();
    painter.drawPath(ribbon);
    return pixmap;
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(DrawBook(size));
    return icon;
}

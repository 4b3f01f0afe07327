/*
 * Draws the embedded SVG separately at each of the listed sizes, so small icons are rendered from
 * the vector shape and not scaled down from a large picture.
 */
#include "ui/program_icon.h"

#include <QByteArray>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cstddef>

// data/icons/org.lectorix.Lectorix.svg, built into the program.
extern const unsigned char kProgramIconSvg[];
extern const std::size_t kProgramIconSvg_size;

QIcon ProgramIcon() {
    // The bytes are wrapped without a copy; the array lives as long as the program.
    QSvgRenderer renderer(QByteArray::fromRawData(reinterpret_cast<const char*>(kProgramIconSvg),
                                                  static_cast<qsizetype>(kProgramIconSvg_size)));
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        // A new pixmap's content is undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

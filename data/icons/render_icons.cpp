// Renders the program's SVG icon into the PNG sizes of the icon theme:
//   render_icons SVG OUTFOLDER NAME SIZE...
// writes OUTFOLDER/SIZExSIZE/apps/NAME.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Loads the SVG once and draws it anew from its vectors for each size, so no PNG is scaled from
// another; the first failure ends the run with 1 and keeps the files already written.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: render_icons SVG OUTFOLDER NAME SIZE...\n");
        return 2;
    }
    // Must precede the QGuiApplication, which picks its platform on construction; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        // Both %2 take the size: 48 gives OUTFOLDER/48x48/apps.
        const QString folder =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString file = folder + QLatin1Char('/') + QString::fromLocal8Bit(argv[3]) + ".png";
        // Text that is no number became size 0; testing that first creates no folder for it.
        if (size <= 0 || !QDir().mkpath(folder) || !image.save(file)) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

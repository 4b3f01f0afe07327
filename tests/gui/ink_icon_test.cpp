// The pictures of the study pane, the notes editor and the main panel's toggle
// come from SVG resources in the colour of the text: drawn fresh at every size
// and pixel ratio, never scaled from a smaller picture.
#include "app/main_form_ui.h"
#include "ui/ink_icon.h"

#include <QImage>
#include <QMainWindow>
#include <QTabWidget>
#include <QtTest>

namespace {

// clang-format off
const char* const kPictures[] = {
    "passage", "dictionary", "search", "strong", "comments", "cross_references", "notes",
    "print", "font", "colour",
    "toggle_left_shown", "toggle_left_hidden", "toggle_right_shown", "toggle_right_hidden"};
// clang-format on

QIcon Picture(const char* name, const QColor& ink) {
    return InkIcon(QStringLiteral(":/icons/panes/%1.svg").arg(QLatin1String(name)), ink);
}

bool HasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

class InkIconTest : public QObject {
    Q_OBJECT

private slots:
    // Each picture is drawn in the ink it is given, on its paper.
    void picturesTakeTheInk_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : kPictures)
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void picturesTakeTheInk() {
        QFETCH(QString, name);
        for (const QColor ink : {QColor(0x20, 0x20, 0x20), QColor(0x10, 0x60, 0xe0)}) {
            const QIcon icon = Picture(qPrintable(name), ink);
            QVERIFY(!icon.isNull());
            const QImage image = icon.pixmap(64, 64).toImage();
            QCOMPARE(image.size(), QSize(64, 64));
            QVERIFY2(HasColour(image, ink), qPrintable(ink.name()));
            QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        }
    }

    // The search picture's lens is paper, its handle ink; at a pixel ratio of
    // four the picture is drawn at four times the size, as sharp as asked
    // for directly.
    void picturesAreSharpAtAnyScale() {
        const QColor ink(0xa0, 0x10, 0x10);
        const QIcon icon = Picture("search", ink);
        for (int size : {16, 24, 40, 96}) {
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.pixelColor(size * 10 / 24, size * 10 / 24), QColor(0xfb, 0xfa, 0xf5));
            QCOMPARE(image.pixelColor(size * 18 / 24, size * 18 / 24), ink);
        }
        const QPixmap scaled = icon.pixmap(QSize(16, 16), 4.0);
        QCOMPARE(scaled.size(), QSize(64, 64));
        QCOMPARE(scaled.devicePixelRatio(), 4.0);
        QImage direct = icon.pixmap(64, 64).toImage();
        QImage drawn = scaled.toImage();
        drawn.setDevicePixelRatio(1.0);
        QCOMPARE(drawn.convertToFormat(QImage::Format_ARGB32),
                 direct.convertToFormat(QImage::Format_ARGB32));
    }

    void disabledPicturesAreGreyed() {
        const QIcon icon = Picture("search", QColor(0xa0, 0x10, 0x10));
        const QImage normal = icon.pixmap(QSize(32, 32), QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), normal.size());
        QVERIFY(disabled.convertToFormat(QImage::Format_ARGB32) !=
                normal.convertToFormat(QImage::Format_ARGB32));
    }

    void unknownPictureIsNull() {
        QVERIFY(InkIcon(QStringLiteral(":/icons/panes/none.svg"), Qt::black).isNull());
    }

    // Every tab of the study pane shows its picture in the pane's text colour.
    void studyTabsShowTheirPictures() {
        QMainWindow form;
        TMainFormUi ui;
        ui.setupUi(&form);
        const QColor ink = ui.MainPages->palette().color(QPalette::WindowText);
        QCOMPARE(ui.MainPages->count(), 7);
        for (int i = 0; i < ui.MainPages->count(); ++i) {
            const QIcon icon = ui.MainPages->tabIcon(i);
            QVERIFY2(!icon.isNull(), qPrintable(ui.MainPages->tabToolTip(i)));
            QVERIFY2(HasColour(icon.pixmap(48, 48).toImage(), ink),
                     qPrintable(ui.MainPages->tabToolTip(i)));
        }
    }
};

QTEST_MAIN(InkIconTest)
#include "ink_icon_test.moc"

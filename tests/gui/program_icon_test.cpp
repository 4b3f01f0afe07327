// The window icon comes from the SVG that is installed for the desktop: it is
// there at every size, and it shows the book (its cover's colour in the middle,
// nothing in the corner outside the pages).
#include "ui/program_icon.h"

#include <QImage>
#include <QtTest>

class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void drawsTheBookAtEverySize() {
        const QIcon icon = ProgramIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 22, 24, 32, 48, 64, 128}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // The cover at (30, 44) of 64, below the cross; the top right
            // corner is outside the book.
            const QColor cover = image.pixelColor(size * 30 / 64, size * 44 / 64);
            QVERIFY2(cover.red() > 100 && cover.green() < 60 && cover.blue() < 60,
                     qPrintable(cover.name()));
            QCOMPARE(image.pixelColor(size - 1, 0).alpha(), 0);
        }
    }
};

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"

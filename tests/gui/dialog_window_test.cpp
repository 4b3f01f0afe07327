// Dialogs as windows: the font dialog's keys and choices, and dialogs that fit
// the screen they open on. Runs at a scale factor of 2 on the offscreen
// platform's screen (800 x 800), which leaves a screen of 400 x 400.

#include "app/main_form.h"
#include "dialogs/config_form.h"
#include "dialogs/font_dialog.h"
#include "support/program_fixture.h"
#include "ui/screen_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `action` on the modal window once exec() runs; a window that does not
// close is closed later so that a failing test ends.
void WhenModal(QObject* context, std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, context, [action] { action(QApplication::activeModalWidget()); });
    QTimer::singleShot(10000, context, [] {
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class DialogWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theScreenIsSmall() { QVERIFY(Area().width() <= 400 && Area().height() <= 400); }

    // Esc closes the font dialog as Cancel and Enter as OK wherever the focus
    // is, also in the font lists (which belong to a dialog of their own).
    void keysEndTheFontDialog_data() {
        QTest::addColumn<int>("focus"); // 0: family list, 1: size list, 2: character set
        QTest::addColumn<int>("key");
        QTest::newRow("Esc, family list") << 0 << int(Qt::Key_Escape);
        QTest::newRow("Esc, size list") << 1 << int(Qt::Key_Escape);
        QTest::newRow("Esc, character set") << 2 << int(Qt::Key_Escape);
        QTest::newRow("Enter, family list") << 0 << int(Qt::Key_Return);
        QTest::newRow("Enter, character set") << 2 << int(Qt::Key_Return);
    }
    void keysEndTheFontDialog() {
        QFETCH(int, focus);
        QFETCH(int, key);
        const bool ok = key == Qt::Key_Return;
        TFontChoice choice{QStringLiteral("Sans Serif"), 14, Qt::blue, 204};
        const TFontChoice before = choice;
        bool closedByKey = false;
        QWidget host;
        WhenModal(&host, [&](QWidget* modal) {
            auto* dialog = qobject_cast<TFontDialog*>(modal);
            QVERIFY(dialog);
            const QList<QListView*> lists = dialog->FontBox->findChildren<QListView*>();
            QVERIFY(lists.size() >= 2);
            QWidget* target = focus == 2 ? static_cast<QWidget*>(dialog->CharsetCB)
                                         : lists[focus == 0 ? 0 : lists.size() - 1];
            target->setFocus();
            if (ok)
                dialog->CharsetCB->setCurrentIndex(dialog->CharsetCB->findData(161));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target,
                            Qt::Key(key));
            closedByKey = !dialog->isVisible();
            if (dialog->isVisible())
                dialog->done(ok ? QDialog::Rejected : QDialog::Accepted); // the other way
        });
        QCOMPARE(TFontDialog::Ask(&host, QStringLiteral("Font"), choice, true, nullptr), ok);
        QVERIFY(closedByKey);
        QCOMPARE(choice.Charset, ok ? 161 : before.Charset);
        QCOMPARE(choice.Color, before.Color);
    }

    // The dialog offers what a font setting keeps: family, size (and colour
    // and character set), no style and no effects.
    void theFontDialogOffersWhatIsKept() {
        TFontDialog dialog(nullptr, true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        int lists = 0;
        for (QListView* list : dialog.FontBox->findChildren<QListView*>())
            lists += list->isVisible();
        QCOMPARE(lists, 2); // family and size
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            QVERIFY2(!box->isVisible(), qPrintable(box->text()));
        QVERIFY(dialog.CharsetCB->isVisible());
        QVERIFY(dialog.ColourButton->isVisible());
        dialog.SetChoice({QStringLiteral("Sans Serif"), 17, Qt::red, 161});
        const TFontChoice choice = dialog.Choice();
        QCOMPARE(choice.Size, 17);
        QCOMPARE(choice.Charset, 161);
        QCOMPARE(choice.Color, QColor(Qt::red));
    }

    // Where a window goes: it stays where it fits, else it is limited to the
    // area (less the frame) and centred on it, also on a screen that is not
    // the first.
    void fittedGeometry_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<QRect>("expected");
        const QRect area(0, 0, 1000, 700);
        QTest::newRow("fits where it is") << QSize(300, 200) << QRect(50, 60, 300, 200)
                                          << QMargins() << area << false << QRect(50, 60, 300, 200);
        QTest::newRow("fits, centred on request")
            << QSize(300, 200) << QRect(50, 60, 300, 200) << QMargins() << area << true
            << QRect(350, 250, 300, 200);
        QTest::newRow("off the area") << QSize(300, 200) << QRect(900, -50, 300, 200) << QMargins()
                                      << area << false << QRect(350, 250, 300, 200);
        QTest::newRow("too high, with a title bar")
            << QSize(600, 900) << QRect(0, 0, 600, 900) << QMargins(2, 30, 2, 2) << area << false
            << QRect(200, 30, 600, 668);
        QTest::newRow("too large, second screen below a panel")
            << QSize(2400, 1500) << QRect(0, 0, 2400, 1500) << QMargins()
            << QRect(1920, 40, 1280, 984) << false << QRect(1920, 40, 1280, 984);
    }
    void fittedGeometry() {
        QFETCH(QSize, size);
        QFETCH(QRect, current);
        QFETCH(QMargins, frame);
        QFETCH(QRect, area);
        QFETCH(bool, centre);
        QFETCH(QRect, expected);
        QCOMPARE(FittedGeometry(size, current, frame, area, centre), expected);
    }

    // The settings dialog, fixed in size and larger than this screen, opens
    // within it, centred, with its content scrolled and its buttons there.
    void theSettingsDialogFitsTheScreen() {
        Program program;
        auto form = Start(program);
        TConfigForm* dialog = form->ConfigForm.get();
        QRect shown;
        bool scrolls = false;
        QTimer::singleShot(0, dialog, [&] {
            shown = dialog->frameGeometry();
            const auto* scroll = dialog->findChild<QScrollArea*>();
            scrolls = scroll && scroll->isVisible() &&
                      scroll->widget()->isAncestorOf(dialog->Ui().OKButton);
            dialog->Ui().CancelButton->click();
        });
        form->ShowSettingsDialog(TConfigForm::ModulesPage);
        QVERIFY2(Area().contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(shown.x())
                                                        .arg(shown.y())
                                                        .arg(shown.width())
                                                        .arg(shown.height())));
        QVERIFY(qAbs(shown.center().x() - Area().center().x()) <= 1);
        QVERIFY(scrolls);
    }

    // Any dialog of the program, here the font dialog, is kept within the
    // screen when it is shown.
    void everyDialogFitsTheScreen() {
        Program program;
        auto form = Start(program);
        QRect shown;
        WhenModal(form.get(), [&](QWidget* modal) {
            QVERIFY(modal);
            shown = modal->frameGeometry();
            modal->close();
        });
        TFontChoice choice;
        TFontDialog::Ask(form.get(), QStringLiteral("Font"), choice, true, nullptr);
        QVERIFY(!shown.isEmpty());
        QVERIFY(Area().contains(shown));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    DialogWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "dialog_window_test.moc"

// Windows and dialogs on a small screen of high density: 1366 x 768 pixels at
// a scale factor of 2 (683 x 384 of Qt's pixels), on an X server of the test's
// own. Every top-level window the program opens fits the screen's free area.

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/shell/user_files.h"
#include "dialogs/config_form.h"
#include "dialogs/copyright.h"
#include "dialogs/font_dialog.h"
#include "dialogs/input.h"
#include "support/program_fixture.h"
#include "support/virtual_screen.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/prctl.h>

namespace {

bool OnVirtualScreen = false;

// The screen's free area. A window manager's frame of an odd number of
// device pixels is half a pixel of Qt's: its frame geometry may round up by one.
QRect Area() {
    return QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 0, 1, 1);
}

QString Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The top-level windows other than the main one, shown by `open` (a modal
// dialog's once the event loop runs in it), as name and frame; they are then
// closed.
QList<std::pair<QString, QRect>> Shown(const std::function<void()>& open) {
    QList<std::pair<QString, QRect>> shown;
    bool seen = false;
    QTimer::singleShot(200, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !qobject_cast<QMainWindow*>(window))
                shown.append(
                    {window->objectName() + QLatin1Char(' ') + window->metaObject()->className(),
                     window->frameGeometry()});
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!qobject_cast<QMainWindow*>(window))
                window->close();
        seen = true;
    });
    open();
    if (!QTest::qWaitFor([&] { return seen; }))
        return {};
    return shown;
}

} // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!OnVirtualScreen)
            QSKIP("needs Xvfb (installed by setup.sh)");
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(683, 384));
    }

    // The main window, at its first start (maximised, which no window manager
    // does here) and with a saved size larger than this screen.
    void theMainWindowFits_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("first start") << QStringList();
        QTest::newRow("saved on a larger screen") << QStringList{"[Main]",
                                                                 "MainFormWidth = 1800",
                                                                 "MainFormHeight = 1400",
                                                                 "MainFormLeft = 40",
                                                                 "MainFormTop = 30",
                                                                 "MainFormMaximized = 0"};
    }
    void theMainWindowFits() {
        QFETCH(QStringList, settings);
        Program program;
        if (!settings.isEmpty()) {
            StringList lines;
            for (const QString& line : settings)
                lines.push_back(line.toStdString());
            QVERIFY(
                WriteLines(UserFolderFor(program.Folder().toStdString()) + "lectorix.ini", lines));
        }
        auto form = Start(program);
        // The window manager's frame and maximising come after the showing.
        QTest::qWait(500);
        QVERIFY2(Area().contains(form->frameGeometry()), qPrintable(Text(form->frameGeometry())));
    }

    // The pictures the program draws itself (the window's icon, the side
    // panel's tabs, the pane toggle) have pixels for this density: none is a
    // small picture enlarged. (Those of the icon theme are the desktop's.)
    void theIconsAreSharp() {
        Program program;
        auto form = Start(program);
        const qreal density = form->devicePixelRatioF();
        QCOMPARE(density, 2.0);
        const TMainFormUi& ui = form->Ui();
        QList<std::tuple<QString, QIcon, QSize>> pictures{
            {QStringLiteral("window"), form->windowIcon(), QSize(32, 32)},
            {QStringLiteral("toggle"), ui.ToggleButton->icon(), ui.MainToolbar->iconSize()}};
        for (int tab = 0; tab < ui.MainPages->count(); ++tab)
            pictures.append({ui.MainPages->widget(tab)->objectName(), ui.MainPages->tabIcon(tab),
                             ui.MainPages->iconSize()});
        for (const auto& [name, icon, size] : pictures) {
            const QSize pixels = icon.pixmap(size, density).size();
            QVERIFY2(pixels == size * density,
                     qPrintable(name +
                                QStringLiteral(" %1x%2").arg(pixels.width()).arg(pixels.height())));
        }
    }

    // Every dialog the program opens, Qt's own among them.
    void everyDialogFits_data() {
        QTest::addColumn<int>("dialog");
        QTest::newRow("settings, modules") << 0;
        QTest::newRow("settings, other options") << 1;
        QTest::newRow("font") << 2;
        QTest::newRow("colour") << 3;
        QTest::newRow("input") << 4;
        QTest::newRow("file") << 5;
        QTest::newRow("copyright") << 6;
        QTest::newRow("message of many lines") << 7;
    }
    void everyDialogFits() {
        QFETCH(int, dialog);
        Program program;
        auto form = Start(program);
        const std::function<void()> open[] = {
            [&] { form->ShowSettingsDialog(TConfigForm::ModulesPage); },
            [&] { form->ShowSettingsDialog(TConfigForm::OtherOptionsPage); },
            [&] {
                TFontChoice choice;
                TFontDialog::Ask(form.get(), QStringLiteral("Font"), choice, true, nullptr);
            },
            [&] { QColorDialog::getColor(Qt::white, form.get()); },
            [&] {
                QString text;
                TInputForm::Ask(form.get(), QStringLiteral("Bookmark"), 0, text);
            },
            [&] {
                QFileDialog::getOpenFileName(form.get(), QStringLiteral("Open"), program.Folder(),
                                             QString(), nullptr, QFileDialog::DontUseNativeDialog);
            },
            [&] {
                TCopyrightForm copyright(form.get());
                copyright.exec();
            },
            [&] {
                QMessageBox::information(form.get(), QStringLiteral("Lectorix"),
                                         QStringLiteral("A line of the message\n").repeated(40));
            },
        };
        const auto shown = Shown(open[dialog]);
        QVERIFY(!shown.isEmpty());
        for (const auto& [name, frame] : shown)
            QVERIFY2(Area().contains(frame), qPrintable(name + QLatin1Char(' ') + Text(frame)));
    }
};

int main(int argc, char** argv) {
    TVirtualScreen screen;
    QTemporaryDir scratch;
    QProcess windowManager;
    if (screen.Start(QStringLiteral("1366x768x24"))) {
        OnVirtualScreen = true;
        qputenv("DISPLAY", screen.Name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        // A window manager, as on a desktop: it maximises and frames windows.
        const QString jwm = QStandardPaths::findExecutable(QStringLiteral("jwm"));
        QFile rc(scratch.filePath(QStringLiteral("jwmrc")));
        if (!jwm.isEmpty() && rc.open(QIODevice::WriteOnly)) {
            rc.write("<?xml version=\"1.0\"?>\n<JWM></JWM>\n");
            rc.close();
            // It ends with the test, also with one that crashes.
            windowManager.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
            windowManager.start(jwm, {QStringLiteral("-f"), rc.fileName()});
            windowManager.waitForStarted();
        }
    }
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HighDensityTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    const int status = QTest::qExec(&test, argc, argv);
    windowManager.terminate();
    windowManager.waitForFinished(3000);
    return status;
}

#include "high_density_test.moc"

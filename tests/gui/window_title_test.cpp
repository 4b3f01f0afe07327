// The program's real window under an X server: its title is exactly the one
// the language file gives (the X11 platform adds nothing to it).
#include "support/gui_test_support.h"
#include "support/virtual_screen.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>


class WindowTitleTest : public QObject {
    Q_OBJECT

private slots:
    void titleIsTheLanguageFilesCaption() {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        TVirtualScreen screen;
        if (xdotool.isEmpty() || !screen.Start())
            QSKIP("needs Xvfb and xdotool (installed by setup.sh)");

        QTemporaryDir folder;
        const QString caption = QString::fromUtf8("Lectorix — тест");
        WriteFile(folder, "english.lng", "MainForm.Caption = " + Cp1251(caption) + "\r\n");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), screen.Name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LECTORIX_PROGRAM_FOLDER"), folder.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(LECTORIX_BINARY), {});
        QVERIFY(program.waitForStarted());

        QStringList titles;
        for (int wait = 0; wait < 100 && !titles.contains(caption); ++wait) {
            QTest::qWait(100);
            titles.clear();
            const QString windows = Run(
                xdotool, {"search", "--pid", QString::number(program.processId())}, screen.Name());
            for (const QString& window : windows.split('\n', Qt::SkipEmptyParts))
                titles << Run(xdotool, {"getwindowname", window}, screen.Name());
        }
        program.kill();
        program.waitForFinished();
        QVERIFY2(titles.contains(caption), qPrintable(titles.join(" | ")));
    }
};

QTEST_MAIN(WindowTitleTest)
#include "window_title_test.moc"

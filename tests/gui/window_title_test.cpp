// The program's real window under an X server: its title is exactly the one
// the language file gives (the X11 platform adds nothing to it).
#include "support/gui_test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A virtual X server on a free display, stopped with the object.
class TVirtualScreen {
public:
    // Returns false when Xvfb is missing or no display could be started. Name() is meaningful only
    // after true.
    bool Start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        // The process number spreads the starting point over 60 to 79, so parallel runs rarely
        // compete: process 12345 begins at 65. The search goes up to 119.
        for (int display = 60 + QCoreApplication::applicationPid() % 20; display < 120; ++display) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
                continue;
            process_.start(xvfb, {QStringLiteral(":%1").arg(display), QStringLiteral("-nolisten"),
                                  QStringLiteral("tcp"), QStringLiteral("-screen"),
                                  QStringLiteral("0"), QStringLiteral("1024x768x24")});
            process_.waitForStarted();
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
            // Waits about five seconds at most for the socket, and gives up at once if the server
            // quits, for example because another one took the number meanwhile.
            for (int wait = 0; wait < 50 && process_.state() == QProcess::Running; ++wait) {
                if (QFile::exists(socket)) {
                    name_ = QStringLiteral(":%1").arg(display);
                    return true;
                }
                QTest::qWait(100);
            }
            // The same QProcess serves the next attempt, and it can be started again only after
            // the old server has ended.
            process_.kill();
            process_.waitForFinished();
        }
        return false;
    }
    ~TVirtualScreen() {
        // A polite end lets the server remove its lock and socket files, which Start looks at.
        process_.terminate();
        process_.waitForFinished(3000);
    }
    const QString& Name() const { return name_; }

private:
    QProcess process_;
    QString name_;
};

// A program that fails or prints nothing gives an empty string, which the caller treats as no
// windows yet.
QString Run(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class WindowTitleTest : public QObject {
    Q_OBJECT

private slots:
    void titleIsTheLanguageFilesCaption() {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        TVirtualScreen screen;
        // The server is not started at all when xdotool is absent.
        if (xdotool.isEmpty() || !screen.Start())
            QSKIP("needs Xvfb and xdotool (installed by setup.sh)");

        QTemporaryDir folder;
        // The dash and the Cyrillic letters show that the language file is decoded from code page
        // 1251.
        const QString caption = QString::fromUtf8("Lectorix — тест");
        WriteFile(folder, "english.lng", "MainForm.Caption = " + Cp1251(caption) + "\r\n");
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), screen.Name());
        // The title has to pass through the X11 platform plugin, so a platform inherited from the
        // environment is overridden.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("LECTORIX_PROGRAM_FOLDER"), folder.path());
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(LECTORIX_BINARY), {});
        QVERIFY(program.waitForStarted());

        QStringList titles;
        // The window may appear late or change its title, so it is polled. Clearing the list
        // leaves only the last round for the failure message.
        for (int wait = 0; wait < 100 && !titles.contains(caption); ++wait) {
            QTest::qWait(100);
            titles.clear();
            const QString windows = Run(
                xdotool, {"search", "--pid", QString::number(program.processId())}, screen.Name());
            // One process can own several windows. One whole title equal to the caption is enough;
            // a title with anything added does not match.
            for (const QString& window : windows.split('\n', Qt::SkipEmptyParts))
                titles << Run(xdotool, {"getwindowname", window}, screen.Name());
        }
        // Ended before the check, because a failing check leaves the function at once.
        program.kill();
        program.waitForFinished();
        QVERIFY2(titles.contains(caption), qPrintable(titles.join(" | ")));
    }
};

QTEST_MAIN(WindowTitleTest)
#include "window_title_test.moc"

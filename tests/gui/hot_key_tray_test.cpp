// The program's real window under an X server with a tray host: the system-wide
// hot key, sent through XTest, minimises the active program into the tray and
// brings it back while another window has the focus; the key not chosen does
// nothing.
#include "app/user_files.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "support/virtual_screen.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

class TClients {
public:
    explicit TClients(QString display) : display_(std::move(display)) {}
    ~TClients() {
        for (QProcess* process : processes_) {
            process->kill();
            process->waitForFinished();
            delete process;
        }
    }
    QProcess* Start(const QString& program, const QStringList& arguments,
                    const QString& programFolder = QString()) {
        auto* process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (!programFolder.isEmpty())
            environment.insert(QStringLiteral("LECTORIX_PROGRAM_FOLDER"), programFolder);
        process->setProcessEnvironment(environment);
        process->start(program, arguments);
        processes_ << process;
        return process;
    }

private:
    QString display_;
    QList<QProcess*> processes_;
};

} // namespace

class HotKeyTrayTest : public QObject {
    Q_OBJECT

private slots:
    void hotKeyHidesIntoTheTrayAndBringsBack() {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        TVirtualScreen screen;
        if (xdotool.isEmpty() || trayer.isEmpty() || !screen.Start())
            QSKIP("needs Xvfb, xdotool and trayer (installed by setup.sh)");
        const QString display = screen.Name();
        auto x = [&](const QStringList& arguments) { return Run(xdotool, arguments, display); };

        TClients clients(display);
        clients.Start(trayer, {QStringLiteral("--edge"), QStringLiteral("bottom")});
        QString tray;
        for (int wait = 0; wait < 50 && tray.isEmpty(); ++wait) {
            QTest::qWait(100);
            tray = x({"search", "--class", "trayer"}).section('\n', 0, 0);
        }
        QVERIFY2(!tray.isEmpty(), "the tray host did not start");

        Program program;
        QVERIFY(WriteLines(UserFolderFor(program.Folder().toStdString()) + "lectorix.ini",
                           {"MinimizeToTray = 1", "ConfigFormHotKeyChoiceItemIndex = 1"}));
        QProcess* lectorix = clients.Start(QStringLiteral(LECTORIX_PROGRAM), {}, program.Folder());
        QVERIFY(lectorix->waitForStarted());
        const QString pid = QString::number(lectorix->processId());
        auto visibleWindow = [&] {
            return x({"search", "--onlyvisible", "--pid", pid}).section('\n', 0, 0);
        };
        QString window;
        for (int wait = 0; wait < 100 && window.isEmpty(); ++wait) {
            QTest::qWait(100);
            window = visibleWindow();
        }
        QVERIFY2(!window.isEmpty(), "the program's window did not appear");

        x({"windowfocus", "--sync", window});
        QTest::qWait(300);
        x({"key", "super+b"}); // registered, but not the key chosen
        QTest::qWait(500);
        QVERIFY(!visibleWindow().isEmpty());

        x({"key", "ctrl+alt+b"});
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindow().isEmpty(), 5000);

        x({"windowfocus", tray});
        QTest::qWait(300);
        x({"key", "ctrl+alt+b"});
        QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow().isEmpty(), 5000);
    }
};

QTEST_MAIN(HotKeyTrayTest)
#include "hot_key_tray_test.moc"

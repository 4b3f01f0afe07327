// The program's real window under an X server with a window manager and a tray
// host: the system-wide hot key, sent through XTest while another window has
// the focus, and a click on the tray icon, as a user meets them.
#include "app/shell/user_files.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "support/virtual_screen.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Programs started on the virtual screen, killed with the object.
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
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, arguments);
        processes_ << process;
        return process;
    }

private:
    QString display_;
    QList<QProcess*> processes_;
};

QStringList Lines(const QString& text) {
    return text.split('\n', Qt::SkipEmptyParts);
}

// A virtual screen with a window manager, a tray host and another program's
// window, and the program started on it with the given settings.
class TDesktop {
public:
    bool Start(const StringList& settings) {
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        const QString jwm = QStandardPaths::findExecutable(QStringLiteral("jwm"));
        const QString xmessage = QStandardPaths::findExecutable(QStringLiteral("xmessage"));
        if (xdotool_.isEmpty() || trayer.isEmpty() || jwm.isEmpty() || xmessage.isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty() || !screen_.Start())
            return false;
        clients_ = std::make_unique<TClients>(screen_.Name());
        WriteFile(scratch_, "jwmrc", "<?xml version=\"1.0\"?>\n<JWM></JWM>\n");
        clients_->Start(jwm, {QStringLiteral("-f"), scratch_.filePath("jwmrc")});
        clients_->Start(trayer, {QStringLiteral("--edge"), QStringLiteral("bottom")});
        clients_->Start(xmessage, {"-geometry", "+600+100", "another program"});
        for (int wait = 0; wait < 100 && Other().isEmpty(); ++wait)
            QTest::qWait(100);

        if (!WriteLines(UserFolderFor(program_.Folder().toStdString()) + "lectorix.ini", settings))
            return false;
        QProcess* lectorix =
            clients_->Start(QStringLiteral(LECTORIX_PROGRAM), {}, program_.Folder());
        if (!lectorix->waitForStarted())
            return false;
        pid_ = QString::number(lectorix->processId());
        window_ = MainWindowOf(pid_);
        return !window_.isEmpty() && !Other().isEmpty();
    }

    // The main window of the program `pid` once it is shown: its visible
    // window at least 600 pixels wide (the splash is narrower, the tray icon
    // smaller).
    QString MainWindowOf(const QString& pid) {
        for (int wait = 0; wait < 200; ++wait) {
            for (const QString& window : Lines(X({"search", "--onlyvisible", "--pid", pid}))) {
                const QString geometry = X({"getwindowgeometry", "--shell", window});
                for (const QString& line : Lines(geometry))
                    if (line.startsWith(QStringLiteral("WIDTH=")) && line.mid(6).toInt() >= 600)
                        return window;
            }
            QTest::qWait(100);
        }
        return QString();
    }

    QString X(const QStringList& arguments) { return Run(xdotool_, arguments, screen_.Name()); }
    QStringList VisibleWindows() { return Lines(X({"search", "--onlyvisible", "--pid", pid_})); }
    const QString& Window() const { return window_; }
    QString Other() { return Lines(X({"search", "--name", "^xmessage$"})).value(0); }
    bool Shown() { return VisibleWindows().contains(window_); }
    // While the window waits in the tray, the program's other visible window
    // is the icon inside the tray host.
    QString TrayIcon() {
        QStringList windows = VisibleWindows();
        windows.removeAll(window_);
        return windows.value(0);
    }
    QString ActiveWindow() { return X({"getactivewindow"}); }
    // The window manager holds the window maximised.
    bool Maximised() {
        const QString state =
            Run(QStringLiteral("xprop"), {"-id", window_, "_NET_WM_STATE"}, screen_.Name());
        return state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
               state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }
    bool Activate(const QString& window) {
        X({"windowactivate", "--sync", window});
        for (int wait = 0; wait < 50 && ActiveWindow() != window; ++wait)
            QTest::qWait(100);
        // Time for the program to learn of the change: Qt waits a moment
        // before it believes a focus-out.
        QTest::qWait(1000);
        return ActiveWindow() == window;
    }
    void Key(const QString& keys) { X({"key", keys}); }

    // A second copy of the program on a folder of its own: the hot keys are
    // the first one's.
    QProcess* StartSecond() {
        second_ = std::make_unique<Program>();
        return clients_->Start(QStringLiteral(LECTORIX_PROGRAM), {}, second_->Folder());
    }

private:
    TVirtualScreen screen_;
    QTemporaryDir scratch_;
    Program program_;
    std::unique_ptr<Program> second_;
    std::unique_ptr<TClients> clients_;
    QString xdotool_;
    QString pid_;
    QString window_;
};

const char* const kSkip =
    "needs Xvfb, xdotool, xprop, trayer, jwm and xmessage (installed by setup.sh)";

} // namespace

class HotKeyTrayTest : public QObject {
    Q_OBJECT

private slots:
    void minimiseToTrayOn() {
        TDesktop desktop;
        // The hot key chosen is Ctrl+Alt+B.
        if (!desktop.Start({"MinimizeToTray = 1", "ConfigFormHotKeyChoiceItemIndex = 1"}))
            QSKIP(kSkip);
        const QString window = desktop.Window();

        // Active: the key not chosen does nothing; the chosen one minimises,
        // which with minimise-to-tray on hides the window behind an icon.
        QVERIFY(desktop.Activate(window));
        desktop.Key("super+b");
        QTest::qWait(500);
        QVERIFY(desktop.Shown());
        QCOMPARE(desktop.ActiveWindow(), window);
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.TrayIcon().isEmpty(), 5000);

        // In the tray, with another program active: the hot key shows the
        // window in front and the icon stays.
        QVERIFY(desktop.Activate(desktop.Other()));
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, 5000);
        QVERIFY(!desktop.TrayIcon().isEmpty());

        // Shown but not active: the hot key brings it to the front.
        QVERIFY(desktop.Activate(desktop.Other()));
        desktop.Key("ctrl+alt+b");
        QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, 5000);

        // Back into the tray; a click on the icon shows the window and
        // removes the icon.
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), 5000);
        const QString icon = desktop.TrayIcon();
        QVERIFY(!icon.isEmpty());
        desktop.X({"mousemove", "--window", icon, "5", "5", "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.TrayIcon().isEmpty(), 5000);

        // Minimised by the window manager, the window goes into the tray too.
        desktop.X({"windowminimize", window});
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.TrayIcon().isEmpty(), 5000);
    }

    void minimiseToTrayOff() {
        TDesktop desktop;
        // Win+B, a window that is not maximised: 700 x 500 at 10, 10 on the
        // 1024 x 768 screen, in the settings file's screen units.
        if (!desktop.Start({"MinimizeToTray = 0", "ConfigFormHotKeyChoiceItemIndex = 0",
                            "MainFormWidth = 17500", "MainFormHeight = 142188",
                            "MainFormLeft = 250", "MainFormTop = 2844"}))
            QSKIP(kSkip);
        const QString window = desktop.Window();

        // Active: the hot key minimises it (no icon); pressed again while
        // another program is active, it brings the window back in front.
        QVERIFY(desktop.Activate(window));
        desktop.Key("ctrl+alt+b");
        QTest::qWait(500);
        QVERIFY(desktop.Shown());
        desktop.Key("super+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), 5000);
        QVERIFY(desktop.TrayIcon().isEmpty());
        QVERIFY(desktop.Activate(desktop.Other()));
        desktop.Key("super+b");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, 5000);

        // Another program holding both combinations (here a second copy):
        // the second copy runs without them and says so, the first keeps them.
        QProcess* second = desktop.StartSecond();
        QTRY_VERIFY_WITH_TIMEOUT(second->bytesAvailable() > 0 &&
                                     QString::fromUtf8(second->peek(1 << 16))
                                         .contains(QStringLiteral("hot key 1 is held")),
                                 20000);
        const QString said = QString::fromUtf8(second->readAll());
        QVERIFY2(said.contains(QStringLiteral("hot key 0 is held by another program")),
                 qPrintable(said));
        // Its window, once shown, takes the focus; the first one's is taken back.
        QVERIFY(!desktop.MainWindowOf(QString::number(second->processId())).isEmpty());
        QVERIFY(desktop.Activate(window));
        desktop.Key("super+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), 5000);
        QCOMPARE(second->state(), QProcess::Running);
    }

    // A first start opens maximised. Without minimise-to-tray, Esc and the hot
    // key minimise the window all the same, and the hot key brings it back
    // maximised.
    void aMaximisedWindowMinimises() {
        TDesktop desktop;
        if (!desktop.Start({"MinimizeToTray = 0", "ConfigFormHotKeyChoiceItemIndex = 1"}))
            QSKIP(kSkip);
        const QString window = desktop.Window();
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Maximised(), 5000);

        QVERIFY(desktop.Activate(window));
        desktop.Key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), 5000);
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Maximised(), 5000);

        QVERIFY(desktop.Activate(window));
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), 5000);
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Maximised(), 5000);

        // Shown again by the window manager, as a click in its task list does.
        QVERIFY(desktop.Activate(window));
        desktop.Key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), 5000);
        desktop.X({"windowactivate", window});
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Maximised(), 5000);
    }
};

QTEST_MAIN(HotKeyTrayTest)
#include "hot_key_tray_test.moc"

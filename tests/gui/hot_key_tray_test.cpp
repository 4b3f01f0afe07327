// The program's real window under an X server with a window manager and a tray
// host: the system-wide hot key, sent through XTest while another window has
// the focus, and a click on the tray icon, as a user meets them.
#include "app/shell/user_files.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "support/virtual_screen.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#ifdef LECTORIX_TEST_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <memory>

namespace {

// Every wait below is for an event or a state, polled until it comes; this
// limit only ends a test whose program has hung, and is far beyond what a slow
// or loaded machine needs. A failed QTRY waits three times as long before it
// reports, which must stay within QtTest's five minutes for a test function.
constexpr int kPatience = 60000;

template <typename Condition>
bool WaitFor(Condition condition) {
    const QDeadlineTimer deadline(kPatience);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

// Some client of `display` owns the selection `name`.
bool SelectionOwned(const QString& display, const char* name) {
#ifdef LECTORIX_TEST_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
                connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
            owned = owner && owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
            std::free(atom);
        }
    }
    xcb_disconnect(connection);
    return owned;
#else
    (void)display;
    (void)name;
    return true;
#endif
}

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
        process->waitForStarted(kPatience);
        processes_ << process;
        return process;
    }

    // What each program has printed, and whether it has ended: what tells why
    // a desktop did not come up.
    QString Report() const {
        QString report;
        for (QProcess* process : processes_)
            report += QStringLiteral("%1 (%2): %3\n")
                          .arg(process->program(),
                               process->state() == QProcess::NotRunning
                                   ? QStringLiteral("ended %1").arg(process->exitCode())
                                   : QStringLiteral("running"),
                               QString::fromLocal8Bit(process->peek(1 << 16)));
        return report;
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
    // The programs the desktop is made of are installed.
    static bool Installed() {
        for (const char* program : {"Xvfb", "xdotool", "xprop", "trayer", "jwm", "xmessage"})
            if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
                return false;
        return true;
    }

    bool Start(const StringList& settings) {
        const bool started = StartClients(settings);
        if (!started && clients_)
            qWarning("the desktop did not come up:\n%s", qPrintable(clients_->Report()));
        return started;
    }

    bool StartClients(const StringList& settings) {
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        const QString jwm = QStandardPaths::findExecutable(QStringLiteral("jwm"));
        const QString xmessage = QStandardPaths::findExecutable(QStringLiteral("xmessage"));
        if (!screen_.Start())
            return false;
        clients_ = std::make_unique<TClients>(screen_.Name());
        WriteFile(scratch_, "jwmrc", "<?xml version=\"1.0\"?>\n<JWM></JWM>\n");
        // Each part of the desktop is in place before the next one needs it:
        // the window manager before windows are mapped, the tray host before
        // the program looks for one.
        clients_->Start(jwm, {QStringLiteral("-f"), scratch_.filePath("jwmrc")});
        if (!WaitFor([this] { return WindowManagerRuns(); }))
            return false;
        clients_->Start(trayer, {QStringLiteral("--edge"), QStringLiteral("bottom")});
        if (!WaitFor([this] { return SelectionOwned(screen_.Name(), "_NET_SYSTEM_TRAY_S0"); }))
            return false;
        clients_->Start(xmessage, {"-geometry", "+600+100", "another program"});
        if (!WaitFor([this] { return !Other().isEmpty(); }))
            return false;

        if (!WriteLines(UserFolderFor(program_.Folder().toStdString()) + "lectorix.ini", settings))
            return false;
        QProcess* lectorix =
            clients_->Start(QStringLiteral(LECTORIX_PROGRAM), {}, program_.Folder());
        if (lectorix->state() != QProcess::Running)
            return false;
        pid_ = QString::number(lectorix->processId());
        window_ = MainWindowOf(pid_);
        return !window_.isEmpty();
    }

    // The window manager has said it runs (_NET_SUPPORTING_WM_CHECK).
    bool WindowManagerRuns() {
        return Run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}, screen_.Name())
            .contains(QStringLiteral("window id"));
    }

    // The main window of the program `pid` once it is shown: its visible
    // window at least 600 pixels wide (the splash is narrower, the tray icon
    // smaller).
    QString MainWindowOf(const QString& pid) {
        QString found;
        WaitFor([&] {
            for (const QString& window : Lines(X({"search", "--onlyvisible", "--pid", pid}))) {
                const QString geometry = X({"getwindowgeometry", "--shell", window});
                for (const QString& line : Lines(geometry))
                    if (line.startsWith(QStringLiteral("WIDTH=")) && line.mid(6).toInt() >= 600)
                        found = window;
            }
            return !found.isEmpty();
        });
        return found;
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
    // Once the window manager has `window` in front and the X server sends
    // keys to it, a key pressed next finds it there: the program learns of the
    // focus before the key, and asks the window manager which window is in
    // front when a hot key comes.
    bool Activate(const QString& window) {
        X({"windowactivate", "--sync", window});
        return WaitFor([&] { return ActiveWindow() == window && X({"getwindowfocus"}) == window; });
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
        if (!TDesktop::Installed())
            QSKIP(kSkip);
        QVERIFY(desktop.Start({"MinimizeToTray = 1", "ConfigFormHotKeyChoiceItemIndex = 1"}));
        const QString window = desktop.Window();

        // Active: the key not chosen does nothing; the chosen one minimises,
        // which with minimise-to-tray on hides the window behind an icon.
        QVERIFY(desktop.Activate(window));
        desktop.Key("super+b");
        QTest::qWait(500);
        QVERIFY(desktop.Shown());
        QCOMPARE(desktop.ActiveWindow(), window);
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.TrayIcon().isEmpty(), kPatience);

        // In the tray, with another program active: the hot key shows the
        // window in front and the icon stays.
        QVERIFY(desktop.Activate(desktop.Other()));
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, kPatience);
        QVERIFY(!desktop.TrayIcon().isEmpty());

        // Shown but not active: the hot key brings it to the front.
        QVERIFY(desktop.Activate(desktop.Other()));
        desktop.Key("ctrl+alt+b");
        QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, kPatience);

        // Back into the tray; a click on the icon shows the window and
        // removes the icon.
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), kPatience);
        const QString icon = desktop.TrayIcon();
        QVERIFY(!icon.isEmpty());
        desktop.X({"mousemove", "--window", icon, "5", "5", "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.TrayIcon().isEmpty(), kPatience);

        // Minimised by the window manager, the window goes into the tray too.
        desktop.X({"windowminimize", window});
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.TrayIcon().isEmpty(), kPatience);
    }

    void minimiseToTrayOff() {
        TDesktop desktop;
        // Win+B, a window that is not maximised: 700 x 500 at 10, 10 on the
        // 1024 x 768 screen, in the settings file's screen units.
        if (!TDesktop::Installed())
            QSKIP(kSkip);
        QVERIFY(desktop.Start({"MinimizeToTray = 0", "ConfigFormHotKeyChoiceItemIndex = 0",
                               "MainFormWidth = 17500", "MainFormHeight = 142188",
                               "MainFormLeft = 250", "MainFormTop = 2844"}));
        const QString window = desktop.Window();

        // Active: the hot key minimises it (no icon); pressed again while
        // another program is active, it brings the window back in front.
        QVERIFY(desktop.Activate(window));
        desktop.Key("ctrl+alt+b");
        QTest::qWait(500);
        QVERIFY(desktop.Shown());
        desktop.Key("super+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), kPatience);
        QVERIFY(desktop.TrayIcon().isEmpty());
        QVERIFY(desktop.Activate(desktop.Other()));
        desktop.Key("super+b");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, kPatience);

        // Another program holding both combinations (here a second copy):
        // the second copy runs without them and says so, the first keeps them.
        QProcess* second = desktop.StartSecond();
        QTRY_VERIFY_WITH_TIMEOUT(second->bytesAvailable() > 0 &&
                                     QString::fromUtf8(second->peek(1 << 16))
                                         .contains(QStringLiteral("hot key 1 is held")),
                                 kPatience);
        const QString said = QString::fromUtf8(second->readAll());
        QVERIFY2(said.contains(QStringLiteral("hot key 0 is held by another program")),
                 qPrintable(said));
        // Its window, once shown, takes the focus; the first one's is taken back.
        QVERIFY(!desktop.MainWindowOf(QString::number(second->processId())).isEmpty());
        QVERIFY(desktop.Activate(window));
        desktop.Key("super+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), kPatience);
        QCOMPARE(second->state(), QProcess::Running);
    }

    // A first start opens maximised. Without minimise-to-tray, Esc and the hot
    // key minimise the window all the same, and the hot key brings it back
    // maximised.
    void aMaximisedWindowMinimises() {
        TDesktop desktop;
        if (!TDesktop::Installed())
            QSKIP(kSkip);
        QVERIFY(desktop.Start({"MinimizeToTray = 0", "ConfigFormHotKeyChoiceItemIndex = 1"}));
        const QString window = desktop.Window();
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Maximised(), kPatience);

        QVERIFY(desktop.Activate(window));
        desktop.Key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), kPatience);
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Maximised(), kPatience);

        QVERIFY(desktop.Activate(window));
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), kPatience);
        desktop.Key("ctrl+alt+b");
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Maximised(), kPatience);

        // Shown again by the window manager, as a click in its task list does.
        QVERIFY(desktop.Activate(window));
        desktop.Key("Escape");
        QTRY_VERIFY_WITH_TIMEOUT(!desktop.Shown(), kPatience);
        desktop.X({"windowactivate", window});
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Shown(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.Maximised(), kPatience);
    }
};

QTEST_MAIN(HotKeyTrayTest)
#include "hot_key_tray_test.moc"

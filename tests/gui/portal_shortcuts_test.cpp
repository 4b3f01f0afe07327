// System-wide keys through the desktop portal, against a fake portal on a
// private session bus that the test starts: a portal that binds the keys, one
// that errs, refuses or never answers, and none at all; then what the
// settings dialog and the first minimising say on such a desktop.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/shell/settings.h"
#include "app/shell/user_files.h"
#include "dialogs/config_form.h"
#include "platform/portal_shortcuts.h"
#include "platform/system_hot_key.h"
#include "support/private_bus.h"
#include "support/program_fixture.h"
#include "ui/widgets.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The fake claims the portal's real bus name, object path and interface, so the program's ordinary
// calls reach it as soon as it is given a connection to the private bus.
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// How the fake portal behaves.
enum class TMode { Binds, Errs, Silent, RefusesSession, RefusesKeys, NoSession, Absent };

// The portal's global shortcuts as a desktop offers them, answering as `mode`
// says.
class TFakePortal : public QDBusVirtualObject {
public:
    // An absent portal returns before anything is registered, so nobody on the bus owns the
    // service name. Otherwise the object goes up before the name, so that a caller who sees the
    // name also finds the object behind it.
    TFakePortal(QDBusConnection bus, TMode mode) : bus_(std::move(bus)), mode_(mode) {
        RegisterPortalShortcutTypes();
        if (mode_ == TMode::Absent)
            return;
        bus_.registerVirtualObject(kPath, this);
        bus_.registerService(kService);
    }

    QString introspect(const QString&) const override { return QString(); }

    // Returning true tells QtDBus that the message is dealt with; returning false makes QtDBus
    // send an error reply itself.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.interface() != kInterface)
            return false;
        const QList<QVariant> arguments = message.arguments();
        // The call is claimed but gets no reply, so the caller's own time limit has to end the
        // wait. Returning false here would send an error and turn this into the case of a portal
        // that errs.
        if (mode_ == TMode::Silent)
            return true;
        if (mode_ == TMode::Errs) {
            bus_.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.Failed"),
                                               QStringLiteral("no backend")));
            return true;
        }
        if (message.member() == QLatin1String("CreateSession")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(0));
            // The session's path is built from the caller's bus name and the token it sent: caller
            // ":1.5" with token "abc" gives "/org/freedesktop/portal/desktop/session/1_5/abc". It
            // is kept because Press sends it with each key by default.
            session_ = kPath + QStringLiteral("/session/") + Sender(message) + QLatin1Char('/') +
                       options.value(QStringLiteral("session_handle_token")).toString();
            QVariantMap results{{QStringLiteral("session_handle"), session_}};
            // The outcome still says success, but the handle is a number instead of a path, so a
            // program that looks at the response code alone would take this for a session.
            if (mode_ == TMode::NoSession)
                results = {{QStringLiteral("session_handle"), 7}};
            Answer(message, options, mode_ == TMode::RefusesSession ? 2 : 0, results);
            return true;
        }
        if (message.member() == QLatin1String("BindShortcuts")) {
            // The call carries the session, the shortcuts, a parent window and the options, in
            // that order; hence the indexes 1 here and 3 for the options below.
            const auto shortcuts = qdbus_cast<QList<TPortalShortcut>>(arguments.value(1));
            QList<TPortalShortcut> bound;
            for (const TPortalShortcut& shortcut : shortcuts) {
                // The wanted trigger is noted before the outcome is chosen, so Triggers() lists
                // the keys asked for, in the order of the request, even when they are then
                // refused.
                triggers_
                    << shortcut.Properties.value(QStringLiteral("preferred_trigger")).toString();
                bound.push_back(
                    {shortcut.Id,
                     {{QStringLiteral("trigger_description"),
                       QStringLiteral("Press ") +
                           shortcut.Properties.value(QStringLiteral("preferred_trigger"))
                               .toString()}}});
            }
            Answer(message, qdbus_cast<QVariantMap>(arguments.value(3)),
                   mode_ == TMode::RefusesKeys ? 1 : 0,
                   {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
            return true;
        }
        return false;
    }

    // A press of the key `id`.
    void Press(const QString& id, const QString& session = QString()) {
        // Sends the signal whether or not any key was bound, which lets the test press keys in
        // every mode and see that the program ignores them without a bound session. An empty
        // `session` stands for the session created last.
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(session.isEmpty() ? session_ : session)) << id
               << qulonglong(0) << QVariantMap();
        bus_.send(signal);
    }

    const QStringList& Triggers() const { return triggers_; }

private:
    // Turns a unique bus name into a path element: ":1.42" loses its colon and becomes "1_42",
    // since neither a colon nor a dot may stand in an object path.
    static QString Sender(const QDBusMessage& message) {
        QString sender = message.service().mid(1);
        return sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    }

    // The request's path in the reply, and its outcome as its Response signal.
    void Answer(const QDBusMessage& message, const QVariantMap& options, uint response,
                const QVariantMap& results) {
        // The path follows from the caller's name and its token, so the caller can work it out
        // beforehand. That matters because the Response signal leaves right behind the reply: a
        // listener that subscribes only after reading the reply may miss it.
        const QString request = kPath + QStringLiteral("/request/") + Sender(message) +
                                QLatin1Char('/') +
                                options.value(QStringLiteral("handle_token")).toString();
        bus_.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        bus_.send(signal);
    }

    QDBusConnection bus_;
    TMode mode_;
    // A well-formed path even before a session is created, so that Press can send a valid signal
    // in the modes that never get as far as CreateSession.
    QString session_ = kPath + QStringLiteral("/session/none");
    QStringList triggers_;
};

constexpr int kTimeLimit = 300; // ms the program waits for each answer

} // namespace

class PortalShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever the portal does, the request ends bound or unavailable, the
    // event loop running meanwhile; only a bound session fires keys.
    void thePortalsAnswer_data() {
        // The mode travels through the table as an int and is cast back where the fake portal is
        // built, so the enum needs no metatype of its own.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("binds");
        QTest::newRow("binds") << int(TMode::Binds) << true;
        QTest::newRow("errs") << int(TMode::Errs) << false;
        QTest::newRow("never answers") << int(TMode::Silent) << false;
        QTest::newRow("refuses a session") << int(TMode::RefusesSession) << false;
        QTest::newRow("the user refuses the keys") << int(TMode::RefusesKeys) << false;
        QTest::newRow("answers with a number for a session") << int(TMode::NoSession) << false;
        QTest::newRow("no portal") << int(TMode::Absent) << false;
    }
    void thePortalsAnswer() {
        QFETCH(int, mode);
        QFETCH(bool, binds);
        // Nothing the portal answers makes Qt complain of what the program sends.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        TPrivateBus bus;
        if (!bus.Start())
            QSKIP("needs dbus-daemon (installed by setup.sh)");
        // The portal and the program use separate connections but share this thread. The fake
        // answers from the same event loop, so a program that blocked while waiting would never
        // see its answer.
        TFakePortal portal(bus.Connect(QStringLiteral("portal")), TMode(mode));
        TSystemHotKey keys;
        // The numbers 0 and 1 come back in the ids "show-window-0" and "show-window-1" pressed
        // below. Both keys are registered before AskDesktop, which passes them on to the portal.
        keys.Register(0, TSystemHotKey::Super, 'b');
        keys.Register(1, TSystemHotKey::Control | TSystemHotKey::Alt, 'b');
        QList<int> pressed;
        connect(&keys, &TSystemHotKey::HotKey, this, [&](int number) { pressed << number; });
        keys.AskDesktop(bus.Connect(QStringLiteral("program")), kTimeLimit);
        // The request does not block: it is still out when AskDesktop returns,
        // and ends while the event loop runs.
        QCOMPARE(keys.State(), THotKeyState::Asking);
        QTRY_VERIFY(keys.State() != THotKeyState::Asking);
        QCOMPARE(keys.State(), binds ? THotKeyState::Registered : THotKeyState::Unavailable);

        // Two of the four presses count: the second names another session and the third an unknown
        // id. Signals from one connection arrive in order, so once key 0 has been seen, the two
        // unwanted presses before it have been delivered and ignored.
        portal.Press(QStringLiteral("show-window-1"));
        portal.Press(QStringLiteral("show-window-0"), kPath + QStringLiteral("/session/other"));
        portal.Press(QStringLiteral("someone-else"));
        portal.Press(QStringLiteral("show-window-0"));
        if (binds) {
            QCOMPARE(portal.Triggers(), QStringList({"LOGO+b", "CTRL+ALT+b"}));
            QTRY_COMPARE(pressed, QList<int>({1, 0}));
        } else {
            // That nothing happens can only be shown by waiting: 600 ms of running event loop give
            // the four signals ample time to arrive.
            QTest::qWait(2 * kTimeLimit);
            QCOMPARE(pressed, QList<int>());
        }
    }

    // On a desktop whose portal errs, the settings offer no key and say why,
    // and the first minimising (only the first, also after a restart) says how
    // to bring the window back.
    void withoutAKeyTheProgramSaysSo() {
        TPrivateBus bus;
        if (!bus.Start())
            QSKIP("needs dbus-daemon (installed by setup.sh)");
        TFakePortal portal(bus.Connect(QStringLiteral("portal")), TMode::Errs);
        Program program;
        const QString settings =
            QString::fromStdString(UserFolderFor(program.Folder().toStdString())) +
            QStringLiteral("lectorix.ini");
        {
            // The form lives in a block of its own, so it is closed and destroyed before the
            // settings file is read and the program starts again in the same folder.
            auto form = Start(program);
            form->SysHotKey->AskDesktop(bus.Connect(QStringLiteral("program")), kTimeLimit);
            QTRY_COMPARE(form->SysHotKey->State(), THotKeyState::Unavailable);

            // Both start with the value that fails the checks below, so a dialog that never opens
            // cannot pass the test.
            bool offered = true, noted = false;
            // The timer fires once an event loop runs, which happens inside ShowSettingsDialog. It
            // reads the widgets while they are on screen, because isVisible() is false after
            // closing, and then cancels the dialog so that the call returns.
            QTimer::singleShot(0, form.get(), [&] {
                TConfigFormUi& dialog = form->ConfigForm->Ui();
                offered = dialog.HotKeyChoice->isVisible();
                noted = dialog.HotKeyNote->isVisible() &&
                        dialog.HotKeyNote->text().contains(QStringLiteral("global key"));
                dialog.CancelButton->click();
            });
            form->ShowSettingsDialog(TConfigForm::OtherOptionsPage);
            QVERIFY(!offered);
            QVERIFY(noted);

            // Earlier messages are dropped so that the count covers the two minimisings alone; one
            // message for both shows that the second says nothing.
            program.messages.clear();
            form->MinimizeWindow();
            form->showNormal();
            form->MinimizeWindow();
            QCOMPARE(program.messages.size(), 1);
            QVERIFY(program.messages[0].contains(QStringLiteral("task switcher")));
            form->close();
        }
        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("MinimiseExplained = 1"));

        program.messages.clear();
        auto again = Start(program);
        again->SysHotKey->AskDesktop(bus.Connect(QStringLiteral("again")), kTimeLimit);
        // The second run has to reach the same state as the first. Without this wait, silence on
        // minimising could just mean that the portal's answer was still out, not that the saved
        // setting was respected.
        QTRY_COMPARE(again->SysHotKey->State(), THotKeyState::Unavailable);
        again->MinimizeWindow();
        QCOMPARE(program.messages, QStringList());
    }
};

// Creates the application object and runs the slots. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PortalShortcutsTest)
#include "portal_shortcuts_test.moc"

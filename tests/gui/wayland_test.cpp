// The window on a Wayland compositor: weston's headless back end, started by
// the test in a runtime folder of its own, with a session bus of the test's
// own that has no desktop portal. The window starts on Genesis 1, takes a
// typed reference, saves its files at close, and its settings say why there
// is no global key. With LECTORIX_TEST_TRAY_HOST set, a status-notifier host
// runs on the bus and the tray is there; without it the settings say why the
// tray is off.

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/shell/user_files.h"
#include "dialogs/config_form.h"
#include "platform/system_hot_key.h"
#include "platform/tray_icon.h"
#include "support/private_bus.h"
#include "support/program_fixture.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMutex>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

bool OnWeston = false;
bool WithTrayHost = false;

// A desktop's status-notifier watcher with a host registered. Qt asks it
// while the program's thread waits.
class TTrayHost : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/>"
            "</method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "<signal name=\"StatusNotifierItemRegistered\"><arg type=\"s\"/></signal>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        const QVariantMap properties{{QStringLiteral("RegisteredStatusNotifierItems"), Items()},
                                     {QStringLiteral("IsStatusNotifierHostRegistered"), true},
                                     {QStringLiteral("ProtocolVersion"), 0}};
        if (member == QLatin1String("Get")) {
            const QString name = message.arguments().value(1).toString();
            connection.send(
                message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
        } else if (member == QLatin1String("GetAll")) {
            connection.send(message.createReply(properties));
        } else if (member == QLatin1String("RegisterStatusNotifierItem")) {
            {
                const QMutexLocker lock(&mutex_);
                items_ << message.arguments().value(0).toString();
            }
            connection.send(message.createReply());
        } else {
            return false;
        }
        return true;
    }

    QStringList Items() const {
        const QMutexLocker lock(&mutex_);
        return items_;
    }

private:
    mutable QMutex mutex_;
    QStringList items_;
};

TTrayHost* TheTrayHost = nullptr;

std::string PageText(TMainForm& form) {
    std::string text;
    for (const auto& line : form.PageLines)
        text += line + "\n";
    return text;
}

// weston on its headless back end, serving `socket` in `runtime`.
class TWeston {
public:
    bool Start(const QString& runtime) {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                               QStringLiteral("/platforms/libqwayland-generic.so");
        if (weston.isEmpty() || !QFile::exists(plugin))
            return false;
        socket_ = QStringLiteral("lectorix-test-%1").arg(::getpid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // It ends with the test, also with one that crashes.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                                QStringLiteral("--socket=") + socket_,
                                QStringLiteral("--no-config"), QStringLiteral("--idle-time=0"),
                                QStringLiteral("--width=1366"), QStringLiteral("--height=768")});
        if (!process_.waitForStarted())
            return false;
        // It serves once its socket is there.
        const QString path = runtime + QLatin1Char('/') + socket_;
        for (int wait = 0; wait < 300 && !QFile::exists(path); ++wait)
            if (process_.waitForFinished(100))
                return false;
        return QFile::exists(path);
    }
    ~TWeston() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    const QString& Socket() const { return socket_; }

private:
    QProcess process_;
    QString socket_;
};

} // namespace

class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!OnWeston)
            QSKIP("needs weston, qt6-wayland and dbus-daemon (installed by setup.sh)");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    }

    void theWindowReadsTypesAndSaves() {
        Program program;
        const QString folder =
            QString::fromStdString(UserFolderFor(program.Folder().toStdString()));
        auto form = Start(program);
        QVERIFY(form->isVisible());
        QVERIFY(PageText(*form).find("<title>Genesis 1</title>") != std::string::npos);
        QVERIFY(PageText(*form).find("In the beginning") != std::string::npos);

        QLineEdit* address = form->Ui().GoEdit;
        address->setFocus();
        address->selectAll();
        QTest::keyClicks(address, QStringLiteral("Jn 3:16"));
        QTest::keyClick(address, Qt::Key_Return);
        QTRY_VERIFY(PageText(*form).find("<title>John 3</title>") != std::string::npos);
        QVERIFY(PageText(*form).find("John 3:16") != std::string::npos);

        form->close();
        auto read = [&](const char* name) {
            QFile file(folder + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray saved = read("lectorix.ini");
        QVERIFY2(saved.contains("LastAddress = go alt 2 3 16"), saved.constData());
        QVERIFY(read("lectorix_history.ini").contains("go alt 2 3 16"));
    }

    // No portal answers on this desktop's bus: the settings offer no key and
    // say why. The tray is there when a status-notifier host runs (the icon
    // goes to it), and the settings say why it is off when none does.
    void theSettingsSayWhatTheDesktopOffers() {
        Program program;
        auto form = Start(program);
        QTRY_COMPARE(form->SysHotKey->State(), THotKeyState::Unavailable);
        bool offered = true, trayOn = true;
        QString hotKeyNote, trayNote;
        QTimer::singleShot(0, form.get(), [&] {
            TConfigFormUi& dialog = form->ConfigForm->Ui();
            offered = dialog.HotKeyChoice->isVisible();
            trayOn = dialog.MinimizeToTray->isEnabled();
            hotKeyNote = dialog.HotKeyNote->isVisible() ? dialog.HotKeyNote->text() : QString();
            trayNote = dialog.TrayNote->isVisible() ? dialog.TrayNote->text() : QString();
            dialog.CancelButton->click();
        });
        form->ShowSettingsDialog(TConfigForm::OtherOptionsPage);
        QVERIFY(!offered);
        QVERIFY2(hotKeyNote.contains(QStringLiteral("global key")), qPrintable(hotKeyNote));
        if (WithTrayHost) {
            QVERIFY(trayOn);
            QCOMPARE(trayNote, QString());
            form->Tray->SetIconVisible(true);
            QTRY_COMPARE(TheTrayHost->Items().size(), 1);
        } else {
            QVERIFY(!trayOn);
            QVERIFY2(trayNote.contains(QStringLiteral("status-notifier")), qPrintable(trayNote));
        }
    }
};

int main(int argc, char** argv) {
    // The compositor's socket lives in a runtime folder only its user enters.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    TWeston weston;
    TPrivateBus bus;
    if (runtime.isValid() && bus.Start() && weston.Start(runtime.path())) {
        OnWeston = true;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("WAYLAND_DISPLAY", weston.Socket().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "wayland");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toLocal8Bit());
        // The headless compositor has no seat, and Qt's Wayland input method
        // fails on keys of a seat that is not there: the test's keys go
        // straight to the widgets.
        qputenv("QT_IM_MODULE", "none");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        // The host lives and answers in a thread of its own.
        QThread hostThread;
        QObject hostContext;
        TTrayHost host;
        WithTrayHost = OnWeston && !qEnvironmentVariableIsEmpty("LECTORIX_TEST_TRAY_HOST");
        if (WithTrayHost) {
            TheTrayHost = &host;
            host.moveToThread(&hostThread);
            hostContext.moveToThread(&hostThread);
            hostThread.start();
            QMetaObject::invokeMethod(
                &hostContext,
                [&] {
                    QDBusConnection connection = bus.Connect(QStringLiteral("tray host"));
                    connection.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"),
                                                     &host);
                    connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
                },
                Qt::BlockingQueuedConnection);
        }
        WaylandTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
        hostThread.quit();
        hostThread.wait();
    }
    return status;
}

#include "wayland_test.moc"

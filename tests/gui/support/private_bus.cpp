/*
 * Runs a dbus-daemon as a child process and opens connections to it. Start must succeed before
 * Connect, which uses the address read from the daemon's output.
 */
#include "support/private_bus.h"

#include "support/virtual_screen.h"

#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

bool TPrivateBus::Start() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !folder_.isValid())
        return false;
    // It ends with the test, also with one that crashes.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // The daemon prints its address once it takes connections.
    process_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1"),
                            QStringLiteral("--address=unix:dir=") + folder_.path()});
    if (!process_.waitForStarted())
        return false;
    address_ = QString::fromUtf8(FirstLine(process_));
    return !address_.isEmpty();
}

TPrivateBus::~TPrivateBus() {
    // Qt keeps a named connection for the whole process until it is disconnected, so each goes
    // before the daemon stops.
    for (const QString& name : names_)
        QDBusConnection::disconnectFromBus(name);
    process_.terminate();
    process_.waitForFinished(3000);
}

QDBusConnection TPrivateBus::Connect(const QString& name) {
    // Remembered for the destructor, which disconnects by name.
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

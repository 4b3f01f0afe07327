#pragma once

// A D-Bus session bus of a test's own, never the user's.

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A dbus-daemon listening in a temporary folder, stopped with the object.
class TPrivateBus {
public:
    // False when dbus-daemon is not installed or did not start.
    bool Start();
    ~TPrivateBus();
    const QString& Address() const { return address_; }
    // A connection of its own to the bus, named `name` within the process.
    QDBusConnection Connect(const QString& name);

private:
    QTemporaryDir folder_;
    QProcess process_;
    QString address_;
    QStringList names_;
};

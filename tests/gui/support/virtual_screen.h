#pragma once

// A virtual X server for tests that run the program's real window.

#include <QProcess>
#include <QString>
#include <QStringList>

// An Xvfb on a free display, stopped with the object.
class TVirtualScreen {
public:
    // False when Xvfb is not installed or no display could be started.
    // `screen` is Xvfb's screen: width x height x depth.
    bool Start(const QString& screen = QStringLiteral("1024x768x24"));
    ~TVirtualScreen();
    const QString& Name() const { return name_; }

private:
    QProcess process_;
    QString name_;
};

// The first line the started `process` prints, without its end: what a
// server prints once it takes connections. Empty when it ends first.
QByteArray FirstLine(QProcess& process);

// Runs `program` on `display` and returns what it printed, trimmed.
QString Run(const QString& program, const QStringList& arguments, const QString& display);

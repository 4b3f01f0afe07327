/*
 * Starts an X server process on an unused display number, waits until clients can reach it, and
 * runs programs against it. Start must return true before Name is usable as the display passed to
 * Run.
 */
#include "support/virtual_screen.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

bool TVirtualScreen::Start() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    // The process id spreads the first try over 60 to 79, so parallel test runs seldom collide.
    for (int display = 60 + QCoreApplication::applicationPid() % 20; display < 120; ++display) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            continue;
        process_.start(xvfb, {QStringLiteral(":%1").arg(display), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24")});
        process_.waitForStarted();
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
        // At most 50 waits of 100 ms, about five seconds; a server that exits early ends the loop
        // at once.
        for (int wait = 0; wait < 50 && process_.state() == QProcess::Running; ++wait) {
            if (QFile::exists(socket)) {
                name_ = QStringLiteral(":%1").arg(display);
                return true;
            }
            QTest::qWait(100);
        }
        // A QProcess cannot be started again while it is still running.
        process_.kill();
        process_.waitForFinished();
    }
    return false;
}

TVirtualScreen::~TVirtualScreen() {
    process_.terminate();
    process_.waitForFinished(3000);
}

QString Run(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

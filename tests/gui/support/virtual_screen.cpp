/*
 * Starts an Xvfb server, waits for the display number it prints, and runs other programs against
 * that display under the name built from the number.
 */
#include "support/virtual_screen.h"

#include <QStandardPaths>
#include <QtTest>

bool TVirtualScreen::Start(const QString& screen) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return false;
    // Xvfb picks a free display itself and writes its number to standard
    // output once it takes connections, so that runs side by side never meet.
    process_.start(xvfb,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), screen});
    if (!process_.waitForStarted())
        return false;
    bool ok = false;
    // An empty line is no number, so a server that ended or printed nothing leaves `ok` false and
    // is killed below.
    const int display = FirstLine(process_).toInt(&ok);
    if (!ok) {
        process_.kill();
        process_.waitForFinished();
        return false;
    }
    name_ = QStringLiteral(":%1").arg(display);
    return true;
}

TVirtualScreen::~TVirtualScreen() {
    process_.terminate();
    process_.waitForFinished(3000);
}

QByteArray FirstLine(QProcess& process) {
    QByteArray printed;
    // A line can come in pieces, so reading goes on until the newline. The 120 seconds limit each
    // wait, not the whole loop.
    while (!printed.contains('\n') && process.state() == QProcess::Running &&
           process.waitForReadyRead(120000))
        printed += process.readAllStandardOutput();
    return printed.left(printed.indexOf('\n')).trimmed();
}

QString Run(const QString& program, const QStringList& arguments, const QString& display) {
    QProcess process;
    // The program inherits the caller's environment; just DISPLAY is replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

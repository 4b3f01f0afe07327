// One running program per user folder: a later start hands its command line
// to the running one and ends; a run that does not answer leaves the later one
// running with a warning; a run that was killed is taken over.
#include "app/main_form.h"
#include "app/shell/user_files.h"
#include "platform/single_instance.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString UserFolder(const Program& program) {
    return QFile::decodeName(
        QByteArray::fromStdString(UserFolderFor(program.Folder().toStdString())));
}

int Mode(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 07777)
               : -1;
}

// The program on `program`'s folder, offscreen.
void StartProgram(QProcess& process, const Program& program, const QStringList& more = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(LECTORIX_PROGRAM, QStringList{"--program-folder", program.Folder()} + more);
}

// Waits, without serving this process's events, until `process` has said
// `text` on standard error; what it said.
QString WaitForError(QProcess& process, const QString& text) {
    process.setReadChannel(QProcess::StandardError);
    QString said;
    while (!said.contains(text) && process.waitForReadyRead(60000))
        said += QString::fromLocal8Bit(process.readAllStandardError());
    return said;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // A runtime folder of the test's own, as the session gives one.
        QVERIFY(runtime_.isValid());
        QCOMPARE(Mode(runtime_.path()), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    }

    void laterStartHandsItsCommandLineOver() {
        Program program;
        TSingleInstance first(UserFolder(program));
        QCOMPARE(first.Start({}), TSingleInstance::TRole::First);
        const QString socket = TSingleInstance::SocketPath(UserFolder(program));
        QVERIFY(socket.startsWith(runtime_.path() + "/lectorix-"));
        QVERIFY(QFileInfo(socket).exists());
        QSignalSpy requests(&first, &TSingleInstance::RequestReceived);

        QProcess later;
        StartProgram(later, program, {"John 3:16"});
        QVERIFY(later.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(requests.count(), 1, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 60000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(requests.front().front().toStringList(),
                 (QStringList{"--program-folder", program.Folder(), "John 3:16"}));
        // It ended before its start-up: nothing of the user folder was touched.
        QCOMPARE(QDir(UserFolder(program)).entryList(QDir::Files | QDir::Hidden), QStringList());

        // Another user folder has a socket of its own.
        Program other;
        QVERIFY(TSingleInstance::SocketPath(UserFolder(other)) != socket);
        TSingleInstance second(UserFolder(other));
        QCOMPARE(second.Start({}), TSingleInstance::TRole::First);
    }

    void secondProgramEndsAndTheFirstRunsOn() {
        Program program;
        QProcess first;
        StartProgram(first, program);
        QVERIFY(first.waitForStarted());
        // Module discovery writes this during the start-up, after the guard.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(UserFolder(program) + "bibles_checked.ini"),
                                 60000);

        QProcess second;
        StartProgram(second, program);
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!second.readAllStandardError().contains("does not answer"));
        QCOMPARE(first.state(), QProcess::Running);

        QVERIFY(::kill(static_cast<pid_t>(first.processId()), SIGTERM) == 0);
        QVERIFY(first.waitForFinished(60000));
        QCOMPARE(first.exitCode(), 0);
        // The socket goes with its program.
        QVERIFY(!QFileInfo::exists(TSingleInstance::SocketPath(UserFolder(program))));
    }

    // The module installer, from the command line (as from its window), has
    // the running program read its modules anew: module discovery writes the
    // list of Bibles again.
    void installerTellsTheRunningProgram() {
        Program program;
        QProcess running;
        StartProgram(running, program);
        QVERIFY(running.waitForStarted());
        const QString list = UserFolder(program) + "bibles_checked.ini";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(list), 60000);
        QVERIFY(QFile::remove(list));

        QTemporaryDir folder;
        QProcess installer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LECTORIX_PROGRAM_FOLDER", program.Folder());
        installer.setProcessEnvironment(environment);
        installer.start(LECTORIX_INSTALLER, {"--remove", "Nothing", "--to", folder.path()});
        QVERIFY(installer.waitForFinished(60000));
        QCOMPARE(installer.exitCode(), 1); // nothing to remove: it tells all the same
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(list), 60000);
        QCOMPARE(running.state(), QProcess::Running);

        QVERIFY(::kill(static_cast<pid_t>(running.processId()), SIGTERM) == 0);
        QVERIFY(running.waitForFinished(60000));
        // With no program running there is no one to tell, and nothing waits.
        QVERIFY(!TSingleInstance::TellModulesChanged(UserFolder(program)));
    }

    void runThatDoesNotAnswerLeavesTheLaterOneRunningWarned() {
        Program program;
        TSingleInstance hung(UserFolder(program));
        QCOMPARE(hung.Start({}), TSingleInstance::TRole::First);

        // This process serves no events from here on: it holds the folder
        // but never answers.
        QProcess later;
        StartProgram(later, program);
        QVERIFY(later.waitForStarted());
        const QString said = WaitForError(later, "does not answer");
        QVERIFY2(said.contains("lectorix: Lectorix is already running on this user folder but "
                               "does not answer. The changes of this run and of the other may "
                               "overwrite each other."),
                 qPrintable(said));
        QCOMPARE(later.state(), QProcess::Running);
        QVERIFY(QFileInfo::exists(UserFolder(program) + "bibles_checked.ini"));
        QVERIFY(::kill(static_cast<pid_t>(later.processId()), SIGTERM) == 0);
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitCode(), 0);
    }

    void runThatWasKilledIsTakenOver() {
        Program program;
        const QString socket = TSingleInstance::SocketPath(UserFolder(program));
        QProcess killed;
        StartProgram(killed, program);
        QVERIFY(killed.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(UserFolder(program) + "bibles_checked.ini"),
                                 60000);
        killed.kill();
        QVERIFY(killed.waitForFinished(60000));
        QVERIFY(QFileInfo::exists(socket + ".lock")); // left behind

        TSingleInstance next(UserFolder(program));
        QCOMPARE(next.Start({}, 60000), TSingleInstance::TRole::First);
        QLocalSocket client;
        client.connectToServer(socket);
        QVERIFY(client.waitForConnected(60000));
    }

    void runtimeFolderIsTheUsersOwn() {
        QTemporaryDir temp;
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
            if (oldTemp.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", oldTemp);
        });
        QCOMPARE(TSingleInstance::RuntimeFolder(), runtime_.path());

        // A runtime folder others may enter is not used, nor a missing one.
        QTemporaryDir open;
        QVERIFY(::chmod(QFile::encodeName(open.path()).constData(), 0755) == 0);
        const QString own = temp.path() + "/lectorix-" + QString::number(::getuid());
        for (const QString& runtime : {open.path(), QString(), temp.path() + "/missing"}) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            QCOMPARE(TSingleInstance::RuntimeFolder(), own);
            QCOMPARE(Mode(own), 0700);
        }
        // A folder of that name that others may enter is not the user's.
        QVERIFY(::chmod(QFile::encodeName(own).constData(), 0777) == 0);
        QCOMPARE(TSingleInstance::RuntimeFolder(), QString());
        Program program;
        TSingleInstance alone(UserFolder(program));
        QCOMPARE(alone.Start({}), TSingleInstance::TRole::Alone);

        // The same user folder reached through a link is the same folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
        QVERIFY(QFile::link(UserFolder(program), temp.filePath("link")));
        QCOMPARE(TSingleInstance::SocketPath(temp.filePath("link")),
                 TSingleInstance::SocketPath(UserFolder(program)));
    }

    void windowComesToTheFront() {
        Program program;
        auto form = Start(program);
        form->showMinimized();
        QVERIFY(form->isMinimized());
        form->ShowForAnotherStart({});
        QVERIFY(!form->isMinimized());
        QVERIFY(form->isVisible());
        form->hide();
        form->ShowForAnotherStart({});
        QVERIFY(form->isVisible());
    }

private:
    QTemporaryDir runtime_;
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"

// The user's data over the life of the program: the scratch folder, the user
// folder and its files at start and close, the system's requests to end, and
// what a damaged or unusual user file must not cost.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryFile>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path ends in a slash. Callers append a file name directly and chop one character where they
// need the folder's own name.
QString UserFolder(const Program& program) {
    return PathText(UserFolderFor(program.Folder().toStdString()));
}

// Writes a file of the program's user folder; returns its path.
QString WriteUserFile(const Program& program, const QString& name, const QByteArray& bytes) {
    // WriteFile takes a path relative to the temporary folder, so the absolute path is converted
    // back first.
    const QString path = UserFolder(program) + name;
    return WriteFile(program.dir, QDir(program.dir.path()).relativeFilePath(path), bytes);
}

// Reads the entry itself with lstat, so a link reports its own mode and not its target's. The mask
// drops the file type, so 040700 becomes 0700. A missing path gives -1, which equals no real mode.
int Mode(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0
               ? static_cast<int>(info.st_mode & 07777)
               : -1;
}

// QVERIFY returns from this helper only. A failed chmod marks the test as failed, but the caller
// runs on.
void SetMode(const QString& path, mode_t mode) {
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
}

// Sets an environment variable for the life of the object.
class EnvironmentValue {
public:
    // The old value is read in the initializers, before qputenv replaces it. qgetenv gives an
    // empty array for an unset variable too, so had_ is what tells "unset" from "set to nothing".
    EnvironmentValue(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~EnvironmentValue() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object. The callers here pass string literals.
    const char* name_;
    QByteArray old_;
    bool had_;
};

// What standard error receives while the object lives.
class StandardErrorCapture {
public:
    // Redirects the file descriptor itself, so whatever the process writes to standard error is
    // caught, through stdio or not.
    StandardErrorCapture() {
        file_.open();
        // Text already buffered belongs to the old target and must leave before the switch.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { Stop(); }
    // May be called more than once: saved_ at -1 marks the capture as over, and later calls, the
    // destructor's included, just return the same text.
    QString Stop() {
        if (saved_ >= 0) {
            // Buffered text has to reach the capture file before the descriptor goes back, or it
            // would be missing from the result.
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
            text_ = QString::fromUtf8(FileContent(file_.fileName()));
        }
        return text_;
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
    QString text_;
};

// Every file below `folder` with its content and modification time.
QStringList Snapshot(const QString& folder) {
    QStringList entries;
    // Only files are listed, so a new empty folder would not show in a comparison of two
    // snapshots.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The time is part of the entry so that a file rewritten with the same bytes counts as
        // changed.
        entries << path + " " +
                       QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch()) + " " +
                       QString::fromLatin1(FileContent(path).toHex());
    }
    // The iterator promises no order, and two snapshots are compared as lists.
    entries.sort();
    return entries;
}

} // namespace

// Qt Test calls init and cleanup around each test function and each data row, so no row sees a
// data folder that another has filled.
class UserDataTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The fallback user folder must never be the real one.
        dataHome_ = std::make_unique<QTemporaryDir>();
        xdg_ = std::make_unique<EnvironmentValue>("XDG_DATA_HOME",
                                                  QFile::encodeName(dataHome_->path()));
    }
    void cleanup() {
        // The variable is restored first, so it never names a folder that is already deleted.
        xdg_.reset();
        dataHome_.reset();
    }

    void scratchFolderIsPrivateAndRemovedWithoutFollowingLinks() {
        QTemporaryDir temp;
        QTemporaryDir victim;
        const QString victimFile = WriteFile(victim, "keep.txt", "precious");
        // A link planted where a shared scratch folder would be.
        QVERIFY(QFile::link(victim.path(), temp.filePath("Lectorix")));
        // Must be in place before the forms start, as the scratch folder is expected below this
        // path.
        EnvironmentValue tmpdir("TMPDIR", QFile::encodeName(temp.path()));

        Program program;
        // Two forms over one program folder stand for two runs at the same time.
        auto first = Start(program);
        auto second = Start(program);
        const QString scratch = PathText(first->ScratchFolder);
        QVERIFY(scratch.startsWith(temp.path() + "/"));
        // The slash is chopped because a path ending in one resolves to the link's target and
        // would hide a link.
        QVERIFY(QFileInfo(scratch).isDir() && !QFileInfo(scratch.chopped(1)).isSymLink());
        QCOMPARE(Mode(scratch), 0700);
        QVERIFY(first->ScratchFolder != second->ScratchFolder);

        // Links inside are removed, what they point to is not.
        WriteFile(temp, QDir(temp.path()).relativeFilePath(scratch) + "/page.htm", "x");
        // A removal that descended into this link would delete keep.txt. FileContent(victimFile)
        // below would then no longer be "precious".
        QVERIFY(QFile::link(victim.path(), scratch + "folder-link"));
        QVERIFY(QFile::link(victimFile, scratch + "file-link"));
        first->close();
        QVERIFY(!QFileInfo::exists(scratch));
        QCOMPARE(FileContent(victimFile), QByteArray("precious"));
        QVERIFY(QFileInfo(temp.filePath("Lectorix")).isSymLink());
        QVERIFY(QFileInfo(PathText(second->ScratchFolder)).isDir()); // the other run keeps its own
        second->close();
        QVERIFY(!QFileInfo::exists(PathText(second->ScratchFolder)));
    }

    void readOnlyUserFolderIsReadAndLeftAlone() {
        Program program;
        const QString folder = UserFolder(program);
        WriteUserFile(program, "lectorix.ini", "DefFontSize = 17\r\n");
        WriteUserFile(program, "lectorix_history.ini", "go tst 2 1 4 0 $$$TB John 1:4\r\n");
        // Without the write bit no entry can be made, renamed or removed here. Linux lets root
        // write regardless of the mode, so under root the test holds only if the program heeds the
        // mode itself.
        SetMode(folder, 0555); // also binding for the superuser
        // Declared after program, so it runs first, also when a check returns early. The temporary
        // folder can then be emptied again.
        const auto restore = qScopeGuard([&] { SetMode(folder, 0755); });
        const QStringList before = Snapshot(folder);

        // Capturing spans start and close, because both are moments at which the program may want
        // to write.
        StandardErrorCapture captured;
        auto form = Start(program);
        QCOMPARE(PathText(form->UserFolder), folder);
        QCOMPARE(form->Settings.DefFontSize, 17);
        QVERIFY(std::find(form->History.Entries().begin(), form->History.Entries().end(),
                          "go tst 2 1 4 0 $$$TB John 1:4") != form->History.Entries().end());
        // Gives the program a new address, and so something it would normally save at the close.
        form->ProcessCommand("go tst 2 3 5 0");
        form->close();
        const QString said = captured.Stop();

        QCOMPARE(Snapshot(folder), before);
        // Exactly one message for the whole run, although more than one file goes unsaved.
        QCOMPARE(said.count("cannot be written"), 1);
        QVERIFY(said.contains(folder));
        for (const std::string& line : form->ErrorLog.Lines())
            QVERIFY2(line.find("0016") == std::string::npos, line.c_str());
        QVERIFY(QDir(dataHome_->path()).isEmpty()); // no folder elsewhere either
    }

    // A users/<name> folder of a shared program folder that another user made,
    // or a link, is not the user's: the user's files go to the data folder.
    void plantedUserFolderIsNotUsed_data() {
        QTest::addColumn<bool>("link");
        QTest::newRow("another user's folder") << false;
        QTest::newRow("link to a folder") << true;
    }
    void plantedUserFolderIsNotUsed() {
        QFETCH(bool, link);
        Program program;
        QTemporaryDir victim;
        const QString victimFile = WriteFile(victim, "precious.txt", "precious");
        QTemporaryDir elsewhere;
        QString planted = UserFolder(program); // made by this user here
        // Both rows end with a folder in the expected place that must be refused: one is a link,
        // the other belongs to a different user id.
        if (link) {
            QVERIFY(QDir(planted).removeRecursively());
            // A link's own name cannot end in a slash, hence the chopped path.
            QVERIFY(QFile::link(elsewhere.path(), planted.chopped(1)));
            // From here on planted names the link's target, so the files below are made in the
            // real folder.
            planted = elsewhere.path() + "/";
        } else if (::geteuid() != 0) {
            // Only the superuser may give a folder away. The link row needs no such right and runs
            // for everyone.
            QSKIP("needs the superuser to give the folder to another user");
        }
        QVERIFY(WriteFile(program.dir,
                          QDir(program.dir.path()).relativeFilePath(planted) + "lectorix.ini",
                          "SecondPath = " + QFile::encodeName(victim.path()) + "\r\n")
                    .size() > 0);
        // Saving the history through this link would overwrite precious.txt.
        QVERIFY(QFile::link(victimFile, planted + "lectorix_history.ini"));
        if (!link)
            QVERIFY(::chown(QFile::encodeName(planted).constData(), 65534, 65534) == 0);

        StandardErrorCapture captured;
        auto form = Start(program);
        const QString used = PathText(form->UserFolder);
        // init points XDG_DATA_HOME at dataHome_, so the fallback folder can be recognised by its
        // path.
        QVERIFY2(used.startsWith(dataHome_->path() + "/"), qPrintable(used));
        QCOMPARE(Mode(used), 0700);
        QVERIFY(form->Settings.Options.SecondPath.empty());
        form->ProcessCommand("go tst 2 3 5 0");
        form->close();
        QCOMPARE(captured.Stop().count("not a folder of this user's own"), 1);
        QCOMPARE(FileContent(victimFile), QByteArray("precious"));
        // The refused folder is left as it was found, its link included.
        QVERIFY(QFileInfo(planted + "lectorix_history.ini").isSymLink());
        QCOMPARE(Mode(used + "lectorix_history.ini"), 0600);
        QCOMPARE(Mode(used + "lectorix.ini"), 0600);
    }

    // The user folder is made for the user alone; a link in it is written
    // through only when the user made it.
    void userFilesArePrivateAndForeignLinksReplaced() {
        Program program;
        const QString folder = UserFolder(program);
        QCOMPARE(Mode(folder), 0700);
        QTemporaryDir victim;
        const QString victimFile = WriteFile(victim, "history.txt", "precious");
        const QString ownFile = WriteFile(victim, "bookmarks.txt", "");
        // Two links with different fates: under root the history link is given to another user and
        // must be replaced, while the bookmarks link stays the user's own and must be followed.
        QVERIFY(QFile::link(victimFile, folder + "lectorix_history.ini"));
        QVERIFY(QFile::link(ownFile, folder + "lectorix_bookmarks.ini"));
        const bool root = ::geteuid() == 0;
        // lchown changes the owner of the link. Plain chown would follow it and change history.txt
        // instead.
        if (root)
            QVERIFY(::lchown(QFile::encodeName(folder + "lectorix_history.ini").constData(), 65534,
                             65534) == 0);

        auto form = Start(program);
        form->ProcessCommand("go tst 2 3 5 0");
        // Gives the close a bookmark to write through the user's own link.
        form->BookmarkList.push_back("go tst 2 1 1 0 $$$TB mark");
        form->close();
        QCOMPARE(Mode(folder + "lectorix.ini"), 0600);
        // The user's own link leads to the user's own file.
        QVERIFY(QFileInfo(folder + "lectorix_bookmarks.ini").isSymLink());
        QVERIFY(FileContent(ownFile).contains("mark"));
        // The skip comes this late so that the checks above run for an ordinary user too. For such
        // a user the history link is their own, so the checks below would not apply.
        if (!root)
            QSKIP("needs the superuser to make a link of another user's");
        QCOMPARE(FileContent(victimFile), QByteArray("precious"));
        QVERIFY(!QFileInfo(folder + "lectorix_history.ini").isSymLink());
        QVERIFY(FileContent(folder + "lectorix_history.ini").contains("go tst 2 3 5"));
        QCOMPARE(Mode(folder + "lectorix_history.ini"), 0600);
    }

    void systemEndSavesLikeExit_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void systemEndSavesLikeExit() {
        QFETCH(int, signalNumber);
        Program program;
        const QString folder = UserFolder(program);
        // The first entry is a page of search hits, marked by ***, and must go. The second is an
        // ordinary address and must stay.
        const QString history =
            WriteUserFile(program, "lectorix_history.ini",
                          "file /tmp/hits.htm ***tst $$$hits\r\ngo tst 2 1 4 0 $$$TB John 1:4\r\n");

        // The program runs as a process of its own, since the signal would otherwise hit the test.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(LECTORIX_PROGRAM, {"--program-folder", program.Folder()});
        QVERIFY(process.waitForStarted());
        // Module discovery writes this during the start-up.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder + "bibles_checked.ini"), 60000);
        // kill is used because QProcess::terminate can send SIGTERM only.
        QVERIFY(::kill(static_cast<pid_t>(process.processId()), signalNumber) == 0);
        QVERIFY(process.waitForFinished(60000));

        // A process that dies of the signal itself is reported as CrashExit, so NormalExit shows
        // that the program caught it and ended on its own.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(FileContent(folder + "lectorix.ini").contains("\r\nLastAddress = go "));
        // Rewritten at the close: pages of search hits are not kept.
        QVERIFY(!FileContent(history).contains("***"));
        QVERIFY(FileContent(history).contains("go tst 2 1 4 0 $$$TB John 1:4\r\n"));
        QCOMPARE(FileContent(folder + "Bibles_all.ini"),
                 QByteArray("Another Bible\r\nTest Bible\r\n"));
    }

    void hugeBookmarkIsKeptButShownCut() {
        Program program;
        // The command part takes 19 bytes, so the bookmark is 10,000,019 bytes long. What follows
        // $$$ is the caption shown in the list.
        const QByteArray huge = "go tst 2 3 16 0 $$$" + QByteArray(10'000'000, 'x');
        const QByteArray content = huge + "\r\ngo tst 1 1 1 0 $$$TB Genesis 1\r\n";
        const QString bookmarks = WriteUserFile(program, "lectorix_bookmarks.ini", content);

        auto form = Start(program);
        // In memory the entry stays whole. Only the list item and the label are cut.
        QCOMPARE(form->BookmarkList.front().size(), size_t(huge.size()));
        QListWidget* list = form->Ui().BookmarksLB;
        QVERIFY(list->item(0)->text().size() < 1000);
        QVERIFY(list->item(0)->text().startsWith("xxx"));
        QCOMPARE(list->item(1)->text(), QStringLiteral("TB Genesis 1"));
        QVERIFY(form->Ui().BookmarkLabel->text().size() < 1000);

        list->setCurrentRow(0);
        // Opening the entry must use its command part: go tst 2 3 16 leads to chapter 3, verse 16.
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QCOMPARE(form->SelectedVerse, 16);
        form->close();
        // The cut caption must never find its way back into the file, which has to match byte for
        // byte.
        QVERIFY(FileContent(bookmarks) == content);
    }

    void badSettingsValueCostsThatValueOnly() {
        Program program;
        const QString settings = WriteUserFile(
            program, "lectorix.ini",
            "MainFormWidth = 20000x\r\nMainFormHeight = 170625\r\nDefFontSize = 17\r\n"
            "Address0 = Test Bible ||| go tst 2 3 5 0 bttNormal\r\nLastTab = 0\r\n");
        auto form = Start(program);
        QCOMPARE(form->Settings.DefFontSize, 17);
        QCOMPARE(form->MainBook.ShortPath, std::string("tst"));
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        int reports = 0;
        // Each matching line adds 1, so a value reported twice fails as surely as one not
        // reported.
        for (const std::string& line : form->ErrorLog.Lines())
            reports += line.find("MainFormWidth = 20000x") != std::string::npos;
        QCOMPARE(reports, 1);
        form->close();
        // The close rewrites the settings, and the good value must survive that as well.
        QVERIFY(FileContent(settings).contains("\r\nDefFontSize = 17\r\n"));
    }

    void secondModuleFolderWithoutTrailingSlash() {
        Program program;
        WriteBible(program.dir, "elsewhere/sec", "Second Bible", "SB");
        // The value ends in "elsewhere" with no slash. Joined carelessly with the module folder it
        // would give "elsewheresec".
        WriteUserFile(program, "lectorix.ini",
                      "SecondPath = " + QFile::encodeName(program.dir.filePath("elsewhere")) +
                          "\r\n");
        auto form = Start(program);
        // The module is reached by its full name here and by its folder name, sec, in the command
        // below.
        form->GoModuleName("Second Bible");
        QCOMPARE(form->MainBook.ShortPath, std::string("sec"));
        QVERIFY(form->ProcessCommand("go sec 2 2 3 0"));
        QCOMPARE(form->MainBook.CurrentChapter, 2);
    }

    void noDiscMountedIsNotAnError() {
        Program program;
        auto form = Start(program);
        for (const std::string& line : form->ErrorLog.Lines())
            QVERIFY2(line.find("0008") == std::string::npos, line.c_str());
        // A module found nowhere is reported as missing, not as a missing drive.
        try {
            // Whether the command logs the failure or throws it to the handler here, the last log
            // line must be the same.
            form->ProcessCommand("go nosuchmodule 1 1");
        } catch (const std::exception& e) {
            form->HandleException(e);
        }
        QCOMPARE(form->ErrorLog.Lines().back(),
                 std::string("Error 0006: File not found(nosuchmodule\\lectorix.ini)"));
    }

private:
    // Declared before xdg_, so it is destroyed after it, the same order as in cleanup.
    std::unique_ptr<QTemporaryDir> dataHome_;
    std::unique_ptr<EnvironmentValue> xdg_;
};

// QTEST_MAIN creates the application object that widgets need. The moc file is included because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(UserDataTest)
#include "user_data_test.moc"

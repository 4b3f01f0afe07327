// The per-user files while the program runs and at its close: what is written
// when, what a full disk costs, what a killed run leaves behind, and how much
// history is kept.
#include "app/bookmarks.h"
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/memos.h"
#include "app/shell/user_files.h"
#include "dialogs/input.h"
#include "file_size_limit.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives the exact bytes a list file should hold. Each line is closed with CR LF, the last one
// included, so an empty list gives an empty array and not a lone line end.
QByteArray Joined(const StringList& lines) {
    QByteArray bytes;
    for (const std::string& line : lines)
        bytes += QByteArray::fromStdString(line) + "\r\n";
    return bytes;
}

// Callers append a file name to the result without a separator, so the path has to end with one.
QString UserFolder(const Program& program) {
    return PathText(UserFolderFor(program.Folder().toStdString()));
}

// WriteFile is given a path relative to the fixture's directory, so the absolute path is turned
// into a relative one first. Files that the program should find at its start have to be written
// before Start is called.
QString WriteUserFile(const Program& program, const QString& name, const QByteArray& bytes) {
    const QString path = UserFolder(program) + name;
    return WriteFile(program.dir, QDir(program.dir.path()).relativeFilePath(path), bytes);
}

// Tells a replaced file from an untouched one: content alone can't show that the same bytes were
// written again as a new file. The result is 0 when the file can't be examined.
ino_t Inode(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The hidden temporary files of the writer in `folder`.
QStringList TemporaryFiles(const QString& folder) {
    QStringList found;
    // The writer's temporary names begin with a dot, and entryList leaves such names out unless
    // QDir::Hidden is given.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (TemporaryFileOwner(name.toStdString()) != 0)
            found << name;
    return found;
}

// Answers the next input dialog with `text` and OK.
void AnswerInput(const QString& text) {
    // The dialog is modal and blocks its caller, so this must be queued before the call that opens
    // it; the timer then fires in the dialog's own event loop. The text is captured by copy
    // because this function has returned by then. Without an active input dialog nothing happens.
    QTimer::singleShot(0, [=] {
        if (auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget())) {
            dialog->SetText(text);
            dialog->OKButtonClick();
        }
    });
}

// The id of a process that has ended: it names no process now.
pid_t EndedProcess() {
    // The child leaves through _exit, which skips the exit handlers and destructors it shares with
    // the test process. The waitpid is needed as well: until it is reaped, an ended child still
    // occupies its id.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Bookmark lines of `count` entries, a few kilobytes in all.
QByteArray Bookmarks(int count, const char* note) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "go tst 2 1 " + QByteArray::number(i % 20 + 1) +
                 " 0 $$$TB John1:" + QByteArray::number(i % 20 + 1) + " " + note + "\r\n";
    return bytes;
}

} // namespace

// Each test sets up its own program folder, puts old files there if it needs them, starts the form
// and then compares the files on disk with what the form holds. Bookmarks and memos are expected
// on disk as soon as the command returns, settings and history after a delay or on request. The
// tests for failed writes shrink the permitted file size around the step that saves, and restore
// it before they look at the result.
class SavingTest : public QObject {
    Q_OBJECT

private slots:
    void bookmarksAndMemosAreWrittenAtOnce() {
        Program program;
        // Questions are answered with Yes, so that a confirmation can't hold up the test.
        platform::SetMessageHook([](const QString&, const QString&, platform::Buttons) {
            return platform::Answer::Yes;
        });
        auto form = Start(program);
        const QString folder = UserFolder(program);
        form->ProcessCommand("go tst 2 1");

        form->PointerVerse = 2;
        // The answer is queued first, because the click below returns only after the dialog has
        // closed.
        AnswerInput(QStringLiteral("a note"));
        form->Bookmarks->miAddBookmarkClick();
        QCOMPARE(form->BookmarkList.size(), size_t{1});
        // The file is read straight after the click, with no event loop in between, so a save put
        // off to a timer would fail here.
        QCOMPARE(FileContent(folder + "lectorix_bookmarks.ini"), Joined(form->BookmarkList));

        AnswerInput(QStringLiteral("a memo"));
        form->Memos->miAddMemoClick();
        QCOMPARE(form->MemoList.size(), size_t{1});
        QCOMPARE(FileContent(folder + "lectorix_memos.ini"), Joined(form->MemoList));
        // Changed and deleted: on disk as well.
        form->PointerVerse = 2; // showing the memo moved it
        AnswerInput(QStringLiteral("another memo"));
        form->Memos->miAddMemoClick();
        // A single line is expected: the second memo on verse 2 replaces the first one and is not
        // added to it.
        QCOMPARE(FileContent(folder + "lectorix_memos.ini"),
                 QByteArray("TB John1:2 $$$another memo\r\n"));
        form->PointerVerse = 2;
        // An empty text removes the memo of the verse, which leaves no line to write.
        AnswerInput(QString());
        form->Memos->miAddMemoClick();
        QCOMPARE(FileContent(folder + "lectorix_memos.ini"), QByteArray());

        form->Ui().BookmarksLB->setCurrentRow(0);
        form->Bookmarks->DeleteBookmarks(false);
        QCOMPARE(FileContent(folder + "lectorix_bookmarks.ini"), QByteArray());
        QVERIFY(TemporaryFiles(folder).isEmpty());
        platform::SetMessageHook(nullptr);
    }

    void settingsAndHistoryAreWrittenSoonAfterAChange() {
        Program program;
        auto form = Start(program);
        const QString settings = UserFolder(program) + "lectorix.ini";
        const QString history = UserFolder(program) + "lectorix_history.ini";

        // Moves in a row are written together, a little later, without a close.
        form->ProcessCommand("go tst 2 3 5 0");
        form->ProcessCommand("go tst 2 2 7 0");
        // The flag is still up, so the two moves have only been noted and not yet saved.
        QVERIFY(form->SavePending());
        // The macro runs the event loop while it polls, which lets the delayed save happen. The
        // minute is a ceiling for slow machines and not a waiting time.
        QTRY_VERIFY_WITH_TIMEOUT(
            FileContent(settings).contains("\r\nLastAddress = go tst 2 2 7 0 bttNormal\r\n"),
            60000);
        QVERIFY(!form->SavePending());
        // The history is written newest first, so the second move stands at the start of the file.
        QVERIFY(FileContent(history).startsWith("go tst 2 2 7 0"));
        QVERIFY(FileContent(history).contains("go tst 2 3 5 0"));
        // The toolbar layout is in the same file, written in the same go.
        QVERIFY(FileContent(settings).contains("\r\nRev = 2000\r\n"));

        // A new tab is a change of the settings too.
        form->ActNewWindowExecute();
        QVERIFY(form->SavePending());
        // Writes at once what would otherwise wait for the delay.
        form->SavePendingChanges();
        QVERIFY(FileContent(settings).contains("\r\nAddress1 = Test Bible ||| go tst 2 2 7 0"));

        // Nothing changed: nothing is rewritten.
        const ino_t written = Inode(settings);
        form->SavePendingChanges();
        form->close();
        QCOMPARE(Inode(settings), written);
        QVERIFY(TemporaryFiles(UserFolder(program)).isEmpty());
    }

    void fullDiskAtCloseIsToldAndTheOldFilesAreKept() {
        Program program;
        const QByteArray oldBookmarks = "go tst 1 1 1 0 $$$TB Gen.1:1 old\r\n";
        const QByteArray oldMemos = "TB John1:1 $$$old\r\n";
        const QString bookmarks = WriteUserFile(program, "lectorix_bookmarks.ini", oldBookmarks);
        const QString memos = WriteUserFile(program, "lectorix_memos.ini", oldMemos);
        auto form = Start(program);
        // The entries go straight into the lists, past the menu commands that save at once, so the
        // disk keeps the old content until the close. The number matters: 200 memo lines take
        // 4,290 bytes even without the old one, just above the limit of 4,096 set below.
        for (int i = 0; i < 200; ++i) {
            form->BookmarkList.push_back("go tst 2 1 1 0 $$$TB John1:1 note " + std::to_string(i));
            form->MemoList.push_back("TB John1:" + std::to_string(i) + " $$$memo");
        }
        // Whatever the start reported is dropped, so that the checks below count the messages of
        // the close alone.
        form->ErrorLog.Clear();
        program.messages.clear();
        {
            // A file size limit stands in for a full disk.
            const FileSizeLimit limit(4096);
            form->close();
        }
        QCOMPARE(FileContent(bookmarks), oldBookmarks);
        QCOMPARE(FileContent(memos), oldMemos);
        QVERIFY(TemporaryFiles(UserFolder(program)).isEmpty());

        // Two files fail, but the user gets one message that lists both.
        QCOMPARE(program.messages.size(), 1);
        const QString said = program.messages.front();
        QVERIFY2(said.startsWith("The new content could not be written; the old file is kept:\n"),
                 qPrintable(said));
        // A write beyond the size limit fails with EFBIG, so this is the reason expected in place
        // of the one for a full disk.
        QVERIFY(said.contains(bookmarks + ": " + QString::fromLocal8Bit(std::strerror(EFBIG))));
        QVERIFY(said.contains(memos + ": "));
        QVERIFY(!said.contains("lectorix_history.ini")); // that one was written
        QVERIFY(!said.contains("corrupted"));
        for (const std::string& line : form->ErrorLog.Lines())
            QVERIFY2(line.starts_with("Error 0016: The new content could not be written; the old "
                                      "file is kept("),
                     line.c_str());
    }

    void fullDiskAtTheSystemsEndIsToldOnStandardError() {
        Program program;
        // 300 entries make 10,830 bytes: twenty lines take 722 bytes, and there are fifteen such
        // rounds.
        const QByteArray old = Bookmarks(300, "kept");
        const QString bookmarks = WriteUserFile(program, "lectorix_bookmarks.ini", old);
        const QString folder = UserFolder(program);

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the program run where there is no display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        {
            // The program inherits the limit; its list files are far smaller.
            const FileSizeLimit limit(static_cast<rlim_t>(old.size() - 1));
            process.start(LECTORIX_PROGRAM, {"--program-folder", program.Folder()});
            // Waiting inside the block makes sure that the child has started with the limit before
            // the test process gives it up.
            QVERIFY(process.waitForStarted());
        }
        // The program creates this file as it runs, so its appearance shows that the start has
        // come far enough for the signal.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder + "bibles_checked.ini"), 60000);
        QVERIFY(::kill(static_cast<pid_t>(process.processId()), SIGTERM) == 0);
        QVERIFY(process.waitForFinished(60000));
        // Exit code 0 shows that the program closed in order after SIGTERM, even though a file
        // could not be saved.
        QCOMPARE(process.exitCode(), 0);

        const QString said = QString::fromLocal8Bit(process.readAllStandardError());
        QVERIFY2(said.contains("lectorix: The new content could not be written; the old file is "
                               "kept:\n" +
                               bookmarks + ": "),
                 qPrintable(said));
        QCOMPARE(FileContent(bookmarks), old);
        // The failed bookmarks must not keep the other files from being saved.
        QVERIFY(FileContent(folder + "lectorix.ini").contains("\r\nLastAddress = go "));
    }

    void temporaryFilesOfKilledRunsAreRemovedAtStart() {
        Program program;
        const QString dead = QString::number(EndedProcess());
        // The name consists of a dot, the target file, ".tmp", the id of the writing process, a
        // dash and a number. The id decides: this one belongs to a process that has ended.
        const QString stale = WriteUserFile(program, ".lectorix.ini.tmp" + dead + "-0", "Def");
        const QString staleList =
            WriteUserFile(program, ".lectorix_bookmarks.ini.tmp" + dead + "-3", "go tst");
        // Process 1 runs: what it writes is its own.
        const QString running = WriteUserFile(program, ".lectorix_history.ini.tmp1-0", "go");
        // Hidden and with ".tmp" in its name, but without a process id, so the clean-up has to
        // leave it alone.
        const QString users = WriteUserFile(program, ".my-notes.tmp", "mine");

        auto form = Start(program);
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(!QFileInfo::exists(staleList));
        QVERIFY(QFileInfo::exists(running));
        QCOMPARE(FileContent(users), QByteArray("mine"));
    }

    void historyKeepsItsCapWhenRead() {
        Program program;
        // Newest first, as the file keeps them.
        QByteArray lines;
        // Entry 0 is the newest and entry 9999 the oldest, far more than the cap of 100.
        for (int i = 0; i < 10000; ++i)
            lines += "go tst 2 1 1 0 $$$entry " + QByteArray::number(i) + "\r\n";
        const QString history = WriteUserFile(program, "lectorix_history.ini", lines);

        auto form = Start(program);
        QCOMPARE(form->History.Size(), size_t{100});
        QCOMPARE(form->Ui().HistoryLB->count(), 100);
        auto has = [&](const std::string& entry) {
            return std::find(form->History.Entries().begin(), form->History.Entries().end(), entry) !=
                   form->History.Entries().end();
        };
        // The start-up's own move came on top and pushed the oldest one out.
        QVERIFY(has("go tst 2 1 1 0 $$$entry 0"));
        // The last one that fits: the start-up's move and entries 0 to 98 make 100.
        QVERIFY(has("go tst 2 1 1 0 $$$entry 98"));
        QVERIFY(!has("go tst 2 1 1 0 $$$entry 100"));
        form->close();

        const QList<QByteArray> saved = FileContent(history).split('\n');
        QCOMPARE(saved.size(), 101); // 100 lines and the end
        // The split is at the line feed, so the carriage return stays at the end of each line.
        QVERIFY(saved.contains("go tst 2 1 1 0 $$$entry 0\r"));
        QVERIFY(!saved.contains("go tst 2 1 1 0 $$$entry 100\r"));
    }
};

// The test class is declared in a .cpp file, so the code that moc generates for it has to be
// included after it.
QTEST_MAIN(SavingTest)
#include "saving_test.moc"

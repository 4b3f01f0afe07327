// The Help menu and the module installer's item in the main window on a small
// program folder: site items from the language file's hints (hidden without
// one), F1 and the help file the language file names, the information boxes,
// the chapter recording, and new modules found when the installer ends.
#include "app/help_commands.h"
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One message box as the message hook received it. The hooks fill it by position with two strings
// of the same type, so swapping the fields would still compile and mix caption with text.
struct Shown {
    QString caption, text;
};

} // namespace

// Each test drives a real main form and looks at what reaches two hooks: targets to open land in
// `opened_`, message boxes in `shown_`. Tests compare the whole of `opened_`, so an extra or
// misordered opening fails as surely as a missing one.
class HelpCommandsTest : public QObject {
    Q_OBJECT

    QStringList opened_;
    // Stays empty unless a test installs a message hook itself; `init` sets only the shell hook.
    QList<Shown> shown_;

private slots:
    // Qt Test runs this before each test function and each data row, so no test sees what an
    // earlier one opened.
    void init() {
        opened_.clear();
        shown_.clear();
        platform::SetShellHook([this](const QString& target) {
            opened_ << target;
            return true;
        });
    }
    // Runs after a test even when a failed check returned from it early. The hooks capture `this`,
    // so they are taken back here and the tests need not do it themselves.
    void cleanup() {
        platform::SetShellHook(nullptr);
        platform::SetMessageHook(nullptr);
    }

    void siteItemsComeFromTheLanguageFile() {
        Program program;
        // Three kinds of hint meet here: an address, a hint of blanks only (mi2), and no line at
        // all (mi3 to mi5, miSiteMission). The last two both have to hide the item.
        WriteFile(program.dir, "english.lng",
                  "MainForm.miSiteB.Hint = https://lectorix.example/\r\n"
                  "MainForm.mi1.Hint = https://modules.example/bibles\r\n"
                  "MainForm.mi2.Hint =   \r\n");
        // An empty hint is not the same as an absent one: this file clears mi1 and says nothing of
        // miSiteB, which the checks after the switch tell apart.
        WriteFile(program.dir, "bare.lng", "MainForm.mi1.Hint =\r\n");
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        QVERIFY(ui.miSiteB->isVisible());
        QVERIFY(ui.mi1->isVisible());
        for (QAction* empty : {ui.mi2, ui.mi3, ui.mi4, ui.mi5, ui.miSiteMission})
            QVERIFY2(!empty->isVisible(), qPrintable(empty->objectName()));
        // One visible item, mi1, is enough to keep the submenu.
        QVERIFY(ui.miSites->menuAction()->isVisible());

        ui.mi1->trigger();
        ui.miSiteB->trigger();
        ui.mi3->trigger(); // no address: nothing opens
        QCOMPARE(opened_,
                 QStringList({"https://modules.example/bibles", "https://lectorix.example/"}));

        // No module site at all: the submenu goes too.
        QAction* bare = nullptr;
        // Takes an entry that is neither the running language nor a separator; the name checked
        // after the switch confirms that it was the one from bare.lng.
        for (QAction* item : ui.miLanguage->actions())
            if (!item->isChecked() && !item->isSeparator())
                bare = item;
        QVERIFY(bare);
        bare->trigger();
        QCOMPARE(form->LanguageName, std::string("Bare"));
        // With mi1 cleared the submenu has nothing left to show. miSiteB is still visible, so it
        // does not count towards the submenu.
        QVERIFY(!ui.mi1->isVisible());
        QVERIFY(!ui.miSites->menuAction()->isVisible());
        QVERIFY(ui.miSiteB->isVisible()); // the other file leaves its hint alone
    }

    void f1OpensTheHelpFileTheLanguageFileNames() {
        Program program;
        WriteFile(program.dir, "english.lng", "HelpFileName = help\\en\\index.html\r\n");
        WriteFile(program.dir, "help/en/index.html", "<html><body>Manual</body></html>");
        auto form = Start(program);
        // The name is kept as the file spells it, backslashes included; it becomes a path only
        // when the help is opened.
        QCOMPARE(form->HelpFileName, std::string("help\\en\\index.html"));
        // Shortcuts fire only in the active window, so F1 sent before the activation is complete
        // would be lost.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The key goes to the widget with the focus, as a user's would, and to the form itself
        // when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(),
                        Qt::Key_F1);
        QCOMPARE(opened_, QStringList({program.Folder() + "help/en/index.html"}));

        // A missing help file is named in a message, and nothing opens.
        QFile::remove(program.Folder() + "help/en/index.html");
        platform::SetMessageHook(
            [this](const QString& caption, const QString& text, platform::Buttons) {
                shown_ << Shown{caption, text};
                return platform::Answer::Ok;
            });
        form->Ui().miHelp->trigger();
        // Still the one opening from F1: the second attempt added a message and no target.
        QCOMPARE(opened_.size(), 1);
        QCOMPARE(shown_.size(), 1);
        QVERIFY2(shown_[0].text.contains(program.Folder() + "help/en/index.html"),
                 qPrintable(shown_[0].text));
    }

    // The help file a language file names is opened only when it is an HTML
    // file of the program folder, after its links are followed.
    void helpFileStaysAnHtmlFileOfTheProgramFolder() {
        Program program;
        QTemporaryDir outside;
        WriteFile(outside, "page.html", "<html>elsewhere</html>");
        WriteFile(outside, "run.desktop", "[Desktop Entry]\nExec=true\n");
        WriteFile(program.dir, "help/en/index.html", "<html>Manual</html>");
        WriteFile(program.dir, "help/run.sh", "#!/bin/sh\n");
        // Two links in the same folder differ only in where they lead: out.html leaves the program
        // folder, inside.html stays in it.
        QVERIFY(QFile::link(outside.filePath("page.html"), program.Folder() + "help/out.html"));
        QVERIFY(QFile::link(program.Folder() + "help/en/index.html",
                            program.Folder() + "help/inside.html"));
        // A folder of the program folder linked in from elsewhere, as a build
        // links the help in.
        QTemporaryDir linkedIn;
        WriteFile(linkedIn, "manual.html", "<html>Linked in</html>");
        QVERIFY(QFile::link(linkedIn.path(), program.Folder() + "docs"));
        // Expected paths are canonical because the form opens what a link resolves to:
        // help/inside.html must arrive as help/en/index.html.
        const QString manual =
            QFileInfo(program.Folder() + "help/en/index.html").canonicalFilePath();
        const QString linked = QFileInfo(linkedIn.filePath("manual.html")).canonicalFilePath();
        // The outside page written with steps upwards from the program folder, so that a relative
        // name is tried as well as an absolute one.
        const QString relativeOut =
            QDir(program.Folder()).relativeFilePath(outside.filePath("page.html"));
        // Place and type are tested apart: page.html is HTML but lies outside, help/run.sh lies
        // inside but is not HTML, and run.desktop fails on both counts. docs/manual.html is
        // accepted although its real path is elsewhere, because the folder itself is linked into
        // the program folder.
        const struct {
            QString name;
            QString opened; // empty: refused
        } cases[] = {
            {"help\\en\\index.html", manual},
            {"help/inside.html", manual}, // a link that stays inside
            {program.Folder() + "help/en/index.html", manual},
            {"docs/manual.html", linked},
            {"help/out.html", ""}, // a link that leads out
            {relativeOut, ""},
            {outside.filePath("page.html"), ""},
            {outside.filePath("run.desktop"), ""},
            {"help/run.sh", ""},
        };
        auto form = Start(program);
        // The name is set directly on the running form, so one form serves all the cases;
        // `opened_` is emptied each round to hold that case alone.
        for (const auto& c : cases) {
            opened_.clear();
            form->HelpFileName = c.name.toStdString();
            // Must be announced before the trigger. Qt Test fails the test if an announced warning
            // does not come, so a refusal without a warning is caught too.
            if (c.opened.isEmpty())
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("help file .* not opened"));
            form->Ui().miHelp->trigger();
            QCOMPARE(opened_, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
        }
    }

    // Site addresses come from the language file: web addresses only.
    void siteAddressesAreWebAddressesOnly() {
        Program program;
        WriteFile(program.dir, "english.lng",
                  "MainForm.miSiteB.Hint = https://lectorix.example/\r\n"
                  "MainForm.mi1.Hint = file:///etc/passwd\r\n"
                  "MainForm.mi2.Hint = vnc://host.example/\r\n"
                  "MainForm.mi3.Hint = /usr/share/applications/x.desktop\r\n"
                  "MainForm.mi4.Hint = http://modules.example/\r\n"
                  "MainForm.mi5.Hint = mailto:x@example.org?attach=/etc/passwd\r\n");
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        // One expected warning for each refused address: mi1, mi2, mi3 and mi5. Another refused
        // hint in the file needs a higher count here.
        for (int i = 0; i < 4; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a web address"));
        // All six are triggered, and only the https and http addresses may arrive, in the order of
        // this list.
        for (QAction* site : {ui.miSiteB, ui.mi1, ui.mi2, ui.mi3, ui.mi4, ui.mi5})
            site->trigger();
        QCOMPARE(opened_, QStringList({"https://lectorix.example/", "http://modules.example/"}));
    }

    // Rows for joining a name to the folder "/prog/": a plain name is appended, backslashes become
    // slashes, and an absolute name stays as it is. Whether such a file may then be opened is
    // decided elsewhere, as helpFileStaysAnHtmlFileOfTheProgramFolder shows.
    void helpFilePaths_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("default") << "Lectorix.chm"
                                 << "/prog/Lectorix.chm";
        QTest::newRow("backslashes") << "help\\ru\\index.html"
                                     << "/prog/help/ru/index.html";
        QTest::newRow("absolute") << "/usr/share/doc/x.html"
                                  << "/usr/share/doc/x.html";
    }
    void helpFilePaths() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(THelpCommands::HelpFilePath("/prog/", name.toStdString())),
                 path);
    }

    void informationBoxesTakeTheItemCaptions() {
        Program program;
        auto form = Start(program);
        platform::SetMessageHook(
            [this](const QString& caption, const QString& text, platform::Buttons) {
                shown_ << Shown{caption, text};
                return platform::Answer::Ok;
            });
        TMainFormUi& ui = form->Ui();
        // The ampersand marks the menu's shortcut letter and must not reach the caption: "About
        // &Lectorix" has to become "About Lectorix".
        ui.miAbout->setText(QStringLiteral("About &Lectorix"));
        for (QAction* item : {ui.miAbout, ui.miAboutText, ui.miAboutMission})
            item->trigger();
        QCOMPARE(shown_.size(), 3);
        QCOMPARE(shown_[0].caption, QStringLiteral("About Lectorix"));
        QVERIFY(shown_[0].text.startsWith(QStringLiteral("Lectorix ")));
        QCOMPARE(shown_[1].caption, ui.miAboutText->text());
        QVERIFY(shown_[1].text.contains(QStringLiteral("copyright.htm")));
        QCOMPARE(shown_[2].caption, ui.miAboutMission->text());
        QVERIFY(shown_[0].text != shown_[1].text && shown_[1].text != shown_[2].text);
    }

    void recordingOfTheChapter() {
        Program program;
        auto form = Start(program);
        // The recording belongs to the chapter on display, so a chapter is opened before the
        // button is used.
        form->ProcessCommand("go tst 1 1");
        // Messages are counted from here, so any that came during the start do not disturb the
        // check.
        const qsizetype messages = program.messages.size();
        form->SoundButtonClick();
        QVERIFY(opened_.isEmpty());
        QCOMPARE(program.messages.size(), messages + 1);
        // Either the English sentence or the bare name SoundNotFound is accepted as the start of
        // the message.
        QVERIFY2(program.messages.last().startsWith(QStringLiteral("There is no recording")) ||
                     program.messages.last().startsWith(QStringLiteral("SoundNotFound")),
                 qPrintable(program.messages.last()));

        WriteFile(program.dir, "Sounds/01/01.ogg", "sound");
        form->Ui().SoundButton->trigger();
        QCOMPARE(opened_, QStringList({program.Folder() + "Sounds/01/01.ogg"}));
        // 01.ogg is still there, so this also checks precedence: with both files present, 001.mp3
        // is the one opened.
        WriteFile(program.dir, "Sounds/01/001.mp3", "sound");
        form->SoundButtonClick();
        QCOMPARE(opened_.last(), program.Folder() + "Sounds/01/001.mp3");
    }

    // A module's recordings lie below the folders modules are found in.
    void recordingsOutsideTheLibraryAreNotOpened() {
        Program program;
        QTemporaryDir elsewhere;
        WriteFile(elsewhere, "01/01.ogg", "sound");
        // The relative spellings below climb one level out of the program folder, so they reach
        // `elsewhere` when both folders have the same parent. In "Sounds/../../" the first step up
        // only cancels "Sounds".
        const QString name = QFileInfo(elsewhere.path()).fileName();
        for (const QString& directory :
             {"..\\" + name, "../" + name, elsewhere.path(), "Sounds/../../" + name}) {
            QFile descriptor(program.Folder() + "tst/lectorix.ini");
            // Each round appends one more SoundDirectory line to the same descriptor, and the last
            // one has to win. A new form is started each time to read it.
            QVERIFY(descriptor.open(QIODevice::Append));
            descriptor.write(("SoundDirectory = " + directory + "\r\n").toUtf8());
            descriptor.close();
            auto form = Start(program);
            form->ProcessCommand("go tst 1 1");
            // Shows that the directory was really taken from the descriptor; otherwise nothing
            // opening could just mean that another folder was searched.
            QCOMPARE(QString::fromStdString(form->MainBook.SoundDirectory), directory);
            form->SoundButtonClick();
            QVERIFY2(opened_.isEmpty(), qPrintable(directory));
        }
    }

    void newModulesAreFoundWhenTheInstallerEnds() {
        Program program;
        auto form = Start(program);
        QTemporaryDir modules;
        // The folder handed to the installer. The script below reads it as its second argument,
        // after "--to", so that order of arguments matters here.
        form->Settings.Options.SecondPath = modules.path().toStdString() + "/";
        // An installer that writes a Bible into the folder it is given, slowly.
        const QString installer = WriteFile(
            program.dir, "installer.sh",
            "#!/bin/sh\nsleep 1\nmkdir -p \"$2/new\"\ncp \"" + program.Folder().toUtf8() +
                "tst/\"*.htm \"$2/new/\"\nsed 's/Test Bible/New Bible/' \"" +
                program.Folder().toUtf8() + "tst/lectorix.ini\" > \"$2/new/lectorix.ini\"\n");
        // The script is started as a program and needs the execute permission. Its one second of
        // sleep keeps it running while the second start is tried.
        QFile::setPermissions(installer, QFile::permissions(installer) | QFile::ExeUser);
        form->HelpCommands->SetInstallerProgram(installer);

        // A reference, not a copy, so the same name shows the list before and after the installer
        // ends.
        const StringList& bibles = form->Library.BibleNames;
        const qsizetype messages = program.messages.size();
        form->Ui().miAddM->trigger();
        QVERIFY(form->HelpCommands->InstallerRunning());
        form->Ui().miAddM->trigger(); // a second one is not started
        QCOMPARE(program.messages.size(), messages + 1);
        QVERIFY(std::find(bibles.begin(), bibles.end(), "New Bible") == bibles.end());
        // The wait runs the event loop, through which the end of the process is noticed; a plain
        // sleep would not do.
        QTRY_VERIFY_WITH_TIMEOUT(!form->HelpCommands->InstallerRunning(), 10000);
        // The new modules must already be listed once InstallerRunning turns false, as there is no
        // further wait.
        QVERIFY(std::find(bibles.begin(), bibles.end(), "New Bible") != bibles.end());

        form->HelpCommands->SetInstallerProgram(program.Folder() + "missing-installer");
        form->Ui().miAddM->trigger();
        // Two messages in all: one for the second start that was turned down, one for the program
        // that is missing. The successful run added none.
        QCOMPARE(program.messages.size(), messages + 2);
        QVERIFY(!form->HelpCommands->InstallerRunning());
    }

    // The installer is told the interface language file, so that its window
    // speaks the program's language; without a file on disk it is told none.
    void theInstallerGetsTheLanguageFile() {
        Program program;
        QFile::remove(program.Folder() + "english.lng");
        // The fixture's file is removed first because QFile::copy does not overwrite, and the two
        // names are one file where case is ignored.
        QVERIFY(QFile::copy(LECTORIX_SOURCE_DIR "/library/english.lng",
                            program.Folder() + "English.lng"));
        auto form = Start(program);
        QTemporaryDir modules;
        form->Settings.Options.SecondPath = modules.path().toStdString() + "/";
        const QString arguments = program.Folder() + "arguments.txt";
        // The script writes each argument on a line of its own, so a path with blanks stays one
        // entry when the file is split.
        const QString installer =
            WriteFile(program.dir, "installer.sh",
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + arguments.toUtf8() + "\"\n");
        QFile::setPermissions(installer, QFile::permissions(installer) | QFile::ExeUser);
        form->HelpCommands->SetInstallerProgram(installer);
        // Gives an empty list when the script has written nothing, which is how the last checks
        // know whether it ran.
        auto read = [&] {
            QFile file(arguments);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n')
                                                  : QStringList();
        };

        const QString language = QString::fromStdString(form->InterfaceLanguage.FileName());
        // Compared as canonical paths, since the same file can be spelled in more than one way.
        QCOMPARE(QFileInfo(language).canonicalFilePath(),
                 QFileInfo(program.Folder() + "English.lng").canonicalFilePath());
        // Arguments left by an earlier run would pass for those of the next one.
        QFile::remove(arguments);
        form->Ui().miAddM->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form->HelpCommands->InstallerRunning(), 10000);
        QStringList given = read();
        QVERIFY2(given.indexOf("--language") >= 0, qPrintable(given.join(' ')));
        QCOMPARE(given.value(given.indexOf("--language") + 1), language);
        QCOMPARE(given.value(given.indexOf("--to") + 1), modules.path() + "/");

        // The form goes on running in this language, but its file is gone from the disk, so the
        // option must be left out.
        QFile::remove(language);
        QFile::remove(arguments);
        form->Ui().miAddM->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form->HelpCommands->InstallerRunning(), 10000);
        given = read();
        // Checked first, because an empty list would also lack "--language".
        QVERIFY2(!given.isEmpty(), "the installer did not run");
        QVERIFY(!given.contains("--language"));
    }
};

QTEST_MAIN(HelpCommandsTest)
#include "help_commands_test.moc"

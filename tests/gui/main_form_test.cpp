// The main window on small program folders made here: start-up, typed
// references and history, tabs and places kept across a restart, module
// switches, and bad input that must not stop the program.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "dialogs/splash_screen.h"
#include "panes/xref_pane.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "ui/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

namespace {

// A Windows-1252 Bible in the folder "esp": one book, "Génesis", of one chapter.
void WriteSpanishBible(const QTemporaryDir& dir) {
    // toLatin1 turns each accented letter into one byte, é into 0xE9 and ñ into 0xF1. A reader
    // that takes those bytes for another code page shows other letters, and
    // listsShowModuleTextInItsCodePage depends on that. ChapterSign and VerseSign have to match
    // the tags written to gen.htm below.
    WriteFile(dir, "esp/lectorix.ini",
              QString::fromUtf8("BibleName = Biblia Española\r\nBibleShortName = Españ\r\n"
                                "DesiredFontCharset = 0\r\nChapterSign = <h4>\r\n"
                                "VerseSign = <p>\r\nBookQty = 1\r\nPathName = gen.htm\r\n"
                                "FullName = Génesis\r\nShortName = Gn\r\nChapterQty = 2\r\n")
                  .toLatin1());
    // Two h4 marks stand for the two chapters that ChapterQty promises, with one verse under each.
    // Change the count and the marks together.
    WriteFile(dir, "esp/gen.htm",
              "<h4>1</h4>\r\n<p>1 En el principio\r\n<h4>2</h4>\r\n<p>1 Fueron\r\n");
}

// Joins the page's lines with a line feed after each one, so a text searched for in the result is
// found only if it lies within one line or the search string holds the break itself.
std::string PageText(TMainForm& form) {
    std::string text;
    for (const auto& line : form.PageLines)
        text += line + "\n";
    return text;
}

// The per-user folder of `program`, where the settings and list files live.
std::string UserFolderOf(const Program& program) {
    // Callers add a file name straight to this result, so it has to end with a separator.
    return UserFolderFor(program.Folder().toStdString());
}

// Writes the settings file (and list files) that a previous run would have left.
void WriteUserFile(const Program& program, const std::string& name, const StringList& lines) {
    // A QVERIFY that fails in a helper marks the test as failed but returns from the helper only,
    // so the calling test still runs on. Call this before Start, since the form reads these files
    // while it starts.
    QVERIFY(WriteLines(UserFolderOf(program) + name, lines));
}

// Acts as a user who types into the reference box and presses Enter. QLineEdit::setText does not
// emit textEdited, so both signals are emitted by hand, in the order in which typing would send
// them.
void TypeReference(TMainForm& form, const QString& text) {
    form.Ui().GoEdit->setText(text);
    emit form.Ui().GoEdit->textEdited(text);
    emit form.Ui().GoEdit->returnPressed();
}

} // namespace

// QtTest runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// the test of the same name. Each test makes its own Program, so settings do not pass from one
// test to the next. A restart is played by letting one form go out of scope and calling Start
// again on the same Program, which therefore has to be declared before the form.
class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void startupShowsTheFirstBibleWithProgress() {
        Program program;
        QList<int> positions;
        auto form = Start(program, &positions);
        // The whole sequence is compared, so a start-up step that is added, dropped or moved means
        // a change to this list. It has to run from 0 to 100.
        QCOMPARE(positions, (QList<int>{0, 5, 10, 30, 50, 60, 62, 72, 82, 87, 92, 97, 100}));
        QCOMPARE(form->MainBook.BibleName, std::string("Another Bible")); // first by name
        QVERIFY(PageText(*form).find("<title>Genesis 1</title>") != std::string::npos);
        // The verse number is both an anchor, by which the window can scroll to the verse, and a
        // link whose target is the command "verse 1". verseLinksAreClampedBeforeTheHistory sends
        // commands of this form.
        QVERIFY(PageText(*form).find("<a name=\"1\"><a href=\"verse 1\">1</a>") !=
                std::string::npos);
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
        QCOMPARE(form->Ui().BibleTabs->tabText(0), QStringLiteral("AB"));
        // The three blanks at the end belong to the expected title, as the comparison is exact.
        QCOMPARE(form->Ui().TitleLabel->text(), QStringLiteral("AB Genesis 1; Public domain   "));
        QCOMPARE(form->Ui().BookLB->count(), 2);
        QCOMPARE(form->Ui().ChapterLB->count(), 2);
        // The splash screen is hidden after start-up but has to exist still, because Splash() is
        // dereferenced here.
        QVERIFY(!form->Splash()->isVisible());
    }

    void typedReferenceScrollsAndBackReturns() {
        Program program;
        auto form = Start(program);
        TypeReference(*form, QStringLiteral("Jn 3:16"));
        // Books count from 1 in module order. The fixture's modules hold Genesis as 1 and John as
        // 2, so "Jn 3:16" becomes book 2, chapter 3, verse 16.
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QCOMPARE(form->SelectedVerse, 16);
        // The verse is in view, with the chapter's start when that fits too.
        THtmlView* browser = form->Ui().Browser;
        const int verseTop = browser->DisplayY(browser->AnchorPosition("16") + 1);
        // The verse may start exactly at the top edge of the view but not at its bottom edge,
        // where nothing of it would show.
        QVERIFY(verseTop >= browser->Position());
        QVERIFY(verseTop < browser->Position() + browser->viewport()->height());
        // An entry is a command, then $$$, then the caption for the list. The command holds the
        // module's path, book, chapter, first verse and last verse. A last verse of 0 means that
        // no range was given, so the caption reads 3:16 without an end.
        QCOMPARE(form->History.Entries().front(), std::string("go alt 2 3 16 0 $$$AB John 3:16"));
        QCOMPARE(form->Ui().HistoryLB->item(0)->text(), QStringLiteral("AB John 3:16"));

        // Emitting triggered runs the connected slots at once and takes no notice of whether the
        // action is enabled, which is why the enabled state is checked separately.
        emit form->Ui().BackButton->triggered();
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->History.Size(), size_t(2)); // moving back records nothing
        // The newest entry is in row 0, so one step back from it selects row 1 and leaves the
        // entries where they are.
        QCOMPARE(form->Ui().HistoryLB->currentRow(), 1);
        QVERIFY(form->Ui().ForwardButton->isEnabled());
        emit form->Ui().ForwardButton->triggered();
        QCOMPARE(form->MainBook.CurrentChapter, 3);

        // Several references: the list appears and the first one is opened.
        TypeReference(*form, QStringLiteral("Jn 1:2; 2:3"));
        // isVisibleTo asks whether the box would show if the form did, so the check does not
        // depend on the form being on the screen.
        QVERIFY(form->Ui().LinksCB->isVisibleTo(form.get()));
        QCOMPARE(form->Ui().LinksCB->count(), 2);
        // "2:3" names no book and takes John from the reference before it, which makes two
        // entries. Chapter 1 shows that the first of them was opened, not the last.
        QCOMPARE(form->MainBook.CurrentChapter, 1);
    }

    // A reference that is not understood is said in the window, nothing
    // moves, and the text typed stays for correction; the ways people write
    // books are read.
    void aReferenceNotUnderstoodIsSaidAndKept_data() {
        // Each row is a text to type and the exact sentence expected for it. The sentences name
        // "Another Bible" and its verse and chapter counts, so they depend on the fixture's module
        // that opens on a first start.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown book") << "Xyz 9:9"
                                      << "There is no book \"Xyz\" in Another Bible.";
        QTest::newRow("chapter") << "John 9:1"
                                 << "John has no chapter 9 (its chapters are 1-3).";
        QTest::newRow("verse") << "Gen 1:99"
                               << "Genesis 1 has no verse 99 (its verses are 1-2).";
        // Five books are offered although the module holds just two, so the short name is matched
        // against the general list of book names and not against the books of the open module.
        QTest::newRow("several books")
            << "Jo 1:1"
            << "\"Jo\" could be Joshua, Job, Joel, Jonah, John: type more of the name.";
        // The second reference, John 1:1, could be opened by itself. One book that the module
        // lacks is enough to refuse the whole text.
        QTest::newRow("book the module lacks") << "Song of Solomon 2:1; Jn 1:1"
                                               << "Another Bible has no book Song of Solomon.";
        QTest::newRow("no reference") << "Jn 3:"
                                      << "\"Jn 3:\" is not a reference: type a book, a chapter and "
                                         "verses, such as John 3:16.";
    }
    void aReferenceNotUnderstoodIsSaidAndKept() {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        Program program;
        auto form = Start(program);
        // Moves away from the start-up place, Genesis 1, so that staying at John 2 can be told
        // apart from a fall back to the beginning.
        TypeReference(*form, QStringLiteral("Jn 2:3"));
        const size_t entries = form->History.Size();
        // Drops what was said so far. The comparison below then demands exactly one message, the
        // reason for the text typed next.
        program.messages.clear();
        TypeReference(*form, typed);
        QCOMPARE(program.messages, QStringList{reason});
        // TypeReference put this text into the box before Enter, so the check proves that the
        // refusal neither empties nor rewrites it.
        QCOMPARE(form->Ui().GoEdit->text(), typed);
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        QCOMPARE(form->History.Size(), entries);
    }

    void booksAreReadAsPeopleWriteThem() {
        Program program;
        auto form = Start(program);
        // In turn: a code in capitals, the same code in mixed case, a longer title around the
        // name, and a misspelling with two letters swapped.
        for (const char* typed : {"JHN 3:16", "Jhn 3:16", "Gospel of John 3:16", "jhon 3:16"}) {
            // Going to Genesis 2 first in each round makes the checks below fail if a spelling is
            // ignored. Without it the place left by the round before would satisfy them.
            TypeReference(*form, QStringLiteral("Gen 2"));
            TypeReference(*form, QString::fromUtf8(typed));
            QCOMPARE(form->MainBook.CurrentBook, 2);
            QCOMPARE(form->MainBook.CurrentChapter, 3);
            QCOMPARE(form->SelectedVerse, 16);
        }
        // The messages are not cleared in this test, so this covers start-up and all four
        // spellings together.
        QVERIFY(program.messages.isEmpty());
    }

    // The reason is given in the interface language.
    void theReasonFollowsTheInterfaceLanguage() {
        Program program;
        for (const char* file : {"english.lng", "russian.lng"}) {
            // QFile::copy does not overwrite, so a file of that name in the program folder has to
            // go first. The result of the removal is not checked, because there may be no such
            // file.
            QFile::remove(program.Folder() + file);
            QVERIFY(QFile::copy(QStringLiteral(LECTORIX_SOURCE_DIR "/library/") + file,
                                program.Folder() + file));
        }
        // A first start on a Russian desktop takes the Russian file.
        const bool hadLocale = qEnvironmentVariableIsSet("LC_ALL");
        // The environment belongs to the whole process, so a locale left behind would give the
        // tests that run after this one a Russian first start. An unset variable and an empty one
        // are told apart, and each is put back as it was.
        const QByteArray locale = qgetenv("LC_ALL");
        qputenv("LC_ALL", "ru_RU.UTF-8");
        auto form = Start(program);
        if (hadLocale)
            qputenv("LC_ALL", locale);
        else
            qunsetenv("LC_ALL");
        TypeReference(*form, QStringLiteral("John 9:1"));
        // The sentence is in Russian while the book is still called John. The chapter range 1-3 is
        // the same as in the English row for "John 9:1".
        QCOMPARE(program.messages,
                 QStringList{QString::fromUtf8("В книге John нет главы 9 (главы: 1-3).")});
    }

    // A tab in the translation state carries the language's sign after the
    // module's name, a blank between them.
    void aTranslationTabCaptionEndsWithTheSign_data() {
        // The language file is held as raw bytes because the rows differ in encoding. The last row
        // begins with a byte order mark, which marks its text as UTF-8, while the others are plain
        // ASCII.
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("caption");
        // This file has no TranslateSign line, so the expected "=" is the sign used when the
        // language gives none.
        QTest::newRow("bundled English")
            << QByteArray("PublicDomainText = Public domain\r\n") << QStringLiteral("TB =");
        QTest::newRow("own sign") << QByteArray("TranslateSign = (parallel)\r\n")
                                  << QStringLiteral("TB (parallel)");
        // A sign the interface's code page lacks, under a module of its own code page.
        QTest::newRow("sign in UTF-8")
            << QStringLiteral("\uFEFFTranslateSign = ≈ παράλληλα\r\n").toUtf8()
            << QStringLiteral("TB ≈ παράλληλα");
    }
    void aTranslationTabCaptionEndsWithTheSign() {
        QFETCH(QByteArray, language);
        QFETCH(QString, caption);
        Program program;
        // Has to be in place before Start, and its name has to agree with the LastLanguageFile
        // value in the settings below.
        WriteFile(program.dir, "english.lng", language);
        // A saved tab is the module's name, then |||, then a go command and the tab's state.
        // bttTranslate is the state that adds the sign to the caption, and the second module's
        // name follows $$$.
        WriteUserFile(program, "lectorix.ini",
                      {"LastLanguageFile = english",
                       "Address0 = Test Bible ||| go tst 2 1 1 0 bttTranslate $$$ Another Bible",
                       "LastTab = 0"});
        auto form = Start(program);
        QCOMPARE(form->Ui().BibleTabs->tabText(0), caption);
    }

    // Loading a module is no move of its own: nothing but the places the user
    // went to enters the history, and Back returns to the place before.
    void historyHoldsOnlyThePlacesGoneTo() {
        Program program;
        // Two tabs are saved in the same module, at John 2:7 and at Genesis 2, and LastTab picks
        // the first of them.
        WriteUserFile(program, "lectorix.ini",
                      {"Address0 = Test Bible ||| go tst 2 2 7 0 bttNormal",
                       "Address1 = Test Bible ||| go tst 1 2 1 0 bttNormal", "LastTab = 0"});
        auto form = Start(program);
        // Only the tab that is shown puts its place into the history. The second tab's place
        // follows when that tab is selected below.
        QCOMPARE(form->History.Entries(), (StringList{"go tst 2 2 7 0 $$$TB John 2:7"}));

        // The switch of module keeps book 2, chapter 2, verse 7 and so records "go alt 2 2 7 0".
        // Selecting the other tab then records "go tst 1 2 1 0", which leaves three entries for
        // Back to move through.
        form->GoModuleName("Another Bible");
        form->Ui().BibleTabs->setCurrentIndex(1);
        QCOMPARE(form->MainBook.ShortPath, std::string("tst"));
        emit form->Ui().BackButton->triggered();

        // Newest first. Back has moved the selection from row 0 to row 1 without adding an entry
        // or changing their order.
        QCOMPARE(form->History.Entries(),
                 (StringList{"go tst 1 2 1 0 $$$TB Genesis 2", "go alt 2 2 7 0 $$$AB John 2:7",
                             "go tst 2 2 7 0 $$$TB John 2:7"}));
        QCOMPARE(form->Ui().HistoryLB->count(), 3);
        QCOMPARE(form->Ui().HistoryLB->currentRow(), 1);
        QCOMPARE(form->MainBook.ShortPath, std::string("alt"));
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->SelectedVerse, 7);
        // List rows count from 0 while books and chapters count from 1, so book 2 and chapter 2
        // are both row 1.
        QCOMPARE(form->Ui().BookLB->currentRow(), 1);
        QCOMPARE(form->Ui().ChapterLB->currentRow(), 1);
    }

    // After a restart Back and Forward follow the history read back, whether
    // the saved tab's place is its newest entry or enters it anew.
    void historyButtonsMatchTheHistoryAfterARestart_data() {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<int>("entries");
        // The tab is at John 2:7 in each row. Here that is already the top line, so the two saved
        // entries stay two. In the next row the top line is another place, so the tab's place is
        // added and two become three. With nothing saved it is the single entry.
        QTest::newRow("the tab's place is the newest entry")
            << QStringList{"go tst 2 2 7 0 $$$TB John 2:7", "go tst 1 1 1 0 $$$TB Genesis 1"} << 2;
        QTest::newRow("the tab's place enters the history")
            << QStringList{"go tst 1 1 1 0 $$$TB Genesis 1", "go tst 1 2 1 0 $$$TB Genesis 2"} << 3;
        QTest::newRow("no history saved") << QStringList{} << 1;
    }

    void historyButtonsMatchTheHistoryAfterARestart() {
        QFETCH(QStringList, saved);
        QFETCH(int, entries);
        Program program;
        WriteUserFile(program, "lectorix.ini",
                      {"Address0 = Test Bible ||| go tst 2 2 7 0 bttNormal", "LastTab = 0"});
        StringList lines;
        for (const QString& line : saved)
            lines.push_back(line.toStdString());
        // With no saved lines the history file is not written at all, so the last row tests a
        // start without that file.
        if (!lines.empty())
            WriteUserFile(program, "lectorix_history.ini", lines);
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        QCOMPARE(ui.HistoryLB->count(), entries);
        QCOMPARE(ui.HistoryLB->currentRow(), 0);
        QCOMPARE(form->History.Entries().front(), std::string("go tst 2 2 7 0 $$$TB John 2:7"));
        // After a start the newest entry is selected, so there is something to go back to exactly
        // when a second entry exists, and there is nothing to go forward to.
        QCOMPARE(ui.BackButton->isEnabled(), entries > 1);
        QVERIFY(!ui.ForwardButton->isEnabled());
        // With a single entry Back is disabled, so the steps below have nowhere to go.
        if (entries == 1)
            return;

        // Alt+Left reaches Back only while it can be chosen.
        ui.Browser->setFocus();
        // Sent as a real key press, unlike the emitted signals elsewhere, so that it passes
        // through the shortcut and respects the enabled state.
        QTest::keyClick(ui.Browser, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(ui.HistoryLB->currentRow(), 1);
        QVERIFY(ui.ForwardButton->isEnabled());
        // Row 1 is now selected. With two entries it is the oldest and Back has to switch off.
        // With three, row 2 is still left to go to.
        QCOMPARE(ui.BackButton->isEnabled(), entries > 2);

        // A cleared history has nothing to go back or forward to.
        platform::SetMessageHook([](const QString&, const QString&, platform::Buttons) {
            return platform::Answer::Yes;
        });
        // The hook above answers any question with Yes, so the command can run through without a
        // message box waiting for a user.
        ui.miClearHistory->trigger();
        QCOMPARE(ui.HistoryLB->count(), 0);
        QVERIFY(!ui.BackButton->isEnabled());
        QVERIFY(!ui.ForwardButton->isEnabled());
    }

    // A negative first verse in any place a command comes from is taken as the
    // first verse of the chapter.
    void damagedVerseNumbersAreClamped() {
        Program program;
        // The first verse is far below the range and the last verse is valid. The expected result
        // everywhere is verses 1 to 3, so the first is raised to 1 and the last is left alone.
        const std::string damaged = "go tst 2 1 -100000000 3";
        // The same command is fed in four ways: a saved tab read at start, a bookmark, a link on
        // the page and a line of the history.
        WriteUserFile(program, "lectorix.ini",
                      {"Address0 = Test Bible ||| " + damaged + " bttNormal"});
        WriteUserFile(program, "lectorix_bookmarks.ini", {damaged + " $$$TB bookmark"});
        WriteUserFile(program, "lectorix_history.ini", {damaged + " $$$TB history"});
        auto form = Start(program);
        auto shown = [&form] {
            return QList<int>{form->MainBook.CurrentBook, form->MainBook.CurrentChapter,
                              form->FirstShownVerse, form->LastShownVerse};
        };
        // Opening the tab at start is the first way. The four numbers are book, chapter, first and
        // last shown verse.
        QCOMPARE(shown(), (QList<int>{2, 1, 1, 3}));
        QCOMPARE(form->History.Entries().front(), std::string("go tst 2 1 1 3 $$$TB John 1:1-3"));
        // The tab itself also keeps the corrected command, so the damaged number is not carried on
        // in the tab's place.
        QCOMPARE(form->TabInfos[0].GetCommand(), std::string("go tst 2 1 1 3 bttNormal"));

        // Leaves John before the bookmark is opened. Without this the values from the check before
        // would still stand and the next one would pass without any move. The same step comes
        // before the link and the history line.
        form->ProcessCommand("go tst 1 1");
        QListWidget* bookmarks = form->Ui().BookmarksLB;
        bookmarks->setCurrentRow(0);
        emit bookmarks->itemDoubleClicked(bookmarks->item(0));
        QCOMPARE(shown(), (QList<int>{2, 1, 1, 3}));

        form->ProcessCommand("go tst 1 1");
        // The slot reports through this pointer whether it took the link, so it has to start as
        // false for the check to mean anything.
        bool handled = false;
        emit form->Ui().Browser->HotSpotClicked(QString::fromStdString(damaged), &handled);
        QVERIFY(handled);
        QCOMPARE(shown(), (QList<int>{2, 1, 1, 3}));

        form->ProcessCommand("go tst 1 1");
        QListWidget* history = form->Ui().HistoryLB;
        // Entries added since the start stand above the line read from the file, which is
        // therefore the last row. The rows above it already hold corrected numbers and would not
        // test the point.
        history->setCurrentRow(history->count() - 1); // the line from the file
        emit history->itemClicked(history->currentItem());
        QCOMPARE(shown(), (QList<int>{2, 1, 1, 3}));
    }

    // A page's web and mail links go to the desktop only after the user agrees
    // to a question that shows the address; a mail link may name files to
    // attach.
    void pageLinksLeaveOnlyWithConsent() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 1 1");
        QStringList opened;
        // Stands in for the desktop: the target is noted and reported as opened, and no browser or
        // mail program starts.
        platform::SetShellHook([&opened](const QString& target) {
            opened << target;
            return true;
        });
        // The hook below captures this by reference, so a later assignment changes what the next
        // question is answered with.
        platform::Answer answer = platform::Answer::Cancel;
        QStringList asked;
        platform::SetMessageHook([&](const QString&, const QString& text, platform::Buttons) {
            asked << text;
            return answer;
        });
        // The first link names a file in its query part. The question has to contain the link in
        // full, so the user can read that file name before agreeing.
        const QStringList links = {"mailto:x@example.org?attach=/home/user/.ssh/id_rsa",
                                   "https://example.org/", "http://example.org/a"};
        for (const QString& link : links) {
            bool handled = false;
            emit form->Ui().Browser->HotSpotClicked(link, &handled);
            // A refused link still counts as handled, because the window has dealt with it by
            // asking.
            QVERIFY(handled);
        }
        QVERIFY(opened.isEmpty());
        QCOMPARE(asked.size(), links.size());
        for (qsizetype i = 0; i < links.size(); ++i)
            QVERIFY2(asked[i].contains(links[i]), qPrintable(asked[i]));

        // The same links again, now agreed to. They have to reach the desktop unchanged and in the
        // same order, once each.
        answer = platform::Answer::Ok;
        for (const QString& link : links) {
            bool handled = false;
            emit form->Ui().Browser->HotSpotClicked(link, &handled);
        }
        QCOMPARE(opened, links);

        // The other page views ask the same way.
        TMainFormUi& ui = form->Ui();
        for (THtmlView* view :
             {ui.DicBrowser, ui.CommentsBrowser, ui.XRefBrowser, ui.SearchBrowser}) {
            // Emptied for each view, so the counts below belong to that view alone.
            opened.clear();
            asked.clear();
            answer = platform::Answer::Cancel;
            bool handled = false;
            emit view->HotSpotClicked(links[0], &handled);
            QVERIFY2(handled, qPrintable(view->objectName()));
            QVERIFY2(opened.isEmpty(), qPrintable(view->objectName()));
            QCOMPARE(asked.size(), 1);
            QVERIFY(asked[0].contains(links[0]));
            answer = platform::Answer::Ok;
            // The first link was refused and left the list empty, so after this one the list may
            // hold links[1] and nothing else.
            emit view->HotSpotClicked(links[1], &handled);
            QCOMPARE(opened, QStringList{links[1]});
        }
        // Both hooks refer to local variables of this test and have to be taken out before those
        // variables end.
        platform::SetShellHook(nullptr);
        platform::SetMessageHook(nullptr);
    }

    // A verse link's number is kept to the verses of the chapter before it is
    // recorded.
    void verseLinksAreClampedBeforeTheHistory() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 1");
        const int verses = form->MainBook.VerseCount;
        // The permitted range is 1 to this count. It would be empty if the chapter had no verses,
        // and the cases below would mean nothing.
        QVERIFY(verses > 0);
        // The largest int comes down to the last verse, the smallest int and 0 come up to verse 1,
        // and 2 lies within the range and stays as it is.
        const struct {
            const char* link;
            int verse;
        } cases[] = {
            {"verse 2147483647", verses}, {"verse -2147483648", 1}, {"verse 0", 1}, {"verse 2", 2}};
        for (const auto& c : cases) {
            bool handled = false;
            emit form->Ui().Browser->HotSpotClicked(QString::fromLatin1(c.link), &handled);
            QVERIFY(handled);
            // The cross-reference pane has to get the corrected number too, not the one from the
            // link.
            QCOMPARE(form->CrossReferencePane->XRefVerse, c.verse);
            // The search from position 0 is a test for a prefix, so the caption after the command
            // is left out of the comparison. The blank at the end keeps the 0 from matching the
            // start of a longer number.
            const std::string expected = "go tst 2 1 " + std::to_string(c.verse) + " 0 ";
            QVERIFY2(form->History.Entries().front().rfind(expected, 0) == 0,
                     form->History.Entries().front().c_str());
        }
    }

    // Module text in lists is shown in its module's code page, not the system's
    // (Windows-1251, where 'é' and 'ñ' are 'й' and 'с').
    void listsShowModuleTextInItsCodePage() {
        Program program;
        WriteSpanishBible(program.dir);
        // Settings, bookmarks and favourites hold module text as the module's own bytes, so these
        // strings are built in Latin-1, while the widgets are compared with Unicode text.
        const std::string name = QString::fromUtf8("Biblia Española").toLatin1().toStdString();
        const std::string bookmark =
            QString::fromUtf8("go esp 1 2 1 0 $$$Españ Gn 2:1 nota").toLatin1().toStdString();
        WriteUserFile(program, "lectorix.ini",
                      {"Address0 = Another Bible ||| go alt 1 1 1 0 bttNormal",
                       "Address1 = " + name + " ||| go esp 1 1 1 0 bttNormal", "LastTab = 0"});
        WriteUserFile(program, "lectorix_bookmarks.ini", {bookmark});
        WriteUserFile(program, "bibles_favorites.ini", {name});
        {
            auto form = Start(program);
            QCOMPARE(form->Ui().BibleTabs->tabText(1), QString::fromUtf8("Españ"));
            QCOMPARE(form->Ui().BookmarksLB->item(0)->text(),
                     QString::fromUtf8("Españ Gn 2:1 nota"));
            QCOMPARE(form->Ui().BookmarkLabel->text(), QString::fromUtf8("Españ Gn 2:1 nota"));
            QComboBox* modules = form->Ui().BooksCB;
            const int item = modules->findText(QString::fromUtf8("Biblia Española"));
            QVERIFY(item >= 0);
            // Setting the index by program does not emit activated, which is sent when a user
            // chooses an item, so it is emitted by hand.
            modules->setCurrentIndex(item);
            emit modules->activated(item);
            QCOMPARE(form->MainBook.ShortPath, std::string("esp"));
            QCOMPARE(modules->currentIndex(), item);
            QCOMPARE(form->Ui().HistoryLB->item(0)->text(), QString::fromUtf8("Españ Génesis 1"));
            // Leaves the Spanish module, so that the menu item tested next has a real switch to
            // make.
            form->ProcessCommand("go alt 1 1");
            // The first line of the favourites file supplies the caption of this menu item, and
            // choosing it has to find the module again by that name.
            QCOMPARE(form->Ui().miHot1->text(), QString::fromUtf8("Biblia Española"));
            emit form->Ui().miHot1->triggered();
            QCOMPARE(form->MainBook.ShortPath, std::string("esp"));
            form->close();
        }
        auto form = Start(program); // the history as read from its file
        QVERIFY(!form->Ui()
                     .HistoryLB->findItems(QString::fromUtf8("Españ Génesis 1"), Qt::MatchExactly)
                     .isEmpty());
        // This is the same byte sequence read as Windows-1251: 0xF1 becomes the Cyrillic 'с' and
        // 0xE9 becomes 'й'. Its absence shows that the entry was not also listed in the wrong code
        // page.
        QVERIFY(form->Ui()
                    .HistoryLB->findItems(QString::fromUtf8("Espaс Gйnesis 1"), Qt::MatchExactly)
                    .isEmpty());
    }

    // A module folder named outside ASCII (UTF-8) opens again from its path
    // word: by a "go" command, a saved tab and a history entry.
    void moduleFolderNamedOutsideAscii() {
        Program program;
        WriteBible(program.dir, QString::fromUtf8("Синодальный"), "Synodal", "SYN");
        {
            auto form = Start(program);
            form->GoModuleName("Synodal");
            // The folder is given with a capital С, but the path word is in lower case, so the
            // change of case has to work for Cyrillic letters too. The go command below uses the
            // lower-case form.
            QCOMPARE(form->MainBook.ShortPath, std::string("синодальный"));
            form->ProcessCommand("go alt 1 1");
            form->ProcessCommand("go синодальный 2 3 4 0");
            QCOMPARE(form->MainBook.BibleName, std::string("Synodal"));
            form->close();
        }
        auto form = Start(program);
        // The saved tab brings back the last place of the first run, "go синодальный 2 3 4 0",
        // with its module and verse 4.
        QCOMPARE(form->MainBook.BibleName, std::string("Synodal"));
        QCOMPARE(form->SelectedVerse, 4);
        QListWidget* history = form->Ui().HistoryLB;
        const QList<QListWidgetItem*> found =
            history->findItems(QStringLiteral("SYN Genesis 1"), Qt::MatchExactly);
        // GoModuleName in the first run left this entry. It has to come back from the file exactly
        // once and still readable.
        QCOMPARE(found.size(), 1);
        // Another module is opened first, so the click on the entry has to find the Synodal folder
        // again from its path word.
        form->ProcessCommand("go alt 1 1");
        history->setCurrentItem(found.front());
        emit history->itemClicked(found.front());
        QCOMPARE(form->MainBook.BibleName, std::string("Synodal"));
        QCOMPARE(form->MainBook.CurrentBook, 1);
    }

    // Toolbars come back hidden or shown, on their side and row, or floating at
    // their place, and the View menu's marks follow them.
    void toolbarsComeBackAsTheyWereLeft() {
        Program program;
        // The main toolbar is hidden but keeps its side, BottomDock. The search toolbar has an
        // empty DockedTo, which makes it float at FloatLeft and FloatTop, here 40 and 50.
        WriteUserFile(program, "lectorix.ini",
                      {"[MainToolbar]", "Rev = 2000", "Visible = 0", "DockedTo = BottomDock",
                       "LastDock = BottomDock", "DockRow = 0", "DockPos = 0", "FloatLeft = 0",
                       "FloatTop = 0", "[SearchToolbar]", "Rev = 2000", "Visible = 1",
                       "DockedTo = ", "LastDock = LeftDock", "DockRow = 0", "DockPos = 0",
                       "FloatLeft = 40", "FloatTop = 50"});
        {
            auto form = Start(program);
            QToolBar* main = form->Ui().MainToolbar;
            QToolBar* search = form->Ui().SearchToolbar;
            // isHidden tells whether the toolbar itself was hidden, whatever the state of the
            // window around it.
            QVERIFY(main->isHidden());
            QVERIFY(!form->Ui().miA->isChecked());
            QCOMPARE(form->toolBarArea(main), Qt::BottomToolBarArea);
            QVERIFY(search->isFloating());
            QCOMPARE(search->pos(), QPoint(40, 50));
            QVERIFY(form->Ui().ActSearchWindow->isChecked());

            form->Ui().miA->trigger(); // one click brings the hidden toolbar back
            QVERIFY(!main->isHidden());
            QVERIFY(form->Ui().miA->isChecked());

            // The order builds two rows on the left side: the search toolbar first, then a break,
            // then the main toolbar behind it. They are saved as DockRow 0 and DockRow 1.
            form->addToolBar(Qt::LeftToolBarArea, search);
            search->show(); // docking a floating toolbar by program hides it
            form->addToolBarBreak(Qt::LeftToolBarArea);
            form->addToolBar(Qt::LeftToolBarArea, main);
            form->close();
        }
        const auto layouts = ReadToolbarLayouts(UserFolderOf(program) + "lectorix.ini",
                                                {"MainToolbar", "SearchToolbar"}, nullptr);
        // The main toolbar is now shown in row 1. The search toolbar is docked in row 0 yet keeps
        // 40 and 50, so its floating place is remembered while it is docked.
        const std::vector<TToolbarLayout> expected = {
            {"MainToolbar", true, "LeftDock", "LeftDock", 1, 0, 0, 0},
            {"SearchToolbar", true, "LeftDock", "LeftDock", 0, 0, 40, 50}};
        QVERIFY(layouts == expected);

        auto form = Start(program);
        QCOMPARE(form->toolBarArea(form->Ui().MainToolbar), Qt::LeftToolBarArea);
        QCOMPARE(form->toolBarArea(form->Ui().SearchToolbar), Qt::LeftToolBarArea);
        QVERIFY(!form->Ui().SearchToolbar->isFloating());
        QVERIFY(form->toolBarBreak(form->Ui().MainToolbar));
        // On the left side rows lie next to each other as columns, so the toolbar in row 1 has the
        // larger x.
        QVERIFY(form->Ui().MainToolbar->x() > form->Ui().SearchToolbar->x());
    }

    // The options button reads "LessOptions" while the options are shown and
    // "MoreOptions" while hidden, from the start on.
    void searchOptionsButtonHasOneCaptionRule() {
        Program program;
        // The file also gives the button a plain caption, "More". MoreOptions and LessOptions have
        // to win over it, from the first display on.
        WriteFile(program.dir, "english.lng",
                  "MainForm.SearchOptionsButton.Caption = More\r\nMoreOptions = Options >>\r\n"
                  "LessOptions = << Options\r\n");
        WriteUserFile(program, "lectorix.ini", {"SearchOptionsPanelVisible = 1"});
        {
            auto form = Start(program);
            QCOMPARE(form->Ui().SearchOptionsButton->text(), QStringLiteral("<< Options"));
            form->Ui().SearchOptionsButton->click();
            QCOMPARE(form->Ui().SearchOptionsButton->text(), QStringLiteral("Options >>"));
            form->close();
        }
        auto form = Start(program);
        // The click in the first run hid the options. The second start has to restore that state
        // and choose the caption that goes with it.
        QCOMPARE(form->Ui().SearchOptionsButton->text(), QStringLiteral("Options >>"));
    }

    void historyKeepsAHundredAndRecordsAMoveOnce() {
        Program program;
        auto form = Start(program);
        // The verse runs from 1 to 20 and round again, so neighbouring commands differ and each is
        // a move. 120 moves exceed the limit of 100, and the oldest entries have to drop out.
        for (int i = 0; i < 120; ++i)
            form->ProcessCommand("go tst 2 1 " + std::to_string(i % 20 + 1) + " " +
                                 std::to_string(i % 20 + 1));
        // The last pass, with i = 119, went to verse 119 % 20 + 1 = 20, so this command names the
        // place already shown.
        form->ProcessCommand("go tst 2 1 20 20");
        QCOMPARE(form->History.Size(), size_t(100));
        QCOMPARE(form->Ui().HistoryLB->count(), 100);
    }

    void moduleSwitchKeepsThePlace() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 3 5 0");
        form->GoModuleName("Another Bible");
        QCOMPARE(form->MainBook.ShortPath, std::string("alt"));
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QCOMPARE(form->SelectedVerse, 5);
        // Emptied so that the comparison below sees just the line from the failed switch. An
        // unknown name is logged with the call and its argument and throws nothing.
        form->ErrorLog.Clear();
        form->GoModuleName("No Such Bible");
        QCOMPARE(form->ErrorLog.Lines(),
                 (StringList{"Error 0002: Unknown error(GoModuleName(No Such Bible))"}));
    }

    void tabsHistoryAndPlaceSurviveARestart() {
        Program program;
        {
            auto form = Start(program);
            form->ProcessCommand("go tst 2 2 7 0");
            // The new tab becomes the current one, so the next command moves that tab and leaves
            // the first at John 2:7.
            emit form->Ui().ActNewWindow->triggered();
            form->ProcessCommand("go alt 1 2");
            QCOMPARE(form->Ui().BibleTabs->count(), 2);
            form->close();
        }
        auto form = Start(program);
        QCOMPARE(form->Ui().BibleTabs->count(), 2);
        QCOMPARE(form->Ui().BibleTabs->tabText(0), QStringLiteral("TB"));
        QCOMPARE(form->Ui().BibleTabs->tabText(1), QStringLiteral("AB"));
        // The tab that was shown at closing is shown again, not simply the first one.
        QCOMPARE(form->Ui().BibleTabs->currentIndex(), 1);
        QCOMPARE(form->MainBook.ShortPath, std::string("alt"));
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        QVERIFY(form->History.Size() >= 3);
        // The command gave no verse. It is stored with first verse 1 and last verse 0, and the
        // caption then names the chapter alone.
        QCOMPARE(form->History.Entries().front(), std::string("go alt 1 2 1 0 $$$AB Genesis 2"));

        form->Ui().BibleTabs->setCurrentIndex(0);
        QCOMPARE(form->MainBook.ShortPath, std::string("tst"));
        // Selecting the tab loads its own saved place, down to the verse, although the second tab
        // was the one opened at start.
        QCOMPARE(form->SelectedVerse, 7);
        emit form->Ui().ActCloseWindow->triggered();
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
        // The last tab left cannot be closed, so the window keeps at least one.
        QVERIFY(!form->Ui().ActCloseWindow->isEnabled());
    }

    // Closing a tab shows the tab that takes its place: the other tabs keep
    // their places and captions, and the history gets no entry.
    void closingATabAddsNoHistory() {
        Program program;
        auto form = Start(program);
        QTabBar* strip = form->Ui().BibleTabs;
        // Four different places in alternating modules, so both the captions and the commands show
        // which tab was removed. The first goes into the tab that exists at start, the others each
        // into a new one.
        const char* places[] = {"go tst 1 1", "go alt 1 2", "go tst 2 1", "go alt 2 2"};
        form->ProcessCommand(places[0]);
        for (int i = 1; i < 4; ++i) {
            emit form->Ui().ActNewWindow->triggered();
            form->ProcessCommand(places[i]);
        }
        QCOMPARE(strip->count(), 4);
        auto captions = [strip] {
            QStringList list;
            for (int i = 0; i < strip->count(); ++i)
                list << strip->tabText(i);
            return list;
        };
        auto shown = [&form] {
            return form->MainBook.ShortPath + " " + std::to_string(form->MainBook.CurrentBook) +
                   " " + std::to_string(form->MainBook.CurrentChapter);
        };

        strip->setCurrentIndex(1); // a tab in the middle
        // Taken after the tab was selected, because selecting a tab is a move that may itself be
        // recorded. What follows is then the effect of closing alone.
        const StringList history = form->History.Entries();
        emit form->Ui().ActCloseWindow->triggered();
        QCOMPARE(form->History.Entries(), history);
        QCOMPARE(captions(), (QStringList{"TB", "TB", "AB"}));
        // The index stays 1 but now means the former third tab, John 1 in the module "tst", which
        // moved into the gap.
        QCOMPARE(strip->currentIndex(), 1);
        QCOMPARE(form->CurrentTab, 1);
        QCOMPARE(shown(), std::string("tst 2 1"));
        // The list of tab places has to shift together with the strip. If the two got out of step,
        // a tab would open the place of its neighbour.
        QVERIFY(form->TabInfos[1].GetCommand().find("tst 2 1") != std::string::npos);
        QVERIFY(form->TabInfos[2].GetCommand().find("alt 2 2") != std::string::npos);

        strip->setCurrentIndex(2); // the last tab: the one before it is shown
        const StringList again = form->History.Entries();
        emit form->Ui().ActCloseWindow->triggered();
        QCOMPARE(form->History.Entries(), again);
        QCOMPARE(captions(), (QStringList{"TB", "TB"}));
        QCOMPARE(strip->currentIndex(), 1);
        QCOMPARE(shown(), std::string("tst 2 1"));

        // Moving on records as before.
        form->ProcessCommand("go alt 1 1");
        // Closing must not leave recording switched off, so the next real move adds exactly one
        // entry.
        QCOMPARE(form->History.Size(), again.size() + 1);
    }

    void errorsAreLoggedWithTheirCodes() {
        Program program;
        auto form = Start(program);
        form->ErrorLog.Clear();
        // An unknown module throws out of ProcessCommand. The test passes the exception to
        // HandleException itself, which writes it to the log.
        try {
            form->ProcessCommand("go nosuchmodule 1 1");
        } catch (const std::exception& e) {
            form->HandleException(e);
        }
        // Without a CD-ROM drive the search for the module ends with error 8.
        QVERIFY(form->ErrorLog.Lines().back() ==
                    "Error 0006: File not found(nosuchmodule\\lectorix.ini)" ||
                form->ErrorLog.Lines().back() == "Error 0008: No CD drive installed");
        // A missing file is dealt with inside ProcessCommand: it is logged with its code and path,
        // and nothing has to be caught here.
        form->ProcessCommand("file /no/such/file.htm $$$x");
        QCOMPARE(form->ErrorLog.Lines().back(),
                 std::string("Error 0006: File not found(/no/such/file.htm)"));
        QCOMPARE(program.messages.size(), 1);
        // A command that is not understood, or an empty one, gives false rather than an exception.
        QVERIFY(!form->ProcessCommand("showword 5 word"));
        QVERIFY(!form->ProcessCommand(""));
    }

    void badInputDoesNotStopTheProgram() {
        Program program;
        // Each item is damaged in its own way: a book count that is not a number, a sound
        // descriptor whose book file does not exist, and a page template without the marker for
        // the text.
        WriteFile(program.dir, "broken/lectorix.ini", "BookQty = many\r\n");
        WriteFile(program.dir, "nobook/lectorix.ini",
                  "BibleName = No Books\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\nBookQty = 1\r\n"
                  "PathName = missing.htm\r\nFullName = Gone\r\nChapterQty = 1\r\n");
        WriteFile(program.dir, "templates/default/text.htm", "<h1>%HEAD%</h1> no text marker");
        const QString user = WriteFile(program.dir, "users/x/placeholder", "");
        Q_UNUSED(user);
        {
            auto form = Start(program);
            QVERIFY(!form->ErrorLog.Lines().empty());
            // The broken descriptor is reported and left out; the others are found.
            bool reported = false;
            // Searches the whole log, because the broken folder's line may stand anywhere among
            // the others.
            for (const auto& line : form->ErrorLog.Lines())
                reported = reported || line.find("broken") != std::string::npos;
            QVERIFY(reported);
            form->GoModuleName("No Books"); // its book file is missing: the page stays
            form->ProcessCommand("history line that is not a command");
            form->close();
        }
        // A settings value that is not a number: reported, the rest still starts.
        const std::string settings = UserFolderFor(program.Folder().toStdString()) + "lectorix.ini";
        StringList lines;
        QVERIFY(ReadLines(settings, lines));
        // Matches the start of the line, so whatever font size the first run saved is replaced and
        // the other settings stay as they were.
        for (auto& line : lines)
            if (line.rfind("DefFontSize", 0) == 0)
                line = "DefFontSize = big";
        WriteLines(settings, lines);
        auto form = Start(program);
        QVERIFY(!form->PageLines.empty());
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
    }

    // A go command's path word names a module of the library: one that leads
    // to a module elsewhere opens nothing and becomes no place of the tab.
    void goCommandsNameModulesOfTheLibraryOnly() {
        Program program;
        QTemporaryDir elsewhere;
        WriteBible(elsewhere, "x", "Planted Bible", "PB");
        // The last part of the temporary folder's path, from which the relative commands below are
        // put together.
        const QString name = QFileInfo(elsewhere.path()).fileName();
        auto form = Start(program);
        // Gives the tab a known place, whose descriptor, command and history size are noted next
        // for comparison after each refusal.
        form->ProcessCommand("go tst 1 2");
        const std::string ini = form->MainBook.IniFile;
        const std::string tab = form->TabInfos[form->CurrentTab].GetCommand();
        const size_t history = form->History.Size();
        // Five forms of path word: up from the library, up by way of a module that exists, the
        // same with backslashes, a full path, and the parent folder alone.
        for (const QString& command :
             {"go ../" + name + "/x 1 1", "go tst/../../" + name + "/x 1 1",
              "go ..\\" + name + "\\x 1 1", "go " + elsewhere.path() + "/x 1 1",
              QStringLiteral("go .. 1 1")}) {
            bool refused = false;
            // A refusal has to be an ELectorix with the code for a file not found. Another code
            // leaves refused false, and another type of exception ends the test.
            try {
                form->ProcessCommand(command.toStdString());
            } catch (const ELectorix& error) {
                refused = error.Code() == errFileNotFound;
            }
            QVERIFY2(refused, qPrintable(command));
            // Checked after each command, so a refused one may not change the open module, the
            // tab's stored place or the history, even for the time until the next command.
            QCOMPARE(form->MainBook.IniFile, ini);
            QCOMPARE(form->TabInfos[form->CurrentTab].GetCommand(), tab);
            QCOMPARE(form->History.Size(), history);
        }
    }
};

// Supplies main, which creates the application object that the widgets need and runs the slots of
// the class. The moc file below is included because a class with Q_OBJECT defined in a source file
// needs its generated code in the same unit.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"

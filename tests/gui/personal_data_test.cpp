// Bookmarks, memos, copying and the reading pane's menu in the main window,
// on a small program folder made here.
#include "app/bookmarks.h"
#include "app/copying.h"
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/memos.h"
#include "app/reading_pane_input.h"
#include "dialogs/input.h"
#include "panes/search_pane.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "text/codepage.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

namespace {

// Answers the next input dialog with `text` (OK) or cancels it.
void AnswerInput(const QString& text, bool ok = true, QString* asked = nullptr) {
    // Must be called before the command that opens the dialog. The command blocks in the dialog's
    // own event loop, and the timer fires there. The lambda copies the text and the pointer
    // `asked`, so the string pointed to has to live until the dialog has been answered.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Read before the answer is put in, so `asked` gets the text the dialog opened with. It
        // stays unchanged if no input dialog is up.
        if (asked)
            *asked = dialog->Text();
        dialog->SetText(text);
        if (ok)
            dialog->OKButtonClick();
        else
            dialog->CancelButtonClick();
    });
}

// Joins the page's HTML source, not the text on the screen, so the tests can look for tags such as
// the verse anchors and compare their positions.
std::string PageText(const TMainForm& form) {
    std::string text;
    for (const auto& line : form.PageLines)
        text += line + "\n";
    return text;
}

// Selects the text of the reading pane from the first occurrence of `from` to
// the end of the first occurrence of `to` after it.
void SelectText(THtmlView& view, const QString& from, const QString& to) {
    QTextCursor start = view.document()->find(from);
    // The second search begins where the first match starts, not where it ends. The same words can
    // thus be given for `from` and `to`, which selects just that one match.
    QTextCursor end = view.document()->find(to, start.selectionStart());
    // QVERIFY returns from the function it stands in, which is why this helper has to return void.
    QVERIFY(!start.isNull() && !end.isNull());
    QTextCursor selection(view.document());
    // The first position sets the anchor and the second moves only the cursor, which leaves
    // everything in between selected.
    selection.setPosition(start.selectionStart());
    selection.setPosition(end.selectionEnd(), QTextCursor::KeepAnchor);
    view.setTextCursor(selection);
}

// Deletions are confirmed with Yes.
void AnswerYes(Program& program) {
    // The hook keeps a reference to program, so it must not be called after program is gone. The
    // texts are collected there so that a test can check which question was asked.
    platform::SetMessageHook([&program](const QString&, const QString& text, platform::Buttons) {
        program.messages << text;
        return platform::Answer::Yes;
    });
}

// Opens the reading pane's context menu as a right click at the place of `word`.
void OpenMenuAt(TMainForm& form, const QString& word) {
    THtmlView* view = form.Ui().Browser;
    QTextCursor at = view->document()->find(word);
    QVERIFY(!at.isNull());
    QTextCursor place(view->document());
    // One character into the match, so that the point lies within the word rather than on the
    // border with the text before it.
    place.setPosition(at.selectionStart() + 1);
    const QPoint point = view->cursorRect(place).center();
    // The two properties hand over the pane and the point that a real click would supply. The
    // handler is then called directly, so no menu opens that would wait for a choice. The tests
    // read its results from PointerVerse, the selected verses and the captions of the menu items.
    form.Ui().BrowserPopupMenu->setProperty("popupComponent", QVariant::fromValue<QObject*>(view));
    form.Ui().BrowserPopupMenu->setProperty("popupPosition", point);
    form.ReadingPaneInput->BrowserPopupMenuPopup();
}

} // namespace

// The tests call the handlers of the commands directly and answer each dialog in advance. A verse
// command acts on PointerVerse, so the order is the same throughout: go to a page, set the verse
// by OpenMenuAt or by hand, queue the answer, then call the command. Going to another page comes
// before setting the verse, not after it. Each test has its own Program, so lists and settings
// start afresh.
class PersonalDataTest : public QObject {
    Q_OBJECT

private slots:
    void memoShowsUnderItsVerse() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 1");
        OpenMenuAt(*form, QStringLiteral("TB John 1:2"));
        QCOMPARE(form->PointerVerse, 2);
        QCOMPARE(form->Ui().miAddMemo->text(), QStringLiteral("Add note \"John 1:2\""));

        QVERIFY(!form->ShowMemos);
        // The answer has two lines, but an entry takes a single one: the break is expected to come
        // back as a space.
        AnswerInput(QStringLiteral("first line\nsecond line"));
        form->Memos->miAddMemoClick();
        QVERIFY(form->ShowMemos); // adding a memo shows memos
        // An entry is the module's short name, the verse, the mark " $$$" and the text. The short
        // name and the verse tie the memo to its place.
        QCOMPARE(form->MemoList, StringList{"TB John1:2 $$$first line second line"});
        const std::string page = PageText(*form);
        // Verses are marked by anchors in the source, so the memo has to be found after the anchor
        // of verse 2 and before that of verse 3.
        const size_t verse2 = page.find("<a name=\"2\">");
        const size_t memo = page.find("first line second line");
        QVERIFY(verse2 != std::string::npos && memo > verse2);
        QVERIFY(memo < page.find("<a name=\"3\">"));

        // The stored text comes back in the dialog; emptying it deletes the memo.
        QString asked;
        OpenMenuAt(*form, QStringLiteral("TB John 1:2"));
        // An empty answer given with OK is a deletion, unlike the cancelled dialog further down,
        // which must leave the list alone.
        AnswerInput(QString(), true, &asked);
        form->Memos->miAddMemoClick();
        QCOMPARE(asked, QStringLiteral("first line second line"));
        QVERIFY(form->MemoList.empty());
        QVERIFY(form->ShowMemos);
        QVERIFY(PageText(*form).find("first line") == std::string::npos);

        // Cancelling changes nothing; the other module keeps its own memos.
        AnswerInput(QStringLiteral("x"), false);
        // PointerVerse is still 2 from the last menu, so the command has a verse to work on and
        // only the cancel keeps the list empty.
        form->Memos->miAddMemoClick();
        QVERIFY(form->MemoList.empty());
        form->ProcessCommand("go alt 2 1");
        form->PointerVerse = 2;
        AnswerInput(QStringLiteral("other"));
        form->Memos->miAddMemoClick();
        // The entry starts with the short name AB instead of TB, although book, chapter and verse
        // numbers are the same as before.
        QCOMPARE(form->MemoList, StringList{"AB John1:2 $$$other"});

        form->Memos->miMemosToggleClick();
        QVERIFY(!form->ShowMemos);
        QVERIFY(!form->Ui().MemosButton->isChecked());
        QVERIFY(PageText(*form).find("other") == std::string::npos);
    }

    // A search reads the books, but the chapter on the page stays the one the
    // verse commands act on.
    void versesOfThePageAfterASearch() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 1");
        OpenMenuAt(*form, QStringLiteral("TB John 1:2"));
        QCOMPARE(form->PointerVerse, 2);
        form->SearchPane->SearchButtonClick();
        form->Ui().SearchCB->setEditText(QStringLiteral("beginning"));
        form->Ui().FindButton->click();
        // Results are required first: a search that found nothing would be weak proof that reading
        // through the books leaves the page's place alone.
        QVERIFY(form->SearchPane->State.Results->Count() > 0);
        QCOMPARE(form->MainBook.CurrentBook, 2);

        form->Copying->miCopyVerseClick();
        // The copy is the verse number, the verse text and then the reference on a line of its
        // own. In this module the text of the verse is itself "TB John 1:2".
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2 TB John 1:2\n(John1:2)"));
        AnswerInput(QStringLiteral("marked"));
        form->Bookmarks->miAddBookmarkClick();
        // A bookmark is a command that goes to the place, then " $$$" and the caption shown in the
        // list. In "go tst 2 1 2 0" the book is 2, the chapter 1 and the verse 2.
        QCOMPARE(form->BookmarkList.front(), std::string("go tst 2 1 2 0 $$$TB John1:2 marked"));
        AnswerInput(QStringLiteral("after the search"));
        form->Memos->miAddMemoClick();
        QCOMPARE(form->MemoList, StringList{"TB John1:2 $$$after the search"});
    }

    // A partial module (tests/data/partial) whose John 3 holds verses 16 and
    // 17: menus, dialogs, lists and copies name the numbers the page shows.
    void aPartialChapterIsNamedByTheNumbersItShows() {
        Program program;
        QVERIFY(CopyModule(program, QStringLiteral(LECTORIX_SOURCE_DIR "/tests/data/partial"),
                           QStringLiteral("partial")));
        auto form = Start(program);
        // Strings of this module are kept in Windows-1251 while the literals here are UTF-8, so
        // the expected bytes are converted. Texts read from widgets are already decoded and are
        // compared as QStrings.
        auto ru = [](const char* utf8) { return FromUtf8(utf8, 1251); };
        form->ProcessCommand("go partial 1 3");
        QVERIFY(form->Ui().Browser->toPlainText().contains(QStringLiteral("16 Ибо так")));

        OpenMenuAt(*form, QStringLiteral("Ибо так"));
        // PointerVerse counts positions on the page, not printed numbers: verse 16 is the first
        // verse present, so it is 1.
        QCOMPARE(form->PointerVerse, 1);
        for (QAction* item :
             {form->Ui().miAddBookmark, form->Ui().miAddMemo, form->Ui().miCopyVerse})
            QVERIFY2(item->text().endsWith(QStringLiteral("\"От Иоанна 3:16\"")),
                     qPrintable(item->text()));
        QString title;
        // A timer of its own instead of AnswerInput, because the dialog's window title has to be
        // read while the dialog is still open.
        QTimer::singleShot(0, [&title] {
            if (auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                dialog->SetText(QStringLiteral("note"));
                dialog->OKButtonClick();
            }
        });
        form->Bookmarks->miAddBookmarkClick();
        QVERIFY2(title.contains(QStringLiteral("От Иоанна 3:16")), qPrintable(title));
        // Both ways of counting meet in one entry: the command goes to position 1, while the
        // caption names the printed verse 16.
        QCOMPARE(form->BookmarkList.front(), "go partial 1 3 1 0 $$$PRT " + ru("Ин.3:16 note"));
        QCOMPARE(form->Ui().BookmarksLB->item(0)->text(), QStringLiteral("PRT Ин.3:16 note"));

        const QString v17 = QStringLiteral("Ибо не послал Бог Сына Своего в мир, чтобы судить "
                                           "мир, но чтобы мир спасен был чрез Него.");
        OpenMenuAt(*form, QStringLiteral("Ибо не"));
        QCOMPARE(form->PointerVerse, 2);
        form->Copying->miCopyVerseClick();
        QCOMPARE(QApplication::clipboard()->text(), "17 " + v17 + "\n(Ин.3:17)");
        AnswerInput(QStringLiteral("memo"));
        form->Memos->miAddMemoClick();
        // A memo is filed under the printed number 17, although PointerVerse is 2 at this moment.
        QCOMPARE(form->MemoList, StringList{"PRT " + ru("Ин.3:17 $$$memo")});
        const std::string page = PageText(*form);
        const size_t memo = page.find("memo");
        // The anchors in the page go by position, so the memo of verse 17 belongs after the anchor
        // named 2.
        QVERIFY(memo != std::string::npos && memo > page.find("<a name=\"2\">"));

        // The verse number's link names the verse's number; the place recorded
        // goes to its position.
        bool handled = false;
        // Emitted as a click on the verse number would do. `handled` starts as false and must be
        // set by the window, which shows that the link was recognised.
        emit form->Ui().Browser->HotSpotClicked(QStringLiteral("verse 17"), &handled);
        QVERIFY(handled);
        QCOMPARE(form->PointerVerse, 2);
        QCOMPARE(form->History.Entries().front(), "go partial 1 3 2 0 $$$PRT " + ru("От Иоанна 3:17"));

        // A part of the chapter: its heading and its history entry.
        form->ProcessCommand("go partial 1 3 2 2");
        // The last two numbers of the command are the first and last position. From 2 to 2 is the
        // single verse printed as 17, so the heading names just that one.
        QCOMPARE(form->PageLines.front(), "<title>" + ru("От Иоанна 3:17") + "</title>");
        QCOMPARE(form->Ui().HistoryLB->item(0)->text(), QStringLiteral("PRT От Иоанна 3:17"));
    }

    // The note proposed for a verse with Strong's numbers keeps its character
    // references, read as the characters they stand for.
    void aBookmarkOfAVerseWithStrongNumbers() {
        Program program;
        // The module's files are written before Start, so that the window finds the module when it
        // looks for what is there.
        WriteFile(program.dir, QStringLiteral("strong/lectorix.ini"),
                  "BibleName = Strong Bible\r\nBibleShortName = SB\r\nChapterSign = <h4>\r\n"
                  "VerseSign = <p>\r\nStrongNumbers = Y\r\nBookQty = 1\r\nPathName = gen.htm\r\n"
                  "FullName = Genesis\r\nShortName = Gen. Gen\r\nChapterQty = 1\r\n");
        WriteFile(
            program.dir, QStringLiteral("strong/gen.htm"),
            "Genesis\r\n<h4>1</h4>\r\n<p>1 Let there be light 216 &#8212; <b>day</b> 3117\r\n");
        auto form = Start(program);
        form->ProcessCommand("go strong 1 1 1 0");
        OpenMenuAt(*form, QStringLiteral("Let there"));
        QString proposed;
        AnswerInput(QStringLiteral("note"), true, &proposed);
        form->Bookmarks->miAddBookmarkClick();
        // From the line "Let there be light 216 &#8212; <b>day</b> 3117" the numbers 216 and 3117
        // and the tags are dropped, while the reference 8212 becomes the dash U+2014. Taking it
        // for one more number would lose the dash.
        QCOMPARE(proposed, QStringLiteral("Let there be light \u2014 day"));
    }

    void bookmarkSurvivesARestart() {
        Program program;
        {
            auto form = Start(program);
            form->ProcessCommand("go tst 1 1 1 0");
            OpenMenuAt(*form, QStringLiteral("And the earth"));
            QCOMPARE(form->PointerVerse, 2);
            QString proposed;
            AnswerInput(QStringLiteral("my note\non two lines"), true, &proposed);
            form->Bookmarks->miAddBookmarkClick();
            // The dialog proposes the text of the verse without its number.
            QCOMPARE(proposed, QStringLiteral("And the earth"));
            // The line break typed into the note has become a space, so the entry stays on one
            // line in the saved list.
            QCOMPARE(form->BookmarkList,
                     StringList{"go tst 1 1 2 0 $$$TB Gen.1:2 my note on two lines"});
            QCOMPARE(form->Ui().BookmarksLB->count(), 1);
            // Adding an entry does not choose it, so no note is shown under the list yet.
            QVERIFY(form->Ui().BookmarkLabel->text().isEmpty());
            form->close();
        }
        // The hook has to be in place before the deletion below, which asks first.
        AnswerYes(program);
        auto form = Start(program);
        QCOMPARE(form->BookmarkList,
                 StringList{"go tst 1 1 2 0 $$$TB Gen.1:2 my note on two lines"});
        QListWidget* list = form->Ui().BookmarksLB;
        QCOMPARE(list->item(0)->text(), QStringLiteral("TB Gen.1:2 my note on two lines"));

        // A double click goes there; Delete after asking removes the entry.
        form->ProcessCommand("go tst 2 3");
        // The window was sent to another book just before, so reaching book 1 and verse 2 can only
        // come from the double click.
        list->setCurrentRow(0);
        form->Bookmarks->BookmarksLBDblClick();
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->SelectedVerse, 2);
        // The argument false deletes the entry selected in the list; true, used in a later test,
        // clears them all.
        form->Bookmarks->DeleteBookmarks(false);
        QVERIFY(form->BookmarkList.empty());
        QCOMPARE(list->count(), 0);
        QVERIFY(form->Ui().BookmarkLabel->text().isEmpty());
        QCOMPARE(program.messages.back(), QStringLiteral("Delete this bookmark?"));
    }

    // The modules here are in Windows-1251: Latin letters with accents, an
    // emoji and a typed "&#" must come back as typed everywhere.
    void notesInAnyScriptSurviveARestart() {
        Program program;
        // Each part tries something else: accented letters and an emoji that Windows-1251 lacks, a
        // typed text that looks like a character reference, and a bare "<".
        const QString note = QStringLiteral("café Zürich 🙂 &#1047; a<b");
        {
            auto form = Start(program);
            form->ProcessCommand("go tst 2 1");
            form->PointerVerse = 2;
            AnswerInput(note);
            form->Memos->miAddMemoClick();
            form->PointerVerse = 3;
            AnswerInput(note);
            form->Bookmarks->miAddBookmarkClick();
            // Characters outside the code page are stored as numbers: é is 233, ü is 252, and the
            // emoji is the one number 128578, not two halves. The typed "&" becomes "&amp;", for
            // otherwise "&#1047;" would be read back as a letter. The "<" stays as it is.
            QCOMPARE(form->MemoList,
                     StringList{"TB John1:2 $$$caf&#233; Z&#252;rich &#128578; &amp;#1047; a<b"});
            QCOMPARE(form->Ui().BookmarksLB->item(0)->text(), "TB John1:3 " + note);
            QVERIFY(form->Ui().Browser->toPlainText().contains(note));

            // Copying the note from the page keeps its letters.
            SelectText(*form->Ui().Browser, QStringLiteral("café"), QStringLiteral("a<b"));
            form->Copying->CopyButtonClick();
            QCOMPARE(QApplication::clipboard()->text(), note);
            form->close();
        }
        auto form = Start(program);
        QCOMPARE(form->Ui().BookmarksLB->item(0)->text(), "TB John1:3 " + note);
        // Nothing has been clicked since the restart, yet the label already shows the note of the
        // first entry.
        QCOMPARE(form->Ui().BookmarkLabel->text(), "TB John1:3 " + note);
        form->ProcessCommand("go tst 2 1");
        form->PointerVerse = 2;
        QString asked;
        // The same note is given as the answer, so the dialog's opening text can be checked
        // without changing the memo.
        AnswerInput(note, true, &asked);
        form->Memos->miAddMemoClick();
        QCOMPARE(asked, note);
    }

    // A Greek memo and bookmark on a UTF-8 module are kept as typed; the
    // history mixes it with a Windows-1251 module and shows both right.
    void greekNotesOfAUtf8ModuleBesideA1251One() {
        Program program;
        QVERIFY(CopyModule(program, QStringLiteral(LECTORIX_SOURCE_DIR "/tests/data/partial"),
                           QStringLiteral("partial")));
        // The Encoding line marks the module as UTF-8, and both of its files are written in that
        // encoding. The names and verses use accented Greek letters, which Windows-1251 does not
        // have.
        WriteFile(program.dir, "grc/lectorix.ini",
                  QStringLiteral("BibleName = Ἡ Καινὴ Διαθήκη\r\nBibleShortName = ΚΔ\r\n"
                                 "Encoding = UTF-8\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\n"
                                 "BookQty = 1\r\nPathName = john.htm\r\n"
                                 "FullName = Κατὰ Ἰωάννην\r\nShortName = Ἰω. Ιω\r\n"
                                 "ChapterQty = 1\r\n")
                      .toUtf8());
        WriteFile(program.dir, "grc/john.htm",
                  QStringLiteral("Κατὰ Ἰωάννην\r\n<h4>1</h4>\r\n<p>1 Ἐν ἀρχῇ ἦν ὁ λόγος\r\n"
                                 "<p>2 οὗτος ἦν ἐν ἀρχῇ πρὸς τὸν θεόν\r\n")
                      .toUtf8());
        // The memo mixes Greek with a dash, quotes, an ampersand and angle brackets. In a UTF-8
        // module it is stored just as typed, with no character references.
        const QString memo = QStringLiteral("ὁ λόγος — «σὰρξ ἐγένετο» & <ἀλήθεια>");
        const QString note = QStringLiteral("ἀρχὴ τοῦ εὐαγγελίου");
        // Run both before and after the restart, so the same expectations cover what is in memory
        // and what is read back. The label is compared too, so before the restart a bookmark has
        // to be chosen first.
        auto check = [&](TMainForm& form) {
            QCOMPARE(form.MemoList, StringList{"ΚΔ Ἰω.1:1 $$$" + memo.toStdString()});
            QCOMPARE(form.Ui().BookmarksLB->item(0)->text(), "ΚΔ Ἰω.1:2 " + note);
            QCOMPARE(form.Ui().BookmarkLabel->text(), "ΚΔ Ἰω.1:2 " + note);
            QListWidget* history = form.Ui().HistoryLB;
            QStringList shown;
            for (int row = 0; row < history->count(); ++row)
                shown << history->item(row)->text();
            QVERIFY2(shown.filter(QStringLiteral("ΚΔ Κατὰ Ἰωάννην")).size() >= 1,
                     qPrintable(shown.join('|')));
            QVERIFY2(shown.filter(QStringLiteral("PRT От Иоанна")).size() >= 1,
                     qPrintable(shown.join('|')));
        };
        {
            auto form = Start(program);
            // The Windows-1251 module is visited first, so the history holds entries of both
            // encodings side by side and each must be shown in its own letters.
            form->ProcessCommand("go partial 1 3");
            form->ProcessCommand("go grc 1 1");
            QCOMPARE(form->MainBook.TextCodePage(), kUtf8CodePage);
            form->PointerVerse = 1;
            QString asked;
            AnswerInput(memo, true, &asked);
            form->Memos->miAddMemoClick();
            // Verse 1 has no memo yet, so the dialog opens empty. The bookmark dialog below opens
            // with the verse's text instead.
            QVERIFY(asked.isEmpty());
            form->PointerVerse = 2;
            AnswerInput(note, true, &asked);
            form->Bookmarks->miAddBookmarkClick();
            QCOMPARE(asked, QStringLiteral("οὗτος ἦν ἐν ἀρχῇ πρὸς τὸν θεόν"));
            QCOMPARE(form->BookmarkList.front(),
                     "go grc 1 1 2 0 $$$ΚΔ Ἰω.1:2 " + note.toStdString());
            // Setting the row does not call the click handler, so it is called by hand; the label
            // that check reads is filled by it.
            form->Ui().BookmarksLB->setCurrentRow(0);
            form->Bookmarks->BookmarksLBClick();
            check(*form);
            QVERIFY(form->Ui().Browser->toPlainText().contains(memo));
            form->close();
        }
        auto form = Start(program);
        check(*form);
        form->ProcessCommand("go grc 1 1");
        form->Memos->miMemosToggleClick(); // memos are shown again when asked for
        // The page itself must show the memo with its brackets and ampersand, so they have to be
        // escaped on the way into the HTML.
        QVERIFY(form->Ui().Browser->toPlainText().contains(memo));
        QCOMPARE(form->Ui().BibleTabs->tabText(form->Ui().BibleTabs->currentIndex()),
                 QStringLiteral("ΚΔ"));
        form->PointerVerse = 1;
        QString asked;
        AnswerInput(memo, true, &asked);
        form->Memos->miAddMemoClick();
        QCOMPARE(asked, memo);
    }

    // The note of the entry chosen is shown under the list in a place of its
    // own: the book list above does not move under the pointer.
    void showingABookmarkMovesNoPane() {
        Program program;
        auto form = Start(program);
        // A fixed size keeps the geometries compared below free of changes that come from the
        // window itself.
        form->resize(1000, 700);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go tst 2 1");
        // The long note has 25 characters repeated 40 times, 1000 in all, far more than the place
        // under the list can show. A place that grew with its text would push the other widgets.
        const QString notes[] = {QStringLiteral("short"),
                                 QStringLiteral("a long note on the verse ").repeated(40)};
        for (const QString& note : notes) {
            form->PointerVerse = 1;
            AnswerInput(note);
            form->Bookmarks->miAddBookmarkClick();
        }
        // Both tabs are brought to the front because pages that are not shown need not be laid
        // out, and their geometry would say nothing.
        ui.MainPages->setCurrentWidget(ui.GoTab);
        ui.HistoryBookmarkPages->setCurrentWidget(ui.BookmarksTab);
        QCoreApplication::processEvents();
        const QRect books = ui.BookLB->geometry(), pages = ui.HistoryBookmarkPages->geometry();
        QListWidget* list = ui.BookmarksLB;
        // New bookmarks go to the top, so row 0 is the long note and row 1 the short one. The
        // order long, short, long tries both growing and shrinking.
        for (int row : {0, 1, 0}) {
            list->setCurrentRow(row);
            // setCurrentRow does not send itemClicked, so the signal is emitted as a click of the
            // mouse would do.
            emit list->itemClicked(list->item(row));
            QCoreApplication::processEvents();
            QVERIFY(!ui.BookmarkLabel->text().isEmpty());
            QCOMPARE(ui.BookLB->geometry(), books);
            QCOMPARE(ui.HistoryBookmarkPages->geometry(), pages);
        }
        // The place follows the window's font: still three lines.
        QFont larger = form->font();
        larger.setPointSize(larger.pointSize() * 2);
        form->setFont(larger);
        QCoreApplication::processEvents();
        // The height is compared with the doubled font's own line spacing; a height fixed in
        // pixels for the old font would fall short.
        QVERIFY(ui.BookmarkLabel->height() >= 3 * QFontMetrics(larger).lineSpacing());
    }

    void deletingEntriesSelectsTheNextOne() {
        Program program;
        AnswerYes(program);
        auto form = Start(program);
        QListWidget* list = form->Ui().BookmarksLB;
        form->ProcessCommand("go tst 2 1");
        // Each new entry goes on top, so the rows end up holding the verses 3, 2 and 1.
        for (int verse = 1; verse <= 3; ++verse) {
            form->PointerVerse = verse;
            AnswerInput(QString::number(verse));
            form->Bookmarks->miAddBookmarkClick();
        }
        list->setCurrentRow(2); // the oldest, last in the list
        form->Bookmarks->DeleteBookmarks(false);
        // Row 2 was the last one, so nothing follows it: the selection moves up to the new last
        // row, and the label has to follow.
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(form->Ui().BookmarkLabel->text(), list->item(1)->text());
        QCOMPARE(form->BookmarkList.size(), size_t{2});
        form->Bookmarks->DeleteBookmarks(true);
        QVERIFY(form->BookmarkList.empty());
        QCOMPARE(list->count(), 0);

        // History: a double click moves an old entry to the top; deleting an
        // entry moves the reading pane to the entry now selected.
        form->ProcessCommand("go tst 1 2");
        form->ProcessCommand("go tst 2 1");
        form->ProcessCommand("go tst 2 2");
        QListWidget* history = form->Ui().HistoryLB;
        // Copied as a string, because the double click reorders the list. The newest entry comes
        // first, so index 2 is the oldest of the three places, book 1 and chapter 2.
        const std::string old = form->History.Entries()[2];
        history->setCurrentRow(2);
        form->Bookmarks->HistoryLBDblClick();
        QCOMPARE(form->History.Entries().front(), old);
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        history->setCurrentRow(0);
        // The order is now 1 2, then 2 2, then 2 1. Deleting the first leaves row 0 selected,
        // which is now 2 2, and the reading pane must go there.
        form->Bookmarks->DeleteHistory(false);
        QCOMPARE(history->currentRow(), 0);
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        // The widget's rows and the history's entries match by index, so their numbers must stay
        // equal after a deletion.
        QCOMPARE(form->History.Size(), static_cast<size_t>(history->count()));
    }

    void contextMenuFindsTheVersesOfTheSelection() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 1");
        TMainFormUi& ui = form->Ui();
        ui.miCopyPassage->setText(QStringLiteral("Copy passage"));
        // Only the start of this selection is used: its anchor stands at the beginning of "John
        // 1:3".
        SelectText(*ui.Browser, QStringLiteral("John 1:3"), QStringLiteral("TB John"));
        // From the middle of verse 3 to the middle of verse 5.
        QTextCursor cursor = ui.Browser->textCursor();
        const QTextCursor five = ui.Browser->document()->find(QStringLiteral("John 1:5"));
        // Setting the position without KeepAnchor drops the old selection and puts the anchor at
        // its start. The next line then stretches it to two characters into "John 1:5".
        cursor.setPosition(cursor.anchor());
        cursor.setPosition(five.selectionStart() + 2, QTextCursor::KeepAnchor);
        ui.Browser->setTextCursor(cursor);
        OpenMenuAt(*form, QStringLiteral("John 1:4"));
        // The selection cuts into verses 3 and 5, and both still count as whole verses of the
        // passage, so the range is 3 to 5.
        QCOMPARE(form->SelectionFirstVerse, 3);
        QCOMPARE(form->SelectionLastVerse, 5);
        QVERIFY(ui.miCopyPassage->isEnabled());
        // The command was renamed to "Copy passage" above, and the handler replaces its words with
        // the passage in quotes.
        QCOMPARE(ui.miCopyPassage->text(), QStringLiteral("Copy \"John 1:3-5\""));
        // Opened again, the caption keeps one passage.
        OpenMenuAt(*form, QStringLiteral("John 1:4"));
        // This is the second opening. A caption built by adding to the old one would now carry the
        // passage twice.
        QCOMPARE(ui.miAddBookmark->text(), QStringLiteral("Add bookmark \"John 1:4\""));

        // A selection inside one verse leaves the passage item disabled.
        SelectText(*ui.Browser, QStringLiteral("John 1:7"), QStringLiteral("John 1:7"));
        OpenMenuAt(*form, QStringLiteral("John 1:7"));
        QVERIFY(!ui.miCopyPassage->isEnabled());

        // On a file page neither verse item can be chosen.
        const QString file = WriteFile(program.dir, "page.htm", "<p>a page</p>");
        form->ProcessCommand("file " + file.toStdString() + " $$$page");
        // Called without setting the properties again: on a page from a file there is no chapter,
        // so the place clicked must not matter.
        form->ReadingPaneInput->BrowserPopupMenuPopup();
        QVERIFY(!ui.miCopyVerse->isEnabled());
        QVERIFY(!ui.miCopyPassage->isEnabled());
    }

    void copyingPutsTheChosenForms() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 1 1");
        QClipboard* clipboard = QApplication::clipboard();

        // Nothing selected: every verse of the page, formatted.
        form->Copying->CopyButtonClick();
        // Each verse stands on its own line with its number, and one reference for them all closes
        // the text: "Gen.1:1,2".
        QCOMPARE(clipboard->text(),
                 QStringLiteral("1 In the beginning\n2 And the earth\n(Gen.1:1,2)"));
        // The option for copying the font is still off here, so no rich text is put on the
        // clipboard; it appears once the option is set below.
        QVERIFY(!clipboard->mimeData()->hasFormat(QStringLiteral("text/rtf")));

        // A selection: the screen text as one line.
        SelectText(*form->Ui().Browser, QStringLiteral("beginning"), QStringLiteral("And the"));
        form->Copying->CopyButtonClick();
        // The break between the verses becomes a space, and the number 2 is kept because it stands
        // on the screen inside the selection.
        QCOMPARE(clipboard->text(), QStringLiteral("beginning 2 And the"));

        // The verse under the pointer, with the font as rich text too.
        form->Settings.Options.CopyFontParams = true;
        // With this value the reference comes before the text and the verse number is left out:
        // "Gen.1:2 And the earth" instead of a closing line in brackets.
        form->Settings.Options.AddReferenceRadio = 0;
        form->PointerVerse = 2;
        form->Copying->miCopyVerseClick();
        // Fetched anew after the copy. The clipboard owns this data and replaces it with the next
        // copy, so an earlier pointer must not be used here.
        const QMimeData* data = clipboard->mimeData();
        QCOMPARE(data->text(), QStringLiteral("Gen.1:2 And the earth\n"));
        QVERIFY(data->html().contains(QStringLiteral("font-family: 'Times New Roman'")));
        const QByteArray rtf = data->data(QStringLiteral("text/rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("Times New Roman"));
        QVERIFY(rtf.contains("Gen.1:2 And the earth"));
    }
    // Greek and Chinese Bibles made by SWORD's own tools and installed by the
    // installer program are read, searched and copied with their letters as in
    // the module; a Greek memo, the history and the tabs outlive a restart.
    void swordBiblesInLanguagesBeyondTheirCodePages() {
        Program program;
        QTemporaryDir sword;
        const struct {
            const char* name;
            const char* language;
        } modules[] = {{"Greek", "grc"}, {"Chinese", "zh-Hans"}};
        QStringList names;
        for (const auto& module : modules) {
            // The lower-case name serves as the data folder, the name of the OSIS source and,
            // later on, the module's name in the "go" commands.
            const QString name = QString::fromLatin1(module.name), folder = name.toLower();
            const QString data = "modules/texts/ztext/" + folder + "/";
            QVERIFY(QDir(sword.path()).mkpath(data));
            // execute returns the program's exit code, or a negative number if it could not be
            // started, so a missing osis2mod fails here too. The options ask for zip compression
            // in blocks of one book, which must agree with CompressType and BlockType in the .conf
            // file below.
            QCOMPARE(QProcess::execute(
                         QStringLiteral("osis2mod"),
                         {sword.filePath(data),
                          LECTORIX_SOURCE_DIR "/tests/install/sword/" + folder + ".osis.xml", "-z",
                          "z", "-b", "4"}),
                     0);
            WriteFile(sword, "mods.d/" + folder + ".conf",
                      "[" + name.toLatin1() + "]\nDataPath=./" + data.toLatin1() +
                          "\nModDrv=zText\nSourceType=OSIS\nBlockType=BOOK\nCompressType=ZIP\n"
                          "Encoding=UTF-8\nLang=" +
                          module.language + "\nDescription=" + name.toLatin1() + "\n");
            names << name;
        }
        QProcess installer;
        // Errors and normal output come in one stream, so the message of a failed check shows all
        // that the installer printed.
        installer.setProcessChannelMode(QProcess::MergedChannels);
        installer.start(LECTORIX_INSTALLER,
                        QStringList{"--batch"} + names +
                            QStringList{"--to", program.dir.path(), "--sword", sword.path()});
        // Two minutes instead of Qt's usual 30 seconds, since the installer has two whole modules
        // to convert.
        QVERIFY(installer.waitForFinished(120000));
        QVERIFY2(installer.exitCode() == 0, installer.readAll().constData());

        const QString verse1 = QStringLiteral(
            u"Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν, καὶ θεὸς ἦν ὁ λόγος.");
        const QString memo = QStringLiteral(u"ἐν ἀρχῇ ἦν ὁ λόγος — «ὁ Λόγος σὰρξ ἐγένετο»");
        // Declared outside the block, because they are filled in the first window and compared
        // with the second.
        QStringList tabs, history;
        auto shown = [](const QListWidget* list) {
            QStringList rows;
            for (int row = 0; row < list->count(); ++row)
                rows << list->item(row)->text();
            return rows;
        };
        auto tabTexts = [](const QTabBar* bar) {
            QStringList texts;
            for (int tab = 0; tab < bar->count(); ++tab)
                texts << bar->tabText(tab);
            return texts;
        };
        {
            auto form = Start(program);
            TMainFormUi& ui = form->Ui();
            form->ProcessCommand("go chinese 4 1");
            QCOMPARE(form->MainBook.TextCodePage(), kUtf8CodePage);
            QVERIFY2(ui.Browser->toPlainText().contains(QStringLiteral(u"太初有道，道与神同在")),
                     qPrintable(ui.Browser->toPlainText()));
            form->ProcessCommand("go greek 4 1");
            QCOMPARE(form->MainBook.TextCodePage(), kUtf8CodePage);
            QVERIFY2(ui.Browser->toPlainText().contains(verse1),
                     qPrintable(ui.Browser->toPlainText()));

            form->SearchPane->SearchButtonClick();
            // The flag means that accents are ignored. The plain "λογος" then finds 2 verses, but
            // none when accents count. "ΛΌΓΟΣ" with its accent finds the same 2 without the flag,
            // so upper and lower case make no difference either way.
            const struct {
                QString query;
                bool accents;
                int verses;
            } searches[] = {
                {QStringLiteral(u"λογος"), true, 2},  {QStringLiteral(u"λογος"), false, 0},
                {QStringLiteral(u"ΛΟΓΟΣ"), false, 0}, {QStringLiteral(u"ΛΟΓΟΣ"), true, 2},
                {QStringLiteral(u"ΛΌΓΟΣ"), false, 2},
            };
            for (const auto& search : searches) {
                // The box is set before the button is clicked, since the search goes by its state
                // at that moment.
                ui.CBAccents->setChecked(search.accents);
                ui.SearchCB->setEditText(search.query);
                ui.FindButton->click();
                QVERIFY2(form->MainBook.VersesFound() == search.verses,
                         qPrintable(search.query +
                                    (search.accents ? " (accents ignored): " : ": ") +
                                    QString::number(form->MainBook.VersesFound())));
                // The hits are marked on the text as it is in the module.
                const auto& results = *form->SearchPane->State.Results;
                if (search.verses > 0) {
                    // The query had no accents or was in capitals, yet the marked word keeps the
                    // module's own letters, down to the capital in the second hit. The marks
                    // therefore have to be placed in the original text and not in a simplified
                    // copy.
                    QVERIFY(QString::fromStdString(results.Item(0))
                                .contains(QStringLiteral(u"ὁ <*>λόγος</*>, καὶ")));
                    QVERIFY(QString::fromStdString(results.Item(1))
                                .contains(QStringLiteral(u"ὁ <*>Λόγος</*> σὰρξ")));
                }
            }

            // Greek has to come last: the memo written after the loop goes to the page then open,
            // at verse 1.
            for (const auto& [place, verse] :
                 {std::pair{"go chinese 4 1", QStringLiteral(u"太初有道，道与神同在，道就是神。")},
                  std::pair{"go greek 4 1", verse1}}) {
                form->ProcessCommand(place);
                form->PointerVerse = 1;
                form->Copying->miCopyVerseClick();
                const QString copied = QApplication::clipboard()->text();
                // Checks the text up to the opening bracket of the reference, so the verse must be
                // whole and nothing may stand between it and the reference.
                QVERIFY2(copied.startsWith("1 " + verse + "\n("), qPrintable(copied));
            }
            QString asked;
            AnswerInput(memo, true, &asked);
            form->Memos->miAddMemoClick();
            QVERIFY(asked.isEmpty());
            QVERIFY(ui.Browser->toPlainText().contains(memo));
            // Taken just before closing, after all the moves, so the lists hold what the next
            // start has to bring back.
            history = shown(ui.HistoryLB);
            tabs = tabTexts(ui.BibleTabs);
            form->close();
        }
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        QCOMPARE(form->MemoList.size(), size_t(1));
        // Only the end is compared, the part after " $$$": the memo's own letters, with no
        // character references in place of the Greek.
        QVERIFY2(QString::fromStdString(form->MemoList.front()).endsWith("$$$" + memo),
                 form->MemoList.front().c_str());
        QCOMPARE(shown(ui.HistoryLB), history);
        QVERIFY2(history.contains("Greek John 1") && history.contains("Chinese John 1"),
                 qPrintable(history.join('|')));
        QCOMPARE(tabTexts(ui.BibleTabs), tabs);
        // No command was given since the restart, so the UTF-8 page is the one the window opened
        // by itself.
        QCOMPARE(form->MainBook.TextCodePage(), kUtf8CodePage);
        form->Memos->miMemosToggleClick(); // memos are hidden at every start
        // The memo can appear only if the Greek chapter was opened again and the stored memo was
        // matched with its verse.
        QVERIFY2(ui.Browser->toPlainText().contains(memo), qPrintable(ui.Browser->toPlainText()));
    }
};

// Makes the main function with a QApplication, which the clipboard and the widgets need, and runs
// the slots in the order they are declared.
QTEST_MAIN(PersonalDataTest)
#include "personal_data_test.moc"

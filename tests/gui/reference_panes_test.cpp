// The reference panes in the main window on a small program folder: a verse
// number clicked, chapter moves and Back, the commentary choice, and the
// comparison of translations stepping by verse.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "panes/commentary_pane.h"
#include "panes/comparison_pane.h"
#include "panes/xref_pane.h"
#include "platform/html_view.h"
#include "support/gui_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

namespace {

// The book list of a module: Genesis at 1, John at 43 (with `johnChapters`),
// the books between them without files.
QByteArray BookList(int johnChapters) {
    // John has to be the 43rd entry because the links below address books by number, as in "go cyr
    // 43 1 1 0".
    QByteArray list = "BookQty = 43\r\nPathName = gen.htm\r\nFullName = Genesis\r\n"
                      "ShortName = Gen\r\nChapterQty = 1\r\n";
    // Placeholder entries keep the numbering whole; they name a file that no fixture writes.
    for (int b = 2; b <= 42; ++b)
        list += "PathName = none.htm\r\nFullName = B" + QByteArray::number(b) +
                "\r\nShortName = B" + QByteArray::number(b) + "\r\nChapterQty = 1\r\n";
    return list +
           "PathName = john.htm\r\nFullName = John\r\nShortName = John Jn\r\n"
           "ChapterQty = " +
           QByteArray::number(johnChapters) + "\r\n";
}

// A Bible with Genesis 1 and John, 3 chapters of 20 verses: "<text> John c:v".
void WriteBible(const QTemporaryDir& dir, const QString& folder, const QByteArray& name,
                const QByteArray& shortName, int charset, const QByteArray& text) {
    // The two signs must match the tags written below, and BookList(3) must match the three
    // chapters of John.
    WriteFile(dir, folder + "/lectorix.ini",
              "BibleName = " + name + "\r\nBibleShortName = " + shortName +
                  "\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\nDesiredFontCharset = " +
                  QByteArray::number(charset) + "\r\n" + BookList(3));
    // Genesis gets a single verse, so a reference to Gen 1:9 points past the end of its chapter.
    WriteFile(dir, folder + "/gen.htm", "Genesis\r\n<h4>1</h4>\r\n<p>1 In the beginning\r\n");
    QByteArray john = "John\r\n";
    // Each verse names its own place, so c = 2, v = 3 gives "<p>3 Слово John 2:3" in the Cyrillic
    // module and a check can tell both place and translation from the text.
    for (int c = 1; c <= 3; ++c) {
        john += "<h4>" + QByteArray::number(c) + "</h4>\r\n";
        for (int v = 1; v <= 20; ++v)
            john += "<p>" + QByteArray::number(v) + " " + text + " John " + QByteArray::number(c) +
                    ":" + QByteArray::number(v) + "\r\n";
    }
    WriteFile(dir, folder + "/john.htm", john);
}

// The program folder the form runs on, deleted with this object. Tests declare it before the form,
// so the form is destroyed first and never outlives its files.
struct Program {
    QTemporaryDir dir;
    Program() {
        // A Windows-1252 and a Windows-1251 translation.
        WriteBible(dir, "lat", "Latin Bible", "LB", 0, "Caf\xE9");
        // The bytes must be in the code page that charset 204 announces, hence Cp1251 instead of
        // the UTF-8 of the source.
        WriteBible(dir, "cyr", "Cyrillic Bible", "CB", 204, Cp1251(QStringLiteral("Слово")));
        // BookList(2) gives John two chapters here against three in the Bibles, so John 3 is a
        // chapter the commentary lacks.
        WriteFile(
            dir, "Commentaries/notes/lectorix.ini",
            "BibleName = Notes\r\nBibleShortName = N\r\nHTMLFilter = <br>\r\nChapterSign = <h4>\r\n"
            "VerseSign = <p>\r\n" +
                BookList(2));
        WriteFile(dir, "Commentaries/notes/gen.htm",
                  "Genesis\r\n<h4>1</h4>\r\n<p>1 On the creation\r\n");
        // Comments stand only at verses 1, 4 and 9 of chapter 1, which leaves gaps for the nearest
        // earlier comment to fill. The 80 line breaks push the note on verse 4 far down, so that
        // reaching it needs a scroll position above 0.
        WriteFile(dir, "Commentaries/notes/john.htm",
                  "John\r\n<h4>1</h4>\r\n<p>1 Note on one" + QByteArray("<br>").repeated(80) +
                      "\r\n<p>4 Note on four\r\n"
                      "<p>9 Note on nine\r\n<h4>2</h4>\r\n<p>2 Chapter two, verse two\r\n");
        // Sections are chapters and keys are verses. John 1:5 has one usable reference, a
        // two-verse range; Gen 1:9 lies past its chapter and Revelation is not among the 43 books.
        WriteFile(dir, "TSK/43_jn.ini",
                  "[1]\r\n5 = Jn 2:3-4; Gen 1:9; Rev 1:1\r\n9 = Jn 3:16\r\n[2]\r\n1 = Jn 1:1\r\n");
        WriteFile(dir, "english.lng", "PublicDomainText = Public domain\r\n");
    }
    QString Folder() const { return dir.path() + "/"; }
};

// Echoing is switched off before FormCreate so that messages logged during creation stay out of
// the test output. The events are processed once so that work queued by showing the window is done
// before the first click.
std::unique_ptr<TMainForm> Start(const Program& program) {
    auto form = std::make_unique<TMainForm>(program.Folder());
    form->ErrorLog.EchoToStandardError = false;
    form->FormCreate();
    form->show();
    QCoreApplication::processEvents();
    return form;
}

// Emits the link signal as a mouse click would. The receiver must set handled before emit returns,
// so the check follows at once. A failed QVERIFY leaves only this helper: the test is marked
// failed, but its caller runs on.
void ClickLink(THtmlView* view, const QString& target) {
    bool handled = false;
    emit view->HotSpotClicked(target, &handled);
    QVERIFY(handled);
    QCoreApplication::processEvents();
}

// Gives the text of the whole page, scrolled out of sight or not; where the pane stands is checked
// through Position().
QString Shown(THtmlView* view) {
    return view->toPlainText();
}

// Wheel steps over the reading pane, downwards for a positive count.
void Wheel(THtmlView* view, int steps) {
    // Wheel events go to the viewport, where a scroll area receives them. An angle of -120 is one
    // notch downwards; a count of 0 or less sends nothing.
    QWidget* viewport = view->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    for (int i = 0; i < steps; ++i) {
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    }
}

} // namespace

// Each test builds its own Program and form, so no place, history or setting carries over from one
// to the next.
class ReferencePanesTest : public QObject {
    Q_OBJECT

private slots:
    void verseNumberClickFillsTheCrossReferencesThenTheCommentary() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        QCOMPARE(form->MainBook.BibleName, std::string("Cyrillic Bible"));

        ClickLink(ui.Browser, QStringLiteral("go cyr 43 1 1 0"));
        // A "verse" link carries no book or chapter, so the "go" link before it decides that this
        // is John 1:5.
        ClickLink(ui.Browser, QStringLiteral("verse 5"));
        QCOMPARE(ui.MainPages->currentWidget(), ui.XRefTab);
        const QString xref = Shown(ui.XRefBrowser);
        QVERIFY2(xref.contains(QStringLiteral("John1:5")), qPrintable(xref));
        // The range 2:3-4 is shown as one reference with the text of both verses, the second
        // introduced by its number.
        QVERIFY(xref.contains(QStringLiteral("John2:3,4 Слово John 2:3 4 Слово John 2:4")));
        QVERIFY(!xref.contains(QStringLiteral("Gen"))); // past its chapter; a book the module lacks

        // A link of the page opens its place.
        ClickLink(ui.XRefBrowser, QStringLiteral("go cyr 43 2 3 4"));
        // Landing in chapter 2 is why the test goes back to chapter 1 before its next verse click.
        QCOMPARE(form->MainBook.CurrentChapter, 2);

        // The commentary page, chosen now, opens at the nearest earlier comment.
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 1 1 0"));
        // Verse 6 has no comment of its own; of those at 1, 4 and 9, the one at 4 is the nearest
        // before it.
        ClickLink(ui.Browser, QStringLiteral("verse 6"));
        ui.MainPages->setCurrentWidget(ui.CommentsTab);
        QCoreApplication::processEvents();
        QCOMPARE(ui.CommentsCB->currentText(), QStringLiteral("Notes"));
        QVERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("4 Note on four")));
        // A position of 0 would mean the page was built but left at the note on verse 1.
        QVERIFY(ui.CommentsBrowser->Position() > 0);

        // While it is shown, a verse click rebuilds it and leaves the
        // cross-references as they are.
        const QString before = Shown(ui.XRefBrowser);
        // Verse 9 has its own cross-reference, John 3:16, so rebuilding that page would change its
        // text; equality with the copy proves it was left alone.
        ClickLink(ui.Browser, QStringLiteral("verse 9"));
        QCOMPARE(ui.MainPages->currentWidget(), ui.CommentsTab);
        QCOMPARE(form->CommentaryPane->CommentsVerse, 9);
        QCOMPARE(Shown(ui.XRefBrowser), before);
    }

    // The menu item and F7 open the page at the verse gone to, in another
    // chapter or in the same one.
    void theMenuItemAndF7ShowTheVerseGoneTo() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 2 1 0"));
        // Leaves John 2 for another chapter and stops at verse 9, so the page must take both
        // chapter and verse from this last move.
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 1 9 0"));
        // Another tab is put in front so that the later check sees the action switch pages, and
        // not a page that was already open.
        ui.MainPages->setCurrentWidget(ui.GoTab);
        // Unlike emitting triggered(), trigger() does nothing on a disabled action, so this also
        // needs the menu item to be enabled.
        ui.miXref->trigger();
        QCOMPARE(ui.MainPages->currentWidget(), ui.XRefTab);
        QVERIFY2(Shown(ui.XRefBrowser).startsWith(QStringLiteral("John1:9")),
                 qPrintable(Shown(ui.XRefBrowser)));
        QVERIFY(Shown(ui.XRefBrowser).contains(QStringLiteral("John3:16")));

        // The second case stays in John 1 and changes only the verse, from 9 to 5.
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 1 5 0"));
        ui.MainPages->setCurrentWidget(ui.GoTab);
        // The key is sent to the reading pane, so F7 has to work while that pane has the focus.
        ui.Browser->setFocus();
        QTest::keyClick(ui.Browser, Qt::Key_F7);
        QCOMPARE(ui.MainPages->currentWidget(), ui.XRefTab);
        QVERIFY2(Shown(ui.XRefBrowser).startsWith(QStringLiteral("John1:5")),
                 qPrintable(Shown(ui.XRefBrowser)));
        // Two of the references of verse 5 have no text in this Bible; neither may leave a row of
        // dots on the page.
        QVERIFY(!Shown(ui.XRefBrowser).contains(QStringLiteral("......")));
    }

    void chapterMovesAndBackKeepThePanesOnTheChapterRead() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 1 1 0"));
        // Emitting the signal runs the connected slots directly, whatever the enabled state of the
        // action.
        emit ui.miComments->triggered();
        QCoreApplication::processEvents();
        QVERIFY(!ui.MainPages->isHidden());
        QVERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("Note on one")));

        emit ui.NextChapterButton->triggered();
        QCoreApplication::processEvents();
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        // The only comment on John 2 is at verse 2, so its text shows that the pane moved along
        // with the chapter.
        QVERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("Chapter two, verse two")));

        // A Bible chosen instead of a commentary, through the separator item.
        ui.CommentsCB->setCurrentIndex(ui.CommentsCB->findText(QStringLiteral("---------")));
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the test sends it. The form then moves on from the separator to a real entry.
        emit ui.CommentsCB->activated(ui.CommentsCB->currentIndex());
        QCOMPARE(ui.CommentsCB->currentText(), QStringLiteral("Cyrillic Bible"));
        QVERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("1 Слово John 2:1")));

        // Back shows the cross-references of the place it returns to.
        emit ui.miXref->triggered();
        // The place read is John 2:1, and John 1:1 is the reference listed for it.
        QVERIFY(Shown(ui.XRefBrowser).contains(QStringLiteral("John1:1")));
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 2 1 0"));
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 1 9 0"));
        // Back returns from John 1:9 to 2:1. The page for 1:9 lists only John 3:16, so finding
        // John 2:1 below proves the pane was rebuilt.
        emit ui.BackButton->triggered();
        QCoreApplication::processEvents();
        QCOMPARE(ui.MainPages->currentWidget(), ui.XRefTab);
        QVERIFY2(Shown(ui.XRefBrowser).contains(QStringLiteral("John2:1")),
                 qPrintable(Shown(ui.XRefBrowser)));
    }

    void theWheelAndTheScrollBarTakeThePanesToTheVerseAtTheTop() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        form->resize(500, 260); // so that a chapter is taller than the pane
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 1 1 0"));
        emit ui.miXref->triggered();
        QCOMPARE(form->CrossReferencePane->XRefVerse, 1);
        QScrollBar* bar = ui.Browser->verticalScrollBar();
        // Without a scroll range the wheel and bar steps below would move nothing.
        QVERIFY(bar->maximum() > 0);

        Wheel(ui.Browser, 3);
        // The pane may follow the wheel some time after the event, so the check is repeated while
        // the event loop runs.
        QTRY_VERIFY(form->CrossReferencePane->XRefVerse > 1);
        // Which verse reaches the top depends on fonts and sizes, so the heading is built from the
        // verse the pane reports; for verse 4 it is "John1:4".
        const QString heading = QStringLiteral("John1:%1").arg(form->CrossReferencePane->XRefVerse);
        QVERIFY2(Shown(ui.XRefBrowser).contains(heading), qPrintable(Shown(ui.XRefBrowser)));

        // The commentary follows the scroll bar to the comment before the verse.
        ui.MainPages->setCurrentWidget(ui.CommentsTab);
        QTRY_VERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("Note on four")));
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QTRY_COMPARE(form->CommentaryPane->CommentsVerse, 1);
        // The position at the note on verse 1 is the base for the comparison after the jump to the
        // end.
        const int atFirst = ui.CommentsBrowser->Position();
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        // At the end of the chapter the top verse must be at least 4, so the comment used is the
        // one at 4 or 9. Both lie below the 80 line breaks, hence the larger position.
        QTRY_VERIFY(form->CommentaryPane->CommentsVerse >= 4);
        QVERIFY(ui.CommentsBrowser->Position() > atFirst);
        QCOMPARE(ui.MainPages->currentWidget(), ui.CommentsTab);
    }

    void backAndForwardKeepTheCommentaryShown() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 1 1 0"));
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 2 1 0"));
        // The commentary is opened after both moves, so the history already holds John 1 when Back
        // is pressed with this page in front.
        emit ui.miComments->triggered();
        QTRY_VERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("Chapter two")));

        emit ui.BackButton->triggered();
        QCoreApplication::processEvents();
        QCOMPARE(form->MainBook.CurrentChapter, 1);
        QCOMPARE(ui.MainPages->currentWidget(), ui.CommentsTab);
        QVERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("Note on one")));
        emit ui.ForwardButton->triggered();
        QCoreApplication::processEvents();
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        QCOMPARE(ui.MainPages->currentWidget(), ui.CommentsTab);
        QVERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("Chapter two")));
    }

    void aChapterTheCommentaryLacksSaysSo() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 3 1 0"));
        emit ui.miComments->triggered();
        QTRY_VERIFY(Shown(ui.CommentsBrowser)
                        .contains(QStringLiteral("This commentary has nothing on John 3")));
        // "creation" occurs only in the note on Genesis 1, so the pane must not fall back to
        // another book when the chapter is lacking.
        QVERIFY(!Shown(ui.CommentsBrowser).contains(QStringLiteral("creation")));
        // A chapter it has is shown again.
        emit ui.PrevChapterButton->triggered();
        QTRY_VERIFY(Shown(ui.CommentsBrowser).contains(QStringLiteral("Chapter two")));
    }

    void comparisonStepsByVerseAndReadsEveryCodePage() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        // Checked on its own because the emitted signals below would run the slot even with the
        // item disabled.
        QVERIFY(ui.miParal->isEnabled());
        ClickLink(ui.Browser, QStringLiteral("go cyr 43 3 19 0"));
        QCOMPARE(form->PointerVerse, 19);
        QCOMPARE(ui.Browser->MaxLineCharacters(), 75);
        emit ui.miParal->triggered();
        QVERIFY(form->ComparisonPane->Active());
        QCOMPARE(ui.Browser->MaxLineCharacters(), 0); // the table keeps the whole width
        QString page = Shown(ui.Browser);
        QVERIFY2(page.contains(QStringLiteral("Слово John 3:19")), qPrintable(page));
        // The byte E9 is é in Windows-1252 but й in Windows-1251, so each row must be decoded by
        // the code page of its own module.
        QVERIFY(page.contains(QStringLiteral("Café John 3:19")));
        // Copied from the Cyrillic page, the Latin letters stay.
        const QTextCursor cafe = ui.Browser->document()->find(QStringLiteral("Café John 3:19"));
        QVERIFY(!cafe.isNull());
        // The cursor returned by find() has the match selected, so setting it makes exactly these
        // words the selection to copy.
        ui.Browser->setTextCursor(cafe);
        ui.CopyButton->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Café John 3:19"));

        // While the comparison is open the chapter buttons step by verse: 19 to 20, then no
        // further, since John 3 has 20 verses.
        emit ui.NextChapterButton->triggered();
        emit ui.NextChapterButton->triggered(); // past the last verse: stays on it
        QCOMPARE(form->ComparisonPane->Place().FirstVerse, 20);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QVERIFY(Shown(ui.Browser).contains(QStringLiteral("Café John 3:20")));
        emit ui.PrevChapterButton->triggered();
        QVERIFY(Shown(ui.Browser).contains(QStringLiteral("Слово John 3:19")));

        // A row's link opens its chapter; the buttons move by chapter again.
        ClickLink(ui.Browser, QStringLiteral("go lat 43 3 19 0"));
        // Following the link also makes the Latin Bible the one being read, which matters for the
        // comparison opened again below.
        QVERIFY(!form->ComparisonPane->Active());
        QCOMPARE(ui.Browser->MaxLineCharacters(), 75);
        emit ui.PrevChapterButton->triggered();
        QCOMPARE(form->MainBook.CurrentChapter, 2);

        // The user's comparison list: a translation no longer installed is left out.
        WriteFile(program.dir,
                  QDir(program.dir.path())
                      .relativeFilePath(QString::fromStdString(form->UserFolder) +
                                        "bibles_paral_view.ini"),
                  "Gone Bible\r\nCyrillic Bible\r\n");
        // The list was written while the form was running, so it has to be read when the
        // comparison opens. The Latin Bible is not in it, yet its row is expected, being the
        // translation now read.
        emit ui.miParal->triggered();
        page = Shown(ui.Browser);
        QVERIFY(page.contains(QStringLiteral("Café John 2:1")));
        QVERIFY(page.contains(QStringLiteral("Слово John 2:1")));
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ReferencePanesTest)
#include "reference_panes_test.moc"

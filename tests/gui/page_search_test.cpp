// The search bar of the reading pane on a main window started on a small
// program folder: matches found in the page source without regard to case,
// forwards and backwards with wrapping, selected and scrolled into view, the
// bar shown and hidden with a selection taken over, and the search position
// kept across pages.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "panes/page_search.h"
#include "platform/html_view.h"
#include "support/gui_test_support.h"
#include "text/codepage.h"

#include <QAction>
#include <QLineEdit>
#include <QTextCursor>
#include <QToolBar>
#include <QtTest>

namespace {

// Writes two small modules, one Russian and one Greek, into a temporary folder, starts the main
// form on them and works the search bar through its actions and keys. The expected results are
// worked out apart from the searching code: PageText rebuilds the page source from the form's
// lines, and Occurrence and CountOf find the word in it. A test then compares PageSearchPos, a
// 1-based position in that source with 0 for no match, and the selection in the pane, which is
// checked against the shown text. Each test or data row builds its own Program and form, so no
// search position carries over.
QByteArray Encoded(const QString& text, int codePage) {
    const std::string bytes = FromUtf8(text.toStdString(), codePage);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A module of one book in `folder`: chapters of verses, in the code page of
// `charset`.
void WriteModule(const QTemporaryDir& dir, const QString& folder, const QString& name, int charset,
                 const QString& bookName, const QList<QStringList>& chapters) {
    // Used for the book text only; the descriptor below is written in code page 1251 whatever the
    // charset.
    const int codePage = CodePageOfCharset(charset);
    // %4 stands twice, so the book's full and short names are the same. ChapterQty comes from the
    // list, so it agrees with the chapters written below.
    QString descriptor = QStringLiteral("BibleName = %1\r\nBibleShortName = %2\r\n"
                                        "DesiredFontCharset = %3\r\nChapterSign = <h4>\r\n"
                                        "VerseSign = <p>\r\nBookQty = 1\r\nPathName = book.htm\r\n"
                                        "FullName = %4\r\nShortName = %4\r\nChapterQty = %5\r\n")
                             .arg(name, folder.toUpper())
                             .arg(charset)
                             .arg(bookName)
                             .arg(chapters.size());
    // The Greek module has a Cyrillic module name, which 1251 can hold, and a book name in Latin
    // letters, which both of its files can hold.
    WriteFile(dir, folder + "/lectorix.ini", Encoded(descriptor, 1251));
    QString book = bookName + "\r\n";
    for (int c = 0; c < chapters.size(); ++c) {
        // The <h4> and <p> written here must be the ChapterSign and VerseSign of the descriptor,
        // which tell where chapters and verses begin.
        book += QStringLiteral("<h4>%1</h4>\r\n").arg(c + 1);
        for (int v = 0; v < chapters[c].size(); ++v)
            book += QStringLiteral("<p>%1 %2\r\n").arg(v + 1).arg(chapters[c][v]);
    }
    WriteFile(dir, folder + "/book.htm", Encoded(book, codePage));
}

// Verses numbered from first to first + count - 1: Filler(5, 60) gives 5 to 64. The sentence must
// hold none of the words the tests look for, or their occurrence numbers would shift.
QStringList Filler(int first, int count) {
    QStringList verses;
    for (int v = first; v < first + count; ++v)
        verses << QStringLiteral("Стих номер %1, в нём нет искомых слов.").arg(v);
    return verses;
}

// Owns the temporary folder, which is deleted with it. The tests declare it before the form, so
// the form is destroyed first, while its files are still there.
struct Program {
    QTemporaryDir dir;
    Program() {
        // The tests count on these words: "Бог" stands four times, once in verses 1 and 3 and
        // twice in verse 4. "Божий" in verse 2 is no match for "бог".
        QStringList first = {
            QStringLiteral("В начале сотворил Бог небо и землю."),
            QStringLiteral("Земля же была безвидна и пуста, и тьма над бездною, и свет не "
                           "светил, и Дух Божий носился над водою."),
            QStringLiteral("И сказал Бог: да будет свет. И стал свет."),
            QStringLiteral("И увидел Бог свет, что он хорош, и отделил Бог свет от тьмы."),
        };
        // Makes a chapter of 4 + 60 + 1 + 10 = 75 verses. The word "далёкий" stands in verse 65,
        // far below the first screen, and the ten verses after it leave room to scroll it up to
        // the top.
        first << Filler(5, 60) << QStringLiteral("И был вечер, и было утро: день далёкий.")
              << Filler(66, 10);
        // Three verses here hold "Бог", the first of them early enough on the page to lie before
        // the position reached in chapter 1; positionSurvivesAPageChange needs that.
        const QStringList second = {
            QStringLiteral("Так совершены небо и земля и все воинство их."),
            QStringLiteral("И совершил Бог к седьмому дню дела Свои, которые Он делал."),
            QStringLiteral("И благословил Бог седьмой день, и освятил его."),
            QStringLiteral("Вот происхождение неба и земли, когда Бог создал их."),
        };
        WriteModule(dir, "rst", QStringLiteral("Русская"), 204, QStringLiteral("Бытие"),
                    {first, second});
        // Holds "Θεό" three times, twice in verse 1 and once in verse 2, and "λόγο" three times in
        // verse 1; the Greek rows rely on these counts.
        WriteModule(dir, "grk", QStringLiteral("Греческая"), 161, QStringLiteral("Ioannes"),
                    {{QStringLiteral("Εν αρχή ην ο λόγος, και ο λόγος ην προς τον Θεόν, και "
                                     "Θεός ην ο λόγος."),
                      QStringLiteral("Ούτος ην εν αρχή προς τον Θεόν.")}});
    }
    QString Folder() const { return dir.path() + "/"; }
};

// The place is opened last, when the form is created, sized and shown. The fixed size matters to
// the tests that check how far the page is scrolled.
std::unique_ptr<TMainForm> Start(const Program& program, const std::string& place) {
    auto form = std::make_unique<TMainForm>(program.Folder());
    form->ErrorLog.EchoToStandardError = false;
    form->FormCreate();
    form->resize(900, 600);
    form->show();
    form->ProcessCommand(place);
    return form;
}

// The page text as the search bar sees it, decoded: one character per byte of
// the page's code page, so indexes are positions in the searched text.
QString PageText(TMainForm& form) {
    // Each line gets a CR LF, the last one too. A different line end would shift the positions and
    // break the row that looks for a match across two lines.
    std::string text;
    for (const auto& line : form.PageLines)
        text += line + "\r\n";
    return form.Ui().Browser->Decode(text);
}

// 1-based position of the `n`th occurrence (from 1) of `word` in `text`, letter
// case ignored; 0 when there are fewer.
int Occurrence(const QString& text, const QString& word, int n) {
    // Starting from -1 lets the first search begin at 0. Each later one begins a single character
    // after the last match, so overlapping matches count: "<br><br>" is found in "<br><br><br>" at
    // 1 and at 5.
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.indexOf(word, at + 1, Qt::CaseInsensitive);
        if (at < 0)
            return 0;
    }
    return static_cast<int>(at) + 1;
}

// Asks for one occurrence after another until Occurrence gives 0, so overlapping matches are
// counted here as well.
int CountOf(const QString& text, const QString& word) {
    int n = 0;
    while (Occurrence(text, word, n + 1) > 0)
        ++n;
    return n;
}

// F and B trigger the toolbar actions; another letter, E in the tables, presses Return in the
// edit.
void Click(TMainForm& form, QChar click) {
    TMainFormUi& ui = form.Ui();
    if (click == QLatin1Char('F'))
        ui.TBSearchForward->trigger();
    else if (click == QLatin1Char('B'))
        ui.TBSearchBackward->trigger();
    else
        QTest::keyClick(ui.SearchEdit, Qt::Key_Return);
}

// Works on a copy of the pane's cursor, so the selection on the screen is left as it is. A cursor
// with a selection may stand at its end, so the start is asked for.
QTextCursor SelectionStart(const THtmlView& view) {
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(cursor.selectionStart());
    return cursor;
}

} // namespace

class PageSearchTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data, which fills the table;
    // the test then runs once for each row.
    void clicksFindTheMatches_data();
    void clicksFindTheMatches();
    void markupMatchesKeepASaneSelection_data();
    void markupMatchesKeepASaneSelection();
    void matchStandsJustBelowTheTopEdge_data();
    void matchStandsJustBelowTheTopEdge();
    void searchWindowActionTakesTheSelection_data();
    void searchWindowActionTakesTheSelection();
    void positionSurvivesAPageChange();
};

void PageSearchTest::clicksFindTheMatches_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("clicks"); // F forward, B back, E Enter in the edit
    // After each click: which occurrence of the word is selected; 0: none.
    QTest::addColumn<QList<int>>("found");

    const QString genesis = QStringLiteral("go rst 1 1 1 0");
    // The four matches come in order, the fifth click finds nothing more and sets the position to
    // 0, and the sixth begins again at the first.
    QTest::newRow("case ignored, forward wraps") << genesis << "БОГ"
                                                 << "FFFFFF" << QList<int>{1, 2, 3, 4, 0, 1};
    // Matches inside longer words count: the second "свет" is the beginning of "светил" in verse
    // 2.
    QTest::newRow("Enter searches forward") << genesis << "свет"
                                            << "EEF" << QList<int>{1, 2, 3};
    // At position 0 there is nothing before, and Back does not go round to the end of the page.
    QTest::newRow("back right after opening") << genesis << "бог"
                                              << "BB" << QList<int>{0, 0};
    QTest::newRow("back after two forwards") << genesis << "Бог"
                                             << "FFB" << QList<int>{1, 2, 1};
    QTest::newRow("back past the first") << genesis << "бог"
                                         << "FBBF" << QList<int>{1, 0, 0, 1};
    // The failed fifth click has put the position back to 0, so Back finds nothing, rather than
    // the fourth match.
    QTest::newRow("back after a failed forward") << genesis << "бог"
                                                 << "FFFFFB" << QList<int>{1, 2, 3, 4, 0, 0};
    QTest::newRow("forward after back") << genesis << "бОг"
                                        << "FFFBF" << QList<int>{1, 2, 3, 2, 3};
    QTest::newRow("phrase") << genesis << "ДА будет СВЕТ"
                            << "FF" << QList<int>{1, 0};
    QTest::newRow("not on the page") << genesis << "ангел"
                                     << "FB" << QList<int>{0, 0};
    // An empty edit counts as no match in both directions.
    QTest::newRow("nothing to find") << genesis << ""
                                     << "FB" << QList<int>{0, 0};
    // Letters outside the program's code page, cased by the page's.
    const QString greek = QStringLiteral("go grk 1 1 1 0");
    QTest::newRow("Greek page, capitals with accents") << greek << "ΘΕΌ"
                                                       << "FFFF" << QList<int>{1, 2, 3, 0};
    QTest::newRow("Greek page, back") << greek << "ΛΌΓΟ"
                                      << "FFFB" << QList<int>{1, 2, 3, 2};
}

void PageSearchTest::clicksFindTheMatches() {
    QFETCH(QString, place);
    QFETCH(QString, word);
    QFETCH(QString, clicks);
    QFETCH(QList<int>, found);
    Program program;
    auto form = Start(program, place.toStdString());
    TMainFormUi& ui = form->Ui();
    THtmlView& view = *ui.Browser;
    // Two texts are needed: the source with its markup, in which PageSearchPos counts, and the
    // text as shown, whose indexes are cursor positions.
    const QString page = PageText(*form);
    const QString shown = view.document()->toRawText();
    QCOMPARE(form->PageSearch->PageSearchPos, 0);
    ui.SearchEdit->setText(word);

    for (int i = 0; i < clicks.size(); ++i) {
        const QByteArray step = "click " + QByteArray::number(i + 1);
        const QTextCursor before = view.textCursor();
        Click(*form, clicks[i]);
        const int n = found[i];
        // A click without a match must reset the position to 0 and leave the cursor where the last
        // match put it.
        if (n == 0) {
            QVERIFY2(form->PageSearch->PageSearchPos == 0, step.constData());
            QVERIFY2(view.textCursor() == before, step.constData()); // nothing else changes
            continue;
        }
        // Occurrence counts from 1, as PageSearchPos does, so the two compare directly; indexes
        // into the strings take 1 off.
        const int position = Occurrence(page, word, n);
        QVERIFY2(position > 0, step.constData());
        QVERIFY2(form->PageSearch->PageSearchPos == position, step.constData());
        // The words are found in verse text only: the selection is the match as
        // shown, at the same occurrence in the shown text.
        QCOMPARE(view.textCursor().selectedText(), page.mid(position - 1, word.size()));
        // The source position and the shown one differ by the markup between them, but the nth
        // match is the same word in both.
        QCOMPARE(view.textCursor().selectionStart(), Occurrence(shown, word, n) - 1);
    }
}

void PageSearchTest::markupMatchesKeepASaneSelection_data() {
    QTest::addColumn<QString>("word");
    QTest::newRow("tag name") << "FONT";
    QTest::newRow("attribute") << "href=\"verse";
    QTest::newRow("title and heading") << "бытие 2";
    QTest::newRow("heading tag") << "h1>";
    // This text runs over a line end, so it is found only if the page's lines are joined by CR LF.
    QTest::newRow("line end") << "<BR>\r\n<a name=";
    QTest::newRow("overlapping matches") << "<br><br>";
    QTest::newRow("anchor and link") << "\"><a";
}

// Matches in markup select where the pane maps their source positions: in
// page order, inside the page, and every match (also those overlapping the
// one before) gone through once before the search starts again.
void PageSearchTest::markupMatchesKeepASaneSelection() {
    QFETCH(QString, word);
    Program program;
    // Chapter 2, because one of the words is "бытие 2", which stands in this page's title and
    // heading.
    auto form = Start(program, "go rst 1 2 1 0");
    TMainFormUi& ui = form->Ui();
    THtmlView& view = *ui.Browser;
    const QString page = PageText(*form);
    const int count = CountOf(page, word);
    // With fewer than two matches there would be no order between them to check.
    QVERIFY(count >= 2);
    ui.SearchEdit->setText(word);

    int previousStart = 0;
    int previousEnd = 0;
    for (int n = 1; n <= count; ++n) {
        const QByteArray step = "match " + QByteArray::number(n);
        ui.TBSearchForward->trigger();
        QVERIFY2(form->PageSearch->PageSearchPos == Occurrence(page, word, n), step.constData());
        const QTextCursor selection = view.textCursor();
        // Equal is allowed: markup takes no room in the shown text, so two matches in it can map
        // to the same place.
        QVERIFY2(selection.selectionStart() >= previousStart, step.constData());
        QVERIFY2(selection.selectionEnd() >= previousEnd, step.constData());
        // Qt counts the closing paragraph separator as a character, so the last valid cursor
        // position is one less than the count.
        QVERIFY2(selection.selectionEnd() <= view.document()->characterCount() - 1,
                 step.constData());
        // A match that is partly markup shows fewer characters than were searched for, or none,
        // but not more.
        QVERIFY2(selection.selectedText().size() <= word.size(), step.constData());
        previousStart = selection.selectionStart();
        previousEnd = selection.selectionEnd();
    }
    // One click past the last match finds nothing, and the next begins again at the first.
    ui.TBSearchForward->trigger();
    QCOMPARE(form->PageSearch->PageSearchPos, 0);
    ui.TBSearchForward->trigger();
    QCOMPARE(form->PageSearch->PageSearchPos, Occurrence(page, word, 1));
}

void PageSearchTest::matchStandsJustBelowTheTopEdge_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("scrolled");
    // The title is not shown: its match selects nothing at the top.
    QTest::newRow("title") << "бытие" << 1 << "" << false;
    // The first click finds the word in the title, the second in the heading; this heading is
    // already at the top, so nothing scrolls.
    QTest::newRow("heading, the first line") << "бытие" << 2 << "Бытие" << false;
    QTest::newRow("first verse") << "небо" << 1 << "небо" << true;
    QTest::newRow("far down") << "далёкий" << 1 << "далёкий" << true;
}

void PageSearchTest::matchStandsJustBelowTheTopEdge() {
    QFETCH(QString, word);
    QFETCH(int, clicks);
    QFETCH(QString, selected);
    QFETCH(bool, scrolled);
    Program program;
    auto form = Start(program, "go rst 1 1 1 0");
    TMainFormUi& ui = form->Ui();
    THtmlView& view = *ui.Browser;
    ui.SearchEdit->setText(word);
    for (int i = 0; i < clicks; ++i)
        ui.TBSearchForward->trigger();
    QCOMPARE(view.textCursor().selectedText(), selected);
    // cursorRect is relative to the viewport, so this is the distance in pixels from the visible
    // top edge.
    const int top = view.cursorRect(SelectionStart(view)).top();
    // A match reached by scrolling stands exactly 10 pixels below the edge. One already within 10
    // pixels of the top of the page leaves the pane at 0.
    if (scrolled) {
        QVERIFY(view.Position() > 0);
        QCOMPARE(top, 10);
    } else {
        QCOMPARE(view.Position(), 0);
        QVERIFY(top <= 10);
    }
}

void PageSearchTest::searchWindowActionTakesTheSelection_data() {
    QTest::addColumn<QString>("how");       // shortcut, action, menu, popup
    QTest::addColumn<bool>("wasShown");     // the bar before
    QTest::addColumn<QString>("selection"); // text selected in the pane; empty: none
    QTest::addColumn<QString>("earlier");   // searched for twice before
    QTest::addColumn<QString>("expected");  // SearchEdit afterwards

    QTest::newRow("Ctrl+F with a word selected") << "shortcut" << false << "свет"
                                                 << ""
                                                 << "свет";
    // Spaces are trimmed from both ends but the comma stays, so the search is for "свет,", which
    // stands in verse 4.
    QTest::newRow("menu item, selection trimmed") << "menu" << false << " свет, "
                                                  << ""
                                                  << "свет,";
    QTest::newRow("context menu, nothing selected") << "popup" << false << ""
                                                    << ""
                                                    << "прежнее";
    // Two searches for "Бог" reach verse 3, so "свет" is next found later in that verse, as its
    // third occurrence on the page, not its first.
    QTest::newRow("search goes on from the position reached") << "action" << false << "свет"
                                                              << "Бог"
                                                              << "свет";
    // The action takes over the selection and searches for it even when the same step hides the
    // bar.
    QTest::newRow("hiding the bar still searches") << "shortcut" << true << "Бог"
                                                   << ""
                                                   << "Бог";
    QTest::newRow("hiding the bar, nothing selected") << "menu" << true << ""
                                                      << ""
                                                      << "прежнее";
}

void PageSearchTest::searchWindowActionTakesTheSelection() {
    QFETCH(QString, how);
    QFETCH(bool, wasShown);
    QFETCH(QString, selection);
    QFETCH(QString, earlier);
    QFETCH(QString, expected);
    Program program;
    auto form = Start(program, "go rst 1 1 1 0");
    // The shortcut and the focus check both need an active window.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    TMainFormUi& ui = form->Ui();
    THtmlView& view = *ui.Browser;
    QVERIFY(ui.SearchToolbar->isHidden());
    QVERIFY(!ui.ActSearchWindow->isChecked());
    // Shown through the action itself, so that its check mark and the bar agree before the step
    // under test.
    if (wasShown) {
        ui.ActSearchWindow->trigger();
        QVERIFY(!ui.SearchToolbar->isHidden());
    }
    if (!earlier.isEmpty()) {
        ui.SearchEdit->setText(earlier);
        ui.TBSearchForward->trigger();
        ui.TBSearchForward->trigger();
    }
    // A word that is not on the page, so the text found in the edit afterwards tells whether the
    // selection replaced it.
    ui.SearchEdit->setText(QStringLiteral("прежнее"));
    // Read after the earlier searches: 0 when there were none, otherwise the 1-based position of
    // the second match.
    const int before = form->PageSearch->PageSearchPos;
    if (!selection.isEmpty()) {
        // The last place the text is shown, so that a match found is not
        // merely the selection left as it was.
        const QString shown = view.document()->toRawText();
        const int at = static_cast<int>(shown.lastIndexOf(selection));
        QVERIFY(at >= 0);
        QTextCursor cursor(view.document());
        cursor.setPosition(at);
        cursor.setPosition(at + static_cast<int>(selection.size()), QTextCursor::KeepAnchor);
        view.setTextCursor(cursor);
    } else {
        // A cursor at the start with nothing selected; the edit must then keep its text and no
        // search be made.
        view.setTextCursor(QTextCursor(view.document()));
    }

    if (how == QLatin1String("shortcut"))
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
    else if (how == QLatin1String("menu"))
        ui.miSearchWindowVisible->trigger();
    else if (how == QLatin1String("popup"))
        ui.miSearchWindow->trigger();
    else
        ui.ActSearchWindow->trigger();

    // Each of the four ways toggles the bar, and the three actions must show the same state
    // whichever was used.
    const bool shown = !wasShown;
    QCOMPARE(!ui.SearchToolbar->isHidden(), shown);
    QCOMPARE(ui.ActSearchWindow->isChecked(), shown);
    QCOMPARE(ui.miSearchWindowVisible->isChecked(), shown);
    QCOMPARE(ui.miSearchWindow->isChecked(), shown);
    if (shown)
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui.SearchEdit));
    QCOMPARE(ui.SearchEdit->text(), expected);

    const QString page = PageText(*form);
    if (selection.isEmpty()) {
        QCOMPARE(form->PageSearch->PageSearchPos, before);
        return;
    }
    // The first match after the position reached, not the selected place.
    const qsizetype next = page.indexOf(expected, before, Qt::CaseInsensitive);
    // The 1-based position, used as a 0-based index, starts the search one character after the
    // last match: from 1, the first character, it goes on at index 1, the second.
    QVERIFY(next >= 0);
    QCOMPARE(form->PageSearch->PageSearchPos, static_cast<int>(next) + 1);
    QCOMPARE(view.textCursor().selectedText(), page.mid(next, expected.size()));
    // Finds which occurrence the match is, so that the same one can be looked up in the shown
    // text.
    int n = 1;
    while (Occurrence(page, expected, n) != static_cast<int>(next) + 1)
        ++n;
    QCOMPARE(view.textCursor().selectionStart(),
             Occurrence(view.document()->toRawText(), expected, n) - 1);
}

// The position is kept when another chapter is shown: Forward goes on from it
// in the new page, past the matches that stand before it.
void PageSearchTest::positionSurvivesAPageChange() {
    Program program;
    auto form = Start(program, "go rst 1 1 1 0");
    TMainFormUi& ui = form->Ui();
    THtmlView& view = *ui.Browser;
    const QString word = QStringLiteral("бог");
    ui.SearchEdit->setText(word);
    ui.TBSearchForward->trigger();
    ui.TBSearchForward->trigger();
    const int reached = form->PageSearch->PageSearchPos;
    QCOMPARE(reached, Occurrence(PageText(*form), word, 2));

    form->ProcessCommand("go rst 1 2 1 0");
    QCOMPARE(form->MainBook.CurrentChapter, 2);
    QCOMPARE(form->PageSearch->PageSearchPos, reached);
    const QString page = PageText(*form);
    QVERIFY(Occurrence(page, word, 1) < reached); // skipped
    // Stops at the first match beyond the position reached, or when there are no more. The check
    // after it makes sure that one exists and that at least one was passed over.
    int n = 1;
    while (Occurrence(page, word, n) != 0 && Occurrence(page, word, n) <= reached)
        ++n;
    QVERIFY(n > 1 && Occurrence(page, word, n) > 0);

    ui.TBSearchForward->trigger();
    QCOMPARE(form->PageSearch->PageSearchPos, Occurrence(page, word, n));
    QCOMPARE(view.textCursor().selectionStart(),
             Occurrence(view.document()->toRawText(), word, n) - 1);
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("Бог"));

    // Back in the new page finds the matches before it.
    ui.TBSearchBackward->trigger();
    // Match n - 1 lies before the position carried over from chapter 1, so Back reaches what
    // Forward skipped.
    QCOMPARE(form->PageSearch->PageSearchPos, Occurrence(page, word, n - 1));
}

QTEST_MAIN(PageSearchTest)
#include "page_search_test.moc"

// The search page: options and ranges, the result page and its paging,
// stopping a running search, the query history and queries that find nothing.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "panes/search_pane.h"
#include "ui/widgets.h"
#include "dialogs/input.h"
#include "panes/search_pane.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

namespace {

// One book of a test module. The short name may hold several names parted by spaces, of which the
// results show the first, as "Gen" for "Gen Ge". With an empty text the book is listed in the
// module but has no file.
struct Book {
    QByteArray fullName;
    QByteArray shortName;
    int chapters;
    QByteArray text;
};

// Writes a module into its own folder: the book files and a lectorix.ini that lists them. The
// folder name is what "go" commands and result links use for the module. The flags are pasted into
// the ini as they are, so each of their lines must bring its own CR LF.
void WriteModule(const QTemporaryDir& dir, const QString& folder, const QByteArray& name,
                 const QByteArray& flags, const QList<Book>& books) {
    QByteArray ini =
        "BibleName = " + name + "\r\nBibleShortName = " + name.left(2) + "\r\n" + flags +
        "ChapterSign = <h4>\r\nVerseSign = <p>\r\nBookQty = " + QByteArray::number(books.size()) +
        "\r\n";
    // The files are numbered from 1, so index 0 gives book1.htm. The entries of a book stand
    // together, in the order of the books, after BookQty.
    for (int b = 0; b < books.size(); ++b) {
        const QByteArray file = "book" + QByteArray::number(b + 1) + ".htm";
        ini += "PathName = " + file + "\r\nFullName = " + books[b].fullName +
               "\r\nShortName = " + books[b].shortName +
               "\r\nChapterQty = " + QByteArray::number(books[b].chapters) + "\r\n";
        // A book without text stays in the ini while its file is left out;
        // unreadableBookEndsTheSearch depends on this.
        if (!books[b].text.isEmpty())
            WriteFile(dir, folder + "/" + file, books[b].text);
    }
    WriteFile(dir, folder + "/lectorix.ini", ini);
}

// The first verse has 'Word' and the second does not, so a search for it gives exactly one hit in
// the book.
Book OneVerseBook(int number, const QByteArray& fullName) {
    return {fullName, "B" + QByteArray::number(number), 1,
            "<h4>1</h4>\r\n<p>1 The Word of book " + QByteArray::number(number) +
                "\r\n<p>2 Nothing else here\r\n"};
}

// A Bible of `count` books; the first is Genesis with three chapters of 40
// verses about light (120 hits for 'light'); every book has one verse with 'Word'.
QList<Book> BibleBooks(int count) {
    QByteArray genesis;
    // Three chapters of 40 verses, each with 'light' once, give the 120 hits that the paging and
    // highlighting tests count on.
    for (int c = 1; c <= 3; ++c) {
        genesis += "<h4>" + QByteArray::number(c) + "</h4>\r\n";
        for (int v = 1; v <= 40; ++v)
            genesis += "<p>" + QByteArray::number(v) + " Let there be light in verse " +
                       QByteArray::number(v) + "\r\n";
    }
    // Added after the loop, so it belongs to chapter 3 and is the one verse of Genesis with
    // 'Word'. It has no 'light', which keeps that count at 120.
    genesis += "<p>41 The Word of book 1\r\n";
    QList<Book> books{{"Genesis", "Gen Ge", 3, genesis}};
    for (int b = 2; b <= count; ++b)
        books << OneVerseBook(b, "Book " + QByteArray::number(b));
    return books;
}

// The captions that the tests compare with. There is deliberately no line for the apocrypha group,
// so its caption has to come from the program itself.
const QByteArray kLanguage = "StartSearch = Find\r\nStopSearch = Stop\r\n"
                             "SearchAllBooks = All books\r\nSearchWholeBible = The whole Bible\r\n"
                             "SearchOT = Old Testament\r\nSearchNT = New Testament\r\n"
                             "SearchPT = The Pentateuch\r\nSearchHP = Historical books\r\n"
                             "SearchPR = The Prophets\r\nSearchGA = Gospels and Acts\r\n"
                             "SearchER = Epistles and Revelation\r\n"
                             "PublicDomainText = Public domain\r\n";

// The folder with all test modules, together with the hook that collects message texts. The hook
// refers to this object, so the destructor takes it out again. Declare it before the form: locals
// are destroyed in reverse order, so the form goes while its folder and the hook still exist.
struct Program {
    QTemporaryDir dir;
    QStringList messages;
    explicit Program(const std::function<void(const QTemporaryDir&)>& more = nullptr) {
        const QByteArray bible = "Bible = Y\r\nOldTestament = Y\r\nNewTestament = Y\r\n";
        // The only one of the standard modules with a font of its own; the name turns up in the
        // font tags of its result lines. Its 68 books are the 66 of the Bible and two more for the
        // apocrypha.
        WriteModule(dir, "bbl", "Bible With Apocrypha",
                    bible + "Apocrypha = Y\r\nDesiredFontName = Fixture Serif\r\n", BibleBooks(68));
        WriteModule(dir, "b66", "Bible Without Apocrypha", bible, BibleBooks(66));
        WriteModule(dir, "lib", "Library Of Parts", "Bible = N\r\n",
                    {OneVerseBook(1, "Part one"), OneVerseBook(2, "Part two"),
                     OneVerseBook(3, "Part three")});
        QList<Book> big;
        // Ten books of 300 verses give 3,000 hits for 'grace', enough for a search to be
        // interrupted midway. Each tenth verse also has 'mercy', which makes 30 a book and 300 in
        // all.
        for (int b = 1; b <= 10; ++b) {
            QByteArray text = "<h4>1</h4>\r\n";
            for (int v = 1; v <= 300; ++v)
                text += "<p>" + QByteArray::number(v) + " grace upon grace" +
                        (v % 10 == 0 ? " and mercy" : "") + "\r\n";
            big << Book{"Big " + QByteArray::number(b), "Bg" + QByteArray::number(b), 1, text};
        }
        WriteModule(dir, "big", "Many Hits", "Bible = N\r\n", big);
        WriteFile(dir, "english.lng", kLanguage);
        // Modules added by a test are written here, before a form exists that could read the
        // folder.
        if (more)
            more(dir);
        platform::SetMessageHook([this](const QString&, const QString& text, platform::Buttons) {
            messages << text;
            return platform::Answer::Ok;
        });
    }
    ~Program() { platform::SetMessageHook(nullptr); }
    QString Folder() const { return dir.path() + "/"; }
};

// Brings up a form that stands at `place`, with the search page ready. The echo is turned off
// before FormCreate, so that entries logged during the start stay out of the test output. The
// fixed window size matters to the paging test, which needs a result page taller than its view.
std::unique_ptr<TMainForm> Start(const Program& program, const std::string& place) {
    auto form = std::make_unique<TMainForm>(program.Folder());
    form->ErrorLog.EchoToStandardError = false;
    form->FormCreate();
    form->resize(1000, 700);
    form->show();
    form->ProcessCommand(place);
    form->SearchPane->SearchButtonClick();
    return form;
}

// The click returns when the search is over, so callers can read the results on the next line.
// Events are let through meanwhile, which is how timers started before this call can act in the
// middle of a search.
void Search(TMainForm& form, const QString& query) {
    form.Ui().SearchCB->setEditText(query);
    form.Ui().FindButton->click();
}

std::string Bytes(const QString& text) {
    return text.toStdString();
}

// The books of the results, from their links ("go <module> <book> ...").
std::set<int> ResultBooks(const TSearchPane& pane) {
    // For a link that begins with "go bbl 12 1, the search finds the quote, four characters on is
    // the start of the module name, and the next space ends it. stoi then reads 12 and stops at
    // the following space. Several hits in one book count once.
    std::set<int> books;
    for (size_t i = 0; i < pane.State.Results->Count(); ++i) {
        const std::string line = pane.State.Results->Item(i);
        const size_t go = line.find("\"go ");
        const size_t space = line.find(' ', go + 4);
        books.insert(std::stoi(line.substr(space + 1)));
    }
    return books;
}

// "1-5,9" as a set of numbers.
std::set<int> Numbers(const QString& list) {
    std::set<int> numbers;
    for (const QString& part : list.split(',', Qt::SkipEmptyParts)) {
        // A part without a dash has one end, which serves as first and last: "9" gives just 9,
        // while "1-5" gives 1 to 5.
        const QStringList ends = part.split('-');
        for (int n = ends.first().toInt(); n <= ends.last().toInt(); ++n)
            numbers.insert(n);
    }
    return numbers;
}

// Bit 0 stands for book 1, so the numbers match those of Numbers and of the result links.
std::set<int> Books(const TBookSet& set) {
    std::set<int> books;
    for (size_t b = 0; b < set.size(); ++b)
        if (set.test(b))
            books.insert(static_cast<int>(b) + 1);
    return books;
}

// The pane is idle: no search running, the button offers a new one, the
// normal cursor.
void VerifyIdle(TMainForm& form) {
    // A failed check leaves this helper, not the test that called it: the test counts as failed
    // but goes on.
    QVERIFY(!form.SearchPane->State.Running);
    QVERIFY(!form.SearchPane->EngineBusy());
    QCOMPARE(form.Ui().FindButton->text(), QStringLiteral("Find"));
    // Override cursors are stacked, so this also shows that each one set by the search was taken
    // back, even after an interruption.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Result `number` of the search for 'light' in Genesis: 40 hits a chapter,
// the word in the found-text colour `found`.
std::string LightItem(int number, const std::string& found) {
    // The hits are counted from 1 across the chapters: number 41 gives 40 / 40 + 1 = chapter 2 and
    // 40 % 40 + 1 = verse 1, and number 120 gives chapter 3, verse 40.
    const int chapter = (number - 1) / 40 + 1;
    const std::string v = std::to_string((number - 1) % 40 + 1);
    return "<font size=-1>" + std::to_string(number) + ".</font> <a href=\"go bbl 1 " +
           std::to_string(chapter) + " " + v + " 0\">Gen" + std::to_string(chapter) + ":" + v +
           "</a> <font face=\"Fixture Serif\">Let there be <font color=" + found + ">light</font> in "
           "verse " +
           v + "</font><br>";
}

} // namespace

// Each test, and each row of a test with data, builds a fresh Program and a form, sets the boxes
// and ranges, runs Search and reads the outcome from the pane's State and the widgets. A search
// runs within the click that starts it, so results are there when Search returns. Tests of
// interruptions start a zero timer beforehand and act from its callback while State.Running is
// set. Result pages are compared line by line: a header, one line a hit, and a footer with the
// links to the pages.
class SearchPaneTest : public QObject {
    Q_OBJECT

private slots:
    // The first four boxes work inversely: with none ticked the value is 15, and ticking them
    // takes away 1, 2, 4 and 8 in the order of the columns. The exact phrase adds 16.
    void optionBits_data() {
        QTest::addColumn<bool>("parts");
        QTest::addColumn<bool>("any");
        QTest::addColumn<bool>("order");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("bits");
        QTest::newRow("nothing ticked") << false << false << false << false << false << 15;
        QTest::newRow("whole words") << true << false << false << false << false << 14;
        QTest::newRow("any of the words") << false << true << false << false << false << 13;
        QTest::newRow("keep the order") << false << false << true << false << false << 11;
        QTest::newRow("match case") << false << false << false << true << false << 7;
        QTest::newRow("all four") << true << true << true << true << false << 0;
        // 16 for the phrase and 14 for the rest: the whole-word setting is implied, although its
        // box is not ticked.
        QTest::newRow("exact phrase: whole words")
            << false << false << false << false << true << 30;
        // With whole words, order and case ticked, 15 - 1 - 4 - 8 leaves 2, to which the phrase
        // adds 16.
        QTest::newRow("exact phrase with boxes ticked again")
            << true << false << true << true << true << 16 + 2;
    }

    void optionBits() {
        QFETCH(bool, parts);
        QFETCH(bool, any);
        QFETCH(bool, order);
        QFETCH(bool, matchCase);
        QFETCH(bool, exact);
        QFETCH(int, bits);
        Program program;
        auto form = Start(program, "go bbl 1 1");
        TMainFormUi& ui = form->Ui();
        ui.CBExactPhrase->setChecked(exact); // first: it clears the others
        // Going by the bits, a tick in CBParts asks for whole words and a tick in CBAll for any of
        // the words, the opposite of what the names suggest.
        ui.CBParts->setChecked(parts);
        ui.CBAll->setChecked(any);
        ui.CBPhrase->setChecked(order);
        ui.CBCase->setChecked(matchCase);
        QCOMPARE(int(form->SearchPane->OptionsFromCheckBoxes()), bits);
        Search(*form, QStringLiteral("Word of"));
        // The search has to keep the same value that was read from the boxes before it.
        QCOMPARE(int(form->SearchPane->State.SearchOptions), bits);
    }

    // Off at first; ticked, the search and the marks ignore accents.
    void accentsBox() {
        Program program;
        auto form = Start(program, "go bbl 1 1");
        TMainFormUi& ui = form->Ui();
        QVERIFY(!ui.CBAccents->isChecked());
        QCOMPARE(form->SearchPane->OptionsFromCheckBoxes() & sfIgnoreAccents, 0);
        ui.CBAccents->setChecked(true);
        QCOMPARE(form->SearchPane->OptionsFromCheckBoxes() & sfIgnoreAccents, int(sfIgnoreAccents));
        // The capitals also show that ignoring accents leaves the case setting alone: case is
        // still ignored.
        Search(*form, QStringLiteral("WORD of"));
        QCOMPARE(int(form->SearchPane->State.SearchOptions & sfIgnoreAccents),
                 int(sfIgnoreAccents));
        // One hit in each of the books 1 to 66. The module has 68, but the range chosen at first
        // is the whole Bible without the apocrypha.
        QCOMPARE(form->MainBook.VersesFound(), 66);
    }

    void exactPhraseClearsTheOtherBoxes() {
        Program program;
        auto form = Start(program, "go bbl 1 1");
        TMainFormUi& ui = form->Ui();
        for (QCheckBox* box : {ui.CBAll, ui.CBPhrase, ui.CBParts, ui.CBCase})
            box->setChecked(true);
        ui.CBExactPhrase->click();
        for (QCheckBox* box : {ui.CBAll, ui.CBPhrase, ui.CBParts, ui.CBCase})
            QVERIFY(!box->isChecked());
        // The clearing works in one direction: a box ticked afterwards is added to the exact
        // phrase and does not cancel it.
        ui.CBCase->click();
        QVERIFY(ui.CBCase->isChecked());
        QVERIFY(ui.CBExactPhrase->isChecked());
        // An exact phrase matches whole words: 'ord of' is not in 'The Word of'.
        Search(*form, QStringLiteral("ord of"));
        QCOMPARE(form->MainBook.VersesFound(), 0);
        Search(*form, QStringLiteral("Word of"));
        QCOMPARE(form->MainBook.VersesFound(), 66);
    }

    // The groups come first, then the single books. With apocrypha there are nine groups, so book
    // n is item n + 8 and book 68 is item 76. Without them there are eight, so book 66 is item 73.
    // A module that is no Bible has one group, and book n is item n.
    void rangesByItem_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("books");
        const QString a = QStringLiteral("go bbl 1 1"), w = QStringLiteral("go b66 1 1"),
                      l = QStringLiteral("go lib 1 1");
        QTest::newRow("apocrypha: whole Bible") << a << 0 << "The whole Bible"
                                                << "1-66";
        QTest::newRow("apocrypha: OT") << a << 1 << "Old Testament"
                                       << "1-39";
        QTest::newRow("apocrypha: NT") << a << 2 << "New Testament"
                                       << "40-66";
        QTest::newRow("apocrypha: Pentateuch") << a << 3 << "The Pentateuch"
                                               << "1-5";
        QTest::newRow("apocrypha: histories") << a << 4 << "Historical books"
                                              << "6-22";
        QTest::newRow("apocrypha: prophets") << a << 5 << "The Prophets"
                                             << "23-39";
        QTest::newRow("apocrypha: gospels") << a << 6 << "Gospels and Acts"
                                            << "40-44";
        QTest::newRow("apocrypha: epistles") << a << 7 << "Epistles and Revelation"
                                             << "45-66";
        // The test language file has no caption for this group.
        QTest::newRow("apocrypha: the built-in English text") << a << 8 << "Apocrypha"
                                                           << "67-68";
        QTest::newRow("apocrypha: first book") << a << 9 << "Genesis"
                                               << "1";
        QTest::newRow("apocrypha: book 10") << a << 18 << "Book 10"
                                            << "10";
        QTest::newRow("apocrypha: last book") << a << 76 << "Book 68"
                                              << "68";
        QTest::newRow("no apocrypha: whole Bible") << w << 0 << "The whole Bible"
                                                   << "1-66";
        QTest::newRow("no apocrypha: first book") << w << 8 << "Genesis"
                                                  << "1";
        QTest::newRow("no apocrypha: book 10") << w << 17 << "Book 10"
                                               << "10";
        QTest::newRow("no apocrypha: last book") << w << 73 << "Book 66"
                                                 << "66";
        QTest::newRow("other module: all books") << l << 0 << "All books"
                                                 << "1-3";
        QTest::newRow("other module: book 1") << l << 1 << "Part one"
                                              << "1";
        QTest::newRow("other module: book 3") << l << 3 << "Part three"
                                              << "3";
    }

    void rangesByItem() {
        QFETCH(QString, place);
        QFETCH(int, item);
        QFETCH(QString, caption);
        QFETCH(QString, books);
        Program program;
        // Start on another module, so that the ranges follow the module change.
        auto form = Start(program, place.contains("lib") ? "go bbl 1 1" : "go lib 1 1");
        form->ProcessCommand(Bytes(place));
        TMainFormUi& ui = form->Ui();
        // Groups plus books: 77 items, 74 items or 4.
        const int count = place.contains("bbl") ? 9 + 68 : place.contains("b66") ? 8 + 66 : 1 + 3;
        QCOMPARE(ui.CBList->count(), count);
        // A change of module puts the choice back to the first group, since the old item number
        // could mean something else in the new list.
        QCOMPARE(ui.CBList->currentIndex(), 0);
        QCOMPARE(ui.CBList->itemText(item), caption);
        // Asks for the set of an item that is not selected yet; the search below then takes the
        // same range through the list.
        QCOMPARE(Books(form->SearchPane->SearchBookSet(item)), Numbers(books));

        ui.CBList->setCurrentIndex(item);
        Search(*form, QStringLiteral("Word"));
        std::set<int> expected;
        // A range can't give results from books that the module does not have.
        for (int b : Numbers(books))
            if (b <= form->MainBook.BookQty)
                expected.insert(b);
        // Since each book has one verse with 'Word', the books of the results are exactly the
        // books that were searched.
        QCOMPARE(ResultBooks(*form->SearchPane), expected);
    }

    void resultPageInFull() {
        Program program;
        auto form = Start(program, "go bbl 1 1");
        Search(*form, QStringLiteral("light"));
        TSearchPane& pane = *form->SearchPane;
        // With 50 hits a page, 120 hits make three pages: 1-50, 51-100 and 101-120.
        QCOMPARE(pane.State.Results->Count(), size_t(120));
        QCOMPARE(pane.State.ResultPage, 1);
        QVERIFY(form->Ui().SearchLabel->text().isEmpty()); // no progress left above the page
        VerifyIdle(*form);

        // The header shows the query in the module's font and the total of hits, not the number on
        // this page.
        StringList expected{"<b>\"<font face=\"Fixture Serif\">light</font>\"</b> (120) <p>"};
        for (int j = 1; j <= 50; ++j)
            expected.push_back(LightItem(j, form->PaneLayout->FoundTextColor()));
        // The page on show is plain text in the footer, and the others are links whose target is
        // the bare page number.
        expected.push_back("<a name=\"endofsearchresults\"><p>1-50 <a href=\"2\">51-100</a> "
                           "<a href=\"3\">101-120</a> <br><p>");
        QCOMPARE(pane.State.SearchPageLines, expected);
        // The lines above are what the pane keeps; this checks that they also reached the browser.
        QVERIFY(form->Ui().SearchBrowser->SourceText().find(expected[1]) != std::string::npos);

        bool handled = false;
        // Stands for a click on the link to page 3. The handler reports through the flag that it
        // has dealt with the target.
        emit form->Ui().SearchBrowser->HotSpotClicked(QStringLiteral("3"), &handled);
        QVERIFY(handled);
        QCOMPARE(pane.State.ResultPage, 3);
        // Page 3 has the same header, so just that line is kept from the first expectation.
        expected.resize(1);
        for (int j = 101; j <= 120; ++j)
            expected.push_back(LightItem(j, form->PaneLayout->FoundTextColor()));
        expected.push_back("<a name=\"endofsearchresults\"><p><a href=\"1\">1-50</a> "
                           "<a href=\"2\">51-100</a> 101-120 <br><p>");
        QCOMPARE(pane.State.SearchPageLines, expected);
    }

    // The colour differs between rows to show that it is taken from the settings. Each query hits
    // all 120 verses of Genesis, so the first result is always verse 1:1 and only its marks vary.
    void highlighting_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("anyWord");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("text");
        QTest::newRow("one word") << "light" << false << false << false << true << "#CC0000"
                                  << "Let there be <font color=#CC0000>light</font> in verse 1";
        QTest::newRow("case ignored keeps the text's case")
            << "LET" << false << false << false << true << "#CC0000"
            << "<font color=#CC0000>Let</font> there be light in verse 1";
        QTest::newRow("two words") << "there light" << false << false << false << true << "#007700"
                                   << "Let <font color=#007700>there</font> be "
                                      "<font color=#007700>light</font> in verse 1";
        // The phrase gets one pair of tags, whereas separate words are marked one by one.
        QTest::newRow("exact phrase as a whole")
            << "be light" << false << true << false << true << "#CC0000"
            << "Let there <font color=#CC0000>be light</font> in verse 1";
        QTest::newRow("case matters") << "Let" << true << false << false << true << "#CC0000"
                                      << "<font color=#CC0000>Let</font> there be light in verse 1";
        // With any of the words allowed, 'there' alone makes the hit. The 'he' inside it must not
        // get a mark of its own.
        QTest::newRow("whole words: not inside another word")
            << "there he" << false << false << true << true << "#CC0000"
            << "Let <font color=#CC0000>there</font> be light in verse 1";
        QTest::newRow("parts of words") << "ght" << false << false << false << false << "#CC0000"
                                        << "Let there be li<font color=#CC0000>ght</font> in "
                                           "verse 1";
    }

    void highlighting() {
        QFETCH(QString, query);
        QFETCH(bool, matchCase);
        QFETCH(bool, exact);
        QFETCH(bool, anyWord);
        QFETCH(bool, wholeWords);
        QFETCH(QString, colour);
        QFETCH(QString, text);
        Program program;
        auto form = Start(program, "go bbl 1 1");
        // Set before the search, because the colour is written into the lines when the page is
        // built.
        form->Settings.SelTextColor = Bytes(colour);
        form->Ui().CBExactPhrase->setChecked(exact);
        form->Ui().CBCase->setChecked(matchCase);
        form->Ui().CBAll->setChecked(anyWord);
        form->Ui().CBParts->setChecked(wholeWords);
        // Keeps the other books out, so that the count below depends on the text of Genesis alone.
        form->Ui().CBList->setCurrentIndex(9); // Genesis
        Search(*form, query);
        QCOMPARE(form->SearchPane->State.Results->Count(), size_t(120));
        const std::string expected =
            "<font size=-1>1.</font> <a href=\"go bbl 1 1 1 0\">Gen1:1</a> "
            "<font face=\"Fixture Serif\">" +
            Bytes(text) + "</font><br>";
        QCOMPARE(form->SearchPane->State.SearchPageLines.at(1), expected);
    }

    // Window events are let through while the engine works, but at most once
    // in their interval: a round of them can cost more than a whole search.
    void windowEventsWaitForTheirInterval() {
        Program program;
        auto form = Start(program, "go bbl 1 1");
        int rounds = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++rounds; });
        // A timer of 0 ms fires whenever events are processed, so its count tells how many rounds
        // the search let through.
        tick.start(0);
        QElapsedTimer clock;
        clock.start();
        Search(*form, QStringLiteral("Word")); // the 66 books of the Bible, a hit in each
        const qint64 elapsed = clock.elapsed();
        tick.stop();
        QCOMPARE(form->SearchPane->State.Results->Count(), size_t(66));
        // The bound grows with the time taken, so a slow machine does not fail: a search of 100 ms
        // may have 100 / 15 + 1 = 7 rounds. The extra one allows for a round at the very start.
        QVERIFY2(rounds <= elapsed / 15 + 1,
                 qPrintable(QStringLiteral("%1 rounds in %2 ms").arg(rounds).arg(elapsed)));
    }

    void pagingByQuantityAndKeys() {
        Program program;
        auto form = Start(program, "go bbl 1 1");
        TMainFormUi& ui = form->Ui();
        TSearchPane& pane = *form->SearchPane;
        Search(*form, QStringLiteral("light"));

        // A new page size rebuilds the page at once, without a new search, and starts from page 1.
        ui.CBQty->setCurrentIndex(1); // 100
        QCOMPARE(pane.State.ResultPageSize, 100);
        QCOMPARE(pane.State.ResultPage, 1);
        // The header, 100 hits and the footer.
        QCOMPARE(pane.State.SearchPageLines.size(), size_t(1 + 100 + 1));
        QCOMPARE(pane.State.SearchPageLines.back(),
                 std::string("<a name=\"endofsearchresults\"><p>1-100 <a href=\"2\">101-120</a> "
                             "<br><p>"));
        ui.CBQty->setCurrentIndex(ui.CBQty->count() - 1); // "*"
        // The star is no special case in the pane but a very large page size, which puts all 120
        // hits on one page.
        QCOMPARE(pane.State.ResultPageSize, 50000);
        QCOMPARE(pane.State.SearchPageLines.size(), size_t(1 + 120 + 1));
        QCOMPARE(pane.State.SearchPageLines.back(),
                 std::string("<a name=\"endofsearchresults\"><p>1-120 <br><p>"));

        // Back to 100 a page, so that there are two pages for the keys to move between.
        ui.CBQty->setCurrentIndex(1);
        THtmlView* browser = ui.SearchBrowser;
        QVERIFY(browser->isVisible());
        // Without something to scroll, the top and the end of the page would be the same place,
        // and the key checks below would prove nothing.
        QVERIFY(browser->verticalScrollBar()->maximum() > 0);
        // Page Down in the middle of a page only scrolls.
        QTest::keyClick(browser, Qt::Key_PageDown);
        QCOMPARE(pane.State.ResultPage, 1);
        QVERIFY(browser->Position() > 0);
        // At the end it moves on to the next page, shown from its top.
        browser->SetPosition(browser->verticalScrollBar()->maximum());
        QTest::keyClick(browser, Qt::Key_PageDown);
        QCOMPARE(pane.State.ResultPage, 2);
        // 26 characters cover the font tag and the number: page 2 begins with hit 101.
        QCOMPARE(pane.State.SearchPageLines.at(1).substr(0, 26),
                 std::string("<font size=-1>101.</font> "));
        QCOMPARE(browser->Position(), 0);
        // There is no page 3: Page Down at the end of the last page does nothing.
        const StringList lastPage = pane.State.SearchPageLines;
        browser->SetPosition(browser->verticalScrollBar()->maximum());
        QTest::keyClick(browser, Qt::Key_PageDown);
        QCOMPARE(pane.State.ResultPage, 2);
        // The lines are compared too, as a page wrongly built anew with other content would keep
        // the same page number.
        QCOMPARE(pane.State.SearchPageLines, lastPage);
        // Page Up at the top goes back to the end of the previous page.
        browser->SetPosition(0);
        QTest::keyClick(browser, Qt::Key_PageUp);
        QCOMPARE(pane.State.ResultPage, 1);
        // Going back shows the end of page 1, so that reading upwards continues where page 2
        // began.
        QVERIFY(browser->Position() > 0);
        // ... and not further than page 1.
        browser->SetPosition(0);
        QTest::keyClick(browser, Qt::Key_PageUp);
        QCOMPARE(pane.State.ResultPage, 1);
        QCOMPARE(browser->Position(), 0);
    }

    // A bare number is taken as a page and other targets as a place to go to. The search leaves
    // the form at chapter 1, verse 1, which is therefore expected wherever the place must not
    // change.
    void resultLinks_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        QTest::newRow("a result") << "go bbl 1 2 5 0" << 1 << 2 << 5;
        QTest::newRow("a page") << "2" << 2 << 1 << 1;
        QTest::newRow("the last page") << "3" << 3 << 1 << 1;
        // With 120 hits there are pages 1 to 3. Numbers outside that range leave the page and the
        // place as they are.
        QTest::newRow("no such page") << "4" << 1 << 1 << 1;
        QTest::newRow("page 0") << "0" << 1 << 1 << 1;
        QTest::newRow("a negative page") << "-1" << 1 << 1 << 1;
        QTest::newRow("a typed reference") << "Gen 3:7" << 1 << 3 << 7;
    }

    void resultLinks() {
        QFETCH(QString, target);
        QFETCH(int, page);
        QFETCH(int, chapter);
        QFETCH(int, verse);
        Program program;
        auto form = Start(program, "go bbl 1 1");
        Search(*form, QStringLiteral("light"));
        bool handled = false;
        emit form->Ui().SearchBrowser->HotSpotClicked(target, &handled);
        // Expected in each row, also for pages that do not exist.
        QVERIFY(handled);
        QCOMPARE(form->SearchPane->State.ResultPage, page);
        QCOMPARE(form->MainBook.ShortPath, std::string("bbl"));
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->MainBook.CurrentChapter, chapter);
        QCOMPARE(form->SelectedVerse, verse);
        // Following a link, even one to another chapter, must not throw the results away.
        QCOMPARE(form->SearchPane->State.Results->Count(), size_t(120));
    }

    // A search with many hits, interrupted from within its own event processing.
    void newRequestsDuringASearch_data() {
        // The query and the hits are those left when all is over. A count of -1 stands for a
        // search that was cut short, where the exact number depends on the moment of the stop.
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("finalQuery");
        QTest::addColumn<int>("finalHits");
        QTest::newRow("stop button") << "button"
                                     << "grace" << -1;
        // The second click comes while the first search is still winding down. It must not get
        // lost, and the new search has to run to its full 3,000 hits.
        QTest::newRow("stop, then find again at once") << "again"
                                                       << "grace" << 3000;
        QTest::newRow("escape") << "escape"
                                << "grace" << -1;
        QTest::newRow("enter on the search page") << "enter"
                                                  << "grace" << -1;
        // The new query takes the place of the running one and finds its 30 verses in each of the
        // ten books.
        QTest::newRow("search for the selected word") << "word"
                                                      << "mercy" << 300;
        QTest::newRow("quick search") << "quick"
                                      << "mercy" << 300;
    }

    void newRequestsDuringASearch() {
        QFETCH(QString, request);
        QFETCH(QString, finalQuery);
        QFETCH(int, finalHits);
        Program program;
        auto form = Start(program, "go big 1 1");
        form->SearchPane->SetEventInterval(0); // the requests come at the first report
        TMainFormUi& ui = form->Ui();
        // This command takes the word selected in the text, so the selection is made now, before
        // the search starts.
        if (request == "word") {
            QTextCursor found = ui.Browser->document()->find(QStringLiteral("mercy"));
            QVERIFY(!found.isNull());
            ui.Browser->setTextCursor(found);
        }
        bool fired = false;
        // It keeps firing because the moment when the dialog opens is not known. It also runs in
        // the dialog's own event loop, which is what lets it press OK there.
        QTimer answer; // the quick search's dialog, once it shows
        connect(&answer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget())) {
                dialog->Edit1->setText(QStringLiteral("mercy"));
                dialog->OKButton->click();
            }
        });
        answer.start(0);
        QTimer during;
        connect(&during, &QTimer::timeout, [&] {
            // Waits for the first hit as well, so that an interrupted search is sure to have
            // something to show.
            if (!form->SearchPane->State.Running || form->MainBook.VersesFound() == 0)
                return;
            fired = true;
            // Stopped before the request is made, because a request may process events itself, as
            // the dialog does, and would then bring this callback in again.
            during.stop();
            if (request == "button")
                ui.FindButton->click();
            else if (request == "again") {
                ui.FindButton->click(); // stop
                ui.FindButton->click(); // and search again
            } else if (request == "escape")
                QTest::keyClick(ui.SearchBrowser, Qt::Key_Escape);
            else if (request == "enter")
                QTest::keyClick(ui.SearchCB, Qt::Key_Return);
            else if (request == "word")
                ui.miSearchWord->trigger();
            else
                ui.miQuickSearch->trigger();
        });
        during.start(0);
        // Returns when the search asked for in the callback is finished too, so the checks below
        // see the final state.
        Search(*form, QStringLiteral("grace"));
        during.stop();
        answer.stop();

        QVERIFY(fired);
        VerifyIdle(*form);
        TSearchPane& pane = *form->SearchPane;
        QCOMPARE(ui.SearchCB->currentText(), finalQuery);
        const int hits = static_cast<int>(pane.State.Results->Count());
        // The module's own count and the list of results must agree after an interruption as well.
        QCOMPARE(form->MainBook.VersesFound(), hits);
        if (finalHits < 0) {
            QVERIFY(hits > 0);
            QVERIFY(hits < 3000);
        } else {
            QCOMPARE(hits, finalHits);
        }
        QCOMPARE(pane.State.ResultPage, 1);
        // This module names no font, so the face is empty. The header has to show the final query
        // with the hits found so far.
        QCOMPARE(pane.State.SearchPageLines.front(), "<b>\"<font face=\"\">" + Bytes(finalQuery) +
                                                         "</font>\"</b> (" + std::to_string(hits) +
                                                         ") <p>");
        // The module is still usable afterwards.
        form->ProcessCommand("go big 2 1 5 0");
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->SelectedVerse, 5);
    }

    void inputDuringASearchIsHeldBack() {
        Program program;
        auto form = Start(program, "go big 1 1");
        form->SearchPane->SetEventInterval(0);
        TMainFormUi& ui = form->Ui();
        QTimer during;
        bool tried = false;
        QString caption;
        // Tries to open another book from inside the running search, where a change of place would
        // pull the module away from under the engine.
        connect(&during, &QTimer::timeout, [&] {
            if (!form->SearchPane->State.Running || tried)
                return;
            // Set before the input is sent, so that a further tick can't send it a second time.
            tried = true;
            caption = ui.FindButton->text(); // the search can be stopped
            // A click on the book list and a key in it would open another book.
            QListWidget* books = ui.BookLB;
            // The list is brought to the front so that the click meets a visible widget. The
            // search page is put back afterwards.
            ui.MainPages->setCurrentWidget(ui.GoTab);
            QTest::mouseClick(books->viewport(), Qt::LeftButton, {},
                              books->visualItemRect(books->item(3)).center());
            QTest::keyClick(books, Qt::Key_Down);
            ui.MainPages->setCurrentWidget(ui.SearchTab);
        });
        during.start(0);
        Search(*form, QStringLiteral("grace"));
        during.stop();
        QVERIFY(tried);
        // While a search runs, the button that started it is the one that stops it.
        QCOMPARE(caption, QStringLiteral("Stop"));
        QCOMPARE(ui.FindButton->text(), QStringLiteral("Find"));
        // The full count shows that the search was neither stopped nor led to another book by the
        // input.
        QCOMPARE(form->SearchPane->State.Results->Count(), size_t(3000));
        QCOMPARE(form->MainBook.CurrentBook, 1);
        // Afterwards the list works again.
        ui.MainPages->setCurrentWidget(ui.GoTab);
        // The same click as during the search. Rows count from 0, so item 3 is book 4, and this
        // proves that the click had been held back and not merely missed its target.
        QTest::mouseClick(ui.BookLB->viewport(), Qt::LeftButton, {},
                          ui.BookLB->visualItemRect(ui.BookLB->item(3)).center());
        QCOMPARE(form->MainBook.CurrentBook, 4);
    }

    // The latest query comes first. Queries that differ in case alone share an entry, which keeps
    // its first spelling, and this has to work beyond the Latin letters too. What is compared is
    // the cleaned query, so a full stop or quotes around a word make no new entry.
    void queryHistory_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("history");
        QTest::newRow("same query twice") << "Бог"
                                          << "Бог" << QStringList{"Бог"};
        QTest::newRow("other case") << "Бог"
                                    << "БОГ" << QStringList{"Бог"};
        QTest::newRow("two queries") << "light"
                                     << "Word" << QStringList{"Word", "light"};
        QTest::newRow("cleaned query") << "light."
                                       << "\"light\"" << QStringList{"light"};
    }

    void queryHistory() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, history);
        Program program;
        auto form = Start(program, "go bbl 1 1");
        Search(*form, first);
        QCOMPARE(form->Ui().SearchCB->currentText(), first);
        Search(*form, second);
        // Cleaning affects the search and the history, while the box keeps the text as it was
        // typed.
        QCOMPARE(form->Ui().SearchCB->currentText(), second);
        QStringList items;
        for (int i = 0; i < form->Ui().SearchCB->count(); ++i)
            items << form->Ui().SearchCB->itemText(i);
        QCOMPARE(items, history);
    }

    // The query history must not change what is typed: with the case told
    // apart, 'light' finds what 'Light' does not.
    void typedCaseIsKept() {
        Program program;
        auto form = Start(program, "go bbl 1 1");
        TMainFormUi& ui = form->Ui();
        ui.CBCase->setChecked(true);
        Search(*form, QStringLiteral("Light"));
        // The text has 'light' in small letters only. The failed query still enters the history
        // and becomes the entry that completion could put in place of the next one.
        QVERIFY(form->SearchPane->State.Results->Count() == 0);

        // The completion follows the keys of the box that has the focus.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        ui.SearchCB->setEditText(QString());
        QLineEdit* edit = ui.SearchCB->lineEdit();
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        // Typed letter by letter, because completion acts after each key: a match that ignores
        // case would turn the small 'l' into the 'L' of the stored entry.
        for (const QChar letter : QStringLiteral("light")) {
            QTest::keyClicks(ui.SearchCB, QString(letter));
            QVERIFY2(edit->text().startsWith(u'l'), qPrintable(edit->text()));
        }
        QTest::keyClick(ui.SearchCB, Qt::Key_Return);
        VerifyIdle(*form);
        QCOMPARE(ui.SearchCB->currentText(), QStringLiteral("light"));
        QCOMPARE(form->SearchPane->State.Results->Count(), size_t(120));

        // An entry of the same case is still offered.
        ui.SearchCB->setEditText(QString());
        edit->setFocus();
        // Here the case agrees with the stored entry, so 'Li' is completed to 'Light' in the box.
        QTest::keyClicks(ui.SearchCB, QStringLiteral("Li"));
        QCOMPARE(edit->text(), QStringLiteral("Light"));
    }

    // A query is dropped unsearched when cleaning leaves nothing of it or the module's code page
    // can't express it. An empty header in a searched row means that the query is shown unchanged,
    // which spares writing out the long one twice.
    void queriesThatFindNothing_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("searched");
        QTest::addColumn<QString>("header");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blank") << "   " << false << "";
        QTest::newRow("only the cleaned characters") << ".,;?\"" << false << "";
        QTest::newRow("outside the module's code page") << "中文" << false << "";
        QTest::newRow("punctuation left after cleaning") << "?!." << true << "?!.";
        // The query goes into the HTML of the page, so its angle brackets have to be escaped to
        // appear as text.
        QTest::newRow("markup") << "<b>x</b>" << true << "&lt;b&gt;x&lt;/b&gt;";
        QTest::newRow("very long") << QString(20000, 'q') + " light" << true << "";
    }

    void queriesThatFindNothing() {
        QFETCH(QString, query);
        QFETCH(bool, searched);
        QFETCH(QString, header);
        Program program;
        auto form = Start(program, "go bbl 1 1");
        // Gives the page something to lose: 120 results and one entry in the history.
        Search(*form, QStringLiteral("light"));
        const StringList before = form->SearchPane->State.SearchPageLines;
        Search(*form, query);
        VerifyIdle(*form);
        // One entry is from 'light'. A second comes only from a query that was really searched,
        // even though it found nothing.
        QCOMPARE(form->Ui().SearchCB->count(), searched ? 2 : 1);
        if (!searched) {
            // Nothing was searched: the results stay.
            QCOMPARE(form->SearchPane->State.Results->Count(), size_t(120));
            QCOMPARE(form->SearchPane->State.SearchPageLines, before);
            return;
        }
        QVERIFY(form->SearchPane->State.Results->Count() == 0);
        // The page says so instead of showing the previous search's results.
        const std::string shown = header.isEmpty() ? Bytes(query) : Bytes(header);
        // With no hits the page is just the header with a zero and a footer without page numbers.
        QCOMPARE(form->SearchPane->State.SearchPageLines,
                 (StringList{"<b>\"<font face=\"Fixture Serif\">" + shown + "</font>\"</b> (0) <p>",
                             "<a name=\"endofsearchresults\"><p><br><p>"}));
    }

    void cutResults_data() {
        // The cut comes after 75 characters of the verse's source, tags included, and must not
        // leave half a tag or half a character reference behind. The marks are added on top and do
        // not count.
        QTest::addColumn<QByteArray>("verse");
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<bool>("cut");
        const QByteArray mark = "<font color=#CC0000>key</font> ";
        // 4 + 66 characters of text leave room for five more, which end in the middle of the
        // opening tag. The piece of the tag is dropped.
        QTest::newRow("ends inside a tag")
            << "key " + QByteArray(66, 'z') + "<i class=x>the rest</i>"
            << mark + QByteArray(66, 'z') << true;
        // After 4 + 68 characters, the remaining three reach just "&nb", which is dropped as a
        // whole.
        QTest::newRow("ends inside a character reference")
            << "key " + QByteArray(68, 'z') + "&nbsp;more" << mark + QByteArray(68, 'z') << true;
        // 4 + 71 makes 75, so 71 of the 100 letters remain.
        QTest::newRow("ends in the text")
            << "key " + QByteArray(100, 'z') << mark + QByteArray(71, 'z') << true;
        // Exactly 75 characters: nothing is lost, so no dots may be added.
        QTest::newRow("exactly the cut length")
            << "key " + QByteArray(71, 'z') << mark + QByteArray(71, 'z') << false;
        // Tags of the verse are left out of the result line even when nothing is cut.
        QTest::newRow("short") << QByteArray("key <b>short</b>") << mark + "short" << false;
    }

    void cutResults() {
        QFETCH(QByteArray, verse);
        QFETCH(QByteArray, shown);
        QFETCH(bool, cut);
        // The module depends on the row's verse, so it is written through the hook for extra
        // files, before the form starts.
        Program program([&](const QTemporaryDir& dir) {
            WriteModule(dir, "cut", "Cut Verses", "Bible = N\r\n",
                        {{"Cut Book", "Cut", 1, "<h4>1</h4>\r\n<p>1 " + verse + "\r\n"}});
        });
        auto form = Start(program, "go cut 1 1");
        form->Settings.SelTextColor = "#CC0000";
        form->Ui().CBCutResults->setChecked(true);
        QVERIFY(form->SearchPane->State.CutResults);
        Search(*form, QStringLiteral("key"));
        const std::string link = "<a href=\"go cut 1 1 1 0\">";
        // A cut line ends with dots that link to the same verse as the reference in front. A whole
        // line has no such link.
        const std::string expected = "<font size=-1>1.</font> " + link +
                                     "Cut1:1</a> <font face=\"\">" + shown.toStdString() +
                                     "</font>" + (cut ? link + "...</a>" : std::string()) + "<br>";
        QCOMPARE(form->SearchPane->State.SearchPageLines.at(1), expected);
        // Unticked, the same verse is shown whole.
        form->Ui().CBCutResults->setChecked(false);
        Search(*form, QStringLiteral("key"));
        QVERIFY(form->SearchPane->State.SearchPageLines.at(1).find("...</a>") == std::string::npos);
    }

    void unreadableBookEndsTheSearch() {
        Program program([](const QTemporaryDir& dir) {
            // The second book is listed without a file, which makes it unreadable in the middle of
            // the search.
            WriteModule(dir, "gap", "Gap In Books", "Bible = N\r\n",
                        {OneVerseBook(1, "Present"),
                         {"Missing", "Mi", 1, {}},
                         OneVerseBook(3, "Never read")});
        });
        auto form = Start(program, "go gap 1 1");
        // Entries from the start are removed, so that the one line counted below belongs to the
        // search.
        form->ErrorLog.Clear();
        Search(*form, QStringLiteral("Word"));
        VerifyIdle(*form);
        QCOMPARE(form->ErrorLog.Lines().size(), size_t(1));
        // The hit found before the gap is kept. The third book has 'Word' too, so its absence
        // shows that the search ended at the gap and did not step over it.
        QCOMPARE(ResultBooks(*form->SearchPane), (std::set<int>{1}));
        QCOMPARE(form->SearchPane->State.ResultPage, 1);
        // The header, the one hit and the footer: a search that broke off still gets a complete
        // page.
        QCOMPARE(form->SearchPane->State.SearchPageLines.size(), size_t(3));
    }

    void dictionaryRangesFollowTheFilter() {
        Program program;
        auto form = Start(program, "go lib 1 1");
        TMainFormUi& ui = form->Ui();
        Search(*form, QStringLiteral("Word"));
        QCOMPARE(form->SearchPane->State.Results->Count(), size_t(3));

        // Switches the search from books to dictionaries, whose ranges are the entries of the
        // dictionary filter.
        ui.RGSearchIn->setItemIndex(1);
        QStringList filter, list;
        for (int i = 0; i < ui.DicFilterCB->count(); ++i)
            filter << ui.DicFilterCB->itemText(i);
        for (int i = 0; i < ui.CBList->count(); ++i)
            list << ui.CBList->itemText(i);
        QVERIFY(!filter.isEmpty());
        QCOMPARE(list, filter);
        // The choice starts from the first item here too, whatever was selected among the books.
        QCOMPARE(ui.CBList->currentIndex(), 0);
        // A module change leaves the dictionary list alone.
        form->ProcessCommand("go b66 1 1");
        QCOMPARE(ui.CBList->count(), filter.size());

        // There are no dictionaries here: nothing is found, and the page says so.
        Search(*form, QStringLiteral("Word"));
        VerifyIdle(*form);
        QVERIFY(form->SearchPane->State.Results->Count() == 0);
        QVERIFY(ui.SearchBrowser->SourceText().find("Word</font>\"</b> (0)") != std::string::npos);

        // The list is filled for the module that is open now, b66 with its 8 + 66 items, and not
        // for the one that was open when the dictionaries were chosen.
        ui.RGSearchIn->setItemIndex(0);
        QCOMPARE(ui.CBList->count(), 8 + 66);
        QCOMPARE(ui.CBList->itemText(8), QStringLiteral("Genesis"));
    }

    void optionsPanelAndSearchCommand() {
        Program program;
        auto form = Start(program, "go bbl 1 1");
        TMainFormUi& ui = form->Ui();
        // The state at the start is read and not assumed, and the captions below are derived from
        // it. isHidden asks about the panel itself, while isVisible would also be false whenever a
        // parent is hidden.
        const bool shown = !ui.SearchOptionsPanel->isHidden();
        ui.SearchOptionsButton->click();
        QCOMPARE(!ui.SearchOptionsPanel->isHidden(), !shown);
        QCOMPARE(ui.SearchOptionsButton->text(), shown ? QStringLiteral("Options >>")
                                                     : QStringLiteral("<< Options"));
        // A second click has to restore both the panel and the caption.
        ui.SearchOptionsButton->click();
        QCOMPARE(!ui.SearchOptionsPanel->isHidden(), shown);
        QCOMPARE(ui.SearchOptionsButton->text(), shown ? QStringLiteral("<< Options")
                                                     : QStringLiteral("Options >>"));

        // The command is tried from the worst starting point: another page in front and the whole
        // tab control hidden. It has to put both right.
        ui.MainPages->setCurrentWidget(ui.GoTab);
        ui.MainPages->hide();
        ui.miSearch->trigger();
        QVERIFY(!ui.MainPages->isHidden());
        QCOMPARE(ui.MainPages->currentWidget(), ui.SearchTab);
    }
};

// As the class sits in a .cpp file, the moc code for its slots and for Q_OBJECT is pulled in right
// after this line.
QTEST_MAIN(SearchPaneTest)
#include "search_pane_test.moc"

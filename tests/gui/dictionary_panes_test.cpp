// The dictionary and Strong's pages and the search in dictionaries, wired into
// the main window: links, the "showword" command, typing into the word box,
// the search button of the Strong's page and dictionary search results.
#include "app/main_form.h"
#include "app/shell/user_files.h"
#include "app/main_form_ui.h"
#include "panes/dictionary_pane.h"
#include "panes/search_pane.h"
#include "panes/strong_pane.h"
#include "app/pane_layout.h"
#include "ui/widgets.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A Bible with Strong's numbers: 40 books, text in Genesis (book 1) and Matthew (book 40).
void WriteStrongBible(const QTemporaryDir& dir, const QString& folder, const QByteArray& name) {
    // The ini lists 40 books so that Matthew gets number 40, where the tests expect Greek
    // numbering to begin. Text files are written just for books 1 and 40; the others exist as
    // entries of one chapter each.
    QByteArray ini = "BibleName = " + name +
                     "\r\nBibleShortName = SB\r\nBible = Y\r\nOldTestament = Y\r\n"
                     "NewTestament = Y\r\nStrongNumbers = Y\r\nChapterSign = <h4>\r\n"
                     "VerseSign = <p>\r\nBookQty = 40\r\n";
    for (int b = 1; b <= 40; ++b) {
        const QByteArray n = QByteArray::number(b);
        // Book 1 becomes "Genesis" with the short names "Gen Ge", book 40 "Matthew" with "Mt
        // Matt", and book 2, for instance, "Book2" with "B2". The "Gen" here is what lets a link
        // such as "Gen 1:2" find its book.
        const QByteArray full = b == 1 ? "Genesis" : b == 40 ? "Matthew" : "Book" + n;
        const QByteArray abbreviations = b == 1 ? "Gen Ge" : b == 40 ? "Mt Matt" : "B" + n;
        ini += "PathName = b" + n + ".htm\r\nFullName = " + full +
               "\r\nShortName = " + abbreviations + "\r\nChapterQty = 1\r\n";
    }
    WriteFile(dir, folder + "/lectorix.ini", ini);
    // Strong's numbers stand as plain numbers after the words. 430 occurs in both verses of
    // Genesis and once in Matthew, and the hit counts of 2 and 1 in
    // searchButtonFindsTheVersesOfANumber depend on that.
    WriteFile(dir, folder + "/b1.htm",
              "<h4>1</h4>\r\n<p>1 In the beginning 7225 God 430 created 1254\r\n"
              "<p>2 And God 430 said 559\r\n");
    WriteFile(dir, folder + "/b40.htm", "<h4>1</h4>\r\n<p>1 The book 976 of Jesus 2424 430\r\n");
}

// Index and articles of a dictionary, the articles laid end to end.
void WriteDictionary(const QTemporaryDir& dir, const QString& base, const QByteArray& name,
                     const QList<QPair<QByteArray, QByteArray>>& articles) {
    // The index starts with the dictionary's name, followed by two lines for each article: its
    // word and the byte offset where it starts. The offset is taken before the article is
    // appended, so "grace" with "a name" and "Moses" with "law" give the offsets 0 and 6.
    QByteArray index = name + "\r\n", htm;
    for (const auto& [word, article] : articles) {
        index += word + "\r\n" + QByteArray::number(htm.size()) + "\r\n";
        htm += article;
    }
    WriteFile(dir, base + ".idx", index);
    WriteFile(dir, base + ".htm", htm);
}

// Labels the tests compare literally, such as "Find" on the search button, "All dictionaries" as
// first line of the filter, and the two captions above the list of dictionaries holding a word.
// Changing a value here means changing those comparisons too.
const QByteArray kLanguage = "StartSearch = Find\r\nStopSearch = Stop\r\n"
                             "StrAllDictionaries = All dictionaries\r\n"
                             "FoundInOneDictionary = Found in this dictionary:\r\n"
                             "FoundInSeveralDictionaries = Found in these dictionaries:\r\n"
                             "PublicDomainText = Public domain\r\n";

// A program folder on disk with Bibles, lexicons, dictionaries and a language file. It must
// outlive the form started on it, so each test declares it first and the form is destroyed before
// the folder. Files a test adds must be written before Start().
struct Program {
    // QTemporaryDir deletes the folder with all its contents when the Program is destroyed.
    QTemporaryDir dir;
    // `bigDictionary` articles of "favour again", each `longer` times longer.
    explicit Program(bool withLinkModule = false, int bigDictionary = 0, int longer = 1) {
        WriteStrongBible(dir, "stb", "Strong Bible");
        if (withLinkModule)
            WriteStrongBible(dir, "rststrong", "Link Bible");
        // Lexicon words are numbers padded to five digits, while links and the word box use "0430"
        // or "430". The heading and the bare 0433 in the article let the tests see that the pane
        // drops the first and turns the second into a link.
        WriteDictionary(
            dir, "Strongs/hebrew", "Hebrew Lexicon",
            {{"00430", "<h4>00430</h4>\r\n&#1488;&#1500;&#1492;<br>\r\nGod; plural of 0433"},
             {"00433", "a god, from 0410"}});
        // The same number as in the Hebrew lexicon, with a different article, so that the text
        // shown tells which lexicon was used.
        WriteDictionary(dir, "Strongs/greek", "Greek Lexicon",
                        {{"00430", "endure, from 303 and 2192"}});
        // "Grace" here and "grace" in Names differ just in case and must share one line of the
        // word list. "Law" is a headword here but article text in Names, which lets a search for
        // "law" in Names alone give one hit.
        WriteDictionary(dir, "Dictionaries/a", "Bible Words",
                        {{"Grace", "<h4>Grace</h4>Unmerited favour; see <a href=\"Gen 1:2\">"
                                   "Gen 1:2</a>"},
                         {"Law", "Given by Moses"}});
        // The .rht file shares the base name of dictionary "a"; its text is expected as a closing
        // line under each article shown from it. Dictionary "b" has none, so its articles end
        // without one.
        WriteFile(dir, "Dictionaries/a.rht", "<i>From the Bible Words</i>\r\n");
        WriteDictionary(dir, "Dictionaries/b", "Names", {{"grace", "a name"}, {"Moses", "law"}});
        if (bigDictionary > 0) {
            QList<QPair<QByteArray, QByteArray>> many;
            // Counting from 100000 keeps all the words equally wide, so their order as text is
            // also their order as numbers. With 120 articles they run from w100000 to w100119.
            for (int i = 0; i < bigDictionary; ++i)
                many.append({"w" + QByteArray::number(100000 + i),
                             QByteArray("favour again").repeated(longer)});
            WriteDictionary(dir, "Dictionaries/c", "Many", many);
        }
        WriteFile(dir, "english.lng", kLanguage);
        // The hook answers each message with Ok at once, so that a test does not wait for a user.
        // It belongs to the whole process rather than to this object, which is why the destructor
        // clears it again.
        platform::SetMessageHook(
            [](const QString&, const QString&, platform::Buttons) { return platform::Answer::Ok; });
    }
    ~Program() { platform::SetMessageHook(nullptr); }
};

// Builds the main window on the program folder and sends it to a place with a command such as "go
// stb 1 1". The result of that command is not checked here, so a wrong place shows up later in the
// test's own comparisons.
std::unique_ptr<TMainForm> Start(const Program& program, const std::string& place) {
    auto form = std::make_unique<TMainForm>(program.dir.path() + "/");
    // Set before FormCreate() so that errors logged while the window is being set up are not
    // echoed either; they can still be read through ErrorLog.Lines().
    form->ErrorLog.EchoToStandardError = false;
    form->FormCreate();
    form->resize(1000, 700);
    form->show();
    form->ProcessCommand(place);
    return form;
}

QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Looks in the HTML source, so tags and attributes count and upper and lower case differ. Tests
// that care about the visible letters use toPlainText() instead.
bool Shows(const THtmlView* view, const char* text) {
    return view->SourceText().find(text) != std::string::npos;
}

// The search page, set to search the dictionaries.
TSearchPane& DictionarySearchPage(TMainForm& form) {
    // The page is opened first and then switched: index 1 of RGSearchIn means dictionaries, index
    // 0 the module. Once switched, CBList offers the same lines as the filter of the dictionary
    // page.
    form.SearchPane->SearchButtonClick();
    form.Ui().RGSearchIn->setItemIndex(1);
    return *form.SearchPane;
}

// Follows a link by emitting the view's signal with the link's target, so no mouse position is
// needed. The slots run inside the emit, which is why a pointer to a local variable is enough;
// what they store in it is ignored.
void Click(THtmlView* view, const QString& target) {
    bool handled = false;
    emit view->HotSpotClicked(target, &handled);
}

} // namespace

// Each slot builds its own Program and form, so the tests share no files and can run singly or in
// any order. The comparisons rely on the exact articles and numbers written by Program.
class DictionaryPanesTest : public QObject {
    Q_OBJECT

private slots:
    void strongLinksOpenHebrewOrGreekArticles() {
        Program program;
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        // The action is a toggle: this first trigger turns the numbers on, and the one at the end
        // of the test turns them off, after which the page must hold no s430 link.
        ui.miStrong->trigger();
        QVERIFY(form->ShowStrongNumbers);
        QVERIFY(ui.miStrong->isChecked());
        QVERIFY(form->PageLines.size() > 0);
        QVERIFY(Shows(ui.Browser, "s430"));
        QCOMPARE(ui.MainPages->currentWidget(), ui.StrongTab);

        // In the Old Testament a number is Hebrew.
        Click(ui.Browser, QStringLiteral("s430"));
        QVERIFY(Shows(ui.StrongBrowser, "plural of <a href=s0433>0433</a> "));
        QVERIFY(!Shows(ui.StrongBrowser, "<h4>"));
        QVERIFY(Shows(ui.StrongBrowser, "<p><font size=-1>Hebrew Lexicon</font>"));
        // The Hebrew word at its head does not turn the article right to left.
        const QTextBlock head = ui.StrongBrowser->document()->find(QStringLiteral("God")).block();
        QCOMPARE(head.textDirection(), Qt::LeftToRight);
        // The list keeps the leading zero for Hebrew numbers and leaves it out for Greek ones.
        // That makes 0430 and 430 two separate entries later in this test.
        QCOMPARE(Items(ui.StrongLB), QStringList{"0430"});
        QCOMPARE(ui.StrongEdit->text(), QStringLiteral("0430"));

        // Numbers in the article open further articles.
        Click(ui.StrongBrowser, QStringLiteral("s0433"));
        QVERIFY(Shows(ui.StrongBrowser, "a god, from <a href=s0410>0410</a>"));

        // From Matthew on, Greek; a number shown before is not listed again.
        form->ProcessCommand("go stb 40 1");
        // The same target as in Genesis now gives the Greek article, so it is the book being read
        // that decides which lexicon a link from the Bible text opens.
        Click(ui.Browser, QStringLiteral("s430"));
        QVERIFY(Shows(ui.StrongBrowser, "endure, from <a href=s303>303</a>"));
        Click(ui.Browser, QStringLiteral("s430"));
        QCOMPARE(Items(ui.StrongLB), (QStringList{"0430", "0433", "430"}));

        // What the lexicons lack, and what is no number, change nothing.
        const std::string shown = ui.StrongBrowser->SourceText();
        // 999 is missing from the Greek lexicon and 0999 from the Hebrew one; the rest are not
        // usable numbers. In each case both the article and the three listed entries must stay as
        // they were.
        for (const char* typed : {"999", "0999", "abc", "-5", ""}) {
            ui.StrongEdit->setText(QString::fromLatin1(typed));
            QTest::keyClick(ui.StrongEdit, Qt::Key_Return);
            QCOMPARE(ui.StrongBrowser->SourceText(), shown);
            QCOMPARE(ui.StrongLB->count(), 3);
        }
        Click(ui.Browser, QStringLiteral("s99999"));
        QCOMPARE(ui.StrongBrowser->SourceText(), shown);

        // A listed number opens again by a double click.
        ui.StrongLB->setCurrentRow(0);
        emit ui.StrongLB->itemDoubleClicked(ui.StrongLB->item(0));
        QVERIFY(Shows(ui.StrongBrowser, "Hebrew Lexicon"));
        QCOMPARE(ui.StrongEdit->text(), QStringLiteral("0430"));

        // A double click on a number opens its article, on a word the dictionaries.
        emit ui.StrongBrowser->DoubleClicked(QStringLiteral("0433"));
        QVERIFY(Shows(ui.StrongBrowser, "a god"));
        emit ui.StrongBrowser->DoubleClicked(QStringLiteral("Moses"));
        QCOMPARE(ui.MainPages->currentWidget(), ui.DicTab);
        QCOMPARE(ui.DicLB->currentItem()->text(), QStringLiteral("Moses"));

        ui.miStrong->trigger();
        QVERIFY(!form->ShowStrongNumbers);
        QVERIFY(!Shows(ui.Browser, "s430"));
    }

    void searchButtonFindsTheVersesOfANumber() {
        Program program;
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        ui.RGSearchIn->setItemIndex(1); // it searches the module whatever was chosen
        // 0430 selects range 1 and finds Genesis 1:1 and 1:2; 430 selects range 2 and finds
        // Matthew 1:1. The leading zero chooses the range only: the text searched for is "430"
        // both times.
        for (const auto& [typed, range, hits] :
             {std::tuple{"0430", 1, 2}, std::tuple{"430", 2, 1}}) {
            ui.StrongEdit->setText(QString::fromLatin1(typed));
            ui.SearchStrongButton->click();
            QCOMPARE(ui.MainPages->currentWidget(), ui.SearchTab);
            QCOMPARE(ui.RGSearchIn->itemIndex(), 0);
            QCOMPARE(ui.SearchCB->currentText(), QStringLiteral("430"));
            QCOMPARE(ui.CBList->currentIndex(), range);
            QVERIFY(ui.CBParts->isChecked());
            QCOMPARE(form->MainBook.VersesFound(), hits);
        }
    }

    void showwordOpensTheWordInTheNamedDictionary() {
        Program program;
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        QVERIFY(form->ProcessCommand("showword 1 GRACE"));
        QCOMPARE(ui.MainPages->currentWidget(), ui.DicTab);
        QCOMPARE(Items(ui.DicFilterCB), (QStringList{"All dictionaries", "Bible Words", "Names"}));
        // Four entries in two dictionaries make three lines, because "Grace" and "grace" are
        // merged and the spelling of the first dictionary is kept.
        QCOMPARE(Items(ui.DicLB), (QStringList{"Grace", "Law", "Moses"}));
        QCOMPARE(ui.DicLB->currentItem()->text(), QStringLiteral("Grace"));
        QCOMPARE(Items(ui.DicCB), (QStringList{"Bible Words", "Names"}));
        QCOMPARE(ui.DicCB->currentText(), QStringLiteral("Names"));
        QVERIFY(ui.DicCB->isEnabled());
        QCOMPARE(ui.DicFoundSeveral->text(), QStringLiteral("Found in these dictionaries:"));
        QCOMPARE(form->DictionaryPane->DicPageLines, StringList{"a name"});

        QVERIFY(form->ProcessCommand("showword 0 grace"));
        // The heading of the article is dropped, as the pane shows the word elsewhere, and the
        // text of a.rht follows as a line of its own.
        QCOMPARE(form->DictionaryPane->DicPageLines,
                 (StringList{"Unmerited favour; see <a href=\"Gen 1:2\">Gen 1:2</a>",
                             "<p><font size=-1><i>From the Bible Words</i></font>"}));
        // With two dictionaries the valid numbers are 0 and 1, so the command must report failure
        // for 2.
        QVERIFY(!form->ProcessCommand("showword 2 grace"));

        // A word of one dictionary: the list cannot be opened.
        QVERIFY(form->ProcessCommand("showword 0 mos"));
        QCOMPARE(ui.DicLB->currentItem()->text(), QStringLiteral("Moses"));
        QCOMPARE(Items(ui.DicCB), QStringList{"Names"});
        QVERIFY(!ui.DicCB->isEnabled());
        QCOMPARE(ui.DicFoundSeveral->text(), QStringLiteral("Found in this dictionary:"));
        QVERIFY(Shows(ui.DicBrowser, "law"));
    }

    void typingLocatesAndTheFilterNarrowsTheList() {
        Program program;
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        ui.miDic->trigger();
        QCOMPARE(ui.MainPages->currentWidget(), ui.DicTab);
        QCOMPARE(ui.DicLB->count(), 3);

        QTest::keyClicks(ui.DicEdit, QStringLiteral("l"));
        QCOMPARE(ui.DicLB->currentItem()->text(), QStringLiteral("Law"));
        QTest::keyClicks(ui.DicEdit, QStringLiteral("x"));
        QCOMPARE(ui.DicLB->currentItem()->text(), QStringLiteral("Law")); // no word: stays
        // QLineEdit::clear() does not emit textEdited, so emptying the box is not taken as typing.
        ui.DicEdit->clear();
        // The keys arrive one by one: "mos" still locates Moses, and from "mosa" on nothing fits,
        // so the selection stays. Enter then opens the selected word although "mosaic" is in no
        // dictionary.
        QTest::keyClicks(ui.DicEdit, QStringLiteral("mosaic"));
        QTest::keyClick(ui.DicEdit, Qt::Key_Return);
        QCOMPARE(ui.DicLB->currentItem()->text(), QStringLiteral("Moses"));
        QCOMPARE(form->DictionaryPane->DicPageLines, StringList{"law"});

        ui.DicFilterCB->setCurrentIndex(1);
        emit ui.DicFilterCB->activated(1);
        QCOMPARE(Items(ui.DicLB), (QStringList{"Grace", "Law"}));
        // Enter in the list shows the selected word.
        ui.DicLB->setCurrentRow(0);
        QTest::keyClick(ui.DicLB, Qt::Key_Return);
        QCOMPARE(ui.DicCB->currentText(), QStringLiteral("Bible Words"));
        QVERIFY(Shows(ui.DicBrowser, "Unmerited"));
    }

    // Qt Test runs the test of the same name once for each row. The rows differ in whether the
    // folder also holds the module rststrong, which then takes the links although stb is the one
    // open.
    void linksInArticlesOpenTheirReference_data() {
        QTest::addColumn<bool>("linkModule");
        QTest::newRow("in the module being read") << false;
        QTest::newRow("in the link module") << true;
    }

    void linksInArticlesOpenTheirReference() {
        QFETCH(bool, linkModule);
        Program program(linkModule);
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        // No dictionary is named, and both have the word; the first one's article, the one holding
        // the link, is expected.
        form->DictionaryPane->ShowWordInDictionaries("grace");
        QVERIFY(Shows(ui.DicBrowser, "Unmerited"));
        // The count is taken just before the click and compared afterwards, so that opening the
        // reference must not add a line to the log, whatever start-up wrote there.
        const size_t errors = form->ErrorLog.Lines().size();
        Click(ui.DicBrowser, QStringLiteral("Gen 1:2"));
        QCOMPARE(form->MainBook.ShortPath, linkModule ? std::string("rststrong") : "stb");
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->SelectedVerse, 2);
        QCOMPARE(form->ErrorLog.Lines().size(), errors);
    }

    void searchInDictionariesListsAndOpensHits() {
        Program program;
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        TSearchPane& pane = DictionarySearchPage(*form);
        QCOMPARE(Items(ui.CBList), Items(ui.DicFilterCB));
        ui.SearchCB->setEditText(QStringLiteral("favour"));
        // click() returns once the search has ended, so the results can be read on the next line
        // without waiting. The search handles events while it runs, which
        // aDictionarySearchCanBeStopped relies on.
        ui.FindButton->click();
        QVERIFY(!form->SearchPane->State.Running);
        QCOMPARE(pane.State.Results->Count(), size_t(1));
        // A stored result keeps a neutral <*> mark around the words found. The colour is put in
        // when the page is built, so the same hit appears in the browser with a font tag instead.
        QCOMPARE(pane.State.Results->Item(0),
                 "<font face=\"Times New Roman\"><a href=\"showword 0 Grace\">Grace</a><small><i> "
                 "(Bible Words)</i></small><br> Unmerited <*>favour</*>; see <a href=\"Gen 1:2\">"
                 "Gen 1:2</a></font><br><br><p style=\"margin:0\">");
        QVERIFY(Shows(ui.SearchBrowser, "(1) <p>"));
        const std::string found =
            "Unmerited <font color=" + form->PaneLayout->FoundTextColor() + ">favour</font>";
        QVERIFY(Shows(ui.SearchBrowser, found.c_str()));
        QVERIFY(ui.SearchLabel->text().isEmpty());
        QCOMPARE(ui.SearchCB->itemText(0), QStringLiteral("favour"));

        Click(ui.SearchBrowser, QStringLiteral("showword 0 Grace"));
        QCOMPARE(ui.MainPages->currentWidget(), ui.DicTab);
        QCOMPARE(ui.DicCB->currentText(), QStringLiteral("Bible Words"));
        QVERIFY(Shows(ui.DicBrowser, "Unmerited"));

        // Markup is not searched; one dictionary can be chosen.
        pane.SearchButtonClick();
        // "href" stands in the article of Grace, but inside a tag, so there must be no hit.
        ui.SearchCB->setEditText(QStringLiteral("href"));
        ui.FindButton->click();
        QVERIFY(pane.State.Results->Count() == 0);
        ui.CBList->setCurrentIndex(2);
        ui.SearchCB->setEditText(QStringLiteral("law"));
        ui.FindButton->click();
        QCOMPARE(pane.State.Results->Count(), size_t(1));
        QVERIFY(pane.State.Results->Item(0).find("showword 1 Moses") != std::string::npos);
    }

    void aHitWithAHeadwordOfSeveralWordsOpensItsOwnArticle() {
        Program program;
        // As "n" sorts after "a" and "b", this dictionary gets number 2. Each long headword has a
        // shorter one that is its first word, so a link cut at the space would open the wrong
        // article, such as "a city on the coast".
        WriteDictionary(program.dir, "Dictionaries/n", "Topics",
                        {{"CESAREA", "a city on the coast"},
                         {"CESAREA PHILIPPI", "a city at the foot of Hermon"},
                         {"BURNING", "see fire"},
                         {"BURNING BUSH", "where Moses was called at Hermon"}});
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        TSearchPane& pane = DictionarySearchPage(*form);
        ui.SearchCB->setEditText(QStringLiteral("hermon"));
        ui.FindButton->click();
        QCOMPARE(pane.State.Results->Count(), size_t(2));
        // The hits are expected in the order of the index, with CESAREA PHILIPPI before BURNING
        // BUSH, and not in alphabetical order.
        const struct {
            const char* link;
            const char* headword;
            const char* article;
        } hits[] = {{"showword 2 CESAREA PHILIPPI", "CESAREA PHILIPPI", "foot of Hermon"},
                    {"showword 2 BURNING BUSH", "BURNING BUSH", "Moses was called"}};
        for (size_t i = 0; i < 2; ++i) {
            QVERIFY(pane.State.Results->Item(i).find(hits[i].link) != std::string::npos);
            Click(ui.SearchBrowser, QString::fromLatin1(hits[i].link));
            QCOMPARE(ui.MainPages->currentWidget(), ui.DicTab);
            QCOMPARE(ui.DicLB->currentItem()->text(), QString::fromLatin1(hits[i].headword));
            QCOMPARE(ui.DicCB->currentText(), QStringLiteral("Topics"));
            QVERIFY2(Shows(ui.DicBrowser, hits[i].article), ui.DicBrowser->SourceText().c_str());
        }
    }

    // Dictionaries that do not open are named in the error log and take no
    // line of the filter, nor of the search page's list of dictionaries.
    void aDictionaryThatDoesNotOpenIsLeftOutOfTheFilter() {
        Program program;
        // The names begin with 0 and 1 so that both files sort before "a" and "b". Were they to
        // take up numbers, Bible Words would become 2 and Names 3. The first has no article file,
        // the second no words.
        WriteFile(program.dir, "Dictionaries/0lost.idx", "Lost Articles\r\nword\r\n0\r\n");
        WriteFile(program.dir, "Dictionaries/1bare.idx", "No Words\r\n");
        WriteFile(program.dir, "Dictionaries/1bare.htm", "text");
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        const QStringList filter{"All dictionaries", "Bible Words", "Names"};
        QCOMPARE(Items(ui.DicFilterCB), filter);
        DictionarySearchPage(*form);
        QCOMPARE(Items(ui.CBList), filter);
        QString log;
        for (const auto& line : form->ErrorLog.Lines())
            log += QString::fromStdString(line) + '\n';
        QVERIFY2(log.contains("0lost.idx: no article file"), qPrintable(log));
        QVERIFY2(log.contains("1bare.idx: the index holds no words"), qPrintable(log));
        // The numbers of the dictionaries that opened stay those of the filter.
        QVERIFY(form->ProcessCommand("showword 1 moses"));
        // Names is still number 1, and 2 is refused, so the two dictionaries that failed to open
        // have used up no number.
        QCOMPARE(ui.DicCB->currentText(), QStringLiteral("Names"));
        QVERIFY(!form->ProcessCommand("showword 2 moses"));
    }

    // A Hebrew lexicon the user installed in the second module folder takes
    // the place of the bundled one; the Greek one stays the program's.
    void anInstalledLexiconTakesTheBundledOnesPlace() {
        Program program;
        QTemporaryDir second, data;
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        // The variable must be set before UserFolderFor() and Start(), so that the settings file
        // is written to, and looked for in, a temporary folder and not the data folder of whoever
        // runs the test.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        WriteDictionary(second, "Strongs/hebrew", "Installed Hebrew",
                        {{"00430", "the installed article"}});
        const std::string settings =
            UserFolderFor(program.dir.path().toStdString() + "/") + "lectorix.ini";
        QVERIFY(WriteLines(settings, {"SecondPath = " + second.path().toStdString() + "/"}));
        {
            // The form lives in an inner block so that it is destroyed before the variable gets
            // its old value back; anything it does on closing still sees the temporary data
            // folder.
            auto form = Start(program, "go stb 1 1");
            TMainFormUi& ui = form->Ui();
            form->StrongPane->ShowStrongNumber(430, true);
            QVERIFY2(ui.StrongBrowser->toPlainText().contains("the installed article"),
                     qPrintable(ui.StrongBrowser->toPlainText()));
            form->StrongPane->ShowStrongNumber(430, false);
            QVERIFY(ui.StrongBrowser->toPlainText().contains("endure"));
        }
        qputenv("XDG_DATA_HOME", oldData);
    }

    // A Western lexicon and dictionary declare Windows-1252: the panes and the
    // search read their letters as such, the system code page staying 1251.
    void aDeclaredCodePageIsReadEverywhere() {
        Program program;
        // Writes a dictionary of one article whose file begins with a charset declaration. The
        // offset in the index is the length of that line, 29 bytes, so the declaration is not part
        // of the article itself.
        auto write = [&](const QString& base, const QByteArray& name, const QByteArray& word,
                         const QByteArray& article) {
            const QByteArray head = "<meta charset=windows-1252>\r\n";
            WriteFile(program.dir, base + ".idx",
                      name + "\r\n" + word + "\r\n" + QByteArray::number(head.size()) + "\r\n");
            WriteFile(program.dir, base + ".htm", head + article);
        };
        // "'el\xf4h\xeeym" is 'elôhîym in Windows-1252.
        write("Strongs/hebrew", "Western Hebrew", "00430",
              "<h4>00430</h4><b>'el\xf4h\xeeym</b>; plural of 0433");
        write("Dictionaries/w", "Western", "ELOHIM", "<b>'el\xf4h\xeeym</b>, the name of God");
        // The footer has no declaration of its own and must be read in the code page of its
        // dictionary. The "a" is written as \x61 because a plain one would be taken as a further
        // hex digit of \xe7.
        WriteFile(program.dir, "Dictionaries/w.rht", "Lexique fran\xe7\x61is\r\n");
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        const QString word = QString::fromUtf8("'elôhîym");

        form->StrongPane->ShowStrongNumber(430, true);
        QVERIFY2(ui.StrongBrowser->toPlainText().contains(word),
                 qPrintable(ui.StrongBrowser->toPlainText()));
        form->StrongPane->ShowPageAgain(); // as after a font change
        QVERIFY(ui.StrongBrowser->toPlainText().contains(word));

        form->DictionaryPane->ShowWordInDictionaries("elohim");
        QCOMPARE(ui.DicCB->currentText(), QStringLiteral("Western"));
        QVERIFY2(ui.DicBrowser->toPlainText().contains(word),
                 qPrintable(ui.DicBrowser->toPlainText()));
        QVERIFY(ui.DicBrowser->toPlainText().contains(QString::fromUtf8("Lexique français")));
        form->DictionaryPane->ShowPageAgain();
        QVERIFY(ui.DicBrowser->toPlainText().contains(word));
        // An article of the system code page shows in it again.
        form->DictionaryPane->ShowWordInDictionaries("moses");
        form->DictionaryPane->ShowPageAgain();
        // The Western article had switched the view to another code page, and this one declares
        // none, so the view must be back at the system's 1251 even after the page is shown again.
        QCOMPARE(ui.DicBrowser->CodePage(), 1251);

        TSearchPane& pane = DictionarySearchPage(*form);
        // The capitals must match the small letters of the article, although ô and î do not exist
        // in the system code page.
        ui.SearchCB->setEditText(QString::fromUtf8("ELÔHÎYM"));
        ui.FindButton->click();
        QCOMPARE(pane.State.Results->Count(), size_t(1));
        QVERIFY(pane.State.Results->Item(0).find("showword 2 ELOHIM") != std::string::npos);
        // The history keeps the letters the system code page lacks.
        QCOMPARE(ui.SearchCB->itemText(0), QString::fromUtf8("ELÔHÎYM"));
        QVERIFY2(ui.SearchBrowser->toPlainText().contains(word),
                 qPrintable(ui.SearchBrowser->toPlainText()));
    }

    // A UTF-8 dictionary of Greek words: listed, located in any case and
    // without accents, shown and searched in its letters.
    void aUtf8DictionaryShowsAndFindsItsLetters() {
        Program program;
        const QByteArray head = "<meta charset=utf-8>\r\n";
        const QByteArray article = "word: ὁ λόγος τοῦ θεοῦ";
        // The offsets count bytes: the declaration takes 22, so θεός starts at 22 and Λόγος at 25,
        // after the three bytes of "God". Only the article file declares UTF-8, yet the words of
        // the index must be read that way too.
        WriteFile(program.dir, "Dictionaries/g.idx",
                  "Λεξικό\r\nθεός\r\n" + QByteArray::number(head.size()) + "\r\nΛόγος\r\n" +
                      QByteArray::number(head.size() + 3) + "\r\n");
        WriteFile(program.dir, "Dictionaries/g.htm", head + "God" + article);
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        ui.miDic->trigger();
        // By character code Λ (039B) would come before θ (03B8); the list is expected in the order
        // of the alphabet whatever the case.
        QCOMPARE(Items(ui.DicLB), (QStringList{"Grace", "Law", "Moses", QString::fromUtf8("θεός"),
                                               QString::fromUtf8("Λόγος")}));
        // Letters as an input method types them.
        auto type = [&](const QString& text) {
            ui.DicEdit->setText(text);
            emit ui.DicEdit->textEdited(text);
        };
        type(QString::fromUtf8("ΛΟΓ"));
        QCOMPARE(ui.DicLB->currentItem()->text(), QString::fromUtf8("Λόγος"));
        QTest::keyClick(ui.DicEdit, Qt::Key_Return);
        QCOMPARE(ui.DicCB->currentText(), QString::fromUtf8("Λεξικό"));
        QVERIFY2(ui.DicBrowser->toPlainText().contains(QString::fromUtf8("ὁ λόγος τοῦ θεοῦ")),
                 qPrintable(ui.DicBrowser->toPlainText()));
        type(QString::fromUtf8("θεος"));
        QTest::keyClick(ui.DicEdit, Qt::Key_Return);
        QCOMPARE(ui.DicLB->currentItem()->text(), QString::fromUtf8("θεός"));
        QVERIFY(ui.DicBrowser->toPlainText().startsWith(QStringLiteral("God")));
        // A word double-clicked in the reading pane, in letters of any script.
        emit ui.Browser->DoubleClicked(QString::fromUtf8("ΛΌΓΟΣ"));
        QCOMPARE(ui.DicLB->currentItem()->text(), QString::fromUtf8("Λόγος"));

        TSearchPane& pane = DictionarySearchPage(*form);
        // With this box checked ΛΟΓΟΣ, typed without its accent, finds λόγος in the article. Only
        // the second article has the word, hence the single hit.
        ui.CBAccents->setChecked(true);
        ui.SearchCB->setEditText(QString::fromUtf8("ΛΟΓΟΣ"));
        ui.FindButton->click();
        QCOMPARE(pane.State.Results->Count(), size_t(1));
        // The word and the name in the letters of the page's code page.
        QVERIFY2(ui.SearchBrowser->toPlainText().contains(QString::fromUtf8("Λόγος (Λεξικό)")),
                 qPrintable(ui.SearchBrowser->toPlainText()));
        QVERIFY(ui.SearchBrowser->toPlainText().contains(QString::fromUtf8("ὁ λόγος")));
        // Its link opens the word, whose letters the page writes as references.
        const std::string item = pane.State.Results->Item(0);
        const size_t from = item.find("showword");
        QString target = QString::fromStdString(item.substr(from, item.find('"', from) - from));
        target.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        ui.DicEdit->clear();
        Click(ui.SearchBrowser, target);
        QCOMPARE(ui.DicLB->currentItem()->text(), QString::fromUtf8("Λόγος"));
        QVERIFY(ui.DicBrowser->toPlainText().contains(QString::fromUtf8("ὁ λόγος τοῦ θεοῦ")));
    }

    void dictionaryResultsArePaged() {
        Program program(false, 120);
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        TSearchPane& pane = DictionarySearchPage(*form);
        ui.SearchCB->setEditText(QStringLiteral("favour"));
        ui.FindButton->click();
        // The 120 articles of the big dictionary and the article of Grace make 121 hits, which
        // fill pages of 50, 50 and 21.
        QCOMPARE(pane.State.Results->Count(), size_t(121));
        QVERIFY(Shows(ui.SearchBrowser, "1-50 <a href=\"2\">51-100</a> <a href=\"3\">101-121</a>"));
        Click(ui.SearchBrowser, QStringLiteral("3"));
        QCOMPARE(pane.State.ResultPage, 3);
        // Numbering runs on across the pages: page 3 starts at 2 * 50 + 1 = 101. Its last hit is
        // w100119, the final word of dictionary 2.
        QVERIFY(Shows(ui.SearchBrowser, "<font size=-1>101.</font> <font face="));
        QVERIFY(Shows(ui.SearchBrowser, "showword 2 w100119"));
    }

    // A page of long articles is laid out from its first ones; Page Up on the
    // next page comes back to its end with the page links, all of it shown.
    void longDictionaryResultsArePagedInParts() {
        // Each article is "favour again" repeated 100 times, 1200 characters, so a page of 50 hits
        // holds about 60000 characters and is too long to be laid out at once.
        Program program(false, 120, 100);
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        TSearchPane& pane = DictionarySearchPage(*form);
        ui.SearchCB->setEditText(QStringLiteral("favour"));
        ui.FindButton->click();
        THtmlView* browser = ui.SearchBrowser;
        QCOMPARE(pane.State.Results->Count(), size_t(121));
        QVERIFY(Shows(browser, "1-50 <a href=\"2\">51-100</a>"));
        // The source already has the page links at its end, but the laid-out text does not, since
        // only the first part of the page is in the document so far.
        QVERIFY(!browser->IsWhole());
        QVERIFY(!browser->toPlainText().contains(QStringLiteral("51-100")));
        Click(browser, QStringLiteral("2"));
        QCOMPARE(pane.State.ResultPage, 2);
        // Page Up goes to the previous page only from the top of this one, so the position is set
        // to 0 first. The earlier page must then be laid out whole, because the view lands near
        // its end.
        browser->SetPosition(0);
        QTest::keyClick(browser, Qt::Key_PageUp);
        QCOMPARE(pane.State.ResultPage, 1);
        QVERIFY(browser->IsWhole());
        QVERIFY(browser->toPlainText().contains(QStringLiteral("51-100")));
        QVERIFY(browser->Position() > 0);
    }

    void aDictionarySearchCanBeStopped() {
        // 20000 articles, so that plenty of hits are still to come when the stop arrives.
        Program program(false, 20000);
        auto form = Start(program, "go stb 1 1");
        TMainFormUi& ui = form->Ui();
        TSearchPane& pane = DictionarySearchPage(*form);
        pane.SetEventInterval(0); // the stop comes at the second hit, whatever the speed
        bool stopped = false;
        QTimer during;
        // The timer fires whenever the running search handles events. It waits for a second hit
        // and then clicks the same button, which stops a running search. The timer is stopped
        // before that click so that it cannot click again and start a new search.
        connect(&during, &QTimer::timeout, [&] {
            if (form->SearchPane->State.Running && pane.State.Results->Count() > 1) {
                stopped = true;
                during.stop();
                ui.FindButton->click();
            }
        });
        during.start(0);
        ui.SearchCB->setEditText(QStringLiteral("favour"));
        // This click returns only after the search has ended, so the timer's click happens inside
        // it. The checks that follow therefore see the final state.
        ui.FindButton->click();
        during.stop();
        QVERIFY(stopped);
        QVERIFY(!form->SearchPane->State.Running);
        QVERIFY(!pane.EngineBusy());
        const size_t found = pane.State.Results->Count();
        QVERIFY(found > 1);
        // A full search would give 20001 hits, 20000 from the big dictionary and one from Grace;
        // fewer proves that it ended early. The hits found so far must still be shown, with their
        // count.
        QVERIFY(found < 20001);
        QCOMPARE(pane.State.ResultPage, 1);
        QVERIFY(Shows(ui.SearchBrowser, ("(" + std::to_string(found) + ") <p>").c_str()));
        // Stopping has to restore the window as well: the button offers "Find" again and no wait
        // cursor is left on the application.
        QCOMPARE(ui.FindButton->text(), QStringLiteral("Find"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc file is
// included at the end because the class with Q_OBJECT is defined in a source file, not in a
// header.
QTEST_MAIN(DictionaryPanesTest)
#include "dictionary_panes_test.moc"

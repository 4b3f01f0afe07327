// The chapter page built for a fixture chapter, compared in full.
#include "app/shell/chapter_page.h"
#include "app/shell/error_report.h"
#include "i18n/multi_language.h"
#include "module/bible.h"
#include "support/gui_test_support.h"

#include <QTextDocument>
#include <QtTest>

namespace {

// Two books, Genesis with two chapters and Jude with one. The rows of numbersAreCorrected rest on
// these counts, so a change here changes their expected numbers.
const char* kDescriptor = "BibleName = Test Bible\r\nBibleShortName = TB\r\nChapterSign = <h4>\r\n"
                          "VerseSign = <p>\r\nStrongNumbers = Y\r\nBookQty = 2\r\n"
                          "PathName = gen.htm\r\nFullName = Genesis\r\nShortName = Gen. Gen\r\n"
                          "ChapterQty = 2\r\nPathName = jude.htm\r\nFullName = Jude\r\n"
                          "ShortName = Jude\r\nChapterQty = 1\r\n";

// Chapter 1 has three verses and chapter 2 has one. In verse 3 the numbers stand before the
// punctuation ("said 559," and "light 216."), which strongNumbersLeaveThePunctuationOnTheWord
// relies on.
const char* kGenesis = "Genesis\r\n<h4>1</h4>\r\n<p>1 In the beginning 7225 God 430 created\r\n"
                       "<p>2 And the earth\r\n<p>3 And God 430 said 559, Let there be light "
                       "216.\r\n<h4>2</h4>\r\n<p>1 Thus\r\n";

} // namespace

// One small module is written to a temporary folder and loaded once, and each test builds pages
// from it with options of its own. The module, the language and the log are shared by all tests,
// so a test that changes the module puts it back before its checks.
class ChapterPageTest : public QObject {
    Q_OBJECT

private:
    // Declared first and so destroyed last: the folder outlives the module loaded from it.
    QTemporaryDir dir_;
    TBible bible_;
    TMultiLanguage language_;
    // Takes the address of language_, which must therefore stay declared above it.
    TErrorLog log_{&language_};

    // Each call gives a fresh set that a test can alter freely, but the language and log in it are
    // pointers to the shared members.
    TPageOptions Options() {
        TPageOptions options;
        options.Template = "<h1>%HEAD%</h1>\r\n%TEXT%\r\nend";
        options.DefaultFontName = "Serif";
        options.Language = &language_;
        options.Log = &log_;
        return options;
    }

private slots:
    void initTestCase() {
        // unreadableChapterFallsBackToTheFirst provokes an error on purpose; it is read from the
        // log, not from the console.
        log_.EchoToStandardError = false;
        WriteFile(dir_, "tb/lectorix.ini", kDescriptor);
        WriteFile(dir_, "tb/gen.htm", kGenesis);
        WriteFile(dir_, "tb/jude.htm", "Jude\r\n<h4>1</h4>\r\n<p>1 Jude, the servant\r\n");
        bible_.LoadIniFile(dir_.filePath("tb/lectorix.ini").toStdString());
    }

    // Runs before every test, so that a count of log lines covers that test alone.
    void init() { log_.Clear(); }

    void wholeChapterScrolledToItsVerse() {
        // Variables, not literals, because BuildChapterPage writes corrected numbers back into
        // them. Mind the order of the arguments: `to` comes before `from`. With `to` at 0 the
        // whole chapter is shown, and `from` is just the verse to scroll to.
        int book = 1, chapter = 1, to = 0, from = 2;
        TChapterPage page = BuildChapterPage(bible_, Options(), book, chapter, to, from);
        const StringList expected = {
            "<title>Genesis 1</title>",
            "<h1>Genesis 1</h1>",
            "",
            "<a name=\"1\"><a href=\"verse 1\">1</a> <font face=\"Serif\">In the beginning God "
            "created</font><BR>",
            "<a name=\"2\"><a href=\"verse 2\">2</a> <font face=\"Serif\">And the earth</font><BR>",
            "<a name=\"3\"><a href=\"verse 3\">3</a> <font face=\"Serif\">And God said, Let there "
            "be "
            "light.</font><BR>",
            "end",
        };
        QCOMPARE(page.Lines, expected);
        QCOMPARE(page.FirstShown, 1);
        QCOMPARE(page.LastShown, 3);
        QCOMPARE(page.ScrollToVerse, 2);
        QCOMPARE(page.SelectedVerse, 2);
        QCOMPARE(page.Info, std::string("TB Genesis 1:2; PublicDomainText"));
    }

    void rangeWithStrongLinksAndMemo() {
        TPageOptions options = Options();
        options.ShowStrongNumbers = true;
        options.ShowMemos = true;
        // The passage before the $$$ ties a memo to its verse. The second memo belongs to verse 3,
        // outside the range 1 to 1, and must not show.
        StringList memos = {"TB Gen.1:1 $$$Look here", "TB Gen.1:3 $$$Other"};
        options.Memos = &memos;
        int book = 1, chapter = 1, to = 1, from = 1;
        TChapterPage page = BuildChapterPage(bible_, options, book, chapter, to, from);
        QCOMPARE(page.Heading, std::string("Genesis 1:1"));
        // Two spaces follow each link: one ends the link, the other stood after the number in the
        // module's line. The memo is added to the verse's own line, so the page has five lines,
        // not six.
        QCOMPARE(page.Lines[3],
                 std::string("<a name=\"1\"><a href=\"verse 1\">1</a> <font face=\"Serif\">In the "
                             "beginning <font size=1><a href=s7225>7225</a></font>  God <font "
                             "size=1><a href=s430>430</a></font>  created</font><BR><font "
                             "color=#FF0000>Look here</font><BR>"));
        QCOMPARE(page.Lines.size(), size_t(5));
        // A range starts at its first verse, so there is nothing to scroll to.
        QCOMPARE(page.ScrollToVerse, 0);
    }

    // The verse gone to stands on its own background, the found words in it
    // (not in its markup, nor in other verses) in the found-text colour; its
    // line still starts with its anchor, as the verse lookups read it.
    void verseGoneToIsMarked() {
        TPageOptions options = Options();
        options.ShowStrongNumbers = true;
        options.MarkSelectedVerse = true;
        options.MarkColor = "#FFF2B3";
        // Each word tests one rule. "god" finds "God", as case is ignored by default; "s7225"
        // occurs only inside a link's tag; "earth" stands only in verse 2; "begin" is only part of
        // "beginning". So "God" alone is coloured.
        options.MarkWords = {"god", "s7225", "earth", "begin"};
        int book = 1, chapter = 1, to = 0, from = 1;
        TChapterPage page = BuildChapterPage(bible_, options, book, chapter, to, from);
        QCOMPARE(page.MarkedVerse, 1);
        QCOMPARE(
            page.Lines[3],
            std::string("<a name=\"1\"><span style=\"background-color: #FFF2B3\"><a "
                        "href=\"verse 1\">1</a> <font face=\"Serif\">In the beginning <font "
                        "size=1><a href=s7225>7225</a></font>  <font color=#FF0000>God</font> "
                        "<font size=1><a href=s430>430</a></font>  created</font></span><BR>"));
        QCOMPARE(page.Lines[4], std::string("<a name=\"2\"><a href=\"verse 2\">2</a> <font "
                                            "face=\"Serif\">And the earth</font><BR>"));

        // Parts of words and the case when asked for.
        options.ShowStrongNumbers = false;
        // With whole words off, "ear" is marked inside "earth" and the "th" stays outside the
        // colour.
        options.MarkWholeWords = false;
        options.MarkCaseSensitive = true;
        options.MarkWords = {"And", "ear"};
        from = 2;
        page = BuildChapterPage(bible_, options, book, chapter, to, from);
        QCOMPARE(page.MarkedVerse, 2);
        QCOMPARE(page.Lines[4],
                 std::string("<a name=\"2\"><span style=\"background-color: #FFF2B3\"><a "
                             "href=\"verse 2\">2</a> <font face=\"Serif\"><font "
                             "color=#FF0000>And</font> the <font color=#FF0000>ear</font>th</font>"
                             "</span><BR>"));
        // Verse 3 also begins with "And", but it isn't the verse gone to, so its words stay plain.
        QVERIFY(page.Lines[5].find("<font color") == std::string::npos);

        // A range shows only what was asked for: nothing stands out. Nor does
        // anything on a page that marks no verse.
        for (const auto& [rangeEnd, mark] : {std::pair{3, true}, std::pair{0, false}}) {
            options.MarkSelectedVerse = mark;
            // Set again on each pass, because the call may have changed both numbers.
            from = 2;
            to = rangeEnd;
            page = BuildChapterPage(bible_, options, book, chapter, to, from);
            QCOMPARE(page.MarkedVerse, 0);
            for (const auto& line : page.Lines)
                QVERIFY(line.find("background-color") == std::string::npos &&
                        line.find("<font color") == std::string::npos);
        }
    }

    // Shown, a word's numbers stand after its punctuation: the verse reads as
    // without them.
    void strongNumbersLeaveThePunctuationOnTheWord() {
        TPageOptions options = Options();
        options.ShowStrongNumbers = true;
        int book = 1, chapter = 1, to = 3, from = 3;
        TChapterPage page = BuildChapterPage(bible_, options, book, chapter, to, from);
        QTextDocument shown;
        shown.setHtml(QString::fromStdString(page.Lines[3]));
        // Compared as rendered text, so that tags don't count; simplified() folds the doubled
        // spaces around the links into one.
        QCOMPARE(shown.toPlainText().simplified(),
                 QStringLiteral("3 And God 430 said, 559 Let there be light. 216"));
    }

    void numbersAreCorrected_data() {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The numbers are settled from the book down, each against the one already corrected. Book
        // 9 becomes 2, the last; a `to` of 9 in a chapter of three verses becomes 0, the whole
        // chapter; a `from` of 7 becomes 1.
        QTest::addColumn<QList<int>>("corrected"); // book, chapter, from, to, first, last
        QTest::newRow("to beyond the chapter") << 1 << 1 << 2 << 9 << QList<int>{1, 1, 2, 0, 1, 3};
        QTest::newRow("to before from") << 1 << 1 << 3 << 2 << QList<int>{1, 1, 3, 0, 1, 3};
        QTest::newRow("from beyond") << 1 << 1 << 7 << 0 << QList<int>{1, 1, 1, 0, 1, 3};
        QTest::newRow("book beyond") << 9 << 1 << 1 << 0 << QList<int>{2, 1, 1, 0, 1, 1};
        QTest::newRow("chapter beyond") << 1 << 5 << 1 << 0 << QList<int>{1, 2, 1, 0, 1, 1};
        // `from` is raised to 1 but the range survives, as 3 is still a valid last verse.
        QTest::newRow("negative first verse of a range")
            << 1 << 1 << -100000000 << 3 << QList<int>{1, 1, 1, 3, 1, 3};
        QTest::newRow("negative last verse") << 1 << 1 << 2 << -5 << QList<int>{1, 1, 2, 0, 1, 3};
        QTest::newRow("smallest numbers")
            << INT_MIN << INT_MIN << INT_MIN << INT_MIN << QList<int>{1, 1, 1, 0, 1, 3};
        // Book becomes 2 and then chapter 1, because Jude has only one. Extremes such as these
        // would overflow if they were added to or subtracted from before being limited.
        QTest::newRow("largest numbers")
            << INT_MAX << INT_MAX << INT_MAX << INT_MAX << QList<int>{2, 1, 1, 0, 1, 1};
    }

    void numbersAreCorrected() {
        QFETCH(int, book);
        QFETCH(int, chapter);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, corrected);
        TChapterPage page = BuildChapterPage(bible_, Options(), book, chapter, to, from);
        // Read after the call, since the first four values are what it wrote back. The outer
        // parentheses keep the macro from splitting the list at its commas.
        QCOMPARE((QList<int>{book, chapter, from, to, page.FirstShown, page.LastShown}), corrected);
    }

    void oneChapterBookIsHeadedByItsName() {
        int book = 2, chapter = 1, to = 0, from = 1;
        TChapterPage page = BuildChapterPage(bible_, Options(), book, chapter, to, from);
        // With a single chapter the heading leaves out the chapter number: "Jude", not "Jude 1".
        QCOMPARE(page.Heading, std::string("Jude"));
    }

    void unreadableChapterFallsBackToTheFirst() {
        // Chapter 2 of Jude does not exist although the descriptor is asked for it.
        bible_.ChapterQty[2] = 2;
        // Chapter 2 now passes the check against the chapter count, but jude.htm holds only one
        // chapter, so the failure comes when the chapter is opened.
        int book = 2, chapter = 2, to = 0, from = 1;
        TChapterPage page = BuildChapterPage(bible_, Options(), book, chapter, to, from);
        // Restored before the checks: a failed QCOMPARE leaves the test at once, and later tests
        // would then see two chapters in Jude.
        bible_.ChapterQty[2] = 1;
        QCOMPARE((QList<int>{book, chapter, from, to}), (QList<int>{1, 1, 1, 0}));
        QCOMPARE(log_.Lines().size(), size_t(1));
        // rfind with position 0 tests only how the line starts, so whatever follows the message is
        // left open.
        QVERIFY(
            log_.Lines()[0].rfind("Error 0018: Wrong passage number or file(TBible.OpenChapter: "
                                  "Passage not found.",
                                  0) == 0);
        QCOMPARE(page.Heading, std::string("Genesis 1"));
    }

    void copyrightAndTitleLabel() {
        bible_.Copyright = "Somebody";
        int book = 1, chapter = 1, to = 3, from = 2;
        TChapterPage page = BuildChapterPage(bible_, Options(), book, chapter, to, from);
        // Cleared before the first check for the same reason as the chapter count above: the
        // module is shared.
        bible_.Copyright.clear();
        QCOMPARE(page.Info, std::string("TB Genesis 1:2,3; \u00A9 Somebody"));
        // The limit lies between 79 and 80 characters. The shorter title gets three spaces, the
        // longer one three dots, with none of its 80 characters lost.
        QCOMPARE(TitleLabelText(std::string(79, 'x')), std::string(79, 'x') + "   ");
        QCOMPARE(TitleLabelText(std::string(80, 'x')), std::string(80, 'x') + "...");
        // Cut by characters, never inside one.
        std::string cyrillic;
        for (int i = 0; i < 80; ++i)
            cyrillic += "\u0436";
        // This letter takes two bytes in UTF-8, so 80 letters are 160 bytes and the first 158
        // bytes are 79 letters. Counting bytes would give the shorter title dots as well.
        QCOMPARE(TitleLabelText(cyrillic), cyrillic + "...");
        QCOMPARE(TitleLabelText(cyrillic.substr(0, 158)), cyrillic.substr(0, 158) + "   ");
    }

    // The module's text and the language's public-domain text each keep their
    // own code page: a Latin module under a Russian interface.
    void informationLineMixesCodePages() {
        TMultiLanguage russian;
        russian.SetValue("PublicDomainText", "\xCE\xE1\xF9\xE5\xE5"); // "Общее" in 1251
        TPageOptions options = Options();
        options.Language = &russian;
        int book = 1, chapter = 1, to = 0, from = 1;
        TChapterPage page = BuildChapterPage(bible_, options, book, chapter, to, from);
        // Five Cyrillic letters make ten bytes in UTF-8. The size is tested first, because
        // subtracting 10 from a smaller unsigned size would wrap round.
        QVERIFY2(page.Info.size() > 10 && page.Info.substr(page.Info.size() - 10) ==
                     "\u041E\u0431\u0449\u0435\u0435",
                 page.Info.c_str());
    }
};

QTEST_MAIN(ChapterPageTest)
#include "chapter_page_test.moc"

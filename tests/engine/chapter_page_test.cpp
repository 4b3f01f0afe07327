// The chapter page built for a fixture chapter, compared in full.
#include "app/shell/chapter_page.h"
#include "app/shell/error_report.h"
#include "cli/cli_support.h"
#include "i18n/multi_language.h"
#include "module/bible.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace {

// Genesis has two chapters and Jude one. The tests ask past these counts, so a change here changes
// the corrected numbers they expect.
const char* kDescriptor = "BibleName = Test Bible\r\nBibleShortName = TB\r\nChapterSign = <h4>\r\n"
                          "VerseSign = <p>\r\nStrongNumbers = Y\r\nBookQty = 2\r\n"
                          "PathName = gen.htm\r\nFullName = Genesis\r\nShortName = Gen. Gen\r\n"
                          "ChapterQty = 2\r\nPathName = jude.htm\r\nFullName = Jude\r\n"
                          "ShortName = Jude\r\nChapterQty = 1\r\n";

// Chapter 1 holds three verses and chapter 2 one; the first and last verse numbers expected below
// rest on these counts. Verse 3 has its numbers in front of the comma and the full stop, which the
// punctuation test needs.
const char* kGenesis = "Genesis\r\n<h4>1</h4>\r\n<p>1 In the beginning 7225 God 430 created\r\n"
                       "<p>2 And the earth\r\n<p>3 And God 430 said 559, Let there be light "
                       "216.\r\n<h4>2</h4>\r\n<p>1 Thus\r\n";

} // namespace

// Each test gets an object of its own, so SetUp writes and loads the module afresh and a test may
// change bible_ without touching the next one.
class ChapterPage : public ::testing::Test {
protected:
    TempDir dir_;
    TBible bible_;
    TMultiLanguage language_;
    TErrorLog log_{&language_};

    void SetUp() override {
        log_.EchoToStandardError = false;
        dir_.Write("tb/lectorix.ini", kDescriptor);
        dir_.Write("tb/gen.htm", kGenesis);
        dir_.Write("tb/jude.htm", "Jude\r\n<h4>1</h4>\r\n<p>1 Jude, the servant\r\n");
        bible_.LoadIniFile(dir_.Path() + "tb/lectorix.ini");
    }

    // Gives a fresh copy that a test can change freely. Its Language and Log point into the
    // fixture, so it is usable only as long as the test object lives.
    TPageOptions Options() {
        TPageOptions options;
        // With the title line put in front, a page of this template has the heading at index 1, an
        // empty line at 2 and the first verse shown at 3, which is why the tests read Lines[3].
        options.Template = "<h1>%HEAD%</h1>\r\n%TEXT%\r\nend";
        options.DefaultFontName = "Serif";
        options.Language = &language_;
        options.Log = &log_;
        return options;
    }
};

// The text of a line as a reader sees it: markup dropped, blanks made one.
std::string Shown(const std::string& html) {
    // Reading word by word skips each run of blanks, also at the start, so joining with one blank
    // evens out the spaces the markup leaves.
    std::istringstream words(PlainText(html, 1252));
    std::string word, shown;
    while (words >> word)
        shown += (shown.empty() ? "" : " ") + word;
    return shown;
}

TEST_F(ChapterPage, WholeChapterScrolledToItsVerse) {
    // With to at 0 there is no range: the whole chapter is shown and from = 2 is only the verse to
    // scroll to and select. The call can write corrected numbers back, so it is given variables.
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
    EXPECT_EQ(page.Lines, expected);
    EXPECT_EQ(page.FirstShown, 1);
    EXPECT_EQ(page.LastShown, 3);
    EXPECT_EQ(page.ScrollToVerse, 2);
    EXPECT_EQ(page.SelectedVerse, 2);
    // language_ holds no value for this key, so the key itself appears.
    EXPECT_EQ(page.Info, std::string("TB Genesis 1:2; PublicDomainText"));
}

TEST_F(ChapterPage, RangeWithStrongLinksAndMemo) {
    TPageOptions options = Options();
    options.ShowStrongNumbers = true;
    options.ShowMemos = true;
    // A memo is tied to its verse by module, book, chapter and verse; the text after $$$ is what
    // the page shows. The one for verse 3 must stay out, as the range ends at verse 1.
    StringList memos = {"TB Gen.1:1 $$$Look here", "TB Gen.1:3 $$$Other"};
    options.Memos = &memos;
    int book = 1, chapter = 1, to = 1, from = 1;
    TChapterPage page = BuildChapterPage(bible_, options, book, chapter, to, from);
    EXPECT_EQ(page.Heading, std::string("Genesis 1:1"));
    EXPECT_EQ(page.Lines[3],
              std::string("<a name=\"1\"><a href=\"verse 1\">1</a> <font face=\"Serif\">In the "
                          "beginning <font size=1><a href=s7225>7225</a></font>  God <font "
                          "size=1><a href=s430>430</a></font>  created</font><BR><font "
                          "color=#FF0000>Look here</font><BR>"));
    EXPECT_EQ(page.Lines.size(), size_t(5));
    EXPECT_EQ(page.ScrollToVerse, 0);
}

// The verse gone to stands on its own background, the found words in it
// (not in its markup, nor in other verses) in the found-text colour; its
// line still starts with its anchor, as the verse lookups read it.
TEST_F(ChapterPage, VerseGoneToIsMarked) {
    TPageOptions options = Options();
    options.ShowStrongNumbers = true;
    options.MarkSelectedVerse = true;
    options.MarkColor = "#FFF2B3";
    // Only god may be marked in verse 1: s7225 occurs just inside a link, earth belongs to verse
    // 2, and begin is a part of beginning while whole words are asked for. Case is ignored, so god
    // finds God.
    options.MarkWords = {"god", "s7225", "earth", "begin"};
    int book = 1, chapter = 1, to = 0, from = 1;
    TChapterPage page = BuildChapterPage(bible_, options, book, chapter, to, from);
    EXPECT_EQ(page.MarkedVerse, 1);
    EXPECT_EQ(page.Lines[3],
              std::string("<a name=\"1\"><span style=\"background-color: #FFF2B3\"><a "
                          "href=\"verse 1\">1</a> <font face=\"Serif\">In the beginning <font "
                          "size=1><a href=s7225>7225</a></font>  <font color=#FF0000>God</font> "
                          "<font size=1><a href=s430>430</a></font>  created</font></span><BR>"));
    EXPECT_EQ(page.Lines[4], std::string("<a name=\"2\"><a href=\"verse 2\">2</a> <font "
                                         "face=\"Serif\">And the earth</font><BR>"));

    // Parts of words and the case when asked for.
    options.ShowStrongNumbers = false;
    options.MarkWholeWords = false;
    options.MarkCaseSensitive = true;
    options.MarkWords = {"And", "ear"};
    from = 2;
    page = BuildChapterPage(bible_, options, book, chapter, to, from);
    EXPECT_EQ(page.MarkedVerse, 2);
    EXPECT_EQ(page.Lines[4],
              std::string("<a name=\"2\"><span style=\"background-color: #FFF2B3\"><a "
                          "href=\"verse 2\">2</a> <font face=\"Serif\"><font "
                          "color=#FF0000>And</font> the <font color=#FF0000>ear</font>th</font>"
                          "</span><BR>"));
    // Verse 3 starts with And too, yet only the verse gone to is marked.
    EXPECT_TRUE(page.Lines[5].find("<font color") == std::string::npos);

    // A range shows only what was asked for: nothing stands out. Nor does
    // anything on a page that marks no verse.
    for (const auto& [rangeEnd, mark] : {std::pair{3, true}, std::pair{0, false}}) {
        options.MarkSelectedVerse = mark;
        // Set again in each round, as the call before may have rewritten them. The first round is
        // the range 2-3 with marking on, the second the whole chapter with marking off.
        from = 2;
        to = rangeEnd;
        page = BuildChapterPage(bible_, options, book, chapter, to, from);
        EXPECT_EQ(page.MarkedVerse, 0);
        for (const auto& line : page.Lines)
            EXPECT_TRUE(line.find("background-color") == std::string::npos &&
                        line.find("<font color") == std::string::npos);
    }
}

// Shown, a word's numbers stand after its punctuation: the verse reads as
// without them.
TEST_F(ChapterPage, StrongNumbersLeaveThePunctuationOnTheWord) {
    TPageOptions options = Options();
    options.ShowStrongNumbers = true;
    int book = 1, chapter = 1, to = 3, from = 3;
    // The range holds verse 3 alone, so that verse is Lines[3]. Its "said 559," comes out as
    // "said, 559" and "light 216." as "light. 216".
    TChapterPage page = BuildChapterPage(bible_, options, book, chapter, to, from);
    EXPECT_EQ(Shown(page.Lines[3]), "3 And God 430 said, 559 Let there be light. 216");
}

TEST_F(ChapterPage, NumbersAreCorrected) {
    // A book or chapter too large becomes the last one, one too small the first. A from outside
    // the chapter becomes 1; a to past the chapter or before from becomes 0, which shows the whole
    // chapter. The INT_MIN and INT_MAX rows stand at the limits of int, where arithmetic done
    // before the range check could overflow.
    struct Case {
        const char* name;
        int book, chapter, from, to;
        std::vector<int> corrected; // book, chapter, from, to, first, last
    } cases[] = {
        {"to beyond the chapter", 1, 1, 2, 9, {1, 1, 2, 0, 1, 3}},
        {"to before from", 1, 1, 3, 2, {1, 1, 3, 0, 1, 3}},
        {"from beyond", 1, 1, 7, 0, {1, 1, 1, 0, 1, 3}},
        {"book beyond", 9, 1, 1, 0, {2, 1, 1, 0, 1, 1}},
        {"chapter beyond", 1, 5, 1, 0, {1, 2, 1, 0, 1, 1}},
        {"negative first verse of a range", 1, 1, -100000000, 3, {1, 1, 1, 3, 1, 3}},
        {"negative last verse", 1, 1, 2, -5, {1, 1, 2, 0, 1, 3}},
        {"smallest numbers", INT_MIN, INT_MIN, INT_MIN, INT_MIN, {1, 1, 1, 0, 1, 3}},
        {"largest numbers", INT_MAX, INT_MAX, INT_MAX, INT_MAX, {2, 1, 1, 0, 1, 1}},
    };
    // Copied, since the call overwrites the numbers of c. Mind the order: Case lists from before
    // to, while the call takes to first.
    for (Case c : cases) {
        TChapterPage page = BuildChapterPage(bible_, Options(), c.book, c.chapter, c.to, c.from);
        EXPECT_EQ(
            (std::vector<int>{c.book, c.chapter, c.from, c.to, page.FirstShown, page.LastShown}),
            c.corrected)
            << c.name;
    }
}

TEST_F(ChapterPage, OneChapterBookIsHeadedByItsName) {
    int book = 2, chapter = 1, to = 0, from = 1;
    // Jude has one chapter in the descriptor, so the number is left off; Genesis, with two, is
    // headed "Genesis 1".
    TChapterPage page = BuildChapterPage(bible_, Options(), book, chapter, to, from);
    EXPECT_EQ(page.Heading, std::string("Jude"));
}

TEST_F(ChapterPage, UnreadableChapterFallsBackToTheFirst) {
    // Chapter 2 of Jude does not exist although the descriptor is asked for it.
    bible_.ChapterQty[2] = 2;
    // The raised count lets chapter 2 pass the correction, so the failure comes only when the
    // chapter is opened. The page then goes back to the first chapter of the first book, not of
    // Jude, and one entry is logged.
    int book = 2, chapter = 2, to = 0, from = 1;
    TChapterPage page = BuildChapterPage(bible_, Options(), book, chapter, to, from);
    bible_.ChapterQty[2] = 1;
    EXPECT_EQ((std::vector<int>{book, chapter, from, to}), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(log_.Lines().size(), size_t(1));
    // rfind with position 0 matches only at the very start, so the rest of the entry is left open.
    EXPECT_TRUE(
        log_.Lines()[0].rfind("Error 0018: Wrong passage number or file(TBible.OpenChapter: "
                              "Passage not found.",
                              0) == 0);
    EXPECT_EQ(page.Heading, std::string("Genesis 1"));
}

TEST_F(ChapterPage, CopyrightAndTitleLabel) {
    bible_.Copyright = "Somebody";
    int book = 1, chapter = 1, to = 3, from = 2;
    TChapterPage page = BuildChapterPage(bible_, Options(), book, chapter, to, from);
    bible_.Copyright.clear();
    EXPECT_EQ(page.Info, std::string("TB Genesis 1:2,3; \u00A9 Somebody"));
    // 79 characters still end in three blanks; 80 get the dots, with all 80 kept.
    EXPECT_EQ(TitleLabelText(std::string(79, 'x')), std::string(79, 'x') + "   ");
    EXPECT_EQ(TitleLabelText(std::string(80, 'x')), std::string(80, 'x') + "...");
    // Cut by characters, never inside one.
    std::string cyrillic;
    for (int i = 0; i < 80; ++i)
        cyrillic += "\u0436";
    EXPECT_EQ(TitleLabelText(cyrillic), cyrillic + "...");
    // Each of these letters takes two bytes, so 158 bytes are 79 characters and stay under the
    // limit; counting bytes would have added the dots.
    EXPECT_EQ(TitleLabelText(cyrillic.substr(0, 158)), cyrillic.substr(0, 158) + "   ");
}

// The module's text and the language's public-domain text each keep their
// own code page: a Latin module under a Russian interface.
TEST_F(ChapterPage, InformationLineMixesCodePages) {
    TMultiLanguage russian;
    russian.SetValue("PublicDomainText", "\xCE\xE1\xF9\xE5\xE5"); // "Общее" in 1251
    TPageOptions options = Options();
    options.Language = &russian;
    int book = 1, chapter = 1, to = 0, from = 1;
    TChapterPage page = BuildChapterPage(bible_, options, book, chapter, to, from);
    // The five letters take two bytes each in UTF-8, so the last 10 bytes are compared. The size
    // is checked first because size() - 10 would wrap round on a shorter line and substr would
    // throw.
    EXPECT_TRUE(page.Info.size() > 10 &&
                page.Info.substr(page.Info.size() - 10) == "\u041E\u0431\u0449\u0435\u0435")
        << page.Info;
}

// Found words are marked as the search found them: by Unicode rules in a
// UTF-8 module, and without accents when the search ignored them.
TEST_F(ChapterPage, FoundWordsAreMarkedAsTheSearchFoundThem) {
    dir_.Write("u8/lectorix.ini", "BibleName = U\r\nEncoding = UTF-8\r\nChapterSign = <h4>\r\n"
                                  "VerseSign = <p>\r\nBookQty = 1\r\nPathName = a.htm\r\n"
                                  "ChapterQty = 1\r\n");
    dir_.Write("u8/a.htm", "A\r\n<h4>1</h4>\r\n<p>1 Dios am\xC3\xB3 al \xCE\xBA\xCF\x8C\xCF\x83"
                           "\xCE\xBC\xCE\xBF\xCE\xBD amo\r\n");
    TBible utf8;
    utf8.LoadIniFile(dir_.Path() + "u8/lectorix.ini");
    TPageOptions options = Options();
    options.MarkSelectedVerse = true;
    // The marked column holds words as the verse spells them, not as they were searched: AMO marks
    // amó and amo when accents are ignored and amo alone when they count, and the Greek capitals
    // mark the small letters.
    const struct {
        std::vector<std::string> words;
        bool ignoreAccents;
        std::vector<std::string> marked;
    } cases[] = {
        {{"AMO"}, true, {"am\xC3\xB3", "amo"}},
        {{"AMO"}, false, {"amo"}},
        {{"\xCE\x9A\xCE\x8C\xCE\xA3\xCE\x9C\xCE\x9F\xCE\x9D"},
         false, // ΚΌΣΜΟΝ
         {"\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xBF\xCE\xBD"}},
    };
    for (const auto& c : cases) {
        options.MarkWords = c.words;
        options.MarkIgnoreAccents = c.ignoreAccents;
        int book = 1, chapter = 1, to = 0, from = 1;
        const TChapterPage page = BuildChapterPage(utf8, options, book, chapter, to, from);
        std::string line;
        for (const auto& l : page.Lines)
            if (l.find("verse 1") != std::string::npos)
                line = l;
        // The count rules out marks beyond the expected ones; the loop after it checks that each
        // mark encloses the whole word.
        size_t count = 0;
        for (size_t at = line.find("<font color="); at != std::string::npos;
             at = line.find("<font color=", at + 1))
            ++count;
        EXPECT_EQ(count, c.marked.size()) << line;
        for (const auto& word : c.marked)
            EXPECT_NE(line.find("<font color=#FF0000>" + word + "</font>"), std::string::npos)
                << word << " in " << line;
    }
}

#include "module/bible.h"
#include "test_support.h"
#include "text/errors.h"

#include <gtest/gtest.h>

namespace {

struct Hit {
    int found, book, chapter, verse;
    bool operator==(const Hit&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Hit& h) {
    return os << "{" << h.found << "," << h.book << "," << h.chapter << "," << h.verse << "}";
}

// A module of three books; `strong` makes it a text with Strong's numbers.
struct SearchModule {
    TempDir dir;
    TBible bible;
    std::vector<Hit> hits;           // hits only
    std::vector<std::string> events; // every event in order, as text
    std::vector<std::string> texts;  // the verse texts of the hits

    explicit SearchModule(bool strong = false, const std::string& extra = "") {
        dir.Write("m/lectorix.ini",
                  CrLf({"BibleName = Search Test", "ChapterSign = <h4>", "VerseSign = <p>",
                        "BookQty = 3", std::string("StrongNumbers = ") + (strong ? "Y" : "N"),
                        extra, "PathName = a.htm", "ChapterQty = 2", "PathName = b.htm",
                        "ChapterQty = 1", "PathName = c.htm", "ChapterQty = 1"}));
        dir.Write("m/a.htm", CrLf({"God is love, love God before the first chapter", "<h4>1</h4>",
                                   "<p>1 God is love.", "<p>2 Love God with all thine heart",
                                   "<p>3 He loved the <i>world</i>", "<h4>2</h4>", "<p>1 love",
                                   "and God", "<p>2 In the beginning 7225 God 430 created 1254"}));
        dir.Write("m/b.htm", CrLf({"Title", "<h4>1</h4>", "<p>1 Nothing here", "<p>2 glove box"}));
        dir.Write("m/c.htm", CrLf({"Title", "<h4>1</h4>", "<p>1 " + Cp1251("Бог есть любовь"),
                                   "<p>2 " + Cp1251("БОГ. и бог,")}));
        bible.LoadIniFile(dir.Path() + "m/lectorix.ini");
        bible.OnVerseFound = [this](TBible& sender, int n, int book, int chapter, int verse,
                                    std::string_view s) {
            EXPECT_EQ(&sender, &bible);
            events.push_back("found " + std::to_string(n) + " " + std::to_string(book) + " " +
                             std::to_string(chapter) + " " + std::to_string(verse));
            if (chapter != 0) {
                hits.push_back({n, book, chapter, verse});
                texts.emplace_back(s);
            }
        };
        bible.OnSearchComplete = [this](TBible&) { events.push_back("complete"); };
    }

    std::vector<Hit> Run(const std::string& query, std::uint8_t flags,
                         TBookSet books = ~TBookSet()) {
        hits.clear();
        events.clear();
        texts.clear();
        bible.Search(query, flags, books);
        return hits;
    }
};

constexpr std::uint8_t kAll = sfAllWords, kAny = sfAnyOrder, kCase = sfIgnoreCase,
                       kParts = sfPartsOfWords, kPhrase = sfExactPhrase;

} // namespace

TEST(Search, FlagsDecideTheHits) {
    struct Case {
        std::string query;
        std::uint8_t flags;
        std::vector<std::pair<int, int>> verses; // (chapter, verse) in book 1
    } cases[] = {
        // all words in the order typed vs. in any order
        {"love God", kAll | kCase, {{1, 2}, {2, 1}}},
        {"love God", kAll | kAny | kCase, {{1, 1}, {1, 2}, {2, 1}}},
        // any word
        {"world heart", kCase, {{1, 2}, {1, 3}}},
        // case matters: 'Love' with a capital only in 1:2
        {"Love", kAll, {{1, 2}}},
        {"Love", kAll | kCase, {{1, 1}, {1, 2}, {2, 1}}},
        // whole words: 'love' is not part of 'loved'; parts of words find 'ove' anywhere
        {"loved", kAll | kCase, {{1, 3}}},
        {"ove", kAll | kCase, {}},
        {"ove", kAll | kCase | kParts, {{1, 1}, {1, 2}, {1, 3}, {2, 1}}},
        // markup and punctuation are not part of words
        {"world", kAll, {{1, 3}}},
        {"love", kAll, {{1, 1}, {2, 1}}},
        // the verse marker and the verse number are not text; other numbers are words
        {"1", kAll, {}},
        {"p", kAll | kCase, {}},
        {"p", kAll | kCase | kParts, {}},
        {"2", kParts, {{2, 2}}},
        {"7225", kAll, {{2, 2}}},
        // an exact phrase needs its words with one non-word character between them
        {"is love", kPhrase | kCase, {{1, 1}}},
        {"love God", kPhrase | kCase, {{1, 2}}},
        {"love and God", kPhrase | kCase, {{2, 1}}}, // over a line break
        {"beginning God", kPhrase | kCase, {}},      // no Strong's module: the number is in between
    };
    SearchModule m;
    for (const auto& c : cases) {
        std::vector<Hit> expected;
        int n = 0;
        for (auto [chapter, verse] : c.verses)
            expected.push_back({++n, 1, chapter, verse});
        TBookSet first;
        first.set(0);
        EXPECT_EQ(m.Run(c.query, c.flags, first), expected) << c.query << " flags " << int(c.flags);
        EXPECT_EQ(m.bible.VersesFound(), n);
    }
}

// The page of the chapter read last stays usable (copying, memos, bookmarks).
TEST(Search, TheChapterReadLastIsKept) {
    SearchModule m;
    m.bible.OpenChapter(2, 1);
    const StringList verses = m.bible.Verses;
    EXPECT_FALSE(m.Run("love", kAll | kCase).empty());
    EXPECT_EQ(m.bible.Verses, verses);
    EXPECT_EQ(m.bible.CurrentBook, 2);
    EXPECT_EQ(m.bible.CurrentChapter, 1);
}

TEST(Search, VersesSpreadOverLinesAndTextBeforeTheFirstChapter) {
    SearchModule m;
    // 'before' and 'first' occur only above the first chapter line.
    EXPECT_TRUE(m.Run("before first", kAll | kCase).empty());
    // 2:1 is 'love' + 'and God' on two lines.
    EXPECT_EQ(m.Run("and love", kAll | kAny | kCase), (std::vector<Hit>{{1, 1, 2, 1}}));
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_EQ(m.texts[0], "<p>1 love and God");
    EXPECT_EQ(m.Run("glove", kAll), (std::vector<Hit>{{1, 2, 1, 2}}));
    EXPECT_EQ(m.texts[0], "<p>2 glove box");
}

TEST(Search, StrongsPhraseIgnoresTheNumbers) {
    SearchModule m(true);
    // 'God' stands before 'beginning' earlier in the book and in no verse after it.
    EXPECT_EQ(m.Run("beginning God", kPhrase | kCase | kAll), (std::vector<Hit>{{1, 1, 2, 2}}));
    EXPECT_EQ(m.Run("God is", kPhrase | kAll), (std::vector<Hit>{{1, 1, 1, 1}}));
    EXPECT_EQ(m.Run("God created", kPhrase | kAll), (std::vector<Hit>{{1, 1, 2, 2}}));
    EXPECT_TRUE(m.Run("created God", kPhrase | kAll).empty());
}

TEST(Search, CyrillicCaseFolding) {
    SearchModule m;
    TBookSet third;
    third.set(2);
    EXPECT_EQ(m.Run(Cp1251("бог"), kAll | kCase, third),
              (std::vector<Hit>{{1, 3, 1, 1}, {2, 3, 1, 2}}));
    EXPECT_EQ(m.Run(Cp1251("Бог"), kAll, third), (std::vector<Hit>{{1, 3, 1, 1}}));
}

TEST(Search, EventsComeInOrderWithProgressPerBook) {
    SearchModule m;
    TBookSet books;
    books.set(0).set(2);
    m.Run("God", kAll | kCase, books);
    EXPECT_EQ(m.events, (std::vector<std::string>{"found 0 1 0 0", "found 1 1 1 1", "found 2 1 1 2",
                                                  "found 3 1 2 1", "found 4 1 2 2", "found 4 3 0 0",
                                                  "complete"}));
    // Nothing selected or nothing asked: only the end is reported.
    m.Run("God", kAll, TBookSet());
    EXPECT_EQ(m.events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(m.bible.VersesFound(), 0);
    m.Run("   ", kAll);
    EXPECT_EQ(m.events, (std::vector<std::string>{"complete"}));
    m.Run("", kPhrase);
    EXPECT_EQ(m.events, (std::vector<std::string>{"complete"}));
}

TEST(Search, StopEndsTheSearchBeforeTheNextVerse) {
    SearchModule m;
    m.bible.OnVerseFound = [&](TBible& b, int n, int book, int chapter, int, std::string_view) {
        m.events.push_back(std::to_string(book) + ":" + std::to_string(chapter));
        if (n == 2)
            b.CancelSearch();
    };
    m.Run("God", kAll | kCase);
    EXPECT_EQ(m.events, (std::vector<std::string>{"1:0", "1:1", "1:1", "complete"}));
    EXPECT_EQ(m.bible.VersesFound(), 2);
    // A stop requested while idle does not reach the next search.
    m.bible.CancelSearch();
    m.bible.OnVerseFound = nullptr;
    m.Run("God", kAll | kCase);
    EXPECT_EQ(m.bible.VersesFound(), 4);
}

TEST(Search, UnreadableBookFileIsAnError) {
    SearchModule m;
    std::filesystem::remove(m.dir.Path() + "m/b.htm");
    EXPECT_THROW(m.Run("God", kAll), EFileError);
    EXPECT_EQ(m.events.back(), "found 4 2 0 0"); // no completion after the error
}

// The first search of a module gives the same hits as every later one: words
// at the start of a wrapped line or after a tab count from the first search on.
TEST(Search, TheFirstSearchFindsWordsAfterLineBreaksAndTabs) {
    for (std::uint8_t flags : {std::uint8_t(kCase), std::uint8_t(kAll | kCase)}) {
        TempDir dir;
        dir.Write("m/lectorix.ini",
                  CrLf({"BibleName = Tabs", "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 1",
                        "PathName = a.htm", "ChapterQty = 1"}));
        dir.Write("m/a.htm", CrLf({"Title", "<h4>1</h4>", "<p>1 first line", "wrapped\tafter",
                                   "<p>2 nothing"}));
        TBible bible;
        bible.LoadIniFile(dir.Path() + "m/lectorix.ini");
        for (int run = 1; run <= 2; ++run) {
            for (const char* word : {"wrapped", "after"}) {
                bible.Search(word, flags, ~TBookSet());
                EXPECT_EQ(bible.VersesFound(), 1) << word << " search " << run;
            }
        }
    }
}

// Words right behind the verse marker or number are found as words; digits that
// run on into a word are part of it.
TEST(Search, TextBesideTheVerseMarkerAndNumber) {
    TempDir dir;
    dir.Write("m/lectorix.ini", CrLf({"BibleName = Marks", "ChapterSign = <h4>", "VerseSign = <p>",
                                      "BookQty = 1", "PathName = a.htm", "ChapterQty = 1"}));
    dir.Write("m/a.htm", CrLf({"Title", "<h4>1</h4>", "<p>1 alpha", "<p>beta", "<p>3gamma", "<p>4",
                               "delta", "x <p>5 epsilon"}));
    TBible bible;
    bible.LoadIniFile(dir.Path() + "m/lectorix.ini");
    std::vector<int> verses;
    bible.OnVerseFound = [&](TBible&, int, int, int chapter, int verse, std::string_view) {
        if (chapter != 0)
            verses.push_back(verse);
    };
    struct Case {
        const char* query;
        std::uint8_t flags;
        std::vector<int> verses;
    } cases[] = {
        {"alpha", kAll, {1}}, {"beta", kAll, {2}},         {"3gamma", kAll, {3}},
        {"gamma", kAll, {}},  {"delta", kAll, {4}},        {"x epsilon", kAll | kPhrase, {5}},
        {"5", kAll, {}},      {"4", kParts, {}},           {"x", kAll, {5}},
        {"<p", kParts, {}},   {"a", kParts, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        verses.clear();
        bible.Search(c.query, c.flags, ~TBookSet());
        EXPECT_EQ(verses, c.verses) << c.query << " flags " << int(c.flags);
    }
}

// Markup is not text: tag names and attributes are no words, tags that only
// change the look of letters join them, other tags part them, and character
// references count as the character they stand for.
TEST(Search, MarkupIsNotText) {
    TempDir dir;
    dir.Write("m/lectorix.ini", CrLf({"BibleName = Markup", "ChapterSign = <h4>", "VerseSign = <p>",
                                      "DesiredFontCharset = 0", "BookQty = 1", "PathName = a.htm",
                                      "ChapterQty = 1"}));
    dir.Write("m/a.htm",
              CrLf({"<h2>Title</h2>", "<h4>1</h4>", "<p>1 He loved the <i>world</i>",
                    "<p>2 lo<i>ve</i> and <b>joy</b>", "<p>3 caf&#233; &amp; bread<br>wine",
                    "<p>4 a <font color=\"red\">crimson</font> href <a href=\"x\">robe</a>",
                    "<p>5 I am"}));
    TBible bible;
    bible.LoadIniFile(dir.Path() + "m/lectorix.ini");
    std::vector<int> verses;
    bible.OnVerseFound = [&](TBible&, int, int, int chapter, int verse, std::string_view) {
        if (chapter != 0)
            verses.push_back(verse);
    };
    struct Case {
        const char* query;
        std::uint8_t flags;
        std::vector<int> verses;
    } cases[] = {
        {"i", kAll | kCase, {5}},
        {"i", kParts | kCase, {3, 4, 5}},
        {"font", kAll, {}},
        {"red", kAll | kCase, {}},
        {"color", kParts, {}},
        {"href", kAll, {4}},
        {"love", kAll, {2}},
        {"ove", kParts, {1, 2}},
        {"loved the world", kAll | kPhrase, {1}},
        {"love and joy", kAll | kPhrase | kCase, {2}},
        {"caf\xE9", kAll, {3}},
        {"&", kParts, {3}},
        {"amp", kParts, {}},
        {"bread wine", kAll | kPhrase, {3}},
        {"breadwine", kParts, {}},
        {"<br", kParts, {}},
        {"b", kAll | kCase, {}},
        {"crimson robe", kAll | kAny, {4}},
    };
    for (const auto& c : cases) {
        verses.clear();
        bible.Search(c.query, c.flags, ~TBookSet());
        EXPECT_EQ(verses, c.verses) << c.query << " flags " << int(c.flags);
    }
}

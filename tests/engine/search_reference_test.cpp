// The search against a plain, literal reading of its rules on the bundled
// Bibles: both must give the same hits.
#include "plain_search.h"
#include "test_support.h"
#include "text/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(SearchReference, SameHitsAsThePlainReadingOnTheBundledBibles) {
    const std::uint8_t all = sfAllWords, any = sfAnyOrder, nocase = sfIgnoreCase,
                       parts = sfPartsOfWords, phrase = sfExactPhrase;
    struct Case {
        const char* query;
        std::uint8_t flags;
    } cases[] = {
        {"love God", all | any | nocase},
        {"love God", all | nocase},
        {"Lord God", all},
        {"faith hope charity", nocase},
        {"In the beginning", phrase | all | any | nocase},
        {"the Word was God", phrase | all},
        {"son of man", phrase | nocase},
        {"the", parts | nocase | all},
        {"begot", parts | all},
        {"430", all},
        {"1", all | nocase},
        {"4", all},
        {"p", all | nocase},
        {"p", parts},
        {"i", all | nocase},
        {"zyzzogeton", all | nocase},
        {"LORD", all},
        {"love God", all | any | nocase | sfIgnoreAccents},
        {"the", parts | nocase | all | sfIgnoreAccents},
        {"In the beginning", phrase | sfIgnoreAccents},
    };
    for (const char* folder : {"kjv", "web"}) {
        TBible bible;
        bible.LoadIniFile(LECTORIX_SOURCE_DIR "/library/" + std::string(folder) + "/lectorix.ini");
        // Sets every bit, also those past the last book, so no book is left out.
        TBookSet books;
        books.set();
        for (const auto& c : cases) {
            const PlainHits hits = EngineSearch(bible, c.query, c.flags, books);
            PlainHits expected = PlainSearch(bible, c.query, c.flags, books);
            // The sizes are compared first because they print as two numbers; the full comparison
            // below reports only true or false, not thousands of hits.
            EXPECT_EQ(hits.size(), expected.size())
                << folder << " '" << c.query << "' " << int(c.flags);
            EXPECT_TRUE(hits == expected) << folder << " '" << c.query << "' " << int(c.flags);
            // A string_view compares the characters; two plain char pointers would be compared by
            // address. With the parts flag, "p" is rightly found inside words, so that case is
            // left out.
            if (c.query == std::string_view("p") && !(c.flags & parts)) {
                EXPECT_TRUE(hits.empty()) << folder; // the verse marker is no text
            }
            if (c.query == std::string_view("i") && folder == std::string_view("kjv")) {
                // "<i>was</i>" in Genesis 1:2 is markup, not the word "I"
                EXPECT_FALSE(hits.empty());
                // A hit is a tuple of book, chapter and verse, so this one is Genesis 1:2.
                EXPECT_EQ(std::count(hits.begin(), hits.end(), std::make_tuple(1, 1, 2)), 0);
            }
        }
    }
}

// Book files unlike the bundled ones: markers that are no tags, every kind of
// line end, a word longer than the blocks the file is scanned in, a hit in the
// last bytes of a file without a final line end; in 8-bit text and in UTF-8.
TEST(SearchReference, SameHitsAsThePlainReadingOnUnusualBookFiles) {
    const std::uint8_t all = sfAllWords, any = sfAnyOrder, nocase = sfIgnoreCase,
                       parts = sfPartsOfWords, phrase = sfExactPhrase;
    const std::string longWord = "Antidisestablishmentarianismusvereinsgesetzbuch";
    // Verse 1:1 runs over a bare carriage return, so a phrase can cross a line end. The literal is
    // split after \xF1 because the "a" behind it is a hex digit and would be taken into the
    // escape.
    const std::string book = "Title\r#C 1\n#V 1 In the beginning God\rcreated\r#V 2 And " +
                             longWord + " was &amp; void\n\n#V 3 lo<i>ve</i> and\r\rLove\r\n" +
                             "#C 2\r\n#V 1 the " + longWord +
                             "\n#V 2 an end of Ma\xF1"
                             "ana END";
    // The hits are verses, not occurrences: "end" stands twice in 2:2 and counts once, while "and"
    // is found in 1:2 and 1:3. "void amp" finds nothing, as &amp; is a character reference and not
    // a word. The only capital V and the only capital C outside the title's reach stand in the
    // markers, which are not searched.
    struct {
        const char* query;
        std::uint8_t flags;
        size_t hits;
    } cases[] = {
        {"beginning created", all | any | nocase, 1},
        {"God created", phrase | nocase, 1},
        {longWord.c_str(), all, 2},
        {"establishment", parts | nocase, 2},
        {"love", all | nocase, 1},
        {"end", all | nocase, 1},
        {"END", all, 1},
        {"Ma\xC3\xB1"
         "ana",
         all | nocase, 1},
        {"and", all | nocase, 2},
        {"void amp", all | any, 0},
        {"V", parts, 0},
        {"C", all, 0},
    };
    for (const bool utf8 : {false, true}) {
        // Declared before the Bible, so the folder is destroyed after it.
        TempDir dir;
        dir.Write("m/lectorix.ini",
                  std::string("BibleName = Test\r\nChapterSign = #C\r\nVerseSign = #V\r\n") +
                      "BookQty = 1\r\nPathName = a.htm\r\nFullName = Book\r\n" +
                      "ShortName = Bk\r\nChapterQty = 2\r\n" +
                      (utf8 ? "Encoding = UTF-8\r\n" : ""));
        // The same book in both rounds: ñ is the byte F1 in code page 1252 and C3 B1 in UTF-8.
        dir.Write("m/a.htm", utf8 ? ToUtf8(book, 1252) : book);
        TBible bible;
        bible.LoadIniFile(dir.Path() + "m/lectorix.ini");
        TBookSet books;
        books.set();
        for (const auto& c : cases) {
            // The cases are written in UTF-8, but a query must be in the module's own encoding, so
            // it is converted for the 8-bit round.
            const std::string query = utf8 ? c.query : FromUtf8(c.query, 1252);
            const PlainHits hits = EngineSearch(bible, query, c.flags, books);
            EXPECT_EQ(hits, PlainSearch(bible, query, c.flags, books))
                << utf8 << " '" << c.query << "' " << int(c.flags);
            // The fixed count catches a mistake that both searches share, which comparing them
            // with each other cannot show.
            EXPECT_EQ(hits.size(), c.hits) << utf8 << " '" << c.query << "' " << int(c.flags);
        }
    }
}

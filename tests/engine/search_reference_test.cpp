// The search against a plain, literal reading of its rules on the bundled
// Bibles: both must give the same hits.
#include "plain_search.h"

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
        TBookSet books;
        books.set();
        for (const auto& c : cases) {
            const PlainHits hits = EngineSearch(bible, c.query, c.flags, books);
            PlainHits expected = PlainSearch(bible, c.query, c.flags, books);
            EXPECT_EQ(hits.size(), expected.size())
                << folder << " '" << c.query << "' " << int(c.flags);
            EXPECT_TRUE(hits == expected) << folder << " '" << c.query << "' " << int(c.flags);
            if (c.query == std::string_view("p") && !(c.flags & parts)) {
                EXPECT_TRUE(hits.empty()) << folder; // the verse marker is no text
            }
            if (c.query == std::string_view("i") && folder == std::string_view("kjv")) {
                // "<i>was</i>" in Genesis 1:2 is markup, not the word "I"
                EXPECT_FALSE(hits.empty());
                EXPECT_EQ(std::count(hits.begin(), hits.end(), std::make_tuple(1, 1, 2)), 0);
            }
        }
    }
}

// The search against a plain, literal reading of its rules on the bundled
// Bibles: every verse record is normalised and tested on its own, with no
// whole-book test and no shortcuts. Both must give the same hits.
#include "module/bible.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Hits = std::vector<std::tuple<int, int, int>>;

StringList WordsOf(std::string text) {
    StringList words;
    std::string word;
    while (!text.empty()) {
        CutFirstWord(text, word);
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

bool ReferenceMatch(const TBible& bible, std::string t, StringList items, std::uint8_t flags) {
    if (!(flags & sfPartsOfWords)) {
        for (char& c : t)
            c = static_cast<char>(bible.CharClass[static_cast<unsigned char>(c)]);
        if (bible.Bible) {
            t = Trim(t);
            std::string number;
            CutLeadingNumber(t, number);
        }
        t = " " + t + " ";
    }
    if (flags & sfIgnoreCase) {
        t = LowerCase(t, bible.TextCodePage());
        for (auto& item : items)
            item = LowerCase(item, bible.TextCodePage());
    }
    if (!(flags & sfAllWords)) {
        for (const auto& item : items)
            if (t.find(item) != std::string::npos)
                return true;
        return false;
    }
    size_t previous = 0;
    for (const auto& item : items) {
        size_t p = t.find(item);
        if (p == std::string::npos)
            return false;
        if (!(flags & sfAnyOrder) && p + 1 < previous)
            return false;
        previous = p + 1;
    }
    return true;
}

Hits ReferenceSearch(const TBible& bible, const std::string& query, std::uint8_t flags) {
    StringList items = (flags & sfExactPhrase) ? StringList{Trim(query)} : WordsOf(query);
    if (!(flags & sfPartsOfWords))
        for (auto& item : items)
            item = " " + item + " ";
    const bool strongPhrase = (flags & sfExactPhrase) && bible.StrongNumbers;
    StringList testItems = strongPhrase ? WordsOf(Trim(items.front())) : items;
    std::uint8_t verseFlags =
        strongPhrase
            ? static_cast<std::uint8_t>((flags & ~sfExactPhrase) | sfPartsOfWords | sfAnyOrder)
            : flags;
    Hits hits;
    for (int book = 1; book <= bible.BookQty; ++book) {
        StringList lines, records;
        ReadLines(bible.BookFilePath(book), lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            bool marker = lines[i].find(bible.ChapterSign) != std::string::npos ||
                          lines[i].find(bible.VerseSign) != std::string::npos;
            if (i == 0 || marker)
                records.push_back(lines[i]);
            else
                records.back() += " " + lines[i];
        }
        int chapter = 0, verse = 0;
        for (const auto& record : records) {
            if (record.find(bible.ChapterSign) != std::string::npos) {
                ++chapter;
                verse = 0;
            } else if (record.find(bible.VerseSign) != std::string::npos) {
                ++verse;
                if (chapter > 0 && ReferenceMatch(bible, record, testItems, verseFlags) &&
                    (!strongPhrase ||
                     ReferenceMatch(bible, DeleteStrongNumbers(record), items, flags)))
                    hits.emplace_back(book, chapter, verse);
            }
        }
    }
    return hits;
}

} // namespace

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
        {"zyzzogeton", all | nocase},
        {"LORD", all},
    };
    for (const char* folder : {"kjv", "web"}) {
        TBible bible;
        bible.LoadIniFile(LECTORIX_SOURCE_DIR "/library/" + std::string(folder) + "/lectorix.ini");
        Hits hits;
        bible.OnVerseFound = [&](TBible&, int, int book, int chapter, int verse, std::string_view) {
            if (chapter != 0)
                hits.emplace_back(book, chapter, verse);
        };
        TBookSet books;
        books.set();
        for (const auto& c : cases) {
            hits.clear();
            bible.Search(c.query, c.flags, books);
            Hits expected = ReferenceSearch(bible, c.query, c.flags);
            EXPECT_EQ(hits.size(), expected.size())
                << folder << " '" << c.query << "' " << int(c.flags);
            EXPECT_TRUE(hits == expected) << folder << " '" << c.query << "' " << int(c.flags);
        }
    }
}

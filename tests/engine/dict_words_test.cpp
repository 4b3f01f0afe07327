// The dictionary pane's engine: the merged word list and where typing lands in
// it, which dictionaries hold a word, and the dictionaries of a folder.
#include "reference/dict_folder.h"
#include "reference/dict_words.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TDict> Load(const TempDir& dir, const std::string& base, const std::string& name,
                            const DictArticles& articles) {
    auto dict = std::make_unique<TDict>();
    const std::string index = WriteDictionary(dir, base, name, articles);
    dict->LoadDictionary(index, ArticleFileFor(index));
    return dict;
}

DictArticles Words(std::initializer_list<const char*> words) {
    DictArticles articles;
    for (const char* word : words)
        articles.emplace_back(word, std::string("about ") + word);
    return articles;
}

TDicWordList ListOf(std::initializer_list<const char*> words) {
    TempDir dir;
    auto dict = Load(dir, "d", "D", Words(words));
    TDicWordList list;
    list.Fill({dict.get()});
    return list;
}

} // namespace

TEST(DicWordList, MergesSortsAndKeepsTheFormFirstMet) {
    TempDir dir;
    auto first = Load(dir, "a", "A", Words({"abel", "Zion", "Aaron", "aaron", ""}));
    auto second = Load(dir, "b", "B", Words({"ABEL", "Babel", "zion", "Cain"}));
    TDicWordList list;
    list.Fill({first.get(), second.get()});
    EXPECT_EQ(list.Words(), (StringList{"", "Aaron", "abel", "Babel", "Cain", "Zion"}));
    EXPECT_EQ(list.FirstLetterPosition('a'), 1);
    EXPECT_EQ(list.FirstLetterPosition('b'), 3);
    EXPECT_EQ(list.FirstLetterPosition('z'), 5);
    EXPECT_EQ(list.FirstLetterPosition('A'), -1); // the index holds lower-cased letters
    EXPECT_EQ(list.FirstLetterPosition('x'), -1);

    list.Fill({second.get()});
    EXPECT_EQ(list.Words(), (StringList{"ABEL", "Babel", "Cain", "zion"}));
    list.Fill({});
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.LocateDicWord("abel"), -1);
}

TEST(DicWordList, MergesCyrillicWordsWithoutRegardToCase) {
    TempDir dir;
    auto dict = Load(dir, "r", "R",
                     {{Cp1251("Яков"), "x"}, {Cp1251("авель"), "x"}, {Cp1251("АВЕЛЬ"), "x"}});
    TDicWordList list;
    list.Fill({dict.get()});
    EXPECT_EQ(list.Words(), (StringList{Cp1251("авель"), Cp1251("Яков")}));
    EXPECT_EQ(list.LocateDicWord(Cp1251("ЯК")), 1);
}

TEST(DicWordList, LocatesTheWordThatSharesTheLongestPrefix) {
    const TDicWordList list = ListOf({"Aaron", "Abaddon", "Abba", "Abel", "Babel", "Zion"});
    struct Case {
        const char* typed;
        int onEnter;  // LocateDicWord
        int onTyping; // LocateWhileTyping
    };
    const Case cases[] = {
        {"abel", 3, 3},    // the word itself, any case
        {"  ABEL ", 3, 0}, // Enter trims; typing does not (no word begins with a blank)
        {"ab", 1, 1},      // the first word with that prefix
        {"abc", 1, -1},    // nothing begins with it: Enter takes the nearest, typing keeps
        {"abez", 3, -1},   //
        {"aaronites", 0, -1}, {"xyz", 0, 0}, // no word with that first letter
        {"zi", 5, 5},                        // a prefix of the last word
        {"zionist", 5, -1},                  // longer than the last word
        {"   ", -1, 0},       {"", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.LocateDicWord(c.typed), c.onEnter) << '"' << c.typed << '"';
        EXPECT_EQ(list.LocateWhileTyping(c.typed), c.onTyping) << '"' << c.typed << '"';
    }
}

TEST(DicWordList, FoundInListsHoldersAndPrefersTheFilteredDictionary) {
    TempDir dir;
    TDictTable table;
    table.push_back(Load(dir, "a", "A", {{"grace", "A on grace"}, {"law", "A on law"}}));
    table.push_back(Load(dir, "b", "B", {{"Law", "B on law"}, {"empty", ""}}));
    table.push_back(Load(dir, "c", "C", {{"GRACE", "C on grace"}, {"law", "C on law"}}));
    table.push_back(Load(dir, "d", "A", {{"grace", "second A"}}));

    struct Case {
        const char* word;
        int filter;
        std::vector<int> holders;
        int selected;
    };
    const Case cases[] = {
        {"grace", 1, {0, 2, 3}, 0}, // B is chosen but does not hold it: the first
        {"grace", 2, {0, 2, 3}, 1}, {"law", 1, {0, 1, 2}, 1},
        {"law", -1, {0, 1, 2}, 0},  {"empty", 1, {}, -1}, // an empty article is no article
        {"mercy", -1, {}, -1},
    };
    for (const auto& c : cases) {
        const TFoundIn found = FindHoldingDictionaries(table, c.word, c.filter);
        EXPECT_EQ(found.Dictionaries, c.holders) << c.word << " " << c.filter;
        EXPECT_EQ(found.Selected, c.selected) << c.word << " " << c.filter;
    }
    // Two dictionaries of one name: the first answers.
    EXPECT_EQ(DictionaryNamed(table, "A"), table[0].get());
    EXPECT_EQ(DictionaryNamed(table, "a"), nullptr);
}

TEST(DictionaryFolder, LoadsIndexFilesInNameOrderUpToTheLimit) {
    TempDir dir;
    WriteDictionary(dir, "Dictionaries/b", "Second", Words({"x"}));
    WriteDictionary(dir, "Dictionaries/A", "First", Words({"y"}));
    dir.Write("Dictionaries/c.idx", CrLf({"No Articles", "z", "0"}));
    dir.Write("Dictionaries/d.idx", CrLf({"Bad", "z", "zero"}));
    dir.Write("Dictionaries/d.htm", "article");
    dir.Write("Dictionaries/e.txt", "not an index");
    WriteDictionary(dir, "Dictionaries/f", "Sixth", Words({"w"}));

    dir.Write("Dictionaries/g.idx", CrLf({"Only A Name"}));
    dir.Write("Dictionaries/g.htm", "article");

    TDictTable table;
    std::vector<std::string> seen, problems;
    EXPECT_TRUE(LoadDictionaryFolder(
        dir.Path() + "dictionaries", 10, table, [&](const TDict& d) { seen.push_back(d.Name()); },
        [&](const std::string& index, const std::string& why) {
            problems.push_back(index.substr(index.rfind('/') + 1) + ": " + why);
        }));
    // The ones without articles, without words or unreadable are left out, each
    // with what is wrong: none of them takes a place in the table.
    EXPECT_EQ(seen, (std::vector<std::string>{"First", "Second", "Sixth"}));
    ASSERT_EQ(table.size(), 3u);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].rfind("c.idx: no article file ", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("d.idx: the index cannot be read: ", 0), 0u) << problems[1];
    EXPECT_EQ(problems[2], "g.idx: the index holds no words");

    TDictTable limited;
    EXPECT_FALSE(LoadDictionaryFolder(dir.Path() + "Dictionaries", 2, limited));
    EXPECT_EQ(limited.size(), 2u);

    TDictTable none;
    EXPECT_TRUE(LoadDictionaryFolder(dir.Path() + "Missing", 10, none));
    EXPECT_TRUE(none.empty());
}

TEST(DictionaryFolder, RelatedMaterialComesFromEveryIndexOfThatName) {
    TempDir dir;
    WriteDictionary(dir, "Dictionaries/one", "Shared", Words({"x"}));
    dir.Write("Dictionaries/ONE.RHT", CrLf({"<a href=\"go x\">More</a>", "ignored"}));
    WriteDictionary(dir, "Dictionaries/two", "Shared", Words({"y"}));
    dir.Write("Dictionaries/two.rht", "Second line\n");
    WriteDictionary(dir, "Dictionaries/three", "Shared", Words({"z"})); // no .rht
    WriteDictionary(dir, "Dictionaries/four", "Other", Words({"w"}));
    dir.Write("Dictionaries/four.rht", "Not this one");

    EXPECT_EQ(RelatedMaterialLines(dir.Path() + "Dictionaries", "Shared"),
              (StringList{"<p><font size=-1><a href=\"go x\">More</a></font>",
                          "<p><font size=-1>Second line</font>"}));
    EXPECT_TRUE(RelatedMaterialLines(dir.Path() + "Dictionaries", "shared").empty());
}

TEST(DicWordList, AUtf8ListIsInFoldedOrderAndLocatesWordsInAnyCaseOrAccent) {
    TempDir dir;
    auto greek = std::make_unique<TDict>();
    const std::string index = WriteGreekHebrewDictionary(dir, "greek");
    ASSERT_TRUE(greek->LoadDictionary(index, ArticleFileFor(index)));
    auto cyrillic = Load(dir, "c", "C", Words({"\xC1\xEE\xE3", "Abel", "\xE1\xEE\xE3"})); // Бог, бог
    TDicWordList list;
    list.Fill({greek.get(), cyrillic.get()});
    EXPECT_EQ(list.CodePage(), kUtf8CodePage);
    // Latin, Greek, Cyrillic, Hebrew by folded letters; ἄρα and ἆρα, the same
    // letters, both kept, in the order of their accents.
    EXPECT_EQ(list.Words(), (StringList{"Abel", "Ἀβραάμ", "ἄρα", "ἆρα", "ἀρχή", "βλάβη", "θεός",
                                        "Λόγος", "Бог", "אֱלֹהִים", "בְּרֵאשִׁית"}));
    auto at = [&](std::string_view word) {
        return static_cast<int>(std::find(list.Words().begin(), list.Words().end(), word) -
                                list.Words().begin());
    };
    struct Case {
        std::string typed, word;
    };
    const Case located[] = {
        {"ΛΟΓΟΣ", "Λόγος"}, {"λογος", "Λόγος"},         {"ἆρα", "ἆρα"},         {"ΑΡΑ", "ἄρα"},
        {"ΆΡΑ", "ἄρα"},     {"λογ", "Λόγος"},           {"αρχαι", "ἀρχή"},      {"бог", "Бог"},
        {"אלהים", "אֱלֹהִים"}, {"בראשית", "בְּרֵאשִׁית"}, {"θεοσ", "θεός"},
    };
    for (const auto& c : located)
        EXPECT_EQ(list.LocateDicWord(c.typed), at(c.word)) << c.typed;
    const Case typing[] = {
        {"Θ", "θεός"}, {"ἀρ", "ἄρα"}, {"αρχ", "ἀρχή"}, {"בּ", "בְּרֵאשִׁית"}, {"Б", "Бог"},
    };
    for (const auto& c : typing)
        EXPECT_EQ(list.LocateWhileTyping(c.typed), at(c.word)) << c.typed;
    EXPECT_EQ(list.LocateWhileTyping("ж"), 0); // no word begins with it

    // A word of the list is found in the dictionaries that write it.
    TDictTable table;
    table.push_back(std::move(greek));
    table.push_back(std::move(cyrillic));
    EXPECT_EQ(FindHoldingDictionaries(table, "λογος", -1, kUtf8CodePage).Dictionaries,
              std::vector<int>{0});
    EXPECT_EQ(FindHoldingDictionaries(table, "Бог", -1, kUtf8CodePage).Dictionaries,
              std::vector<int>{1});
}

// Search in dictionaries: which articles match with each option, the walk over
// the chosen dictionaries (also damaged ones), and the result items.
#include "module/bible.h"
#include "reference/dict_search.h"
#include "test_support.h"
#include "text/errors.h"
#include "text/markup_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>

namespace {

// The case tables brace-initialise a std::uint8_t from expressions such as kDefault &
// ~sfIgnoreCase, which are computed in a wider integer type. Such narrowing compiles only for
// constant expressions whose value fits, so this must stay a compile-time constant.
constexpr std::uint8_t kDefault = sfAllWords | sfIgnoreCase; // all words, whole words, any case

// Sends the query down the same path as a user's search: cleaned first, then cut into items, then
// given to a matcher built for this one call. Article and query are both taken as bytes of
// Windows-1251, so non-ASCII text has to go through Cp1251 first.
bool Matches(std::string_view article, std::string_view query, std::uint8_t options) {
    TArticleMatcher matcher(DictionarySearchItems(PrepareSearchText(query), options), options,
                            WordCharTable(TBible::DefaultAlphabet), 1251);
    return matcher.Matches(article);
}

// One call of the Found event. The found member is the running count and starts at 1, while
// dictionary and entry are indexes from 0.
struct Hit {
    int found, dictionary, entry;
    std::string article;
    // Lets EXPECT_EQ compare whole vectors of hits, which checks their order and number as well as
    // their contents.
    bool operator==(const Hit&) const = default;
};

} // namespace

TEST(DictSearch, QueryIsCleanedAndCutIntoItems) {
    // The comma turns into a space, which next to the space already there makes two. The quotes,
    // the question mark and the semicolon stand at the ends, where nothing is left of them.
    EXPECT_EQ(PrepareSearchText("  \"Lord, my shepherd?\"; "), "Lord  my shepherd");
    EXPECT_EQ(PrepareSearchText(".,;?\""), "");
    // A whole-word item carries a space on either side, so the word's edges are part of what is
    // searched for; with sfPartsOfWords the item is the bare word. The double space yields no
    // empty item between the two words.
    EXPECT_EQ(DictionarySearchItems("Lord  my", kDefault), (StringList{" Lord ", " my "}));
    EXPECT_EQ(DictionarySearchItems("Lord  my", kDefault | sfPartsOfWords),
              (StringList{"Lord", "my"}));
    // A phrase is not cut: it stays one item, with its inner run of spaces as it came.
    EXPECT_EQ(DictionarySearchItems(" Lord  my ", sfExactPhrase), (StringList{" Lord  my "}));
    EXPECT_TRUE(DictionarySearchItems("   ", kDefault).empty());
}

TEST(DictSearch, ArticlesMatchOnTheirTextWithEveryOption) {
    // Holds the awkward spots the cases need: a word split by a tag (help), a reference that
    // separates two words (in, to), a last word with nothing after it, and a link whose attribute
    // repeats its visible text.
    const std::string article = "<p>The <b>Lord</b> is my shepherd; I shall not want.</p>\r\n"
                                "<a href=\"Ps 23:1\">Ps 23:1</a> &amp; <i>he</i>lp in&nbsp;to";
    struct Case {
        const char* query;
        std::uint8_t options;
        bool matches;
    };
    // Dropping sfAllWords turns "all words" into "any word", so "shepherd sheep" passes on its
    // first word alone. Word edges are needed only without sfPartsOfWords: "p" fails because Ps
    // and help merely contain it, while 23 passes because the colon ends a word.
    const Case cases[] = {
        {"lord", kDefault, true},
        {"Lord", kDefault & ~sfIgnoreCase, true},
        {"lord", kDefault & ~sfIgnoreCase, false},
        {"shepherd want", kDefault, true},
        {"want shepherd", kDefault, true}, // word order never matters
        {"shepherd sheep", kDefault, false},
        {"shepherd sheep", kDefault & ~sfAllWords, true},
        {"sheep goat", kDefault & ~sfAllWords, false},
        {"shep", kDefault, false},
        {"shep", kDefault | sfPartsOfWords, true},
        {"help", kDefault, true}, // an inline tag inside a word
        {"to", kDefault, true},   // the last word, after a reference
        {"my shepherd", sfExactPhrase | sfIgnoreCase, true},
        {"shepherd my", sfExactPhrase | sfIgnoreCase, false},
        {"LORD IS", sfExactPhrase | sfIgnoreCase, true},
        {"LORD IS", sfExactPhrase, false},
        {"23", kDefault, true},    // the text of a link
        {"href", kDefault, false}, // markup is not text
        {"href", kDefault | sfPartsOfWords, false},
        {"amp", kDefault | sfPartsOfWords, false},
        {"nbsp", kDefault | sfPartsOfWords, false},
        {"&", kDefault | sfPartsOfWords, true},
        {"p", kDefault, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Matches(article, c.query, c.options), c.matches)
            << c.query << " options " << int(c.options);

    // The second name begins with a reference, &#1041;, which is the capital letter Б, followed by
    // plain Windows-1251 bytes. It has to be decoded before words are compared.
    const std::string russian = Cp1251("<b>Слово</b> было у Бога &#1041;ога");
    EXPECT_TRUE(Matches(russian, Cp1251("бога слово"), kDefault));
    EXPECT_FALSE(Matches(russian, Cp1251("бог"), kDefault));
    // Both places have a capital Б, one as a byte and one as a reference, so with case respected
    // neither may match the lower-case query.
    EXPECT_FALSE(Matches(russian, Cp1251("бога"), kDefault & ~sfIgnoreCase));
}

TEST(DictSearch, MarkupFreeTextDecodesReferencesInTheCodePage) {
    // The br tag leaves a space but the B tag none, hence "a bc". The arrow has no byte in
    // Windows-1251 and &bogus; is unknown, so either becomes one space; with the three spaces
    // around them that makes the run of five. The decoded < and > are not read as a tag again, and
    // a lone < or & stays.
    EXPECT_EQ(
        MarkupFreeText("a<br>b<B>c</B> &lt;x&gt; &#1041;&#x416; &#8594; &bogus; a < b & c", 1251),
        "a bc <x> " + Cp1251("БЖ") + "     a < b & c");
    // Through a table, in the same pass: here upper case and every tag that
    // leaves a space.
    std::array<unsigned char, 256> upper{};
    // The table is indexed by the unsigned byte value, so it needs all 256 entries. Mapping the
    // space to an underscore makes visible which spaces went through the table, including those
    // that stand for a tag or a reference.
    for (int c = 0; c < 256; ++c)
        upper[static_cast<size_t>(c)] = static_cast<unsigned char>(
            c == ' ' ? '_' : std::toupper(static_cast<unsigned char>(c)));
    // Text already in the target must survive, since the function appends; the tilde would be lost
    // if it started afresh.
    std::string text = "~";
    AppendMarkupFreeText("a<br>b<B>c</B> &lt;x&gt; &#8594; &bogus; a < b & c", 1251, upper.data(),
                         text);
    EXPECT_EQ(text, "~A_BC_<X>_____A_<_B_&_C");
    // The reference takes up positions 3 to 7, so a cut at 5 would split it and moves back to 3.
    EXPECT_EQ(CutBeforeMarkup("abc&amp;def", 5), "abc");
    // A cut at 8 falls right behind the semicolon, so the reference is whole and is kept.
    EXPECT_EQ(CutBeforeMarkup("abc&amp;def", 8), "abc&amp;");
    EXPECT_EQ(CutBeforeMarkup("ab<i>cd</i>", 4), "ab");
    EXPECT_EQ(CutBeforeMarkup("abc", 5), "abc");
}

TEST(DictSearch, WalksTheChosenDictionariesAndReportsEachHit) {
    TempDir dir;
    TDictTable table;
    // The order of these calls fixes each dictionary's index in the table, the number that the
    // bits of TDictSet and the events refer to.
    auto add = [&](const std::string& base, const std::string& name, const DictArticles& a) {
        auto dict = std::make_unique<TDict>();
        const std::string index = WriteDictionary(dir, base, name, a);
        dict->LoadDictionary(index, ArticleFileFor(index));
        table.push_back(std::move(dict));
    };
    // The heading repeats the entry's word and is taken off on reading, which is why the first hit
    // below reports only "unmerited favour".
    add("a", "First", {{"Grace", "<h4>Grace</h4>unmerited favour"}, {"Law", "the law"}});
    add("b", "Second", {{"Mercy", "favour shown"}, {"Truth", "no"}, {"Love", "favour last"}});
    // Holds the word too but is left out of the first choice, so a walk that ignored the chosen
    // set would report a fourth hit.
    add("c", "Third", {{"Favour", "favour"}});

    std::vector<Hit> hits;
    // A dictionary of n articles adds n + 2 entries when read to its end: four for the two
    // articles of First, five for the three of Second.
    std::vector<int> progress;
    // Stopped is left unset for the first search, so the walk has to manage without that callback.
    TDictSearchEvents events;
    events.Progress = [&](int, int dictionary) { progress.push_back(dictionary); };
    events.Found = [&](int found, int dictionary, const std::string& article, int entry) {
        hits.push_back({found, dictionary, entry, article});
    };
    TDictSet chosen;
    chosen.set(0).set(1);
    const TWordCharTable words = WordCharTable(TBible::DefaultAlphabet);
    EXPECT_EQ(SearchDictionaries(table, chosen, "FAVOUR", kDefault, words, 1251, events), 3);
    EXPECT_EQ(hits, (std::vector<Hit>{{1, 0, 0, "unmerited favour"},
                                      {2, 1, 0, "favour shown"},
                                      {3, 1, 2, "favour last"}}));
    // Once before each dictionary and before each article it reads.
    EXPECT_EQ(progress, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1}));

    // Stopping keeps what was found so far.
    hits.clear();
    // The lambda looks at hits by reference, which is why the vector is emptied beforehand: the
    // count of two must come from this search. Without the stop there would be four hits, as the
    // third dictionary is now chosen as well.
    events.Stopped = [&] { return hits.size() == 2; };
    chosen.set();
    EXPECT_EQ(SearchDictionaries(table, chosen, "favour", kDefault, words, 1251, events), 2);

    events.Stopped = nullptr;
    progress.clear();
    // A blank query gives no items, so the search returns before it reports progress on any
    // dictionary.
    EXPECT_EQ(SearchDictionaries(table, chosen, "  ", kDefault, words, 1251, events), 0);
    EXPECT_TRUE(progress.empty());
}

TEST(DictSearch, DamagedArticlesArePassedOverNotTheRestOfTheDictionary) {
    TempDir dir;
    const std::string tooLong(TDict::MaxArticleSize + 1, 'x');
    // The pieces are 9, MaxArticleSize + 1, 10 and 8 bytes long. So "hit tail.." starts at 9 plus
    // the long article's length, "hit back" 10 bytes later at 19 plus that length, and htm.size()
    // is where the entry named end begins, with nothing left to read.
    const std::string htm = "hit first" + tooLong + "hit tail..hit back";
    const auto at = [&](size_t offset) { return std::to_string(offset); };
    // An empty article (same offset as the next), one too long, then readable
    // ones, then offsets at and past the end of the file.
    const std::string index =
        dir.Write("d.idx", CrLf({"Damaged", "empty", "0", "first", "0", "long", "9", "tail",
                                 at(9 + tooLong.size()), "back", at(19 + tooLong.size()), "end",
                                 at(htm.size()), "beyond", "999999"}));
    dir.Write("d.htm", htm);
    TDictTable table;
    auto add = [&](const std::string& indexFile) {
        table.push_back(std::make_unique<TDict>());
        table.back()->LoadDictionary(indexFile, ArticleFileFor(indexFile));
    };
    add(index);
    add(WriteDictionary(dir, "gone", "Gone", {{"hit", "hit"}}));
    // The file must go only after loading, since LoadDictionary refuses an index without its
    // article file. What remains is a dictionary with its headwords in memory and no text to read,
    // which the walk must step over to reach Fine.
    std::remove((dir.Path() + "gone.htm").c_str()); // its article file is gone
    add(WriteDictionary(dir, "fine", "Fine", {{"hit", "hit"}}));

    std::vector<std::string> words;
    TDictSearchEvents events;
    // Names the hit by looking up both indexes in the table, so a wrong entry number after a
    // skipped article shows up as a wrong headword.
    events.Found = [&](int, int dictionary, const std::string&, int entry) {
        const TDict& dict = *table[static_cast<size_t>(dictionary)];
        words.push_back(dict.Name() + ":" + dict.Words()[static_cast<size_t>(entry)].word);
    };
    TDictSet all;
    all.set();
    // Three hits come from Damaged, on both sides of the article that is too long, and one from
    // Fine. A walk that gave up at the first unreadable article would return fewer.
    EXPECT_EQ(SearchDictionaries(table, all, "hit", kDefault,
                                 WordCharTable(TBible::DefaultAlphabet), 1251, events),
              4);
    EXPECT_EQ(words, (std::vector<std::string>{"Damaged:first", "Damaged:tail", "Damaged:back",
                                               "Fine:hit"}));
}

TEST(DictSearch, ResultItemLinksTheWordAndMarksOnlyText) {
    TResultItemStyle style;
    style.FontName = "Serif";
    // The word occurs in the href as well as in the visible text. Marking it inside the attribute
    // would break the link, so only the second place gets the mark.
    style.SearchWords = {"Ex"};
    EXPECT_EQ(DictionaryResultItem("See <a href=\"Ex 6:1\">Ex 6:1</a>", 2, "AARON", "Nave", style),
              "<font face=\"Serif\"><a href=\"showword 2 AARON\">AARON</a><small><i> (Nave)</i>"
              "</small><br> See <a href=\"Ex 6:1\"><*>Ex</*> 6:1</a></font><br><br><p "
              "style=\"margin:0\">");

    // A whole-word search marks whole words only.
    style.SearchWords = {"god"};
    // WholeWords is optional: while it holds a table, a match counts only between word edges, and
    // without one parts of words are marked too.
    style.WholeWords = WordCharTable(TBible::DefaultAlphabet);
    EXPECT_EQ(DictionaryResultItem("God and godliness", 0, "w", "D", style),
              "<font face=\"Serif\"><a href=\"showword 0 w\">w</a><small><i> (D)</i></small><br> "
              "<*>God</*> and godliness</font><br><br><p style=\"margin:0\">");
    style.WholeWords.reset();

    // Cut: the text without tags, no longer than CutLength, then "...".
    style.Cut = true;
    style.CutLength = 12;
    style.SearchWords = {"lord"};
    // Without its tags the text is "The Lord &amp; his people". Twelve bytes would end inside the
    // reference, which starts at position 9, so the cut moves back to there and leaves "The Lord "
    // with its space. In the link the quotes of the headword become &quot;, as they would
    // otherwise end the attribute.
    EXPECT_EQ(
        DictionaryResultItem("<b>The Lord</b> &amp; his people", 0, "say \"x\"", "D", style),
        "<font face=\"Serif\"><a href=\"showword 0 say &quot;x&quot;\">say \"x\"</a>"
        "<small><i> (D)</i></small><br> The <*>Lord</*> </font>...<br><br><p style=\"margin:0\">");
    // A short article is kept whole; the cut length is at least 3.
    style.CutLength = 0;
    // A length of 0 is raised to 3, which the three letters just fill, so nothing is cut and no
    // dots follow.
    EXPECT_EQ(DictionaryResultItem("abc", 0, "w", "D", style),
              "<font face=\"Serif\"><a href=\"showword 0 w\">w</a><small><i> (D)</i></small><br> "
              "abc</font><br><br><p style=\"margin:0\">");
    style.CaseSensitive = true;
    // Cut and the length of 0 still apply. Four letters exceed the minimum of three, so "Lor"
    // remains and the dots follow the closed font tag.
    EXPECT_EQ(DictionaryResultItem("<i>Lord</i>", 0, "w", "D", style),
              "<font face=\"Serif\"><a href=\"showword 0 w\">w</a><small><i> (D)</i></small><br> "
              "Lor</font>...<br><br><p style=\"margin:0\">");
}

TEST(DictSearch, EachDictionaryIsSearchedInTheCodePageOfItsArticles) {
    // The same bytes read "'elôhîym" in Windows-1252 and "'elфhоym" in 1251:
    // the declared lexicon answers the one, the undeclared dictionary the other.
    const std::string bytes = Cp1252("<b>'elôhîym</b> plural of 0433; the &#194;lmighty");
    TempDir dir;
    TDictTable table;
    // ASSERT_TRUE returns from the function it stands in, so this lambda has to return void, and a
    // failure leaves only the lambda, not the test.
    auto add = [&](const std::string& base, std::string_view head) {
        auto dict = std::make_unique<TDict>();
        const std::string index = WriteDictionary(dir, base, base, {{"00430", bytes}}, head);
        ASSERT_TRUE(dict->LoadDictionary(index, ArticleFileFor(index)));
        table.push_back(std::move(dict));
    };
    add("western", CodePageDeclaration(1252));
    add("system", "");
    ASSERT_EQ(table[0]->CodePage(), 1252);
    ASSERT_EQ(table[1]->CodePage(), 1251);

    // Gives the indexes of the dictionaries with a hit, in table order. Each dictionary has a
    // single article, so an index appears at most once.
    auto found = [&](std::string_view query, std::uint8_t options, int codePage) {
        std::vector<int> in;
        TDictSearchEvents events;
        events.Found = [&](int, int dictionary, const std::string&, int) {
            in.push_back(dictionary);
        };
        TDictSet all;
        all.set();
        // The code page passed here is that of the query. The articles are read in the code page
        // of their own dictionary, so the query has to be rewritten for each one.
        SearchDictionaries(table, all, query, options, WordCharTable(TBible::DefaultAlphabet),
                           codePage, events);
        return in;
    };
    struct Case {
        std::string query;
        std::uint8_t options;
        std::vector<int> in;
    };
    // The bytes F4 and EE are ô and î in Windows-1252 but ф and о in Windows-1251, which is why
    // the same article answers two different spellings.
    const Case cases[] = {
        {"elôhîym", kDefault | sfPartsOfWords, {0}},
        {"ELÔHÎYM", kDefault | sfPartsOfWords, {0}}, // case folded by Windows-1252
        {"elфhоym", kDefault | sfPartsOfWords, {1}},
        // A character reference: 1252 writes the letter, 1251 can only hold
        // it as the reference, which is found all the same.
        {"Âlmighty", kDefault, {0, 1}},
        {"elôhîym plural", kDefault | sfPartsOfWords, {0}},
        // A word that a code page cannot write is in none of its articles
        // but as references.
        {"elôhîym 0433", sfIgnoreCase | sfPartsOfWords, {0, 1}},
        {"elфhоym plural", kDefault | sfPartsOfWords, {1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.query, c.options, kUtf8CodePage), c.in) << c.query;
    // Text in a code page of its own is read in it.
    EXPECT_EQ(found(Cp1252("elôhîym"), kDefault | sfPartsOfWords, 1252), std::vector<int>{0});
    EXPECT_EQ(found(Cp1251("elфhоym"), kDefault | sfPartsOfWords, 1251), std::vector<int>{1});
}

TEST(DictSearch, AResultItemOfAnotherCodePageIsWrittenInThePagesCodePage) {
    TResultItemStyle style;
    style.FontName = "Serif";
    style.SearchWords = {"elôhîym"};
    style.WordsCodePage = kUtf8CodePage;
    style.PageCodePage = 1251;
    // The article is in Windows-1252, the search word in UTF-8 and the page in Windows-1251. The
    // word is found in the article's code page; on the page ô and î have no byte, so they come out
    // as &#244; and &#238;, inside the mark. The dictionary's name is passed in the page's code
    // page already.
    EXPECT_EQ(DictionaryResultItem(Cp1252("<b>'elôhîym</b> God"), 0, "00430", Cp1251("Словарь"),
                                   style, 1252),
              "<font face=\"Serif\"><a href=\"showword 0 00430\">00430</a><small><i> (" +
                  Cp1251("Словарь") +
                  ")</i></small><br> <b>'<*>el&#244;h&#238;ym</*></b> God</font><br><br><p "
                  "style=\"margin:0\">");
    // Case is folded in the article's code page: Windows-1251 would take the
    // Arabic letters hamza and lam for the two cases of one letter.
    style.SearchWords = {"ل"};
    // In Windows-1256 hamza is byte C1 and lam is E1, the bytes of Б and б in Windows-1251.
    // Folding by the wrong table would mark both letters.
    EXPECT_EQ(DictionaryResultItem(FromUtf8("ء ل", 1256), 0, "w", "D", style, 1256),
              "<font face=\"Serif\"><a href=\"showword 0 w\">w</a><small><i> (D)</i></small><br> "
              "&#1569; <*>&#1604;</*></font><br><br><p style=\"margin:0\">");
    // A word the article's code page cannot write is not marked.
    style.SearchWords = {"Слово", "God"};
    EXPECT_EQ(DictionaryResultItem("God", 0, "w", "D", style, 1252),
              "<font face=\"Serif\"><a href=\"showword 0 w\">w</a><small><i> (D)</i></small><br> "
              "<*>God</*></font><br><br><p style=\"margin:0\">");
}

TEST(DictSearch, TheShowWordCommandKeepsAHeadwordOfSeveralWords) {
    struct Case {
        std::string command;
        int dictionary;
        std::string word;
    };
    // This reads back the links that DictionaryResultItem writes. The number ends at the first
    // space after it and the rest is the headword, inner spaces included and the trailing one
    // dropped. A bare command stands for dictionary 1 with no word.
    const Case cases[] = {
        {"showword 0 CESAREA PHILIPPI", 0, "CESAREA PHILIPPI"},
        {"showword 2 CHILDREN OF GOD", 2, "CHILDREN OF GOD"},
        {"showword 1 grace", 1, "grace"},
        {"showword 1 BURNING BUSH ", 1, "BURNING BUSH"},
        {"showword 3", 3, ""},
        {"showword", 1, ""},
    };
    for (const auto& c : cases) {
        const TShowWordCommand read = ReadShowWordCommand(c.command);
        EXPECT_EQ(read.Dictionary, c.dictionary) << c.command;
        EXPECT_EQ(read.Word, c.word) << c.command;
    }
    // A dictionary that is not a number is an error; it does not fall back to 1 as a missing one
    // does.
    EXPECT_THROW(ReadShowWordCommand("showword one grace"), EConvertError);
}

TEST(DictSearch, GreekAndHebrewAreFoundByUnicodeRulesWithAndWithoutAccents) {
    // The UTF-8 dictionary, and a lexicon of the system code page that holds
    // its Greek and Hebrew words as character references (λόγος, אֱלֹהִים).
    TempDir dir;
    TDictTable table;
    table.push_back(std::make_unique<TDict>());
    const std::string greek = WriteGreekHebrewDictionary(dir, "greek");
    ASSERT_TRUE(table.back()->LoadDictionary(greek, ArticleFileFor(greek)));
    table.push_back(std::make_unique<TDict>());
    // The first article mixes references for the Greek with plain Windows-1251 bytes for the
    // Russian word, so the query that asks for both must match across the two ways of writing.
    const std::string lexicon = WriteDictionary(
        dir, "strong", "Strong",
        {{"03056", "<h4>03056</h4>&#955;&#972;&#947;&#959;&#962; <b>logos</b>; "
                   "\xF1\xEB\xEE\xE2\xEE"}, // слово
         {"0430", "&#1488;&#1457;&#1500;&#1465;&#1492;&#1460;&#1497;&#1501; <b>'elohiym</b>"}});
    ASSERT_TRUE(table.back()->LoadDictionary(lexicon, ArticleFileFor(lexicon)));

    // Reports hits as "index:headword", for example "1:03056", so that equal words in the two
    // dictionaries stay apart.
    auto found = [&](std::string_view query, std::uint8_t options) {
        std::vector<std::string> in;
        TDictSearchEvents events;
        events.Found = [&](int, int dictionary, const std::string&, int entry) {
            in.push_back(std::to_string(dictionary) + ":" +
                         table[static_cast<size_t>(dictionary)]->Words()[entry].word);
        };
        TDictSet all;
        all.set();
        SearchDictionaries(table, all, PrepareSearchText(query), options,
                           WordCharTable(TBible::DefaultAlphabet), kUtf8CodePage, events);
        return in;
    };
    constexpr std::uint8_t kBare = kDefault | sfIgnoreAccents;
    struct Case {
        std::string query;
        std::uint8_t options;
        std::vector<std::string> in;
    };
    // Only article text is searched, so a headword alone gives no hit: "αρα" finds ἆρα, whose
    // article repeats the word. The capital Σ has two small forms, σ and ς, which must fold to the
    // same letter for ΛΌΓΟΣ to equal λόγος. Ignoring accents drops marks but never letters, so
    // θεοῦ still differs from θεός.
    const Case cases[] = {
        {"λόγος", kDefault, {"0:Λόγος", "0:θεός", "1:03056"}},
        {"ΛΌΓΟΣ", kDefault, {"0:Λόγος", "0:θεός", "1:03056"}}, // final sigma folded
        {"ΛΌΓΟΣ", sfAllWords, {}},                               // case respected
        {"λογος", kDefault, {}},
        {"λογος", kBare, {"0:Λόγος", "0:θεός", "1:03056"}},
        {"ΛΟΓΟΣ ΘΕΟΣ", kBare, {"0:θεός"}}, // θεοῦ is another word
        {"αρχη", kBare, {"0:ἀρχή"}}, // ἀρχῇ: the iota subscript is a mark
        {"ἀρχῇ", kDefault, {"0:ἀρχή"}},
        {"ἀρχ", kDefault, {}},
        {"ἀρχ", kDefault | sfPartsOfWords, {"0:ἀρχή"}},
        {"ἆρα γε", kDefault | sfExactPhrase, {"0:ἆρα"}},
        {"αρα", kBare, {"0:ἆρα"}}, // the word, not the headword
        {"אלהים", kDefault, {}},
        {"אלהים", kBare, {"1:0430"}},
        {"אֱלֹהִים", kDefault, {"1:0430"}},
        {"אלוה", kBare, {"0:אֱלֹהִים"}},
        {"слово λόγος", kDefault, {"1:03056"}}, // in its code page and in references
        {"слово", kDefault, {"1:03056"}},
        {"done", kDefault, {"0:βλάβη"}}, // bytes that are no UTF-8 around it
    };
    for (const auto& c : cases)
        EXPECT_EQ(found(c.query, c.options), c.in) << c.query << " " << int(c.options);
}

// The hits kept as found give the items DictionaryResultItem makes of each,
// its search words written in the code page of its own dictionary.
TEST(DictSearch, HitsKeptAsFoundGiveTheItemsOfTheirArticles) {
    TResultItemStyle style;
    style.FontName = "Serif";
    style.SearchWords = {"elôhîym", "God"};
    style.WordsCodePage = kUtf8CodePage;
    style.PageCodePage = 1251;
    // Hides the Hit of the enclosing namespace: this one holds what goes into the list, not what a
    // search reported.
    struct Hit {
        int dictionary;
        std::string word, name, article;
        int codePage;
    };
    // The order alternates between code pages, so search words prepared for one dictionary must
    // not be reused for the next. The last article is empty and still has to give an item.
    const Hit hits[] = {
        {0, "00430", Cp1251("Словарь"), Cp1252("<b>'elôhîym</b> God"), 1252},
        {2, "GOD", "Nave", "See <a href=\"Ex 6:1\">God</a> &amp; gods", 1251},
        {0, "ELOHIM", Cp1251("Словарь"), Cp1252("God 'elôhîym"), 1252},
        {2, "EMPTY", "Nave", "", 1251},
    };
    TArticleHits list(style);
    for (const Hit& hit : hits)
        list.Add(hit.dictionary, hit.word, hit.name, hit.article, hit.codePage);
    // Must stop the test on failure, as the loop below indexes the list by the size of the array.
    ASSERT_EQ(list.Count(), std::size(hits));
    for (size_t i = 0; i < std::size(hits); ++i) {
        const Hit& hit = hits[i];
        EXPECT_EQ(list.Item(i), DictionaryResultItem(hit.article, hit.dictionary, hit.word,
                                                     hit.name, style, hit.codePage))
            << hit.word;
    }
    // The loop only compares two ways of making an item, which could agree on an unmarked one.
    // This pins down that the word really is marked.
    EXPECT_NE(list.Item(0).find("<*>el&#244;h&#238;ym</*>"), std::string::npos) << list.Item(0);
}

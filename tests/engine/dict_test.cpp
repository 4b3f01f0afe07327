/*
 * Checks TDict from loading an index with its article file to handing out the texts. Articles are
 * reached in two ways: GetArticle looks up a headword, while BeginReading followed by
 * ReadNextArticle walks on in index order until it returns false. Both cut an article at the
 * offset of the next entry, so many tests turn on damaged offsets, the size limit and what a
 * failed call leaves behind. The later tests cover code pages: the one the article file declares,
 * the one of the index, and how a typed word is converted between them.
 */
#include "reference/dict.h"
#include "test_support.h"
#include "text/errors.h"
#include "text/codepage.h"
#include "text/files.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Articles = DictArticles;

// The base name is always "words", so a second call in the same directory would overwrite the
// first dictionary.
std::string WriteDict(const TempDir& dir, const std::string& name, const Articles& articles) {
    return WriteDictionary(dir, "words", name, articles);
}

struct LoadedDict {
    // Declared before the dictionary so that it is destroyed after it: the files must outlast the
    // object that reads them.
    TempDir dir;
    TDict dict;
    explicit LoadedDict(const Articles& articles, const std::string& name = "Test Lexicon") {
        std::string index = WriteDict(dir, name, articles);
        // An ASSERT macro returns from its function and so cannot be used in a constructor; a
        // failed load is recorded and the test goes on.
        EXPECT_TRUE(dict.LoadDictionary(index, ArticleFileFor(index)));
    }
};

// Reads on from wherever BeginReading was called, so without that call the result is empty. The
// loop ends on the return value and not on an empty text, so an article that is only a heading
// still counts.
std::vector<std::string> ReadAll(TDict& dict) {
    std::vector<std::string> result;
    std::string article;
    while (dict.ReadNextArticle(article))
        result.push_back(article);
    return result;
}

} // namespace

TEST(Dict, LoadsIndexInFileOrderAndCutsArticlesAtTheNextOffset) {
    // The length is given because the literal contains a zero byte, at which the plain constructor
    // would stop: 4 + 1 + 4 = 9.
    const std::string withZero("zero\0byte", 9);
    LoadedDict d({{"Zeta", "<p>last letter</p>"},
                  {"Alpha", "<p>first</p>\r\n"},
                  {"Binary", withZero},
                  {"Omega", "runs to the end"}});
    EXPECT_EQ(d.dict.Name(), "Test Lexicon");
    ASSERT_EQ(d.dict.Words().size(), 4u);
    EXPECT_EQ(d.dict.Words()[0].word, "Zeta");
    EXPECT_EQ(d.dict.Words()[0].offset, 0);
    EXPECT_EQ(d.dict.Words()[1].word, "Alpha");
    // The first article is 18 bytes long, 3 + 11 + 4, and the offsets count from the start of the
    // article file.
    EXPECT_EQ(d.dict.Words()[1].offset, 18);

    EXPECT_EQ(d.dict.GetArticle("Zeta"), "<p>last letter</p>");
    EXPECT_EQ(d.dict.GetArticle("ALPHA"), "<p>first</p>\r\n");
    EXPECT_EQ(d.dict.GetArticle("binary"), withZero);
    // The last entry has no following offset, so its article ends with the file.
    EXPECT_EQ(d.dict.GetArticle("Omega"), "runs to the end");
    // An unknown word gives the same empty string as an empty article, so a caller cannot tell the
    // two apart from this result.
    EXPECT_EQ(d.dict.GetArticle("Beta"), "");
    EXPECT_EQ(d.dict.GetArticle(""), "");
}

TEST(Dict, IndexLinesAreTakenInPairsAfterTheName) {
    struct Case {
        const char* label;
        std::string index;
        bool loaded;
        std::string name;
        std::vector<std::string> words;
    };
    // The first line is the name and then come pairs of word and offset. A word without an offset
    // is dropped, and an index without a single pair counts as not loaded although its name has
    // been taken over. Spaces and even an empty word are kept, since lookup compares the word as
    // it stands.
    const Case cases[] = {
        {"empty file", "", false, "", {}},
        {"name only", CrLf({"Only A Name"}), false, "Only A Name", {}},
        {"unpaired last word", CrLf({"N", "one", "0", "two"}), true, "N", {"one"}},
        {"words kept untrimmed",
         CrLf({"N", " two words ", "0", "", "3"}),
         true,
         "N",
         {" two words ", ""}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // The article file exists in every case, so a refusal can only come from the index.
        dir.Write("d.htm", "abcdef");
        TDict dict;
        EXPECT_EQ(dict.LoadDictionary(dir.Write("d.idx", c.index), dir.Path() + "d.htm"), c.loaded)
            << c.label;
        EXPECT_EQ(dict.Name(), c.name) << c.label;
        std::vector<std::string> words;
        for (const auto& e : dict.Words())
            words.push_back(e.word);
        EXPECT_EQ(words, c.words) << c.label;
    }
}

TEST(Dict, MalformedOffsetThrows) {
    TempDir dir;
    dir.Write("d.htm", "abc");
    TDict dict;
    // The first pair is sound. One bad offset further on is enough to make the load throw, whereas
    // a missing file only makes it return false.
    std::string index = dir.Write("d.idx", CrLf({"N", "one", "0", "two", "1x"}));
    EXPECT_THROW(dict.LoadDictionary(index, dir.Path() + "d.htm"), EConvertError);
}

TEST(Dict, MissingFileLeavesTheLoadedDictionaryAlone) {
    LoadedDict d(Articles{{"one", "first"}, {"two", "second"}});
    const std::string index = d.dict.IndexFile();
    const std::string articles = d.dict.ArticleFile();

    TempDir other;
    // A sound index whose article file does not exist; the next call tries the reverse, a missing
    // index with an article file that is there. Neither attempt may replace any part of what is
    // loaded.
    std::string otherIndex = other.Write("other.idx", CrLf({"Other", "x", "0"}));
    EXPECT_FALSE(d.dict.LoadDictionary(otherIndex, other.Path() + "other.htm"));
    EXPECT_FALSE(d.dict.LoadDictionary(other.Path() + "none.idx", articles));

    EXPECT_EQ(d.dict.IndexFile(), index);
    EXPECT_EQ(d.dict.ArticleFile(), articles);
    EXPECT_EQ(d.dict.Name(), "Test Lexicon");
    ASSERT_EQ(d.dict.Words().size(), 2u);
    EXPECT_EQ(d.dict.GetArticle("two"), "second");
}

TEST(Dict, FilesAreFoundWhateverTheCaseOfTheirNames) {
    TempDir dir;
    WriteDict(dir, "N", {{"one", "first"}});
    TDict dict;
    // The files are named words.idx and words.htm, so on a case-sensitive file system the names
    // must be matched against the directory. Lookup and sequential reading both have to find the
    // article file this way.
    ASSERT_TRUE(dict.LoadDictionary(dir.Path() + "WORDS.IDX", dir.Path() + "Words.Htm"));
    EXPECT_EQ(dict.GetArticle("one"), "first");
    ASSERT_TRUE(dict.BeginReading(0));
    EXPECT_EQ(ReadAll(dict), std::vector<std::string>{"first"});
}

TEST(Dict, HeadingIsRemovedOnlyForTheExactWord) {
    // The heading goes only if the article starts with it, character for character: Abel has
    // another name in it, Adam a space in front. Eve consists of nothing but the heading, so an
    // empty text remains.
    LoadedDict d({{"Aaron", "<h4>Aaron</h4>brother of Moses"},
                  {"Abel", "<h4>Cain</h4>second son"},
                  {"Adam", " <h4>Adam</h4>first man"},
                  {"Eve", "<h4>Eve</h4>"}});
    EXPECT_EQ(d.dict.GetArticle("Aaron"), "brother of Moses");
    // Lookup ignores case, but the heading is compared with the word as typed, so "aaron" finds
    // the article and leaves its heading in place.
    EXPECT_EQ(d.dict.GetArticle("aaron"), "<h4>Aaron</h4>brother of Moses");
    EXPECT_EQ(d.dict.GetArticle("Abel"), "<h4>Cain</h4>second son");
    EXPECT_EQ(d.dict.GetArticle("Adam"), " <h4>Adam</h4>first man");
    EXPECT_EQ(d.dict.GetArticle("Eve"), "");

    // The reader uses each entry's own word.
    ASSERT_TRUE(d.dict.BeginReading(0));
    EXPECT_EQ(ReadAll(d.dict),
              (std::vector<std::string>{"brother of Moses", "<h4>Cain</h4>second son",
                                        " <h4>Adam</h4>first man", ""}));
}

TEST(Dict, CyrillicWordsMatchWithoutRegardToCase) {
    LoadedDict d({{Cp1251("АРОН"), Cp1251("брат Моисея")}, {Cp1251("Ёлка"), "tree"}},
                 Cp1251("Словарь"));
    EXPECT_EQ(d.dict.Name(), Cp1251("Словарь"));
    EXPECT_EQ(d.dict.GetArticle(Cp1251("арон")), Cp1251("брат Моисея"));
    // In Windows-1251 Ё and ё lie outside the main alphabet and 16 bytes apart, where the other
    // Russian letters are 32 apart, so a fixed shift would miss them.
    EXPECT_EQ(d.dict.GetArticle(Cp1251("ёЛКА")), "tree");
}

TEST(Dict, ArticlesLongerThanTheLimitAreNeverRead) {
    const std::string atLimit(TDict::MaxArticleSize, 'a');
    const std::string overLimit(TDict::MaxArticleSize + 1, 'b');
    // The limit itself is still allowed and one byte more is not. The two long articles stand in
    // the middle and at the end, because the length comes from the next offset in one case and
    // from the size of the file in the other.
    LoadedDict d({{"fits", atLimit}, {"big", overLimit}, {"after", "small"}, {"last", overLimit}});
    EXPECT_EQ(d.dict.GetArticle("fits"), atLimit);
    EXPECT_EQ(d.dict.GetArticle("big"), "");
    EXPECT_EQ(d.dict.GetArticle("last"), "");
    EXPECT_EQ(d.dict.GetArticle("after"), "small");

    // The length of the first article is checked on beginning, so the reader is not even opened on
    // one that is too long.
    EXPECT_FALSE(d.dict.BeginReading(1));
    EXPECT_FALSE(d.dict.BeginReading(3));

    // Reading on into a long article closes the reader for good.
    ASSERT_TRUE(d.dict.BeginReading(0));
    std::string article;
    ASSERT_TRUE(d.dict.ReadNextArticle(article));
    EXPECT_EQ(article, atLimit);
    EXPECT_FALSE(d.dict.ReadNextArticle(article));
    EXPECT_FALSE(d.dict.ReadNextArticle(article));
    // A failed read leaves the caller's string untouched, so it still holds the previous article.
    EXPECT_EQ(article, atLimit);
}

TEST(Dict, OffsetsThatDoNotFitTheFileGiveShortOrEmptyArticles) {
    TempDir dir;
    dir.Write("d.htm", "0123456789");
    // The file has 10 bytes. "beyond" asks for 50 bytes from position 50 and finds none, "same"
    // has 100 - 100 = 0, "back" has 0 - 100 = -100, and "last" runs from 0 to the end of the file.
    std::string index = dir.Write("d.idx", CrLf({"N", "short", "4", "beyond", "50", "same", "100",
                                                 "back", "100", "last", "0"}));
    TDict dict;
    ASSERT_TRUE(dict.LoadDictionary(index, dir.Path() + "d.htm"));
    EXPECT_EQ(dict.GetArticle("short"), "456789"); // asks for 46 bytes, gets 6
    EXPECT_EQ(dict.GetArticle("beyond"), "");      // nothing there to read
    EXPECT_EQ(dict.GetArticle("same"), "");        // length 0
    EXPECT_EQ(dict.GetArticle("back"), "");        // negative length
    EXPECT_EQ(dict.GetArticle("last"), "0123456789");

    std::string article = "kept";
    // Unlike an article that is too long, these pass BeginReading and fail only at the read.
    for (int entry : {1, 2}) {
        ASSERT_TRUE(dict.BeginReading(entry)) << entry;
        EXPECT_FALSE(dict.ReadNextArticle(article)) << entry;
        EXPECT_EQ(article, "kept");
    }
    // There are five entries, so 5 is the first index past the end.
    EXPECT_FALSE(dict.BeginReading(5));
    EXPECT_FALSE(dict.BeginReading(-1));
}

TEST(Dict, DuplicateWordsFindTheFirstButAreAllRead) {
    LoadedDict d({{"word", "first"}, {"WORD", "second"}, {"other", "third"}});
    // Both spellings match without regard to case, and the earlier entry in the index wins.
    EXPECT_EQ(d.dict.GetArticle("Word"), "first");
    ASSERT_TRUE(d.dict.BeginReading(0));
    EXPECT_EQ(ReadAll(d.dict), (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Dict, SequentialReadingStopsAtTheEndAndCanStartAgain) {
    LoadedDict d({{"a", "one"}, {"b", "two"}, {"c", "three"}});
    std::string article;
    // Reading without BeginReading is no error; it returns false just as the end of the dictionary
    // does.
    EXPECT_FALSE(d.dict.ReadNextArticle(article)); // not begun

    ASSERT_TRUE(d.dict.BeginReading(0));
    EXPECT_EQ(ReadAll(d.dict), (std::vector<std::string>{"one", "two", "three"}));

    ASSERT_TRUE(d.dict.BeginReading(1));
    ASSERT_TRUE(d.dict.ReadNextArticle(article));
    EXPECT_EQ(article, "two");
    d.dict.EndReading();
    EXPECT_FALSE(d.dict.ReadNextArticle(article));
    // EndReading may be called again when nothing is open.
    d.dict.EndReading();

    // The reader ran to its end further up or was closed; either way a new BeginReading is all it
    // takes to start at any entry.
    ASSERT_TRUE(d.dict.BeginReading(2));
    EXPECT_EQ(ReadAll(d.dict), std::vector<std::string>{"three"});
    // Beginning again while open starts over at the new entry.
    ASSERT_TRUE(d.dict.BeginReading(1));
    ASSERT_TRUE(d.dict.BeginReading(0));
    EXPECT_EQ(ReadAll(d.dict), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(Dict, ArticleFileSitsBesideTheIndex) {
    EXPECT_EQ(ArticleFileFor("library/Strongs/hebrew.idx"), "library/Strongs/hebrew.htm");
    EXPECT_EQ(ArticleFileFor("C:\\Dict\\EASTON.IDX"), "C:\\Dict\\EASTON.htm");
    // The last three characters are replaced without looking for a dot, so a shorter name is
    // replaced altogether.
    EXPECT_EQ(ArticleFileFor("ab"), "htm");
}

TEST(Dict, StrongsHebrewLexiconFromTheLibrary) {
    const std::string index = std::string(LECTORIX_SOURCE_DIR) + "/library/Strongs/hebrew.idx";
    // The lexicon belongs to the source tree and may be absent, in which case the test is skipped
    // and does not fail.
    if (!FileExists(index))
        GTEST_SKIP() << "library/Strongs/hebrew.idx is not there";
    TDict dict;
    ASSERT_TRUE(dict.LoadDictionary(index, ArticleFileFor(index)));
    const std::string article = dict.GetArticle("00430");
    EXPECT_FALSE(article.empty());
    EXPECT_FALSE(article.starts_with("<h4>00430</h4>"));
}

TEST(Dict, TheArticleFileDeclaresItsCodePageBeforeTheFirstArticle) {
    struct Case {
        std::string head;
        int codePage;
    };
    // The result 0 means that nothing is declared, and -1 that a charset is declared but not one
    // that can be used. Only a complete meta tag counts, so the word charset in plain text or in a
    // tag that is cut short gives 0. ISO-8859-1 is read as Windows-1252.
    const Case cases[] = {
        {"", 0},
        {"<meta charset=windows-1252>\r\n", 1252},
        {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Windows-1252\">", 1252},
        {"<meta name=\"source\" content=\"x\"><meta charset='cp1250'>", 1250},
        {"<meta charset=\"1253\">", 1253},
        {"<meta charset=ISO-8859-1>", 1252},
        {"<meta name=\"generator\" content=\"charset\">", 0},
        {"<p>charset=windows-1252</p>", 0}, // not a declaration
        {"<meta charset=utf-8>", kUtf8CodePage},
        {"<meta charset=\"UTF8\">", kUtf8CodePage},
        {"<meta charset=koi8-r>", -1},
        {"<meta charset=windows-9999>", -1},
        {"<meta charset=windows-1252", 0}, // cut short
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeclaredCodePage(c.head), c.codePage) << c.head;
    EXPECT_EQ(DeclaredCodePage(CodePageDeclaration(1252)), 1252);
    EXPECT_EQ(DeclaredCodePage(CodePageDeclaration(kUtf8CodePage)), kUtf8CodePage);

    // A Western lexicon: its articles decode by the code page it declares,
    // the system's being the default.
    const std::string article = Cp1252("<h4>00430</h4><b>'elôhîym</b> <i>el-o-heem'</i>");
    TempDir dir;
    const std::string declared =
        WriteDictionary(dir, "western", "Western", {{"00430", article}}, CodePageDeclaration(1252));
    const std::string plain = WriteDictionary(dir, "plain", "Plain", {{"00430", article}});
    // Here the tag follows offset 0, so it belongs to the first article and declares nothing; only
    // bytes in front of the first article can.
    const std::string inArticle = WriteDictionary(
        dir, "inside", "Inside", {{"00430", "<meta charset=windows-1252>" + article}});
    const std::string unknown = WriteDictionary(dir, "unknown", "Unknown", {{"00430", article}},
                                                "<meta charset=koi8-r>\r\n");
    // A damaged index whose first entry lies behind the second: the bytes in
    // front of the first entry belong to the second article.
    const std::string damaged = dir.Write(
        "damaged.idx", "Damaged\r\nb\r\n" + std::to_string(article.size()) + "\r\na\r\n0\r\n");
    dir.Write("damaged.htm", "<meta charset=windows-1252>" + article + article);
    // The codePage member is the one in use, with 1251 as the default. An unusable declaration
    // reports 0 as declared, falls back to that default and sets the problem text, which tells it
    // apart from having no declaration.
    struct Lexicon {
        std::string index;
        int codePage, declaredCodePage;
        bool problem;
    };
    for (const auto& l : {Lexicon{declared, 1252, 1252, false}, Lexicon{plain, 1251, 0, false},
                          Lexicon{inArticle, 1251, 0, false}, Lexicon{unknown, 1251, 0, true},
                          Lexicon{damaged, 1251, 0, false}}) {
        TDict dict;
        ASSERT_TRUE(dict.LoadDictionary(l.index, ArticleFileFor(l.index))) << l.index;
        EXPECT_EQ(dict.CodePage(), l.codePage) << l.index;
        EXPECT_EQ(dict.DeclaredCodePage(), l.declaredCodePage) << l.index;
        EXPECT_EQ(dict.CodePageProblem().empty(), !l.problem) << l.index;
        // The damaged index has only the words b and a, so there is no 00430 to look up.
        if (l.index == damaged)
            continue;
        // The declaration is part of no article.
        const std::string text = dict.GetArticle("00430");
        // Once the heading is removed the text starts with the b tag. In the "inside" dictionary
        // the meta tag comes first, so the heading is not at the start and stays.
        EXPECT_EQ(text.rfind("<b>", 0) == 0, l.index != inArticle) << text;
        ASSERT_TRUE(dict.BeginReading(0));
        std::string read;
        ASSERT_TRUE(dict.ReadNextArticle(read));
        EXPECT_EQ(read, text);
        dict.EndReading();
        if (l.index == declared) {
            EXPECT_EQ(ToUtf8(text, dict.CodePage()), "<b>'elôhîym</b> <i>el-o-heem'</i>");
        }
    }
}

TEST(Dict, TheNameIsWrittenInTheArticlesCodePage) {
    TempDir dir;
    const std::string index =
        WriteDictionary(dir, "w", Cp1251("Лексикон"), {{"1", "x"}}, CodePageDeclaration(1252));
    TDict dict;
    ASSERT_TRUE(dict.LoadDictionary(index, ArticleFileFor(index)));
    // The index stays in the system code page; what 1252 lacks becomes references.
    EXPECT_EQ(dict.Name(), Cp1251("Лексикон"));
    // The index is in Windows-1251 and the articles are in Windows-1252, which has no Cyrillic, so
    // each letter turns into a decimal reference, Л into &#1051; for one.
    EXPECT_EQ(dict.NameInArticleCodePage(),
              "&#1051;&#1077;&#1082;&#1089;&#1080;&#1082;&#1086;&#1085;");
}

TEST(Dict, AUtf8DictionaryLooksUpHeadwordsByUnicodeRules) {
    TempDir dir;
    const std::string index = WriteGreekHebrewDictionary(dir, "greek");
    TDict dict;
    ASSERT_TRUE(dict.LoadDictionary(index, ArticleFileFor(index)));
    EXPECT_EQ(dict.CodePage(), kUtf8CodePage);
    // When the articles are UTF-8 the index is read as UTF-8 too, unlike with an eight-bit
    // dictionary.
    EXPECT_EQ(dict.IndexCodePage(), kUtf8CodePage);
    EXPECT_EQ(dict.Name(), "Λεξικό");
    EXPECT_EQ(dict.NameInArticleCodePage(), "Λεξικό");
    EXPECT_EQ(dict.Words()[0].word, "Λόγος");

    struct Case {
        std::string typed, article;
    };
    // A match with accents is preferred and one without them is the fallback. So ἆρα and ΆΡΑ reach
    // different entries, while "αρα" fits both and takes the first.
    const Case cases[] = {
        {"Λόγος", "word, <b>speech</b>: ὁ λόγος τοῦ θεοῦ"},
        {"ΛΌΓΟΣ", "word, <b>speech</b>: ὁ λόγος τοῦ θεοῦ"}, // the heading is the entry's own
        {"λογος", "word, <b>speech</b>: ὁ λόγος τοῦ θεοῦ"}, // without accents
        {"ΑΡΧΗ", "a beginning: ἐν ἀρχῇ ἦν"},
        {"ἆρα", "a question: ἆρα γε"}, // the accents decide where an entry has them
        {"ΆΡΑ", "therefore"},
        {"αρα", "therefore"}, // else the first entry without them
        {"אלהים", "God, plural of אֱלוֹהַּ"}, // unpointed Hebrew
        {"σοφία", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dict.GetArticle(c.typed), c.article) << c.typed;
    // A word in another code page is written in the index's first.
    EXPECT_EQ(dict.GetArticle(FromUtf8("ΑΒΡΑΆΜ", 1253), 1253), "Abraham");
    EXPECT_EQ(dict.GetArticle(Cp1251("Бог"), 1251), "");
    // What is no UTF-8 stays as read; shown, it is the replacement character.
    EXPECT_EQ(ToUtf8(dict.GetArticle("βλάβη"), dict.CodePage()),
              "harm \uFFFD\uFFFD done \uFFFD");
}

TEST(Dict, AnEightBitDictionaryKeepsItsIndexInTheSystemCodePage) {
    TempDir dir;
    const std::string index = WriteDictionary(dir, "w", Cp1251("Словарь"),
                                              {{"Alpha", "a"}, {Cp1251("Ёж"), "b"}},
                                              CodePageDeclaration(1253));
    TDict dict;
    ASSERT_TRUE(dict.LoadDictionary(index, ArticleFileFor(index)));
    EXPECT_EQ(dict.CodePage(), 1253);
    // The declaration covers only the articles, so the headwords are compared in Windows-1251.
    EXPECT_EQ(dict.IndexCodePage(), 1251);
    // Without a code page argument the word is taken to be in that of the index; the next line
    // names UTF-8 and has the word converted first.
    EXPECT_EQ(dict.GetArticle(Cp1251("ёж")), "b");
    EXPECT_EQ(dict.GetArticle("ёж", kUtf8CodePage), "b");
    // Greek letters exist in the articles' code page but not in the index's, so the word cannot
    // equal any headword and the result is empty.
    EXPECT_EQ(dict.GetArticle("λόγος", kUtf8CodePage), "");
}

// Text beyond one 8-bit code page: UTF-8 modules, searched by Unicode rules,
// and letters matched without their accents and vowel points.
#include "module/bible.h"
#include "module/module_recode.h"
#include "module/search_results.h"
#include "plain_search.h"
#include "test_support.h"
#include "text/codepage.h"
#include "text/unicode_fold.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Short names for the search flags, so that the tables below can join them with | and stay
// readable.
constexpr std::uint8_t all = sfAllWords, any = sfAnyOrder, nocase = sfIgnoreCase,
                       parts = sfPartsOfWords, phrase = sfExactPhrase, plain = sfIgnoreAccents;

// Sets every bit of the book set, so a search is never narrowed to some of the books. The query
// has to be in the module's own code page, since it goes to EngineSearch as it is.
PlainHits RunSearch(TBible& bible, const std::string& query, std::uint8_t flags) {
    TBookSet books;
    books.set();
    return EngineSearch(bible, query, flags, books);
}

// Drops book and chapter from each hit and keeps the order. That loses nothing for a module made
// by Module, which has one book of one chapter.
std::vector<int> Verses(const PlainHits& hits) {
    std::vector<int> verses;
    for (const auto& [book, chapter, verse] : hits)
        verses.push_back(verse);
    return verses;
}

// The verses of chapter 1 that a search finds, which the plain reading of
// the rules finds too.
void ExpectVerses(TBible& bible, const std::string& query, std::uint8_t flags,
                  const std::vector<int>& verses) {
    // Each query is checked twice: against the list written in the test, and against PlainSearch
    // run with the same flags and books. The second check compares whole hits, so a wrong book or
    // chapter shows there though Verses() leaves them out.
    const PlainHits hits = RunSearch(bible, query, flags);
    // The flags are a uint8_t, which a stream would print as a character; int() shows the number.
    EXPECT_EQ(Verses(hits), verses) << query << " " << int(flags) << " " << bible.Language;
    TBookSet books;
    books.set();
    EXPECT_EQ(hits, PlainSearch(bible, query, flags, books)) << query << " " << int(flags);
}

// A one-book module whose chapter 1 holds `verses` (UTF-8 text, given as it
// is to the book file) under `descriptor` (the lines before the book's).
struct Module {
    // Declared before bible so that it is destroyed after it: the files stay on disk for as long
    // as the bible that reads them exists.
    TempDir dir;
    TBible bible;
    // Both files have to be written before LoadIniFile reads them. codePage only converts the
    // verses and is not written to the descriptor, so a caller who passes 1252 must also give
    // descriptor lines that lead to 1252, such as "DesiredFontCharset = 0".
    Module(const std::vector<std::string>& verses, const std::vector<std::string>& descriptor,
           int codePage = kUtf8CodePage) {
        std::string ini;
        for (const auto& line : descriptor)
            ini += line + "\r\n";
        ini += "BibleName = Test\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\nBookQty = 1\r\n"
               "PathName = a.htm\r\nFullName = Book\r\nShortName = Bk\r\nChapterQty = 1\r\n";
        dir.Write("m/lectorix.ini", ini);
        std::string book = "<h4>1</h4>\r\n";
        // Verse {"amo"} becomes the line "<p>1 amo". UTF-8 verses skip FromUtf8 because it would
        // turn malformed bytes into U+FFFD, and some tests need those bytes to reach the file.
        for (size_t i = 0; i < verses.size(); ++i)
            book += "<p>" + std::to_string(i + 1) + " " +
                    (codePage == kUtf8CodePage ? verses[i] : FromUtf8(verses[i], codePage)) +
                    "\r\n";
        dir.Write("m/a.htm", book);
        bible.LoadIniFile(dir.Path() + "m/lectorix.ini");
    }
};

} // namespace

// A malformed run gives one U+FFFD however many bytes it has: C0 AF is two bytes and ED A0 80
// three, and each leaves a single mark. Some literals are split in two because a hex escape takes
// in every hex digit after it, so "\xAFb" would not be AF followed by b.
TEST(Utf8Text, MalformedSequencesBecomeOneReplacementCharacterEach) {
    const std::string fffd = "\xEF\xBF\xBD";
    const struct {
        std::string bytes, utf8;
    } cases[] = {
        {"\xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87", "\xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87"},
        {"a\xC0\xAF"
         "b",
         "a" + fffd + "b"}, // overlong '/'
        {"a\xED\xA0\x80"
         "b",
         "a" + fffd + "b"},        // lone surrogate
        {"a\xE2\x82", "a" + fffd}, // cut at the end
        {"\xE2\x82"
         "a",
         fffd + "a"},                                                   // cut before a letter
        {"\x80\x80z", fffd + "z"},                                      // stray continuation bytes
        {"\xF4\x90\x80\x80", fffd},                                     // beyond U+10FFFF
        {"\xEF\xBB\xBFmid\xEF\xBB\xBF", "\xEF\xBB\xBFmid\xEF\xBB\xBF"}, // a BOM is a character
        {fffd, fffd},
    };
    // With UTF-8 on both sides neither function has anything to convert, so both must do the same
    // repair and leave well-formed text alone.
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(c.bytes, kUtf8CodePage), c.utf8) << c.bytes;
        EXPECT_EQ(FromUtf8(c.bytes, kUtf8CodePage), c.utf8) << c.bytes;
    }
    // Letters a code page lacks become references on the way to it; back to
    // UTF-8 the markup stays as it is.
    EXPECT_EQ(RecodeHtml("<b>caf\xC3\xA9 \xE1\xBC\x80</b>", kUtf8CodePage, 1252),
              "<b>caf\xE9 &#7936;</b>");
    // The way back from 1252: the single byte E9 becomes the pair C3 A9. In the call before, E1 BC
    // 80 is U+1F00, which is 7936 in decimal and so gives &#7936;.
    EXPECT_EQ(RecodeHtml("<b>caf\xE9</b>", 1252, kUtf8CodePage), "<b>caf\xC3\xA9</b>");
    // LowerCase changes just the ASCII letter here: the capital lambda and the accented E keep
    // their bytes, and X becomes x. Matching in any case therefore needs the Unicode folding
    // tested further down.
    EXPECT_EQ(LowerCase("\xCE\x9B\xC3\x89X", kUtf8CodePage), "\xCE\x9B\xC3\x89x");
}

// A known Encoding wins over the font charset, and its spelling may vary (UTF-8, utf8). An unknown
// one adds a warning and leaves the charset to decide, so 161 still gives 1253. Bytes that are not
// UTF-8 in a descriptor declared as UTF-8 add a warning but do not change the encoding.
TEST(Utf8Text, TheDescriptorDeclaresTheEncoding) {
    const struct {
        std::vector<std::string> lines;
        int codePage;
        size_t warnings;
    } cases[] = {
        {{"DesiredFontCharset = 161", "Encoding = UTF-8"}, kUtf8CodePage, 0},
        {{"Encoding = utf8"}, kUtf8CodePage, 0},
        {{"DesiredFontCharset = 161"}, 1253, 0},
        {{"DesiredFontCharset = 161", "Encoding = koi8-r"}, 1253, 1},
        {{"FullName = \xCB\xEF\xE3\xEF\xF2", "Encoding = UTF-8"}, kUtf8CodePage, 1}, // 8-bit
    };
    for (const auto& c : cases) {
        // The verse is a filler, as only the descriptor lines matter here. They are written ahead
        // of the lines Module adds itself.
        Module m({"x"}, c.lines);
        EXPECT_EQ(m.bible.TextCodePage(), c.codePage) << c.lines.back();
        EXPECT_EQ(m.bible.DescriptorWarnings.size(), c.warnings) << c.lines.back();
    }
}

// Typed references find the books of a UTF-8 module by their names in any case.
TEST(Utf8Text, BookNamesInAnyCase) {
    // Writes its own descriptor because Module fixes the book's names. No a.htm is made, so
    // loading and ParsePassage have to manage with the descriptor alone.
    TempDir dir;
    dir.Write("m/lectorix.ini",
              "BibleName = Test\r\nEncoding = UTF-8\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\n"
              "BookQty = 1\r\nPathName = a.htm\r\nFullName = \xD0\x9E\xD1\x82 "
              "\xD0\x98\xD0\xBE\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0\r\n"
              "ShortName = \xD0\x98\xD0\xBD. \xD0\x98\xD0\xBD \xCE\x99\xCF\x89\r\n"
              "ChapterQty = 3\r\n"); // От Иоанна; Ин. Ин Ιω
    TBible bible;
    bible.LoadIniFile(dir.Path() + "m/lectorix.ini");
    for (const char* typed : {"\xD0\xB8\xD0\xBD 3:16", "\xD0\x98\xD0\x9D 3:16",    // ин, ИН
                              "\xCE\xB9\xCF\x89 3:16", "\xCE\x99\xCE\xA9 3:16"}) { // ιω, ΙΩ
        // The typed forms are all lower or all upper case while the descriptor has a capital
        // followed by a small letter, so none matches byte for byte. Books count from 1, and 3:16
        // has to come back as chapter 3 and first verse 16.
        int book = 0, chapter = 0, from = 0, to = 0;
        EXPECT_TRUE(bible.ParsePassage(typed, book, chapter, from, to)) << typed;
        EXPECT_EQ(std::tie(book, chapter, from), std::make_tuple(1, 3, 16)) << typed;
    }
}

TEST(Utf8Text, ChaptersReadAsTheFileHoldsThem) {
    // A BOM in the middle and bad bytes stay in the verse for the page to show.
    Module m({"\xE1\xBC\x90\xCE\xBD \xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87", "bad \xC0\xAF here",
              "mid\xEF\xBB\xBF"
              "dle"},
             {"Encoding = UTF-8"});
    m.bible.OpenChapter(1, 1);
    // Three verses must come back, so neither the bad bytes nor the BOM inside a word may split or
    // end the chapter. The check also guards the indexing below.
    ASSERT_EQ(m.bible.Verses.size(), 3u);
    // Verses counts from 0, so verse 1 is at index 0. Its text keeps the number but not the <p>
    // sign or the line end.
    EXPECT_EQ(m.bible.Verses[0], "1 \xE1\xBC\x90\xCE\xBD \xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87");
    // The replacement mark appears only once ToUtf8 has run on the verse.
    EXPECT_EQ(ToUtf8(m.bible.Verses[1], m.bible.TextCodePage()), "2 bad \xEF\xBF\xBD here");
}

// One module serves all the cases. Verse 3 starts with the whole of λογος and runs on into more
// letters, so only the search for parts of words finds it. In verse 8 malformed bytes stand on
// both sides of "amo" and act as word breaks, so a whole-word search finds it.
TEST(UnicodeSearch, FoldsCaseAndAccentsByUnicodeRules) {
    Module m(
        {
            "\xE1\xBC\x90\xCE\xBD \xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87 \xE1\xBC\xA6\xCE\xBD "
            "\xE1\xBD\x81 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", // ἐν ἀρχῇ ἦν ὁ λόγος
            "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\xC2\xB7 \xCE\xB8\xCE\xB5\xE1\xBD\xB8\xCF\x82"
            "\xE2\x80\x94\xCE\xB6\xCF\x89\xCE\xAE", // Λόγος· θεὸς—ζωή
            "\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82\xCE\xB9\xCE\xBA\xCF\x8C\xCF\x82", // λογικός
            "Dios am\xC3\xB3 al mundo, amo", // Dios amó al mundo, amo
            "Dios am\xC3\xB3",               // Dios amó
            "die Stra\xC3\x9F"
            "e", // die Straße
            "\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7\x99\xD7"
            "\xAA", // בְּרֵאשִׁית
            "bad \xC0\xAF"
            "amo\xE2\x82",
        },
        {"Encoding = UTF-8"});
    // Rows that differ in one flag show what that flag does. "αρχη εν" reverses the order of verse
    // 1, so it is found with any and not without it. "strasse" finds ß because folding turns that
    // letter into ss. A lone U+0301 folds to nothing when accents are ignored, so it finds no
    // verse, and beside "amo" it changes nothing.
    const struct {
        const char* query;
        std::uint8_t flags;
        std::vector<int> verses;
    } cases[] = {
        {"\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCE\xA3", all | nocase, {1, 2}}, // ΛΌΓΟΣ: final sigma
        {"\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", all, {2}},             // Λόγος, case kept
        {"\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82", all | nocase, {}}, // λογος: accents count
        {"\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82", all | nocase | plain, {1, 2}},
        {"\xCE\xBB\xCE\xBF\xCE\xB3\xCE\xBF\xCF\x82", parts | nocase | plain, {1, 2, 3}},
        {"\xCE\x98\xCE\x95\xCE\x9F\xCE\xA3", all | nocase | plain, {2}}, // ΘΕΟΣ beside a dash
        {"\xCE\xB6\xCF\x89\xCE\xAE", all, {2}},                          // ζωή after a dash
        {"\xE1\xBC\x90\xCE\xBD \xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87", phrase | nocase, {1}},
        {"\xCE\xB5\xCE\xBD \xCE\xB1\xCF\x81\xCF\x87\xCE\xB7", phrase | nocase | plain, {1}},
        {"\xCE\xB1\xCF\x81\xCF\x87\xCE\xB7 \xCE\xB5\xCE\xBD", all | any | nocase | plain, {1}},
        {"\xCE\xB1\xCF\x81\xCF\x87\xCE\xB7 \xCE\xB5\xCE\xBD", all | nocase | plain, {}},
        {"amo", all | nocase, {4, 8}},
        {"amo", all | nocase | plain, {4, 5, 8}},
        {"AM\xC3\x93", all | nocase, {4, 5}},
        {"Dios amo", phrase | nocase | plain, {4, 5}},
        {"strasse", all | nocase, {6}},
        {"\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA", all | plain, {7}}, // בראשית
        {"\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA", all, {}},
        {"bad", all, {8}},
        {"\xCC\x81", parts | plain, {}}, // an accent alone is no word
        {"\xCC\x81 amo", nocase | plain, {4, 5, 8}},
    };
    for (const auto& c : cases)
        ExpectVerses(m.bible, c.query, c.flags, c.verses);
}

// In Turkish I is the capital of ı and İ that of i; elsewhere I is that of i.
TEST(UnicodeSearch, TheDotlessIByTheModulesLanguage) {
    // Verse 3 is the small form of verse 1's first word by Turkish rules, and verse 4 the
    // capitalised form of verse 2. The two modules differ only in the Language line, so any
    // difference in hits comes from it.
    const std::vector<std::string> verses = {"ILIK su", "istanbul", "\xC4\xB1l\xC4\xB1k",
                                             "\xC4\xB0stanbul"}; // ılık, İstanbul
    Module turkish(verses, {"Encoding = UTF-8", "Language = tr"});
    Module other(verses, {"Encoding = UTF-8"});
    // In the Turkish module ISTANBUL folds to a word starting with ı, which no verse has, while
    // İSTANBUL folds to istanbul and finds verses 2 and 4.
    const struct {
        TBible& bible;
        const char* query;
        std::vector<int> verses;
    } cases[] = {
        {turkish.bible, "ILIK", {1, 3}},
        {turkish.bible, "\xC4\xB1l\xC4\xB1k", {1, 3}},
        {turkish.bible, "ISTANBUL", {}},
        {turkish.bible, "\xC4\xB0STANBUL", {2, 4}},
        {turkish.bible, "istanbul", {2, 4}},
        {other.bible, "ilik", {1}},
        // Elsewhere İ folds to i with a combining dot, which only ignoring
        // accents leaves out.
        {other.bible, "istanbul", {2}},
        {other.bible, "ISTANBUL", {2}},
    };
    for (const auto& c : cases)
        ExpectVerses(c.bible, c.query, all | nocase, c.verses);
}

TEST(UnicodeSearch, AccentsIgnoredInEightBitText) {
    // The same verses in Windows-1252 and in Windows-1255 with vowel points,
    // which are characters of their own there.
    Module spanish({"Dios am\xC3\xB3 al mundo", "amo", "Am\xC3\xB3n"}, {"DesiredFontCharset = 0"},
                   1252);
    Module hebrew({"\xD7\x91\xD6\xBC\xD6\xB0\xD7\xA8\xD6\xB5\xD7\x90\xD7\xA9\xD7\x81\xD6\xB4\xD7"
                   "\x99\xD7\xAA \xD7\x91\xD6\xBC\xD6\xB8\xD7\xA8\xD6\xB8\xD7\x90",
                   "\xD7\x91\xD7\xA8\xD7\x90"},
                  {"DesiredFontCharset = 177"}, 1255);
    // "am" is searched without nocase, so it misses the capital of "Amón" in verse 3. An accent in
    // the query is dropped as well: "amó" with plain finds the bare "amo". Unpointed ברא finds
    // verse 1 through its second word, and only once the vowel points are ignored.
    const struct {
        TBible& bible;
        std::string query; // in the module's code page
        std::uint8_t flags;
        std::vector<int> verses;
    } cases[] = {
        {spanish.bible, "amo", all | nocase, {2}},
        {spanish.bible, "amo", all | nocase | plain, {1, 2}},
        {spanish.bible, "AMON", all | nocase | plain, {3}},
        {spanish.bible, "am", parts | plain, {1, 2}},
        {spanish.bible, FromUtf8("amó", 1252), all | plain, {1, 2}},
        {hebrew.bible, FromUtf8("\xD7\x91\xD7\xA8\xD7\x90", 1255), all, {2}},
        {hebrew.bible, FromUtf8("\xD7\x91\xD7\xA8\xD7\x90", 1255), all | plain, {1, 2}},
        {hebrew.bible,
         FromUtf8("\xD7\x91\xD7\xA8\xD7\x90\xD7\xA9\xD7\x99\xD7\xAA", 1255),
         all | plain,
         {1}},
    };
    for (const auto& c : cases)
        ExpectVerses(c.bible, c.query, c.flags, c.verses);
}

// The bundled Bibles made UTF-8 find what their 8-bit originals find, hit
// for hit, with and without accents, in every mix of the options.
TEST(UnicodeSearch, Utf8ModulesFindWhatTheirOriginalsFind) {
    // Written in UTF-8, and converted below for the original Bible. The 13 queries with the 12
    // mixes make 156 pairs for each Bible.
    const char* queries[] = {"love God",
                             "In the beginning",
                             "LORD",
                             "the",
                             "i",
                             "430",
                             "faith hope charity",
                             "Jes\xC3\xBA"
                             "s",
                             "dijo Dios",
                             "am\xC3\xB3",
                             "se\xC3\xB1or",
                             "p",
                             "zyzzogeton"};
    // Zero is a mix too: none of the options set. The last three repeat earlier kinds of search
    // with accents ignored.
    const std::uint8_t mixes[] = {
        all | any | nocase,
        all | nocase,
        all,
        nocase,
        0,
        parts | nocase,
        parts | all,
        phrase | nocase,
        phrase,
        all | any | nocase | plain,
        parts | nocase | plain,
        phrase | plain,
    };
    TempDir dir;
    for (const char* name : {"kjv", "web", "rv1909"}) {
        TBible original, utf8;
        // The original is read from the source tree and only its copy is written to the temporary
        // folder, so the bundled library stays unchanged.
        original.LoadIniFile(LECTORIX_SOURCE_DIR "/library/" + std::string(name) + "/lectorix.ini");
        std::string error;
        // The copy has to exist before it can be loaded. This and the ASSERT checks after it stop
        // the test early, since comparing searches over modules that differ in encoding or number
        // of books would only bury the cause.
        ASSERT_TRUE(RecodeModuleToUtf8(original.IniFile, dir.Path() + name, &error)) << error;
        utf8.LoadIniFile(dir.Path() + name + "/lectorix.ini");
        ASSERT_EQ(utf8.TextCodePage(), kUtf8CodePage);
        ASSERT_EQ(utf8.BookQty, original.BookQty);
        EXPECT_EQ(utf8.BibleName, ToUtf8(original.BibleName, original.TextCodePage()));
        // One chapter stands as a sample of the text itself: as many verses as in the original,
        // and the first one equal after conversion.
        original.OpenChapter(43, 1);
        utf8.OpenChapter(43, 1);
        ASSERT_EQ(utf8.Verses.size(), original.Verses.size());
        EXPECT_EQ(utf8.Verses[0], ToUtf8(original.Verses[0], original.TextCodePage()));
        for (const char* query : queries)
            for (const std::uint8_t flags : mixes) {
                // Each module gets the query in its own encoding: "amó" goes to an original in
                // 1252 as 3 bytes and to the UTF-8 copy as 4. Hits are book, chapter and verse
                // numbers, so they can be compared although the texts differ in bytes.
                const std::string typed = FromUtf8(query, original.TextCodePage());
                const PlainHits expected = RunSearch(original, typed, flags);
                const PlainHits hits = RunSearch(utf8, query, flags);
                EXPECT_EQ(hits.size(), expected.size())
                    << name << " '" << query << "' " << int(flags);
                // EXPECT_TRUE rather than EXPECT_EQ, so a failure does not print two hit lists
                // that may be very long; the check before it has already shown both counts.
                EXPECT_TRUE(hits == expected) << name << " '" << query << "' " << int(flags);
            }
    }
}

TEST(UnicodeSearch, HitsAreMarkedOnTheOriginalText) {
    const unsigned char* words = TBible().CharClass.data();
    // Bytes from 0x80 up count as word bytes so that a letter of several bytes is never cut. In
    // "amó," the bytes C3 B3 stay in the word and the comma, mapped to a space, ends it.
    std::array<unsigned char, 256> utf8Words{};
    for (int c = 0; c < 256; ++c)
        utf8Words[c] = static_cast<unsigned char>(
            c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? c : ' ');
    // Matching is done on folded text but the marks go into the original, whose lengths can
    // differ: ß is one letter that folds to two. "stras" would end halfway through it, where no
    // mark can stand, so nothing is marked even though whole words are not asked for.
    const struct {
        std::string text, word;
        bool caseSensitive, ignoreAccents, wholeWords;
        std::string marked;
    } cases[] = {
        {"Dios am\xC3\xB3, amo y amor", "amo", false, true, true,
         "Dios [am\xC3\xB3], [amo] y amor"},
        {"Dios am\xC3\xB3, amo y amor", "amo", false, false, true, "Dios am\xC3\xB3, [amo] y amor"},
        {"Dios am\xC3\xB3, amo y amor", "amo", false, true, false,
         "Dios [am\xC3\xB3], [amo] y [amo]r"},
        {"\xE1\xBD\x81 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 "
         "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82",
         "\xCE\x9B\xCE\x9F\xCE\x93\xCE\x9F\xCE\xA3", false, true, true,
         "\xE1\xBD\x81 [\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82] "
         "[\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82]"},
        {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 \xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82",
         "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", true, false, true,
         "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82 [\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82]"},
        {"Stra\xC3\x9F"
         "e",
         "STRASSE", false, false, true,
         "[Stra\xC3\x9F"
         "e]"},
        {"Stra\xC3\x9F"
         "e",
         "stras", false, false, false,
         "Stra\xC3\x9F"
         "e"}, // half a sharp s
    };
    for (const auto& c : cases) {
        // The folder takes the opposite of caseSensitive, as its argument turns case folding on.
        TTextFolder folder(kUtf8CodePage, words, !c.caseSensitive, c.ignoreAccents);
        // A copy, because MarkFoldedOccurrences writes the marks into the string it is given. A
        // null table in place of utf8Words lets a match end inside a word, which gives "[amo]r".
        std::string text = c.text;
        MarkFoldedOccurrences(text, c.word, "[", "]", folder, c.caseSensitive,
                              c.wholeWords ? utf8Words.data() : nullptr);
        EXPECT_EQ(text, c.marked) << c.text << " / " << c.word;
    }
    // In a result item of an 8-bit module the accented word is marked too.
    Module spanish({"Dios am\xC3\xB3 al mundo"}, {"DesiredFontCharset = 0"}, 1252);
    // The word has no accent and the text has one, so the mark can only come from IgnoreAccents.
    TVerseItemStyle style;
    style.Words = {"amo"};
    style.IgnoreAccents = true;
    const std::string item =
        SearchResultItem(spanish.bible, 1, 1, 1, "<p>1 Dios am\xF3 al mundo", style);
    // F3 is ó in 1252, and it has to stay that byte between the marks. Only this piece is looked
    // for, so the rest of the item's markup may change freely.
    EXPECT_NE(item.find("<*>am\xF3</*>"), std::string::npos) << item;
}

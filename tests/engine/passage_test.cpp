/*
 * Checks how a module reads typed references, writes them as text and converts places between its
 * own numbering and the Russian and English ones. Short descriptors made in memory set the book
 * count, flags and chapter counts that decide which conversion applies; the partial module comes
 * from the source tree. Results come back through reference arguments, with a bool for success in
 * parsing and conversion, and a failed call still sets those arguments to a default place.
 * EnglishToRussian and RussianToEnglish work on whole places without a module, and are tested by
 * samples, round trips and extreme numbers.
 */
#include "module/bible.h"
#include "module/numbering.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A descriptor-only module (no book files are read by these operations).
struct Module {
    TempDir dir;
    TBible bible;
    explicit Module(const std::string& descriptor) {
        // Write returns the path of the file it made, which LoadIniFile takes directly. BibleName
        // is added here so that each test lists only the keys it is about.
        bible.LoadIniFile(dir.Write("mod/lectorix.ini", "BibleName = Test\r\n" + descriptor));
    }
};

// Three books with awkward names: several abbreviations for one book, a name of two words, and an
// abbreviation with a dot inside it.
std::string RussianModule() {
    return CrLf({"BookQty = 3", "PathName = 01.htm", "FullName = " + Cp1251("Бытие"),
                 "ShortName = " + Cp1251("Быт. Быт Бт"), "ChapterQty = 50", "PathName = 02.htm",
                 "FullName = " + Cp1251("Плач Иеремии"),
                 "ShortName = " + Cp1251("Плач Иеремии Плч"), "ChapterQty = 5", "PathName = 03.htm",
                 "FullName = " + Cp1251("Иисус Навин"), "ShortName = " + Cp1251("Иис.Нав. Нав"),
                 "ChapterQty = 24"});
}

// Full Bible in English order: book 45 (Romans) has 16 chapters.
std::string EnglishOrderModule(const std::string& extra = "") {
    std::string text = "BookQty = 66\r\n" + extra;
    // Romans is book 45 in English order but 52 in Russian order, where 45 is James with its 5
    // chapters. The 16 chapters given to book 45 are therefore what marks the order.
    for (int b = 1; b <= 66; ++b)
        text += "PathName = b" + std::to_string(b) +
                ".htm\r\nChapterQty = " + (b == 45 ? "16" : "5") + "\r\n";
    return text;
}

// The same mark for a module that starts at Matthew: 39 Old Testament books fall away, so Romans
// in English order is book 45 - 39 = 6. Given 5 chapters, book 6 is James and the order is
// Russian.
std::string NewTestamentModule(bool englishOrder) {
    std::string text = "BookQty = 27\r\nOldTestament = N\r\nNewTestament = Y\r\n";
    for (int b = 1; b <= 27; ++b)
        text += "PathName = b" + std::to_string(b) +
                ".htm\r\nChapterQty = " + (englishOrder && b == 6 ? "16" : "5") + "\r\n";
    return text;
}

} // namespace

TEST(Passage, ParsePassageMatchesModuleAbbreviationsInAnyCase) {
    Module m(RussianModule());
    struct Case {
        std::string text;
        bool found;
        // A verse not typed is 0: "Бт 2" gives from 0 and to 0, and "1:1" gives to 0. A failed
        // parse gives 1, 1, 0, 0. The row "Бы" shows that the start of an abbreviation is not
        // enough, and "Быт" that a name without a chapter is no reference.
        int book, chapter, from, to;
    } cases[] = {
        {Cp1251("быт. 1:1"), true, 1, 1, 1, 0},
        {Cp1251("БЫТ 3:16-18"), true, 1, 3, 16, 18},
        {Cp1251("Бт 2"), true, 1, 2, 0, 0},
        {Cp1251("Бы 1:1"), false, 1, 1, 0, 0},
        {Cp1251("Иис.Нав. 1:1-5"), true, 3, 1, 1, 5},
        {Cp1251("Плач Иеремии. 1:1"), false, 1, 1, 0, 0}, // the name needs its dot after a space
        {Cp1251("Быт"), false, 1, 1, 0, 0},
        {"", false, 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1, a value no row expects, shows that all four arguments are written even
        // when parsing fails.
        int book = -1, chapter = -1, from = -1, to = -1;
        EXPECT_EQ(m.bible.ParsePassage(c.text, book, chapter, from, to), c.found) << c.text;
        EXPECT_EQ((std::vector<int>{book, chapter, from, to}),
                  (std::vector<int>{c.book, c.chapter, c.from, c.to}))
            << c.text;
    }
}

TEST(Passage, ParseEnglishPassageUsesTheBuiltInList) {
    struct Case {
        const char* text;
        // Book numbers are in English order. Close abbreviations have to stay apart: "Ph" is
        // Philippians (50) and "Phm" Philemon (57), "Jud" is Jude (65) and "Jdg" Judges (7).
        int book;
    } cases[] = {{"Ph 1:1", 50}, {"Phm 1:1", 57},    {"Jud 1:3", 65}, {"Jdg 1:3", 7},
                 {"GEN 1:1", 1}, {"Rev. 22:21", 66}, {"1Jn 4:8", 62}, {"Deuteronomy 6:4", 5}};
    for (const auto& c : cases) {
        int book = 0, chapter = 0, from = 0, to = 0;
        EXPECT_TRUE(TBible::ParseEnglishPassage(c.text, book, chapter, from, to)) << c.text;
        EXPECT_EQ(book, c.book) << c.text;
    }
    int book = 0, chapter = 0, from = 0, to = 0;
    EXPECT_FALSE(TBible::ParseEnglishPassage("Xyz 1:1", book, chapter, from, to));
    EXPECT_EQ(book, 1);
}

// A reference without a book name names no book; the double spaces of the
// built-in list ("Dt  Deuteron.") once made "1:1" Deuteronomy.
TEST(Passage, AReferenceWithoutANameMatchesNoBook) {
    // The two spaces between "A" and "Aa" would yield an empty name if the list were simply split
    // at spaces, and an empty name would match a reference that starts with its chapter.
    Module spaced(CrLf({"BookQty = 2", "PathName = a.htm", "ShortName = A  Aa", "ChapterQty = 1",
                        "PathName = b.htm", "ShortName = B", "ChapterQty = 1"}));
    for (const char* text : {"1:1", " 3:16-18", "5"}) {
        int book = 0, chapter = 0, from = 0, to = 0;
        EXPECT_FALSE(TBible::ParseEnglishPassage(text, book, chapter, from, to)) << text;
        EXPECT_EQ((std::vector<int>{book, chapter, from, to}), (std::vector<int>{1, 1, 0, 0}));
        EXPECT_FALSE(spaced.bible.ParsePassage(text, book, chapter, from, to)) << text;
    }
    int book = 0, chapter = 0, from = 0, to = 0;
    // The abbreviation after the double space must still be found, in any case of letters.
    EXPECT_TRUE(spaced.bible.ParsePassage("aa 1:1", book, chapter, from, to));
    EXPECT_EQ(book, 1);
}

// Numbers far outside any book (from links or typed) give clamped results, not
// overflowing arithmetic.
TEST(Passage, ExtremeNumbersAreClamped) {
    // At these limits, adding or subtracting even 1 overflows a signed int, which is undefined
    // behaviour in C++.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // ChapterZero makes chapter numbers one less than the module's own, so chapter 2 is written as
    // 1. For kMin that subtraction is impossible and the number stays as it is.
    Module zero(RussianModule() + "ChapterZero = Y\r\n");
    EXPECT_EQ(zero.bible.ShortPassageText(1, kMin, 0, 0), Cp1251("Быт.") + std::to_string(kMin));
    // Neighbouring verses are joined by a comma, which needs a comparison with the verse after
    // `from`; at kMax there is no such int.
    EXPECT_EQ(zero.bible.ShortPassageText(1, 2, kMax, kMin),
              Cp1251("Быт.1:") + std::to_string(kMax) + "-" + std::to_string(kMin));
    TPlace r;
    EXPECT_TRUE(zero.bible.ModuleToRussian(1, kMin, 1, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{1, kMin, 1}));
    EXPECT_TRUE(zero.bible.ModuleToEnglish(1, kMin, kMax, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{1, kMin, kMax}));

    struct Case {
        // English Psalm 10:1 is Russian 9:22, a shift of 21 verses, so kMax has to stop at kMax.
        // The rows for Psalms 3 and 51 do the same with smaller shifts.
        TPlace english, russian;
    } cases[] = {{{19, 10, kMax}, {19, 9, kMax}},
                 {{19, 3, kMax}, {19, 3, kMax}},
                 {{19, 51, kMax}, {19, 50, kMax}},
                 {{19, kMin, kMin}, {19, kMin, kMin}}};
    for (const auto& c : cases)
        EXPECT_EQ(EnglishToRussian(c.english), c.russian) << c.english.chapter;
    // The way back subtracts the 21 and fits, so a clamped verse does not return to the kMax it
    // came from.
    EXPECT_EQ(RussianToEnglish({19, 9, kMax}), (TPlace{19, 10, kMax - 21}));
    // A chapter at kMax has no next chapter to move to and is left alone.
    EXPECT_EQ(RussianToEnglish({19, kMax, kMax}), (TPlace{19, kMax, kMax}));
}

TEST(Passage, ShortAndFullTexts) {
    Module m(RussianModule());
    struct Case {
        int from, to;
        // Verse 1 with no end stands for the whole chapter, as verse 0 does. Equal ends collapse
        // to one verse, two neighbours get a comma, and a reversed range is written as given.
        const char* suffix;
    } cases[] = {{16, 0, "3:16"},     {1, 0, "3"},         {0, 0, "3"},        {16, 16, "3:16"},
                 {16, 17, "3:16,17"}, {16, 18, "3:16-18"}, {18, 16, "3:18-16"}};
    for (const auto& c : cases) {
        EXPECT_EQ(m.bible.ShortPassageText(1, 3, c.from, c.to), Cp1251("Быт.") + c.suffix);
        EXPECT_EQ(m.bible.FullPassageText(1, 3, c.from, c.to), Cp1251("Бытие ") + c.suffix);
    }
    Module zero(RussianModule() + "ChapterZero = Y\r\n");
    // The first chapter of such a module is an introduction numbered 0, and it is written even
    // though it is zero.
    EXPECT_EQ(zero.bible.ShortPassageText(1, 1, 0, 0), Cp1251("Быт.0"));
}

TEST(Numbering, ModuleToRussianInEnglishOrder) {
    Module m(EnglishOrderModule());
    // The descriptor has no key for the order; it is recognised from the chapter counts, and the
    // places below make sense only if that worked.
    ASSERT_TRUE(m.bible.EnglishOrder());
    struct Case {
        // Both the book and the verse may move: Romans 16:25 is book 45 in the module and becomes
        // 52, 14:24. Psalm 23 becomes 22 within the same book, and John 3:16 stays.
        TPlace module, russian;
    } cases[] = {
        {{45, 16, 25}, {52, 14, 24}}, {{19, 23, 1}, {19, 22, 1}},   {{43, 3, 16}, {43, 3, 16}},
        {{59, 1, 1}, {45, 1, 1}},     {{66, 22, 21}, {66, 22, 21}},
    };
    for (const auto& c : cases) {
        TPlace r;
        EXPECT_TRUE(m.bible.ModuleToRussian(c.module.book, c.module.chapter, c.module.verse, r.book,
                                            r.chapter, r.verse));
        EXPECT_EQ(r, c.russian) << c.module.book << " " << c.module.chapter;
        TPlace back;
        // Each place is also taken back, so a change to one direction has to be matched in the
        // other.
        EXPECT_TRUE(m.bible.RussianToModule(r.book, r.chapter, r.verse, back.book, back.chapter,
                                            back.verse));
        EXPECT_EQ(back, c.module);
    }
}

TEST(Numbering, RussianOrderEnglishPsalmsAndChapterZero) {
    // The flag covers the Psalms alone; with 20 books the module is otherwise taken as Russian,
    // which the check on book 20 shows.
    Module psalms(CrLf({"BookQty = 20", "EnglishPsalms = Y"}));
    TPlace r;
    psalms.bible.ModuleToRussian(19, 23, 1, r.book, r.chapter, r.verse);
    EXPECT_EQ(r, (TPlace{19, 22, 1}));
    psalms.bible.ModuleToRussian(20, 13, 14, r.book, r.chapter, r.verse);
    EXPECT_EQ(r, (TPlace{20, 13, 14})); // only the psalms are converted

    Module zero(CrLf({"BookQty = 20", "ChapterZero = Y"}));
    // The module's chapter 1 is its chapter zero, so its chapter 2 is Russian chapter 1. The next
    // call adds the 1 back.
    zero.bible.ModuleToRussian(1, 2, 5, r.book, r.chapter, r.verse);
    EXPECT_EQ(r, (TPlace{1, 1, 5}));
    zero.bible.RussianToModule(1, 1, 5, r.book, r.chapter, r.verse);
    EXPECT_EQ(r, (TPlace{1, 2, 5}));

    Module plain(CrLf({"BookQty = 20"}));
    // Chapters 0 and 151 are not passed through: each gives 1:1 of the book.
    plain.bible.RussianToModule(1, 0, 1, r.book, r.chapter, r.verse);
    EXPECT_EQ(r, (TPlace{1, 1, 1}));
    plain.bible.RussianToModule(1, 151, 1, r.book, r.chapter, r.verse);
    EXPECT_EQ(r, (TPlace{1, 1, 1}));
}

TEST(Numbering, NewTestamentOnlyAndNonBibleModules) {
    Module russianOrder(NewTestamentModule(false));
    TPlace r;
    EXPECT_TRUE(russianOrder.bible.RussianToModule(40, 1, 1, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{1, 1, 1}));
    // Book 1 of the full numbering is Genesis, which a module of the New Testament alone does not
    // hold, so the call fails.
    EXPECT_FALSE(russianOrder.bible.RussianToModule(1, 1, 1, r.book, r.chapter, r.verse));
    EXPECT_TRUE(russianOrder.bible.ModuleToRussian(6, 2, 3, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{45, 2, 3})); // James

    Module englishOrder(NewTestamentModule(true));
    ASSERT_TRUE(englishOrder.bible.EnglishOrder());
    // Two steps join here: module book 6 is English book 45, and Romans 16:25 there is 52, 14:24
    // in Russian numbering.
    EXPECT_TRUE(englishOrder.bible.ModuleToRussian(6, 16, 25, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{52, 14, 24}));
    EXPECT_TRUE(englishOrder.bible.RussianToModule(52, 14, 24, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{6, 16, 25}));
    EXPECT_TRUE(englishOrder.bible.ModuleToEnglish(6, 1, 1, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{45, 1, 1}));

    Module book(CrLf({"BookQty = 3", "Bible = N"}));
    // With "Bible = N" the books have no counterpart in either numbering. The call fails and sets
    // the place to 1, 1, 1 instead of leaving the earlier result in r.
    EXPECT_FALSE(book.bible.ModuleToRussian(2, 3, 4, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{1, 1, 1}));
    EXPECT_FALSE(book.bible.ModuleToEnglish(2, 3, 4, r.book, r.chapter, r.verse));
    Module bible(CrLf({"BookQty = 70"}));
    // A book past the 66 of the numbering cannot be converted, though the module itself has 70.
    EXPECT_FALSE(bible.bible.ModuleToRussian(67, 1, 1, r.book, r.chapter, r.verse));
    // Nothing marks this module as English in order, so its book 52 is Romans, and 14:24 becomes
    // 45, 16:25.
    EXPECT_TRUE(bible.bible.ModuleToEnglish(52, 14, 24, r.book, r.chapter, r.verse));
    EXPECT_EQ(r, (TPlace{45, 16, 25}));
}

TEST(Numbering, EnglishRussianEnglishRoundTrips) {
    // Job 40:1-5, Daniel 4:1-3, Jonah 1:17 and Ecclesiastes 5:1-20 come back unchanged,
    // as do the psalms whose verses shift.
    struct Range {
        int book, chapter, from, to;
    } ranges[] = {{18, 40, 1, 5},  {18, 41, 1, 34}, {27, 4, 1, 3},    {32, 1, 17, 17},
                  {21, 5, 1, 20},  {19, 10, 1, 18}, {19, 51, 1, 19},  {19, 3, 1, 8},
                  {19, 18, 1, 50}, {19, 23, 1, 6},  {45, 16, 25, 27}, {20, 13, 14, 25},
                  {59, 1, 1, 27}};
    for (const auto& r : ranges) {
        for (int v = r.from; v <= r.to; ++v) {
            TPlace english{r.book, r.chapter, v};
            if (r.book == 19 && (r.chapter == 51) && v == 2)
                continue; // verses 1 and 2 of the four long-titled psalms both map to 1
            // The trip starts from the English side: Job 40:1 becomes 39:31 and must return as
            // 40:1. A shift applied in one direction only would show here.
            EXPECT_EQ(RussianToEnglish(EnglishToRussian(english)), english)
                << r.book << " " << r.chapter << ":" << v;
        }
    }
}

TEST(Numbering, MappingTableSamples) {
    struct Case {
        // Samples stand at the edges where numbering jumps. Verses move to the chapter before
        // (Ecclesiastes 5:1 to 4:17) or after (Song 6:13 to 7:1), or by a fixed count within it
        // (Daniel 3:24 to 3:91, 67 further on).
        TPlace english, russian;
    } cases[] = {
        {{18, 40, 1}, {18, 39, 31}}, {{18, 41, 9}, {18, 41, 1}},   {{19, 10, 1}, {19, 9, 22}},
        {{19, 51, 3}, {19, 50, 5}},  {{19, 3, 2}, {19, 3, 3}},     {{19, 147, 12}, {19, 147, 12}},
        {{21, 5, 1}, {21, 4, 17}},   {{22, 6, 13}, {22, 7, 1}},    {{27, 3, 24}, {27, 3, 91}},
        {{32, 1, 17}, {32, 2, 1}},   {{47, 13, 14}, {54, 13, 13}}, {{60, 1, 1}, {46, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnglishToRussian(c.english), c.russian)
            << c.english.book << " " << c.english.chapter << ":" << c.english.verse;
}

// A partial module (tests/data/partial): John 3 holds only verses 16 and 17.
// Typed verses are the numbers shown, made positions of the chapter named,
// whichever chapter is held: a number no verse shows is 0 (a `from` takes `to`
// with it), and in a chapter the book lacks (9) the numbers stay.
TEST(Passage, TypedVersesOfAPartialChapterAreTheNumbersShown) {
    TBible partial;
    partial.LoadIniFile(std::string(LECTORIX_SOURCE_DIR) + "/tests/data/partial/lectorix.ini");
    struct Case {
        int chapter, from, to;
        // What TypedVerses must leave in `from` and `to`, and its result: the first number not
        // found, or 0. For 3:16-18 the start is position 1, the end is 0 and 18 is returned; for
        // 3:1-17 the missing start clears both and 1 is returned.
        int position, end, missing;
    } cases[] = {
        {3, 16, 0, 1, 0, 0}, {3, 17, 0, 2, 0, 0},    {3, 16, 17, 1, 2, 0},  {3, 0, 0, 0, 0, 0},
        {3, 1, 0, 0, 0, 1},  {3, 1, 17, 0, 0, 1},    {3, 16, 18, 1, 0, 18}, {3, 2, 5, 0, 0, 2},
        {1, 1, 0, 1, 0, 0},  {9, 16, 17, 16, 17, 0},
    };
    // The same table runs with either chapter open, since the answer must depend on the chapter
    // typed and not on the one held.
    for (int held : {1, 3}) {
        partial.OpenChapter(1, held);
        for (const Case& c : cases) {
            // Copies, because the call overwrites the typed numbers with positions.
            int from = c.from, to = c.to;
            EXPECT_EQ(partial.TypedVerses(1, c.chapter, from, to), c.missing)
                << c.chapter << ":" << c.from << "-" << c.to;
            EXPECT_EQ(from, c.position) << c.chapter << ":" << c.from << "-" << c.to;
            EXPECT_EQ(to, c.end) << c.chapter << ":" << c.from << "-" << c.to;
        }
        EXPECT_EQ(partial.CurrentChapter, held); // the chapter held stays
        // The verse count is checked too: looking into another chapter must not leave that
        // chapter's verses behind.
        EXPECT_EQ(partial.VerseCount, held == 3 ? 2 : 1);
    }
}

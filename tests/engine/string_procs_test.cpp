/*
 * Pins down the exact results of the text helpers, odd ones included, so that a change in
 * behaviour shows up as a failing row. Most tests walk a table of inputs and expected outputs, and
 * the failure message names the input of the row that broke. Where a table holds Cyrillic, input
 * and expectation both pass through Cp1251, so the comparison is between bytes of the same
 * encoding. Routines that edit their argument get a fresh string for each row and are checked
 * twice, by return value or output parameter and by the text left behind. The environment test is
 * the one that changes process state, and it puts the variables back when each block ends.
 */
#include "module/bible.h"
#include "test_support.h"
#include "text/string_procs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

// Table texts are written in UTF-8 and handed to the routines as Windows-1251
// bytes (ASCII is the same in both).

TEST(StringProcs, TrimRemovesControlCharsAndSpacesOnly) {
    // Trimming touches the ends alone: the blank between a and b stays, while bytes 1 and 31 at
    // the ends go just as spaces do.
    EXPECT_EQ(Trim(" \t\r\n\x01 a b \x1f "), "a b");
    EXPECT_EQ(Trim(" \t "), "");
    EXPECT_EQ(Trim(""), "");
    // Bytes above 127 are letters in 1251, not blanks, even as signed chars.
    EXPECT_EQ(Trim(Cp1251(" \u00a0Бог\u00a0 ")), Cp1251("\u00a0Бог\u00a0"));
}

TEST(StringProcs, WordsKeysAndValues) {
    struct Case {
        const char* text;
        const char* firstWord;
        const char* key;
        const char* value;
        const char* afterSeparator;
    };
    // The four routines read the same text independently. A word ends at a blank, not at '=', so
    // "a=b=c" is one word. Key and value split at the first '=', which leaves "b=c" as the value,
    // and both sides are trimmed. Without '=' the whole trimmed text is the key and the value is
    // empty. The text after "$$$" starts at the first separator, so a second one stays in the
    // result.
    const Case cases[] = {
        {"  love   God ", "love", "love   God", "", ""},
        {" Name = Библия ", "Name", "Name", "Библия", ""},
        {"a=b=c", "a=b=c", "a", "b=c", ""},
        {"=x", "=x", "", "x", ""},
        {"word", "word", "word", "", ""},
        {"", "", "", "", ""},
        {"Ин 3:16 $$$ For God so loved $$$ x", "Ин", "Ин 3:16 $$$ For God so loved $$$ x", "",
         "For God so loved $$$ x"},
        {"key$$$", "key$$$", "key$$$", "", ""},
    };
    for (const Case& c : cases) {
        const std::string text = Cp1251(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FirstWord(text), Cp1251(c.firstWord));
        EXPECT_EQ(KeyPart(text), Cp1251(c.key));
        EXPECT_EQ(ValuePart(text), Cp1251(c.value));
        EXPECT_EQ(TextAfterSeparator(text), Cp1251(c.afterSeparator));
    }
}

TEST(StringProcs, CutFirstWordTakesWordsOneByOne) {
    std::string text = "  love   God ";
    std::string word;
    // The call trims the text to "love   God", then takes the word and one blank after it, so two
    // of the three blanks remain in front of "God".
    CutFirstWord(text, word);
    EXPECT_EQ(word, "love");
    EXPECT_EQ(text, "  God"); // the rest is trimmed only by the next call
    CutFirstWord(text, word);
    EXPECT_EQ(word, "God");
    EXPECT_EQ(text, "");
    // On exhausted text the word is emptied too, so a caller looping over words can stop on an
    // empty word.
    CutFirstWord(text, word);
    EXPECT_EQ(word, "");
    EXPECT_EQ(text, "");
}

TEST(StringProcs, LastPosAdvancesByNeedleLength) {
    struct Case {
        const char* needle;
        const char* text;
        int expected;
    };
    // Positions count from 1, and 0 means not found, which also covers an empty needle, an empty
    // text and a needle longer than the text. In "aaaaa" the search for "aa" starts at 1, then at
    // 3, then at 5, where a single letter is left. The answer is 3, although another hit begins at
    // 4.
    const Case cases[] = {
        {"ab", "ab..ab", 5},
        {"ab", "xxxxxxab", 7},
        {"ab", "abxab", 4},
        {"abc", "abcxabcabc", 8},
        // Overlapping hits: the search restarts a needle's length further on,
        // not after the hit, so these are not the rightmost occurrences.
        {"aa", "aaa", 1},
        {"aa", "aaaaa", 3},
        {"aba", "ababa", 1},
        {"x", "abc", 0},
        {"abcd", "abc", 0},
        {"", "abc", 0},
        {"a", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastPos(c.needle, c.text), c.expected) << c.needle << " in " << c.text;
}

TEST(StringProcs, ReplaceTextScansOnceLeftToRight) {
    struct Case {
        const char* text;
        const char* find;
        const char* replacement;
        bool all;
        bool replaced;
        const char* expected;
    };
    // Scanning goes on behind the inserted text. That is why four blanks become two and not one,
    // and why replacing "a" by "aa" comes to an end. An empty search text matches nothing and
    // reports false.
    const Case cases[] = {
        {"a    b", "  ", " ", true, true, "a  b"}, // inserted text is not scanned again
        {"x.x.x", ".", "-", false, true, "x-x.x"}, {"x.x.x", ".", "-", true, true, "x-x-x"},
        {"aa", "a", "aa", true, true, "aaaa"},     {"abcabc", "b", "", true, true, "acac"},
        {"abc", "abc", "", false, true, ""},       {"abc", "d", "e", true, false, "abc"},
        {"abc", "", "e", true, false, "abc"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // The text is edited in place, and the return value tells whether a replacement was made;
        // on false the text must be unchanged.
        EXPECT_EQ(ReplaceText(text, c.find, c.replacement, c.all), c.replaced) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST(StringProcs, MarkOccurrencesWrapsTheOriginalText) {
    struct Case {
        const char* text;
        const char* word;
        bool caseSensitive;
        bool found;
        const char* expected;
    };
    // The marks go around the letters as they stand in the text, so "GOD" marks "God" without
    // changing its case. Hits do not overlap: in "aaaaa" the pairs at 1 and 3 are marked and the
    // fifth letter stays bare. Ignoring case has to work for Cyrillic bytes as well.
    const Case cases[] = {
        {"God said, god", "GOD", false, true, "[God] said, [god]"},
        {"God said, god", "god", true, true, "God said, [god]"},
        {"Бог и БОГ", "бог", false, true, "[Бог] и [БОГ]"},
        {"Бог и БОГ", "бог", true, false, "Бог и БОГ"},
        {"aaaaa", "aa", true, true, "[aa][aa]a"},
        {"God", "man", false, false, "God"},
        {"God", "", false, false, "God"},
    };
    for (const Case& c : cases) {
        std::string text = Cp1251(c.text);
        EXPECT_EQ(MarkOccurrences(text, Cp1251(c.word), "[", "]", c.caseSensitive), c.found)
            << c.text;
        EXPECT_EQ(text, Cp1251(c.expected)) << c.text;
    }
}

TEST(StringProcs, MarkOccurrencesOfWholeWordsSkipsPartsOfWords) {
    // One entry for each byte value: a blank means the byte is not part of a word, anything else
    // means it is. The fill must come first, since the array starts out with indeterminate values.
    std::array<unsigned char, 256> wordChars;
    wordChars.fill(' ');
    // The loop variable is unsigned so that Cyrillic bytes above 127 index the upper half of the
    // table instead of becoming negative.
    for (unsigned char c : std::string(TBible::DefaultAlphabet) + "0123456789")
        wordChars[c] = c;
    struct Case {
        const char* text;
        const char* word;
        bool found;
        const char* expected;
    };
    // A hit counts only if it does not continue into a neighbouring word character: "godliness"
    // and "ungodly" stay bare, while the comma after "god," is a valid end. "(god" begins with a
    // bracket, so the letter x before it does not rule it out. A phrase with a blank inside is
    // held to the same rule at its ends, hence "be lightning" is skipped.
    const Case cases[] = {
        {"godliness God god,", "god", true, "godliness [God] [god],"},
        {"godgod god", "god", true, "godgod [god]"},
        {"God", "god", true, "[God]"},
        {"x(god y", "(god", true, "x[(god] y"},
        {"Бог богатый", "бог", true, "[Бог] богатый"},
        {"ungodly", "god", false, "ungodly"},
        {"be light, be lightning", "be light", true, "[be light], be lightning"},
    };
    for (const Case& c : cases) {
        std::string text = Cp1251(c.text);
        EXPECT_EQ(MarkOccurrences(text, Cp1251(c.word), "[", "]", false, wordChars.data()), c.found)
            << c.text;
        EXPECT_EQ(text, Cp1251(c.expected)) << c.text;
    }
}

TEST(StringProcs, FindByPrefixSearchesASortedList) {
    const StringList words = {"apple", "banana", "band", "bandage", "cherry"};
    // Sorted by unsigned bytes: Cyrillic letters of 1251 come after 'z'.
    const StringList mixed = {"abc", "zzz", Cp1251("бог"), Cp1251("вера")};
    // The list is held by pointer, so the lists must be named objects that outlive the table.
    struct Case {
        const StringList* list;
        std::string key;
        int expected;
    };
    const StringList empty;
    const StringList one = {"x"};
    const StringList bothMatch = {"ab", "abc"};
    // Results are indexes from 0, with -1 for no match. For "ban" the five words are first probed
    // at index 2, "band", which already matches, so "banana" at 1 is not reported. An empty key
    // matches that first probe as well. In a list of two the upper item is probed first, so "ab"
    // gives 1 even though item 0 is the exact match.
    const Case cases[] = {
        {&words, "ban", 2}, // the first match the halving meets, not the first in the list
        {&words, "che", 4},
        {&words, "a", 0},
        {&words, "apple", 0},
        {&words, "bandage", 3},
        {&words, "bandages", -1}, // longer than every item
        {&words, "zz", -1},
        {&words, "", 2},
        {&mixed, Cp1251("бо"), 2},
        {&mixed, Cp1251("вер"), 3},
        {&mixed, "zz", 1},
        {&empty, "a", -1},
        {&one, "x", 0},
        {&one, "y", -1},
        {&bothMatch, "ab", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindByPrefix(*c.list, c.key), c.expected) << c.key;
}

TEST(StringProcs, LeadingNumbers) {
    struct Case {
        const char* text;
        const char* number;
        const char* rest;
    };
    // The number comes back as text, which keeps the zeros of "007". Digits count only at the very
    // start: " 12" has no number, yet cutting still trims the rest to "12".
    const Case cases[] = {
        {"12 text", "12", "text"},  {"007abc", "007", "abc"}, {"12", "12", ""},
        {"text 12", "", "text 12"}, {" 12", "", "12"},        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LeadingNumber(c.text), c.number) << c.text;
        std::string text = c.text;
        // The stale value shows that the output is overwritten even when the text has no leading
        // number.
        std::string number = "stale";
        CutLeadingNumber(text, number);
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(StringProcs, StrongNumbersAreRemovedOrLinked) {
    struct Case {
        const char* text;
        const char* deleted;
        const char* links;
    };
    // Deleting a number takes one blank before it along, so "a  12" keeps one of its two blanks.
    // Linking keeps the blanks and adds one after the link, which gives two blanks where the
    // number was already followed by one.
    const Case cases[] = {
        {"In the beginning 7225 God 430 created", "In the beginning God created",
         "In the beginning <a href=s7225>7225</a>  God <a href=s430>430</a>  created"},
        {"word 123 ", "word ", "word <a href=s123>123</a>  "},
        {"123 abc", " abc", "<a href=s123>123</a>  abc"},
        {"a  12", "a ", "a  <a href=s12>12</a> "},
        {"В начале 7225", "В начале", "В начале <a href=s7225>7225</a> "},
        {"no numbers", "no numbers", "no numbers"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeleteStrongNumbers(Cp1251(c.text)), Cp1251(c.deleted)) << c.text;
        EXPECT_EQ(StrongNumbersToLinks(Cp1251(c.text), false), Cp1251(c.links)) << c.text;
    }
    // The flag wraps the link in a small font; the added blank stays outside the font tag.
    EXPECT_EQ(StrongNumbersToLinks("a 12", true), "a <font size=1><a href=s12>12</a></font> ");
}

// Shown with its numbers, a verse keeps its punctuation on the words and
// reads as it does without them.
TEST(StringProcs, StrongNumbersStandAfterTheWordsPunctuation) {
    struct Case {
        const char* text;
        const char* moved;
    };
    // Punctuation behind a number moves to the word before it, and a run such as "430 3068?" is
    // crossed as a whole. A blank is put in where the next word would touch the number, as in
    // "559,Let". An opening quote after a blank stays with its own word, a closing one moves.
    // Tags, the reference 3:16 and a number with no word before it are left alone.
    const Case cases[] = {
        {"the earth 776.", "the earth. 776"},
        {"without form 8414, and void 922; and", "without form, 8414 and void; 922 and"},
        {"said 559, Let", "said, 559 Let"},
        {"of law 3618.) And", "of law.) 3618 And"},
        {"Zoar 6820;) and", "Zoar;) 6820 and"},
        {"thy God 430 3068?", "thy God? 430 3068"},
        {"were 1992 heads 7218 of", "were 1992 heads 7218 of"},
        {"<i>which 2098</i> thou", "<i>which 2098</i> thou"},
        {"said 559,Let", "said, 559 Let"},
        {"сказал 559: «Да", "сказал: 559 «Да"},
        {"сказал 559» и", "сказал» 559 и"},
        {"of 1 John 3:16", "of 1 John 3:16"},
        {"a 12. b 34,", "a. 12 b, 34"},
        {"no numbers.", "no numbers."},
        {" 12.", " 12."},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string moved = StrongNumbersAfterPunctuation(Cp1251(c.text));
        EXPECT_EQ(moved, Cp1251(c.moved)) << c.text;
        // The words and their punctuation read as they do without numbers.
        auto words = [](std::string text) {
            text = DeleteStrongNumbers(text);
            // Blanks are dropped because moving punctuation shifts them and may add one; the words
            // and marks must still come in the same order.
            std::erase(text, ' ');
            return text;
        };
        EXPECT_EQ(words(moved), words(Cp1251(c.text))) << c.text;
    }
    // Punctuation has to be moved before linking, while the number is still plain text and not yet
    // wrapped in tags.
    EXPECT_EQ(StrongNumbersToLinks(StrongNumbersAfterPunctuation("the earth 776."), true),
              "the earth. <font size=1><a href=s776>776</a></font> ");
}

TEST(StringProcs, ZeroPad4) {
    EXPECT_EQ(ZeroPad4(7), "0007");
    EXPECT_EQ(ZeroPad4(0), "0000");
    EXPECT_EQ(ZeroPad4(1234), "1234");
    // Four digits are a minimum width: a longer number is not cut.
    EXPECT_EQ(ZeroPad4(12345), "12345");
}

TEST(StringProcs, SplitPassageText) {
    struct Case {
        const char* text;
        bool ok;
        const char* book;
        int chapter;
        int from;
        int to;
    };
    // A verse of 0 means none was given. The book name runs through the last dot if there is one,
    // as in "1 Кор. 13", and otherwise to the first blank. A comma works like a dash between
    // verses. A range across chapters such as "3:16-4:2" fails after 3 and 16 have been read.
    const Case cases[] = {
        {"Ин 3:16", true, "Ин", 3, 16, 0},
        {" Ин 3 ", true, "Ин", 3, 0, 0},
        {"Ин 3:16-18", true, "Ин", 3, 16, 18},
        {"Ин 3 : 16 - 18", true, "Ин", 3, 16, 18},
        {"Ин.3:16,18", true, "Ин.", 3, 16, 18},
        {"Иис.Нав. 1:1-5", true, "Иис.Нав.", 1, 1, 5},
        {"1Кор. 13", true, "1Кор.", 13, 0, 0},
        {"1 Кор. 13", true, "1 Кор.", 13, 0, 0},
        // Failures keep whatever was read before.
        {"Ин", false, "", 1, 0, 0},
        {"", false, "", 1, 0, 0},
        {"Ин 3-4", false, "Ин", 1, 0, 0},
        {"3:16-4:2", false, "", 3, 16, 0},
        {"Ин 3:", false, "Ин", 3, 0, 0},
        {"Ин 3:16-", false, "Ин", 3, 16, 0},
        {":5", false, "", 1, 0, 0},
        {"x:1 Ин. 3", false, "x:1 Ин.", 1, 0, 0}, // the colon lies inside the name
        {"Ин x:1", false, "Ин", 1, 0, 0},
        {"Song of Songs 2:1", false, "Song", 1, 0, 0}, // the name ends at the first space
    };
    for (const Case& c : cases) {
        // The outputs start with values no row expects, so the defaults (empty book, chapter 1,
        // verses 0) must be set by the call itself, on failure too.
        std::string book = "stale";
        int chapter = 99;
        int from = 99;
        int to = 99;
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitPassageText(Cp1251(c.text), book, chapter, from, to), c.ok);
        EXPECT_EQ(book, Cp1251(c.book));
        EXPECT_EQ(chapter, c.chapter);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }
}

TEST(StringProcs, FilterHTMLWithTheDefaultFilter) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Three outcomes are told apart: an allowed tag is copied, another tag is dropped while its
    // content stays, and brackets that hold no tag are escaped. Tags are judged singly, not in
    // pairs, so "<b class=x>" is dropped while its "</b>" remains.
    const Case cases[] = {
        {"a<b>c</b><Бог><span>d", "a<b>c</b>&lt;Бог&gt;d"},
        {"<B>x</B><H3>t</h3>", "<B>x</B><H3>t</h3>"}, // allowed tags keep their case
        {"<b class=x>t</b>", "t</b>"},
        {"<p>x<br>y</p>", "xy"},
        {"<>", "&lt;&gt;"},
        {"< >", "&lt; &gt;"},
        {"<Бог 1>", ""}, // a char below 'z' makes it a tag
        {">x", "&lt;&gt;x"},
        {"a > b", " b"}, // "a >" counts as a tag
        {"x<b", "x<b"},  // an unclosed tag stays text
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterHTML(Cp1251(c.text), kDefaultHTMLFilter), Cp1251(c.expected)) << c.text;
}

TEST(StringProcs, FilterHTMLWithAnotherFilterMatchesTheTagName) {
    // Here the name alone decides, ignoring case: "<FONT color=red>" passes, but "<font-x>" is a
    // different name and is dropped.
    const std::string filter = "<font</font><br>";
    EXPECT_EQ(FilterHTML("<FONT color=red>x</font><br><b>y</b><font-x>", filter),
              "<FONT color=red>x</font><br>y");
    // Attributes pass here, unlike with the default filter.
    EXPECT_EQ(FilterHTML("<b class=x>t</b><br>", "<b></b>"), "<b class=x>t</b>");
    // An empty filter allows no tags, so only the text is left.
    EXPECT_EQ(FilterHTML("<b>x</b>", ""), "x");
}

TEST(StringProcs, VerseAtPosition) {
    const std::string page =
        "<h2>3</h2><a name=\"1\">one <a name=\"2\">two <a name=\"3\">three <p>end";
    // Gives the position of a verse's anchor counted from 1, as the tested routine counts; find
    // counts from 0.
    auto at = [&](int verse) {
        return static_cast<int>(page.find("<a name=\"" + std::to_string(verse) + "\">")) + 1;
    };
    const int anchorLength = 12;
    struct Case {
        int first;
        int position;
        int expected;
    };
    // The anchor of verse 2 stands at 27. Position 15 still belongs to verse 1, while 16 already
    // gives 2, so a verse begins 11 characters ahead of its anchor. Positions past the end give
    // the last verse. If the first verse has no anchor, the result is the number before it, here 4
    // for 5.
    const Case cases[] = {
        {1, 1, 1},
        {1, at(2) - anchorLength, 1},
        {1, at(2) - anchorLength + 1, 2},
        {1, at(3) + 2, 3},
        {1, static_cast<int>(page.size()) + 100, 3},
        {2, at(2) + 2, 2},
        {5, at(3) + 2, 4}, // no anchor for the first verse
        {1, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerseAtPosition(page, c.first, c.position), c.expected)
            << c.first << " @ " << c.position;
    // The number before verse 1 would be 0, but the result does not go below 1.
    EXPECT_EQ(VerseAtPosition("no anchors", 1, 5), 1);
    // The ends of the int range count on without overflowing.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(VerseAtPosition("<a name=\"2147483647\">", kMax, 100), kMax);
    EXPECT_EQ(VerseAtPosition("<a name=\"-2147483648\">", kMin, 100), 1);
}

TEST(StringProcs, Colours) {
    struct Digit {
        char c;
        int value;
    };
    // The digit routine knows capitals only: 'A' is 65 - 55 = 10, while 'a' gives 97 - 55 = 42.
    for (Digit d : {Digit{'0', 0}, Digit{'9', 9}, Digit{'A', 10}, Digit{'F', 15}, Digit{'a', 42}})
        EXPECT_EQ(HexDigitValue(d.c), d.value) << d.c;

    struct Case {
        const char* html;
        TColor colour;
    };
    // Red sits in the lowest byte and blue in the third, the reverse of the HTML order: "#123456"
    // becomes 0x563412. Reading accepts small letters, writing gives capitals, hence the
    // upper-casing of the expected text.
    const Case cases[] = {
        {"#0000ff", 16711680u}, {"#FF0000", 255u}, {"#123456", 0x563412u},
        {"#abcdef", 0xEFCDABu}, {"#000000", 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HTMLToColor(c.html), c.colour) << c.html;
        EXPECT_EQ(ColorToHTML(c.colour), AnsiUpperCase(c.html)) << c.html;
    }
    // Text that is not in the six-digit form gives 0, which is black.
    EXPECT_EQ(HTMLToColor("#fff"), 0u);
    EXPECT_EQ(HTMLToColor(""), 0u);
    EXPECT_EQ(ColorToHTML(0xFF0000FFu), "#FF0000"); // the highest byte is ignored
}

TEST(StringProcs, Alignment) {
    EXPECT_EQ(AlignFromText("alLeft"), TAlign::Left);
    EXPECT_EQ(AlignFromText("ALLEFT"), TAlign::Left);
    // Everything but "alLeft" falls back to Right; case is ignored, but a leading blank is not.
    for (const char* text : {"alRight", "left", " alLeft", ""})
        EXPECT_EQ(AlignFromText(text), TAlign::Right) << text;
    EXPECT_EQ(AlignToText(TAlign::Left), "alLeft");
    EXPECT_EQ(AlignToText(TAlign::Right), "alRight");
}

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value clears the variable, which differs from setting it to an empty string. The old
    // value is copied before the change, because the pointer from getenv may not survive setenv.
    // The name is kept as a pointer and must outlive the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again rather
        // than left as an empty string.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(StringProcs, UserAndFolders) {
    const std::string user = CurrentUserName();
    EXPECT_FALSE(user.empty());
    EXPECT_EQ(Trim(user), user);

    const std::string temp = TempFolder();
    // This check must stop the test, as back() on an empty string is undefined.
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(temp));

    {
        ScopedEnv data("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(WindowsFolder(), "/data/home/");
    }
    {
        // An empty XDG_DATA_HOME counts as unset, and the folder is then built from HOME. Its
        // trailing slash must not be doubled; the next block gets the same result without one.
        ScopedEnv data("XDG_DATA_HOME", "");
        ScopedEnv home("HOME", "/home/reader/");
        EXPECT_EQ(WindowsFolder(), "/home/reader/.local/share/");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/reader");
        EXPECT_EQ(WindowsFolder(), "/home/reader/.local/share/");
    }
}

TEST(StringProcs, SafeFileName) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Characters not fit for a file name become blanks, then pairs of blanks are merged in three
    // passes and the ends are trimmed. Eight blanks shrink to 4, 2 and 1, but sixteen to 8, 4 and
    // 2.
    const Case cases[] = {
        {"a:b?c", "a b c"},
        {"Ин 3:16", "Ин 3 16"},
        {" \"x*y\" ", "x y"},
        {"a\\b/c", "a b c"},
        {"a::b", "a b"},
        {"a////////b", "a b"},
        {"a::::::::::::::::b", "a  b"}, // 16 blanks halve three times
        {"plain", "plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName(Cp1251(c.text)), Cp1251(c.expected)) << c.text;
}

TEST(StringProcs, CapitalizeFirst) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first letter is raised and the rest lowered, for Cyrillic as well; a leading digit
    // stays, and the letters after it are still lowered.
    const Case cases[] = {
        {"russian", "Russian"}, {"RUSSIAN", "Russian"},
        {"рУССКИЙ", "Русский"}, {"x", "X"},
        {"1ST", "1st"},         {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CapitalizeFirst(Cp1251(c.text)), Cp1251(c.expected)) << c.text;
}

TEST(StringProcs, LoadTextFileEndsEveryLineWithCrLf) {
    TempDir dir;
    // LF, CR LF and a lone CR each end one line, and the last line gets an ending even if the file
    // has none.
    EXPECT_EQ(LoadTextFile(dir.Write("mixed.txt", "a\nb\r\nc\rd")), "a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(LoadTextFile(dir.Write("ended.txt", "a\r\n\r\n")), "a\r\n\r\n");
    // An empty file does not count as one empty line. A missing file and a folder give the same
    // empty result, so the caller cannot tell them apart by it.
    EXPECT_EQ(LoadTextFile(dir.Write("empty.txt", "")), "");
    EXPECT_EQ(LoadTextFile(dir.Path() + "missing.txt"), "");
    EXPECT_EQ(LoadTextFile(dir.Path()), "");
}

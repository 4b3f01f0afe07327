// The words of a verse line as every page, copy and search result shows them.
#include "text/verse_text.h"

#include <gtest/gtest.h>

namespace {

// With every option off a verse line loses its verse number but keeps its other digits, since
// nothing says they are Strong's numbers. The sets below turn StrongNumbers on. kDeleted leaves
// Strong at its default, under which the cases expect the numbers to vanish.
constexpr TVerseTextOptions kPlain{};
constexpr TVerseTextOptions kDeleted{.StrongNumbers = true};
constexpr TVerseTextOptions kAfter{.StrongNumbers = true,
                                   .Strong = TStrongNumbersShown::AfterPunctuation};
constexpr TVerseTextOptions kLinks{.StrongNumbers = true, .Strong = TStrongNumbersShown::Links};
constexpr TVerseTextOptions kNoMarkup{.WithoutMarkup = true};
constexpr TVerseTextOptions kNoMarkupDeleted{.WithoutMarkup = true, .StrongNumbers = true};
constexpr TVerseTextOptions kNoMarkupAfter{
    .WithoutMarkup = true, .StrongNumbers = true, .Strong = TStrongNumbersShown::AfterPunctuation};

// The space at the end belongs to the expected text, so a line that ends in a link also ends in a
// space.
std::string Link(const char* number) {
    return std::string("<font size=1><a href=s") + number + ">" + number + "</a></font> ";
}

} // namespace

// In each row the verse number must leave the text and come back separately. For "1 the earth 776
// 1234." under kDeleted the number is "1", and both Strong's numbers go with the spaces before
// them, so that the full stop closes up to "earth".
TEST(VerseText, CutsTheNumberAndTreatsStrongNumbersAsAsked) {
    struct Case {
        const char* name;
        TVerseTextOptions options;
        std::string line, text, number;
    } cases[] = {
        {"number cut", kPlain, "12 In the beginning", "In the beginning", "12"},
        {"no number", kPlain, "In the beginning", "In the beginning", ""},
        {"empty line", kDeleted, "", "", ""},
        {"number alone", kLinks, "7", "", "7"},
        {"a module without Strong's numbers keeps its digits", kPlain, "1 God 430 made 2 lights",
         "God 430 made 2 lights", "1"},
        {"markup kept", kDeleted, "3 <i>God</i> 430 said", "<i>God</i> said", "3"},
        {"markup before the number", kNoMarkup, "<b>3</b> <i>God</i> said", "God said", "3"},
        {"markup with space before the number", kNoMarkupDeleted, "<p> 3 God 430", "God", "3"},
        {"several numbers of a word", kDeleted, "1 the earth 776 1234.", "the earth.", "1"},
        {"a number first is deleted with its space", kDeleted, "4 5 word", "word", "4"},
        {"numbers after the punctuation", kAfter, "1 the earth 776, and heaven 8064.",
         "the earth, 776 and heaven. 8064", "1"},
        {"several numbers after the punctuation", kAfter, "1 earth 776 1234;", "earth; 776 1234",
         "1"},
        {"a reference such as 3:16 stays", kAfter, "1 see 3:16", "see 3:16", "1"},
        {"the verse number is not a word's", kNoMarkupAfter, "<p>3 216, and light",
         "216, and light", "3"},
        {"links after the punctuation", kLinks, "1 the earth 776.", "the earth. " + Link("776"),
         "1"},
        // Digits of tags and character references are not Strong's numbers.
        {"tags and references kept whole", kDeleted, "2 <h3>Title</h3> word 1234 &#8212; end 5678",
         "<h3>Title</h3> word &#8212; end", "2"},
        {"no links inside tags", kLinks, "2 <h3>Title</h3> earth 776.",
         "<h3>Title</h3> earth. " + Link("776"), "2"},
        {"references kept, markup gone", kNoMarkupDeleted, "<p>2 A 1 &#8212; <i>B</i> 2",
         "A &#8212; B", "2"},
    };
    for (const Case& c : cases) {
        // A leftover value shows whether VerseText writes the number even when the line has none:
        // the "no number" and "empty line" rows expect it emptied.
        std::string number = "stale";
        EXPECT_EQ(VerseText(c.line, c.options, &number), c.text) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
        // The number is optional, and leaving it out must not change the text: the verse number is
        // still cut.
        EXPECT_EQ(VerseText(c.line, c.options), c.text) << c.name << " (number not asked for)";
    }
}

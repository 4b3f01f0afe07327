/*
 * Checks how a typed passage is cut into tokens and how the tokens become full references, each
 * with a book, a chapter and a verse or verse range. The tables are written in UTF-8, converted to
 * Windows-1251 for the parser, and the expected lists go through the same conversion. The two
 * functions treat their output list differently: TokenizeReference adds to it, while
 * ParseReferences clears it first. A number that cannot be read ends the parse with EConvertError
 * and leaves the references finished so far in the list.
 */
#include "test_support.h"
#include "text/errors.h"
#include "text/links_parser.h"

#include <gtest/gtest.h>

#include <vector>

// Table texts are UTF-8 and go to the parser as Windows-1251 bytes.

namespace {

// Converts the expected texts as the input is converted, so both sides of a comparison are
// Windows-1251 bytes.
StringList InCp1251(const std::vector<const char*>& texts) {
    StringList out;
    for (const char* t : texts)
        out.push_back(Cp1251(t));
    return out;
}

} // namespace

TEST(LinksParser, TokenizeSplitsNamesNumbersAndDelimiters) {
    struct Case {
        const char* text;
        std::vector<const char*> tokens;
    };
    // A full stop ends a token after letters but stays with them ("Быт."), while after a number it
    // is a delimiter of its own ("3", ".", "16").
    const Case cases[] = {
        {"Ин 3:16-18; 4:1", {"Ин", "3", ":", "16", "-", "18", ";", "4", ":", "1"}},
        {"Быт. 1:1", {"Быт.", "1", ":", "1"}},
        {"Иис.Нав. 1:1", {"Иис.", "Нав.", "1", ":", "1"}},
        {"1Кор. 13:4-7", {"1Кор.", "13", ":", "4", "-", "7"}},
        {"Jn 3.16", {"Jn", "3", ".", "16"}},
        {"  Ин   3 :16 ", {"Ин", "3", ":16"}}, // after a space ':' is part of a word
        {"Ин,3", {"Ин,3"}},
        // A delimiter after a delimiter ends an empty token.
        {"3:-5", {"3", ":", "", "-", "5"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        StringList tokens;
        TokenizeReference(Cp1251(c.text), tokens);
        EXPECT_EQ(tokens, InCp1251(c.tokens)) << c.text;
    }

    // The list starts with an entry to show that tokens are added behind what is there.
    StringList tokens = {"kept"};
    TokenizeReference("Jn 3", tokens);
    EXPECT_EQ(tokens, (StringList{"kept", "Jn", "3"}));
}

TEST(LinksParser, ParseReferences) {
    struct Case {
        const char* text;
        std::vector<const char*> references;
    };
    // What is left out is filled in from what came before, or with 1. In "Рим 5:8, 10-12; 6" the
    // comma keeps chapter 5 and gives 5:10-12, and the semicolon starts chapter 6 at verse 1.
    // Without a colon the chapter number also serves as the verse: "Ин 3-5" gives 3:3-5.
    const Case cases[] = {
        {"Ин 3:16", {"Ин 3:16"}},
        {"Ин 3", {"Ин 3:1"}},
        {"Ин", {"Ин 1:1"}},
        {"Ин 3:16,18", {"Ин 3:16", "Ин 3:18"}},
        // a book's number typed apart from its name belongs to the name
        {"Rom 8:28; 1 Cor 13", {"Rom 8:28", "1Cor 13:1"}},
        {"1 John 3:16", {"1John 3:16"}},
        {"1 Кор. 13:4-7; 2 Кор. 5", {"1Кор. 13:4-7", "2Кор. 5:1"}},
        {"2 Kings", {"2Kings 1:1"}},
        {"Ин 3:16-18,20", {"Ин 3:16-18", "Ин 3:20"}},
        {"Ин 3:16-18; 4:1", {"Ин 3:16-18", "Ин 4:1"}},
        {"Ин 3:16; 4", {"Ин 3:16", "Ин 4:1"}},
        {"Ин 3:16; Рим 5:8", {"Ин 3:16", "Рим 5:8"}},
        {"Ин 3:16; Рим 5:8, 10-12; 6", {"Ин 3:16", "Рим 5:8", "Рим 5:10-12", "Рим 6:1"}},
        {"1Кор. 13:4-7", {"1Кор. 13:4-7"}},
        {"Jn 3.16", {"Jn 3:16"}},
        {"Ин 3-5", {"Ин 3:3-5"}},
        // the words of a name, and its parts closed by full stops, stay one name
        {"Иис.Нав. 1:1", {"Иис.Нав. 1:1"}},
        {"Song of Solomon 2:1", {"Song of Solomon 2:1"}},
        {"First John 4:8; II Kings 2", {"First John 4:8", "II Kings 2:1"}},
        {"Jn 3:16; 1st Cor. 13:4, 7", {"Jn 3:16", "1st Cor. 13:4", "1st Cor. 13:7"}},
        {"Song of Songs", {"Song of Songs 1:1"}},
        {"3:16", {"3 3:16"}},
        {"Ин 3 :16", {"Ин 3:1"}},
        {"", {}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        // The stale entry has to be gone afterwards, also for an empty text, which gives an empty
        // list.
        StringList result = {"stale"};
        ParseReferences(Cp1251(c.text), result);
        EXPECT_EQ(result, InCp1251(c.references)) << c.text;
    }
}

TEST(LinksParser, ABadNumberEndsTheParseKeepingEarlierReferences) {
    struct Case {
        const char* text;
        std::vector<const char*> before;
    };
    // A reference is stored once it is complete. "Ин 3:16,,18" keeps 3:16 and stops at the empty
    // place between the commas, so 18 is not reached; "Ин 3:16-x" fails inside its first range and
    // keeps nothing.
    const Case cases[] = {
        {"Ин 3:", {}},
        {"3:-5", {}},
        {"Ин 3:16; Рим", {"Ин 3:16"}},
        {"Ин 3:16,", {"Ин 3:16"}},
        {"Ин 3:16,,18", {"Ин 3:16"}},
        {"Ин 3:16-x", {}},
    };
    for (const Case& c : cases) {
        StringList result = {"stale"};
        EXPECT_THROW(ParseReferences(Cp1251(c.text), result), EConvertError) << c.text;
        EXPECT_EQ(result, InCp1251(c.before)) << c.text;
    }

    // The message quotes the token found where a number was expected, here the delimiter before
    // the last name and not the name itself.
    StringList result;
    try {
        ParseReferences("Jn 3:16; Rom", result);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "';' is not a valid integer value");
    }
}

// Strong's numbers: reading them, the Hebrew-zero rule, and the links built in
// the text of an article.
#include "reference/strong.h"

#include <gtest/gtest.h>

// A leading zero marks a Hebrew number and does not change its value. Only digits with blanks
// around them are accepted, and the value must fit an int: fourteen digits that are mostly zeros
// pass, eleven nines do not.
TEST(Strong, ReadsNumbersAndTheHebrewZero) {
    struct Case {
        const char* text;
        bool isNumber;
        int number;
        bool hebrew;
    };
    const Case cases[] = {
        {"430", true, 430, false},
        {" 0430 ", true, 430, true},
        {"0", true, 0, true},
        {"00000000000007", true, 7, true},
        {"", false, 0, false},
        {"  ", false, 0, false},
        {"43a", false, 0, false},
        {"-430", false, 0, false},
        {"+430", false, 0, false},
        {"4 30", false, 0, false},
        {"99999999999", false, 0, false},
    };
    for (const auto& c : cases) {
        int number = -1;
        bool hebrew = false;
        EXPECT_EQ(ReadStrongNumber(c.text, number, hebrew), c.isNumber) << c.text;
        // On failure only the return value is checked, not the outputs.
        if (c.isNumber) {
            EXPECT_EQ(number, c.number) << c.text;
            EXPECT_EQ(hebrew, c.hebrew) << c.text;
        }
    }
    EXPECT_EQ(StrongKey(430), "00430");
    EXPECT_EQ(StrongKey(0), "00000");
    EXPECT_EQ(StrongKey(1234567), "1234567");
    EXPECT_EQ(StrongListEntry(430, true), "0430");
    EXPECT_EQ(StrongListEntry(430, false), "430");
    // The Hebrew zero is put before the number, even before 0 itself.
    EXPECT_EQ(StrongListEntry(0, true), "00");
    EXPECT_TRUE(InHebrewLexicon(430, true));
    // Zero belongs to the Hebrew lexicon even without the flag.
    EXPECT_TRUE(InHebrewLexicon(0, false));
    EXPECT_FALSE(InHebrewLexicon(430, false));
}

TEST(Strong, NumbersInTheTextBecomeLinksButMarkupStaysWhole) {
    // Digits in character references and inside tags, such as 1488 and the font size, must stay
    // untouched.
    EXPECT_EQ(StrongNumbersToLinksInHtml(
                  "&#1488;<br>from 0430 and 2192;<font size=-1>x</font> &#x5D0; 7"),
              "&#1488;<br>from <a href=s0430>0430</a>  and <a href=s2192>2192</a> ;"
              "<font size=-1>x</font> &#x5D0; <a href=s7>7</a> ");
    // The page is split at line breaks, keeping the empty first line, and the lexicon name is
    // added last.
    EXPECT_EQ(StrongArticlePage("\r\nPlural of 0433;\r\nGod", "Hebrew"),
              (StringList{"", "Plural of <a href=s0433>0433</a> ;", "God",
                          "<p><font size=-1>Hebrew</font>"}));
}

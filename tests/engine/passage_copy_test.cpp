/*
 * Writes small module files into a temporary directory, or opens modules from the source tree, and
 * compares the text copied from a chapter with exact strings. A passage test loads a descriptor,
 * opens a chapter and then calls PassageText on a range of verses; the chapter has to be open
 * first, because PassageText is given no book or chapter. The selection and rich text tests need
 * no module and work on plain strings. Expected passages are bytes of code page 1251 unless the
 * Utf8 option is set, which is why Russian literals pass through Ru or Cp1251.
 */
#include "module/bible.h"
#include "module/passage_copy.h"
#include "test_support.h"
#include "text/rtf.h"

#include <gtest/gtest.h>

namespace {

// A Russian module of one book (Быт.) whose chapter 1 has five verses, verse 4
// with Strong's numbers and markup.
struct RussianModule {
    // Declared before the bible so that it is destroyed after it: the files outlive the object
    // loaded from them.
    TempDir dir;
    TBible bible;
    RussianModule() {
        // References take the first word of ShortName, as in "Быт.1:3,4", and the full form takes
        // FullName, as in "Бытие 1:3,4".
        dir.Write("ru/lectorix.ini",
                  CrLf({"BibleName = Russian", "BibleShortName = RST", "StrongNumbers = Y",
                        "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 1", "PathName = 01.htm",
                        "FullName = " + Cp1251("Бытие"), "ShortName = " + Cp1251("Быт. Быт"),
                        "ChapterQty = 1"}));
        // Each line opens with the VerseSign and the verse number. Verses 4 and 5 hold what
        // copying has to remove or decode: a number, tags and a character reference.
        dir.Write("ru/01.htm",
                  CrLf({"<h4>1</h4>", "<p>1 " + Cp1251("В начале"), "<p>2 " + Cp1251("Земля же"),
                        "<p>3 " + Cp1251("И сказал Бог"),
                        "<p>4 " + Cp1251("И увидел 7200 Бог <i>свет</i>, что он хорош"),
                        "<p>5 A &amp; B"}));
        bible.LoadIniFile(dir.Path() + "ru/lectorix.ini");
        bible.OpenChapter(1, 1);
    }
};

std::string Ru(std::string_view utf8) {
    return Cp1251(utf8);
}

} // namespace

TEST(PassageCopy, CopyOptionsShapeTheText) {
    RussianModule m;
    const std::string v3 = Ru("И сказал Бог");
    // Verse 4 without its number 7200 and the italic tags. The space beside the number goes too,
    // so no double space is left.
    const std::string v4 = Ru("И увидел Бог свет, что он хорош");
    struct Case {
        const char* name;
        // Designated initialisers must follow the order in which TCopyOptions declares its fields,
        // or the table does not compile.
        TCopyOptions options;
        // With line breaks each verse ends in CR LF; without them each verse and the closing
        // reference begin with a space instead, hence the leading space in those rows.
        // ReferenceChoice 0 puts a reference in place of each verse number and drops the closing
        // one.
        std::string expected;
    } cases[] = {
        {"defaults", {}, "3 " + v3 + "\r\n4 " + v4 + "\r\n(" + Ru("Быт.1:3,4") + ")"},
        {"one paragraph",
         {.LineBreaks = false},
         " 3 " + v3 + " 4 " + v4 + " (" + Ru("Быт.1:3,4") + ")"},
        {"reference in front of each verse, with the module name",
         {.ReferenceChoice = 0, .ModuleName = true},
         "RST " + Ru("Быт.1:3 ") + v3 + "\r\nRST " + Ru("Быт.1:4 ") + v4 + "\r\n"},
        {"full reference at the end",
         {.ReferenceChoice = 2},
         "3 " + v3 + "\r\n4 " + v4 + "\r\n(" + Ru("Бытие 1:3,4") + ")"},
        {"module name before the end reference",
         {.ModuleName = true},
         "3 " + v3 + "\r\n4 " + v4 + "\r\n(RST " + Ru("Быт.1:3,4") + ")"},
        {"no numbers: a reference before each verse is not made either",
         {.VerseNumbers = false, .ReferenceChoice = 0},
         v3 + "\r\n" + v4 + "\r\n"},
        {"no reference at all",
         {.AddReference = false, .ReferenceChoice = 0},
         "3 " + v3 + "\r\n4 " + v4 + "\r\n"},
        {"nothing but the text, in one paragraph",
         {.VerseNumbers = false, .AddReference = false, .LineBreaks = false},
         " " + v3 + " " + v4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassageText(m.bible, 3, 4, c.options, false), c.expected) << c.name;
}

TEST(PassageCopy, StrongNumbersFollowTheViewAndReferencesBecomeCharacters) {
    RussianModule m;
    const TCopyOptions plain{.AddReference = false};
    // The last argument keeps the Strong's numbers. The italic tags go in either case.
    EXPECT_EQ(PassageText(m.bible, 4, 4, plain, true),
              "4 " + Ru("И увидел 7200 Бог свет, что он хорош") + "\r\n");
    EXPECT_EQ(PassageText(m.bible, 5, 5, plain, false), "5 A & B\r\n");
}

TEST(PassageCopy, StrongNumbersGoWithoutTakingCharacterReferences) {
    TempDir dir;
    dir.Write("s/lectorix.ini",
              CrLf({"BibleName = Strong", "BibleShortName = S", "ChapterSign = <h4>",
                    "VerseSign = <p>", "StrongNumbers = Y", "BookQty = 1", "PathName = 01.htm",
                    "FullName = Genesis", "ShortName = Gen. Gen", "ChapterQty = 1"}));
    // The digits 8212 stand inside a character reference and must survive, while 216 and 3117 are
    // Strong's numbers. Removing every run of digits would break the dash, U+2014, which is 8212
    // in decimal. The number 3117 also ends the line, so its leading space has to go with it.
    dir.Write("s/01.htm", CrLf({"<h4>1</h4>", "<p>1 light 216 &#8212; <b>day</b> 3117"}));
    TBible bible;
    bible.LoadIniFile(dir.Path() + "s/lectorix.ini");
    bible.OpenChapter(1, 1);
    const TCopyOptions utf8{.AddReference = false, .Utf8 = true};
    EXPECT_EQ(PassageText(bible, 1, 1, utf8, false), "1 light \u2014 day\r\n");
    EXPECT_EQ(PassageText(bible, 1, 1, utf8, true), "1 light 216 \u2014 day 3117\r\n");
}

TEST(PassageCopy, RangesOutsideTheChapter) {
    RussianModule m;
    // A range that ends before it starts gives nothing at all, not even the reference that the
    // default options add.
    EXPECT_EQ(PassageText(m.bible, 4, 3, {}, false), "");
    // Only the verses the chapter has are copied.
    EXPECT_EQ(PassageText(m.bible, 5, 9, {.AddReference = false}, false), "5 A & B\r\n");
}

TEST(PassageCopy, PsalmWithEveryOptionFromTheBundledLibrary) {
    TBible kjv;
    kjv.LoadIniFile(std::string(LECTORIX_SOURCE_DIR) + "/library/kjv/lectorix.ini");
    kjv.OpenChapter(19, 119);
    // Even with FontParams on, the plain text must hold no tags, as the search for '<' below
    // checks.
    const TCopyOptions all{.FontParams = true, .ReferenceChoice = 2, .ModuleName = true};
    const std::string text = PassageText(kjv, 1, kjv.VerseCount, all, false);
    EXPECT_EQ(kjv.VerseCount, 176);
    EXPECT_TRUE(text.starts_with("1 Blessed are the undefiled in the way")) << text.substr(0, 80);
    EXPECT_TRUE(text.ends_with("(KJV Psalms 119:1-176)")) << text.substr(text.size() - 80);
    EXPECT_EQ(text.find('<'), std::string::npos);
    // A tag or number taken out between two words would show here if both of its spaces stayed.
    EXPECT_EQ(text.find("  "), std::string::npos);
}

TEST(PassageCopy, SelectionBecomesOneLine) {
    // CR LF and a bare LF each become one space; a space already standing before the break, as in
    // "a \r\nb", is not doubled.
    EXPECT_EQ(SelectionAsOneLine("3 And God said\r\n4 And God saw\n5 x"),
              "3 And God said 4 And God saw 5 x");
    EXPECT_EQ(SelectionAsOneLine("a \r\nb"), "a b");
    EXPECT_EQ(SelectionAsOneLine(""), "");
}

TEST(PassageCopy, RichFormsCarryTheFont) {
    const std::string html = ClipboardHtml("1 <A> & B\n2 \"C\"", "Times New Roman", 14);
    EXPECT_EQ(html, "<div style=\"font-family: 'Times New Roman'; font-size: 14pt\">"
                    "1 &lt;A&gt; &amp; B<br>\n2 &quot;C&quot;</div>");
    const TRtfDocument rtf = ClipboardRichText("1 В начале\n2 x", "Arial", 204, 12);
    // The checks below index the first paragraph, so the test must stop here if the count is
    // wrong.
    ASSERT_EQ(rtf.Paragraphs.size(), 2u);
    EXPECT_EQ(rtf.Paragraphs[0].Runs[0].Text, "1 В начале");
    EXPECT_EQ(rtf.Paragraphs[0].Runs[0].Format.FontName, "Arial");
    EXPECT_EQ(rtf.Paragraphs[0].Runs[0].Format.Charset, 204);
    // RTF measures fonts in half-points, so 12 points become 24.
    EXPECT_EQ(rtf.Paragraphs[0].Runs[0].Format.HalfPoints, 24);
    // Written and read back, the document must compare equal. Code page 1251 has all the letters
    // used here.
    EXPECT_EQ(ReadRtf(WriteRtf(rtf, 1251)), rtf);
}

namespace {

// A partial module (tests/data/partial): John 3 holds only verses 16 and 17.
struct PartialModule {
    TBible bible;
    PartialModule() {
        bible.LoadIniFile(std::string(LECTORIX_SOURCE_DIR) + "/tests/data/partial/lectorix.ini");
        bible.OpenChapter(1, 3);
    }
};

} // namespace

TEST(PassageCopy, APartialChapterIsNamedByTheNumbersItShows) {
    PartialModule m;
    ASSERT_EQ(m.bible.VerseCount, 2);
    const std::string v16 = Ru("Ибо так возлюбил Бог мир, что отдал Сына Своего Единородного, "
                               "дабы всякий верующий в Него, не погиб, но имел жизнь вечную.");
    const std::string v17 = Ru("Ибо не послал Бог Сына Своего в мир, чтобы судить мир, но "
                               "чтобы мир спасен был чрез Него.");
    struct Case {
        const char* name;
        // These are positions in the chapter, not printed numbers: 1 to 2 copies the verses shown
        // as 16 and 17.
        int from, to;
        TCopyOptions options;
        std::string expected;
    } cases[] = {
        {"both verses", 1, 2, {}, "16 " + v16 + "\r\n17 " + v17 + "\r\n(" + Ru("Ин.3:16,17") + ")"},
        {"the second alone", 2, 2, {}, "17 " + v17 + "\r\n(" + Ru("Ин.3:17") + ")"},
        {"a reference in front of each verse",
         1,
         2,
         {.ReferenceChoice = 0, .ModuleName = true},
         "PRT " + Ru("Ин.3:16 ") + v16 + "\r\nPRT " + Ru("Ин.3:17 ") + v17 + "\r\n"},
        {"the book's full name",
         1,
         2,
         {.ReferenceChoice = 2, .LineBreaks = false},
         " 16 " + v16 + " 17 " + v17 + " (" + Ru("От Иоанна 3:16,17") + ")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassageText(m.bible, c.from, c.to, c.options, false), c.expected) << c.name;

    // Positions and the numbers shown, both ways; the whole chapter stays one.
    EXPECT_EQ(m.bible.VerseNumber(1), 16);
    EXPECT_EQ(m.bible.VerseNumber(2), 17);
    EXPECT_EQ(m.bible.VerseNumber(3), 3); // not held: the position
    EXPECT_EQ(m.bible.VersePosition(17), 2);
    // No verse shows the number 1, and 0 says so, since positions start at 1.
    EXPECT_EQ(m.bible.VersePosition(1), 0);
    // Position 1 with no end means the whole chapter, so no verse is named even though the first
    // verse shown is 16. Position 2 with no end names its verse, 17.
    EXPECT_EQ(m.bible.FullVersesText(1, 0), Ru("От Иоанна 3"));
    EXPECT_EQ(m.bible.FullVersesText(2, 0), Ru("От Иоанна 3:17"));
    EXPECT_EQ(m.bible.ShortVersesText(1, 2), Ru("Ин.3:16,17"));
}

TEST(PassageCopy, CharactersTheCodePageLacksAreKeptInUtf8) {
    TempDir dir;
    dir.Write("es/lectorix.ini",
              CrLf({"BibleName = Mixed", "BibleShortName = MX", "ChapterSign = <h4>",
                    "VerseSign = <p>", "BookQty = 1", "PathName = 01.htm", "FullName = Genesis",
                    "ShortName = Gen. Gen", "ChapterQty = 1"}));
    // The line mixes a letter outside the code page, Cyrillic bytes inside it, an emoji and
    // escaped markup. "&amp;#225;" has to be decoded once only, to the characters "&#225;", and
    // not again to "á".
    dir.Write("es/01.htm", CrLf({"<h4>1</h4>", "<p>1 boca &#225; boca " + Cp1251("Бог") +
                                                   " &#128578; &amp;#225; &lt;b&gt;"}));
    TBible bible;
    bible.LoadIniFile(dir.Path() + "es/lectorix.ini");
    bible.OpenChapter(1, 1);
    // The expectations rest on this code page: it has the Cyrillic letters but neither "á" nor the
    // emoji. In the copy without Utf8 both vanish with one of their spaces, giving "boca boca".
    ASSERT_EQ(bible.TextCodePage(), 1251);
    const TCopyOptions utf8{.AddReference = false, .Utf8 = true};
    EXPECT_EQ(PassageText(bible, 1, 1, utf8, false), "1 boca á boca Бог 🙂 &#225; <b>\r\n");
    // In the code page the letters it lacks cannot be written.
    EXPECT_EQ(PassageText(bible, 1, 1, {.AddReference = false}, false),
              "1 boca boca " + Cp1251("Бог") + " &#225; <b>\r\n");
}

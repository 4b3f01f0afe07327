// The bundled library read by the engine, checked against facts about the texts
// that do not depend on this code.
#include "i18n/multi_language.h"
#include "module/bible.h"
#include "module/reference_reading.h"
#include "reference/commentary_page.h"
#include "reference/dict.h"
#include "text/string_procs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The folder macro and "/library/" are adjacent string literals that the compiler joins into one
// path. The closing slash matters, because the tests append names such as "kjv/lectorix.ini"
// directly.
const std::string kLibrary = LECTORIX_SOURCE_DIR "/library/";

// One row of facts per bundled Bible. booksBeyond defaults to 0, so the kjv row can leave it out,
// while the web row gives 14.
struct BundledModule {
    const char* folder;
    int verses; // the WEB of the source leaves out five verse slots at chapter ends
    int booksBeyond = 0; // the books after Revelation (the WEB's deuterocanonical books)
};

// GoogleTest builds a new fixture for each test and parameter, so a chapter opened in one test
// does not carry over into another.
class BundledBible : public ::testing::TestWithParam<BundledModule> {
protected:
    void SetUp() override { bible.LoadIniFile(kLibrary + GetParam().folder + "/lectorix.ini"); }
    TBible bible;
};

} // namespace

// Both Bibles are held to the same chapter total because the loop stops at book 66. The web has 66
// + 14 = 80 books, and its last 14 enter neither sum; they show up in BookQty and Apocrypha.
TEST_P(BundledBible, HasTheWholeProtestantCanonInEnglishOrder) {
    EXPECT_EQ(bible.BookQty, 66 + GetParam().booksBeyond);
    EXPECT_EQ(bible.Apocrypha, GetParam().booksBeyond > 0);
    EXPECT_TRUE(bible.EnglishOrder());
    EXPECT_EQ(bible.TextCodePage(), 1252);
    int chapters = 0, verses = 0;
    for (int b = 1; b <= 66; ++b) {
        chapters += bible.ChapterQty[b];
        for (int c = 1; c <= bible.ChapterQty[b]; ++c)
            verses += bible.CountVerses(b, c);
    }
    EXPECT_EQ(chapters, 1189);
    EXPECT_EQ(verses, GetParam().verses);
    // Three spot checks by book number: Genesis 1, Psalm 119 and Revelation 22. The totals above
    // would still agree if two books had changed places, and these would catch such a swap.
    EXPECT_EQ(bible.CountVerses(1, 1), 31);
    EXPECT_EQ(bible.CountVerses(19, 119), 176);
    EXPECT_EQ(bible.CountVerses(66, 22), 21);
}

// Takes typed text through the whole path: ParsePassage gives the numbers, OpenChapter fills
// Verses, and FullPassageText turns the numbers back into a full name.
TEST_P(BundledBible, TypedReferencesFindTheirVerses) {
    int book, chapter, from, to;
    ASSERT_TRUE(bible.ParsePassage("jn 3:16", book, chapter, from, to));
    EXPECT_EQ(book, 43);
    bible.OpenChapter(book, chapter);
    // Verses counts from 0 and verse numbers from 1, so verse 16 is Verses[15]. The line is copied
    // because CutLeadingNumber shortens the string it is given.
    std::string verse = bible.Verses[from - 1];
    std::string number;
    // The verse number has to come off before DeleteStrongNumbers runs, which would take its
    // digits for a Strong's number and delete them.
    CutLeadingNumber(verse, number);
    EXPECT_EQ(number, "16");
    EXPECT_NE(DeleteStrongNumbers(verse).find("For God so loved the world"), std::string::npos)
        << verse;

    ASSERT_TRUE(bible.ParsePassage("Psalm 119:176", book, chapter, from, to));
    bible.OpenChapter(book, chapter);
    EXPECT_EQ(bible.VerseCount, 176);
    EXPECT_EQ(bible.FullPassageText(book, chapter, from, to), "Psalms 119:176");
}

// The folder name becomes the suffix of the test name. GoogleTest accepts letters, digits and
// underscores there, so a folder with a hyphen would need another name.
INSTANTIATE_TEST_SUITE_P(Library, BundledBible,
                         ::testing::Values(BundledModule{"kjv", 31102},
                                           BundledModule{"web", 31099, 14}),
                         [](const auto& param) { return std::string(param.param.folder); });

// The WEB's books beyond the 66 are read by their names, and the notes of
// each Bible stand beside it at their verses, in those books too.
TEST(BundledLibrary, DeuterocanonicalBooksAndNotes) {
    TBible web, webNotes, kjv, kjvNotes;
    web.LoadIniFile(kLibrary + "web/lectorix.ini");
    webNotes.LoadIniFile(kLibrary + "Commentaries/web-notes/lectorix.ini");
    kjv.LoadIniFile(kLibrary + "kjv/lectorix.ini");
    kjvNotes.LoadIniFile(kLibrary + "Commentaries/kjv-notes/lectorix.ini");
    // The book number of Tobit comes from the reading itself and is reused in the notes table
    // below, so the test does not depend on where the web places the book.
    const TReferenceReading tobit = ReadReference(web, "Tob 1:1");
    ASSERT_TRUE(tobit.Found());
    web.OpenChapter(tobit.Book, tobit.Chapter);
    EXPECT_NE(web.Verses[0].find("The book of the words of Tobit"), std::string::npos);
    EXPECT_TRUE(ReadReference(web, "Sirach 2:1").Found());
    // The rows refer to the modules loaded above and hold no copies, so they are valid only as
    // long as those four objects are.
    const struct {
        const TBible& bible;
        TBible& notes;
        int book, chapter, verse;
        const char* words;
    } notes[] = {
        {kjv, kjvNotes, 1, 1, 6, "firmament: Heb. expansion"},
        {web, webNotes, tobit.Book, 1, 2, "That is, Shalmaneser."},
    };
    for (const auto& n : notes) {
        // The page is built for one verse and must name that verse as its scroll anchor. The same
        // anchor then finds the piece whose text is checked, so a note placed at a neighbouring
        // verse fails.
        const TCommentaryPage page =
            BuildCommentaryPage(n.bible, n.book, n.chapter, n.notes, true, n.verse);
        ASSERT_EQ(page.ScrollAnchor, std::to_string(n.verse)) << n.words;
        const auto piece =
            std::find_if(page.Pieces.begin(), page.Pieces.end(),
                         [&](const TCommentaryPiece& p) { return p.Anchor == page.ScrollAnchor; });
        // An ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(piece, page.Pieces.end());
        EXPECT_NE(piece->Text.find(n.words), std::string::npos) << piece->Text;
    }
}

TEST(BundledKjv, CarriesStrongsNumbersAfterItsWords) {
    TBible kjv;
    kjv.LoadIniFile(kLibrary + "kjv/lectorix.ini");
    EXPECT_TRUE(kjv.StrongNumbers);
    kjv.OpenChapter(1, 1);
    // A Strong's number follows its word after a blank, so "God" is stored as "God 430".
    EXPECT_NE(kjv.Verses[0].find("God 430"), std::string::npos) << kjv.Verses[0];
    // rfind with position 0 matches only at the start of the text. The result npos therefore says
    // that the stripped verse no longer begins with "1 ", while the same call gives 0 once the
    // number has been cut off first.
    EXPECT_EQ(DeleteStrongNumbers(kjv.Verses[0]).rfind("1 In the beginning God created", 0),
              std::string::npos); // the verse number is a digit run too
    std::string text = kjv.Verses[0];
    std::string number;
    CutLeadingNumber(text, number);
    EXPECT_EQ(DeleteStrongNumbers(text).rfind("In the beginning God created", 0), 0u) << text;
}

TEST(BundledLibrary, LexiconsAndLanguageFileAnswerTheirKeys) {
    TDict hebrew, greek;
    ASSERT_TRUE(
        hebrew.LoadDictionary(kLibrary + "Strongs/hebrew.idx", kLibrary + "Strongs/hebrew.htm"));
    ASSERT_TRUE(
        greek.LoadDictionary(kLibrary + "Strongs/greek.idx", kLibrary + "Strongs/greek.htm"));
    // Lexicon keys are padded with zeros to five digits: 430 is asked for as "00430" and 26 as
    // "00026".
    EXPECT_NE(hebrew.GetArticle("00430").find("supreme <i>God</i>"), std::string::npos);
    EXPECT_NE(greek.GetArticle("00026").find("love"), std::string::npos);

    TMultiLanguage english;
    english.LoadIniFile(kLibrary + "english.lng");
    EXPECT_EQ(english.Translate("0012"), "Module file not found or corrupted");
    EXPECT_EQ(english.Translate("StartSearch"), "Find");
    EXPECT_EQ(english.ReadValue("NoSuchKey", "default"), "default");
}

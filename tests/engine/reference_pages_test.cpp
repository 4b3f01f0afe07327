// The pages of the reference panes on small modules made here: the commentary
// page with its nearest earlier comment, the cross-reference page with ranges,
// numberings and bad lines, the comparison of translations and the
// abbreviations page.
#include "module/bible.h"
#include "reference/abbreviations_page.h"
#include "reference/commentary_page.h"
#include "reference/comparison_page.h"
#include "reference/xref_page.h"
#include "test_support.h"
#include "text/errors.h"
#include "text/string_procs.h"

#include <gtest/gtest.h>

#include <climits>

#include <map>

namespace {

// One book to be written. The position counts from 1 in the module's own order, shortNames holds
// its abbreviations separated by spaces, and each inner vector is a chapter.
struct Book {
    int position;
    std::string file, fullName, shortNames;
    std::vector<std::vector<std::string>> chapters; // verse lines, "<p>" added
};

// The values for the head of the descriptor. bookQty may be larger than the number of books
// supplied, which lets a test put John at position 43 without writing the 42 books before it.
struct ModuleDescription {
    std::string name, shortName;
    int charset = 0;
    std::vector<std::string> flags; // extra descriptor lines ("StrongNumbers = Y")
    int bookQty = 0;
};

// Writes a module into `folder` of `dir`; positions without a book get a file
// that does not exist.
std::string WriteModule(const TempDir& dir, const std::string& folder,
                        const ModuleDescription& description, const std::vector<Book>& books) {
    // Holds pointers into books, which stay valid because the vector outlives the map. With two
    // books at one position the later one would win.
    std::map<int, const Book*> byPosition;
    for (const Book& book : books)
        byPosition[book.position] = &book;
    // The two signs must match the tags written in front of chapters and verses below, since they
    // are what a reader of the module uses to split the text.
    std::string ini = "BibleName = " + description.name +
                      "\r\nBibleShortName = " + description.shortName +
                      "\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\nDesiredFontCharset = " +
                      std::to_string(description.charset) + "\r\n";
    for (const std::string& flag : description.flags)
        ini += flag + "\r\n";
    ini += "BookQty = " + std::to_string(description.bookQty) + "\r\n";
    for (int b = 1; b <= description.bookQty; ++b) {
        auto it = byPosition.find(b);
        // The gap still needs a full entry, because books are identified by their order in the
        // descriptor. Leaving it out would move all the later ones forward.
        if (it == byPosition.end()) {
            ini += "PathName = missing" + std::to_string(b) + ".htm\r\nFullName = B" +
                   std::to_string(b) + "\r\nShortName = B" + std::to_string(b) +
                   "\r\nChapterQty = 1\r\n";
            continue;
        }
        const Book& book = *it->second;
        ini += "PathName = " + book.file + "\r\nFullName = " + book.fullName +
               "\r\nShortName = " + book.shortNames +
               "\r\nChapterQty = " + std::to_string(book.chapters.size()) + "\r\n";
        // The title stands before the first chapter sign, so it belongs to no chapter.
        std::string text = book.fullName + "\r\n";
        for (size_t c = 0; c < book.chapters.size(); ++c) {
            text += "<h4>" + std::to_string(c + 1) + "</h4>\r\n";
            for (const std::string& verse : book.chapters[c])
                text += "<p>" + verse + "\r\n";
        }
        // Written beside the descriptor, because PathName holds the bare file name.
        dir.Write(folder + "/" + book.file, text);
    }
    return dir.Write(folder + "/lectorix.ini", ini);
}

// Verses "1 <prefix>c:1" .. "n <prefix>c:n".
std::vector<std::string> Verses(const std::string& prefix, int chapter, int count) {
    // Each verse spells out its own place, so a check on the text shows which verse was really
    // read: prefix "Gen" and chapter 2 give "3 Gen2:3" as the third line.
    std::vector<std::string> verses;
    for (int v = 1; v <= count; ++v)
        verses.push_back(std::to_string(v) + " " + prefix + std::to_string(chapter) + ":" +
                         std::to_string(v));
    return verses;
}

std::vector<std::vector<std::string>> Chapters(const std::string& prefix, int count, int verses) {
    std::vector<std::vector<std::string>> chapters;
    for (int c = 1; c <= count; ++c)
        chapters.push_back(Verses(prefix, c, verses));
    return chapters;
}

// An English Bible of Genesis (2 chapters of 5 verses), the Psalms (60 of 12)
// and John (3 of 20), at their English positions.
std::string WriteEnglishBible(const TempDir& dir, const std::string& folder = "eng") {
    // Genesis is kept very short on purpose: chapter 3 and verse 6 do not exist, which the tests
    // of clipped and dropped references rely on. EnglishPsalms is needed because a module without
    // it is taken to count the psalms the Russian way.
    auto genesis = Chapters("Gen", 2, 5);
    return WriteModule(dir, folder, {"English Bible", "EB", 0, {"EnglishPsalms = Y"}, 43},
                       {{1, "gen.htm", "Genesis", "Gen. Gen Ge", genesis},
                        {19, "psa.htm", "Psalms", "Ps. Ps", Chapters("Ps", 60, 12)},
                        {43, "jhn.htm", "John", "John Jn", Chapters("Jn", 3, 20)}});
}

} // namespace

// ---------------------------------------------------------------------------
// Commentary page

TEST(CommentaryPage, OpensAtTheNearestEarlierComment) {
    TempDir dir;
    TBible reading, commentary;
    reading.LoadIniFile(WriteEnglishBible(dir));
    commentary.LoadIniFile(WriteModule(
        dir, "comm", {"Notes", "N", 0, {"EnglishPsalms = Y"}, 1},
        {{1,
          "gen.htm",
          "Genesis",
          "Gen",
          {{"1 On the first verse", "4 On <b>verse</b> four", "9 On nine", "A note without number"},
           {"2 Chapter two"}}}}));

    // Verse 6 falls between comments and takes 4, and verse 30 takes the last numbered one. Verse
    // 0 is treated like verse 1.
    const std::vector<std::pair<int, std::string>> cases = {
        {6, "4"}, {1, "1"}, {0, "1"}, {4, "4"}, {30, "9"}};
    for (const auto& [verse, anchor] : cases) {
        TCommentaryPage page = BuildCommentaryPage(reading, 1, 1, commentary, true, verse);
        EXPECT_EQ(page.ScrollAnchor, anchor) << "verse " << verse;
        // Four comments and one closing line of empty space.
        ASSERT_EQ(page.Lines.size(), 5u);
        EXPECT_EQ(page.Lines[1], "<a name=4><font face=\"\">4 On <b>verse</b> four</font><br>");
        // A comment without a number keeps its place but gets an empty anchor, so it is not a
        // target for scrolling.
        EXPECT_EQ(page.Lines[3], "<a name=><font face=\"\">A note without number</font><br>");
        // Twenty-four tags of four characters each.
        EXPECT_EQ(page.Lines[4].size(), 24 * 4u); // room to scroll the last comments up
        EXPECT_EQ(page.Lines[4].rfind("<br><br>", 0), 0u);
    }
    // A chapter with no comment before the verse opens at the top.
    TCommentaryPage second = BuildCommentaryPage(reading, 1, 2, commentary, true, 1);
    EXPECT_EQ(second.ScrollAnchor, "");
    EXPECT_EQ(second.Pieces.size(), 1u);
}

// A comment whose heading names its verses shows the number once.
TEST(CommentaryPage, AHeadingThatNamesTheVersesIsNotNumberedAgain) {
    const std::pair<std::string, std::string> cases[] = {
        {"23 <b>Verses 23-27</b> The servant", "<b>Verses 23-27</b> The servant"},
        {"5 <b>EXPOSITION</b><b>Verse 5.</b> Thou", "<b>EXPOSITION</b><b>Verse 5.</b> Thou"},
        {"6 Verse 6, and", "Verse 6, and"},
        {"1 <b>Chapter 3</b> Verses 1-8", "1 <b>Chapter 3</b> Verses 1-8"},
        {"2 Verse 20 is another", "2 Verse 20 is another"},
        {"3 On verse four", "3 On verse four"},
        {"4 3 4 and more", "4 3 4 and more"},
        {"7 <b>firmament</b> i.e. the expanse of verse 7",
         "7 <b>firmament</b> i.e. the expanse of verse 7"},
    };
    TempDir dir;
    TBible reading, commentary;
    reading.LoadIniFile(WriteEnglishBible(dir));
    std::vector<std::string> comments;
    for (const auto& c : cases)
        comments.push_back(c.first);
    commentary.LoadIniFile(WriteModule(dir, "comm", {"Notes", "N", 0, {"EnglishPsalms = Y"}, 1},
                                       {{1, "gen.htm", "Genesis", "Gen", {comments}}}));
    const TCommentaryPage page = BuildCommentaryPage(reading, 1, 1, commentary, true, 23);
    ASSERT_EQ(page.Pieces.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string anchor = LeadingNumber(cases[i].first);
        EXPECT_EQ(page.Pieces[i].Anchor, anchor);
        EXPECT_EQ(page.Pieces[i].Text, cases[i].second);
        EXPECT_EQ(page.Lines[i],
                  "<a name=" + anchor + "><font face=\"\">" + cases[i].second + "</font><br>");
    }
    EXPECT_EQ(page.ScrollAnchor, "23");
}

TEST(CommentaryPage, ABibleIsNumberedWithoutStrongsNumbers) {
    TempDir dir;
    TBible reading, other;
    reading.LoadIniFile(WriteEnglishBible(dir));
    other.LoadIniFile(
        WriteModule(dir, "strong", {"Strong", "S", 0, {"StrongNumbers = Y"}, 1},
                    {{1,
                      "gen.htm",
                      "Genesis",
                      "Gen",
                      {{"1 In the beginning 7225 God 430 created", "2 And the earth 776 was",
                        "3 And God 430 said &#8212; <h3>Light</h3> 216"}}}}));
    TCommentaryPage page = BuildCommentaryPage(reading, 1, 1, other, false, 2);
    ASSERT_EQ(page.Pieces.size(), 3u);
    EXPECT_EQ(page.Lines[0], "<a name=1>1 <font face=\"\">In the beginning God created</font><br>");
    EXPECT_EQ(page.Lines[1], "<a name=2>2 <font face=\"\">And the earth was</font><br>");
    // The digits of markup are not Strong's numbers.
    EXPECT_EQ(page.Lines[2],
              "<a name=3>3 <font face=\"\">And God said &#8212; <h3>Light</h3></font><br>");
    EXPECT_EQ(page.ScrollAnchor, "2");
}

TEST(CommentaryPage, AnIntroductionComesBeforeTheFirstChapterWithoutTakingItsAnchors) {
    TempDir dir;
    TBible reading, commentary;
    reading.LoadIniFile(WriteEnglishBible(dir));
    commentary.LoadIniFile(
        WriteModule(dir, "zero", {"Zero", "Z", 0, {"ChapterZero = Y"}, 1},
                    {{1,
                      "gen.htm",
                      "Genesis",
                      "Gen",
                      {{"1 Introduction to the book", "3 More introduction"},
                       {"1 Chapter one, verse one", "3 Chapter one, verse three"}}}}));
    // Module chapter 1 is the introduction and chapter 2 the first real chapter, so asking for
    // chapter 1 collects both: two pieces from each. The page reports the module's own number, 2.
    TCommentaryPage page = BuildCommentaryPage(reading, 1, 1, commentary, true, 3);
    ASSERT_EQ(page.Pieces.size(), 4u);
    EXPECT_EQ(page.Pieces[0].Text, "1 Introduction to the book");
    // Both chapters have comments numbered 1 and 3. The prefix keeps the introduction's anchors
    // different, so scrolling to "3" reaches the one in the chapter itself.
    EXPECT_EQ(page.Pieces[0].Anchor, "intro1");
    EXPECT_EQ(page.Pieces[2].Text, "1 Chapter one, verse one");
    EXPECT_EQ(page.ScrollAnchor, "3");
    EXPECT_EQ(page.Chapter, 2);
}

TEST(CommentaryPage, PlacesItCannotShowFallBackToTheFirstChapter) {
    TempDir dir;
    TBible reading, gospels, psalter;
    reading.LoadIniFile(WriteEnglishBible(dir));
    // A New Testament only Bible: an Old Testament chapter shows its book 1, chapter 1.
    gospels.LoadIniFile(WriteModule(dir, "nt", {"Gospels", "G", 0, {"OldTestament = N"}, 4},
                                    {{1, "mat.htm", "Matthew", "Mt", Chapters("Mt", 2, 3)},
                                     {4, "jhn.htm", "John", "Jn", Chapters("NtJn", 3, 20)}}));
    TCommentaryPage page = BuildCommentaryPage(reading, 1, 2, gospels, false, 1);
    EXPECT_FALSE(page.HasChapter);
    EXPECT_EQ(page.Book, 1);
    EXPECT_EQ(page.Chapter, 1);
    ASSERT_FALSE(page.Pieces.empty());
    EXPECT_EQ(page.Pieces[0].Text, "Mt1:1");
    // The Gospel of John is found through the common numbering.
    page = BuildCommentaryPage(reading, 43, 3, gospels, false, 16);
    EXPECT_TRUE(page.HasChapter);
    EXPECT_EQ(page.Pieces[15].Text, "NtJn3:16");

    // A commentary on the Psalms alone has nothing for Genesis, not even the
    // first chapter: the page is empty instead of showing another chapter.
    psalter.LoadIniFile(WriteModule(dir, "psalter", {"Psalter", "PS", 0, {}, 19},
                                    {{19, "psa.htm", "Psalms", "Ps", {{"1 On psalm one"}}}}));
    page = BuildCommentaryPage(reading, 1, 1, psalter, true, 1);
    EXPECT_TRUE(page.Pieces.empty());
    EXPECT_EQ(page.Lines.size(), 1u); // the scroll room only
}

TEST(CommentaryPage, ACommentaryWithNothingOnTheChapterShowsNoOtherChapter) {
    TempDir dir;
    TBible reading, commentary;
    reading.LoadIniFile(WriteEnglishBible(dir));
    // On the Old Testament only, with Genesis 1-2 and Psalm 1: Exodus and
    // Leviticus have no file, the New Testament is past its books.
    commentary.LoadIniFile(WriteModule(
        dir, "ot", {"Old Notes", "ON", 0, {"NewTestament = N", "EnglishPsalms = Y"}, 19},
        {{1, "gen.htm", "Genesis", "Gen", {{"1 On Genesis one"}, {"1 On Genesis two"}}},
         {19, "psa.htm", "Psalms", "Ps", {{"1 On psalm one"}}}}));
    struct Case {
        int book, chapter;
        const char* first; // the first piece; null for none
    };
    for (const Case& c : {Case{1, 2, "1 On Genesis two"}, Case{19, 1, "1 On psalm one"},
                          Case{1, 3, nullptr}, Case{3, 19, nullptr}, Case{19, 108, nullptr},
                          Case{43, 3, nullptr}, Case{67, 1, nullptr}}) {
        const TCommentaryPage page =
            BuildCommentaryPage(reading, c.book, c.chapter, commentary, true, 1);
        const std::string where = std::to_string(c.book) + " " + std::to_string(c.chapter);
        EXPECT_EQ(page.HasChapter, c.first != nullptr) << where;
        if (c.first) {
            ASSERT_FALSE(page.Pieces.empty()) << where;
            EXPECT_EQ(page.Pieces[0].Text, c.first) << where;
        } else {
            EXPECT_TRUE(page.Pieces.empty()) << where << ": " << page.Pieces[0].Text;
            EXPECT_TRUE(page.ScrollAnchor.empty()) << where;
        }
    }
}

// ---------------------------------------------------------------------------
// Cross-reference page

namespace {

// The English module and a folder of cross-reference files. The number at the start of a file name
// is the book, a section is a chapter and a key is a verse. The lists for John 3 each carry one
// kind of difficulty: a continuation line, a range that is too long, unusable targets and an
// unreadable number.
struct XRefLibrary {
    TempDir dir;
    TBible english;
    std::string tsk;
    XRefLibrary() {
        english.LoadIniFile(WriteEnglishBible(dir));
        // Joined without a slash, so Path() has to end in a separator.
        tsk = dir.Path() + "TSK";
        dir.Write("TSK/43_John.ini",
                  CrLf({"[3]", "16 = Ge 1:2-4; Jn 1:1;", "= Ps 51:3", "17 = Ge 2:4-9",
                        "18 = Xyz 1:1; Gen 1:9; Ge 3:1; Jn 2:5, 7", "19 = Gen 1:2; Jn 2:x; Jn 3:3",
                        "garbage line", "[4]", "1 = Jn 1:1"}));
        dir.Write("TSK/01_gen.ini", CrLf({"[1]", "1 = Jn 3:16"}));
        dir.Write("TSK/01_zzz.ini", CrLf({"[1]", "1 = Jn 3:17"})); // a second file for Genesis
    }
};

} // namespace

TEST(CrossReferencePage, ShowsTheVerseAndEachReferenceWithItsText) {
    XRefLibrary lib;
    TCrossReferencePage page = BuildCrossReferencePage(lib.english, lib.tsk, 43, 3, 16);
    ASSERT_TRUE(page.HasFile);
    ASSERT_EQ(page.References.size(), 3u);
    const TCrossReference& range = page.References[0];
    EXPECT_EQ(range.Label, "Gen.1:2-4");
    EXPECT_EQ(range.Text, "Gen1:2 3 Gen1:3 4 Gen1:4");
    EXPECT_EQ(page.References[1].Text, "Jn1:1");
    // The continuation line belongs to the list; Psalm 51:3 in an English Psalter.
    EXPECT_EQ(page.References[2].Label, "Ps.51:3");
    ASSERT_EQ(page.Lines.size(), 2u);
    // One block a reference, so that a long page is shown before all of it is laid out.
    EXPECT_EQ(page.Lines[0],
              "<a name=16><a href=\"go eng 43 3 16\">John3:16</a><br><font face=\"\">Jn3:16</font>"
              "<p><div><a href=\"go eng 1 1 2 4\">Gen.1:2-4</a> <font face=\"\">Gen1:2 3 Gen1:3 4 "
              "Gen1:4</font></div><div><a href=\"go eng 43 1 1 0\">John1:1</a> <font "
              "face=\"\">Jn1:1</font></div><div><a href=\"go eng 19 51 3 0\">Ps.51:3</a> <font "
              "face=\"\">Ps51:3</font></div>");
    EXPECT_EQ(page.Lines[1], "</font><br><br>");
}

TEST(CrossReferencePage, LeavesOutWhatCannotBeShownAndKeepsTheRest) {
    XRefLibrary lib;
    // A range past the chapter's end is cut at the last verse.
    TCrossReferencePage page = BuildCrossReferencePage(lib.english, lib.tsk, 43, 3, 17);
    ASSERT_EQ(page.References.size(), 1u);
    EXPECT_EQ(page.References[0].To, 5);
    EXPECT_EQ(page.References[0].Label, "Gen.2:4,5");

    // Unknown books, a first verse past the chapter's end and a chapter the
    // module lacks are left out; the list goes on after a verse list.
    page = BuildCrossReferencePage(lib.english, lib.tsk, 43, 3, 18);
    std::vector<std::string> labels;
    for (const auto& reference : page.References)
        labels.push_back(reference.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"John2:5", "John2:7"}));

    // A number that cannot be read ends the list; what came before it stays.
    page = BuildCrossReferencePage(lib.english, lib.tsk, 43, 3, 19);
    ASSERT_EQ(page.References.size(), 1u);
    EXPECT_EQ(page.References[0].Label, "Gen.1:2");

    // No line for the verse: the heading and the dotted line. A verse past the
    // chapter's end shows the last verse.
    page = BuildCrossReferencePage(lib.english, lib.tsk, 43, 3, 99);
    EXPECT_EQ(page.Verse, 20);
    EXPECT_NE(page.Lines[0].find("<b>.............</b>"), std::string::npos);

    // No file for the book: nothing to show.
    EXPECT_FALSE(BuildCrossReferencePage(lib.english, lib.tsk, 19, 1, 1).HasFile);
    // Of two files for a book, the first by name counts.
    page = BuildCrossReferencePage(lib.english, lib.tsk, 1, 1, 1);
    ASSERT_EQ(page.References.size(), 1u);
    EXPECT_EQ(page.References[0].Label, "John3:16");
}

TEST(CrossReferencePage, CarriesReferencesIntoTheModulesNumbering) {
    XRefLibrary lib;
    // Russian numbering and book order: the Psalms one less from Psalm 10 on,
    // with the titles counted as verses; Cyrillic text in Windows-1251.
    TBible russian;
    // Fourteen verses leave room for the titles that Russian numbering counts.
    std::vector<std::vector<std::string>> psalms = Chapters("R", 60, 14);
    // Indexes start at 0, so this is Psalm 50, verse 5: the place that English Psalm 51:3 must
    // reach, with one less for the psalm and two more for the verse. The distinct text proves that
    // this very verse was read.
    psalms[49][4] = "5 " + Cp1251("Ибо беззакония мои я сознаю");
    russian.LoadIniFile(
        WriteModule(lib.dir, "rus", {"Russian", "RU", 204, {}, 43},
                    {{1, "gen.htm", Cp1251("Бытие"), Cp1251("Быт"), Chapters("RGen", 2, 5)},
                     {19, "psa.htm", Cp1251("Псалтирь"), Cp1251("Пс"), psalms},
                     {43, "jhn.htm", Cp1251("От Иоанна"), Cp1251("Ин"), Chapters("RJn", 3, 20)}}));
    TCrossReferencePage page = BuildCrossReferencePage(russian, lib.tsk, 43, 3, 16);
    ASSERT_EQ(page.References.size(), 3u);
    EXPECT_EQ(page.References[2].Chapter, 50);
    EXPECT_EQ(page.References[2].From, 5);
    EXPECT_EQ(page.References[2].Text, Cp1251("Ибо беззакония мои я сознаю"));
    // The link must use the module's own numbers, since it is opened in that module.
    EXPECT_NE(page.Lines[0].find("<a href=\"go rus 19 50 5 0\">"), std::string::npos);

    // A New Testament only module leaves the Old Testament references out.
    TBible gospel;
    gospel.LoadIniFile(WriteModule(lib.dir, "nt", {"NT", "NT", 0, {"OldTestament = N"}, 4},
                                   {{4, "jhn.htm", "John", "Jn", Chapters("NtJn", 4, 20)}}));
    // John is book 4 here. It has to be turned into 43 to find the right file, and the reference
    // to John 1:1 is turned back into 4.
    page = BuildCrossReferencePage(gospel, lib.tsk, 4, 3, 16);
    ASSERT_EQ(page.References.size(), 1u);
    EXPECT_EQ(page.References[0].Text, "NtJn1:1");

    // A book past the 66 has no English place: the references of Genesis 1:1.
    TBible extra;
    extra.LoadIniFile(WriteModule(lib.dir, "extra", {"Extra", "X", 0, {}, 67},
                                  {{43, "jhn.htm", "John", "Jn", Chapters("XJn", 3, 20)},
                                   {67, "tob.htm", "Tobit", "Tob", Chapters("Tob", 1, 3)}}));
    // The page still shows Tobit 1:2 as its own verse. Only the lookup falls back to Genesis 1:1,
    // whose list is the single "Jn 3:16".
    page = BuildCrossReferencePage(extra, lib.tsk, 67, 1, 2);
    EXPECT_EQ(page.Verse, 2);
    ASSERT_EQ(page.References.size(), 1u);
    EXPECT_EQ(page.References[0].Text, "XJn3:16");
}

TEST(CrossReferencePage, ContinuationLinesKeepEveryReference) {
    TempDir dir;
    TBible bible;
    bible.LoadIniFile(WriteModule(dir, "eng", {"English", "E", 0, {"EnglishPsalms = Y"}, 62},
                                  {{19, "psa.htm", "Psalms", "Ps", Chapters("Ps", 3, 6)},
                                   {43, "jhn.htm", "John", "Jn", Chapters("Jn", 3, 20)},
                                   {45, "rom.htm", "Romans", "Rom", Chapters("Rom", 16, 10)},
                                   {62, "1jn.htm", "1 John", "1Jn", Chapters("1Jn", 5, 12)}}));
    struct Case {
        std::vector<std::string> lines; // the lines of John 3:16
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        // A continuation that starts with a book starts a new reference.
        {{"16 = Ro 5:8; 1Jo 4:9,10", "= Joh 1:14"}, {"Rom5:8", "1Jn4:9", "1Jn4:10", "Jn1:14"}},
        {{"16 = Ro 5:8; 1Jo 4:9", "= 1Jo 4:10", "= 1 Jo 4:11"},
         {"Rom5:8", "1Jn4:9", "1Jn4:10", "1Jn4:11"}},
        // So does one that starts with a chapter and verse of the same book.
        {{"16 = Ro 5:8", "= 3:2; Joh 1:1"}, {"Rom5:8", "Rom3:2", "Jn1:1"}},
        // A line that ends with a delimiter goes on in the next one.
        {{"16 = Ro 5:8; 1Jo 4:9,", "= 10; Joh 1:14"}, {"Rom5:8", "1Jn4:9", "1Jn4:10", "Jn1:14"}},
        {{"16 = Ro 5:8-", "= 10;", "= Joh 1:14"}, {"Rom5:8-10", "Jn1:14"}},
        // A chapter the book does not have leaves the reference out.
        {{"16 = Ps 999:1; Ps 2:3; Ps 0:1; Ps 151:1; Ro 17:1"}, {"Ps2:3"}},
        {{"16 = Ps 3:1", "= Ps 999:1"}, {"Ps3:1"}},
    };
    for (const Case& c : cases) {
        std::string file = "[3]\r\n";
        for (const std::string& line : c.lines)
            file += line + "\r\n";
        dir.Write("TSK/43_John.ini", file + "17 = Ro 1:1\r\n");
        const TCrossReferencePage page =
            BuildCrossReferencePage(bible, dir.Path() + "TSK", 43, 3, 16);
        std::vector<std::string> labels;
        for (const TCrossReference& reference : page.References)
            labels.push_back(reference.Label);
        EXPECT_EQ(labels, c.labels) << c.lines[0];
    }
}

// A partial module: John 2 holds verses 5-8 and John 3 verses 16-18. The files
// name verses by number; the page and its links go by position.
TEST(CrossReferencePage, APartialModuleIsReadByTheNumbersItsVersesShow) {
    TempDir dir;
    TBible partial;
    partial.LoadIniFile(WriteModule(dir, "part", {"Partial", "P", 0, {}, 43},
                                    {{43,
                                      "jhn.htm",
                                      "John",
                                      "Jn",
                                      {Verses("PJn", 1, 3),
                                       {"5 PJn2:5", "6 PJn2:6", "7 PJn2:7", "8 PJn2:8"},
                                       {"16 PJn3:16", "17 PJn3:17", "18 PJn3:18"}}}}));
    dir.Write("TSK/43_John.ini",
              CrLf({"[3]", "2 = Jn 1:1", "17 = Jn 2:4-6; Jn 2:9; Jn 2:7; Jn 2:1-3; Jn 3:18"}));
    // Position 2 of John 3 shows verse 17.
    const TCrossReferencePage page = BuildCrossReferencePage(partial, dir.Path() + "TSK", 43, 3, 2);
    EXPECT_EQ(page.Verse, 2);
    EXPECT_EQ(page.VerseText, "PJn3:17");
    EXPECT_TRUE(page.Lines[0].starts_with("<a name=2><a href=\"go part 43 3 2\">Jn3:17</a>"))
        << page.Lines[0];
    struct Expected {
        int chapter, from, to;
        std::string label, text;
    };
    // A range is cut to the verses held; references to verses not held go.
    const std::vector<Expected> expected = {{2, 1, 2, "Jn2:5,6", "PJn2:5 6 PJn2:6"},
                                            {2, 3, 3, "Jn2:7", "PJn2:7"},
                                            {3, 3, 3, "Jn3:18", "PJn3:18"}};
    ASSERT_EQ(page.References.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TCrossReference& r = page.References[i];
        EXPECT_EQ(r.Chapter, expected[i].chapter) << i;
        EXPECT_EQ(r.From, expected[i].from) << i;
        EXPECT_EQ(r.To, expected[i].to) << i;
        EXPECT_EQ(r.Label, expected[i].label) << i;
        EXPECT_EQ(r.Text, expected[i].text) << i;
    }
    EXPECT_NE(page.Lines[0].find("<a href=\"go part 43 2 1 2\">Jn2:5,6</a>"), std::string::npos);
    EXPECT_NE(page.Lines[0].find("<a href=\"go part 43 3 3 0\">Jn3:18</a>"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Comparison page

TEST(ComparisonPage, ThePlaceStaysInsideTheChapter) {
    struct Case {
        int verse, count, verseCount, first;
    };
    // The last possible start is verseCount - count + 1, so three verses out of ten begin at 8 at
    // the latest. When the chapter is shorter than the page, or the start is below 1, the result
    // is 1. The INT_MAX rows would overflow in a plain sum of verse and count.
    for (const Case& c : std::vector<Case>{{5, 1, 10, 5},
                                           {9, 3, 10, 8},
                                           {10, 3, 10, 8},
                                           {0, 1, 10, 1},
                                           {11, 1, 10, 10},
                                           {1, 5, 3, 1},
                                           {-4, 2, 10, 1},
                                           {INT_MAX, INT_MAX, 10, 1},
                                           {INT_MAX, 2, 10, 9},
                                           {5, INT_MAX, 10, 1}})
        EXPECT_EQ(ClampComparisonVerse(c.verse, c.count, c.verseCount), c.first)
            << c.verse << " " << c.count << " " << c.verseCount;
    // Reads the number of verses per page from text. Zero is raised to one, so a page shows at
    // least one verse, while text that is not a number throws instead of falling back.
    EXPECT_EQ(ComparisonVerseCount("3"), 3);
    EXPECT_EQ(ComparisonVerseCount("0"), 1);
    EXPECT_THROW(ComparisonVerseCount("three"), EConvertError);
}

namespace {

// The module being read and three other descriptors under the names a comparison list would use.
// Together with Build it plays the part of the program, which has to find and load a translation
// by name.
struct ComparisonLibrary {
    TempDir dir;
    TBible reading, translation;
    std::map<std::string, std::string> descriptors;
    ComparisonLibrary() {
        reading.LoadIniFile(WriteEnglishBible(dir));
        descriptors["English Bible"] = reading.IniFile;
        auto psalms = Chapters("R", 60, 14);
        psalms[49][4] = "5 " + Cp1251("Ибо беззакония мои я сознаю");
        descriptors["Russian"] = WriteModule(
            dir, "rus", {"Russian", "RU", 204, {}, 43},
            {{1, "gen.htm", Cp1251("Бытие"), Cp1251("Быт"), Chapters("RGen", 2, 5)},
             {19, "psa.htm", Cp1251("Псалтирь"), Cp1251("Пс"), psalms},
             {43, "jhn.htm", Cp1251("От Иоанна"), Cp1251("Ин"), Chapters("RJn", 3, 20)}});
        descriptors["Gospels"] =
            WriteModule(dir, "nt", {"Gospels", "G", 0, {"OldTestament = N"}, 4},
                        {{4, "jhn.htm", "John", "Jn", Chapters("NtJn", 3, 20)}});
        // A word where a number is expected makes loading throw, which Build turns into a
        // translation that is left out.
        descriptors["Broken"] = dir.Write("broken/lectorix.ini", "BookQty = many\r\n");
    }
    // place is passed by reference because the page may move its first verse, so callers can read
    // the corrected value afterwards.
    TComparisonPage Build(TComparisonPlace& place, const StringList& names,
                          TComparisonOptions options = {}) {
        // Answers false for a name that is not known, for a descriptor that fails to load, and for
        // the module already being read, so that one is not listed a second time.
        auto load = [this](const std::string& name, TBible& module) {
            auto it = descriptors.find(name);
            if (it == descriptors.end() || it->second == reading.IniFile)
                return false;
            try {
                module.LoadIniFile(it->second);
                return true;
            } catch (const EngineError&) {
                return false;
            }
        };
        return BuildComparisonPage(reading, translation, place, names, load, options);
    }
};

// Flattens the blocks, one for each translation, into "short name, passage" in page order, so a
// test can compare the order and the numbering at once.
std::vector<std::string> Labels(const TComparisonPage& page) {
    std::vector<std::string> labels;
    for (const auto& block : page.Blocks)
        for (const auto& row : block)
            labels.push_back(row.ShortName + " " + row.Passage);
    return labels;
}

} // namespace

// Psalm 51:3-4 is 50:5-6 in the Russian module, so the rows show different numbers for the same
// verses.
TEST(ComparisonPage, ShowsTheVersesInEachTranslationInItsOwnNumbering) {
    ComparisonLibrary lib;
    TComparisonPlace place{19, 51, 3};
    TComparisonOptions options;
    options.VersesPerPage = 2;
    TComparisonPage page =
        lib.Build(place, {"English Bible", "No Longer Installed", "Broken", "Russian"}, options);
    // The module being read once, at the top; the missing and the broken one left out.
    EXPECT_EQ(Labels(page),
              (std::vector<std::string>{"EB Ps.51:3", "EB Ps.51:4", "RU " + Cp1251("Пс50:5"),
                                        "RU " + Cp1251("Пс50:6")}));
    // The opening tag, two rows, a rule between the translations, two more rows and the closing
    // tag.
    ASSERT_EQ(page.Lines.size(), 7u);
    EXPECT_EQ(page.Lines[0], "<font size=+1><table>");
    EXPECT_EQ(page.Lines[1], "<tr><td valign=top><a href=\"go eng 19 51 3 0\">EB&nbsp;Ps.51:3</a>"
                             "&nbsp;</td><td valign=top><font face=\"\">Ps51:3</font></td>");
    EXPECT_EQ(page.Lines[3], "<tr><td></td><td><hr width=100%></td></tr>");
    EXPECT_EQ(page.Lines[6], "</table>");
}

TEST(ComparisonPage, EveryRowReadsInThePagesCodePage) {
    ComparisonLibrary lib;
    TComparisonPlace place{19, 51, 3};
    // A Windows-1252 text with Strong's numbers beside a Windows-1251 one, on a
    // page in Windows-1251.
    lib.reading.LoadIniFile(WriteModule(
        lib.dir, "strong", {"Strong", "S", 0, {"StrongNumbers = Y", "EnglishPsalms = Y"}, 19},
        {{19, "psa.htm", "Psalms", "Ps", {{"1 Caf\xE9 na\xEFve 430"}}}}));
    // The reading module was just replaced by one with a single psalm of one verse, so the place
    // has to move there before building.
    place = {19, 1, 1};
    TComparisonOptions options;
    // The page has one code page for all its rows. Letters it lacks become numeric references, as
    // é (0xE9 in Windows-1252) becomes &#233;, while the Russian row needs no change.
    options.PageCodePage = 1251;
    TComparisonPage page = lib.Build(place, {"Russian"}, options);
    ASSERT_EQ(page.Blocks.size(), 2u);
    EXPECT_NE(page.Lines[1].find("Caf&#233; na&#239;ve</font>"), std::string::npos)
        << page.Lines[1];
    EXPECT_NE(page.Lines[3].find(Cp1251("Пс1:1")), std::string::npos);
    // The same page in Windows-1252: the Cyrillic becomes references instead.
    options.PageCodePage = 1252;
    page = lib.Build(place, {"Russian"}, options);
    // Now the Latin letters pass through as bytes and the Russian abbreviation is the one written
    // as references: 1055 and 1089 are the code points of П and с.
    EXPECT_NE(page.Lines[1].find("Caf\xE9 na\xEFve</font>"), std::string::npos);
    EXPECT_NE(page.Lines[3].find("&#1055;&#1089;1:1"), std::string::npos) << page.Lines[3];
    // Strong's numbers shown when asked for.
    options.ShowStrongNumbers = true;
    // With no names given, the page holds the module being read alone.
    page = lib.Build(place, {}, options);
    EXPECT_NE(page.Lines[1].find("na\xEFve 430</font>"), std::string::npos);
}

TEST(ComparisonPage, ATranslationWithoutTheTestamentIsLeftOut) {
    ComparisonLibrary lib;
    TComparisonPlace place{1, 2, 5};
    TComparisonOptions options;
    options.VersesPerPage = 3; // verse 5 of 5: the last three verses
    TComparisonPage page = lib.Build(place, {"Gospels", "Russian"}, options);
    // Three verses ending at verse 5 start at 3. The new start is written back to the caller's
    // place, and the Russian rows begin there too.
    EXPECT_EQ(place.FirstVerse, 3);
    EXPECT_EQ(Labels(page), (std::vector<std::string>{
                                "EB Gen.2:3", "EB Gen.2:4", "EB Gen.2:5", "RU " + Cp1251("Быт2:3"),
                                "RU " + Cp1251("Быт2:4"), "RU " + Cp1251("Быт2:5")}));
    // Build changed the place, so it is set anew. John exists in the Gospels module, which now
    // appears between the others, in the order of the names.
    place = {43, 3, 16};
    page = lib.Build(place, {"Gospels", "Russian"});
    EXPECT_EQ(Labels(page),
              (std::vector<std::string>{"EB John3:16", "G Jn3:16", "RU " + Cp1251("Ин3:16")}));
}

// A partial module whose John 3 holds verses 16 and 17: its rows name the
// numbers its verses show and link their positions; the verses compared are
// matched as before.
TEST(ComparisonPage, APartialChapterIsNamedByTheNumbersItShows) {
    ComparisonLibrary lib;
    lib.descriptors["Partial"] = WriteModule(
        lib.dir, "part", {"Partial", "P", 0, {}, 43},
        {{43, "jhn.htm", "John", "Jn", {{"1 PJn1:1"}, {"1 PJn2:1"}, {"16 a", "17 b"}}}});
    TComparisonOptions options;
    options.VersesPerPage = 2;
    TComparisonPlace place{43, 3, 1};
    TComparisonPage page = lib.Build(place, {"Partial"}, options);
    EXPECT_EQ(Labels(page),
              (std::vector<std::string>{"EB John3:1", "EB John3:2", "P Jn3:16", "P Jn3:17"}));
    EXPECT_EQ(page.Blocks[1][1].Command, "go part 43 3 2 0");

    lib.reading.LoadIniFile(lib.descriptors["Partial"]);
    place = {43, 3, 2};
    page = lib.Build(place, {}, options);
    EXPECT_EQ(Labels(page), (std::vector<std::string>{"P Jn3:16", "P Jn3:17"}));
    EXPECT_EQ(page.Lines[2], "<tr><td valign=top><a href=\"go part 43 3 2 0\">P&nbsp;Jn3:17</a>"
                             "&nbsp;</td><td valign=top><font face=\"\">b</font></td>");
}

TEST(ComparisonList, IsMadeWithEveryBibleWhenMissing) {
    TempDir dir;
    const StringList bibles = {"English Bible", "Russian"};
    // The first call finds no list, returns all the Bibles and also saves them, which the next
    // lines read back.
    EXPECT_EQ(ReadComparisonList(dir.Path(), bibles), bibles);
    StringList written;
    ASSERT_TRUE(ReadLines(dir.Path() + "bibles_paral_view.ini", written));
    EXPECT_EQ(written, bibles);
    dir.Write("bibles_paral_view.ini", "Russian\r\n");
    // Once the file exists, it decides: the Bible missing from it is not added again from the
    // argument.
    EXPECT_EQ(ReadComparisonList(dir.Path(), bibles), StringList{"Russian"});
}

TEST(ComparisonList, ShowsATranslationListedTwiceOnce) {
    TempDir dir;
    dir.Write("bibles_paral_view.ini", "KJV\r\nRV1909\r\nWEB\r\nRV1909\r\nWEB\r\nKJV\r\n");
    EXPECT_EQ(ReadComparisonList(dir.Path(), {"KJV"}), (StringList{"KJV", "RV1909", "WEB"}));
}

// ---------------------------------------------------------------------------
// Abbreviations page

TEST(AbbreviationsPage, ListsEveryBookWithAllItsAbbreviations) {
    TempDir dir;
    TBible bible;
    bible.LoadIniFile(WriteEnglishBible(dir));
    const StringList page = AbbreviationsPage(bible);
    // Two lines above the books and one below, so book b stands at index b + 1 and John, book 43,
    // at 44.
    ASSERT_EQ(page.size(), 3u + 43u);
    EXPECT_EQ(page[0], "<body>");
    EXPECT_EQ(page[1], "<h2>English Bible</h2>");
    EXPECT_EQ(page[2], "<b>Genesis:</b> Gen. Gen Ge<br>");
    // The descriptor alone supplies the names, so a book whose text file does not exist is listed
    // as well.
    EXPECT_EQ(page[3], "<b>B2:</b> B2<br>");
    EXPECT_EQ(page[44], "<b>John:</b> John Jn<br>");
    EXPECT_EQ(page.back(), "<br><br><br>");
}

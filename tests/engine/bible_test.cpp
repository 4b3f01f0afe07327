/*
 * Small modules are written to a temporary folder, loaded through TBible::LoadIniFile, and checked
 * first as descriptor fields, then as verses from OpenChapter and counts from CountVerses. Module
 * puts the files on disk but loads nothing, so a test can set the change callback or replace a
 * book before it calls LoadIniFile. Chapters are opened only after a load, since the book names,
 * the markers and the chapter numbers come from the descriptor. One TBible is also loaded twice in
 * places, to show what a new load clears and what a failed one leaves.
 */
#include "module/bible.h"
#include "test_support.h"
#include "text/errors.h"
#include "text/string_procs.h"

#include <gtest/gtest.h>

namespace {

// A module with two books; the descriptor lines come first, the books after.
std::string Descriptor(std::initializer_list<std::string_view> moduleLines) {
    // The default name stands first so that a BibleName among the caller's lines replaces it: the
    // later line wins. The caller's lines must come before the first PathName, because each
    // PathName starts a new book.
    std::string text = "BibleName = Test Module\r\n" + CrLf(moduleLines);
    // Each book ends with ChapterQty, not ShortName, because FirstShortName is filled only when
    // another line of the book follows.
    text += CrLf({"PathName = 01_one.htm", "FullName = First Book", "ShortName = Fb. Fb First",
                  "ChapterQty = 2", "PathName = 02_two.htm", "FullName = Second Book",
                  "ShortName = Sb. Sb", "ChapterQty = 1"});
    return text;
}

// Chapter 1 has three verses and chapter 2 has two. The heading line before the first <p> belongs
// to no verse, the two lines after verse 2 continue it, and verse 3 has one tag that the filter
// drops (span) and one that it keeps (b).
const std::string kBookOne =
    CrLf({"<h2>First Book</h2>", "<h4>1</h4>", "A heading line", "<p>1 In the beginning",
          "<p>2 Second verse", "which goes on", "and on", "<p>3 <span>Third</span> <b>verse</b>",
          "<h4>2</h4>", "<p>1 Only verse one", "<p>2 and two"});

// The descriptor member is the full path that Write returned, ready for LoadIniFile.
struct Module {
    TempDir dir;
    std::string descriptor;
    TBible bible;

    // Only the first book gets a file. The second one named by Descriptor stays absent, which
    // MissingBookFileIsAFileError depends on.
    explicit Module(const std::string& descriptorText, const std::string& folder = "Test_Mod") {
        descriptor = dir.Write(folder + "/lectorix.ini", descriptorText);
        dir.Write(folder + "/01_one.htm", kBookOne);
    }
};

} // namespace

TEST(BibleDescriptor, ValuesDefaultsAndQuirks) {
    Module m(Descriptor(
        {"BibleName = Old Name", "BibleName = Some Translation = Revised", "BibleShortName = ST",
         "Copyright = ", "Bible = yes", "OldTestament = y", "NewTestament = 1", "StrongNumbers = Y",
         "bibleName = ignored", "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 2",
         "HTMLFilter = <p></p>", "Alphabet = abc", "ChapterZero =", "DesiredFontCharset = -1"}));
    int changes = 0;
    // Set before the load, because LoadIniFile itself makes the call, once for a successful load.
    m.bible.OnChangeModule = [&](TBible&) { ++changes; };
    m.bible.LoadIniFile(m.descriptor);
    const TBible& b = m.bible;
    EXPECT_EQ(changes, 1);
    // Keys are matched with their case: "bibleName = ignored" comes later still and does not
    // replace this value.
    EXPECT_EQ(b.BibleName, "Some Translation = Revised"); // later line wins, '=' in value
    EXPECT_EQ(b.BibleShortName, "ST");
    EXPECT_EQ(b.Copyright, "");
    EXPECT_FALSE(b.Bible); // only "y" in any case is yes
    EXPECT_TRUE(b.OldTestament);
    EXPECT_FALSE(b.NewTestament);
    EXPECT_TRUE(b.StrongNumbers);
    EXPECT_FALSE(b.ChapterZero); // empty value: the line is ignored
    EXPECT_EQ(b.BookQty, 2);
    // The descriptor's own tags are added after the standard ones instead of replacing them.
    EXPECT_EQ(b.HTMLFilter, "<b></b><i></i><u></u><h1></h1><h2></h2><h3></h3><h4></h4><h5></h5>"
                            "<h6></h6><p></p>");
    // The digits are added to the letters the descriptor gives. CharClass then maps a byte of the
    // alphabet to itself and another one to a space, so '7' counts although the file lists only
    // abc.
    EXPECT_EQ(b.Alphabet, "abc0123456789");
    EXPECT_EQ(b.CharClass['a'], 'a');
    EXPECT_EQ(b.CharClass['7'], '7');
    EXPECT_EQ(b.CharClass['d'], ' ');
    EXPECT_EQ(b.DesiredFontCharset, -1);
    // ShortPath is the folder name in lower case, while ModuleFolder below keeps the case on disk
    // and ends with a slash.
    EXPECT_EQ(b.ShortPath, "test_mod");
    Module cyrillic(Descriptor({"BibleName = X", "BookQty = 2"}), "Синодальный");
    cyrillic.bible.LoadIniFile(cyrillic.descriptor);
    EXPECT_EQ(cyrillic.bible.ShortPath, "синодальный"); // the folder name is UTF-8
    EXPECT_EQ(b.ModuleFolder, m.dir.Path() + "Test_Mod/");
    EXPECT_EQ(b.IniFile, m.descriptor);
    EXPECT_EQ(b.FullName[2], "Second Book");
    // The part of "Fb. Fb First" before the first space.
    EXPECT_EQ(b.FirstShortName[1], "Fb.");
    EXPECT_EQ(b.ChapterQty[1], 2);
    EXPECT_EQ(b.PathName[2], "02_two.htm");
}

TEST(BibleDescriptor, DefaultAlphabetHoldsLatinRussianAndDigits) {
    Module m(Descriptor({"BookQty = 2"}));
    m.bible.LoadIniFile(m.descriptor);
    // The bytes are read as unsigned char because they index CharClass: я is 0xFF in Windows-1251,
    // which would be -1 in a signed char.
    for (std::string word : {std::string("Zz9"), Cp1251("ЁёЯя")})
        for (unsigned char c : word)
            EXPECT_EQ(m.bible.CharClass[c], c);
    EXPECT_EQ(m.bible.CharClass[','], ' ');
    // The descriptor sets none of the next three values, so these are the defaults.
    EXPECT_TRUE(m.bible.Bible);
    EXPECT_EQ(m.bible.DesiredFontCharset, 204);
    EXPECT_EQ(m.bible.HTMLFilter, kDefaultHTMLFilter);
}

// FirstShortName is derived while the lines after ShortName are read. Book 1 has such a line and
// gets "One."; the file ends right after the ShortName of book 2, so its FirstShortName stays
// empty although ShortName itself is set.
TEST(BibleDescriptor, FirstShortNameIsTakenWhenALaterBookLineIsRead) {
    Module m(CrLf({"BibleName = T", "BookQty = 2", "FullName = before any book", "PathName = a.htm",
                   "ShortName = One. One", "ChapterQty = 3", "PathName = b.htm",
                   "ShortName = Two. Two"})); // no line after this ShortName
    m.bible.LoadIniFile(m.descriptor);
    EXPECT_EQ(m.bible.FirstShortName[1], "One.");
    EXPECT_EQ(m.bible.FirstShortName[2], "");
    EXPECT_EQ(m.bible.ShortName[2], "Two. Two");
    // A FullName before the first PathName has no book to go to and must not end up in book 1.
    EXPECT_EQ(m.bible.FullName[1], "");
}

TEST(BibleDescriptor, SecondLoadLeavesNoTraceOfTheFirst) {
    Module first(Descriptor({"BibleName = First", "StrongNumbers = Y", "BookQty = 2"}));
    TempDir other;
    // This module has one book and no StrongNumbers line, so anything left from the first load
    // would show in that flag or in the entries of book 2.
    std::string second = other.Write("M2/lectorix.ini",
                                     CrLf({"BibleName = Second", "BookQty = 1", "PathName = x.htm",
                                           "FullName = Only", "ChapterQty = 1"}));
    first.bible.LoadIniFile(first.descriptor);
    first.bible.LoadIniFile(second);
    EXPECT_EQ(first.bible.BibleName, "Second");
    EXPECT_FALSE(first.bible.StrongNumbers);
    EXPECT_EQ(first.bible.FullName[2], "");
    EXPECT_EQ(first.bible.ChapterQty[2], 0);
    EXPECT_EQ(first.bible.ShortPath, "m2");
}

TEST(BibleDescriptor, FailuresRaiseAndKeepOrAbandonTheModule) {
    Module m(Descriptor({"BibleName = Kept", "BookQty = 2"}));
    m.bible.LoadIniFile(m.descriptor);
    try {
        // The file cannot be read, so the load stops before it touches the fields: the name
        // checked below is still the old one.
        m.bible.LoadIniFile(m.dir.Path() + "missing/lectorix.ini");
        FAIL();
    } catch (const EGeneralError& e) {
        EXPECT_EQ(std::string(e.what()), "TBible.LoadIniFile: Error loading file " + m.dir.Path() +
                                             "missing/lectorix.ini");
    }
    EXPECT_EQ(m.bible.BibleName, "Kept");

    int changes = 0;
    // Set after the good load, so that the count covers only the load that fails on "many".
    m.bible.OnChangeModule = [&](TBible&) { ++changes; };
    std::string bad = m.dir.Write("bad/lectorix.ini", CrLf({"BibleName = Bad", "BookQty = many"}));
    EXPECT_THROW(m.bible.LoadIniFile(bad), EConvertError);
    EXPECT_EQ(changes, 0);
}

TEST(BibleDescriptor, NumbersPastWhatABookHoldsAreCappedWithANote) {
    // Written by hand because the test needs 300 books: book 2 asks for far too many chapters,
    // book 3 for a negative number, and the others for one each.
    std::string text = "BibleName = Big\r\nBookQty = 300\r\n";
    for (int i = 1; i <= 300; ++i)
        text += "PathName = b" + std::to_string(i) + ".htm\r\nChapterQty = " +
                (i == 2   ? "100000000"
                 : i == 3 ? "-5"
                          : "1") +
                "\r\n";
    Module m(text);
    m.bible.LoadIniFile(m.descriptor);
    EXPECT_EQ(m.bible.BookQty, TBible::MaxBooks);
    // Book 256 is the last one stored.
    EXPECT_EQ(m.bible.PathName[256], "b256.htm");
    EXPECT_EQ(m.bible.ChapterQty[1], 1);
    EXPECT_EQ(m.bible.ChapterQty[2], TBible::MaxChapters);
    EXPECT_EQ(m.bible.ChapterQty[3], 0);
    // The list is compared whole: one note for each number that was changed, in the order of the
    // lines. The 44 books past the limit add no notes of their own.
    EXPECT_EQ(m.bible.DescriptorWarnings,
              (StringList{"BookQty = 300 is outside 0..256; 256 is used",
                          "ChapterQty = 100000000 of book 2 is outside 0..10000; 10000 is used",
                          "ChapterQty = -5 of book 3 is outside 0..10000; 0 is used"}));

    // A sound descriptor loaded afterwards has no notes.
    Module sound(Descriptor({"BookQty = 2"}));
    m.bible.LoadIniFile(sound.descriptor);
    EXPECT_TRUE(m.bible.DescriptorWarnings.empty());
}

TEST(BibleDescriptor, ADescriptorWithoutBibleNameIsAnError) {
    // An empty file, a BibleName without a value and a key in the wrong case all count as having
    // no name.
    for (std::string text :
         {std::string(), CrLf({"BibleName =", "BibleShortName = X", "BookQty = 1"}),
          CrLf({"bibleName = lower case", "BookQty = 1"})}) {
        Module m(text);
        int changes = 0;
        m.bible.OnChangeModule = [&](TBible&) { ++changes; };
        try {
            m.bible.LoadIniFile(m.descriptor);
            // ADD_FAILURE lets the loop go on to the next text, where FAIL would leave the test.
            ADD_FAILURE() << text;
        } catch (const EGeneralError& e) {
            EXPECT_EQ(std::string(e.what()), "TBible.LoadIniFile: No BibleName in " + m.descriptor);
        }
        EXPECT_EQ(changes, 0);
    }
}

TEST(ChapterReader, CutsChaptersJoinsLinesAndFilters) {
    Module m(Descriptor({"ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 2"}));
    TBible& b = m.bible;
    b.LoadIniFile(m.descriptor);

    b.OpenChapter(1, 1);
    // Continuation lines are joined with one space, and the <p> marker is removed by the filter
    // together with the span tags.
    EXPECT_EQ(b.Verses, (StringList{"1 In the beginning", "2 Second verse which goes on and on",
                                    "3 Third <b>verse</b>"}));
    EXPECT_EQ(b.VerseCount, 3);
    EXPECT_EQ(b.CurrentChapter, 1);

    b.OpenChapter(1, 2);
    EXPECT_EQ(b.Verses, (StringList{"1 Only verse one", "2 and two"}));
    EXPECT_EQ(b.CurrentChapter, 2);

    // The flag works when a chapter is read, so the chapter has to be opened again to see the raw
    // marker.
    b.Filtered = false;
    b.OpenChapter(1, 1);
    EXPECT_EQ(b.Verses[0], "<p>1 In the beginning");

    try {
        b.OpenChapter(1, 3);
        FAIL();
    } catch (const EGeneralError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "TBible.OpenChapter: Passage not found.\r\n\r\nIniFile = " + m.descriptor +
                      "\r\nBook=1 Chapter=3");
    }
    // A failed read empties Verses but leaves CurrentChapter at the last chapter that opened, so
    // after an exception the two no longer belong together.
    EXPECT_TRUE(b.Verses.empty());
    EXPECT_EQ(b.CurrentChapter, 1); // unchanged by the failed read
}

TEST(ChapterReader, MarkersMatchAnywhereButExactly) {
    struct Case {
        std::string file;
        int chapter;
        StringList verses; // empty: "Passage not found"
    };
    // A chapter starts at a line that has the exact marker anywhere in it: "<h4 class=x>" does not
    // count, "Chapter <h4>" does. A line with both markers starts a chapter and gives no verse.
    // Chapter 0 is the text before the first marker and needs a <p> to have verses. Two markers in
    // a row leave the chapter between them empty, which is reported as not found.
    const Case cases[] = {
        {CrLf({"Title", "<h4 class=x>", "<p>1 a", "Chapter <h4>", "<p>1 b"}), 1, {"1 b"}},
        {CrLf({"Title", "<h4>", "<p>1 a", "<p>x <h4> both", "<p>1 b"}), 2, {"1 b"}},
        {CrLf({"Title", "Introduction", "<h4>", "<p>1 a"}), 0, {}},
        {CrLf({"Title", "<p>Introduction", "more", "<h4>", "<p>1 a"}), 0, {"Introduction more"}},
        {CrLf({"<h4> on the first line", "<p>1 a"}), 0, {}},
        {CrLf({"Title", "<h4>", "<h4>", "<p>1 a"}), 1, {}},
        {"", 1, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        Module m(Descriptor({"ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 2"}));
        // Replaces the book that the constructor wrote; the path relies on the default folder name
        // of Module.
        m.dir.Write("Test_Mod/01_one.htm", c.file);
        m.bible.LoadIniFile(m.descriptor);
        if (c.verses.empty()) {
            EXPECT_THROW(m.bible.OpenChapter(1, c.chapter), EGeneralError) << c.file;
        } else {
            m.bible.OpenChapter(1, c.chapter);
            EXPECT_EQ(m.bible.Verses, c.verses) << c.file;
        }
    }
}

TEST(ChapterReader, MissingBookFileIsAFileError) {
    Module m(Descriptor({"ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 2"}));
    m.bible.LoadIniFile(m.descriptor);
    // A missing file raises EFileError, while a chapter missing from an existing file raises
    // EGeneralError.
    EXPECT_THROW(m.bible.OpenChapter(2, 1), EFileError);
    EXPECT_TRUE(m.bible.Verses.empty());
    EXPECT_THROW(m.bible.CountVerses(2, 1), EFileError);
}

TEST(ChapterReader, BookFileNamesIgnoreCase) {
    // The descriptor says 01_One.HTM, but Module writes 01_one.htm.
    Module m(CrLf({"BibleName = T", "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 1",
                   "PathName = 01_One.HTM", "ChapterQty = 2"}));
    m.bible.LoadIniFile(m.descriptor);
    m.bible.OpenChapter(1, 2);
    EXPECT_EQ(m.bible.VerseCount, 2);
}

TEST(ChapterReader, CountVersesClampsTheChapter) {
    Module m(Descriptor({"ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 2"}));
    m.bible.LoadIniFile(m.descriptor);
    EXPECT_EQ(m.bible.CountVerses(1, 1), 3);
    // The chapter is brought into 1..ChapterQty, here 1..2: 0 counts chapter 1 with its three
    // verses, and 9 counts chapter 2 with its two.
    EXPECT_EQ(m.bible.CountVerses(1, 0), 3);
    EXPECT_EQ(m.bible.CountVerses(1, 2), 2);
    EXPECT_EQ(m.bible.CountVerses(1, 9), 2);
    m.bible.ChapterQty[1] = 5; // the descriptor promises more chapters than the file has
    // Chapter 5 is now within the range but not in the file. CountVerses answers 0 where
    // OpenChapter would raise.
    EXPECT_EQ(m.bible.CountVerses(1, 5), 0);
    m.bible.ChapterQty[1] = 0;
    EXPECT_EQ(m.bible.CountVerses(1, 1), 0);
}

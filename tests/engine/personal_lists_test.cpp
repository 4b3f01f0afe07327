#include "app/shell/settings.h"
#include "module/bible.h"
#include "module/personal_lists.h"
#include "test_support.h"
#include "text/codepage.h"
#include "text/markup_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

struct Module {
    TempDir dir;
    TBible bible;
    Module(const std::string& folder, const std::string& shortName) {
        bible.LoadIniFile(dir.Write(folder + "/lectorix.ini",
                                    CrLf({"BibleName = " + folder, "BibleShortName = " + shortName,
                                          "BookQty = 1", "PathName = 01.htm", "FullName = Genesis",
                                          "ShortName = Gen. Gen", "ChapterQty = 3"})));
        // BookmarkEntry is given just a verse and takes the book and chapter from these two
        // fields, hence the "1 2 6" in its result.
        bible.CurrentBook = 1;
        bible.CurrentChapter = 2;
    }
};

} // namespace

TEST(PersonalLists, BookmarkEntryIsACommandWithTheNoteOnOneLine) {
    // Before "$$$" stands the command with folder, book, chapter, verse and range end (0 for a
    // single verse); after it comes the text to show. CR LF, CR and LF each become one space.
    Module m("kjv", "KJV");
    EXPECT_EQ(BookmarkEntry(m.bible, 6, "first line\r\nsecond\nthird\rend"),
              "go kjv 1 2 6 0 $$$KJV Gen.2:6 first line second third end");
}

TEST(PersonalLists, MemosOnePerVerseAndModuleKeptSorted) {
    Module kjv("kjv", "KJV");
    Module web("web", "WEB");
    StringList memos;
    // The key starts with the module's short name, so the same verse in two modules has two memos.
    const std::string key = MemoKey(kjv.bible, 1, 2, 6);
    EXPECT_EQ(key, "KJV Gen.2:6 $$$");
    std::string text;
    EXPECT_FALSE(FindMemo(memos, key, text));

    SetMemo(memos, key, "two\r\nlines");
    SetMemo(memos, MemoKey(web.bible, 1, 2, 6), "other module");
    SetMemo(memos, MemoKey(kjv.bible, 1, 1, 1), "  first  ");
    ASSERT_TRUE(FindMemo(memos, key, text));
    EXPECT_EQ(text, "two lines");
    ASSERT_TRUE(FindMemo(memos, MemoKey(web.bible, 1, 2, 6), text));
    EXPECT_EQ(text, "other module");
    ASSERT_TRUE(FindMemo(memos, MemoKey(kjv.bible, 1, 1, 1), text));
    EXPECT_EQ(text, "first");
    EXPECT_EQ(memos.size(), 3u);
    EXPECT_TRUE(std::is_sorted(memos.begin(), memos.end()));

    // An existing key is replaced, so the size stays at 3.
    SetMemo(memos, key, "changed");
    ASSERT_TRUE(FindMemo(memos, key, text));
    EXPECT_EQ(text, "changed");
    EXPECT_EQ(memos.size(), 3u);

    // A text that is blank after trimming removes the memo.
    SetMemo(memos, key, " \r\n ");
    EXPECT_FALSE(FindMemo(memos, key, text));
    EXPECT_EQ(memos.size(), 2u);
}

TEST(PersonalLists, DamagedMemoListsLoseNoOtherMemo) {
    Module m("kjv", "KJV");
    const std::string key = MemoKey(m.bible, 1, 2, 6);
    // A file edited by hand: the same key twice, a broken line, a long line.
    StringList memos = {"", "KJV Gen.2:6 $$$a", "KJV Gen.2:6 $$$b", "broken line",
                        "KJV Gen.3:1 $$$" + std::string(100000, 'x')};
    // Restores the sorted order that SetMemo itself keeps.
    std::sort(memos.begin(), memos.end());
    // Both duplicates give way to one new entry, so five lines become four; the empty and the
    // broken line stay.
    SetMemo(memos, key, "new");
    std::string text;
    ASSERT_TRUE(FindMemo(memos, key, text));
    EXPECT_EQ(text, "new");
    EXPECT_EQ(std::count_if(memos.begin(), memos.end(),
                            [&](const std::string& e) { return e.starts_with(key); }),
              1);
    EXPECT_EQ(memos.size(), 4u);
    ASSERT_TRUE(FindMemo(memos, "KJV Gen.3:1 $$$", text));
    EXPECT_EQ(text.size(), 100000u);
}

// The second number is the count left after the removal. The row is kept unless it lies past the
// new last index.
TEST(PersonalLists, RowAfterRemoval) {
    EXPECT_EQ(RowAfterRemoval(0, 0), -1); // the only entry went
    EXPECT_EQ(RowAfterRemoval(2, 5), 2);  // the next one took its place
    EXPECT_EQ(RowAfterRemoval(5, 5), 4);  // the last went: the new last one
}

// A partial module (tests/data/partial) whose John 3 holds verses 16 and 17: the
// bookmark goes to the verse's position and names the number the page shows.
TEST(PersonalLists, APartialChapterIsNamedByTheNumbersItShows) {
    TBible partial;
    partial.LoadIniFile(std::string(LECTORIX_SOURCE_DIR) + "/tests/data/partial/lectorix.ini");
    partial.OpenChapter(1, 3);
    EXPECT_EQ(BookmarkEntry(partial, 2, "note"),
              "go partial 1 3 2 0 $$$PRT " + Cp1251("Ин.3:17") + " note");
    EXPECT_EQ(MemoKey(partial, 1, 3, partial.VerseNumber(2)), "PRT " + Cp1251("Ин.3:17") + " $$$");
}

// A note is kept in the module's code page; what the code page lacks is a
// character reference, and an '&' that would read as one is escaped.
TEST(PersonalLists, NotesInAnyScriptComeBackAsTyped) {
    struct Case {
        const char* typed;
        int codePage;
        std::string stored;
    };
    const Case cases[] = {
        {"Заметка по-русски", 1252,
         "&#1047;&#1072;&#1084;&#1077;&#1090;&#1082;&#1072; &#1087;&#1086;-&#1088;&#1091;&#1089;"
         "&#1089;&#1082;&#1080;"},
        {"Заметка", 1251, "\xC7\xE0\xEC\xE5\xF2\xEA\xE0"},
        {"café Zürich", 1251, "caf&#233; Z&#252;rich"},
        {"café Zürich", 1252, "caf\xE9 Z\xFCrich"},
        {"boca á boca 🙂", 1251, "boca &#225; boca &#128578;"},
        // What the user typed that looks like a reference stays text.
        {"&#1047; and &#x417;", 1251, "&amp;#1047; and &amp;#x417;"},
        {"&amp; &lt; &nbsp;", 1252, "&amp;amp; &amp;lt; &amp;nbsp;"},
        {"&&#65;", 1252, "&&amp;#65;"},
        // Any other '&' is stored as it always was.
        {"Tom & Jerry &unknown; &#; &#12 a&b", 1252, "Tom & Jerry &unknown; &#; &#12 a&b"},
        {"? stays ?", 1251, "? stays ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string stored = NoteToStored(c.typed, c.codePage);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(StoredNoteToUtf8(stored, c.codePage), c.typed);
    }
}

TEST(PersonalLists, StoredNotesOfEarlierRunsReadAsBefore) {
    // Plain text reads as it did; references read as the page always showed them.
    EXPECT_EQ(StoredNoteToUtf8("caf\xE9 & more", 1252), "café & more");
    EXPECT_EQ(StoredNoteToUtf8("\xC7\xE0 &unknown; &#;", 1251), "За &unknown; &#;");
    EXPECT_EQ(StoredNoteToUtf8("Tom &amp; Jerry &#x417;&#1047;", 1252), "Tom & Jerry ЗЗ");
    // No character: left as it stands.
    EXPECT_EQ(StoredNoteToUtf8("&#55296; &#0; &#99999999;", 1252), "&#55296; &#0; &#99999999;");

    // On the chapter page the note is text: its brackets are no tags, its
    // references show their characters.
    EXPECT_EQ(StoredNoteToHtml("a <b>c</b> &#1047; &amp;#1;"),
              "a &lt;b&gt;c&lt;/b&gt; &#1047; &amp;#1;");
}

// A UTF-8 module's notes are UTF-8: every character as typed, references only
// for what the user typed that would read as one.
TEST(PersonalLists, NotesOfAUtf8ModuleAreUtf8) {
    struct Case {
        std::string typed;
        std::string stored;
        std::string read; // what the stored note reads as
    };
    const std::string greek = "Ἐν ἀρχῇ ἦν ὁ λόγος";
    const Case cases[] = {
        {greek, greek, greek},
        {"Заметка 🙂 café", "Заметка 🙂 café", "Заметка 🙂 café"},
        {"&#1047; & Tom", "&amp;#1047; & Tom", "&#1047; & Tom"},
        // Overlong, surrogate, stray and cut sequences: one U+FFFD each.
        {"a\xC0\xAF b\xED\xA0\x80 c\x80 d\xE1\xBC", "a\uFFFD b\uFFFD c\uFFFD d\uFFFD",
         "a\uFFFD b\uFFFD c\uFFFD d\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string stored = NoteToStored(c.typed, kUtf8CodePage);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(StoredNoteToUtf8(stored, kUtf8CodePage), c.read);
    }
}

// A memo and a bookmark in Greek on a UTF-8 module are UTF-8 bytes in their
// files and come back exactly after a save and a new start.
TEST(PersonalLists, GreekNotesOfAUtf8ModuleSurviveASaveAndARestart) {
    TempDir dir;
    TBible bible;
    bible.LoadIniFile(
        dir.Write("grc/lectorix.ini",
                  CrLf({"BibleName = Ἡ Καινὴ Διαθήκη", "BibleShortName = ΚΔ", "Encoding = UTF-8",
                        "BookQty = 1", "PathName = 01.htm", "FullName = Κατὰ Ἰωάννην",
                        "ShortName = Ἰω. Ιω", "ChapterQty = 3"})));
    ASSERT_EQ(bible.TextCodePage(), kUtf8CodePage);
    bible.CurrentBook = 1;
    bible.CurrentChapter = 1;
    const std::string memo = "Ἐν ἀρχῇ ἦν ὁ λόγος — <ὁ> & «λόγος»";
    const std::string note = "ὁ λόγος σὰρξ ἐγένετο";

    StringList memos, bookmarks;
    const std::string key = MemoKey(bible, 1, 1, 1);
    SetMemo(memos, key, NoteToStored(memo, bible.TextCodePage()));
    bookmarks.push_back(BookmarkEntry(bible, 14, NoteToStored(note, bible.TextCodePage())));
    const std::string folder = dir.Path();
    SaveUserLists(folder, {bookmarks.front()}, bookmarks, memos);

    StringList history, readBookmarks, readMemos;
    LoadUserLists(folder, history, readBookmarks, readMemos);
    EXPECT_EQ(readMemos, memos);
    EXPECT_EQ(readBookmarks, bookmarks);
    std::string found;
    ASSERT_TRUE(FindMemo(readMemos, key, found));
    EXPECT_EQ(StoredNoteToUtf8(found, kUtf8CodePage), memo);
    EXPECT_EQ(StoredNoteToHtml(found), "Ἐν ἀρχῇ ἦν ὁ λόγος — &lt;ὁ&gt; & «λόγος»");
    EXPECT_EQ(ListEntryText(readBookmarks.front(), kUtf8CodePage), "ΚΔ Ἰω.1:14 " + note);
    EXPECT_EQ(ListEntryText(history.front(), kUtf8CodePage), "ΚΔ Ἰω.1:14 " + note);

    std::ifstream file(folder + "lectorix_memos.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(bytes.find("ΚΔ Ἰω.1:1 $$$" + memo), std::string::npos) << bytes;
}

// Bad bytes in a user file read as U+FFFD each; the rest of the entry, and
// every other entry, reads as written.
TEST(PersonalLists, InvalidUtf8InAUserFileLosesNothingElse) {
    TempDir dir;
    dir.Write("lectorix_memos.ini", "ΚΔ Ἰω.1:1 $$$ἀρχῇ \xC0\xAF λόγος \xED\xA0\x80\xF0\x9F end\r\n"
                                    "ΚΔ Ἰω.1:2 $$$οὗτος ἦν\r\n");
    dir.Write("lectorix_bookmarks.ini", "go grc 1 1 3 0 $$$ΚΔ Ἰω.1:3 \xFF πάντα\r\n");
    StringList history, bookmarks, memos;
    LoadUserLists(dir.Path(), history, bookmarks, memos);
    ASSERT_EQ(memos.size(), 2u);
    std::string found;
    ASSERT_TRUE(FindMemo(memos, "ΚΔ Ἰω.1:1 $$$", found));
    EXPECT_EQ(StoredNoteToUtf8(found, kUtf8CodePage), "ἀρχῇ \uFFFD λόγος \uFFFD\uFFFD end");
    ASSERT_TRUE(FindMemo(memos, "ΚΔ Ἰω.1:2 $$$", found));
    EXPECT_EQ(StoredNoteToUtf8(found, kUtf8CodePage), "οὗτος ἦν");
    ASSERT_EQ(bookmarks.size(), 1u);
    EXPECT_EQ(ListEntryText(bookmarks.front(), kUtf8CodePage), "ΚΔ Ἰω.1:3 \uFFFD πάντα");
}

// Each entry of a list reads in its own module's code page; a long one is cut
// before markup and, in UTF-8, never inside a character.
TEST(PersonalLists, ListEntriesShowInTheirModulesCodePage) {
    struct Case {
        std::string entry;
        int codePage;
        size_t maxBytes;
        std::string shown;
    };
    const Case cases[] = {
        {"go rst 43 1 1 0 $$$\xD0\xD1\xD2 \xC8\xED.1:1", 1251, 500, "РСТ Ин.1:1"},
        {"go grc 1 1 1 0 $$$ΚΔ Ἰω.1:1", kUtf8CodePage, 500, "ΚΔ Ἰω.1:1"},
        {"go grc 1 1 1 0 $$$ΚΔ &#1047; &amp;", kUtf8CodePage, 500, "ΚΔ З &"},
        {"go rst 1 1 $$$\xE0\xE1\xE2\xE3", 1251, 3, "абв..."},
        {"go x 1 1 $$$ab <b>cd</b>", 1252, 5, "ab ..."},
        {"go grc 1 1 $$$αβγ", kUtf8CodePage, 3, "α..."},
        {"go grc 1 1 $$$αβγ", kUtf8CodePage, 4, "αβ..."},
        {"go grc 1 1 $$$aἀρ", kUtf8CodePage, 2, "a..."},
        {"go grc 1 1 $$$aἀρ", kUtf8CodePage, 3, "a..."},
        {"go grc 1 1 $$$aἀρ", kUtf8CodePage, 4, "aἀ..."},
        {"go grc 1 1 $$$🙂🙂", kUtf8CodePage, 7, "🙂..."},
        // A bad byte at the cut is the reader's to show, not the cut's.
        {"go grc 1 1 $$$ab\xFF\xFFz", kUtf8CodePage, 3, "ab\uFFFD..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry + " / " + std::to_string(c.maxBytes));
        EXPECT_EQ(ListEntryText(c.entry, c.codePage, c.maxBytes), c.shown);
    }
}

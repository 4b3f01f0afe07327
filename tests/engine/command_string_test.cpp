// The command strings of pages, links, tabs and the history, read the way the
// reading pane follows them.
#include "app/shell/command_string.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using K = TCommandKind;

// Numbers left out get defaults: book, chapter and first verse 1, last verse 0. So "go kjv 40 5"
// reads as 40, 5, 1, 0. What follows $$$ is display text and is not read as numbers.
TEST(CommandString, GoCommandsAreReadWordByWord) {
    struct Case {
        std::string command;
        K kind;
        std::string path;
        // False for a path that leads out of the library, and also when there is no path at all.
        // The path itself is kept as written either way.
        bool plain;
        int book, chapter, from, to;
        // Tells a written verse from the default: "go kjv 40 5" has From 1 as well, but names no
        // verse.
        bool namesVerse;
    };
    const Case cases[] = {
        {"go kjv 1 2 3 4", K::Go, "kjv", true, 1, 2, 3, 4, true},
        {"go kjv", K::Go, "kjv", true, 1, 1, 1, 0, false},
        {"go kjv 40 5", K::Go, "kjv", true, 40, 5, 1, 0, false},
        {"go kjv 40 5 3", K::Go, "kjv", true, 40, 5, 3, 0, true},
        {"  go  kjv  2 3 ", K::Go, "kjv", true, 2, 3, 1, 0, false},
        {"go kjv 1 1 7 9 $$$KJV Gen 1:7-9", K::Go, "kjv", true, 1, 1, 7, 9, true},
        {"go kjv +5 -1 -7 0", K::Go, "kjv", true, 5, -1, -7, 0, true},
        // The numbers are as written; the page builder holds them to the module.
        {"go kjv 2147483647 -2147483648 2147483647 -2147483648", K::Go, "kjv", true, INT_MAX,
         INT_MIN, INT_MAX, INT_MIN, true},
        // Path words that lead out of the library are no module's.
        {"go ../../../tmp/x 1 1", K::Go, "../../../tmp/x", false, 1, 1, 1, 0, false},
        {"go .. 1 1", K::Go, "..", false, 1, 1, 1, 0, false},
        {"go /etc 1 1", K::Go, "/etc", false, 1, 1, 1, 0, false},
        {"go a\\b 1 1", K::Go, "a\\b", false, 1, 1, 1, 0, false},
        {"go", K::Go, "", false, 1, 1, 1, 0, false},
        // Only spaces part words: a tab is part of the word it stands in.
        {"go kjv\t2 3", K::Go, "kjv\t2", true, 3, 1, 1, 0, false},
        {"go\tkjv 1 1", K::PageFile, "", false, 1, 1, 1, 0, false},
        {"", K::None, "", false, 1, 1, 1, 0, false},
        {"Modules/intro.htm", K::None, "", false, 1, 1, 1, 0, false},
    };
    for (const auto& c : cases) {
        const TCommand read = ParseCommand(c.command);
        EXPECT_EQ(read.Kind, c.kind) << c.command;
        EXPECT_EQ(read.Path, c.path) << c.command;
        EXPECT_EQ(read.PlainPath, c.plain) << c.command;
        EXPECT_EQ(read.Book, c.book) << c.command;
        EXPECT_EQ(read.Chapter, c.chapter) << c.command;
        EXPECT_EQ(read.From, c.from) << c.command;
        EXPECT_EQ(read.To, c.to) << c.command;
        EXPECT_EQ(read.NamesVerse, c.namesVerse) << c.command;
    }
    // One past either end of the int range, letters, a trailing x and exponent notation must throw
    // instead of being cut short or replaced by a default. The dictionary number of showword keeps
    // the same rule.
    for (const char* bad : {"go kjv 2147483648", "go kjv 1 -2147483649", "go kjv one",
                            "go kjv 1 1 1 x", "go kjv 1 1 1 1e3", "showword 2147483648 x"})
        EXPECT_THROW(ParseCommand(bad), EConvertError) << bad;
}

// A file name may hold spaces, so it runs up to the next marker and not to the next space. The ***
// part names a module and may stand before or after the display text.
TEST(CommandString, FileShowWordAndPageCommands) {
    struct Case {
        std::string command;
        K kind;
        std::string file;
        bool marked;
        std::string module;
    };
    const Case cases[] = {
        {"file /tmp/a b.htm $$$a b.htm", K::File, "/tmp/a b.htm", false, ""},
        // Without its display text a file command names no file.
        {"file /tmp/a.htm", K::File, "", false, ""},
        {"file /tmp/a.htm ***kjv $$$Found", K::File, "/tmp/a.htm", true, "kjv"},
        {"file /tmp/a.htm $$$Found ***kjv", K::File, "/tmp/a.htm", true, "kjv"},
        {"file", K::File, "", false, ""},
        {"intro.htm", K::PageFile, "intro.htm", false, ""},
        {"../intro.htm", K::None, "", false, ""},
    };
    for (const auto& c : cases) {
        const TCommand read = ParseCommand(c.command);
        EXPECT_EQ(read.Kind, c.kind) << c.command;
        EXPECT_EQ(read.File, c.file) << c.command;
        EXPECT_EQ(read.Marked, c.marked) << c.command;
        EXPECT_EQ(read.MarkedModule, c.module) << c.command;
    }
    // The first word after the command is the dictionary's number; all the rest, spaces included,
    // is the word looked up.
    const TCommand word = ParseCommand("showword 2 CHILDREN OF GOD");
    EXPECT_EQ(word.Kind, K::ShowWord);
    EXPECT_EQ(word.Dictionary, 2);
    EXPECT_EQ(word.Word, "CHILDREN OF GOD");
}

TEST(CommandString, AWrittenPlaceReadsBack) {
    // The extremes of int, a negative verse and a zero must come through writing and reading
    // unchanged, since neither side fits them to a module.
    const std::string written = FormatGoCommand("rst", INT_MIN, INT_MAX, -1, 0);
    EXPECT_EQ(written, "go rst -2147483648 2147483647 -1 0");
    const TCommand read = ParseCommand(written);
    EXPECT_EQ(read.Path, "rst");
    EXPECT_EQ(read.Book, INT_MIN);
    EXPECT_EQ(read.Chapter, INT_MAX);
    EXPECT_EQ(read.From, -1);
    EXPECT_EQ(read.To, 0);
    // The first verse is always in the written command here, so reading it back names a verse even
    // with 0 as the last one.
    EXPECT_TRUE(read.NamesVerse);
}

} // namespace

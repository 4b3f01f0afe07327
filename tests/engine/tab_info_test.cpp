/*
 * Exercises the record behind one tab and the table that holds a fixed number of them, from
 * parsing a command text to building the strip of captions. A record points at two parallel lists,
 * module entries and short names, and keeps an index into them beside its own copy of name, path,
 * numbers and translation items. Commands go in through SetCommand and come out through
 * GetCommand; LoadFromString and SaveToString wrap the same text with a module name in front. At
 * table level the order is LoadSaved, then Rebind once the lists are filled, then BuildStrip. Most
 * tests are tables of cases that flatten a record to one line with Dump and compare it whole.
 */
#include "app/shell/error_report.h"
#include "app/shell/tab_info.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Each entry is a display name, " $$$ " and the path word that a "go" command names. "go kjv" is
// matched against the second half, so it binds index 1, whose display name is King James.
const StringList kEntries = {
    "Synodal Translation $$$ rststrong",
    "King James $$$ kjv",
    "Matthew Henry $$$ Commentaries\\mhcc",
    "Nameless $$$ nameless",
};
// Parallel to kEntries by index. The empty last name belongs to "Nameless", a module that can be
// bound but gets no caption, which BuildStrip treats as an error.
const StringList kShortNames = {"RST", "KJV", "MHC", ""};

// An empty list and a list holding one empty string both give an empty result, so "items=" in a
// dump does not tell the two apart.
std::string Joined(const StringList& items, const std::string& separator) {
    std::string joined;
    // The separator goes before each item but the first: {"A", "B C"} with "|" gives "A|B C".
    for (size_t i = 0; i < items.size(); ++i)
        joined += (i ? separator : "") + items[i];
    return joined;
}

// Everything a tab holds, for comparing two records in one go.
std::string Dump(const TBibleTabInfo& tab) {
    using std::to_string;
    // Reads the stored name through ModuleName() and not GetModuleName(), which throws when the
    // index lies past a shrunken list. Kind and state print as numbers: kind 0 is none, 1 a "go"
    // tab, 2 a file; state 1 is normal, 2 translate, 0 not set yet. A change in the order of
    // either enum breaks the expected strings.
    return "index=" + to_string(tab.ModuleIndex()) +
           " kind=" + to_string(static_cast<int>(tab.Kind())) +
           " state=" + to_string(static_cast<int>(tab.State())) + " path=" + tab.Path() +
           " numbers=" + to_string(tab.Book()) + "," + to_string(tab.Chapter()) + "," +
           to_string(tab.FromVerse()) + "," + to_string(tab.ToVerse()) +
           " name=" + tab.ModuleName() + " items=" + Joined(tab.Translations(), "|") +
           " scroll=" + to_string(tab.ScrollPosition());
}

// LoadSaved takes one string for each slot, so short test lists are padded with empty strings,
// which stand for slots with nothing saved.
std::array<std::string, TTabTable::SlotCount> Saved(const StringList& values) {
    std::array<std::string, TTabTable::SlotCount> saved;
    // Both bounds are needed: the list may be shorter than the table, and values past the last
    // slot are dropped instead of written outside the array.
    for (int i = 0; i < static_cast<int>(values.size()) && i < TTabTable::SlotCount; ++i)
        saved[static_cast<std::size_t>(i)] = values[i];
    return saved;
}

} // namespace

TEST(TabInfo, NewRecordIsEmpty) {
    // A new record starts at book 1, chapter 1 with both verses 0, and index -1 means bound to no
    // module. A "go" command without a first verse sets that verse to 1, so the two sets of
    // defaults differ.
    TBibleTabInfo tab(&kEntries, &kShortNames);
    EXPECT_EQ(Dump(tab), std::string("index=-1 kind=0 state=0 path= numbers=1,1,0,0 name= items= "
                                     "scroll=0"));
    EXPECT_TRUE(tab.IsEmpty());
    EXPECT_EQ(tab.GetCommand(), std::string());
    EXPECT_EQ(tab.SaveToString(), std::string());
}

// SetCommand updates a record in place, and what it leaves alone matters as much as what it
// writes. Each case therefore runs two commands on the same record.
TEST(TabInfo, SetCommand) {
    struct Case {
        const char* Name;
        // Gives the record a history. An empty string leaves it new, since an empty command
        // changes nothing.
        std::string before;
        std::string command;
        std::string expected;
    };
    // Missing numbers default to 1, 1, 1, 0, so "go x 2" gives 2,1,1,0. An unlisted path is stored
    // but the old index stays. Without a known state word a translate tab remains one and keeps
    // its items; bttNormal drops them. A file's path is the text before " $$$ ", blanks included,
    // cut at an earlier "***": "c:\r.htm ***x $$$ y" yields "c:\r.htm" with its trailing blank,
    // hence the double blank in that dump. An unknown keyword resets the kind and nothing else.
    const Case cases[] = {
        {"go with state word", "", "go rststrong 43 3 16 0 bttNormal",
         "index=0 kind=1 state=1 path=rststrong numbers=43,3,16,0 name= items= scroll=0"},
        {"go x 2 takes defaults", "", "go x 2",
         "index=-1 kind=1 state=1 path=x numbers=2,1,1,0 name= items= scroll=0"},
        {"go with the path only", "", "go kjv",
         "index=1 kind=1 state=1 path=kjv numbers=1,1,1,0 name= items= scroll=0"},
        {"path with a backslash", "", "go Commentaries\\mhcc 40 1 0 0",
         "index=2 kind=1 state=1 path=Commentaries\\mhcc numbers=40,1,0,0 name= items= scroll=0"},
        {"path compared with case", "", "go KJV 1 1 1 0",
         "index=-1 kind=1 state=1 path=KJV numbers=1,1,1,0 name= items= scroll=0"},
        {"unknown path keeps the index", "go kjv 1 1 1 0", "go nowhere 5 6 7 8",
         "index=1 kind=1 state=1 path=nowhere numbers=5,6,7,8 name= items= scroll=0"},
        {"translate with one item", "", "go kjv 1 1 1 0 bttTranslate $$$ Synodal Translation",
         "index=1 kind=1 state=2 path=kjv numbers=1,1,1,0 name= items=Synodal Translation "
         "scroll=0"},
        {"translate with two items", "", "go kjv 1 1 1 0 bttTranslate $$$ A $$$ B C",
         "index=1 kind=1 state=2 path=kjv numbers=1,1,1,0 name= items=A|B C scroll=0"},
        {"translate without items", "", "go kjv 1 2 3 4 bttTranslate",
         "index=1 kind=1 state=2 path=kjv numbers=1,2,3,4 name= items= scroll=0"},
        {"translate tab keeps state and items without a state word",
         "go kjv 1 1 1 0 bttTranslate $$$ A", "go rststrong 2 3 4 5",
         "index=0 kind=1 state=2 path=rststrong numbers=2,3,4,5 name= items=A scroll=0"},
        {"translate tab keeps state with another word", "go kjv 1 1 1 0 bttTranslate $$$ A",
         "go kjv 2 3 4 5 bttOther",
         "index=1 kind=1 state=2 path=kjv numbers=2,3,4,5 name= items=A scroll=0"},
        {"bttNormal leaves translate and drops the items", "go kjv 1 1 1 0 bttTranslate $$$ A",
         "go kjv 5 1 1 0 bttNormal",
         "index=1 kind=1 state=1 path=kjv numbers=5,1,1,0 name= items= scroll=0"},
        {"translate again replaces the items", "go kjv 1 1 1 0 bttTranslate $$$ A $$$ B",
         "go kjv 1 1 1 0 bttTranslate $$$ C",
         "index=1 kind=1 state=2 path=kjv numbers=1,1,1,0 name= items=C scroll=0"},
        {"file written by GetCommand", "", "file c:\\a.htm $$$ c:\\a.htm",
         "index=-1 kind=2 state=0 path=c:\\a.htm numbers=1,1,0,0 name= items= scroll=0"},
        {"file without $$$ has no path", "", "file c:\\a.htm",
         "index=-1 kind=2 state=0 path= numbers=1,1,0,0 name= items= scroll=0"},
        {"file of search hits", "", "file c:\\res.htm ***rst $$$hits",
         "index=-1 kind=2 state=0 path= numbers=1,1,0,0 name= items= scroll=0"},
        {"file with $$$ before ***", "", "file c:\\res.htm $$$ hits ***rst",
         "index=-1 kind=2 state=0 path=c:\\res.htm numbers=1,1,0,0 name= items= scroll=0"},
        {"file with *** before $$$", "", "file c:\\r.htm ***x $$$ y",
         "index=-1 kind=2 state=0 path=c:\\r.htm  numbers=1,1,0,0 name= items= scroll=0"},
        {"file keeps the state of the tab", "go kjv 2 2 2 2", "file c:\\a.htm $$$ c:\\a.htm",
         "index=1 kind=2 state=1 path=c:\\a.htm numbers=2,2,2,2 name= items= scroll=0"},
        {"other keyword empties the tab only", "go kjv 4 5 6 7", "showword abc",
         "index=1 kind=0 state=1 path=kjv numbers=4,5,6,7 name= items= scroll=0"},
        {"keyword compared with case", "go kjv 4 5 6 7", "Go kjv 1 1 1 1",
         "index=1 kind=0 state=1 path=kjv numbers=4,5,6,7 name= items= scroll=0"},
        {"blank command empties the tab", "go kjv 4 5 6 7", "   ",
         "index=1 kind=0 state=1 path=kjv numbers=4,5,6,7 name= items= scroll=0"},
        {"empty command changes nothing", "go kjv 4 5 6 7", "",
         "index=1 kind=1 state=1 path=kjv numbers=4,5,6,7 name= items= scroll=0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& before = test.before;
        const std::string& command = test.command;
        const std::string& expected = test.expected;
        TBibleTabInfo tab(&kEntries, &kShortNames);
        tab.SetCommand(before);
        // Runs on the record left by the first command, so a field missing from this command shows
        // whether it was kept or reset.
        tab.SetCommand(command);
        EXPECT_EQ(Dump(tab), expected);
    }
}

// GetCommand writes a normal form: all four numbers, a state word and single blanks, whatever was
// left out or doubled on input. "go x 2" comes back as "go x 2 1 1 0 bttNormal". A file's path is
// written on both sides of " $$$ " because SetCommand finds no path without that separator.
TEST(TabInfo, GetCommand) {
    struct Case {
        const char* Name;
        std::string command;
        std::string expected;
    };
    const Case cases[] = {
        {"normal", "go rststrong 43 3 16 0 bttNormal", "go rststrong 43 3 16 0 bttNormal"},
        {"no state word", "go x 2", "go x 2 1 1 0 bttNormal"},
        {"translate, no items", "go kjv 1 1 1 0 bttTranslate", "go kjv 1 1 1 0 bttTranslate"},
        {"translate, one item", "go kjv 1 1 1 0 bttTranslate $$$ RST",
         "go kjv 1 1 1 0 bttTranslate $$$ RST"},
        {"translate, two items", "go kjv 1 1 1 0  bttTranslate $$$ A B $$$ C",
         "go kjv 1 1 1 0 bttTranslate $$$ A B $$$ C"},
        {"file", "file c:\\a.htm $$$ c:\\a.htm", "file c:\\a.htm $$$ c:\\a.htm"},
        {"none", "showword abc", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& command = test.command;
        const std::string& expected = test.expected;
        TBibleTabInfo tab(&kEntries, &kShortNames);
        tab.SetCommand(command);
        EXPECT_EQ(tab.GetCommand(), expected);

        // What GetCommand writes reads back into the same record.
        TBibleTabInfo copy(&kEntries, &kShortNames);
        // A file command has no state word and leaves the state of the record it is read into, so
        // the state has to be carried over separately for the dumps to be comparable.
        copy.SetState(tab.State());
        copy.SetCommand(tab.GetCommand());
        // A tab without a kind writes an empty command, which cannot carry the path and numbers
        // such a record may still hold, so a round trip is not promised for it.
        if (tab.Kind() != TabKind::None) {
            EXPECT_EQ(Dump(copy), Dump(tab));
        }
    }
}

// SetCommand is all or nothing: it must read every number before it stores any field. Otherwise
// "go kjv 1 2 3 4x" would fail on the last number with the path, book, chapter and first verse
// already replaced.
TEST(TabInfo, BadNumberLeavesTheRecord) {
    struct Case {
        const char* Name;
        std::string command;
    };
    // The words after the path are taken by position, so a state word in the chapter's place is
    // read as a number and fails. A bare "go" fails with the same exception type.
    const Case cases[] = {
        {"book", "go kjv x"},
        {"last verse", "go kjv 1 2 3 4x"},
        {"state word where a number belongs", "go kjv 1 bttTranslate $$$ A"},
        {"no path word", "go"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& command = test.command;
        TBibleTabInfo tab(&kEntries, &kShortNames);
        // The starting record differs from what the bad commands would write: a half-applied "go
        // kjv 1 2 3 4x" would turn index 0 into 1 and 43,3,16 into 1,2,3. The translate state and
        // its item show a reset too.
        tab.SetCommand("go rststrong 43 3 16 0 bttTranslate $$$ A");
        const std::string before = Dump(tab);
        EXPECT_THROW(tab.SetCommand(command), EConvertError);
        EXPECT_EQ(Dump(tab), before);
    }
}

// Assign moves a place from one tab to another: index, kind, state, path, numbers and items. The
// target's items are replaced, not added to, so a normal source leaves a translate target with
// none.
TEST(TabInfo, AssignCopiesPlaceButNotNameOrScroll) {
    struct Case {
        const char* Name;
        std::string source;
        std::string target;
        std::string expected;
    };
    const Case cases[] = {
        {"translate onto normal", "go rststrong 1 2 3 0 bttTranslate $$$ KJV",
         "go kjv 9 9 9 9 bttNormal",
         "index=0 kind=1 state=2 path=rststrong numbers=1,2,3,0 name=Target items=KJV "
         "scroll=7"},
        {"normal onto translate", "go kjv 4 5 6 0 bttNormal",
         "go rststrong 1 1 1 0 bttTranslate $$$ A",
         "index=1 kind=1 state=1 path=kjv numbers=4,5,6,0 name=Target items= scroll=7"},
        {"onto an empty tab", "go kjv 4 5 6 0", "",
         "index=1 kind=1 state=1 path=kjv numbers=4,5,6,0 name=Target items= scroll=7"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& source = test.source;
        const std::string& target = test.target;
        const std::string& expected = test.expected;
        TBibleTabInfo from(&kEntries, &kShortNames);
        from.SetCommand(source);
        from.SetModuleName("Source");
        // Name and scroll position differ on the two sides (250 against 7), so either one copied
        // by mistake shows in the dump.
        from.SetScrollPosition(250);
        TBibleTabInfo to(&kEntries, &kShortNames);
        to.SetCommand(target);
        to.SetModuleName("Target");
        to.SetScrollPosition(7);

        to.Assign(from);
        EXPECT_EQ(Dump(to), expected);
        // The commands agree although the names differ, because a command text holds neither the
        // module name nor the scroll position.
        EXPECT_EQ(to.GetCommand(), from.GetCommand());
    }
}

TEST(TabInfo, ClearKeepsNamePathAndNumbers) {
    TBibleTabInfo tab(&kEntries, &kShortNames);
    // SetCommand binds the index but does not touch the stored name, so this name survives the
    // next line even though kjv is listed as King James.
    tab.SetModuleName("Gone Bible");
    tab.SetCommand("go kjv 4 5 6 7 bttTranslate $$$ A");
    tab.SetScrollPosition(33);
    EXPECT_TRUE(!tab.IsEmpty());
    tab.Clear();
    EXPECT_TRUE(tab.IsEmpty());
    // Clear resets index, kind, state, items and scroll. The path and numbers that remain must not
    // make the tab count as used: IsEmpty is true, and both text forms are empty.
    EXPECT_EQ(Dump(tab),
              std::string("index=-1 kind=0 state=0 path=kjv numbers=4,5,6,7 name=Gone Bible items= "
                          "scroll=0"));
    EXPECT_EQ(tab.GetCommand(), std::string());
    EXPECT_EQ(tab.SaveToString(), std::string());
}

// The two getters treat an unbound record differently: GetModuleName falls back on the remembered
// name, while GetShortName has nothing to fall back on and throws. With an index past the end of
// its list, each throws.
TEST(TabInfo, ModuleNames) {
    struct Case {
        const char* Name;
        int entryCount;
        int shortCount;
        int index;
        std::string moduleName;
        std::string shortName;
    };
    const Case cases[] = {
        {"bound", 4, 4, 1, "King James", "KJV"},
        {"unbound", 4, 4, -1, "Remembered", "!Module index = -1 Modules count = 4"},
        {"index beyond the modules", 1, 4, 2, "!Module index = 2 Modules count = 1", "MHC"},
        {"index beyond the short names", 4, 2, 2, "Matthew Henry",
         "!Module index = 2 Modules count = 2"},
        {"no lists", 0, 0, -1, "Remembered", "!Module index = -1 Modules count = 0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const int& entryCount = test.entryCount;
        const int& shortCount = test.shortCount;
        const int& index = test.index;
        const std::string& moduleName = test.moduleName;
        const std::string& shortName = test.shortName;
        // Local copies, because the record keeps pointers to the lists: shrinking these below is
        // seen by the tab, while the shared constants stay whole for the other cases.
        StringList entries = kEntries;
        StringList shortNames = kShortNames;
        TBibleTabInfo tab(&entries, &shortNames);
        tab.SetModuleName("Remembered");
        // Binding comes before the lists shrink, since BindModule turns an index outside the list
        // into -1 and no stale index could arise. The unbound cases skip the call: BindModule(-1)
        // would overwrite "Remembered" with "undefined".
        if (index >= 0)
            tab.BindModule(index);
        entries.resize(static_cast<std::size_t>(entryCount));
        shortNames.resize(static_cast<std::size_t>(shortCount));

        // A leading '!' marks the expected message of ELectorix with code 2.
        auto result = [](auto&& get) {
            try {
                return get();
            } catch (const ELectorix& e) {
                // Another error code gets a '?', so a right message under a wrong code still fails
                // the comparison.
                return std::string(e.Code() == errUnknown ? "!" : "?") + e.what();
            }
        };
        // Each getter checks its own list. With one entry, four short names and index 2, the
        // module name throws while the short name is still "MHC".
        EXPECT_EQ(result([&] { return tab.GetModuleName(); }), moduleName);
        EXPECT_EQ(result([&] { return tab.GetShortName(); }), shortName);
    }
}

// An index outside the list, on either side, is not an error: it unbinds the record and replaces
// the remembered name with "undefined". The valid range for these lists is 0 to 3.
TEST(TabInfo, BindModule) {
    struct Case {
        const char* Name;
        int index;
        int boundIndex;
        std::string name;
    };
    const Case cases[] = {
        {"first", 0, 0, "Synodal Translation"},
        {"last", 3, 3, "Nameless"},
        {"negative", -5, -1, "undefined"},
        {"one past the end", 4, -1, "undefined"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const int& index = test.index;
        const int& boundIndex = test.boundIndex;
        const std::string& name = test.name;
        TBibleTabInfo tab(&kEntries, &kShortNames);
        tab.SetModuleName("Remembered");
        tab.BindModule(index);
        EXPECT_EQ(tab.ModuleIndex(), boundIndex);
        EXPECT_EQ(tab.ModuleName(), name);
        // Bound, this getter reads the list; unbound, it returns the stored name. Both must agree
        // with ModuleName() right after a bind.
        EXPECT_EQ(tab.GetModuleName(), name);
    }
}

// A saved tab is a name, " ||| " with its blanks, and a command. The first separator splits, so "A
// ||| B ||| go kjv 1 1 1 0" has the name A and a command starting with the unknown keyword B.
TEST(TabInfo, LoadFromString) {
    struct Case {
        const char* Name;
        std::string saved;
        // False does not mean an untouched record. Once the separator is found the name is stored,
        // and a file command even sets kind and path, yet the result is false.
        bool loaded;
        std::string expected;
    };
    const Case cases[] = {
        {"normal tab", "Synodal Translation ||| go rststrong 43 3 16 0 bttNormal", true,
         "index=0 kind=1 state=1 path=rststrong numbers=43,3,16,0 name=Synodal Translation "
         "items= scroll=0"},
        {"translate tab with one item", "King James ||| go kjv 1 1 1 0 bttTranslate $$$ RST", true,
         "index=1 kind=1 state=2 path=kjv numbers=1,1,1,0 name=King James items=RST scroll=0"},
        {"module not listed", "Gone Bible ||| go gone 1 1 1 0 bttNormal", true,
         "index=-1 kind=1 state=1 path=gone numbers=1,1,1,0 name=Gone Bible items= scroll=0"},
        {"no separator", "Synodal Translation go rststrong 43 3 16 0", false,
         "index=-1 kind=0 state=0 path= numbers=1,1,0,0 name= "
         "items= scroll=0"},
        {"separator without blanks", "Synodal|||go rststrong 1 1 1 0", false,
         "index=-1 kind=0 state=0 path= numbers=1,1,0,0 name= items= scroll=0"},
        {"no command", "Synodal ||| ", false,
         "index=-1 kind=0 state=0 path= numbers=1,1,0,0 "
         "name=Synodal items= scroll=0"},
        {"unknown command", "Mod ||| showword x", false,
         "index=-1 kind=0 state=0 path= numbers=1,1,0,0 name=Mod items= scroll=0"},
        {"second separator belongs to the command", "A ||| B ||| go kjv 1 1 1 0", false,
         "index=-1 kind=0 state=0 path= numbers=1,1,0,0 name=A items= scroll=0"},
        {"file tab has no state", "Mod ||| file c:\\a.htm $$$ c:\\a.htm", false,
         "index=-1 kind=2 state=0 path=c:\\a.htm numbers=1,1,0,0 name=Mod items= scroll=0"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& saved = test.saved;
        const bool& loaded = test.loaded;
        const std::string& expected = test.expected;
        TBibleTabInfo tab(&kEntries, &kShortNames);
        EXPECT_EQ(tab.LoadFromString(saved), loaded);
        EXPECT_EQ(Dump(tab), expected);
        if (loaded) {
            // Holds because the loadable cases are already in the form GetCommand writes, with
            // four numbers and a state word. "Gone Bible" is bound to no module, so its name comes
            // back from the record itself.
            EXPECT_EQ(tab.SaveToString(), saved);
        }
    }
}

TEST(TabInfo, LoadFromStringWithoutSeparatorChangesNothing) {
    TBibleTabInfo tab(&kEntries, &kShortNames);
    // Fills the record with values unlike a new one's. The "no separator" case of the previous
    // test starts from a new record and could not tell "unchanged" from "reset".
    tab.LoadFromString("King James ||| go kjv 2 3 4 5 bttTranslate $$$ RST");
    const std::string before = Dump(tab);
    EXPECT_TRUE(!tab.LoadFromString("Synodal Translation go rststrong 43 3 16 0"));
    EXPECT_EQ(Dump(tab), before);
}

TEST(TabInfo, SaveToString) {
    struct Case {
        const char* Name;
        std::string command;
        // An index for BindModule, or -2 to skip the call. The value -1 cannot mean "skip",
        // because binding to -1 is a case of its own that changes the name to "undefined".
        int bind;
        std::string expected;
    };
    const Case cases[] = {
        {"bound: the module's name", "go kjv 1 2 3 0", 1,
         "King James ||| go kjv 1 2 3 0 bttNormal"},
        {"unbound: the remembered name", "go gone 1 2 3 0", -2,
         "Remembered ||| go gone 1 2 3 0 bttNormal"},
        {"bound to nothing", "go gone 1 2 3 0", -1, "undefined ||| go gone 1 2 3 0 bttNormal"},
        {"empty tab", "showword x", -2, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& command = test.command;
        const int& bind = test.bind;
        const std::string& expected = test.expected;
        TBibleTabInfo tab(&kEntries, &kShortNames);
        tab.SetModuleName("Remembered");
        // This may bind by itself: "kjv" is listed and gets index 1, while "gone" is not and
        // leaves the tab unbound, so the remembered name is what gets saved.
        tab.SetCommand(command);
        if (bind != -2)
            tab.BindModule(bind);
        EXPECT_EQ(tab.SaveToString(), expected);
    }
}

TEST(TabInfo, TableLoadSavedReportsUnreadableTabs) {
    TErrorLog log;
    log.EchoToStandardError = false;
    TTabTable tabs(&kEntries, &kShortNames);
    tabs[2].LoadFromString("Old ||| go kjv 9 9 9 9"); // replaced by the saved value
    // Slots 2, 3 and 4 fail in three ways: no separator, a number that does not convert, and an
    // unknown keyword. Slot 1 is empty, which is no failure, and slots 0 and 5 are good, so damage
    // in the middle must not stop the slots after it.
    const auto saved = Saved({
        "Synodal Translation ||| go rststrong 43 3 16 0 bttNormal",
        "",
        "no separator here",
        "Mod ||| go kjv 1 x",
        "Mod ||| showword x",
        "King James ||| go kjv 1 1 1 0 bttTranslate $$$ RST",
    });
    const std::array<int, TTabTable::SlotCount> lines{11, -1, 13, 14, 15, 16, -1, -1, -1, -1};
    tabs.LoadSaved(saved, lines, &log, "Line");

    EXPECT_EQ(log.Lines(), StringList({"Error 0004: Ini file error(Line 13)",
                                       "Error 0004: Ini file error(Line 14)",
                                       "Error 0004: Ini file error(Line 15)"}));
    EXPECT_EQ(tabs[0].SaveToString(), saved[0]);
    EXPECT_EQ(tabs[5].SaveToString(), saved[5]);
    // Slot 6 lies past the six values given and stands for the padded rest of the table.
    for (int i : {1, 2, 3, 4, 6}) {
        EXPECT_TRUE(tabs[i].IsEmpty()) << i;
    }
    // The tab with a damaged number is left as a new tab, not half read.
    EXPECT_EQ(Dump(tabs[3]), Dump(TBibleTabInfo(&kEntries, &kShortNames)));
    // This slot held "go kjv 9 9 9 9", and LoadFromString changes nothing when the separator is
    // missing. LoadSaved therefore has to reset a slot before reading into it, or the old tab
    // would live on under a reported error.
    EXPECT_EQ(Dump(tabs[2]), Dump(TBibleTabInfo(&kEntries, &kShortNames)));
}

// BuildStrip also changes the table: tabs that get a caption move down into the first slots in
// their old order, and the others are dropped. Strip position and slot number are the same
// afterwards.
TEST(TabInfo, BuildStrip) {
    const std::string rst = "Synodal Translation ||| go rststrong 43 3 16 0 bttNormal";
    const std::string kjv = "King James ||| go kjv 1 2 3 0 bttNormal";
    // The comparison below has one string for every slot, so the expected list is filled up with
    // empty strings for the freed ones.
    auto tenSlots = [](std::initializer_list<std::string> first) {
        StringList out(first);
        out.resize(TTabTable::SlotCount);
        return out;
    };
    struct Case {
        const char* Name;
        StringList saved;
        bool modules;
        StringList captions;
        StringList slotStrings;
        // Each as "code detail". A tab without a usable caption gives 12 and its module name; with
        // no modules at all there is a single 22 with an empty detail, not one error for each tab.
        StringList errors;
    };
    // In the first case slots 0 and 4 become slots 0 and 1. "oldkjv" matches no path, yet its tab
    // is bound through the name King James and keeps its path word when saved. "King James ||| go"
    // already fails while loading, so the strip has no error to report for it.
    const Case cases[] = {
        {"Address4 after three empty ends up second", StringList{rst, "", "", "", kjv}, true,
         StringList{"RST", "KJV"}, tenSlots({rst, kjv}), StringList{}},
        {"tab of a missing module is dropped",
         StringList{"Gone Bible ||| go gone 1 1 1 0 bttNormal", kjv}, true, StringList{"KJV"},
         tenSlots({kjv}), StringList{"12 Gone Bible"}},
        {"module without a short name",
         StringList{"Nameless ||| go nameless 1 1 1 0 bttNormal", rst}, true, StringList{"RST"},
         tenSlots({rst}), StringList{"12 Nameless"}},
        {"translate tab moves with its items",
         StringList{"", "", "",
                    "Synodal Translation ||| go rststrong 1 1 1 0 bttTranslate "
                    "$$$ KJV $$$ MHC"},
         true, StringList{"RST"},
         tenSlots({"Synodal Translation ||| go rststrong 1 1 1 0 bttTranslate $$$ KJV $$$ MHC"}),
         StringList{}},
        {"bound by name although the path word changed",
         StringList{"", "", "King James ||| go oldkjv 1 1 1 0 bttNormal"}, true, StringList{"KJV"},
         tenSlots({"King James ||| go oldkjv 1 1 1 0 bttNormal"}), StringList{}},
        {"tab without a path word dropped", StringList{"", "King James ||| go", kjv}, true,
         StringList{"KJV"}, tenSlots({kjv}), StringList{}},
        {"ten tabs", StringList{rst, kjv, rst, kjv, rst, kjv, rst, kjv, rst, kjv}, true,
         StringList{"RST", "KJV", "RST", "KJV", "RST", "KJV", "RST", "KJV", "RST", "KJV"},
         StringList{rst, kjv, rst, kjv, rst, kjv, rst, kjv, rst, kjv}, StringList{}},
        {"nothing saved", StringList{}, true, StringList{}, tenSlots({}), StringList{}},
        {"no modules", StringList{rst, kjv}, false, StringList{}, tenSlots({}), StringList{"22 "}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const StringList& saved = test.saved;
        const bool& modules = test.modules;
        const StringList& captions = test.captions;
        const StringList& slotStrings = test.slotStrings;
        const StringList& errors = test.errors;

        // At start-up the tabs are read before module discovery fills the lists.
        StringList entries;
        StringList shortNames;
        TTabTable tabs(&entries, &shortNames);
        // The log is null here, so a tab that cannot be read is emptied without a report, and the
        // errors checked below come from BuildStrip alone.
        tabs.LoadSaved(Saved(saved), {}, nullptr, "Line");
        if (modules) {
            // Assigned in place: the table holds the addresses of these two lists and sees the new
            // contents without being told.
            entries = kEntries;
            shortNames = kShortNames;
        }
        // The tabs were read against empty lists and are all unbound. Without this step BuildStrip
        // would find no module for them, even with the lists now filled.
        tabs.Rebind();
        const TTabStrip strip = tabs.BuildStrip();

        EXPECT_EQ(strip.Captions, captions);
        StringList savedSlots;
        for (int i = 0; i < TTabTable::SlotCount; ++i)
            savedSlots.push_back(tabs[i].IsEmpty() ? std::string() : tabs[i].SaveToString());
        EXPECT_EQ(savedSlots, slotStrings);
        StringList reported;
        for (const auto& [code, detail] : strip.Errors)
            reported.push_back(std::to_string(code) + " " + detail);
        EXPECT_EQ(reported, errors);
        for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
            // Ties caption to slot: a strip with the right captions over tabs left in their old
            // slots would fail here.
            EXPECT_EQ(tabs[i].GetShortName(), captions[i]);
        }
    }
}

// The current tab wins if it holds the last address; otherwise the first tab on the strip with
// that address is taken, and tab 0 if there is none. A tab number outside the strip, negative
// included, is not an error and falls through to the search.
TEST(TabInfo, ChooseCurrentTab) {
    const std::string thirdCommand = "go kjv 3 1 1 0";
    // Ends in bttNormal although the tabs are set without a state word: addresses are compared in
    // the form GetCommand writes.
    const std::string second = "go kjv 2 1 1 0 bttNormal";
    struct Case {
        const char* Name;
        std::string third;
        int currentTab;
        std::string lastAddress;
        int expected;
    };
    // "Address only beyond the tabs" gives 0 and not the current tab 1: once the address is not
    // found, the tab number read from the settings no longer counts. When tabs 1 and 2 hold the
    // same command, current tab 2 stays, while current tab 0 leads to 1.
    const Case cases[] = {
        {"current tab has the last address", thirdCommand, 1, second, 1},
        {"last address in another tab", thirdCommand, 0, second, 1},
        {"LastTab beyond the tabs, address found", thirdCommand, 7, second, 1},
        {"LastTab beyond the tabs, address unknown", thirdCommand, 7, "go kjv 9 9 9 9 bttNormal",
         0},
        {"address only beyond the tabs", thirdCommand, 1, "go kjv 4 1 1 0 bttNormal", 0},
        {"negative LastTab", thirdCommand, -1, "go kjv 3 1 1 0 bttNormal", 2},
        {"current tab holds the address too", "go kjv 2 1 1 0", 2, second, 2},
        {"same command twice: the first", "go kjv 2 1 1 0", 0, second, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& third = test.third;
        const int& currentTab = test.currentTab;
        const std::string& lastAddress = test.lastAddress;
        const int& expected = test.expected;
        TTabTable tabs(&kEntries, &kShortNames);
        tabs[0].SetCommand("go kjv 1 1 1 0");
        tabs[1].SetCommand("go kjv 2 1 1 0");
        tabs[2].SetCommand(third);
        tabs[3].SetCommand("go kjv 4 1 1 0"); // beyond the three tabs on the strip
        EXPECT_EQ(tabs.ChooseCurrentTab(currentTab, lastAddress, 3), expected);
    }
}

// Removal shifts the later tabs down by one and empties the last slot in use. The last remaining
// tab cannot be removed, and an index equal to the tab count is ignored.
TEST(TabInfo, RemoveTab) {
    struct Case {
        const char* Name;
        int tabCount;
        int index;
        // The book number of each slot after the removal, "-" for an empty one. Removing index 1
        // of four gives "1 3 4 -".
        std::string books;
    };
    const Case cases[] = {
        {"first of four", 4, 0, "2 3 4 -"},     {"middle of four", 4, 1, "1 3 4 -"},
        {"last of four", 4, 3, "1 2 3 -"},      {"only tab stays", 1, 0, "1"},
        {"index beyond the tabs", 2, 2, "1 2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const int& tabCount = test.tabCount;
        const int& index = test.index;
        const std::string& books = test.books;
        TTabTable tabs(&kEntries, &kShortNames);
        // Book number and item name both carry the tab's original position, slot 0 having book 1
        // and item T1, so a shifted tab can be recognised and its items matched to it.
        for (int i = 0; i < tabCount; ++i)
            tabs[i].SetCommand("go kjv " + std::to_string(i + 1) + " 1 1 0 bttTranslate $$$ T" +
                               std::to_string(i + 1));
        tabs.RemoveTab(index, tabCount);
        StringList result;
        for (int i = 0; i < tabCount; ++i) {
            if (tabs[i].IsEmpty()) {
                result.push_back("-");
                continue;
            }
            result.push_back(std::to_string(tabs[i].Book()));
            // The translation items travel with their tab.
            EXPECT_EQ(tabs[i].Translations(), StringList{"T" + std::to_string(tabs[i].Book())});
        }
        EXPECT_EQ(Joined(result, " "), books);
        // Skips the two cases where nothing is removed and the last tab rightly keeps its item.
        if (tabCount > 1 && index < tabCount) {
            // The freed slot must not keep the items of the tab that moved out of it; "-" in the
            // result shows that it is empty but says nothing about its items.
            EXPECT_TRUE(tabs[tabCount - 1].Translations().empty());
        }
    }
}

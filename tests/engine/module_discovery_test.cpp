// Module discovery over module folders built in a temporary folder.

#include "app/shell/error_report.h"
#include "app/shell/module_discovery.h"
#include "i18n/multi_language.h"
#include "test_support.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/string_procs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Module text (Windows-1251) in UTF-8, as the test's own texts are written.
std::string Utf8(const std::string& text) {
    // Goes from the module's bytes to the test's encoding; Bytes below goes the other way. Failure
    // messages are readable because comparisons are mostly made on this side.
    return ToUtf8(text, 1251);
}

StringList Utf8(const StringList& list) {
    StringList result;
    for (const std::string& item : list)
        result.push_back(Utf8(item));
    return result;
}

std::string Bytes(const std::string& text) {
    return Cp1251(text);
}

// Builds the smallest descriptor that discovery accepts, with no books in it. The name is
// converted first because Windows-1251 has one byte per letter: substr(0, 3) then takes three
// letters, where in UTF-8 it would cut a Cyrillic letter in half. "King James" gets the short name
// "KIN".
std::string Descriptor(const std::string& name, bool bible) {
    const std::string bytes = Cp1251(name);
    return "BibleName = " + bytes + "\r\nBibleShortName = " + UpperCase(bytes.substr(0, 3), 1251) +
           "\r\nBible = " + (bible ? "Y" : "N") + "\r\nBookQty = 0\r\n";
}

// Reads in binary mode, so the "\r\n" line ends are compared as they are on disk. A file that does
// not exist reads as an empty string; a test that has to tell the two apart also asks fs::exists.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The parts of `text` between the separators.
StringList Split(const std::string& text, char separator) {
    // The result has at least one part, since the rest after the last separator is added even when
    // it is empty. "a||b" gives "a", "", "b", and a text without a separator comes back whole.
    StringList parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Looks for a whole entry, while Has below looks for a part of one text.
bool Contains(const StringList& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The place of `item` in `list`, -1 when it is not there.
int IndexOf(const StringList& list, const std::string& item) {
    const auto at = std::find(list.begin(), list.end(), item);
    return at == list.end() ? -1 : static_cast<int>(at - list.begin());
}

// `count` items from `from` on; a negative count or one past the end: to the end.
StringList Mid(const StringList& list, int from, int count) {
    const int size = static_cast<int>(list.size());
    from = std::clamp(from, 0, size);
    // The count is compared with what is left and not added to `from` first, so a very large count
    // cannot overflow. With 5 items, from 1 and count 2 give items 1 and 2; count 9 gives items 1
    // to 4.
    const int to = count < 0 || count > size - from ? size : from + count;
    return StringList(list.begin() + from, list.begin() + to);
}

// The four-digit codes of the log lines ("Error 0004: ...").
StringList Codes(const TErrorLog& log) {
    StringList codes;
    for (const std::string& line : log.Lines()) {
        // "Error 0004: ..." splits at the blanks into "Error", "0004:" and the rest, and the colon
        // is then removed. A line of one word gives an empty code, so the result has one entry per
        // log line.
        const StringList words = Split(Utf8(line), ' ');
        std::string code = words.size() > 1 ? words[1] : "";
        code.erase(std::remove(code.begin(), code.end(), ':'), code.end());
        codes.push_back(code);
    }
    return codes;
}

// One program installation: program folder, second path, user folder and
// two CD-ROM roots, all under a temporary folder.
struct Installation {
    // The folder has to come before what is written into it: members are initialized in this
    // order, and the constructor body already creates folders under dir.
    TempDir dir;
    TErrorLog log;
    TMultiLanguage language;
    StringList progress;
    int cdRoots = 2;

    // Makes the five folders, but no Modules folder on the discs; Add creates that when a module
    // is put there. The log stays in memory, where Codes reads it, and the language lines hold the
    // captions that the tests look for in the lists.
    Installation() {
        log.EchoToStandardError = false;
        language.Lines() = {"StrBibleTranslations = Bibles", "StrBooks = Books",
                            "StrCommentaries = Comments", "StrAllDictionaries = All"};
        for (const char* folder : {"program", "second", "user", "cd1", "cd2"})
            fs::create_directories(dir.Path() + folder);
    }

    std::string Path(const std::string& name) const { return dir.Path() + name; }
    // Folders are handed to discovery with a closing slash. Path gives the same place without it,
    // for files and for calls of std::filesystem.
    std::string Folder(const std::string& name) const { return Path(name) + "/"; }

    // "P|folder|Name|B": location P program folder, S second path, C
    // commentaries, D1/D2 a CD's Modules folder, D1C/D2C its commentaries; B
    // a Bible, b a book.
    void Add(const std::string& description) {
        // "P|kjv|King James|B" writes program/kjv/lectorix.ini with "Bible = Y". A fourth part
        // other than "B" makes a book. A location letter missing from the table throws out of
        // at(), so a typing mistake in a test row does not pass unnoticed.
        const StringList parts = Split(description, '|');
        static const std::map<std::string, std::string> locations = {
            {"P", "program/"},
            {"S", "second/"},
            {"SC", "second/Commentaries/"},
            {"C", "program/Commentaries/"},
            {"D1", "cd1/Modules/"},
            {"D2", "cd2/Modules/"},
            {"D1C", "cd1/Modules/Commentaries/"},
            {"D2C", "cd2/Modules/Commentaries/"}};
        dir.Write(locations.at(parts[0]) + parts[1] + "/lectorix.ini",
                  Descriptor(parts[2], parts[3] == "B"));
    }

    // The input holds pointers to language and log, and its callback captures `this`, so it may be
    // used only while this installation exists and stays where it is.
    TDiscoveryInput Input() {
        TDiscoveryInput input;
        input.ProgramFolder = Folder("program");
        input.SecondPath = Folder("second");
        input.UserFolder = Folder("user");
        // Roots are numbered from 1, as the folders are: cdRoots 2 passes cd1/ and cd2/, and 0
        // passes no root at all, even when cd1 holds modules.
        for (int i = 1; i <= cdRoots; ++i)
            input.CdRomRoots.push_back(Folder("cd" + std::to_string(i)));
        input.Language = &language;
        input.Log = &log;
        input.SetProgressText = [this](const std::string& text) { progress.push_back(text); };
        return input;
    }

    // Starts from an empty library on each call, while the files in the user folder and the lines
    // of the log stay from one call to the next. The tests of repeated discovery rely on those
    // files.
    TModuleLibrary Discover() {
        TModuleLibrary library;
        DiscoverModules(library, Input());
        return library;
    }
};

// The form of a ModuleEntries line: the module's name, the separator, then its path word, which is
// the folder name in lower case.
std::string Entry(const std::string& name, const std::string& path) {
    return name + " $$$ " + path;
}

// Builds the expected heading with the program's own function, which gets Windows-1251 bytes, and
// converts it back for comparison with lists that have gone through Utf8.
std::string Heading(const std::string& text) {
    return Utf8(BooksCBHeading(Bytes(text)));
}

// Every entry before the boundary is a listed Bible or book, every later one
// the commentary at the same place of CommentaryNames.
void VerifyEntryBlocks(const TModuleLibrary& library) {
    const StringList entries = Utf8(library.ModuleEntries);
    StringList listed = Utf8(library.BibleNames);
    for (const std::string& book : Utf8(library.BookNames))
        listed.push_back(book);
    const StringList commentaries = Utf8(library.CommentaryNames);
    // The short names, charsets and UTF-8 marks are lists parallel to ModuleEntries, read by the
    // same index. A module inserted in one and not in another would give later modules the
    // properties of their neighbours.
    EXPECT_EQ(library.ModuleShortNames.size(), library.ModuleEntries.size());
    EXPECT_EQ(library.ModuleCharsets.size(), library.ModuleEntries.size());
    EXPECT_EQ(library.ModuleUtf8.size(), library.ModuleEntries.size());
    const size_t blockEnd = static_cast<size_t>(library.BibleAndBookCount());
    EXPECT_LE(blockEnd, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string name = entries[i].substr(0, entries[i].find(" $$$ "));
        if (i < blockEnd) {
            EXPECT_TRUE(Contains(listed, name)) << entries[i];
        } else {
            // Commentary entries start at blockEnd. With one Bible and two commentaries, entry 1
            // belongs to CommentaryNames[0] and entry 2 to CommentaryNames[1].
            const size_t at = i - blockEnd;
            // An index past the end compares with an empty name, so an extra entry fails the check
            // and nothing is read outside the list.
            EXPECT_EQ(name, at < commentaries.size() ? commentaries[at] : "");
        }
    }
}

} // namespace

TEST(ModuleDiscovery, Lists) {
    // The modules are given in Add's form, and the lists after them are what discovery has to
    // produce. commentaryNames holds the commentaries, a line of dashes and then the Bibles;
    // commentaryPaths covers the commentaries alone.
    struct Case {
        const char* Name;
        StringList modules;
        int cdRoots;
        StringList entries;
        StringList bibles;
        StringList books;
        StringList commentaryNames;
        StringList commentaryPaths;
        StringList codes;
    };
    // Entries follow the folders and the name lists follow the names, so the same modules appear
    // in two orders: "Omega Bible" in alpha comes first as an entry and second as a name. The
    // codes are empty in these rows, so leaving out a duplicate writes nothing to the log. In the
    // row with two discs, their Bible and book go in after King James and before Concise, which
    // moves the commentary from index 1 to 3.
    const Case cases[] = {
        {"folders in case-insensitive order, names sorted",
         StringList{"P|Zeta|Alpha Bible|B", "P|beta|Zulu Book|b", "P|alpha|Omega Bible|B"}, 0,
         StringList{Entry("Omega Bible", "alpha"), Entry("Zulu Book", "beta"),
                    Entry("Alpha Bible", "zeta")},
         StringList{"Alpha Bible", "Omega Bible"}, StringList{"Zulu Book"},
         StringList{"---------", "Alpha Bible", "Omega Bible"}, StringList{}, StringList{}},
        {"same name in the second path left out",
         StringList{"P|kjv|King James|B", "S|kjv2|King James|B", "S|web|World|B"}, 0,
         StringList{Entry("King James", "kjv"), Entry("World", "web")},
         StringList{"King James", "World"}, StringList{},
         StringList{"---------", "King James", "World"}, StringList{}, StringList{}},
        {"same folder in the second path left out",
         StringList{"P|kjv|King James|B", "S|KJV|Other Bible|B"}, 1,
         StringList{Entry("King James", "kjv")}, StringList{"King James"}, StringList{},
         StringList{"---------", "King James"}, StringList{}, StringList{}},
        {"names differing in case: second one left out",
         StringList{"P|one|Study Bible|B", "P|two|STUDY bible|b"}, 1,
         StringList{Entry("Study Bible", "one")}, StringList{"Study Bible"}, StringList{},
         StringList{"---------", "Study Bible"}, StringList{}, StringList{}},
        {"Cyrillic names differing in case",
         StringList{std::string("P|a|Синодальный|B"), std::string("P|b|СИНОДАЛЬНЫЙ|B")}, 1,
         StringList{Entry(std::string("Синодальный"), "a")}, StringList{std::string("Синодальный")},
         StringList{}, StringList{"---------", std::string("Синодальный")}, StringList{},
         StringList{}},
        {"commentaries after the Bibles whatever their descriptor says",
         StringList{"C|mhcc|Concise|B", "C|gill|Exposition|b", "P|kjv|King James|B",
                    "C|dup|King James|B"},
         1,
         StringList{Entry("King James", "kjv"), Entry("Exposition", "gill"),
                    Entry("Concise", "mhcc")},
         StringList{"King James"}, StringList{},
         StringList{"Exposition", "Concise", "---------", "King James"}, StringList{"gill", "mhcc"},
         StringList{}},
        {"commentaries of the second path after the program folder's",
         StringList{"SC|tdavid|Treasury|b", "P|kjv|King James|B", "C|mhcc|Concise|b"}, 0,
         StringList{Entry("King James", "kjv"), Entry("Concise", "mhcc"),
                    Entry("Treasury", "tdavid")},
         StringList{"King James"}, StringList{},
         StringList{"Concise", "Treasury", "---------", "King James"}, StringList{"mhcc", "tdavid"},
         StringList{}},
        {"CD only: first module at index 0, block order kept",
         StringList{"D1|z|Zed|B", "D1|a|Apple|b", "C|mhcc|Concise|b"}, 1,
         StringList{Entry("Apple", "a"), Entry("Zed", "z"), Entry("Concise", "mhcc")},
         StringList{"Zed"}, StringList{"Apple"}, StringList{"Concise", "---------", "Zed"},
         StringList{"mhcc"}, StringList{}},
        {"CD modules at the end of the Bible and book block",
         StringList{"P|kjv|King James|B", "C|mhcc|Concise|b", "D1|rst|Synodal|B", "D2|aaa|Atlas|b",
                    "D1C|cdc|CD Notes|b"},
         2,
         StringList{Entry("King James", "kjv"), Entry("Synodal", "rst"), Entry("Atlas", "aaa"),
                    Entry("Concise", "mhcc"), Entry("CD Notes", "cdc")},
         StringList{"King James", "Synodal"}, StringList{"Atlas"},
         StringList{"Concise", "CD Notes", "---------", "King James", "Synodal"},
         StringList{"mhcc", "cdc"}, StringList{}},
        {"CD copy of an installed module left out",
         StringList{"P|kjv|King James|B", "D1|KJV|king james|B"}, 1,
         StringList{Entry("King James", "kjv")}, StringList{"King James"}, StringList{},
         StringList{"---------", "King James"}, StringList{}, StringList{}},
        {"CD module named like an installed one in another folder left out",
         StringList{"P|kjv|King James|B", "C|mhcc|Concise|b", "D1|kjv1611|King James|B",
                    "D1|web|World|B"},
         1, StringList{Entry("King James", "kjv"), Entry("World", "web"), Entry("Concise", "mhcc")},
         StringList{"King James", "World"}, StringList{},
         StringList{"Concise", "---------", "King James", "World"}, StringList{"mhcc"},
         StringList{}},
        {"no disc mounted: nothing reported, CD folders not scanned",
         StringList{"P|kjv|King James|B", "D1|rst|Synodal|B"}, 0,
         StringList{Entry("King James", "kjv")}, StringList{"King James"}, StringList{},
         StringList{"---------", "King James"}, StringList{}, StringList{}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const StringList& modules = test.modules;
        const int& cdRoots = test.cdRoots;
        const StringList& entries = test.entries;
        const StringList& bibles = test.bibles;
        const StringList& books = test.books;
        const StringList& commentaryNames = test.commentaryNames;
        const StringList& commentaryPaths = test.commentaryPaths;
        const StringList& codes = test.codes;
        // A new temporary folder for each row, since discovery also writes list files that would
        // influence the next one.
        Installation installation;
        installation.cdRoots = cdRoots;
        for (const std::string& module : modules)
            installation.Add(module);

        const TModuleLibrary library = installation.Discover();

        EXPECT_EQ(Utf8(library.ModuleEntries), entries);
        EXPECT_EQ(Utf8(library.BibleNames), bibles);
        EXPECT_EQ(Utf8(library.BookNames), books);
        EXPECT_EQ(Utf8(library.CommentaryNames), commentaryNames);
        EXPECT_EQ(Utf8(library.CommentaryPaths), commentaryPaths);
        EXPECT_EQ(Codes(installation.log), codes);
        VerifyEntryBlocks(library);
        // The items of the commentary box are the same list, with the dashes and the Bibles
        // included.
        EXPECT_EQ(library.CommentsCBItems, library.CommentaryNames);
    }
}

// Folder names are UTF-8: their path words are lower-cased and told apart as
// such, not as Windows-1251 bytes ("с" D1 81 and "у" D1 83 are a case pair there).
TEST(ModuleDiscovery, FolderNamesOutsideAscii) {
    Installation installation;
    installation.cdRoots = 1;
    installation.Add(std::string("P|Сила|Power|B"));
    installation.Add(std::string("P|уила|Other|B"));
    // "СИЛА" and "Сила" both become "сила", so the copy in the second path counts as the same
    // folder although its module has another name.
    installation.Add(std::string("S|СИЛА|Copy|B")); // the same path word: left out
    const TModuleLibrary library = installation.Discover();
    // The entries are compared without Utf8, because their folder part is UTF-8 already and
    // reading it as Windows-1251 would garble it. The names here are ASCII for that reason.
    EXPECT_EQ(library.ModuleEntries, (StringList{"Power $$$ сила", "Other $$$ уила"}));
}

// Fills the parallel lists by hand and runs no discovery. ModuleUtf8 is still empty in the first
// checks, so the lookups must also work without it.
TEST(ModuleDiscovery, CodePagesOfModuleText) {
    TModuleLibrary library;
    library.ModuleEntries = {"Biblia $$$ esp", "Синодальный $$$ синодальный", "Notes $$$ mhcc"};
    library.ModuleCharsets = {0, 204, -1};
    // The module's own charset goes before the one passed in: charset 0 gives 1252 although the
    // second argument is 238. The path word is the second word of the command.
    EXPECT_EQ(library.CodePageOfCommand("go esp 1 1 1 0 $$$Gn 1:1", 238), 1252);
    EXPECT_EQ(library.CodePageOfCommand("go СИНОДАЛЬНЫЙ 1 1", 0), 1251);
    // Charset -1: the settings' charset.
    EXPECT_EQ(library.CodePageOfCommand("go Commentaries\\mhcc 1 1", 238), 1250);
    // A path word that no entry has, and a command that opens a file, both give the system code
    // page, even if the file's path contains the folder name of a module.
    EXPECT_EQ(library.CodePageOfCommand("go gone 1 1", 0), SystemCodePage());
    EXPECT_EQ(library.CodePageOfCommand("file /esp/a.htm $$$/esp/a.htm", 0), SystemCodePage());
    // A name has to match in full: "Bibli" is only the beginning of an entry and finds nothing.
    EXPECT_EQ(library.CodePageOfName("Biblia", 204), 1252);
    EXPECT_EQ(library.CodePageOfName("Bibli", 204), SystemCodePage());
    // A UTF-8 module is UTF-8 whatever its font charset.
    library.ModuleUtf8 = {false, true, false};
    EXPECT_EQ(library.CodePageOfCommand("go СИНОДАЛЬНЫЙ 1 1", 0), kUtf8CodePage);
    EXPECT_EQ(library.CodePageOfCommand("go esp 1 1 1 0 $$$Gn 1:1", 238), 1252);
}

TEST(ModuleDiscovery, BooksCBLayout) {
    Installation installation;
    installation.cdRoots = 1;
    for (const char* module : {"P|kjv|King James|B", "P|web|World|B", "P|apoc|Apocrypha|b",
                               "C|mhcc|Concise|b", "D1|cdb|CD Book|b"})
        installation.Add(module);
    // Written before discovery, which reads it: the tilde keeps World out of the box, though it is
    // an installed Bible.
    installation.dir.Write("user/bibles_checked.ini", "World~\r\n");

    const TModuleLibrary library = installation.Discover();

    // The box has three sections, each under its heading, and the book from the disc stands among
    // the other books. World is missing because of its tilde.
    EXPECT_EQ(Utf8(library.BooksCBItems),
              (StringList{Heading("Bibles"), "King James", Heading("Books"), "Apocrypha", "CD Book",
                          Heading("Comments"), "Concise"}));
    // Checked as raw bytes, without Heading, so that a change in BooksCBHeading itself is noticed:
    // three bytes 97, the dash of Windows-1251, and a blank.
    EXPECT_EQ(library.BooksCBItems.front().substr(0, 4), std::string("\x97\x97\x97 "));
    EXPECT_TRUE(IsBooksCBHeading(library.BooksCBItems.front()));
    EXPECT_TRUE(!IsBooksCBHeading("King James"));
    EXPECT_TRUE(!IsBooksCBHeading(""));
    EXPECT_TRUE(!installation.progress.empty());
    // The last text is empty, so the progress display is cleared when discovery ends.
    EXPECT_EQ(installation.progress.back(), std::string());
    EXPECT_TRUE(std::find(installation.progress.begin(), installation.progress.end(),
                          "Initializing books...(CD Book)") != installation.progress.end());
}

// The two "checked" files decide which modules the box shows: a star shows one and a tilde hides
// it. Discovery reads the file, treats a name without a marked line as new and shown, and writes
// the file again in name order.
TEST(ModuleDiscovery, Activation) {
    struct Case {
        const char* Name;
        bool bible;
        std::string fileBefore;
        StringList shown;
        std::string fileAfter;
    };
    // The names are compared exactly: "alpha~" does not hide "Alpha", which is added with a star
    // while the old line is dropped. Two star lines for one module show it twice in this run, but
    // the file gets one line, so the next run shows it once.
    const Case cases[] = {
        {"no file: every Bible new and shown", true, std::string("<none>"),
         StringList{"Alpha", "Beta"}, std::string("Alpha*\r\nBeta*\r\n")},
        {"tilde keeps a Bible out of the box", true, std::string("Alpha~\r\nBeta*\r\n"),
         StringList{"Beta"}, std::string("Alpha~\r\nBeta*\r\n")},
        {"line without marker replaced by a star line", true, std::string("Alpha\r\nBeta~\r\n"),
         StringList{"Alpha"}, std::string("Alpha*\r\nBeta~\r\n")},
        {"marker line differing in case counts as new", true, std::string("alpha~\r\nBeta~"),
         StringList{"Alpha"}, std::string("Alpha*\r\nBeta~\r\n")},
        {"lines of removed modules dropped, file order follows the names", true,
         std::string("Gone*\r\nBeta~\r\nAlpha*\r\n"), StringList{"Alpha"},
         std::string("Alpha*\r\nBeta~\r\n")},
        {"two star lines show the module twice, written once", true,
         std::string("Alpha*\r\nAlpha*\r\nBeta~\r\n"), StringList{"Alpha", "Alpha"},
         std::string("Alpha*\r\nBeta~\r\n")},
        {"books: tilde and new book", false, std::string("Alpha~\r\n"), StringList{"Beta"},
         std::string("Alpha~\r\nBeta*\r\n")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const bool& bible = test.bible;
        const std::string& fileBefore = test.fileBefore;
        const StringList& shown = test.shown;
        const std::string& fileAfter = test.fileAfter;
        const std::string fileName = bible ? "bibles_checked.ini" : "books_checked.ini";
        const std::string otherName = bible ? "books_checked.ini" : "bibles_checked.ini";
        Installation installation;
        // Beta is added first and both modules are of the same kind, so the expected order comes
        // from the names and the file of the other kind has nothing to hold.
        installation.Add(std::string("P|b|Beta|") + (bible ? "B" : "b"));
        installation.Add(std::string("P|a|Alpha|") + (bible ? "B" : "b"));
        if (fileBefore != "<none>")
            installation.dir.Write("user/" + fileName, fileBefore);

        const TModuleLibrary library = installation.Discover();

        const StringList items = Utf8(library.BooksCBItems);
        const int from = IndexOf(items, Heading(bible ? "Bibles" : "Books")) + 1;
        const int to = IndexOf(items, Heading(bible ? "Books" : "Comments"));
        // The items between two headings are taken out. With both Bibles shown, the headings stand
        // at 0 and 3, so from is 1 and the count is 2. A closing heading that is not found gives a
        // negative count, and Mid then runs to the end.
        EXPECT_EQ(Mid(items, from, to - from), shown);
        // Hiding a module affects only the box; the name lists still hold both.
        EXPECT_EQ(Utf8(bible ? library.BibleNames : library.BookNames),
                  (StringList{"Alpha", "Beta"}));
        EXPECT_EQ(ReadAll(installation.Path("user/" + fileName)), fileAfter);
        EXPECT_EQ(ReadAll(installation.Path("user/" + otherName)), std::string());
        // Discovery creates the file of the other kind too, even with nothing to write in it. The
        // comparison before this cannot show that, because ReadAll also gives an empty string for
        // a file that is not there.
        EXPECT_TRUE(fs::exists(installation.Path("user/" + otherName)));
    }
}

// A Bible is new when the list of the last run does not name it, and a new one is added at the end
// of the comparison list. Old Bibles are left as the user has them, so the test needs both files:
// one says what is new, the other receives it.
TEST(ModuleDiscovery, ComparisonList) {
    struct Case {
        const char* Name;
        std::string parallelBefore;
        std::string allFileName;
        std::string allBefore;
        std::string parallelAfter;
    };
    // With no list of the last run, New and Old both count as new and are added in name order. In
    // the row with "Old" and no line end, a plain append would give "OldNew", so the line end has
    // to be supplied first.
    const Case cases[] = {
        {"new Bible appended", std::string("Old\r\n"), "bibles_all.ini", std::string("Old\r\n"),
         std::string("Old\r\nNew\r\n")},
        {"list file written at close with capital B", std::string("Old\r\n"), "Bibles_all.ini",
         std::string("Old\r\n"), std::string("Old\r\nNew\r\n")},
        {"last line without line end kept apart", std::string("Old"), "bibles_all.ini",
         std::string("Old\r\n"), std::string("Old\r\nNew\r\n")},
        {"no list of the last run: every Bible is new", std::string(""), "bibles_all.ini",
         std::string("<none>"), std::string("New\r\nOld\r\n")},
        {"no comparison list: not created", std::string("<none>"), "bibles_all.ini",
         std::string("Old\r\n"), std::string("<none>")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& parallelBefore = test.parallelBefore;
        const std::string& allFileName = test.allFileName;
        const std::string& allBefore = test.allBefore;
        const std::string& parallelAfter = test.parallelAfter;
        Installation installation;
        installation.Add("P|old|Old|B");
        installation.Add("P|new|New|B");
        // A book that is just as new as the Bible, but must not get into the comparison list.
        installation.Add("P|book|Some Book|b");
        const std::string parallel = installation.Path("user/bibles_paral_view.ini");
        if (parallelBefore != "<none>")
            installation.dir.Write("user/bibles_paral_view.ini", parallelBefore);
        if (allBefore != "<none>")
            installation.dir.Write("user/" + allFileName, allBefore);

        const TModuleLibrary library = installation.Discover();
        // A comparison list that does not exist is not created, even though there is a new Bible
        // to add. Such a row ends here, since the steps below read the file.
        EXPECT_EQ(fs::exists(parallel), parallelAfter != "<none>");
        if (parallelAfter == "<none>")
            continue;
        EXPECT_EQ(ReadAll(parallel), parallelAfter);

        // At close the Bibles of this run become the list of the last run.
        fs::remove(installation.Path("user/" + allFileName));
        // After this the list of the last run names New as well, so the next discovery finds
        // nothing to add and the comparison file must stay as it is.
        EXPECT_TRUE(WriteLines(installation.Folder("user") + "Bibles_all.ini", library.BibleNames));
        installation.Discover();
        EXPECT_EQ(ReadAll(parallel), parallelAfter);
    }
}

// Discovery runs again in one session (a language change, an install) before
// the list of the last run's Bibles is written at close: a new Bible still
// joins the comparison once, and not again after the user took it out.

TEST(ModuleDiscovery, ComparisonListAcrossRediscovery) {
    // An empty allFileName means that no list of the last run is written before the first
    // discovery. The other rows write one that names only Old.
    struct Case {
        const char* Name;
        std::string allFileName;
        std::string parallelBefore;
        std::string parallelAfter;
    };
    const Case cases[] = {
        {"list of the last run as written at close", "Bibles_all.ini", std::string("Old\r\n"),
         std::string("Old\r\nNew\r\n")},
        {"list of the last run in lower case", "bibles_all.ini", std::string("Old\r\n"),
         std::string("Old\r\nNew\r\n")},
        {"no list of the last run", "", std::string(""), std::string("New\r\nOld\r\n")},
        {"new Bible already in the comparison", "Bibles_all.ini", std::string("New\r\nOld\r\n"),
         std::string("New\r\nOld\r\n")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& allFileName = test.allFileName;
        const std::string& parallelBefore = test.parallelBefore;
        const std::string& parallelAfter = test.parallelAfter;
        Installation installation;
        installation.Add("P|old|Old|B");
        installation.Add("P|new|New|B");
        const std::string parallel = installation.Path("user/bibles_paral_view.ini");
        installation.dir.Write("user/bibles_paral_view.ini", parallelBefore);
        if (!allFileName.empty())
            installation.dir.Write("user/" + allFileName, "Old\r\n");

        // The first run adds the new Bible and the next two must leave the file alone. That works
        // only if discovery itself brings the list of the last run up to date, since nothing here
        // writes it at close.
        for (int run = 0; run < 3; ++run) {
            installation.Discover();
            EXPECT_EQ(ReadAll(parallel), parallelAfter);
        }
        // One list of the last run, under the name it had.
        StringList lists;
        // The files are found by their ending, so "Bibles_all.ini" and "bibles_all.ini" would
        // count as two. Discovery must write to the one that exists and not add a second in
        // another case.
        for (const auto& entry : fs::directory_iterator(installation.Path("user")))
            if (entry.is_regular_file() && entry.path().filename().string().ends_with("_all.ini"))
                lists.push_back(entry.path().filename().string());
        EXPECT_EQ(lists.size(), size_t{1});
        // Where there was no list before, the test accepts whatever name discovery gave to the new
        // one.
        if (!allFileName.empty()) {
            EXPECT_EQ(lists.front(), allFileName);
        }

        // Taken out by the user in the settings dialog, it stays out.
        installation.dir.Write("user/bibles_paral_view.ini", "Old\r\n");
        // New is missing from the comparison again, but the list of the last run already names it.
        // Absence from the comparison alone must not make a Bible new.
        installation.Discover();
        EXPECT_EQ(ReadAll(parallel), std::string("Old\r\n"));

        // A new Bible installed in the session joins once.
        installation.Add("P|third|Third|B");
        // Two runs, so that adding Third twice would show. New stays out although the file is
        // written again for Third.
        installation.Discover();
        installation.Discover();
        EXPECT_EQ(ReadAll(parallel), std::string("Old\r\nThird\r\n"));
    }
}

TEST(ModuleDiscovery, Dictionaries) {
    StringList twelve;
    StringList firstTen{"All"};
    // The files are made from d12 down to d01, so the expected name order cannot come from the
    // order of creation. Inserting right behind "All" turns the countdown around: d10 goes in
    // first and d01 ends up in front of it.
    for (int i = 12; i >= 1; --i) {
        twelve.push_back(Format("d%02d:ok", i));
        if (i <= 10)
            firstTen.insert(firstTen.begin() + 1, Format("Dictionary d%02d", i));
    }
    StringList elevenOneBroken;
    StringList tenLoaded{"All"};
    // Eleven files with the fifth one broken leave exactly ten that load. Counting the broken one
    // against the limit would lose d11 and report 0026.
    for (int i = 1; i <= 11; ++i) {
        const std::string name = Format("d%02d", i);
        elevenOneBroken.push_back(name + (i == 5 ? ":broken" : ":ok"));
        if (i != 5)
            tenLoaded.push_back("Dictionary " + name);
    }
    struct Case {
        const char* Name;
        // Files in the form "name:kind". Kind "ok" loads, "broken" has a bad offset, "noarticles"
        // lacks the .htm file and "nowords" has an index with nothing but its title.
        StringList files;
        StringList filter;
        StringList codes;
    };
    const Case cases[] = {
        {"at most ten, in name order, error 26 once", twelve, firstTen, StringList{"0026"}},
        {"a dictionary that fails to load does not take a place, with its error", elevenOneBroken,
         tenLoaded, StringList{"0012"}},
        {"missing article file: left out with its error, no blank line",
         StringList{"Naves:ok", "empty:noarticles", "Easton:ok"},
         StringList{"All", "Dictionary Easton", "Dictionary Naves"}, StringList{"0012"}},
        {"index without words: left out with its error, no blank line",
         StringList{"Naves:ok", "bare:nowords", "Easton:ok"},
         StringList{"All", "Dictionary Easton", "Dictionary Naves"}, StringList{"0012"}},
        {"the second path's dictionaries after the program folder's",
         StringList{"second:Extra:ok", "Naves:ok"},
         StringList{"All", "Dictionary Naves", "Dictionary Extra"}, StringList{}},
        {"upper-case extension, other files ignored", StringList{"BIG.IDX:ok", "notes.txt:ok"},
         StringList{"All", "Dictionary BIG"}, StringList{}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const StringList& files = test.files;
        const StringList& filter = test.filter;
        const StringList& codes = test.codes;
        Installation installation;
        installation.cdRoots = 1;
        // Taken by value, because the prefix is cut from it below.
        for (std::string file : files) {
            // "second:" before a file puts it in the second path's dictionaries.
            const std::string folder =
                file.starts_with("second:") ? "second/Dictionaries/" : "program/Dictionaries/";
            // Seven is the length of "second:". The prefix has to go before the split, which would
            // otherwise return "second" as the name.
            if (file.starts_with("second:"))
                file.erase(0, 7);
            const std::string name = Split(file, ':')[0];
            const std::string kind = Split(file, ':')[1];
            // A name with a dot keeps its own extension and is not given .idx. "BIG.IDX" is
            // written as it stands with BIG.htm beside it, and "notes.txt" gives a file that
            // discovery has to pass over.
            const bool extension = name.find('.') != std::string::npos;
            const std::string base = extension ? Split(name, '.')[0] : name;
            const std::string index = extension ? name : name + ".idx";
            // An offset says where in the article file a word's text begins: 0 is its first byte,
            // and "x1" is not a number.
            const std::string offset = kind == "broken" ? "x1" : "0";
            // An index is a title line followed by pairs of lines, a word and its offset. The
            // title "Dictionary Naves" is what the filter list shows, not the file name.
            installation.dir.Write(
                folder + index,
                Cp1251("Dictionary " + base + "\r\n" +
                       (kind == "nowords" ? std::string() : "word\r\n" + offset + "\r\n")));
            if (kind != "noarticles")
                installation.dir.Write(folder + base + ".htm", "<p>text</p>");
        }

        const TModuleLibrary library = installation.Discover();

        EXPECT_EQ(Utf8(library.DictionaryFilterItems), filter);
        // "All" stands first in the filter list, so dictionary i belongs to filter item i + 1.
        EXPECT_EQ(library.Dictionaries.size() + 1, library.DictionaryFilterItems.size());
        EXPECT_EQ(Codes(installation.log), codes);
        if (!library.Dictionaries.empty() && !library.Dictionaries.front()->Name().empty()) {
            // The one word begins at 0 and no other word follows, so its article is the whole
            // file.
            EXPECT_EQ(library.Dictionaries.front()->GetArticle("word"), std::string("<p>text</p>"));
        }
        // The limit is reported once, with the number of dictionaries kept in parentheses at the
        // end of the line.
        if (Contains(Codes(installation.log), "0026")) {
            EXPECT_TRUE(Utf8(installation.log.Lines().front()).ends_with("(10)"));
        }
        // The error names the dictionary left out and why.
        if (Contains(Codes(installation.log), "0012")) {
            EXPECT_TRUE(std::regex_search(Utf8(installation.log.Lines().front()),
                                          std::regex("\\.idx: (the index|no article file)")))
                << Utf8(installation.log.Lines().front());
        }

        // A second run replaces the dictionaries instead of adding to them.
        TModuleLibrary again;
        DiscoverModules(again, installation.Input());
        DiscoverModules(again, installation.Input());
        EXPECT_EQ(Utf8(again.DictionaryFilterItems), filter);
    }
}

// One bad descriptor must cost only its own module, wherever it lies. Each row puts it in another
// place that discovery scans, since the program folder, the second path, the commentaries and the
// disc all have to survive it.
TEST(ModuleDiscovery, BrokenDescriptor) {
    struct Case {
        const char* Name;
        std::string broken;
        std::string reported;
    };
    const Case cases[] = {
        {"program folder", "P|bad", "program/bad/lectorix.ini"},
        {"second path", "S|bad", "second/bad/lectorix.ini"},
        {"commentaries", "C|bad", "program/Commentaries/bad/lectorix.ini"},
        {"CD-ROM", "D1|bad", "cd1/Modules/bad/lectorix.ini"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& broken = test.broken;
        const std::string& reported = test.reported;
        Installation installation;
        installation.cdRoots = 1;
        installation.Add("P|kjv|King James|B");
        installation.Add("C|mhcc|Concise|b");
        // The row gives the location and folder, and this adds the name and kind that Add needs:
        // "S|bad" becomes "S|bad|Broken|B".
        installation.Add(broken + "|Broken|B");
        const std::string descriptor = installation.Path(reported);
        // Opened for appending, so the descriptor is valid up to its last line. "many" is not a
        // number, and this later BookQty is what makes the load fail.
        std::ofstream file(descriptor, std::ios::binary | std::ios::app);
        EXPECT_TRUE(file.is_open());
        file << "BookQty = many\r\n";
        // Closed before discovery so that the line is on disk; the stream object itself lives
        // until the end of the round.
        file.close();

        const TModuleLibrary library = installation.Discover();

        EXPECT_EQ(Utf8(library.ModuleEntries),
                  (StringList{Entry("King James", "kjv"), Entry("Concise", "mhcc")}));
        // One line for the bad module and none for the others, ending with the full path of its
        // descriptor in parentheses.
        EXPECT_EQ(Codes(installation.log), StringList{"0004"});
        EXPECT_TRUE(Utf8(installation.log.Lines().front()).ends_with("(" + descriptor + ")"))
            << installation.log.Lines().front();
    }
}

// A second module folder that cannot be listed is named in one log line; the
// modules of the program folder are found as usual.
TEST(ModuleDiscovery, UnusableSecondFolder) {
    struct Case {
        const char* Name;
        std::string second;
        std::string problem;
    };
    const Case cases[] = {
        {"missing", "", "does not exist"},
        {"a file", "file", "is not a folder"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& second = test.second;
        const std::string& problem = test.problem;
        Installation installation;
        installation.Add("P|kjv|King James|B");
        // The constructor has already made the folder. A count above 0 confirms that it was there
        // and has been removed, so the row really tests a missing folder.
        EXPECT_GT(fs::remove_all(installation.Path("second")), 0u);
        // A regular file takes the folder's name, so the path exists but cannot be listed.
        if (second == "file")
            installation.dir.Write("second", "not a folder");

        const TModuleLibrary library = installation.Discover();

        EXPECT_EQ(Utf8(library.ModuleEntries), StringList{Entry("King James", "kjv")});
        EXPECT_EQ(Codes(installation.log), StringList{"0006"});
        const std::string line = Utf8(installation.log.Lines().front());
        // The folder's path goes through Utf8 because the log line did too; both sides are then
        // changed in the same way, whatever letters the temporary path holds.
        EXPECT_TRUE(Has(line, Utf8(installation.Folder("second"))) && Has(line, problem)) << line;
    }
}

// A descriptor without a name is left out like a broken one; numbers past what a
// book can hold are capped and the module is named in the log.
TEST(ModuleDiscovery, NamelessAndOversizedDescriptors) {
    // Two kinds of fault side by side: an empty file and a blank name each cost the module its
    // place, while a number that is too large is cut down and the module stays.
    Installation installation;
    installation.Add("P|kjv|King James|B");
    installation.dir.Write("program/empty/lectorix.ini", "");
    installation.dir.Write("program/nameless/lectorix.ini",
                           "BibleName =\r\nBookQty = 1\r\nPathName = a.htm\r\nChapterQty = 3\r\n");
    installation.dir.Write(
        "program/huge/lectorix.ini",
        "BibleName = Huge\r\nBookQty = 1\r\nPathName = a.htm\r\nChapterQty = 100000000\r\n");

    const TModuleLibrary library = installation.Discover();

    // Huge is listed in spite of its log line, in the place its folder gives it.
    EXPECT_EQ(Utf8(library.ModuleEntries),
              (StringList{Entry("Huge", "huge"), Entry("King James", "kjv")}));
    // The folders are scanned in name order: empty, huge, kjv, nameless. The three log lines
    // therefore belong to empty, huge and nameless, which is why they can be checked by index.
    const StringList lines = Utf8(installation.log.Lines());
    EXPECT_EQ(Codes(installation.log), (StringList{"0004", "0004", "0004"}));
    EXPECT_TRUE(lines[0].ends_with("(" + installation.Path("program/empty/lectorix.ini") + ")"))
        << lines[0];
    EXPECT_TRUE(Has(lines[1], installation.Path("program/huge/lectorix.ini")) &&
                Has(lines[1], "ChapterQty = 100000000"))
        << lines[1];
    EXPECT_TRUE(lines[2].ends_with("(" + installation.Path("program/nameless/lectorix.ini") + ")"))
        << lines[2];
}

// Also for the superuser, who could write them: the permission bits decide.
TEST(ModuleDiscovery, ReadOnlyListFilesKept) {
    Installation installation;
    installation.Add("P|old|Old|B");
    installation.Add("P|new|New|B");
    // With only Old in the list of the last run, New counts as new. Both files below would then be
    // changed if they could be written, so their staying the same means something.
    installation.dir.Write("user/bibles_all.ini", "Old\r\n");
    const StringList files = {"bibles_checked.ini", "bibles_paral_view.ini"};
    for (const std::string& name : files) {
        const std::string path = installation.dir.Write("user/" + name, "Old*\r\n");
        // Mode 0444 lets everyone read and nobody write.
        EXPECT_TRUE(chmod(path.c_str(), 0444) == 0);
    }

    const TModuleLibrary library = installation.Discover();

    // Item 0 is the heading. New is shown as a new Bible for this run although its star line
    // cannot be saved.
    EXPECT_EQ(Mid(Utf8(library.BooksCBItems), 1, 2), (StringList{"New", "Old"})); // still listed
    for (const std::string& name : files) {
        EXPECT_EQ(ReadAll(installation.Path("user/" + name)), std::string("Old*\r\n"));
    }
    // Leaving a read-only file as it is does not count as an error, so nothing is logged.
    EXPECT_TRUE(installation.log.Lines().empty());
}

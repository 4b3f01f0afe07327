/*
 * Exercises how user data is saved and loaded: the settings file, the history, bookmark and memo
 * lists, the module list, the per-user folder and the toolbar sections appended to the settings.
 * Changed() supplies settings that differ from the defaults and ChangedFile() the exact bytes they
 * must give on a 1024 x 768 screen, so the two have to be edited together. Tests that touch the
 * disk work in a TempDir of their own, write through the save functions or by hand, and then
 * compare raw bytes, loaded values and log lines. Where a test takes write permission from a
 * folder, a TAtEnd object gives it back before the TempDir is destroyed.
 */
#include "app/shell/error_report.h"
#include "app/shell/settings.h"
#include "app/shell/tab_info.h"
#include "file_size_limit.h"
#include "test_support.h"
#include "text/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Binary mode keeps CR LF visible to the comparisons. A file that cannot be opened gives a marker
// text, so it is not mistaken for an empty file, which some tests expect.
std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<missing>";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The folder of `dir` without its closing slash.
std::string Folder(const TempDir& dir) {
    // Cuts exactly one character, so it relies on Path() ending in a slash, as does the code that
    // appends a bare file name to Path().
    return dir.Path().substr(0, dir.Path().size() - 1);
}

// The names of the files in `folder`, sorted; those starting with '.' only
// with `hidden`.
StringList FileNames(const std::string& folder, bool hidden = false) {
    StringList names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Names with a leading dot are left out unless asked for; a test that wants to prove that
        // a save left no dot file behind has to pass `hidden`. The name of a directory entry is
        // not empty, so name[0] is valid.
        if (entry.is_regular_file() && (hidden || name[0] != '.'))
            names.push_back(name);
    }
    // directory_iterator gives no particular order; without sorting, comparing with a fixed list
    // would depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

// The lines, each ended with CR LF.
std::string CrLfLines(const StringList& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

// Runs its function when it goes out of scope.
class TAtEnd {
public:
    // The function is kept until destruction and must not be empty: calling an empty std::function
    // throws, and an exception leaving the destructor ends the process.
    explicit TAtEnd(std::function<void()> atEnd) : atEnd_(std::move(atEnd)) {}
    // Runs on every way out of the scope, including an exception. Locals are destroyed in reverse
    // order, so an object declared after a TempDir acts while that folder still exists.
    ~TAtEnd() { atEnd_(); }
    // A copy would run the function a second time. Declaring the copy operations as deleted also
    // keeps the compiler from adding move operations.
    TAtEnd(const TAtEnd&) = delete;
    TAtEnd& operator=(const TAtEnd&) = delete;

private:
    std::function<void()> atEnd_;
};

// Clears the write bits for owner, group and others. The result of chmod is checked, because a
// test of read-only behaviour means nothing if the mode was not changed.
void MakeReadOnly(const std::string& path) {
    EXPECT_EQ(chmod(path.c_str(), 0444), 0);
}

// Keeps the read and search bits, so the files inside can still be listed and opened, while the
// missing write bits forbid adding, renaming or removing entries.
void MakeReadOnlyFolder(const std::string& path) {
    EXPECT_EQ(chmod(path.c_str(), 0555), 0);
}

// Both texts are in the form that SaveToString() of a tab gives back, so
// SavedTabsRestoredWithLineNumbers can compare them unchanged after a load.
const std::string kRst = "Synodal Translation ||| go rststrong 43 3 16 0 bttNormal";
const std::string kKjv = "King James ||| go kjv 1 1 1 0 bttTranslate $$$ RST";

// A value other than the default for every key. Geometry for a 1024 x 768 screen.
TSettings Changed() {
    TSettings s;
    s.MainFormWidth = 800;
    s.MainFormHeight = 600;
    s.MainFormLeft = 100;
    s.MainFormTop = 50;
    s.MainPagesWidth = 300;
    s.SearchOptionsPanelVisible = true;
    s.MainPagesAlign = TAlign::Left;
    s.MainPagesVisible = false;
    s.DefFontName = "Arial Cyr";
    s.DefFontSize = 14;
    // Three different bytes show the byte order: a colour number holds red in its lowest byte, so
    // 0xABCDEF is written as #efcdab.
    s.DefFontColor = 0xABCDEF;
    s.Charset = 0;
    s.RefFontName = "Courier New";
    s.RefFontSize = 10;
    s.RefFontColor = 0x0000FF;
    s.DefBackground = 0xEEFFFF;
    s.DefHotSpotColor = 0x008000;
    s.SelTextColor = "#00AA00";
    s.Address[0] = kRst;
    s.Address[1] = kKjv;
    // Must match the number of Address entries set above, as a save writes only that many Address
    // keys.
    s.AddressCount = 2;
    s.LastTab = 1;
    s.HrefUnderline = true;
    s.Options.CopyVerseNumbers = false;
    s.Options.CopyFontParams = true;
    s.Options.AddReference = false;
    s.Options.AddReferenceRadio = 2;
    s.Options.AddLineBreaks = false;
    s.Options.AddModuleName = true;
    s.Options.HotKeyChoice = 1;
    s.Options.MinimizeToTray = true;
    s.LastAddress = "go kjv 1 1 1 0 bttTranslate $$$ RST";
    s.LastLanguageFile = "English";
    // Bytes above 0x7F show that a path goes through the file byte for byte, without being
    // converted.
    s.Options.SecondPath = "/media/\xcc\xee\xe4\xf3\xeb\xe8/";
    s.MainFormFontName = "Tahoma";
    s.MainFormFontSize = 10;
    s.MainFormFontCharset = 0;
    s.SaveDirectory = "/tmp/saved/";
    s.Options.VersesPerPage = "3";
    s.MarkedVerseColor = 0xCCEEDD;
    s.Options.LimitTextWidth = false;
    s.NightScheme = true;
    return s;
}

// The file Changed() gives on a 1024 x 768 screen, not maximised.
std::string ChangedFile() {
    std::string secondPath = "SecondPath = /media/\xcc\xee\xe4\xf3\xeb\xe8/\r\n";
    // The order of the lines matters, as whole files are compared with this text. Horizontal
    // geometry is value * 25600 / width, vertical geometry value * 218400 / height, both
    // truncated: 800 * 25600 / 1024 = 20000 and 50 * 218400 / 768 = 14218.75, written as 14218.
    // The pane width is scaled by the screen height, too: 300 * 218400 / 768 = 85312.5, written as
    // 85312.
    return CrLf({
               "MainFormWidth = 20000",
               "MainFormHeight = 170625",
               "MainFormLeft = 2500",
               "MainFormTop = 14218",
               "MainFormMaximized = 0",
               "MainPagesWidth = 85312",
               "SearchOptionsPanelVisible = 1",
               "MainPagesAlign = alLeft",
               "MainPagesVisible = 0",
               "DefFontName = Arial Cyr",
               "DefFontSize = 14",
               "DefFontColor = #efcdab",
               "Charset = 0",
               "RefFontName = Courier New",
               "RefFontSize = 10",
               "RefFontColor = #ff0000",
               "DefBackground = #ffffee",
               "DefHotSpotColor = #008000",
               "SelTextColor = #00AA00",
               "Address0 = " + kRst,
               "Address1 = " + kKjv,
               "LastTab = 1",
               "HrefUnderline = 1",
               "CopyOptionsCopyVerseNumbers = 0",
               "CopyOptionsCopyFontParams = 1",
               "CopyOptionsAddReference = 0",
               "CopyOptionsAddReferenceRadio = 2",
               "CopyOptionsAddLineBreaks = 0",
               "CopyOptionsAddModuleName = 1",
               "ConfigFormHotKeyChoiceItemIndex = 1",
               "MinimizeToTray = 1",
               "LastAddress = go kjv 1 1 1 0 bttTranslate $$$ RST",
               "LastLanguageFile = English",
           }) +
           secondPath +
           CrLf({
               "MainFormFontName = Tahoma",
               "MainFormFontSize = 10",
               "MainFormFontCharset = 0",
               "SaveDirectory = /tmp/saved/",
               "VersesPerPage = 3",
               "MarkedVerseColor = #ddeecc",
               "LimitTextWidth = 0",
               "NightScheme = 1",
           });
}

using FieldMap = std::map<std::string, std::function<std::string(const TSettings&)>>;

// Some fields as text, by key name, for checking which keys a load read.
const FieldMap& Fields() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The names must be spelled as in the file, because BadValueTakesItsDefault uses one name both
    // to find the line and to pick the field. Flags come out as "0" or "1".
    static const FieldMap fields = {
        {"LastLanguageFile", [](const TSettings& t) { return t.LastLanguageFile; }},
        {"MainFormWidth", [](const TSettings& t) { return std::to_string(t.MainFormWidth); }},
        {"MainFormHeight", [](const TSettings& t) { return std::to_string(t.MainFormHeight); }},
        {"MainPagesWidth", [](const TSettings& t) { return std::to_string(t.MainPagesWidth); }},
        {"MainPagesAlign", [](const TSettings& t) { return AlignToText(t.MainPagesAlign); }},
        {"MainFormFontName", [](const TSettings& t) { return t.MainFormFontName; }},
        {"MainFormFontSize", [](const TSettings& t) { return std::to_string(t.MainFormFontSize); }},
        {"DefFontName", [](const TSettings& t) { return t.DefFontName; }},
        {"DefFontSize", [](const TSettings& t) { return std::to_string(t.DefFontSize); }},
        {"RefFontSize", [](const TSettings& t) { return std::to_string(t.RefFontSize); }},
        {"DefFontColor", [](const TSettings& t) { return std::to_string(t.DefFontColor); }},
        {"DefBackground", [](const TSettings& t) { return std::to_string(t.DefBackground); }},
        {"RefFontColor", [](const TSettings& t) { return std::to_string(t.RefFontColor); }},
        {"CopyOptionsAddReferenceRadio",
         [](const TSettings& t) { return std::to_string(t.Options.AddReferenceRadio); }},
        {"SecondPath", [](const TSettings& t) { return t.Options.SecondPath; }},
        {"LastTab", [](const TSettings& t) { return std::to_string(t.LastTab); }},
        {"Address0", [](const TSettings& t) { return t.Address[0]; }},
        {"SelTextColor", [](const TSettings& t) { return t.SelTextColor; }},
        {"MinimizeToTray",
         [](const TSettings& t) { return std::to_string(t.Options.MinimizeToTray); }},
        {"CopyOptionsAddReference",
         [](const TSettings& t) { return std::to_string(t.Options.AddReference); }},
        {"CopyOptionsAddLineBreaks",
         [](const TSettings& t) { return std::to_string(t.Options.AddLineBreaks); }},
        {"CopyOptionsAddModuleName",
         [](const TSettings& t) { return std::to_string(t.Options.AddModuleName); }},
        {"VersesPerPage", [](const TSettings& t) { return t.Options.VersesPerPage; }},
        {"MarkedVerseColor", [](const TSettings& t) { return std::to_string(t.MarkedVerseColor); }},
        {"LimitTextWidth",
         [](const TSettings& t) { return std::to_string(t.Options.LimitTextWidth); }},
        {"NightScheme", [](const TSettings& t) { return std::to_string(t.NightScheme); }},
    };
    return fields;
}

StringList FieldNames() {
    StringList names;
    for (const auto& [name, field] : Fields())
        names.push_back(name);
    return names;
}

// The map is const, so it is searched with find(); operator[] would not compile. An unknown name
// gives a text that contains it instead of an exception.
std::string Field(const TSettings& s, const std::string& name) {
    const auto it = Fields().find(name);
    return it == Fields().end() ? "<no such field " + name + ">" : it->second(s);
}

} // namespace

// Across a screen there are 25600 units, down it 218400. Results are truncated toward zero in both
// directions, so 14218 units on 1024 lines are 66.66 and give 66, and the negative gives -66. The
// product needs more than 32 bits: 2000000000 * 1080 / 218400 = 9890109. A result too large for
// int is held at 2147483647, and a screen size of zero or less gives 0.
TEST(Settings, Units) {
    struct Case {
        const char* Name;
        std::string function;
        int value;
        int screen;
        int expected;
    };
    const Case cases[] = {
        {"width 800 on 1024", "ToUnitsX", 800, 1024, 20000},
        {"height 600 on 768", "ToUnitsY", 600, 768, 170625},
        {"left 100 on 1024", "ToUnitsX", 100, 1024, 2500},
        {"top 50 on 768, truncated", "ToUnitsY", 50, 768, 14218},
        {"pane 300 on 768", "ToUnitsY", 300, 768, 85312},
        {"width back on 1280", "FromUnitsX", 20000, 1280, 1000},
        {"height back on 1024", "FromUnitsY", 170625, 1024, 800},
        {"left back on 1280", "FromUnitsX", 2500, 1280, 125},
        {"top back on 1024, truncated", "FromUnitsY", 14218, 1024, 66},
        {"negative left truncates toward zero", "ToUnitsX", -7, 1024, -175},
        {"negative top truncates toward zero", "ToUnitsY", -50, 768, -14218},
        {"negative units back", "FromUnitsY", -14218, 1024, -66},
        {"no 32-bit overflow", "FromUnitsY", 2000000000, 1080, 9890109},
        {"too large for int", "ToUnitsY", 100000, 1, 2147483647},
        {"zero screen width", "ToUnitsX", 800, 0, 0},
        {"negative screen height", "ToUnitsY", 600, -768, 0},
        {"zero screen back", "FromUnitsX", 20000, 0, 0},
    };
    for (const Case& test : cases) {
        // Adds the name of the case to each failure message, as the checks below are shared by all
        // rows of the table.
        SCOPED_TRACE(test.Name);
        const std::string& function = test.function;
        const int& value = test.value;
        const int& screen = test.screen;
        const int& expected = test.expected;
        // Looked up below with at(), which throws for a misspelled function name; operator[] on a
        // map that was not const would insert a null pointer and call it.
        const std::map<std::string, int (*)(int, int)> functions = {
            {"ToUnitsX", ToUnitsX},
            {"ToUnitsY", ToUnitsY},
            {"FromUnitsX", FromUnitsX},
            {"FromUnitsY", FromUnitsY},
        };
        EXPECT_EQ(functions.at(function)(value, screen), expected);
    }
}

// Saves on one screen size and loads on another, so the window keeps its share of the screen
// rather than its pixels: 800 of 1024 becomes 1000 of 1280, and 600 of 768 becomes 800 of 1024.
TEST(Settings, GeometryThroughTheFile) {
    TempDir dir;
    const std::string file = dir.Path() + "lectorix.ini";
    EXPECT_TRUE(SaveSettings(Changed(), file, 1024, 768, false));
    TSettings loaded;
    LoadSettings(loaded, file, 1280, 1024, nullptr, "Line");
    EXPECT_EQ(loaded.MainFormWidth, 1000);
    EXPECT_EQ(loaded.MainFormHeight, 800);
    EXPECT_EQ(loaded.MainFormLeft, 125);
    EXPECT_EQ(loaded.MainFormTop, 66);
    // The exact share would be 400 pixels. The save has already cut 85312.5 to 85312, and the load
    // cuts 399.998 to 399, so a value can shrink by a pixel on its way through the file.
    EXPECT_EQ(loaded.MainPagesWidth, 399); // 85312 * 1024 / 218400
    EXPECT_TRUE(!loaded.MainFormMaximized);
}

// Changed() does hold a width of 800 and a left edge of 100, so their keys are missing because of
// the maximised flag and not because the fields were unset.
TEST(Settings, MaximizedWritesNoGeometry) {
    TempDir dir;
    const std::string path = dir.Path() + "lectorix.ini";
    EXPECT_TRUE(SaveSettings(Changed(), path, 1024, 768, true));
    const std::string content = ReadAll(path);
    EXPECT_TRUE(
        content.starts_with("[Main]\r\nMainFormMaximized = 1\r\nMainPagesWidth = 85312\r\n"))
        << content;
    EXPECT_EQ(content.find("MainFormWidth"), std::string::npos);
    EXPECT_EQ(content.find("MainFormLeft"), std::string::npos);

    TSettings loaded;
    LoadSettings(loaded, path, 1024, 768, nullptr, "Line");
    EXPECT_TRUE(loaded.MainFormMaximized);
    EXPECT_EQ(loaded.MainFormWidth, 0); // opens maximised and centred
    EXPECT_EQ(loaded.MainFormHeight, 0);
}

TEST(Settings, SaveWritesEveryKeyInOrder) {
    TempDir dir;
    const std::string path = dir.Path() + "lectorix.ini";
    TSettings s = Changed();
    s.Address[2] = "beyond the strip"; // only AddressCount keys are written
    EXPECT_TRUE(SaveSettings(s, path, 1024, 768, false));
    // Compares all bytes, so a key that is added, renamed or moved in SaveSettings needs the same
    // change in ChangedFile().
    EXPECT_EQ(ReadAll(path), ChangedFile());
}

TEST(Settings, SaveReplacesTheWholeFile) {
    TempDir dir;
    // Neither line belongs to what Changed() writes. Had the save merged into the old file, Stale
    // or the old sixth tab would survive and the comparison would fail.
    const std::string path =
        dir.Write("lectorix.ini", "Stale = 1\r\nAddress5 = old ||| go kjv 1 1 1 0\r\n");
    EXPECT_TRUE(SaveSettings(Changed(), path, 1024, 768, false));
    EXPECT_EQ(ReadAll(path), ChangedFile());
    // Shows that no visible helper file stays beside the settings. Names with a leading dot are
    // not looked at here.
    EXPECT_EQ(FileNames(Folder(dir)), StringList{"lectorix.ini"});
}

TEST(Settings, RoundTrip) {
    struct Case {
        const char* Name;
        bool changed;
    };
    const Case cases[] = {
        {"defaults", false},
        {"every key changed", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const bool& changed = test.changed;
        TempDir dir;
        const std::string file = dir.Path() + "lectorix.ini";
        // On a screen of 25600 x 218400 pixels a unit is a pixel: nothing is lost.
        const TSettings saved = changed ? Changed() : TSettings{};
        EXPECT_TRUE(SaveSettings(saved, file, 25600, 218400, false));
        TSettings loaded;
        LoadSettings(loaded, file, 25600, 218400, nullptr, "Line");
        if (changed) {
            const std::array<int, 10> lines{20, 21, -1, -1, -1, -1, -1, -1, -1, -1};
            EXPECT_EQ(loaded.AddressLine, lines);
        }
        // The line numbers come from the load and are not part of what was saved, so they are made
        // equal before all the rest is compared.
        loaded.AddressLine = saved.AddressLine;
        EXPECT_TRUE(loaded == saved);
    }
}

// The load starts from Changed() rather than from a fresh object, so it must put every field back
// to its default and not merely leave alone what the file lacks. Key names are matched with their
// case: "deffontsize = 20" does not set DefFontSize. Keys in a toolbar section are not taken for
// settings.
TEST(Settings, Defaults) {
    struct Case {
        const char* Name;
        std::string content;
    };
    const Case cases[] = {
        {"no file", std::string("<none>")},
        {"empty file", std::string()},
        {"toolbar sections only", std::string("[MainToolbar]\r\nRev = 2000\r\nVisible = 0\r\n")},
        {"keys with other case", std::string("deffontsize = 20\r\nLASTTAB = 3\r\n")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& content = test.content;
        TempDir dir;
        const std::string path = dir.Path() + "lectorix.ini";
        if (content != "<none>")
            dir.Write("lectorix.ini", content);
        TSettings loaded = Changed();
        LoadSettings(loaded, path, 1024, 768, nullptr, "Line");
        EXPECT_TRUE(loaded == TSettings{});
        EXPECT_EQ(loaded.DefFontName, std::string("Times New Roman"));
        // With red in the lowest byte this number is pure blue, #0000ff.
        EXPECT_EQ(loaded.DefHotSpotColor, TColor(0xFF0000));
        // Files of before these keys: a light verse mark, lines of a readable length.
        EXPECT_EQ(loaded.MarkedVerseColor, HTMLToColor("#FFF2B3"));
        EXPECT_TRUE(loaded.Options.LimitTextWidth);
        EXPECT_EQ(loaded.SaveDirectory, DefaultSaveDirectory());
        EXPECT_TRUE(loaded.SaveDirectory.ends_with('/'));
    }
}

// Damages one value at a time in an otherwise good file. That key alone must fall back to its
// default, with one log line. Values can be well formed and still be refused: 300000 units are
// 1054 pixels on 768 lines, wider than the 1024 of the screen, and -5 is refused although it would
// truncate to 0 pixels.
TEST(Settings, BadValueTakesItsDefault) {
    struct Case {
        const char* Name;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"MainFormWidth", "MainFormWidth", std::string("20000x")},
        {"MainPagesWidth", "MainPagesWidth", std::string("")},
        {"MainFormFontSize", "MainFormFontSize", std::string("9.5")},
        {"LastTab", "LastTab", std::string("99999999999")},
        {"CopyOptionsAddReferenceRadio", "CopyOptionsAddReferenceRadio", std::string("two")},
        {"colour with a bad digit", "DefFontColor", std::string("#12345g")},
        {"colour by name", "DefBackground", std::string("white")},
        {"long value quoted short", "RefFontColor", std::string(100, 'r')},
        {"pane wider than the screen", "MainPagesWidth", std::string("300000")},
        {"pane of negative width", "MainPagesWidth", std::string("-5")},
        {"side neither left nor right", "MainPagesAlign", std::string("alTop")},
        {"font size too small", "DefFontSize", std::string("0")},
        {"font size too large", "RefFontSize", std::string("5000")},
        {"found text colour with markup", "SelTextColor", std::string("red><b")},
        {"marked verse colour by name", "MarkedVerseColor", std::string("yellow")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& key = test.key;
        const std::string& value = test.value;
        TempDir dir;
        const std::string path = dir.Path() + "lectorix.ini";
        EXPECT_TRUE(SaveSettings(Changed(), path, 1024, 768, false));
        // The undamaged file is loaded for comparison because Changed() itself would not match:
        // its top of 50 is saved as 14218 and comes back as 14218 * 768 / 218400 = 49.99, cut to
        // 49.
        TSettings expected;
        LoadSettings(expected, path, 1024, 768, nullptr, "Line");

        std::string content = ReadAll(path);
        const std::string line = key + " = ";
        // Points just behind "key = ". The text from there to the next CR is exchanged, so all
        // other lines and their numbers stay as they were. The key has to occur in ChangedFile(),
        // otherwise the position would be meaningless.
        const size_t at = content.find(line) + line.size();
        content.replace(at, content.find('\r', at) - at, value);
        dir.Write("lectorix.ini", content);
        TErrorLog log;
        // The errors are expected here, so they are only collected and do not clutter the output
        // of the test run.
        log.EchoToStandardError = false;
        TSettings loaded;
        LoadSettings(loaded, path, 1024, 768, &log, "Line");

        // Every other key keeps the file's value.
        for (const std::string& field : FieldNames()) {
            // The damaged key must equal the default, not the value of Changed(), and the others
            // the undamaged load. As Changed() differs from the defaults, the two outcomes cannot
            // be confused.
            if (field == key) {
                EXPECT_EQ(Field(loaded, field), Field(TSettings{}, field));
            } else
                EXPECT_EQ(Field(loaded, field), Field(expected, field));
        }
        // The log quotes at most 40 characters of a value: the one of 100 letters appears as 40 of
        // them followed by "...".
        const std::string quoted = value.size() > 40 ? value.substr(0, 40) + "..." : value;
        EXPECT_EQ(log.Lines(),
                  StringList{"Error 0004: Ini file error(" + key + " = " + quoted + ")"});
    }
}

TEST(Settings, YesNoAndColourValues) {
    TempDir dir;
    const std::string path = dir.Write(
        "lectorix.ini",
        CrLf({"HrefUnderline = yes", "MinimizeToTray = 1", "SearchOptionsPanelVisible = 01",
              "CopyOptionsCopyVerseNumbers = 0", "MainPagesAlign = ALLEFT",
              "DefFontColor = #a0B0c0", "SelTextColor = DarkRed"}));
    TSettings loaded;
    LoadSettings(loaded, path, 1024, 768, nullptr, "Line");
    // A flag is on only for exactly "1": "yes" and "01" both read as off.
    EXPECT_TRUE(!loaded.HrefUnderline);
    EXPECT_TRUE(loaded.Options.MinimizeToTray);
    EXPECT_TRUE(!loaded.SearchOptionsPanelVisible);
    EXPECT_TRUE(!loaded.Options.CopyVerseNumbers);
    // Unlike key names, the value of the alignment is compared without regard to case.
    EXPECT_TRUE(loaded.MainPagesAlign == TAlign::Left);
    // The digits may mix upper and lower case. #a0B0c0 has red a0 and blue c0, and with red in the
    // lowest byte that gives 0xC0B0A0.
    EXPECT_EQ(loaded.DefFontColor, TColor(0xC0B0A0));
    // This colour is kept as text and may be a name, while the numeric colours refuse one, as
    // "white" for DefBackground does in BadValueTakesItsDefault.
    EXPECT_EQ(loaded.SelTextColor, std::string("DarkRed"));
}

TEST(Settings, SavedTabsRestoredWithLineNumbers) {
    TempDir dir;
    const std::string path = dir.Write("lectorix.ini",
                                       CrLf({"LastTab = 1",                              // 1
                                             "Address0 = " + kRst,                       // 2
                                             "Address1 = garbage",                       // 3
                                             "",                                         // 4
                                             "Address3 = King James ||| go kjv 1 x 1 0", // 5
                                             "Address4 = " + kKjv,                       // 6
                                             "Address2 =",                               // 7
                                             "SelTextColor = #00ff00"}));                // 8
    TErrorLog log;
    log.EchoToStandardError = false;
    TTabTable tabs(nullptr, nullptr);
    TSettings loaded;
    LoadSettings(loaded, path, 1024, 768, &log, "Zeile", &tabs);

    // The two damaged tabs are reported by line number, behind the word the caller passes in, here
    // "Zeile". The blank fourth line is counted, and the empty value of Address2 is no error.
    EXPECT_EQ(log.Lines(), StringList({"Error 0004: Ini file error(Zeile 3)",
                                       "Error 0004: Ini file error(Zeile 5)"}));
    const std::array<int, 10> lines{2, 3, 7, 5, 6, -1, -1, -1, -1, -1};
    EXPECT_EQ(loaded.AddressLine, lines);
    // Tabs 0 to 4 all count, although two are damaged and one is empty, so the good tab 4 keeps
    // its place.
    EXPECT_EQ(loaded.AddressCount, 5);
    EXPECT_EQ(tabs[0].SaveToString(), kRst);
    EXPECT_EQ(tabs[4].SaveToString(), kKjv);
    // Tabs 1 and 3 are damaged, tab 2 has an empty value and tab 5 has no key at all; all four end
    // up empty.
    for (int i : {1, 2, 3, 5})
        EXPECT_TRUE(tabs[i].IsEmpty());
    // A damaged tab costs nothing after it.
    EXPECT_EQ(loaded.SelTextColor, std::string("#00ff00"));
}

// A file without write permission is refused by both ways of writing it: each returns false and
// leaves the bytes as they were. A missing folder makes the save fail, too.
TEST(Settings, ReadOnlySettingsFileUntouched) {
    TempDir dir;
    const std::string path = dir.Write("lectorix.ini", "Kept = 1\r\n");
    MakeReadOnly(path);
    EXPECT_TRUE(IsReadOnlyFile(path));
    EXPECT_TRUE(!SaveSettings(Changed(), path, 1024, 768, false));
    TToolbarLayout layout;
    layout.name = "MainToolbar";
    EXPECT_TRUE(!AppendToolbarLayouts(path, {layout}));
    EXPECT_EQ(ReadAll(path), std::string("Kept = 1\r\n"));

    // A folder that does not exist cannot take the file.
    EXPECT_TRUE(!SaveSettings(Changed(), dir.Path() + "missing/lectorix.ini", 1024, 768, false));
}

// An entry is dropped when it begins with lower-case "file" and contains "***". A leading blank or
// a capital F keeps it, and no blank is needed behind the word, so "filex***" goes as well. A file
// entry without "***" stays.
TEST(Settings, HistoryKeptBetweenRuns) {
    struct Case {
        const char* Name;
        StringList history;
        StringList kept;
    };
    const Case cases[] = {
        {"search page dropped",
         StringList{"go kjv 1 1 1 0 $$$KJV Gen 1", "file c:\\res.htm ***rst $$$hits",
                    "file c:\\a.htm $$$ a.htm"},
         StringList{"go kjv 1 1 1 0 $$$KJV Gen 1", "file c:\\a.htm $$$ a.htm"}},
        {"*** outside a file command stays",
         StringList{"go kjv 1 1 1 0 $$$***", " file x ***", "File x ***"},
         StringList{"go kjv 1 1 1 0 $$$***", " file x ***", "File x ***"}},
        {"every entry a search page", StringList{"file ***", "filex***"}, StringList{}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const StringList& history = test.history;
        const StringList& kept = test.kept;
        EXPECT_EQ(HistoryToKeep(history), kept);

        TempDir dir;
        const std::string folder = Folder(dir) + "/";
        const TListsWritten written = SaveUserLists(folder, history, {}, {});
        // Empty lists are written too and count as successes, so all three flags must be set even
        // though only the history was given entries.
        EXPECT_TRUE(written.History && written.Bookmarks && written.Memos);
        EXPECT_EQ(ReadAll(dir.Path() + "lectorix_history.ini"), CrLfLines(kept));
    }
}

TEST(Settings, ListFilesRoundTrip) {
    TempDir dir;
    const std::string folder = Folder(dir) + "/";
    StringList history = {"go b 1 1 1 0 $$$two", "", "go a 1 1 1 0 $$$one"};
    StringList bookmarks = {"go a 2 2 2 0 $$$mark", "go a 1 1 1 0 $$$mark"};
    StringList memos = {"b $$$x", "\xc0 $$$cyrillic", "B $$$upper", "a $$$y", "b $$$x"};
    // History and bookmarks must come back in the order given, while the memos come back sorted;
    // equal memos are both kept.
    SaveUserLists(folder, history, bookmarks, memos);

    // The old entry shows that a load replaces the content of a list instead of adding to it.
    StringList h{"stale"}, b{"stale"}, m{"stale"};
    LoadUserLists(folder, h, b, m);
    EXPECT_EQ(h, history); // newest first, empty entries kept
    EXPECT_EQ(b, bookmarks);
    // Byte order: upper case before lower case, high bytes last.
    const StringList sorted = {"B $$$upper", "a $$$y", "b $$$x", "b $$$x", "\xc0 $$$cyrillic"};
    EXPECT_EQ(m, sorted);
    // The search works on the sorted list and must also find a prefix with a byte above 0x7F,
    // which is last only if bytes are compared as unsigned.
    EXPECT_EQ(FindByPrefix(m, "\xc0 $$$"), 4);

    TempDir empty;
    // Here the files do not exist; the lists, still filled from the load above, must be emptied
    // rather than left alone.
    LoadUserLists(Folder(empty) + "/", h, b, m);
    EXPECT_TRUE(h.empty() && b.empty() && m.empty());
}

TEST(Settings, ReadOnlyListFilesUntouched) {
    TempDir dir;
    const std::string folder = Folder(dir) + "/";
    const std::string bookmarks = dir.Write("lectorix_bookmarks.ini", "old mark\r\n");
    const std::string memos = dir.Write("lectorix_memos.ini", "old memo\r\n");
    MakeReadOnly(bookmarks);
    MakeReadOnly(memos);
    // Each list is written and reported by itself: the two locked files are refused, and the
    // history is still saved.
    const TListsWritten written = SaveUserLists(folder, {"go new"}, {"new mark"}, {"new memo"});
    EXPECT_TRUE(written.History);
    EXPECT_TRUE(!written.Bookmarks);
    EXPECT_TRUE(!written.Memos);
    EXPECT_EQ(ReadAll(dir.Path() + "lectorix_history.ini"), std::string("go new\r\n"));
    EXPECT_EQ(ReadAll(bookmarks), std::string("old mark\r\n"));
    EXPECT_EQ(ReadAll(memos), std::string("old memo\r\n"));
}

TEST(Settings, ModuleListWrittenEmpty) {
    TempDir dir;
    const std::string folder = Folder(dir) + "/";
    const std::string path = dir.Write("lectorix_list.ini", "[Old]\r\nPath = x\r\n");
    // Success means that the old content is gone and an empty file remains.
    EXPECT_TRUE(SaveModuleList(folder));
    EXPECT_EQ(ReadAll(path), std::string());

    // The file gets content again before it is locked; otherwise a wrongly emptied file would look
    // the same as an untouched one.
    dir.Write("lectorix_list.ini", "[Old]\r\n");
    MakeReadOnly(path);
    EXPECT_TRUE(!SaveModuleList(folder));
    EXPECT_EQ(ReadAll(path), std::string("[Old]\r\n"));
}

// The user name becomes a single folder name: colon and slash turn into blanks, and runs of blanks
// shrink to one, so "dom:anna/x" gives "dom anna x". If nothing but blanks is left, as with "//",
// the folder is "default". Bytes above 0x7F stay unchanged, and the result ends in a slash.
TEST(Settings, UserFolder) {
    struct Case {
        const char* Name;
        std::string user;
        std::string folder;
    };
    const Case cases[] = {
        {"plain", std::string("anna"), std::string("users/anna/")},
        {"colon and slash become blanks", std::string("dom:anna/x"),
         std::string("users/dom anna x/")},
        {"doubled blanks collapse", std::string("a::b"), std::string("users/a b/")},
        {"nothing left", std::string("//"), std::string("users/default/")},
        {"8-bit name", std::string("\xc0\xed\xed\xe0"), std::string("users/\xc0\xed\xed\xe0/")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& user = test.user;
        const std::string& folder = test.folder;
        TempDir dir;
        const std::string program = Folder(dir) + "/";
        EXPECT_TRUE(std::filesystem::create_directory(
            program + "users")); // a program folder that keeps its users' data
        const std::string expected = program + folder;
        EXPECT_EQ(UserFolderFor(program, user), expected);
        struct stat info {};
        EXPECT_TRUE(stat(expected.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
        // An existing folder is used again.
        EXPECT_EQ(UserFolderFor(program, user), expected);
        std::filesystem::remove_all(program + "users");
    }
}

// Whoever runs the test: the permission bits decide, also for the superuser.
TEST(Settings, UserFolderChoice) {
    struct Case {
        const char* Name;
        std::string how;
        bool fallback;
    };
    const Case cases[] = {
        {"program folder under a file", "file", true},
        {"read-only program folder", "read-only program", true},
        {"read-only user folder is still the user's", "read-only user", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const std::string& how = test.how;
        const bool& fallback = test.fallback;
        TempDir dir;
        TempDir data;
        const char* oldValue = std::getenv("XDG_DATA_HOME");
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv.
        const std::string oldData = oldValue ? oldValue : "";
        setenv("XDG_DATA_HOME", Folder(data).c_str(), 1);
        const std::string locked =
            how == "read-only user" ? dir.Path() + "users/anna" : Folder(dir);
        // Declared after the two TempDirs, so it runs before they are destroyed; a locked folder
        // could otherwise not be cleared. It also puts the environment variable back for the tests
        // that follow.
        const TAtEnd restore([&] {
            chmod(locked.c_str(), 0755);
            if (oldData.empty())
                unsetenv("XDG_DATA_HOME");
            else
                setenv("XDG_DATA_HOME", oldData.c_str(), 1);
        });

        std::string program = Folder(dir) + "/";
        // The program path now leads through a regular file, so no folder can be made below it
        // whatever the permissions are.
        if (how == "file")
            program = dir.Write("program", "not a folder") + "/";
        // The folder has to exist before it is locked, since this case is about a user folder
        // found in read-only state.
        if (how == "read-only user") {
            EXPECT_TRUE(std::filesystem::create_directories(locked));
        }
        if (how != "file")
            MakeReadOnlyFolder(locked);

        const std::string expected =
            fallback ? Folder(data) + "/lectorix/anna/" : Folder(dir) + "/users/anna/";
        EXPECT_EQ(UserFolderFor(program, "anna"), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
        // Ties both facts together: the fallback folder can be written to, while the existing user
        // folder is returned although it cannot.
        EXPECT_EQ(IsWritableFolder(expected), fallback);
        if (how == "read-only program") {
            // A refused program folder must not gain a half-made "users" folder on the way to the
            // fallback.
            EXPECT_FALSE(std::filesystem::exists(dir.Path() + "users"));
        }
    }
}

TEST(Settings, FailedWriteKeepsTheOldFileAndIsReported) {
    TempDir dir;
    const std::string folder = Folder(dir) + "/";
    const std::string old = "go old 1 1 1 0 $$$old\r\n";
    const std::string history = dir.Write("lectorix_history.ini", old);
    // A file size limit stands in for a full disk.
    StringList big(1000, "go kjv 1 1 1 0 $$$KJV Genesis 1:1 and some more text");
    TErrorLog log;
    log.EchoToStandardError = false;
    TListsWritten written;
    {
        // Each of the 1000 history lines takes 54 bytes with its CR LF, about 54000 in all, so the
        // history hits the limit while the bookmarks stay far below it. The inner block ends the
        // limit before the checks run.
        const FileSizeLimit limit(4096);
        written = SaveUserLists(folder, big, {"mark"}, {}, &log);
    }
    EXPECT_TRUE(!written.History);
    EXPECT_TRUE(written.Bookmarks);
    EXPECT_EQ(ReadAll(history), old);
    // Hidden names are included, so a partly written temporary file with a leading dot would show
    // up. The memo file exists because an empty list is written as well.
    EXPECT_EQ(FileNames(Folder(dir), true),
              (StringList{"lectorix_bookmarks.ini", "lectorix_history.ini", "lectorix_memos.ini"}));
    EXPECT_EQ(log.Lines().size(), size_t(1));
    // Only the beginning is compared, as the text behind the path and colon is the cause of the
    // failure and may differ between systems.
    EXPECT_TRUE(log.Lines().front().starts_with(
        "Error 0016: The new content could not be written; the old file is "
        "kept(" +
        history + ": "));
}

// The file itself keeps its write permission and only its folder is locked, yet it must not be
// replaced. SaveUserFile answers Kept both for the existing file and for a new one, and
// SaveSettings returns false.
TEST(Settings, ReadOnlyFolderKeepsItsFiles) {
    TempDir dir;
    const std::string settings = dir.Write("lectorix.ini", "Kept = 1\r\n");
    MakeReadOnlyFolder(Folder(dir));
    // Runs before `dir` is destroyed, so that the TempDir can remove its files again.
    const TAtEnd restore([&] { chmod(dir.Path().c_str(), 0755); });
    TErrorLog log;
    EXPECT_EQ(SaveUserFile(settings, {"New = 1"}, &log), TUserFileSave::Kept);
    EXPECT_EQ(SaveUserFile(dir.Path() + "bibles_checked.ini", {"A*"}, &log), TUserFileSave::Kept);
    EXPECT_TRUE(!SaveSettings(Changed(), settings, 1024, 768, false, &log));
    EXPECT_EQ(ReadAll(settings), std::string("Kept = 1\r\n"));
    EXPECT_EQ(FileNames(Folder(dir), true), StringList{"lectorix.ini"});
    EXPECT_TRUE(log.Lines().empty()); // kept on purpose, not a failure
}

TEST(Settings, ToolbarLayouts) {
    TempDir dir;
    const std::string path = dir.Path() + "lectorix.ini";
    EXPECT_TRUE(SaveSettings(Changed(), path, 1024, 768, false));
    const std::vector<TToolbarLayout> layouts = {
        {"MainToolbar", true, "TopDock", "TopDock", 0, 1, 10, 20},
        {"SearchToolbar", false, "", "LeftDock", 2, 3, -40, 50},
    };
    EXPECT_TRUE(AppendToolbarLayouts(path, layouts));
    // The sections go behind the settings, whose bytes must not change.
    EXPECT_TRUE(ReadAll(path).starts_with(ChangedFile()));
    EXPECT_TRUE(ReadAll(path).ends_with(
        CrLf({"[SearchToolbar]", "Rev = 2000", "Visible = 0", "DockedTo = ", "LastDock = LeftDock",
              "DockRow = 2", "DockPos = 3", "FloatLeft = -40", "FloatTop = 50"})));

    TErrorLog log;
    log.EchoToStandardError = false;
    // A name without a section is passed over without a log line, so the result holds just the two
    // toolbars that were written, in the order asked for.
    EXPECT_TRUE(ReadToolbarLayouts(path, {"MainToolbar", "MissingToolbar", "SearchToolbar"},
                                   &log) == layouts);
    EXPECT_TRUE(log.Lines().empty());

    // Writing again replaces the sections instead of adding more.
    std::vector<TToolbarLayout> moved = layouts;
    moved[0].dockRow = 5;
    EXPECT_TRUE(AppendToolbarLayouts(path, moved));
    EXPECT_TRUE(ReadToolbarLayouts(path, {"MainToolbar", "SearchToolbar"}, &log) == moved);
    const std::string written = ReadAll(path);
    // The first and the last occurrence being the same means there is no second section. Both
    // searches would also agree if the name were missing, which the next check rules out.
    EXPECT_EQ(written.find("[MainToolbar]"), written.rfind("[MainToolbar]"));
    EXPECT_NE(written.find("[MainToolbar]"), std::string::npos);

    // The settings keys read the same with the sections behind them.
    TSettings loaded;
    // The file with sections and a plain one are loaded for the same screen size, so any
    // difference could only come from the sections.
    LoadSettings(loaded, path, 25600, 218400, nullptr, "Line");
    TSettings plain;
    EXPECT_TRUE(SaveSettings(Changed(), dir.Path() + "plain.ini", 1024, 768, false));
    LoadSettings(plain, dir.Path() + "plain.ini", 25600, 218400, nullptr, "Line");
    EXPECT_TRUE(loaded == plain);
}

// A section with another Rev, here 1999, is passed over without an error. First is accepted
// although it has no DockRow, so missing keys are allowed, but a damaged number such as "two"
// rejects its section.
TEST(Settings, ToolbarLayoutErrors) {
    TempDir dir;
    const std::string path = dir.Write(
        "lectorix.ini", CrLf({"[OldToolbar]", "Rev = 1999", "Visible = 0", "[First]", "Rev = 2000",
                              "Visible = 0", "DockedTo = Middle", "LastDock = RightDock", "[Bad]",
                              "Rev = 2000", "DockRow = two", "[Last]", "Rev = 2000"}));
    TErrorLog log;
    log.EchoToStandardError = false;
    const std::vector<TToolbarLayout> layouts =
        ReadToolbarLayouts(path, {"OldToolbar", "First", "Bad", "Last"}, &log);
    EXPECT_EQ(layouts.size(), std::size_t(1));
    EXPECT_EQ(layouts[0].name, std::string("First"));
    EXPECT_TRUE(!layouts[0].visible);
    // A side the window does not have is read as the top, as it is placed.
    EXPECT_EQ(layouts[0].dockedTo, std::string("TopDock"));
    EXPECT_EQ(layouts[0].lastDock, std::string("RightDock"));
    // The single line names the file, not the key or the section, and OldToolbar adds none of its
    // own.
    EXPECT_EQ(log.Lines(), StringList{"Error 0004: Ini file error(" + path + ")"});
}

#include "file_size_limit.h"
#include "test_support.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/files.h"
#include "text/utf8_case.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(CodePage, CyrillicCaseInWindows1251) {
    EXPECT_EQ(AnsiLowerCase(Cp1251("БЫТИЕ Ёж Abc")), Cp1251("бытие ёж abc"));
    EXPECT_EQ(AnsiUpperCase(Cp1251("бытие ёж abc")), Cp1251("БЫТИЕ ЁЖ ABC"));
    EXPECT_TRUE(AnsiSameText(Cp1251("Быт."), Cp1251("бЫТ.")));
    EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
}

TEST(CodePage, ConversionRoundTripsAndMarksWhatDoesNotFit) {
    EXPECT_EQ(ToUtf8(Cp1251("Иоанн 3:16"), 1251), std::string("Иоанн 3:16"));
    EXPECT_EQ(ToUtf8(FromUtf8("Genèse œuvre", 1252), 1252), std::string("Genèse œuvre"));
    EXPECT_EQ(FromUtf8("αβ", 1252), "??");
    EXPECT_EQ(ToUtf8("\x98", 1251), std::string("\uFFFD")); // undefined in 1251
    EXPECT_EQ(UpperCase("\xE9", 1252), "\xC9");             // é -> É
    EXPECT_EQ(CodePageOfCharset(204), 1251);
    EXPECT_EQ(CodePageOfCharset(177), 1255);
    EXPECT_EQ(CodePageOfCharset(999), 1252);
}

TEST(Convert, StrToIntAcceptsWhatFilesWriteAndRejectsTheRest) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt(" -7"), -7);
    EXPECT_EQ(StrToInt("+2147483647"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    for (const char* bad : {"", " ", "12a", "2147483648", "1 ", "-", "x"}) {
        EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
    }
    try {
        StrToInt("abc");
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

// Formats from language files fill in one text and never read arguments that
// are not there; a format without a place keeps the text at its end.
TEST(Convert, FormatTextFillsTheFirstPlaceOnly) {
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"File not found: %s", "File not found: X"},
        {"%s and %s", "X and %s"},
        {"100%% of %s", "100% of X"},
        {"%d %n %x %", "%d %n %x % X"},
        {"50%% done", "50% done X"},
        {"no place", "no place X"},
        {"", "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatText(c.format, "X"), c.expected) << c.format;
}

TEST(Files, SplitLinesHandlesEveryLineEnd) {
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (StringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), (StringList{"a"}));
    EXPECT_EQ(SplitLines("a\r\n\r\n"), (StringList{"a", ""}));
    EXPECT_EQ(SplitLines("\n\n"), (StringList{"", ""}));
    EXPECT_TRUE(SplitLines("").empty());
}

// The string read into holds the file and nothing else, whatever it held
// before; a file whose size the system does not tell is read whole.
TEST(Files, ReadFileBytesGivesExactlyTheFile) {
    TempDir dir;
    const std::string big(200000, 'b');
    struct {
        std::string before, content;
    } cases[] = {
        {"", "short"}, {std::string(1000, 'x'), "short"}, {"xy", big},
        {big, ""},     {"", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        const std::string path = dir.Write("f.txt", c.content);
        std::string bytes = c.before;
        ASSERT_TRUE(ReadFileBytes(path, bytes));
        EXPECT_EQ(bytes, c.content) << c.before.size() << " " << c.content.size();
    }
    std::string status;
    ASSERT_TRUE(ReadFileBytes("/proc/self/status", status));
    EXPECT_NE(status.find("Name:"), std::string::npos);
    EXPECT_EQ(status.back(), '\n');
}

TEST(Files, NamesThatDifferOnlyInCaseAreFound) {
    TempDir dir;
    dir.Write("Mod/01_Gen.htm", "x");
    dir.Write("Mod/Sub Dir/File.TXT", "y");
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(dir.Path() + "mod/01_gen.htm", bytes));
    EXPECT_EQ(bytes, "x");
    EXPECT_TRUE(ReadFileBytes(dir.Path() + "MOD\\sub dir\\file.txt", bytes));
    EXPECT_EQ(bytes, "y");
    EXPECT_FALSE(FileExists(dir.Path() + "mod/02_exo.htm"));
    EXPECT_TRUE(DirectoryExists(dir.Path() + "MOD"));
    // A new file in a folder named in another case lands in the existing folder.
    EXPECT_TRUE(WriteLines(dir.Path() + "MOD/new.ini", {"k = v"}));
    StringList lines;
    EXPECT_TRUE(ReadLines(dir.Path() + "Mod/NEW.INI", lines));
    EXPECT_EQ(lines, (StringList{"k = v"}));
    EXPECT_FALSE(ReadLines(dir.Path() + "Mod", lines)); // a folder is not a file
}

TEST(Files, FolderNamesOutsideAsciiAreFoundInAnyCase) {
    TempDir dir;
    dir.Write("Синодальный/Lectorix.INI", "x");
    dir.Write("Ÿ_Éditions/01_Genèse.HTM", "y");
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(dir.Path() + "синодальный/lectorix.ini", bytes));
    EXPECT_EQ(bytes, "x");
    EXPECT_EQ(ResolvePath(dir.Path() + "СИНОДАЛЬНЫЙ/lectorix.ini"),
              dir.Path() + "Синодальный/Lectorix.INI");
    EXPECT_TRUE(FileExists(dir.Path() + "ÿ_éditions\\01_GENÈSE.htm"));
    // Letters that differ are still different names.
    EXPECT_FALSE(FileExists(dir.Path() + "синодальныи/lectorix.ini"));
}

TEST(Utf8Case, LowerCaseKeepsWhatIsNotWellFormedUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"RST_Strong", "rst_strong"},
        {"Синодальный", "синодальный"},
        {"ÉCOLE Ÿ ΣΟΦΙΑ", "école ÿ σοφια"},
        {"ЁЖ日本", "ёж日本"},
        {"\xC0\xAF", "\xC0\xAF"},                         // overlong: kept byte for byte
        {"A\xD0", "a\xD0"},                               // cut short at the end
        {"\xC4\xC0\xCD\xC8\xCB", "\xC4\xC0\xCD\xC8\xCB"}, // Windows-1251 bytes stay
        {"\xED\xA0\x80Z", "\xED\xA0\x80z"},               // a surrogate is not a letter
    };
    for (const auto& [text, lowered] : cases)
        EXPECT_EQ(Utf8LowerCase(text), lowered) << text;
    EXPECT_TRUE(Utf8SameText("Синодальный", "СИНОДАЛЬНЫЙ"));
    // Windows-1251 case pairs among the UTF-8 bytes are not letters of the name:
    // "с" (D1 81) and "у" (D1 83) differ.
    EXPECT_FALSE(Utf8SameText("сила", "уила"));
    EXPECT_LT(Utf8CompareText("abc", "ABD"), 0);
}

TEST(Files, WriteLinesReplacesTheFileWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    TempDir dir;
    const std::string file = dir.Write("list.ini", "old\r\n");
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(symlink("list.ini", (dir.Path() + "link.ini").c_str()), 0);
    auto read = [](const std::string& path) {
        std::string bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    };
    auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };

    // Through a link: the link stays, its target takes the content and keeps its mode.
    EXPECT_TRUE(WriteLines(dir.Path() + "link.ini", {"a", "b"}));
    EXPECT_EQ(read(file), "a\r\nb\r\n");
    EXPECT_TRUE(fs::is_symlink(dir.Path() + "link.ini"));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A write that fails half-way keeps the old content and leaves nothing behind.
    std::string error;
    {
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(WriteLines(file, StringList(1000, std::string(50, 'x')), &error));
    }
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_EQ(read(file), "a\r\nb\r\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"link.ini", "list.ini"}));

    EXPECT_FALSE(WriteLines(dir.Path() + "missing/new.ini", {"a"}, &error));
    EXPECT_EQ(error, std::strerror(ENOENT));
    EXPECT_FALSE(WriteLines(dir.Path(), {"a"}, &error)); // a folder is not replaced
    EXPECT_TRUE(fs::is_directory(dir.Path()));
}

TEST(Files, TemporaryFilesOfProcessesThatAreGoneAreRemoved) {
    namespace fs = std::filesystem;
    // A process that has ended and been waited for: its id names no process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(getpid());
    TempDir dir;
    const std::vector<std::string> stale = {
        "." + std::string("lectorix.ini.tmp") + dead + "-0",
        ".lectorix_bookmarks.ini.tmp" + dead + "-17",
        ".lectorix.ini.tmp" + self + "-3", // this process writes nothing yet
    };
    const std::vector<std::string> kept = {
        ".lectorix.ini.tmp1-0", // pid 1 runs
        ".lectorix.ini.tmp" + dead + "-x",
        ".lectorix.ini.tmp" + dead,
        "lectorix.ini.tmp" + dead + "-0", // not hidden: not a name of ours
        ".tmp" + dead + "-0",
        "lectorix.ini",
    };
    for (const auto& name : stale)
        dir.Write(name, "partial");
    for (const auto& name : kept)
        dir.Write(name, "keep");
    fs::create_directory(dir.Path() + ".folder.tmp" + dead + "-1");

    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path()), 3);
    for (const auto& name : stale)
        EXPECT_FALSE(fs::exists(dir.Path() + name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(fs::exists(dir.Path() + name)) << name;
    EXPECT_TRUE(fs::is_directory(dir.Path() + ".folder.tmp" + dead + "-1"));
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path() + "missing"), 0);

    // The names the writer gives are the ones removed.
    EXPECT_EQ(TemporaryFileOwner(".lectorix_memos.ini.tmp" + self + "-12"), getpid());
    EXPECT_EQ(TemporaryFileOwner(".a.tmp99999999999-1"), 0);
}

// Files a module, a page or a SWORD folder names that are no plain files of
// their own: devices, named pipes, huge sparse files, paths and links that lead
// out of the module's folder.
#include "install/module_installer.h"
#include "install/sword_modules.h"
#include "module/bible.h"
#include "test_support.h"
#include "text/errors.h"
#include "text/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Collects the lines of the file log while it lives.
class LogCapture {
public:
    // SetFileLog hands back the sink that was set before, and the destructor restores it. The sink
    // holds `this`, so captures that overlap must end in the reverse order of their making.
    LogCapture() {
        old_ = SetFileLog([this](const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { SetFileLog(old_); }
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Has(std::string_view part) const {
        for (const std::string& line : lines_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    TFileLog old_;
    std::vector<std::string> lines_;
};

// A sparse file of `size` bytes: no disc space, every byte a zero.
std::string MakeSparse(const TempDir& dir, const std::string& name, std::uint64_t size) {
    // The file has to exist before resize_file can stretch it, hence the empty write first.
    const std::string path = dir.Write(name, "");
    fs::resize_file(path, size);
    return path;
}

// Opening a pipe for reading normally waits for a writer, and none comes here, so code that opens
// it like a plain file hangs the test instead of failing it. Unlike MakeLink, this makes no parent
// folders: the folder in `name` must exist already.
std::string MakeFifo(const TempDir& dir, const std::string& name) {
    const std::string path = dir.Path() + name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

// The target is stored as given, so a relative one counts from the link's own folder: "01.htm" in
// mod/in.htm means mod/01.htm.
std::string MakeLink(const TempDir& dir, const std::string& name, const std::string& target) {
    const std::string path = dir.Path() + name;
    fs::create_directories(fs::path(path).parent_path());
    fs::create_symlink(target, path);
    return path;
}

// One chapter heading and one verse, in the signs that the descriptor of the book test below
// declares.
const std::string kBook = CrLf({"<h4>1</h4>", "<p>1 In the beginning"});

} // namespace

TEST(BoundedReads, OnlyRegularFilesWithinTheLimitAreRead) {
    TempDir dir;
    // The limit is inclusive: 1000 bytes are read, 1001 are refused.
    const TReadLimit small{"test file", 1000};
    // A refusal for kind or size is logged, while a folder or a missing file fails without a line.
    // The rows make their files as the table is built, the folder row by a comma expression that
    // creates it and then yields its path.
    struct {
        std::string what, path;
        bool read;
        std::string logged; // part of the logged line; empty: none
    } cases[] = {
        {"regular", dir.Write("plain.htm", "<p>text"), true, ""},
        {"at the limit", dir.Write("full.htm", std::string(1000, 'x')), true, ""},
        {"over the limit", dir.Write("big.htm", std::string(1001, 'x')), false,
         "larger than 1000 bytes, the most a test file may have"},
        {"sparse", MakeSparse(dir, "sparse.idx", 1ull << 40), false, "larger than"},
        {"named pipe", MakeFifo(dir, "pipe.htm"), false, "not a regular file"},
        {"link to /dev/zero", MakeLink(dir, "zero.htm", "/dev/zero"), false, "not a regular file"},
        {"folder", (fs::create_directory(dir.Path() + "sub"), dir.Path() + "sub"), false, ""},
        {"missing", dir.Path() + "none.htm", false, ""},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the count of one line below belongs to this read alone.
        LogCapture log;
        // Old contents must be gone after a failed read, or a caller could take them for the
        // file's.
        std::string bytes = "left over";
        EXPECT_EQ(ReadFileBytes(c.path, bytes, small), c.read) << c.what;
        if (!c.read) {
            EXPECT_TRUE(bytes.empty()) << c.what;
        }
        if (c.logged.empty()) {
            EXPECT_TRUE(log.Lines().empty()) << c.what;
        } else {
            ASSERT_EQ(log.Lines().size(), 1u) << c.what;
            EXPECT_TRUE(log.Has(c.logged)) << c.what << ": " << log.Lines()[0];
            EXPECT_TRUE(log.Has(ExtractFileName(c.path))) << c.what;
        }
    }
    // The limits of the kinds of file leave room for the largest real ones.
    std::string bytes;
    EXPECT_TRUE(
        ReadFileBytes(std::string(LECTORIX_SOURCE_DIR) + "/library/Commentaries/tdavid/19_psa.htm",
                      bytes, read_limits::BookFile));
    LogCapture log;
    StringList lines = {"old"};
    EXPECT_FALSE(ReadLines(dir.Path() + "pipe.htm", lines));
    EXPECT_TRUE(lines.empty());
    // Besides giving null, the call has to return at once on a pipe that has no writer.
    EXPECT_EQ(OpenRegularFile(dir.Path() + "pipe.htm"), nullptr);
    EXPECT_EQ(OpenRegularFile(dir.Path() + "zero.htm"), nullptr);
    std::FILE* plain = OpenRegularFile(dir.Path() + "plain.htm");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
}

// The first two checks judge the name alone, with a backslash parting folders like a slash. Only a
// whole ".." part climbs, so "..kjv" passes, while "./x.htm" is refused although it would stay
// inside. IsInsideFolder, tested after them, goes by where the links on disc lead.
TEST(ModuleFiles, PathsThatStayInsideTheirFolder) {
    struct {
        std::string name;
        bool relativeInside, plainName;
    } cases[] = {
        {"01_gen.htm", true, true},
        {"books\\01_gen.htm", true, false},
        {"books/01.htm", true, false},
        {"../passwd", false, false},
        {"a/../../b", false, false},
        {"..\\..\\etc", false, false},
        {"/etc/passwd", false, false},
        {"\\etc\\passwd", false, false},
        {"C:\\books\\x.htm", false, false},
        {"./x.htm", false, false},
        {"..", false, false},
        {"", false, false},
        {"kjv", true, true},
        {"..kjv", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRelativeInside(c.name), c.relativeInside) << c.name;
        EXPECT_EQ(IsPlainName(c.name), c.plainName) << c.name;
    }

    TempDir dir;
    const std::string folder = dir.Path() + "mod/";
    dir.Write("mod/01.htm", "x");
    dir.Write("other/secret.htm", "x");
    MakeLink(dir, "mod/out.htm", dir.Path() + "other/secret.htm");
    MakeLink(dir, "mod/in.htm", "01.htm");
    MakeLink(dir, "linked", folder); // a module folder that is itself a link
    EXPECT_TRUE(IsInsideFolder(folder, folder + "01.htm"));
    // The file need not exist yet, nor its folder.
    EXPECT_TRUE(IsInsideFolder(folder, folder + "sub/new.htm"));
    EXPECT_TRUE(IsInsideFolder(folder, folder + "in.htm"));
    // The folder is reached through a link here, with and without the closing slash. Both sides
    // have to be resolved alike, or a linked module would seem to lie outside itself.
    EXPECT_TRUE(IsInsideFolder(dir.Path() + "linked/", dir.Path() + "linked/01.htm"));
    EXPECT_TRUE(IsInsideFolder(dir.Path() + "linked", dir.Path() + "linked/01.htm"));
    // By its name this path lies in the folder; only following the link shows that it does not.
    EXPECT_FALSE(IsInsideFolder(folder, folder + "out.htm"));
    EXPECT_FALSE(IsInsideFolder(folder, folder + "../other/secret.htm"));
    // "mo" is the beginning of "mod" as text but not its parent folder, so comparing bare prefixes
    // would wrongly accept it.
    EXPECT_FALSE(IsInsideFolder(dir.Path() + "mo", folder + "01.htm"));
    EXPECT_FALSE(IsInsideFolder("", folder + "01.htm"));
}

TEST(ModuleFiles, BookFilesOutsideTheModuleAreNotRead) {
    TempDir dir;
    // The outside file has the same contents as the good book, so only its place can be the reason
    // for refusing it.
    dir.Write("secret.htm", kBook);
    dir.Write("mod/01_one.htm", kBook);
    MakeLink(dir, "mod/02_link.htm", dir.Path() + "secret.htm");
    MakeLink(dir, "mod/03_zero.htm", "/dev/zero");
    MakeFifo(dir, "mod/04_pipe.htm");
    // BookQty, the seven PathName entries and the loop bound below must change together. Book 1 is
    // the one plain file inside the module, 2 to 4 have harmless names that lead to a link, a
    // device and a pipe, and 5 to 7 leave the folder by the path itself.
    const std::string descriptor = dir.Write(
        "mod/lectorix.ini",
        CrLf({"BibleName = Test", "ChapterSign = <h4>", "VerseSign = <p>", "BookQty = 7",
              "PathName = 01_one.htm", "ChapterQty = 1", "PathName = 02_link.htm", "ChapterQty = 1",
              "PathName = 03_zero.htm", "ChapterQty = 1", "PathName = 04_pipe.htm",
              "ChapterQty = 1", "PathName = ../secret.htm", "ChapterQty = 1",
              "PathName = " + dir.Path() + "secret.htm", "ChapterQty = 1",
              "PathName = ..\\..\\..\\..\\..\\..\\..\\..\\dev\\zero", "ChapterQty = 1"}));
    TBible bible;
    bible.LoadIniFile(descriptor);
    LogCapture log;
    EXPECT_NO_THROW(bible.OpenChapter(1, 1));
    for (int book = 2; book <= 7; ++book) {
        EXPECT_THROW(bible.OpenChapter(book, 1), EFileError) << book;
        // Book 1 was opened just before, so an empty list also shows that a failed opening leaves
        // no verses of the earlier chapter behind.
        EXPECT_TRUE(bible.Verses.empty()) << book;
    }
    // For paths that leave the folder by name, no file path is given out at all.
    EXPECT_TRUE(bible.BookFilePath(5).empty());
    EXPECT_TRUE(bible.BookFilePath(6).empty());
    EXPECT_TRUE(bible.BookFilePath(7).empty());
}

TEST(SwordFolders, ConfigurationsAndIndexesThatAreNoPlainFiles) {
    TempDir sword;
    MakeSwordModule(sword.Path(), "Tiny");
    MakeSwordModule(sword.Path(), "Huge");
    MakeLink(sword, "mods.d/zero.conf", "/dev/zero");
    MakeFifo(sword, "mods.d/pipe.conf");
    // The index of one module becomes a sparse file far over the limit.
    std::string index;
    // Both modules have an nt.vss, so the folder part "huge" picks the right one. It is in lower
    // case, unlike the module's name.
    for (const auto& entry : fs::recursive_directory_iterator(sword.Path() + "modules"))
        if (entry.path().filename() == "nt.vss" &&
            entry.path().string().find("huge") != std::string::npos)
            index = entry.path().string();
    ASSERT_FALSE(index.empty());
    // One byte over the limit is enough to have the index refused by its size.
    fs::resize_file(index, read_limits::Index.Bytes + 1);

    LogCapture log;
    const std::vector<TSwordModule> modules = ListSwordModules({sword.Path()});
    // A module whose index is refused stays in the list with its Problem set, while the two odd
    // configurations give no entry, only a log line. The order is by name: Huge comes first though
    // Tiny was made first.
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].Name, "Huge");
    EXPECT_NE(modules[0].Problem.find("nt.vss"), std::string::npos) << modules[0].Problem;
    EXPECT_EQ(modules[1].Name, "Tiny");
    EXPECT_EQ(modules[1].Problem, "");
    EXPECT_TRUE(log.Has("zero.conf: not read, it is not a regular file"));
    EXPECT_TRUE(log.Has("pipe.conf: not read, it is not a regular file"));
    EXPECT_TRUE(log.Has("nt.vss: not read, it is larger than"));

    // The converter reads the configurations of the folder as well.
    TempDir target;
    TInstallOptions options;
    options.Converter = std::string(LECTORIX_SOURCE_DIR) + "/src/install/sword_import.py";
    TModuleFolder folder(target.Path());
    // Only Tiny, the module without a problem, is installed. The device link and the pipe are
    // still in mods.d, so the converter has to get past them to finish.
    const auto outcomes = folder.Install({modules[1]}, options);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].Done) << outcomes[0].Message;
}

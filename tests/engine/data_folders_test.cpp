#include "text/data_folders.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A module of the smallest kind the program lists.
void WriteModule(const TempDir& dir, const std::string& folder) {
    dir.Write(folder + "/lectorix.ini", "BibleName = Test\r\n");
}

} // namespace

TEST(DataFolders, ProgramDataIsALanguageFileOrAModule) {
    TempDir dir;
    EXPECT_FALSE(HoldsProgramData(dir.Path()));
    EXPECT_FALSE(HoldsProgramData(dir.Path() + "missing/"));
    EXPECT_FALSE(HoldsProgramData(""));
    dir.Write("bin/lectorix", "program");
    dir.Write("users/anna/lectorix.ini", "LastLanguageFile = English\r\n");
    dir.Write("notes.lng/x", ""); // a folder named like a language file
    EXPECT_FALSE(HoldsProgramData(dir.Path()));
    EXPECT_FALSE(HoldsProgramData(dir.Path() + "bin"));

    TempDir language;
    language.Write("english.lng", "LanguageCode = en\r\n");
    EXPECT_TRUE(HoldsProgramData(language.Path()));
    TempDir module;
    WriteModule(module, "kjv");
    EXPECT_TRUE(HoldsProgramData(module.Path()));
}

TEST(DataFolders, DataDirsFollowTheBaseDirectoryRules) {
    const StringList defaults{"/usr/local/share/", "/usr/share/"};
    EXPECT_EQ(DataDirs(nullptr), defaults);
    EXPECT_EQ(DataDirs(""), defaults);
    EXPECT_EQ(DataDirs("relative:also/relative"), defaults);
    EXPECT_EQ(DataDirs("/opt/share:relative::/usr/share/"),
              (StringList{"/opt/share/", "/usr/share/"}));
}

// The places a program folder is looked for, in their order, and what each of
// the usual layouts finds.
TEST(DataFolders, ProgramFolderChoice) {
    TempDir root;
    const std::string r = root.Path();
    // A build folder: the programs and the library linked in beside them.
    root.Write("build/lectorix", "");
    WriteModule(root, "build/kjv");
    // An install prefix: PREFIX/bin and PREFIX/share/lectorix.
    root.Write("prefix/bin/lectorix", "");
    root.Write("prefix/share/lectorix/english.lng", "LanguageCode = en\r\n");
    // A system data folder of $XDG_DATA_DIRS, and one without the program.
    root.Write("system/lectorix/russian.lng", "LanguageCode = ru\r\n");
    root.Write("other/lectorix-notes/x", "");
    // The programs alone, nothing of their data anywhere near.
    root.Write("bare/bin/lectorix", "");
    const StringList dataDirs{r + "other/", r + "system/"};

    EXPECT_EQ(ChooseProgramFolder("", "", r + "build", dataDirs), r + "build/");
    EXPECT_EQ(ChooseProgramFolder("", "", r + "prefix/bin/", dataDirs),
              r + "prefix/share/lectorix/");
    EXPECT_EQ(ChooseProgramFolder("", "", r + "bare/bin", dataDirs), r + "system/lectorix/");
    EXPECT_EQ(ChooseProgramFolder("", "", r + "bare/bin", {r + "other/"}), r + "bare/bin/");
    EXPECT_EQ(ChooseProgramFolder("", "", r + "bare/bin", {}), r + "bare/bin/");

    // The option, then the environment, whatever they hold.
    EXPECT_EQ(ChooseProgramFolder("/given", "/environment", r + "build", dataDirs), "/given/");
    EXPECT_EQ(ChooseProgramFolder("", "/environment", r + "prefix/bin", dataDirs), "/environment/");
    EXPECT_EQ(ChooseProgramFolder("relative/lib", "", r + "build", dataDirs), "relative/lib/");
}

// A moved prefix is found from where the executable is now.
TEST(DataFolders, MovedPrefix) {
    TempDir root;
    root.Write("old/share/lectorix/english.lng", "LanguageCode = en\r\n");
    root.Write("old/bin/lectorix", "");
    fs::rename(root.Path() + "old", root.Path() + "new");
    EXPECT_EQ(ChooseProgramFolder("", "", root.Path() + "new/bin", {}),
              root.Path() + "new/share/lectorix/");
}

// Which program folders keep their users' data and which leave it to the
// user's own data folder.
TEST(DataFolders, UserFolderPlace) {
    struct Case {
        const char* name;
        std::vector<const char*> files; // made in the program folder
        bool inProgramFolder;
    };
    const std::vector<Case> cases = {
        {"a fresh build folder", {"CMakeCache.txt", "kjv/lectorix.ini"}, false},
        {"an install prefix", {"english.lng"}, false},
        {"a build folder with another user's data",
         {"CMakeCache.txt", "users/bob/lectorix.ini"},
         false},
        {"a build folder with this user's data (read where it is)",
         {"CMakeCache.txt", "users/anna/lectorix.ini"},
         true},
        {"a copy of the program that keeps its users' data", {"english.lng", "users/bob/x"}, true},
        {"an empty users folder set up for it", {"english.lng", "users/"}, true},
        {"a file named users is no folder", {"english.lng", "users"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir program;
        for (const char* file : c.files) {
            const std::string name = file;
            if (name.back() == '/')
                fs::create_directories(program.Path() + name);
            else
                program.Write(name, "x");
        }
        EXPECT_EQ(UserFolderInProgramFolder(program.Path(), "anna"), c.inProgramFolder);
    }
}

TEST(DataFolders, UserDataHomeAndTheProposedModuleFolder) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedData = oldData ? oldData : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/reader", 1);
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(UserDataHome(), "/data/");
    EXPECT_EQ(ProposedModuleFolder(), "/data/lectorix/modules/");
    setenv("XDG_DATA_HOME", "relative/data", 1); // not allowed by the rules: ignored
    EXPECT_EQ(UserDataHome(), "/home/reader/.local/share/");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ProposedModuleFolder(), "/home/reader/.local/share/lectorix/modules/");
    oldData ? setenv("XDG_DATA_HOME", savedData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

/*
 * Checks which file a module lookup picks when a module may lie in a program folder, a second
 * folder, their commentaries or on discs. The first test takes a table of files, a query and an
 * expected path, builds each row's tree in a new temporary folder and compares the answer with the
 * resolved path. The second test uses an empty second folder and watches when the callback that
 * lists the discs is called.
 */
#include "app/shell/module_lookup.h"

#include "test_support.h"
#include "text/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

enum class TAsk { Descriptor, File, FileInFolders };

struct TLookupCase {
    const char* Name;
    std::vector<std::string> Files; // under the test folder: prog/, second/, disc1/, disc2/
    TAsk Ask;
    std::string Query;
    std::string Expected; // under the test folder, "" for none
};

// The files of the folders in order, and each kind of lookup over them.
const TLookupCase kLookupCases[] = {
    {"descriptor in the program folder first", {"prog/kjv/lectorix.ini", "second/kjv/lectorix.ini"},
     TAsk::Descriptor, "kjv", "prog/kjv/lectorix.ini"},
    {"descriptor in the second folder", {"second/kjv/lectorix.ini"}, TAsk::Descriptor, "kjv",
     "second/kjv/lectorix.ini"},
    {"descriptor of a commentary", {"prog/Commentaries/mh/lectorix.ini"}, TAsk::Descriptor, "mh",
     "prog/Commentaries/mh/lectorix.ini"},
    {"descriptor on the last disc",
     {"disc1/Modules/kjv/lectorix.ini", "disc2/Modules/kjv/lectorix.ini"}, TAsk::Descriptor, "kjv",
     "disc2/Modules/kjv/lectorix.ini"},
    {"descriptor of a commentary on a disc", {"disc1/Modules/Commentaries/mh/lectorix.ini"},
     TAsk::Descriptor, "mh", "disc1/Modules/Commentaries/mh/lectorix.ini"},
    {"descriptor of a path of two words", {"prog/Commentaries/mh/lectorix.ini"}, TAsk::Descriptor,
     "Commentaries\\mh", ""},
    {"descriptor of a name leading up", {"lectorix.ini"}, TAsk::Descriptor, "..", ""},
    {"descriptor of no module", {"prog/kjv/lectorix.ini"}, TAsk::Descriptor, "web", ""},
    {"file in backslashes", {"second/Commentaries/mh/lectorix.ini"}, TAsk::File,
     "Commentaries\\mh\\lectorix.ini", "second/Commentaries/mh/lectorix.ini"},
    {"file not in the commentaries", {"prog/Commentaries/mh/lectorix.ini"}, TAsk::File,
     "mh\\lectorix.ini", ""},
    {"file on a disc", {"disc1/Modules/kjv/audio/1_1.mp3"}, TAsk::File, "kjv/audio/1_1.mp3",
     "disc1/Modules/kjv/audio/1_1.mp3"},
    {"file not in a disc's commentaries", {"disc1/Modules/Commentaries/mh/lectorix.ini"},
     TAsk::File, "mh\\lectorix.ini", ""},
    {"file leading out", {"secret.txt"}, TAsk::File, "..\\secret.txt", ""},
    {"file by an absolute path", {"prog/kjv/lectorix.ini"}, TAsk::File, "/etc/passwd", ""},
    {"file in folders, commentaries too", {"prog/Commentaries/mh/lectorix.ini"},
     TAsk::FileInFolders, "mh\\lectorix.ini", "prog/Commentaries/mh/lectorix.ini"},
    {"file in folders, second before commentaries",
     {"prog/Commentaries/mh/lectorix.ini", "second/mh/lectorix.ini"}, TAsk::FileInFolders,
     "mh\\lectorix.ini", "second/mh/lectorix.ini"},
    {"file in folders, never a disc", {"disc1/Modules/kjv/lectorix.ini"}, TAsk::FileInFolders,
     "kjv\\lectorix.ini", ""},
    {"file in folders leading out", {"secret.txt"}, TAsk::FileInFolders, "../secret.txt", ""},
};

// The return after the switch gives an empty string, so a TAsk value added without its own case
// would silently pass in rows that expect none.
std::string Ask(const TModuleLookup& lookup, const TLookupCase& c) {
    switch (c.Ask) {
    case TAsk::Descriptor:
        return lookup.Descriptor(c.Query);
    case TAsk::File:
        return lookup.File(c.Query);
    case TAsk::FileInFolders:
        return lookup.FileInFolders(c.Query);
    }
    return {};
}

} // namespace

TEST(ModuleLookup, FindsAFileInTheFoldersInOrder) {
    for (const TLookupCase& c : kLookupCases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        // The extra level keeps queries that lead upwards inside the temporary folder: from prog/,
        // "..\secret.txt" reaches root/secret.txt, which the row creates, so an empty answer means
        // refusal, not absence.
        const std::string root = dir.Path() + "root/";
        for (const std::string& file : c.Files)
            dir.Write("root/" + file, "x");
        // Some rows put nothing in prog/. Without the folder, prog/../secret.txt could fail just
        // because prog is missing, and the rows leading out would prove nothing.
        std::filesystem::create_directories(root + "prog");
        // Both discs are listed for every row, even if it creates neither. Their order counts:
        // with kjv on both, the descriptor is expected from disc2.
        const TModuleLookup lookup(root + "prog/", root + "second/", [&] {
            return std::vector<std::string>{root + "disc1/", root + "disc2/"};
        });
        // An empty expectation is compared as it stands; joined to root it would name the root
        // folder.
        EXPECT_EQ(Ask(lookup, c), c.Expected.empty() ? "" : ResolvePath(root + c.Expected));
    }
}

TEST(ModuleLookup, WithoutASecondFolderOrDiscs) {
    TempDir dir;
    dir.Write("kjv/lectorix.ini", "x");
    dir.Write("Modules/web/lectorix.ini", "x"); // a disc at the root would hold it
    bool discsAsked = false;
    const TModuleLookup lookup(dir.Path(), "", [&] {
        discsAsked = true;
        return std::vector<std::string>{};
    });
    EXPECT_EQ(lookup.Descriptor("kjv"), ResolvePath(dir.Path() + "kjv/lectorix.ini"));
    EXPECT_FALSE(discsAsked); // found in a folder: the mount table is not read
    EXPECT_EQ(lookup.FileInFolders("web\\lectorix.ini"), "");
    EXPECT_FALSE(discsAsked);
    EXPECT_EQ(lookup.Descriptor("web"), "");
    EXPECT_TRUE(discsAsked);
    // "second/" in the settings may be written with backslashes.
    const TModuleLookup second(dir.Path() + "none/", dir.Path() + "Modules\\", {});
    EXPECT_EQ(second.File("web\\lectorix.ini"),
              ResolvePath(dir.Path() + "Modules/web/lectorix.ini"));
    // kjv lies beside Modules, not in it, so both folders miss. This lookup got {} in place of a
    // callback and must still answer with an empty string.
    EXPECT_EQ(second.Descriptor("kjv"), "");
}

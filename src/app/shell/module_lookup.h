#pragma once

// Where the window finds a module's files: the program folder, the second
// module folder, their "Commentaries" folder, and the "Modules" folder of each
// disc mounted.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TModuleLookup {
public:
    // The mount points of the discs, asked only when no folder has the file.
    using TDiscRoots = std::function<std::vector<std::string>()>;

    // `programFolder` and `secondFolder` end with a separator; `secondFolder`
    // is "" when none is set.
    TModuleLookup(std::string programFolder, std::string secondFolder, TDiscRoots discRoots);

    // The descriptor of a module by its path word: the program folder, the
    // second folder, the program's commentaries, then each disc's modules and
    // commentaries. A path word is the name of a module's folder, nothing that
    // leads elsewhere.
    std::string Descriptor(std::string_view pathWord) const;
    // A file by its name relative to a module folder ('\\' or '/'): the program
    // folder, the second folder, then each disc's modules.
    std::string File(std::string_view relativeName) const;
    // A file in the program folder, the second folder or the program's
    // commentaries; discs are not looked at.
    std::string FileInFolders(std::string_view relativeName) const;

    // Where a search looks beside the program folder and the second folder.
    struct TPlaces {
        bool Commentaries; // each folder's "Commentaries" (the second folder's not)
        bool Discs;
    };
    // The file resolved, "" when none has it or its name leads out of a
    // folder. Of the discs, the last one that has the file counts.
    std::string Find(std::string_view relativeName, TPlaces places) const;

private:
    std::string Search(const std::string& relative, TPlaces places) const;

    std::string programFolder_;
    std::string secondFolder_;
    TDiscRoots discRoots_;
};

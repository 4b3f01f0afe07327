#pragma once

// Finding the installed modules and dictionaries and building the module lists
// the rest of the program works from. No widgets: the main window fills its
// choice boxes from the item lists built here.

#include "reference/dict_folder.h"
#include "text/files.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TErrorLog;
class TMultiLanguage;

// The user folder's list of the Bibles of the last run (written at close) and
// the comparison list. Found without regard to case.
inline constexpr const char* kAllBiblesFileName = "Bibles_all.ini";
inline constexpr const char* kComparisonFileName = "bibles_paral_view.ini";

struct TModuleLibrary {
    static constexpr size_t MaxDictionaries = kMaxDictionaries;

    // Sorted without regard to case, no repeats.
    StringList BibleNames;
    StringList BookNames;
    // The commentaries in the order found, then "---------", then BibleNames.
    StringList CommentaryNames;
    // Path words of the commentaries, parallel to the head of CommentaryNames.
    StringList CommentaryPaths;
    // name + " $$$ " + path word; Bibles and books first, commentaries after them.
    StringList ModuleEntries;
    // BibleShortName of the module at the same index of ModuleEntries.
    StringList ModuleShortNames;
    // DesiredFontCharset of the module at the same index of ModuleEntries.
    std::vector<int> ModuleCharsets;
    // Whether that module's text is UTF-8 ("Encoding = UTF-8").
    std::vector<bool> ModuleUtf8;

    // At most MaxDictionaries, in the order their index files were found.
    std::vector<std::unique_ptr<TDict>> Dictionaries;
    // The dictionary filter: the text for all dictionaries, then each name.
    StringList DictionaryFilterItems;

    // The module choice box: headings with the active Bibles, the active books
    // and the commentaries under them.
    StringList BooksCBItems;
    // The commentary choice box: all of CommentaryNames.
    StringList CommentsCBItems;

    // Entries of ModuleEntries before this index are Bibles and books.
    int BibleAndBookCount() const { return static_cast<int>(BibleNames.size() + BookNames.size()); }
    int CommentaryCount() const {
        return static_cast<int>(ModuleEntries.size()) - BibleAndBookCount();
    }

    // The code page of a module's own texts (its names, book names and pages):
    // that of entry `index`, of the first module named `name`, or of the module
    // a path word names ("Commentaries\" before it is allowed; compared as
    // UTF-8 without regard to case). A module whose charset is -1 takes
    // `settingsCharset`; a module not listed, the system code page.
    int CodePageOfEntry(int index, int settingsCharset) const;
    int CodePageOfName(std::string_view name, int settingsCharset) const;
    int CodePageOfPath(std::string_view pathWord, int settingsCharset) const;
    // The code page of the display text of a command (history, bookmarks): that
    // of the module of a "go" command, else the system code page.
    int CodePageOfCommand(std::string_view command, int settingsCharset) const;
};

struct TDiscoveryInput {
    std::string ProgramFolder; // each folder ends in '/'
    std::string SecondPath;    // may be empty
    std::string UserFolder;
    std::vector<std::string> CdRomRoots; // mount points in order
    TMultiLanguage* Language = nullptr;  // headings and the all-dictionaries text
    TErrorLog* Log = nullptr;
    // Status line of the splash window (8-bit text); may be empty.
    std::function<void(const std::string&)> SetProgressText;
};

// Rebuilds every list of `library` (dictionaries included) from the module
// folders, rewrites the activation files in the user folder and adds new
// Bibles to the comparison list. Throws only when the CD-ROM scan fails
// outside the handling of single modules (after logging error 2).
void DiscoverModules(TModuleLibrary& library, const TDiscoveryInput& input);

// The em dash of Windows-1251 that starts every heading of the module choice box.
inline constexpr char kBooksCBHeadingMark = '\x97';

// "——— " + text + " ———" in Windows-1251.
std::string BooksCBHeading(const std::string& languageText);
// Whether an item of the module choice box is a heading.
bool IsBooksCBHeading(const std::string& item);

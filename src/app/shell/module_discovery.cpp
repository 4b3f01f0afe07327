#include "app/shell/module_discovery.h"

#include "app/shell/error_report.h"
#include "app/shell/user_files.h"
#include "i18n/multi_language.h"
#include "module/bible.h"
#include "reference/dict_folder.h"
#include "text/codepage.h"
#include "text/string_procs.h"
#include "text/utf8_case.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const std::string kEntrySeparator = " $$$ ";
const std::string kDescriptorName = "lectorix.ini";

struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return AnsiCompareText(a, b) < 0;
    }
};
using CaseSet = std::set<std::string, CaseLess>;

// Path words are lower-cased folder names, which are UTF-8 on Linux.
struct PathLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return Utf8CompareText(a, b) < 0;
    }
};

// Names of the entries of `folder` (subfolders or regular files) in the order
// Windows shows them: compared without regard to case (as UTF-8), ties by bytes
// so that the order never depends on the file system.
StringList FolderEntries(const std::string& folder, bool directories) {
    StringList names;
    std::error_code ec;
    const std::string resolved = ResolvePath(folder);
    if (!fs::is_directory(resolved, ec))
        return names;
    for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const bool isDirectory = it->is_directory(typeError);
        const bool isFile = it->is_regular_file(typeError);
        if (directories ? isDirectory : isFile)
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int byCase = Utf8CompareText(a, b);
        return byCase != 0 ? byCase < 0 : a < b;
    });
    return names;
}

// Why the folder at `folder` holds no modules to find, or "" when it can be
// listed: it does not exist, is no folder, or cannot be read.
std::string FolderProblem(const std::string& folder) {
    std::error_code ec;
    std::string resolved = ResolvePath(folder);
    while (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back(); // "file/" names no file at all
    const fs::file_status status = fs::status(resolved, ec);
    if (!fs::exists(status))
        return "does not exist";
    if (!fs::is_directory(status))
        return "is not a folder";
    fs::directory_iterator it(resolved, ec);
    return ec ? "cannot be read: " + ec.message() : std::string();
}

// Adds `name` at its sorted place unless the list holds it already (without
// regard to case); false when it was held.
bool AddSorted(StringList& list, const std::string& name) {
    auto it = std::lower_bound(list.begin(), list.end(), name, CaseLess());
    if (it != list.end() && AnsiCompareText(*it, name) == 0)
        return false;
    list.insert(it, name);
    return true;
}

// Whether `entries` hold the module entry `name` + " $$$ " + `path`, the name
// compared without regard to case in the system code page and the path word
// as UTF-8.
bool HoldsEntry(const StringList& entries, const std::string& name, const std::string& path) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        const size_t separator = entry.find(kEntrySeparator);
        return separator != std::string::npos &&
               AnsiSameText(std::string_view(entry).substr(0, separator), name) &&
               Utf8SameText(std::string_view(entry).substr(separator + kEntrySeparator.size()),
                            path);
    });
}

enum class ScanKind {
    BiblesAndBooks, // program folder and second path
    Commentaries,   // every "Commentaries" folder
    CdBiblesAndBooks,
};

class Discovery {
public:
    Discovery(TModuleLibrary& library, const TDiscoveryInput& input)
        : library_(library), input_(input) {}

    void Run();

private:
    void Progress(const std::string& text) const {
        if (input_.SetProgressText)
            input_.SetProgressText(text);
    }
    void Report(int code, const std::string& detail = std::string()) const {
        if (input_.Log)
            input_.Log->Report(code, detail);
    }
    std::string Translate(const std::string& key) const {
        return input_.Language ? input_.Language->Translate(key) : key;
    }

    void Scan(const std::string& location, ScanKind kind);
    void AddModule(ScanKind kind);
    void ScanCdRoms();
    void LoadDictionaries();
    void AddActiveModules(const std::string& fileName, const StringList& names);
    void AppendNewBiblesToComparison();

    TModuleLibrary& library_;
    const TDiscoveryInput& input_;
    TBible scratch_;
    CaseSet namesSeen_;
    std::set<std::string, PathLess> pathsSeen_;
};

void Discovery::Run() {
    TModuleLibrary& lib = library_;
    lib.BibleNames.clear();
    lib.BookNames.clear();
    lib.CommentaryNames.clear();
    lib.CommentaryPaths.clear();
    lib.ModuleEntries.clear();
    lib.ModuleShortNames.clear();
    lib.ModuleCharsets.clear();
    lib.ModuleUtf8.clear();
    lib.BooksCBItems.clear();
    lib.CommentsCBItems.clear();

    const std::string programFolder = WithTrailingSlash(input_.ProgramFolder);
    Scan(programFolder, ScanKind::BiblesAndBooks);
    if (!input_.SecondPath.empty()) {
        const std::string secondPath = WithTrailingSlash(input_.SecondPath);
        // A folder that went away (an unmounted disc, a deleted folder) only
        // costs its modules; the rest of the library is found as usual.
        if (const std::string problem = FolderProblem(secondPath); !problem.empty())
            Report(errFileNotFound, "second module folder " + secondPath + " " + problem);
        else if (ExtractFilePath(secondPath) != ExtractFilePath(programFolder))
            Scan(secondPath, ScanKind::BiblesAndBooks);
    }
    Scan(programFolder + "Commentaries/", ScanKind::Commentaries);
    // The module installer puts commentaries and dictionaries in the second
    // module folder as well, beside its Bibles.
    if (!input_.SecondPath.empty())
        Scan(WithTrailingSlash(input_.SecondPath) + "Commentaries/", ScanKind::Commentaries);
    ScanCdRoms();

    lib.CommentaryNames.push_back("---------");
    lib.CommentaryNames.insert(lib.CommentaryNames.end(), lib.BibleNames.begin(),
                               lib.BibleNames.end());

    LoadDictionaries();

    Progress("Initializing list of books...");
    lib.BooksCBItems.push_back(BooksCBHeading(Translate("StrBibleTranslations")));
    AddActiveModules("bibles_checked.ini", lib.BibleNames);
    lib.BooksCBItems.push_back(BooksCBHeading(Translate("StrBooks")));
    AddActiveModules("books_checked.ini", lib.BookNames);
    AppendNewBiblesToComparison();
    lib.BooksCBItems.push_back(BooksCBHeading(Translate("StrCommentaries")));
    const int commentaries = std::max(0, lib.CommentaryCount());
    lib.BooksCBItems.insert(lib.BooksCBItems.end(), lib.CommentaryNames.begin(),
                            lib.CommentaryNames.begin() + commentaries);

    lib.CommentsCBItems = lib.CommentaryNames;
    Progress(std::string());
}

void Discovery::Scan(const std::string& location, ScanKind kind) {
    const std::string folder = WithTrailingSlash(ResolvePath(location));
    for (const std::string& name : FolderEntries(folder, true)) {
        const std::string descriptor = folder + name + "/" + kDescriptorName;
        if (!FileExists(descriptor))
            continue;
        try {
            scratch_.LoadIniFile(descriptor);
        } catch (const std::exception&) {
            Report(errIniFile, descriptor);
            continue;
        }
        for (const std::string& warning : scratch_.DescriptorWarnings)
            Report(errIniFile, descriptor + ": " + warning);
        AddModule(kind);
    }
}

void Discovery::AddModule(ScanKind kind) {
    TModuleLibrary& lib = library_;
    const std::string& name = scratch_.BibleName;
    const std::string& path = scratch_.ShortPath;
    const std::string entry = name + kEntrySeparator + path;
    StringList& names = scratch_.Bible ? lib.BibleNames : lib.BookNames;

    if (kind == ScanKind::CdBiblesAndBooks) {
        if (HoldsEntry(lib.ModuleEntries, name, path))
            return;
        // The name lists take a name once; an entry whose name they already
        // hold would shift the boundary between books and commentaries.
        if (std::binary_search(names.begin(), names.end(), name, CaseLess()))
            return;
        Progress("Initializing books...(" + name + ")");
        const auto at = static_cast<std::ptrdiff_t>(lib.BibleAndBookCount());
        lib.ModuleEntries.insert(lib.ModuleEntries.begin() + at, entry);
        lib.ModuleShortNames.insert(lib.ModuleShortNames.begin() + at, scratch_.BibleShortName);
        lib.ModuleCharsets.insert(lib.ModuleCharsets.begin() + at, scratch_.DesiredFontCharset);
        lib.ModuleUtf8.insert(lib.ModuleUtf8.begin() + at, scratch_.Utf8Text);
        AddSorted(names, name);
        return;
    }

    if (namesSeen_.count(name) != 0 || pathsSeen_.count(path) != 0)
        return;
    Progress("Initializing books...(" + name + ")");
    namesSeen_.insert(name);
    pathsSeen_.insert(path);
    lib.ModuleEntries.push_back(entry);
    lib.ModuleShortNames.push_back(scratch_.BibleShortName);
    lib.ModuleCharsets.push_back(scratch_.DesiredFontCharset);
    lib.ModuleUtf8.push_back(scratch_.Utf8Text);
    if (kind == ScanKind::Commentaries) {
        lib.CommentaryNames.push_back(name);
        lib.CommentaryPaths.push_back(path);
    } else {
        AddSorted(names, name);
    }
}

void Discovery::ScanCdRoms() {
    // No disc mounted is the usual state of a machine, not an error.
    try {
        for (const std::string& root : input_.CdRomRoots) {
            const std::string modules = WithTrailingSlash(root) + "Modules/";
            Scan(modules, ScanKind::CdBiblesAndBooks);
            Scan(modules + "Commentaries/", ScanKind::Commentaries);
        }
    } catch (...) {
        Report(errUnknown, "CD-ROM");
        throw;
    }
}

void Discovery::LoadDictionaries() {
    TModuleLibrary& lib = library_;
    lib.Dictionaries.clear();
    lib.DictionaryFilterItems.clear();
    Progress("Initializing dictionaries...");

    auto load = [this, &lib](const std::string& folder) {
        return LoadDictionaryFolder(
            folder, TModuleLibrary::MaxDictionaries, lib.Dictionaries,
            [this](const TDict& dictionary) {
                Progress("Initializing dictionaries...(" + dictionary.Name() + ")");
            },
            [this](const std::string& indexFile, const std::string& why) {
                Report(errModuleFile, indexFile + ": " + why);
            });
    };
    bool allLoaded = load(WithTrailingSlash(input_.ProgramFolder) + "Dictionaries");
    if (allLoaded && !input_.SecondPath.empty() &&
        ExtractFilePath(WithTrailingSlash(input_.SecondPath)) !=
            ExtractFilePath(WithTrailingSlash(input_.ProgramFolder)))
        allLoaded = load(WithTrailingSlash(input_.SecondPath) + "Dictionaries");
    if (!allLoaded)
        Report(errTooManyDicts, std::to_string(lib.Dictionaries.size()));
    Progress("Initializing dictionaries...");

    lib.DictionaryFilterItems.push_back(Translate("StrAllDictionaries"));
    for (const auto& dictionary : lib.Dictionaries)
        lib.DictionaryFilterItems.push_back(dictionary->Name());
}

// A line of an activation file is a module name and one marker character,
// "*" for a module shown in the choice box.
void Discovery::AddActiveModules(const std::string& fileName, const StringList& names) {
    const std::string path = WithTrailingSlash(input_.UserFolder) + fileName;
    StringList lines;
    ReadLines(path, lines);

    StringList written;
    written.reserve(names.size());
    for (const std::string& name : names) {
        const std::string* remembered = nullptr;
        for (const std::string& line : lines) {
            if (line.size() != name.size() + 1 || line.compare(0, name.size(), name) != 0)
                continue;
            if (line.back() == '*')
                library_.BooksCBItems.push_back(name);
            remembered = &line;
        }
        if (remembered) {
            written.push_back(*remembered);
        } else {
            written.push_back(name + "*");
            library_.BooksCBItems.push_back(name);
        }
    }
    // A read-only or unwritable file stays as it is; the choice box is complete anyway.
    SaveUserFile(path, written, input_.Log);
}

void Discovery::AppendNewBiblesToComparison() {
    const std::string folder = WithTrailingSlash(input_.UserFolder);
    const std::string allPath = folder + kAllBiblesFileName;
    StringList known;
    ReadLines(allPath, known);
    auto isKnown = [&known](const std::string& name) {
        return std::find(known.begin(), known.end(), name) != known.end();
    };
    if (std::all_of(library_.BibleNames.begin(), library_.BibleNames.end(), isKnown))
        return;

    // Only a comparison list the user already has is extended. A Bible already
    // in it is not added again.
    const std::string path = folder + kComparisonFileName;
    StringList lines;
    if (FileExists(path) && ReadLines(path, lines)) {
        const std::size_t before = lines.size();
        for (const std::string& name : library_.BibleNames)
            if (!isKnown(name) && std::find(lines.begin(), lines.end(), name) == lines.end())
                lines.push_back(name);
        if (lines.size() != before &&
            SaveUserFile(path, lines, input_.Log) != TUserFileSave::Written)
            return; // they are still new at the next discovery
    }
    // Discovery runs again in the same session (a language change, an
    // install): the Bibles found now are known from here on, not only once the
    // list is written at close.
    SaveUserFile(allPath, library_.BibleNames, input_.Log);
}

} // namespace

void DiscoverModules(TModuleLibrary& library, const TDiscoveryInput& input) {
    Discovery(library, input).Run();
}

int TModuleLibrary::CodePageOfEntry(int index, int settingsCharset) const {
    if (index < 0 || static_cast<size_t>(index) >= ModuleCharsets.size())
        return SystemCodePage();
    if (static_cast<size_t>(index) < ModuleUtf8.size() && ModuleUtf8[static_cast<size_t>(index)])
        return kUtf8CodePage;
    const int charset = ModuleCharsets[static_cast<size_t>(index)];
    return CodePageOfCharset(charset == -1 ? settingsCharset : charset);
}

int TModuleLibrary::CodePageOfName(std::string_view name, int settingsCharset) const {
    for (size_t i = 0; i < ModuleEntries.size(); ++i) {
        const std::string& entry = ModuleEntries[i];
        if (entry.size() > name.size() && entry.starts_with(name) &&
            std::string_view(entry).substr(name.size()).starts_with(kEntrySeparator))
            return CodePageOfEntry(static_cast<int>(i), settingsCharset);
    }
    return SystemCodePage();
}

int TModuleLibrary::CodePageOfPath(std::string_view pathWord, int settingsCharset) const {
    constexpr std::string_view commentaries = "commentaries";
    if (pathWord.size() > commentaries.size() &&
        Utf8SameText(pathWord.substr(0, commentaries.size()), commentaries) &&
        (pathWord[commentaries.size()] == '\\' || pathWord[commentaries.size()] == '/'))
        pathWord.remove_prefix(commentaries.size() + 1);
    const std::string wanted = Utf8LowerCase(pathWord);
    for (size_t i = 0; i < ModuleEntries.size(); ++i) {
        const std::string& entry = ModuleEntries[i];
        const size_t separator = entry.find(kEntrySeparator);
        if (separator != std::string::npos && Utf8LowerCase(std::string_view(entry).substr(
                                                  separator + kEntrySeparator.size())) == wanted)
            return CodePageOfEntry(static_cast<int>(i), settingsCharset);
    }
    return SystemCodePage();
}

int TModuleLibrary::CodePageOfCommand(std::string_view command, int settingsCharset) const {
    std::string rest(command), word, path;
    CutFirstWord(rest, word);
    if (word != "go")
        return SystemCodePage();
    CutFirstWord(rest, path);
    return CodePageOfPath(path, settingsCharset);
}

std::string BooksCBHeading(const std::string& languageText) {
    return "\x97\x97\x97 " + languageText + " \x97\x97\x97";
}

bool IsBooksCBHeading(const std::string& item) {
    return !item.empty() && item.front() == kBooksCBHeadingMark;
}

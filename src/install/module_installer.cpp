/*
 * Puts converted SWORD modules into a module folder, takes them out again and keeps the text list
 * that says which modules it installed. Install runs the converter once for each SWORD folder,
 * lets it write into a scratch folder inside the target, and moves a result into place once the
 * engine has opened it. Remove, Adopt and Install find a module by its entry in the list, compared
 * without regard to case, so files and list must change together. Moves are renames, which is why
 * scratch folders lie inside the module folder, on its file system. TInstallLock is separate: a
 * caller holds it to keep a second installer of the same user out.
 */
#include "install/module_installer.h"

#include "install/process.h"
#include "module/bible.h"
#include "reference/dict.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/files.h"
#include "text/string_procs.h"
#include "text/utf8_case.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Splits at runs of spaces and tabs, so no word is empty. On the last word `end` is npos: substr
// then takes the rest, and the next search from npos ends the loop.
StringList Words(const std::string& line) {
    StringList words;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
        const size_t end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// Names that differ only in case count as one module; the list lookups and the check for repeated
// names rely on this.
bool SameName(const std::string& a, const std::string& b) {
    return Utf8LowerCase(a) == Utf8LowerCase(b);
}

// The same text stands in the pattern of WithoutScratchPaths; change both together.
constexpr char kScratchPrefix[] = ".lectorix-install-";

// Removes the scratch folders in `parent` that runs of this user left when
// they were killed: their names carry the id of a process that is gone.
void RemoveStaleScratchFolders(const std::string& parent) {
    std::error_code error;
    for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // For ".lectorix-install-1234-AbCdEf" the rest is "1234-AbCdEf" and the pid 1234. The
        // sizeof counts the closing zero byte, hence the minus one.
        if (name.rfind(kScratchPrefix, 0) != 0)
            continue;
        const std::string rest = name.substr(sizeof kScratchPrefix - 1);
        const size_t dash = rest.find('-');
        int pid = 0;
        // A pid of zero or below must not reach kill, where it would mean a group of processes
        // instead of one.
        if (dash == std::string::npos || !TryStrToInt(rest.substr(0, dash), pid) || pid <= 0)
            continue;
        // lstat looks at the entry itself, so a link with a fitting name is left alone, as is a
        // folder owned by another user.
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != geteuid())
            continue;
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves that
        // it is gone; EPERM, for one, means that it runs under another user. This process's own
        // folders are kept, as they may still be in use.
        if (pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        fs::remove_all(it->path(), ignored); // links inside are removed, not followed
    }
}

// A folder of its own inside `parent`, removed with all it holds when it goes.
// Its name carries the process id, so that a later run can tell when it was
// left behind.
class TScratchFolder {
public:
    // `parent` must end with a slash, since the name is simply appended to it. mkdtemp replaces
    // the six X's in place and makes the folder for this user alone. On failure Path() stays
    // empty, which callers must test before they build paths from it, and Error() holds the
    // reason.
    explicit TScratchFolder(const std::string& parent) {
        RemoveStaleScratchFolders(parent);
        std::string pattern = parent + kScratchPrefix + std::to_string(getpid()) + "-XXXXXX";
        if (mkdtemp(pattern.data()))
            path_ = pattern + "/";
        else
            error_ = std::strerror(errno);
    }
    // Whatever still lies in the folder goes with it: leftovers of a failed conversion, and the
    // old parts that Remove and RegenerateLibrary move in here to be deleted.
    ~TScratchFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    // A copy would delete the folder while the other object still uses it.
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }

private:
    std::string path_, error_;
};

// The last line that holds text; a Python traceback, for example, ends with the exception's
// message. Blank lines at the end are trimmed first, and empty text gives an empty string.
std::string LastLine(const std::string& text) {
    std::string trimmed = Trim(text);
    const size_t newline = trimmed.find_last_of('\n');
    return newline == std::string::npos ? trimmed : Trim(trimmed.substr(newline + 1));
}

// The converter's reasons may name its scratch files, which are gone by the
// time the user reads them.
std::string WithoutScratchPaths(const std::string& reason) {
    // Matches the whole run of characters without spaces or quotes around either marker, so
    // "cannot read '/m/.lectorix-install-12-ab/x.htm'" becomes "cannot read 'a temporary file'".
    // Being static, the pattern is compiled once.
    static const std::regex scratch(R"([^\s'"]*(\.lectorix-install-|lectorix-sword-)[^\s'"]*)");
    return std::regex_replace(reason, scratch, "a temporary file");
}

// The kind word the converter takes on its command line. A lexicon is passed as a dictionary,
// while the installed list keeps the word that KindWord gives.
std::string ConverterKind(TSwordKind kind) {
    switch (kind) {
    case TSwordKind::Bible:
        return "bible";
    case TSwordKind::Commentary:
        return "commentary";
    default:
        return "dictionary";
    }
}

bool IsDictionaryKind(TSwordKind kind) {
    return kind == TSwordKind::Dictionary || kind == TSwordKind::Lexicon;
}

// PartsOf yields files for a dictionary and folders for other kinds, so both are looked for.
bool Exists(const std::string& path) {
    return FileExists(path) || DirectoryExists(path);
}

// The commentary of the footnotes and cross-reference notes of the Bible at
// `bible` (a folder): "Commentaries/<name>-notes" beside it.
std::string NotesOf(const std::string& bible) {
    // "/m/kjv" gives "/m/Commentaries/kjv-notes". The path must not end with a slash, or
    // filename() would be empty and the name of the Bible lost.
    const fs::path path(bible);
    return (path.parent_path() / "Commentaries" / (path.filename().string() + "-notes")).string();
}

// Whether what was converted opens with the engine; the reason when not.
std::string CheckConverted(const std::string& path, TSwordKind kind) {
    // The notes are checked as a commentary, a kind for which this test is skipped, so the
    // recursion goes one level deep. A Bible without notes passes.
    if (kind == TSwordKind::Bible && DirectoryExists(NotesOf(path)) &&
        !CheckConverted(NotesOf(path), TSwordKind::Commentary).empty())
        return "the converted notes do not open";
    try {
        if (IsDictionaryKind(kind)) {
            TDict dict;
            if (!dict.LoadDictionary(path + ".idx", path + ".htm") || dict.Words().empty())
                return "the converted dictionary does not open";
            // Words without a single article hold nothing worth installing.
            for (const auto& entry : dict.Words())
                if (!Trim(dict.GetArticle(entry.word)).empty())
                    return {};
            return "the converted dictionary holds no article";
        }
        TBible bible;
        bible.LoadIniFile(path + "/lectorix.ini");
        // The first chapter that holds verses, wherever it is: a New
        // Testament or a Psalter has none in Genesis.
        for (int book = 1; book <= bible.BookQty; ++book)
            for (int chapter = 1; chapter <= bible.ChapterQty[book]; ++chapter)
                if (bible.CountVerses(book, chapter) > 0) {
                    // Counting verses is not enough: the chapter is opened too, and an exception
                    // thrown on the way ends in the handler below.
                    bible.OpenChapter(book, chapter);
                    return {};
                }
        return "the converted module holds no text";
    } catch (const std::exception&) {
        // The engine's message names the scratch folder, which is gone by
        // the time the user reads it.
        return "the converted module does not open";
    }
}

// The paths of a module at `base` (a folder, or a dictionary's two files); a
// Bible's notes go with it. Only the first part is always there.
std::vector<std::string> PartsOf(const std::string& base, bool dictionary) {
    // The order matters to MoveParts, which moves the parts as listed: the index appears only
    // after its articles are in place.
    if (dictionary)
        return {base + ".htm", base + ".idx"}; // the index last: it is what makes a dictionary
    // A commentary gets a notes path as well; MoveParts and Remove pass over it when nothing is
    // there.
    return {base, NotesOf(base)};
}

// Moves the parts of a module from `from` to `to`; the parts moved are added
// to `moved`. Returns "" or the reason it stopped.
std::string MoveParts(const std::vector<std::string>& from, const std::vector<std::string>& to,
                      std::vector<std::string>* moved = nullptr) {
    // The two lists are paired by index, so both must come from PartsOf with the same `dictionary`
    // value. A missing first part is an error, reported by the rename; a later part that is
    // missing is skipped.
    for (size_t p = 0; p < from.size(); ++p) {
        if (p > 0 && !Exists(from[p]))
            continue;
        std::error_code e;
        // The result is not tested here: without the parent folder the rename below fails, and
        // that error is the one reported.
        fs::create_directories(fs::path(to[p]).parent_path(), e);
        fs::rename(from[p], to[p], e);
        if (e)
            return "cannot put it in " + to[p] + ": " + e.message();
        // Only what this call has moved is noted, so that Install can take back its own files and
        // no others.
        if (moved)
            moved->push_back(to[p]);
    }
    return {};
}

// The list stores the kind as a word, so Remove and Adopt, which work from the list, need this
// counterpart of IsDictionaryKind.
bool IsDictionaryKindWord(const std::string& kind) {
    return kind == KindWord(TSwordKind::Dictionary) || kind == KindWord(TSwordKind::Lexicon);
}

} // namespace

// The path relative to the module folder, without an ending for dictionaries. A commentary named
// "My Notes 1.0" goes to "Commentaries/my_notes_1_0". Dots and slashes become underscores, so a
// name cannot lead out of its folder.
std::string DestinationOf(const TSwordModule& module) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which bytes of UTF-8
    // letters may have as plain char.
    for (char c : Utf8LowerCase(module.Name))
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    if (name.empty() || name[0] == '.')
        name.insert(0, "module");
    switch (module.Kind) {
    case TSwordKind::Commentary:
        return "Commentaries/" + name;
    case TSwordKind::Dictionary:
    case TSwordKind::Lexicon:
        return "Dictionaries/" + name;
    default:
        return name;
    }
}

TModuleFolder::TModuleFolder(const std::string& folder) : folder_(WithTrailingSlash(folder)) {}

// Reads lines of the form name, tab, kind, tab, path. A list that cannot be read counts as empty.
// Lines left out here also vanish from the file at the next change, because WriteInstalled writes
// back what was read.
std::vector<TInstalledModule> TModuleFolder::Installed() const {
    std::vector<TInstalledModule> modules;
    StringList lines;
    if (!ReadLines(folder_ + kInstalledListName, lines))
        return modules;
    for (const std::string& line : lines) {
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos)
            continue;
        TInstalledModule module{line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1),
                                line.substr(tab2 + 1)};
        // Only paths below the folder: the list is a file anyone may have edited.
        const fs::path path(module.Path);
        // Remove deletes what these paths name, so an absolute path or one with ".." in it would
        // reach files outside the module folder.
        const bool inside = !module.Path.empty() && path.is_relative() &&
                            std::none_of(path.begin(), path.end(),
                                         [](const fs::path& part) { return part == ".."; });
        if (!module.Name.empty() && inside)
            modules.push_back(std::move(module));
    }
    return modules;
}

// Replaces the whole list, so callers pass every module that is to stay, not just the new one.
bool TModuleFolder::WriteInstalled(const std::vector<TInstalledModule>& modules,
                                   std::string& error) const {
    StringList lines;
    for (const TInstalledModule& m : modules)
        lines.push_back(m.Name + '\t' + m.Kind + '\t' + m.Path);
    return WriteLines(folder_ + kInstalledListName, lines, &error);
}

// Gives one outcome for each module, in the order of `modules`. Until the end an empty message
// means that the module is still waiting: failAll, the count of steps and the final check for
// unreported modules go by that.
std::vector<TInstallOutcome> TModuleFolder::Install(const std::vector<TSwordModule>& modules,
                                                    const TInstallOptions& options,
                                                    const TInstallEvents& events) {
    std::vector<TInstallOutcome> outcomes(modules.size());
    for (size_t i = 0; i < modules.size(); ++i)
        outcomes[i].Name = modules[i].Name;
    auto failAll = [&](const std::string& reason) {
        for (TInstallOutcome& outcome : outcomes)
            if (outcome.Message.empty())
                outcome.Message = reason;
        return outcomes;
    };

    std::error_code error;
    // An error here is not final by itself; whether the folder exists afterwards decides.
    fs::create_directories(folder_, error);
    if (!DirectoryExists(folder_))
        return failAll("cannot make the folder " + folder_ + ": " + error.message());
    // Lives until the method returns, so the results of all converter runs lie in it, and what was
    // not moved out is deleted at the end.
    TScratchFolder scratch(folder_);
    if (scratch.Path().empty())
        return failAll("cannot write in the folder " + folder_ + ": " + scratch.Error());

    std::vector<TInstalledModule> installed = Installed();
    // A Strong's lexicon goes where the Strong's pane reads its language,
    // "Strongs/hebrew" or "Strongs/greek", when no other lexicon is there;
    // a second one stands beside it with the other dictionaries.
    std::vector<std::string> destinations(modules.size());
    for (size_t i = 0; i < modules.size(); ++i) {
        const TSwordModule& m = modules[i];
        destinations[i] = DestinationOf(m);
        // A module that cannot be converted must not take the Strong's place from one that can.
        if (m.StrongsLexicon.empty() || !m.Convertible())
            continue;
        const std::string place = "Strongs/" + m.StrongsLexicon;
        const auto parts = PartsOf(folder_ + place, true);
        // The place is taken when its files exist, when the list names it, or when an earlier
        // module of this call has it. Of two Hebrew lexicons chosen together, the first gets
        // "Strongs/hebrew" and the second keeps its path under "Dictionaries/".
        const bool taken =
            std::any_of(parts.begin(), parts.end(), Exists) ||
            std::any_of(installed.begin(), installed.end(),
                        [&](const TInstalledModule& other) { return other.Path == place; }) ||
            std::find(destinations.begin(), destinations.begin() + static_cast<long>(i), place) !=
                destinations.begin() + static_cast<long>(i);
        if (!taken)
            destinations[i] = place;
    }
    // The modules to convert, by SWORD folder: one converter run for each.
    std::map<std::string, std::vector<size_t>> byRoot;
    for (size_t i = 0; i < modules.size(); ++i) {
        const TSwordModule& m = modules[i];
        const std::string& destination = destinations[i];
        const bool dictionary = IsDictionaryKind(m.Kind);
        // Only earlier entries are compared, so of "KJV" and "kjv" the first goes on and the
        // second is refused, even when they come from different SWORD folders.
        const bool repeated =
            std::any_of(modules.begin(), modules.begin() + static_cast<long>(i),
                        [&](const TSwordModule& other) { return SameName(other.Name, m.Name); });
        // Both the list and the disk are asked: a listed module may lie at another path than this
        // one, and files may be there that the list does not know.
        const bool listed =
            std::any_of(installed.begin(), installed.end(), [&](const TInstalledModule& other) {
                return SameName(other.Name, m.Name);
            });
        const std::vector<std::string> parts = PartsOf(folder_ + destination, dictionary);
        if (!m.Convertible())
            outcomes[i].Message = m.Problem;
        else if (repeated)
            outcomes[i].Message = "named twice";
        else if (listed || std::any_of(parts.begin(), parts.end(), Exists))
            outcomes[i].Message = "already installed as " + folder_ + destination;
        else
            byRoot[m.Root].push_back(i);
    }

    int step = 0;
    // Counted before the first run, because messages are filled in as modules finish.
    const int steps =
        static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(),
                                       [](const TInstallOutcome& o) { return o.Message.empty(); }));
    // Named as references, not as a structured binding: lambdas below use
    // them, which clang before 16 does not allow for bindings.
    for (const auto& group : byRoot) {
        const std::string& root = group.first;
        const auto& indexes = group.second;
        // Values joined to their options and the modules after "--": no name
        // or folder is read as an option.
        std::vector<std::string> argv = {options.Python,    options.Converter,
                                         "convert",         "--out=" + scratch.Path(),
                                         "--sword=" + root, "--"};
        // Four arguments for each module: name, kind, code page and destination. The converter
        // writes to that destination below the scratch folder, where `place` looks for it.
        for (size_t i : indexes) {
            const TSwordModule& m = modules[i];
            const int codePage = options.Utf8 ? kUtf8CodePage : m.CodePage;
            argv.insert(argv.end(),
                        {m.Name, ConverterKind(m.Kind), std::to_string(codePage), destinations[i]});
        }
        // Compares exactly, since the converter is expected to repeat the name it was given, and
        // only within this run's modules. An unknown name gives -1 and its line is ignored.
        auto indexOf = [&](const std::string& name) -> long {
            for (size_t i : indexes)
                if (modules[i].Name == name)
                    return static_cast<long>(i);
            return -1;
        };
        // Checks, moves and records one module as soon as the converter reports it done. If the
        // converter stops later, the modules placed before that stay installed.
        auto place = [&](size_t i) {
            const TSwordModule& m = modules[i];
            const std::string& destination = destinations[i];
            const bool dictionary = IsDictionaryKind(m.Kind);
            std::string problem = CheckConverted(scratch.Path() + destination, m.Kind);
            std::vector<std::string> moved;
            if (problem.empty())
                problem = MoveParts(PartsOf(scratch.Path() + destination, dictionary),
                                    PartsOf(folder_ + destination, dictionary), &moved);
            if (problem.empty()) {
                // The list is written after each module, not once at the end, so the modules
                // already placed are on record if the run is cut short.
                installed.push_back({m.Name, KindWord(m.Kind), destination});
                std::string writeError;
                if (!WriteInstalled(installed, writeError)) {
                    installed.pop_back();
                    problem =
                        "cannot record it in " + folder_ + kInstalledListName + ": " + writeError;
                }
            }
            // A module that could not be recorded is taken back: Remove goes by the list and could
            // never find it. `moved` is empty when the check itself failed, and then nothing is
            // deleted.
            if (!problem.empty()) {
                for (const std::string& path : moved) {
                    std::error_code ignored;
                    fs::remove_all(path, ignored);
                }
                outcomes[i].Message = problem;
                return;
            }
            outcomes[i].Done = true;
            outcomes[i].Message = folder_ + destination;
        };

        std::string errors;
        const int status = RunProcess(
            argv,
            [&](const std::string& line) {
                // The converter reports in lines that begin with "@"; others are passed over. The
                // step is counted here across all runs: with two modules in one SWORD folder and
                // one in another, the second run's first line is reported as step 3 of 3.
                if (line.rfind("@step ", 0) == 0) {
                    const StringList words = Words(line);
                    if (words.size() >= 4 && events.ModuleStarted)
                        events.ModuleStarted(++step, steps, words[3]);
                } else if (line.rfind("@book ", 0) == 0) {
                    // A line such as "@book Gen 12 50" calls PartDone with "Gen", 12 and 50. Lines
                    // whose numbers cannot be read are dropped.
                    const StringList words = Words(line);
                    int part = 0, parts = 0;
                    if (words.size() >= 4 && TryStrToInt(words[2], part) &&
                        TryStrToInt(words[3], parts) && events.PartDone)
                        events.PartDone(words[1], part, parts);
                } else if (line.rfind("@done ", 0) == 0) {
                    if (const long i = indexOf(Trim(line.substr(6))); i >= 0)
                        place(static_cast<size_t>(i));
                } else if (line.rfind("@failed ", 0) == 0) {
                    // The name ends at the tab and the reason follows it. The 8 is the length of
                    // "@failed ", so tab - 8 is the length of the name.
                    const size_t tab = line.find('\t');
                    const long i = indexOf(Trim(
                        line.substr(8, tab == std::string::npos ? std::string::npos : tab - 8)));
                    if (i >= 0)
                        outcomes[static_cast<size_t>(i)].Message = tab == std::string::npos
                                                                       ? "the conversion failed"
                                                                       : WithoutScratchPaths(line.substr(tab + 1));
                }
            },
            errors);
        // Modules the converter reported neither as done nor as failed, as when it could not start
        // or broke off. With no error text the message reads, for example, "the converter stopped
        // (status 1)".
        for (size_t i : indexes)
            if (!outcomes[i].Done && outcomes[i].Message.empty()) {
                std::string reason = WithoutScratchPaths(LastLine(errors));
                outcomes[i].Message =
                    "the converter stopped" +
                    (reason.empty() ? " (status " + std::to_string(status) + ")" : ": " + reason);
            }
    }
    return outcomes;
}

// Removes only what the list names; module files put there by other means are not touched. Done is
// set only when the files are gone and the list has been rewritten.
TInstallOutcome TModuleFolder::Remove(const std::string& name) {
    TInstallOutcome outcome{name, false, {}};
    std::vector<TInstalledModule> installed = Installed();
    const auto found =
        std::find_if(installed.begin(), installed.end(),
                     [&](const TInstalledModule& m) { return SameName(m.Name, name); });
    if (found == installed.end()) {
        outcome.Message = "not installed in " + folder_ + " by lectorix-install";
        return outcome;
    }
    const bool dictionary = IsDictionaryKindWord(found->Kind);
    // Out of sight first, then deleted: the program never sees half a module.
    TScratchFolder scratch(folder_);
    if (scratch.Path().empty()) {
        outcome.Message = "cannot write in the folder " + folder_ + ": " + scratch.Error();
        return outcome;
    }
    const std::string path = folder_ + found->Path;
    int part = 0;
    for (const std::string& piece : PartsOf(path, dictionary)) {
        const std::string resolved = ResolvePath(piece);
        // Parts that are not there are skipped, so a module whose files were deleted by hand can
        // still be taken off the list.
        if (!Exists(resolved))
            continue;
        std::error_code e;
        // The parts are named "0", "1" in the scratch folder, whose destructor deletes them when
        // the method returns.
        fs::rename(resolved, scratch.Path() + std::to_string(part++), e);
        if (e) {
            outcome.Message = "cannot remove " + resolved + ": " + e.message();
            return outcome;
        }
    }
    // Copied first, because erase makes `found` invalid.
    const std::string removed = found->Path;
    installed.erase(found);
    std::string error;
    if (!WriteInstalled(installed, error)) {
        outcome.Message =
            "removed, but " + folder_ + kInstalledListName + " could not be rewritten: " + error;
        return outcome;
    }
    outcome.Done = true;
    outcome.Message = folder_ + removed;
    return outcome;
}

// Moves a module that was installed in `staging` into this folder, in place of an installed one of
// the same name. Both folders must lie on one file system, because a rename does not copy. The
// list of `staging` is not rewritten and still names the module afterwards.
TInstallOutcome TModuleFolder::Adopt(const TModuleFolder& staging, const std::string& name) {
    TInstallOutcome outcome{name, false, {}};
    const std::vector<TInstalledModule> staged = staging.Installed();
    const auto found = std::find_if(staged.begin(), staged.end(), [&](const TInstalledModule& m) {
        return SameName(m.Name, name);
    });
    if (found == staged.end()) {
        outcome.Message = "not installed in " + staging.folder_;
        return outcome;
    }
    std::vector<TInstalledModule> installed = Installed();
    // A new version goes where the old one was: a Strong's lexicon staged in
    // Strongs/ may be one that stands beside another with the dictionaries.
    TInstalledModule adopted = *found;
    const auto old = std::find_if(installed.begin(), installed.end(),
                                  [&](const TInstalledModule& m) { return SameName(m.Name, name); });
    if (old != installed.end()) {
        adopted.Path = old->Path;
        // The old version must go first, since a rename onto a folder that holds files fails.
        const TInstallOutcome removed = Remove(name);
        if (!removed.Done)
            return removed;
        // Remove has rewritten the list on disk; adding to the copy read earlier would bring the
        // old entry back.
        installed = Installed();
    }
    // The staged module's kind shapes both lists of parts, so that they pair up.
    const bool dictionary = IsDictionaryKindWord(found->Kind);
    outcome.Message = MoveParts(PartsOf(staging.folder_ + found->Path, dictionary),
                                PartsOf(folder_ + adopted.Path, dictionary));
    if (!outcome.Message.empty())
        return outcome;
    installed.push_back(adopted);
    if (!WriteInstalled(installed, outcome.Message)) {
        outcome.Message =
            "cannot record it in " + folder_ + kInstalledListName + ": " + outcome.Message;
        return outcome;
    }
    outcome.Done = true;
    outcome.Message = folder_ + adopted.Path;
    return outcome;
}

// Has the converter build its "library" output and swaps each top-level entry of it into the
// module folder. Returns an empty string on success. Nothing here goes into the installed list, so
// Remove does not know these files.
std::string TModuleFolder::RegenerateLibrary(const std::string& swordRoot,
                                             const TInstallOptions& options,
                                             const TInstallEvents& events) {
    std::error_code error;
    // A failure shows in the next step, when no scratch folder can be made.
    fs::create_directories(folder_, error);
    TScratchFolder scratch(folder_);
    if (scratch.Path().empty())
        return "cannot write in the folder " + folder_ + ": " + scratch.Error();
    std::string errors;
    const int status = RunProcess(
        {options.Python, options.Converter, "library", "--out=" + scratch.Path(),
         "--sword=" + WithTrailingSlash(swordRoot)},
        [&](const std::string& line) {
            const StringList words = Words(line);
            int part = 0, parts = 0;
            if (words.size() >= 4 && words[0] == "@book" && TryStrToInt(words[2], part) &&
                TryStrToInt(words[3], parts) && events.PartDone)
                events.PartDone(words[1], part, parts);
        },
        errors);
    // There are no lines for single modules to go by here, so the exit status decides, and until
    // it is 0 nothing in the module folder is replaced.
    if (status != 0)
        return "the converter failed: " + LastLine(errors);

    // The names are gathered before anything moves, because the old entries are renamed into this
    // same scratch folder and could otherwise turn up in the listing. Sorting gives a fixed order.
    std::vector<fs::path> parts;
    for (fs::directory_iterator it(scratch.Path(), error), end; !error && it != end;
         it.increment(error))
        parts.push_back(it->path());
    std::sort(parts.begin(), parts.end());
    for (const fs::path& part : parts) {
        const std::string target = folder_ + part.filename().string();
        const std::string old = scratch.Path() + ".old-" + part.filename().string();
        std::error_code e;
        // symlink_status looks at the link itself, so a link that leads nowhere also counts as
        // present and is moved aside, its target untouched.
        if (fs::exists(fs::symlink_status(target)))
            fs::rename(target, old, e);
        // The new entry goes in only when the old one was moved aside or there was none.
        if (!e)
            fs::rename(part, target, e);
        if (e)
            return "cannot put " + target + " in place: " + e.message();
    }
    return {};
}

// Closing the descriptor gives up the lock. The file stays: if it were deleted, two runs could
// each hold a lock on a different file of the same name.
TInstallLock::~TInstallLock() {
    if (fd_ >= 0)
        close(fd_);
}

namespace {

// Whether `folder` is a folder (not a link to one) of this user's that no one
// else may write in.
bool PrivateFolder(const std::string& folder) {
    std::string path = folder;
    // With a slash at the end lstat would follow a link and describe its target. A lone "/" is
    // kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat info {};
    // The mask 022 holds the write bits of group and others: mode 0755 passes, while 0775 leaves
    // 020 and is refused.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 022) == 0;
}

// `folder`, made for this user alone when missing, if it is private.
std::string MadePrivateFolder(const std::string& folder) {
    std::error_code ignored;
    fs::create_directories(fs::path(folder).parent_path(), ignored);
    // The result is ignored because the folder may already exist. An existing folder keeps its
    // mode and owner, so PrivateFolder decides in both cases.
    mkdir(folder.c_str(), 0700);
    return PrivateFolder(folder) ? WithTrailingSlash(folder) : std::string();
}

} // namespace

// Tries the runtime folder, then "lectorix" in the user's cache folder, then "lectorix-<user id>"
// in the temporary folder; an empty string means that none would do. Two runs shut each other out
// only if they arrive at the same file, so the order of the choices matters.
std::string TInstallLock::LockFile() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && PrivateFolder(runtime))
        return WithTrailingSlash(runtime) + "lectorix-install.lock";
    // Elsewhere a folder of the user's own: a shared folder would let another
    // user make the lock first or put a link in its place.
    std::string cache;
    // Relative values are passed over, since they would give a different file for each working
    // directory.
    if (const char* home = std::getenv("XDG_CACHE_HOME"); home && *home == '/')
        cache = home;
    else if (const char* user = std::getenv("HOME"); user && *user == '/')
        cache = std::string(user) + "/.cache";
    std::string folder =
        cache.empty()
            ? std::string()
            : MadePrivateFolder((fs::path(cache) / "lectorix").lexically_normal().string());
    if (folder.empty()) {
        std::error_code ignored;
        folder = MadePrivateFolder(
            (fs::temp_directory_path(ignored) / ("lectorix-" + std::to_string(geteuid())))
                .lexically_normal()
                .string());
    }
    return folder.empty() ? std::string() : folder + "lectorix-install.lock";
}

// Takes the lock without waiting and keeps it as long as this object lives. Call it once for an
// object: a second call would open another descriptor, which the first one's lock shuts out.
bool TInstallLock::Acquire(std::string& error) {
    const std::string file = LockFile();
    if (file.empty()) {
        error = "no folder of this user's own holds the lock file";
        return false;
    }
    // O_CLOEXEC keeps the descriptor from programs started later, which could otherwise hold the
    // lock after this one ends. O_NOFOLLOW makes the open fail if the file is a link.
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        error = "cannot open the lock file " + file + ": " + std::strerror(errno);
        return false;
    }
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // The message is built before close, which may change errno. EWOULDBLOCK means that
        // another descriptor holds the lock.
        error = errno == EWOULDBLOCK ? "another lectorix-install is running; wait until it ends"
                                     : "cannot lock " + file + ": " + std::strerror(errno);
        close(fd_);
        // Keeps the destructor from closing a number that may by then belong to another file.
        fd_ = -1;
        return false;
    }
    return true;
}

/*
 * Finds the SWORD modules below a set of folders and works out, for each, whether its text can be
 * converted and what would be lost. The listing parses the configurations of a folder, compares
 * the index files with the data they point into, and then has SWORD itself open the modules that
 * are still convertible. The module's Problem string carries the verdict from step to step.
 * TSwordFolder corrects the declared driver in a copy of the configuration held in memory, so that
 * SWORD reads the verse index with the width the files really have.
 */
#include "install/sword_modules.h"

#include "text/codepage.h"
#include "text/files.h"
#include "text/string_procs.h"
#include "text/utf8_case.h"

#include <swconfig.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <utilstr.h>
#include <versekey.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Puts the value together lowest byte first, whatever the machine's own byte order: the bytes 0x34
// 0x12 with width 2 give 0x1234. The caller keeps at + width within the bytes and width at 4 or
// less, as the result has 32 bits.
std::uint32_t ReadLE(std::string_view bytes, size_t at, size_t width) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// A file that is missing or cannot be examined counts as 0 bytes, so an index entry with a size
// then lies beyond its data and CheckIndex reports it.
std::uintmax_t SizeOf(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

// With the error code a path that cannot be reached counts as no file instead of throwing.
bool IsFile(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error);
}

// Whether `path`, with its links followed as far as it exists, lies inside
// the folder `root`.
bool InsideFolder(const std::string& root, const std::string& path) {
    std::error_code error;
    // This needs the folder to exist, while the weak form used for the target accepts a path whose
    // last parts are missing.
    const fs::path base = fs::canonical(root, error);
    if (error)
        return false;
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return false;
    // The comparison goes by path components, not by letters: with the base /a/sword the target
    // /a/sword2 becomes "../sword2" and is refused. The folder itself gives "." and is refused
    // too.
    const fs::path relative = target.lexically_relative(base);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// The outcome of a file check. Size sums the files accepted so far, so it is only a partial sum
// when Problem is set, because the checks return at the first problem.
struct TModuleFiles {
    std::string Problem;
    std::uintmax_t Size = 0;
};

// Reads an index file whole; empty with a problem when it cannot.
bool ReadIndex(const fs::path& file, std::string& bytes, std::string& problem) {
    if (!ReadFileBytes(file.string(), bytes, read_limits::Index)) {
        // The message names the file already, so the callers return it as it is, without the name
        // they put before index problems.
        problem = "cannot read " + file.filename().string();
        return false;
    }
    return true;
}

// The index files of a verse-keyed module's folder and the data they point
// into, whatever letters SWORD's writers gave them: "ot.vss" into "ot", and
// for compressed text the block index "ot.bzs" (or .czs, .vzs: the block
// size it was written with) into "ot.bzz", with the verse index "ot.bzv"
// naming those blocks. SWORD reads a file cut short without a word, so the
// listing checks that every entry lies inside its data.
TModuleFiles CheckVerseFiles(const fs::path& folder, bool wide) {
    TModuleFiles files;
    std::error_code error;
    std::vector<fs::path> names;
    // A folder that cannot be opened gives no names, hence size 0 and no problem; that the module
    // holds no text is then left for SWORD's own reading to find.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (IsFile(it->path()))
            names.push_back(it->path());
    // The order of a directory listing is not fixed; sorting makes the problem reported the same
    // one on every run.
    std::sort(names.begin(), names.end());
    for (const fs::path& file : names) {
        const std::string name = file.filename().string();
        std::string index;
        if (name.size() == 6 && name.compare(2, 4, ".vss") == 0) {
            const fs::path data = folder / name.substr(0, 2);
            if (!ReadIndex(file, index, files.Problem))
                return files;
            // An entry is a 4-byte offset and then a size of 2 bytes, or 4 in the wide form, which
            // makes 6 or 8 bytes.
            files.Problem = CheckIndex(index, wide ? 8 : 6, wide ? 4 : 2, SizeOf(data));
        } else if (name.size() == 6 && name[2] == '.' && name.compare(4, 2, "zs") == 0) {
            // From "ot.bzs" the first five characters "ot.bz" stay, so the partners are "ot.bzz"
            // and "ot.bzv".
            const std::string stem = name.substr(0, 5);
            const fs::path text = folder / (stem + 'z'), verses = folder / (stem + 'v');
            std::string blocks;
            if (!ReadIndex(file, blocks, files.Problem) || !ReadIndex(verses, index, files.Problem))
                return files;
            // Of the 12 bytes of a block entry the first 8, offset and stored size, are checked
            // against the data; the last 4 are not looked at.
            files.Problem = CheckIndex(blocks, 12, 4, SizeOf(text));
            // Some packages name the wide index but ship the narrow one: either fits.
            const std::uintmax_t count = blocks.size() / 12;
            if (files.Problem.empty()) {
                // The declared width is tried first and its message is the one reported; the other
                // width can only excuse it. A module declared wide whose index fails with 12-byte
                // entries but fits with 10-byte ones keeps an empty problem, and DriverOfFiles
                // later settles the driver.
                const std::string asDeclared = CheckBlockIndex(index, wide ? 12 : 10, count);
                if (!asDeclared.empty() && !CheckBlockIndex(index, wide ? 10 : 12, count).empty())
                    files.Problem = asDeclared;
            }
        } else {
            // Everything else is only counted here, the ".bzz" and ".bzv" partners included: they
            // are checked when their ".bzs" file comes up.
            files.Size += SizeOf(file);
            continue;
        }
        if (!files.Problem.empty()) {
            files.Problem = name + ": " + files.Problem;
            return files;
        }
        files.Size += SizeOf(file);
    }
    return files;
}

// A dictionary: "<path>.idx" into "<path>.dat", and for the compressed form
// "<path>.zdx" into "<path>.zdt" as well.
TModuleFiles CheckDictionaryFiles(const std::string& path, bool compressed, bool wide) {
    TModuleFiles files;
    std::vector<std::pair<std::string, std::string>> pairs = {{".idx", ".dat"}};
    if (compressed)
        pairs.emplace_back(".zdx", ".zdt");
    for (const auto& [indexSuffix, dataSuffix] : pairs) {
        // The data path of a dictionary ends in the common stem of its files, not in a folder, so
        // the suffixes are joined to it as text: "dict/words" gives "dict/words.idx".
        const fs::path index = path + indexSuffix, data = path + dataSuffix;
        if (!IsFile(index) || !IsFile(data))
            continue; // what SWORD cannot read, its reading finds
        std::string bytes;
        if (!ReadIndex(index, bytes, files.Problem))
            return files;
        // Only the narrow uncompressed form has 6-byte entries with a 2-byte size. The compressed
        // form uses 8-byte entries in both of its index files, whether or not the driver's name
        // ends in 4.
        const bool four = compressed || wide;
        files.Problem = CheckIndex(bytes, four ? 8 : 6, four ? 4 : 2, SizeOf(data));
        if (!files.Problem.empty()) {
            files.Problem = index.filename().string() + ": " + files.Problem;
            return files;
        }
        files.Size += SizeOf(index) + SizeOf(data);
    }
    return files;
}

// The key may repeat, so each value is compared, exactly and with its case.
bool HasFeature(const TSwordConf& conf, std::string_view feature) {
    for (const std::string& value : conf.Values("Feature"))
        if (value == feature)
            return true;
    return false;
}

// This has to match the type text SWORD reports letter for letter, since OpenWithSword compares
// the strings.
constexpr const char* kGenBookType = "Generic Books";

// SWORD writes what it cannot find to standard error; the listing says it
// in its own words.
void QuietSwordLog() {
    // The system log is shared by the whole process, so the level stays in force after the listing
    // is done.
    sword::SWLog::getSystemLog()->setLogLevel(0);
}

} // namespace

// Without a default label a compiler can warn when a new kind has no case; Other leaves the switch
// and shares the last return with values outside the enumeration.
const char* KindWord(TSwordKind kind) {
    switch (kind) {
    case TSwordKind::Bible:
        return "Bible";
    case TSwordKind::Commentary:
        return "commentary";
    case TSwordKind::Dictionary:
        return "dictionary";
    case TSwordKind::Lexicon:
        return "lexicon";
    case TSwordKind::Other:
        break;
    }
    return "other";
}

int CodePageForLanguage(std::string_view language) {
    // The table is built once, on the first call. Should a code stand in two groups, emplace keeps
    // the page of the first.
    static const std::map<std::string, int, std::less<>> pages = [] {
        std::map<std::string, int, std::less<>> table;
        const std::pair<int, const char*> groups[] = {
            {1252, "af an ang br ca co cy da de en enm es eu fi fo fr fy ga gd gl ht id is it "
                   "la lb ms nb nds nl nn no oc pt rm sq sv sw tl tpi wa"},
            {1250, "bs cs hr hu pl ro sk sl"},
            {1251, "be bg mk ru sr uk"},
            {1253, "el grc"},
            {1254, "tr"},
            {1255, "he hbo yi"},
            {1256, "ar fa ur"},
            {1257, "et lt lv"},
            {1258, "vi"},
            {874, "th"},
        };
        for (const auto& [page, codes] : groups) {
            std::string_view rest = codes;
            while (!rest.empty()) {
                // After the last code there is no blank: substr then takes the rest up to its end,
                // and the empty view set below ends the loop.
                const size_t blank = rest.find(' ');
                table.emplace(std::string(rest.substr(0, blank)), page);
                rest =
                    blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
            }
        }
        return table;
    }();
    // Only the part before the first "-" or "_" counts, in lower case: "pt-BR" and "pt_BR" both
    // become "pt" and give 1252. A language not in the table gives 0, which ReadSwordModule turns
    // into UTF-8.
    std::string code = Utf8LowerCase(std::string(language.substr(0, language.find_first_of("-_"))));
    const auto found = pages.find(code);
    return found == pages.end() ? 0 : found->second;
}

// Returns "" when the entries all fit, as they do in an empty index. Entries of size 0 hold
// nothing, so their offset is not judged. The sum is formed in at least 64 bits and cannot wrap
// round. With 100 bytes of data, offset 90 with size 10 passes and with size 11 does not.
std::string CheckIndex(std::string_view index, size_t entrySize, size_t sizeBytes,
                       std::uintmax_t dataSize) {
    if (index.size() % entrySize != 0)
        return "the index is cut short";
    for (size_t at = 0; at < index.size(); at += entrySize) {
        const std::uintmax_t offset = ReadLE(index, at, 4);
        const std::uintmax_t size = ReadLE(index, at + 4, sizeBytes);
        if (size != 0 && offset + size > dataSize)
            return "entry " + std::to_string(at / entrySize) + " lies beyond the end of the data";
    }
    return {};
}

// An entry starts with a 4-byte block number and has its size at byte 8, 4 bytes long in the
// 12-byte form and 2 in the 10-byte form; bytes 4 to 7 are not checked. Blocks count from 0, so
// with 3 blocks the numbers 0 to 2 are accepted.
std::string CheckBlockIndex(std::string_view index, size_t entrySize, std::uintmax_t blocks) {
    if (index.size() % entrySize != 0)
        return "the verse index is cut short";
    for (size_t at = 0; at < index.size(); at += entrySize) {
        const std::uintmax_t size = ReadLE(index, at + 8, entrySize == 12 ? 4 : 2);
        if (size != 0 && ReadLE(index, at, 4) >= blocks)
            return "verse " + std::to_string(at / entrySize) + " names a block that does not exist";
    }
    return {};
}

// Judges by the configuration alone, without looking at the text, so it reports what the module
// declares. The order of the calls below is the order in which the list is shown.
std::vector<std::string> LeftOutOf(const TSwordConf& conf, TSwordKind kind) {
    const bool bible = kind == TSwordKind::Bible;
    const bool verses = bible || kind == TSwordKind::Commentary;
    const std::string markup = Utf8LowerCase(conf.Value("SourceType"));
    const bool osis = markup == "osis";
    std::set<std::string> filters; // without the markup's prefix: "headings", "strongs"
    for (const std::string& value : conf.Values("GlobalOptionFilter")) {
        // "OSISStrongs" and "ThMLStrongs" both end up as "strongs", so the tests below need no
        // case for each markup. One prefix at most is removed.
        std::string name = Utf8LowerCase(value);
        for (const char* prefix : {"osis", "thml", "gbf", "tei"})
            if (name.rfind(prefix, 0) == 0) {
                name.erase(0, std::char_traits<char>::length(prefix));
                break;
            }
        filters.insert(name);
    }
    const auto has = [&filters](const char* filter) { return filters.count(filter) > 0; };
    std::vector<std::string> out;
    const auto add = [&out](bool when, const char* what) {
        if (when)
            out.emplace_back(what);
    };
    if (verses && (markup == "thml" || markup == "gbf"))
        out.push_back("its " + conf.Value("SourceType") + " markup (only its words are kept)");
    add(bible && has("headings"), "section headings");
    add(bible && has("redletterwords"), "the red letters of the words of Jesus");
    // Strong's numbers are kept from OSIS Bibles tagged word by word; the
    // converter leaves out those of the World English Bible, which are not.
    const bool strongs = has("strongs") || HasFeature(conf, "StrongsNumbers");
    // A commentary with these numbers therefore gets the entry whatever its markup, a Bible only
    // when it is not OSIS or is the one module named here.
    add(strongs && verses && (!bible || !osis || conf.Name == "engWEB2015eb"),
        "Strong's numbers");
    add(verses && (has("morph") || has("morphsegmentation")), "morphology codes");
    add(verses && has("lemma"), "the lemmas of the original words");
    add(verses && has("variants"), "variant readings");
    add(verses && (has("glosses") || has("ruby")), "glosses");
    add(verses && has("xlit"), "transliterations");
    // Unlike the tests above, this one does not ask for verses: a dictionary with the filter is
    // listed too, and only an OSIS Bible is not.
    add(has("footnotes") && (!bible || !osis), "footnotes");
    add(bible && has("scripref") && !osis, "cross-reference notes");
    add(HasFeature(conf, "Images"), "pictures");
    return out;
}

std::string LeftOutList(const TSwordModule& module) {
    std::string text;
    for (const std::string& what : module.LeftOut)
        text += (text.empty() ? "" : ", ") + what;
    return text;
}

// Fills in what can be told without opening the module in SWORD. The order of the checks decides
// which problem is shown: the driver first, then the lock, the data path and last the files. Each
// return leaves the fields set so far, so a refused module that has a name also carries its kind
// and what would be left out.
TSwordModule ReadSwordModule(const std::string& root, const std::string& confFile,
                             std::string_view confText) {
    TSwordModule module;
    module.Root = WithTrailingSlash(root);
    module.ConfFile = confFile;
    TSwordConf conf;
    if (!ParseSwordConf(confText, conf)) {
        // The file's name stands in, "kjv.conf" giving "kjv", so that the listing can still show
        // and sort the module.
        module.Name = fs::path(confFile).stem().string();
        module.Problem = "its configuration names no module";
        return module;
    }
    module.Name = conf.Name;
    module.Description = conf.Value("Description");
    // A configuration without a language counts as English.
    module.Language = conf.Value("Lang").empty() ? std::string("en") : conf.Value("Lang");
    module.Driver = Utf8LowerCase(conf.Value("ModDrv"));
    std::string dataPath = conf.Value("DataPath");
    // Paths are usually written from the SWORD folder, so "./modules/x/" below "/usr/share/sword/"
    // becomes "/usr/share/sword/modules/x/".
    while (dataPath.rfind("./", 0) == 0)
        dataPath.erase(0, 2);
    module.DataPath = dataPath.empty() ? dataPath : module.Root + dataPath;
    // SWORD reads the data below its folder: a path that leaves it (by "..",
    // from the root, or through a link) is not the module's.
    const bool inside =
        dataPath.empty() || (dataPath[0] != '/' && InsideFolder(module.Root, module.DataPath));

    const std::string& d = module.Driver;
    const bool text = d == "rawtext" || d == "rawtext4" || d == "ztext" || d == "ztext4";
    // The drivers hrefcom and rawfiles are left out here on purpose of the test further down: they
    // get the kind of a commentary but are then refused as drivers that cannot be read.
    const bool commentary = d == "rawcom" || d == "rawcom4" || d == "zcom" || d == "zcom4";
    const bool dictionary = d == "rawld" || d == "rawld4" || d == "zld";
    if (text)
        module.Kind = TSwordKind::Bible;
    else if (commentary || d == "hrefcom" || d == "rawfiles")
        module.Kind = TSwordKind::Commentary;
    else if (dictionary) {
        // The Hebrew feature wins when both are present; with neither the string stays empty and
        // the module is an ordinary dictionary.
        module.StrongsLexicon = HasFeature(conf, "HebrewDef")  ? "hebrew"
                                : HasFeature(conf, "GreekDef") ? "greek"
                                                               : "";
        module.Kind = module.StrongsLexicon.empty() ? TSwordKind::Dictionary : TSwordKind::Lexicon;
    }

    // This needs the kind settled above, and stands before the returns below so that refused
    // modules have their list as well.
    module.LeftOut = LeftOutOf(conf, module.Kind);

    if (d == "rawgenbook") {
        module.Problem = "a general book: it has no chapters and verses to convert";
        return module;
    }
    if (!text && !commentary && !dictionary) {
        module.Problem = d.empty() ? std::string("its configuration names no driver")
                                   : "its driver " + conf.Value("ModDrv") + " cannot be read";
        return module;
    }
    // The key alone marks a locked module, even with an empty value. Value would return "" both
    // for an empty key and for none, so the entries are searched directly.
    for (const auto& [key, value] : conf.Entries)
        if (key == "CipherKey") {
            module.Problem = "it is locked and needs an unlock key";
            return module;
        }
    const int page = CodePageForLanguage(module.Language);
    // A language no 8-bit code page holds is written in UTF-8; so is a text
    // whose letters its language's code page lacks, which only the converter
    // sees. A dictionary's index holds its words: in Windows-1251, the system
    // code page, or else in UTF-8, with the articles. Strong's lexicons are
    // keyed by numbers.
    module.CodePage = page != 0 ? page : kUtf8CodePage;
    // A German dictionary thus goes from 1252 to UTF-8, while a Russian one keeps 1251 and an
    // English one 1252. The test for English looks at the start of the code, so "en-GB" passes as
    // well.
    if (module.Kind == TSwordKind::Dictionary && page != 1251 &&
        Utf8LowerCase(module.Language).rfind("en", 0) != 0)
        module.CodePage = kUtf8CodePage;
    if (!module.Problem.empty())
        return module;
    if (module.DataPath.empty()) {
        module.Problem = "its configuration names no data path";
        return module;
    }
    // This has to stand before the file checks, which open whatever the data path names.
    if (!inside) {
        module.Problem = "its data path " + dataPath + " leads outside its SWORD folder";
        return module;
    }
    // The driver is not empty here, as an empty one was refused above, so its first and last
    // letters can be read: "zcom4" is compressed and wide, "rawld" is neither.
    const bool compressed = d[0] == 'z';
    const bool wide = d.back() == '4';
    const TModuleFiles files = dictionary ? CheckDictionaryFiles(module.DataPath, compressed, wide)
                                          : CheckVerseFiles(module.DataPath, wide);
    module.Size = files.Size;
    module.Problem = files.Problem;
    return module;
}

// The order is a ranking: ListSwordModules keeps the first module of each name, so the folders of
// SWORD_PATH come before the one in the home folder, and that before the system's.
std::vector<std::string> DefaultSwordRoots() {
    std::vector<std::string> candidates;
    if (const char* paths = std::getenv("SWORD_PATH")) {
        std::string_view rest = paths;
        while (!rest.empty()) {
            // An empty part is skipped, so "/a::/b" gives "/a" and "/b".
            const size_t colon = rest.find(':');
            if (colon != 0)
                candidates.emplace_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        candidates.push_back(std::string(home) + "/.sword");
    candidates.emplace_back("/usr/local/share/sword");
    candidates.emplace_back("/usr/share/sword");
    std::vector<std::string> roots;
    for (const std::string& candidate : candidates) {
        std::error_code error;
        if (fs::is_directory(fs::path(candidate) / "mods.d", error)) {
            // Roots are compared as text once the slash is added, so "/a" and "/a/" count once,
            // but two different paths to one folder count twice.
            const std::string root = WithTrailingSlash(candidate);
            if (std::find(roots.begin(), roots.end(), root) == roots.end())
                roots.push_back(root);
        }
    }
    return roots;
}

namespace {

// The index entries of each testament in `versification` (with the module,
// testament, book and chapter headings).
long VerseSlots(const char* versification, int testament) {
    // Moves a key to the last verse of the testament; its index there counts from 0, so one more
    // is the number of entries.
    sword::VerseKey key;
    key.setVersificationSystem(versification);
    // The headings take up entries of their own, so they must be counted. Normalizing is off so
    // that the key does not move elsewhere while its parts are only half set.
    key.setIntros(true);
    key.setAutoNormalize(false);
    key.setTestament(static_cast<char>(testament));
    // Each maximum depends on the parts set before it, the last chapter on the book and the last
    // verse on the chapter, so the order must stay.
    key.setBook(static_cast<char>(key.getBookMax()));
    key.setChapter(key.getChapterMax());
    key.setVerse(key.getVerseMax());
    return key.getTestamentIndex() + 1;
}

// The driver whose verse index the files have: some packages declare the
// wide driver (zCom4) and ship the narrow index of zCom, which SWORD then
// reads shifted and garbled.
std::string DriverOfFiles(const TSwordModule& module, const std::string& declared,
                          const char* versification) {
    const bool wide = !declared.empty() && declared.back() == '4';
    // Only a verse-keyed module has an index whose length follows from its versification.
    if (module.Kind != TSwordKind::Bible && module.Kind != TSwordKind::Commentary)
        return declared;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(module.DataPath, error)) {
        const std::string name = entry.path().filename().string();
        // Only the verse index of compressed text counts, such as "ot.bzv"; an uncompressed module
        // has none and keeps its declared driver.
        if (name.size() != 6 || name[2] != '.' || name.compare(4, 2, "zv") != 0)
            continue;
        const long slots = VerseSlots(versification, name.rfind("nt", 0) == 0 ? 2 : 1);
        const std::uintmax_t size = SizeOf(entry.path());
        // The length tells the width: 1000 entries take 10000 bytes in the narrow form and 12000
        // in the wide one. Only an exact match against the declaration changes the driver, "zCom4"
        // to "zCom" or the other way round; with any other length the declared one stays.
        if (wide && size == static_cast<std::uintmax_t>(slots) * 10)
            return declared.substr(0, declared.size() - 1);
        if (!wide && size == static_cast<std::uintmax_t>(slots) * 12)
            return declared + '4';
    }
    return declared;
}

// Why SWORD cannot read the module, or "" when it reads text from it.
std::string OpenWithSword(sword::SWMgr& manager, const TSwordModule& module) {
    sword::SWModule* opened = manager.getModule(module.Name.c_str());
    if (!opened)
        return "SWORD cannot open it";
    // The type may be null, which a std::string must not be built from.
    const std::string type = opened->getType() ? opened->getType() : "";
    if (type == kGenBookType)
        return "a general book: it has no chapters and verses to convert";
    // The first entry that holds text: SWORD reads missing or empty files as
    // a module without any.
    opened->setSkipConsecutiveLinks(true);
    // Stepping past the last entry sets the error that popError reports, which ends the loop. A
    // module with text returns at its first entry that is not blank; only one without any is
    // walked to its end.
    for (opened->setPosition(sword::TOP); !opened->popError(); opened->increment())
        if (!Trim(std::string(opened->getRawEntryBuf().c_str())).empty())
            return {};
    return "SWORD finds no text in it: its files are missing or empty";
}

} // namespace

// The manager keeps a pointer to the configuration. Members are destroyed in reverse order, so
// Config must stay declared before Manager to outlive it.
struct TSwordFolder::TParts {
    sword::SWConfig Config;
    std::unique_ptr<sword::SWMgr> Manager;
};

// Merges the configurations of the convertible modules into one and loads a manager from that, so
// SWORD sees only these modules and the corrected drivers.
TSwordFolder::TSwordFolder(const std::string& root, const std::vector<TSwordModule>& modules,
                           sword::SWFilterMgr* filters)
    : parts_(std::make_unique<TParts>()) {
    for (const TSwordModule& module : modules) {
        if (!module.Convertible())
            continue;
        sword::SWConfig one(module.ConfFile.c_str());
        auto section = one.getSections().find(module.Name.c_str());
        // A module whose section SWORD's own parser does not find under this name is left out, and
        // OpenWithSword then reports that it cannot be opened.
        if (section == one.getSections().end())
            continue;
        sword::ConfigEntMap& entries = section->second;
        const auto replace = [&entries](const char* key, const std::string& value) {
            // A section can hold a key several times, so inserting alone would leave the old value
            // beside the new one; erase removes them all first.
            entries.erase(key);
            entries.insert({key, value.c_str()});
        };
        const auto found = entries.find("Versification");
        // KJV is the versification SWORD assumes when a configuration names none.
        const std::string versification =
            found == entries.end() ? std::string("KJV") : found->second.c_str();
        const auto driver = entries.find("ModDrv");
        // DriverOfFiles returns a string of its own, so the new value survives when replace erases
        // the entry that `driver` points to.
        if (driver != entries.end())
            replace("ModDrv", DriverOfFiles(module, driver->second.c_str(), versification.c_str()));
        parts_->Config.augment(one);
    }
    // The first false turns off loading in the constructor: the prefix path must be set before
    // load(), which finds the modules' data below it.
    parts_->Manager =
        std::make_unique<sword::SWMgr>(&parts_->Config, nullptr, false, filters, false);
    sword::stdstr(&parts_->Manager->prefixPath, WithTrailingSlash(root).c_str());
    parts_->Manager->load();
}

TSwordFolder::~TSwordFolder() = default;

// The manager belongs to this folder, so the reference and the modules got from it must not be
// used after the folder is gone.
sword::SWMgr& TSwordFolder::Manager() {
    return *parts_->Manager;
}

// Each folder is handled in two passes: first all its configurations are read and checked, then
// one manager opens those that passed.
std::vector<TSwordModule> ListSwordModules(const std::vector<std::string>& roots) {
    QuietSwordLog();
    std::vector<TSwordModule> modules;
    std::set<std::string> seen;
    for (const std::string& root : roots) {
        std::error_code error;
        std::vector<fs::path> confs;
        for (fs::directory_iterator it(fs::path(root) / "mods.d", error), end; !error && it != end;
             it.increment(error))
            if (it->path().extension() == ".conf")
                confs.push_back(it->path());
        std::sort(confs.begin(), confs.end());
        std::vector<TSwordModule> found;
        for (const fs::path& conf : confs) {
            // SWORD's own settings, not a module.
            if (conf.filename() == "globals.conf")
                continue;
            std::string text;
            // A configuration that cannot be read gets no entry in the list at all.
            if (!ReadFileBytes(conf.string(), text, read_limits::SwordConf))
                continue;
            TSwordModule module = ReadSwordModule(root, conf.string(), text);
            // The set spans all the roots and ignores case, so "KJV" in a later root is dropped
            // after "kjv" in an earlier one. A module with a problem claims its name too.
            if (seen.insert(Utf8LowerCase(module.Name)).second)
                found.push_back(std::move(module));
        }
        // Built once the list of this root is complete, and before the loop below moves the
        // modules out of it.
        TSwordFolder folder(root, found);
        for (TSwordModule& module : found) {
            // The others keep the reason they already have; for these an empty answer means that
            // SWORD read text from them.
            if (module.Convertible())
                module.Problem = OpenWithSword(folder.Manager(), module);
            modules.push_back(std::move(module));
        }
    }
    // The list joins several roots, each sorted by file name, so it is sorted again by module
    // name. No two names are equal in lower case, so the order is fully settled.
    std::sort(modules.begin(), modules.end(), [](const TSwordModule& a, const TSwordModule& b) {
        return Utf8LowerCase(a.Name) < Utf8LowerCase(b.Name);
    });
    return modules;
}

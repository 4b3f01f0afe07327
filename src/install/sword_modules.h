#pragma once

// The SWORD modules installed on the system, as the installer lists them:
// what each is, how large, and whether it can be made into a module of this
// program, with the reason when it cannot. Only their files are read here;
// the text itself is converted by sword_import.py (module_installer.h).

#include "install/sword_conf.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class TSwordKind { Bible, Commentary, Dictionary, Lexicon, Other };

// "Bible", "commentary", "dictionary", "lexicon", "other".
const char* KindWord(TSwordKind kind);

struct TSwordModule {
    std::string Name;
    std::string Description;
    std::string Language; // as the configuration gives it ("en", "grc", "zh-Hans")
    std::string Driver;   // ModDrv, lower case
    TSwordKind Kind = TSwordKind::Other;
    std::string Root; // the SWORD folder holding mods.d/ and modules/, ends in '/'
    std::string ConfFile;
    std::string DataPath; // DataPath made absolute
    std::uintmax_t Size = 0;
    // The Windows code page its text (a dictionary's articles) is written in;
    // kUtf8CodePage for UTF-8.
    int CodePage = 0;
    std::string Problem; // why it cannot be converted; empty when it can
    // "hebrew" or "greek" for a lexicon of Strong's numbers (Feature
    // HebrewDef or GreekDef), else empty.
    std::string StrongsLexicon;
    // What its conversion cannot carry, in words ("section headings"), as its
    // configuration announces it; the installer says so before it converts.
    std::vector<std::string> LeftOut;

    bool Convertible() const { return Problem.empty(); }
};

// The SWORD folders to look in, those that exist with a mods.d: each folder of
// the environment variable SWORD_PATH (separated by ':'), then ~/.sword, then
// /usr/local/share/sword and /usr/share/sword. Each ends in '/'.
std::vector<std::string> DefaultSwordRoots();

// Every module of the roots, sorted by name without regard to case; a name
// found again in a later root is left out (the first root wins).
std::vector<TSwordModule> ListSwordModules(const std::vector<std::string>& roots);

namespace sword {
class SWFilterMgr;
class SWMgr;
} // namespace sword

// SWORD's manager over the convertible modules of one SWORD folder alone (not
// the user's other folders), from the configurations SWORD itself reads, each
// module read with the driver its files were written for: some packages
// declare the wide index (zCom4) and ship the narrow one of zCom, which SWORD
// would read shifted and garbled. `filters` (may be null) goes to SWORD.
class TSwordFolder {
public:
    TSwordFolder(const std::string& root, const std::vector<TSwordModule>& modules,
                 sword::SWFilterMgr* filters = nullptr);
    ~TSwordFolder();
    TSwordFolder(const TSwordFolder&) = delete;
    TSwordFolder& operator=(const TSwordFolder&) = delete;
    sword::SWMgr& Manager();

private:
    struct TParts;
    std::unique_ptr<TParts> parts_;
};

// What the conversion of a module of `kind` with configuration `conf` leaves
// out: the markup its filters (GlobalOptionFilter, Feature) announce that no
// module of this program holds. A Bible's footnotes and cross-reference notes
// are carried (as a commentary beside it) and are not listed.
std::vector<std::string> LeftOutOf(const TSwordConf& conf, TSwordKind kind);

// What the module leaves out as one line ("section headings, glosses"), "" for nothing.
std::string LeftOutList(const TSwordModule& module);

// One module from its configuration text; `root` ends in '/'.
TSwordModule ReadSwordModule(const std::string& root, const std::string& confFile,
                             std::string_view confText);

// The Windows code page that holds the letters of a language (its ISO code,
// any region after a '-' or '_' ignored); 0 when no 8-bit code page does.
int CodePageForLanguage(std::string_view language);

// Whether the entries of an index file point inside its data file. Each entry
// is `entrySize` bytes holding a little-endian offset at 0 and a size of
// `sizeBytes` (2 or 4) at 4. Returns the problem found, or "".
std::string CheckIndex(std::string_view index, size_t entrySize, size_t sizeBytes,
                       std::uintmax_t dataSize);
// Whether the verse entries of a compressed text (10 or 12 bytes: block, offset,
// size) name blocks that exist.
std::string CheckBlockIndex(std::string_view index, size_t entrySize, std::uintmax_t blocks);

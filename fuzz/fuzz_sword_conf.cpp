// SWORD module configurations as the module installer reads them: parsed,
// judged (kind, code page, files) against a SWORD folder, listed there with
// SWORD opening them, and the same bytes
// read as the index files whose entries are checked against a data size.
//
// The SWORD folder holds a Bible and a dictionary of empty (so valid) files,
// and so do the folder above it and a folder beside it, which a link inside
// the SWORD folder leads to: a module whose data path reaches an outer copy,
// by "..", from the root or through the link, must not be taken.

#include "fuzz_support.h"
#include "install/sword_conf.h"
#include "install/sword_modules.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Writes the empty files of a Bible ("ot", "ot.vss", also under "bible/") and
// a dictionary ("dict.idx", "dict.dat") to `folder`.
void WriteModuleFiles(const fs::path& folder) {
    for (const fs::path& at : {folder, folder / "bible"}) {
        fs::create_directories(at);
        for (const char* name : {"ot", "ot.vss", "dict.idx", "dict.dat"})
            WriteWholeFile((at / name).string(), "");
    }
}

struct SwordFolders {
    std::string Root;
    fs::path CanonicalRoot;
    SwordFolders() {
        const fs::path base = ScratchFolder();
        WriteModuleFiles(base / "sword/modules/texts/rawtext/bible");
        WriteModuleFiles(base / "sword/modules/lexdict/rawld/dict");
        WriteModuleFiles(base / "outside");
        // And in the SWORD folder itself and the folder that holds it: "./"
        // is one letter from "../".
        WriteModuleFiles(base / "sword");
        WriteModuleFiles(base);
        std::error_code ignored;
        fs::create_directory_symlink("../../outside", base / "sword/modules/out", ignored);
        Root = (base / "sword/").string();
        CanonicalRoot = fs::canonical(Root);
    }
};

const SwordFolders& Folders() {
    static const SwordFolders folders;
    return folders;
}

// Whether `path`, its links followed, lies inside the SWORD folder (or is it).
bool InsideRoot(const std::string& path) {
    std::error_code error;
    const fs::path target = fs::weakly_canonical(path, error);
    if (error)
        return false;
    const fs::path relative = target.lexically_relative(Folders().CanonicalRoot);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TSwordConf conf;
    if (ParseSwordConf(text, conf)) {
        if (conf.Name.empty())
            std::abort();
        for (const auto& [key, value] : conf.Entries)
            if (key.empty() || conf.Values(key).empty())
                std::abort();
    }
    const std::string& root = Folders().Root;
    const TSwordModule module = ReadSwordModule(root, root + "mods.d/x.conf", text);
    if (!module.Convertible() && module.Problem.empty())
        std::abort();
    // A module taken reads its data from inside its SWORD folder only: as the
    // input configures it, and with the input's first line as the data path
    // of a Bible and of a dictionary.
    if (module.Problem.empty() && !InsideRoot(module.DataPath))
        std::abort();
    const std::string_view path = text.substr(0, text.find('\n'));
    for (const char* driver : {"RawText", "RawLD"}) {
        const std::string made = "[M]\nModDrv=" + std::string(driver) +
                                 "\nLang=en\nDataPath=" + std::string(path) + "\n";
        const TSwordModule m = ReadSwordModule(root, root + "mods.d/m.conf", made);
        if (m.Problem.empty() && !InsideRoot(m.DataPath))
            std::abort();
    }
    // The whole listing, where SWORD reads the configuration and opens the
    // module as well: whatever it holds, a module refused says why, and one
    // taken reads inside its folder.
    fs::create_directories(root + "mods.d");
    WriteWholeFile(root + "mods.d/x.conf", std::string(text));
    for (const TSwordModule& listed : ListSwordModules({root})) {
        if (!listed.Convertible() && listed.Problem.empty())
            std::abort();
        if (listed.Problem.empty() && !InsideRoot(listed.DataPath))
            std::abort();
    }
    (void)CodePageForLanguage(module.Language);
    const std::uintmax_t dataSize = size * 7u;
    for (const auto& [entry, width] : {std::pair<size_t, size_t>{6, 2}, {8, 4}, {12, 4}})
        (void)CheckIndex(text, entry, width, dataSize);
    (void)CheckBlockIndex(text, 10, size);
    (void)CheckBlockIndex(text, 12, size);
    return 0;
}

// SWORD module configurations as the module installer reads them: parsed,
// judged (kind, code page, files) against a scratch SWORD folder, and the same
// bytes read as the index files whose entries are checked against a data size.

#include "fuzz_support.h"
#include "install/sword_conf.h"
#include "install/sword_modules.h"

#include <cstdlib>
#include <filesystem>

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
    const TSwordModule module = ReadSwordModule(ScratchFolder(), ScratchFolder() + "x.conf", text);
    if (!module.Convertible() && module.Problem.empty())
        std::abort();
    // A module that may be converted reads its data inside its SWORD folder.
    if (module.Convertible()) {
        std::error_code error;
        const std::filesystem::path root = std::filesystem::canonical(ScratchFolder(), error);
        const auto inside =
            std::filesystem::weakly_canonical(module.DataPath, error).lexically_relative(root);
        if (error || inside.empty() || *inside.begin() == "..")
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

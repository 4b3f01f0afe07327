// The module installer: listing the SWORD modules of the system (what its
// window shows when it opens), a folder of 100 modules, and converting the KJV
// with Strong's numbers. The first and the last need the Debian SWORD
// packages; without them the benchmarks say so.

#include "install/module_installer.h"
#include "install/sword_modules.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

const std::string kSwordRoot = "/usr/share/sword/";

void BM_ListSwordModules(benchmark::State& state) {
    for (auto _ : state) {
        const auto modules = ListSwordModules({kSwordRoot});
        if (modules.empty()) {
            state.SkipWithError("no SWORD modules in /usr/share/sword");
            return;
        }
        benchmark::DoNotOptimize(modules.data());
    }
}
BENCHMARK(BM_ListSwordModules)->Unit(benchmark::kMillisecond);

// A SWORD folder of 100 small Bibles, each in folders of its own, written by
// osis2mod from the tests' source (it needs libsword-utils, not the packages).
void BM_ListHundredModules(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "lectorix-list-bench";
    fs::remove_all(root);
    fs::create_directories(root / "mods.d");
    const fs::path first = root / "modules/texts/ztext/m000";
    fs::create_directories(first);
    const std::string command = "osis2mod " + first.string() + " " LECTORIX_SOURCE_DIR
                                "/tests/install/sword/bible.osis.xml -z z -b 3 > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("osis2mod (libsword-utils) is not installed");
        return;
    }
    for (int i = 0; i < 100; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "m%03d", i);
        const fs::path data = root / "modules/texts/ztext" / name;
        if (i > 0)
            fs::copy(first, data);
        std::FILE* conf = std::fopen((root / "mods.d" / (std::string(name) + ".conf")).c_str(), "w");
        std::fprintf(conf,
                     "[%s]\nDataPath=./modules/texts/ztext/%s/\nModDrv=zText\nSourceType=OSIS\n"
                     "BlockType=CHAPTER\nCompressType=ZIP\nLang=en\n",
                     name, name);
        std::fclose(conf);
    }
    for (auto _ : state) {
        const auto modules = ListSwordModules({root.string() + "/"});
        if (modules.size() != 100 || !modules[0].Convertible()) {
            state.SkipWithError("the modules were not listed as installable");
            break;
        }
        benchmark::DoNotOptimize(modules.data());
    }
    fs::remove_all(root);
}
BENCHMARK(BM_ListHundredModules)->Unit(benchmark::kMillisecond);

void BM_ConvertKjv(benchmark::State& state) {
    std::vector<TSwordModule> kjv;
    for (const TSwordModule& module : ListSwordModules({kSwordRoot}))
        if (module.Name == "engKJV2006eb")
            kjv.push_back(module);
    if (kjv.empty()) {
        state.SkipWithError("sword-text-kjv is not installed");
        return;
    }
    TInstallOptions options;
    options.Converter = LECTORIX_SOURCE_DIR "/src/install/sword_import.py";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "lectorix-install-bench";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
        const auto outcomes = TModuleFolder(folder.string()).Install(kjv, options);
        if (!outcomes[0].Done) {
            state.SkipWithError(outcomes[0].Message.c_str());
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ConvertKjv)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

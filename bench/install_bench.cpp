// The module installer: listing the SWORD modules of the system (what its
// window shows when it opens) and converting the KJV with Strong's numbers.
// Both need the Debian SWORD packages; without them the benchmarks say so.

#include "install/module_installer.h"
#include "install/sword_modules.h"

#include <benchmark/benchmark.h>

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

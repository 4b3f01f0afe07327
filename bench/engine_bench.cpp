// Speed of the engine on the bundled King James Version.
#include "module/bible.h"
#include "text/links_parser.h"

#include <benchmark/benchmark.h>

namespace {

const std::string kKjv = LECTORIX_SOURCE_DIR "/library/kjv/lectorix.ini";

void BM_LoadIniFile(benchmark::State& state) {
    TBible bible;
    for (auto _ : state)
        bible.LoadIniFile(kKjv);
}
BENCHMARK(BM_LoadIniFile);

void BM_OpenChapterPsalm119(benchmark::State& state) {
    TBible bible;
    bible.LoadIniFile(kKjv);
    for (auto _ : state) {
        bible.OpenChapter(19, 119);
        benchmark::DoNotOptimize(bible.Verses.data());
    }
    state.counters["verses"] = bible.VerseCount;
}
BENCHMARK(BM_OpenChapterPsalm119);

void BM_ParseReferences(benchmark::State& state) {
    const std::string text = "Jn 3:16-18,20; 4:1; Rom 5:8; 1Cor. 13:4-7; Gen 1:1-3; Ps 23; "
                             "Isa 53:3-6,9; Mt 5:3-12; Rev 21:1-4; Heb 11:1";
    StringList result;
    for (auto _ : state) {
        ParseReferences(text, result);
        benchmark::DoNotOptimize(result.data());
    }
}
BENCHMARK(BM_ParseReferences);

} // namespace

BENCHMARK_MAIN();

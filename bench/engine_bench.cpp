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

// A whole-Bible search whose hit handler only counts, as a caller that keeps
// the hits for later would.
void RunSearch(benchmark::State& state, const char* query, std::uint8_t flags) {
    TBible bible;
    bible.LoadIniFile(kKjv);
    int hits = 0;
    bible.OnVerseFound = [&hits](TBible&, int, int, int chapter, int, std::string_view s) {
        if (chapter != 0) {
            ++hits;
            benchmark::DoNotOptimize(s.data());
        }
    };
    TBookSet books;
    for (int b = 0; b < bible.BookQty; ++b)
        books.set(b);
    for (auto _ : state)
        bible.Search(query, flags, books);
    state.counters["hits"] = bible.VersesFound();
}

constexpr std::uint8_t kDefaultFlags = sfAllWords | sfAnyOrder | sfIgnoreCase;

void BM_SearchLoveGod(benchmark::State& state) {
    RunSearch(state, "love God", kDefaultFlags);
}
BENCHMARK(BM_SearchLoveGod)->Unit(benchmark::kMillisecond);

void BM_SearchFaith(benchmark::State& state) {
    RunSearch(state, "faith", kDefaultFlags);
}
BENCHMARK(BM_SearchFaith)->Unit(benchmark::kMillisecond);

void BM_SearchPhraseInTheBeginning(benchmark::State& state) {
    RunSearch(state, "In the beginning", kDefaultFlags | sfExactPhrase);
}
BENCHMARK(BM_SearchPhraseInTheBeginning)->Unit(benchmark::kMillisecond);

void BM_SearchEveryVerse(benchmark::State& state) {
    RunSearch(state, "the", kDefaultFlags | sfPartsOfWords);
}
BENCHMARK(BM_SearchEveryVerse)->Unit(benchmark::kMillisecond);

void BM_SearchNowhere(benchmark::State& state) {
    RunSearch(state, "zyzzogeton", kDefaultFlags);
}
BENCHMARK(BM_SearchNowhere)->Unit(benchmark::kMillisecond);

// A word that is also the name of a tag the KJV uses 90,000 times ("<i>").
void BM_SearchTagName(benchmark::State& state) {
    RunSearch(state, "i", kDefaultFlags);
}
BENCHMARK(BM_SearchTagName)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

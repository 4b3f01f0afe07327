// Speed of the engine on the bundled King James Version.
#include "module/bible.h"
#include "module/search_results.h"
#include "text/links_parser.h"

#include <benchmark/benchmark.h>

#include <vector>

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

// The hits of a search, as the engine reports them, kept for building result
// items over and over.
struct THits {
    struct THit {
        int book, chapter, verse;
        std::string text;
    };
    TBible bible;
    std::vector<THit> hits;
    THits(const char* query, std::uint8_t flags) {
        bible.LoadIniFile(kKjv);
        bible.OnVerseFound = [this](TBible&, int, int book, int chapter, int verse,
                                    std::string_view s) {
            if (chapter != 0)
                hits.push_back({book, chapter, verse, std::string(s)});
        };
        TBookSet books;
        for (int b = 0; b < bible.BookQty; ++b)
            books.set(b);
        bible.Search(query, flags, books);
    }
    // The result items of the hits, as the search page makes them.
    StringList Items(const TVerseItemStyle& style) const {
        StringList items;
        items.reserve(hits.size());
        for (const THit& hit : hits)
            items.push_back(
                SearchResultItem(bible, hit.book, hit.chapter, hit.verse, hit.text, style));
        return items;
    }
};

// The result items of the 24,000 verses with "the".
void BM_ResultItemsThe(benchmark::State& state) {
    THits found("the", kDefaultFlags);
    TVerseItemStyle style;
    style.Words = {"the"};
    for (auto _ : state) {
        StringList items = found.Items(style);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(found.hits.size());
}
BENCHMARK(BM_ResultItemsThe)->Unit(benchmark::kMillisecond);

// A result page of the items for "the": the first page of 50 (argument 50) or
// all on one page (50000).
void BM_ResultPageThe(benchmark::State& state) {
    THits found("the", kDefaultFlags);
    TVerseItemStyle style;
    style.Words = {"the"};
    const StringList items = found.Items(style);
    TResultPageStyle page;
    page.Query = "the";
    for (auto _ : state) {
        StringList lines = ResultPageLines(items, 1, static_cast<int>(state.range(0)), page);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ResultPageThe)->Arg(50)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

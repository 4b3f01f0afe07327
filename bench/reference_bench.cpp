// Speed of the reference panes' pages on the bundled library: each page as the
// pane builds it on every call, module descriptor loaded included.
#include "module/bible.h"
#include "reference/commentary_page.h"
#include "reference/comparison_page.h"
#include "reference/xref_page.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace {

const std::string kLibrary = LECTORIX_SOURCE_DIR "/library/";

std::string Descriptor(const std::string& folder) {
    return kLibrary + folder + "/lectorix.ini";
}

// A commentary chapter: MHCC on Genesis 1, Spurgeon on Psalm 119 (the largest).
void CommentaryChapter(benchmark::State& state, const char* commentary, int book, int chapter) {
    TBible reading, source;
    reading.LoadIniFile(Descriptor("kjv"));
    size_t pieces = 0;
    for (auto _ : state) {
        source.LoadIniFile(Descriptor(std::string("Commentaries/") + commentary));
        TCommentaryPage page = BuildCommentaryPage(reading, book, chapter, source, true, 10);
        pieces = page.Pieces.size();
        benchmark::DoNotOptimize(page.Lines.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_CommentaryPageMhccGenesis1(benchmark::State& state) {
    CommentaryChapter(state, "mhcc", 1, 1);
}
BENCHMARK(BM_CommentaryPageMhccGenesis1)->Unit(benchmark::kMillisecond);

void BM_CommentaryPageTreasuryPsalm119(benchmark::State& state) {
    CommentaryChapter(state, "tdavid", 19, 119);
}
BENCHMARK(BM_CommentaryPageTreasuryPsalm119)->Unit(benchmark::kMillisecond);

// Leviticus 1:3: 30 references into 14 books.
void BM_CrossReferencePage30References(benchmark::State& state) {
    TBible texts;
    size_t references = 0;
    for (auto _ : state) {
        texts.LoadIniFile(Descriptor("kjv"));
        TCrossReferencePage page = BuildCrossReferencePage(texts, kLibrary + "TSK", 3, 1, 3);
        references = page.References.size();
        benchmark::DoNotOptimize(page.Lines.data());
    }
    state.counters["references"] = static_cast<double>(references);
}
BENCHMARK(BM_CrossReferencePage30References)->Unit(benchmark::kMillisecond);

// John 3:16 with 20,001 references, written to a temporary folder: the first
// ten verses of each psalm in order, as often as it takes (those past a short
// psalm's end are left out of the page).
void BM_CrossReferencePage20001References(benchmark::State& state) {
    const std::filesystem::path tsk =
        std::filesystem::temp_directory_path() /
        ("lectorix-bench-tsk-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(tsk);
    {
        std::ofstream file(tsk / "43_joh.ini", std::ios::binary);
        file << "[3]\r\n16 = ";
        for (int n = 0, c = 1, v = 1; n < 20001; ++n) {
            file << (n ? "; " : "") << "Ps " << c << ':' << v;
            if (++v > 10)
                v = 1, c = c % 150 + 1;
        }
        file << "\r\n";
    }
    TBible texts;
    size_t references = 0;
    for (auto _ : state) {
        texts.LoadIniFile(Descriptor("kjv"));
        TCrossReferencePage page = BuildCrossReferencePage(texts, tsk.string(), 43, 3, 16);
        references = page.References.size();
        benchmark::DoNotOptimize(page.Lines.data());
    }
    state.counters["references"] = static_cast<double>(references);
    std::filesystem::remove_all(tsk);
}
BENCHMARK(BM_CrossReferencePage20001References)->Unit(benchmark::kMillisecond);

// John 3:16 (and 3:16-18) in four translations: the KJV being read, the WEB,
// the Reina-Valera and the KJV once more as a fourth module.
void BM_ComparisonPageFourTranslations(benchmark::State& state) {
    TBible reading, translation;
    reading.LoadIniFile(Descriptor("kjv"));
    reading.OpenChapter(43, 3);
    const std::map<std::string, std::string> modules = {
        {"WEB", "web"}, {"RV1909", "rv1909"}, {"KJV again", "kjv"}};
    auto load = [&](const std::string& name, TBible& module) {
        module.LoadIniFile(Descriptor(modules.at(name)));
        return true;
    };
    TComparisonOptions options;
    options.VersesPerPage = static_cast<int>(state.range(0));
    size_t rows = 0;
    for (auto _ : state) {
        TComparisonPlace place{43, 3, 16};
        TComparisonPage page = BuildComparisonPage(reading, translation, place,
                                                   {"WEB", "RV1909", "KJV again"}, load, options);
        rows = page.Lines.size();
        benchmark::DoNotOptimize(page.Lines.data());
    }
    state.counters["lines"] = static_cast<double>(rows);
}
BENCHMARK(BM_ComparisonPageFourTranslations)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

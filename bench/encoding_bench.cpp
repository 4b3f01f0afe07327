// The search of the bundled Bibles in their 8-bit code pages and made UTF-8,
// side by side: the same queries on the same text in both encodings.
#include "module/bible.h"
#include "module/module_recode.h"
#include "text/codepage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The UTF-8 copies live in a temporary folder for the run.
struct TUtf8Library {
    std::string folder;
    TUtf8Library() {
        char name[] = "/tmp/lectorix-bench-XXXXXX";
        if (const char* made = mkdtemp(name))
            folder = std::string(made) + "/";
    }
    ~TUtf8Library() {
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ec);
    }
    std::string Module(const std::string& name) {
        const std::string ini = folder + name + "/lectorix.ini";
        if (!std::filesystem::exists(ini))
            RecodeModuleToUtf8(LECTORIX_SOURCE_DIR "/library/" + name + "/lectorix.ini",
                               folder + name);
        return ini;
    }
};

TUtf8Library& Library() {
    static TUtf8Library library;
    return library;
}

void SearchModule(benchmark::State& state, const std::string& ini, const std::string& query,
                  std::uint8_t flags) {
    TBible bible;
    bible.LoadIniFile(ini);
    bible.OnVerseFound = [](TBible&, int, int, int, int, std::string_view s) {
        benchmark::DoNotOptimize(s.data());
    };
    TBookSet books;
    for (int b = 0; b < bible.BookQty; ++b)
        books.set(b);
    const std::string typed =
        bible.TextCodePage() == kUtf8CodePage ? query : FromUtf8(query, bible.TextCodePage());
    for (auto _ : state)
        bible.Search(typed, flags, books);
    state.counters["hits"] = bible.VersesFound();
}

// A first search: the module just loaded, nothing of it folded yet.
void FirstSearch(benchmark::State& state, const std::string& ini, const std::string& query,
                 std::uint8_t flags) {
    TBookSet books;
    books.set();
    int hits = 0;
    for (auto _ : state) {
        TBible bible;
        bible.LoadIniFile(ini);
        bible.Search(bible.TextCodePage() == kUtf8CodePage ? query
                                                           : FromUtf8(query, bible.TextCodePage()),
                     flags, books);
        hits = bible.VersesFound();
    }
    state.counters["hits"] = hits;
}

constexpr std::uint8_t kDefault = sfAllWords | sfAnyOrder | sfIgnoreCase;

const int registered = [] {
    const struct {
        const char* module;
        const char* query; // UTF-8
        std::uint8_t flags;
    } searches[] = {
        {"kjv", "love God", kDefault},
        {"kjv", "faith", kDefault},
        {"kjv", "In the beginning", kDefault | sfExactPhrase},
        {"kjv", "the", kDefault | sfPartsOfWords},
        {"kjv", "LORD", sfAllWords},
        {"kjv", "zyzzogeton", kDefault},
        {"kjv", "love God", kDefault | sfIgnoreAccents},
        {"rv1909", "amor Dios", kDefault},
        {"rv1909", "Jes\xC3\xBAs", kDefault},
        {"rv1909", "dijo", kDefault | sfPartsOfWords},
        {"rv1909", "En el principio", kDefault | sfExactPhrase},
        {"rv1909", "am\xC3\xB3", kDefault | sfIgnoreAccents},
        {"rv1909", "zyzzogeton", kDefault},
    };
    for (const auto& s : searches)
        for (const bool utf8 : {false, true}) {
            const std::string name = std::string("BM_Search/") + s.module + "/" +
                                     (utf8 ? "utf8" : "8bit") + "/" + s.query + "/" +
                                     std::to_string(s.flags);
            const std::string module = s.module;
            const std::string query = s.query;
            const std::uint8_t flags = s.flags;
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                const std::string ini =
                    utf8 ? Library().Module(module)
                         : LECTORIX_SOURCE_DIR "/library/" + module + "/lectorix.ini";
                SearchModule(state, ini, query, flags);
            })->Unit(benchmark::kMillisecond);
        }
    for (const bool utf8 : {false, true})
        benchmark::RegisterBenchmark(utf8 ? "BM_FirstSearch/rv1909/utf8/Jes\xC3\xBAs"
                                          : "BM_FirstSearch/rv1909/8bit/Jes\xC3\xBAs",
                                     [=](benchmark::State& state) {
                                         FirstSearch(state,
                                                     utf8 ? Library().Module("rv1909")
                                                          : LECTORIX_SOURCE_DIR
                                                         "/library/rv1909/lectorix.ini",
                                                     "Jes\xC3\xBAs", kDefault);
                                     })
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace

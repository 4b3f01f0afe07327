// The search of the bundled Bibles in their 8-bit code pages and made UTF-8,
// side by side: the same queries on the same text in both encodings.
#include "module/bible.h"
#include "module/module_recode.h"
#include "text/codepage.h"
#include "text/files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The UTF-8 copies live in a temporary folder for the run.
struct TUtf8Library {
    // Ends in a slash, so a module name is appended as it is. Empty when no folder could be made.
    std::string folder;
    TUtf8Library() {
        // A writable array, not a pointer to a literal: mkdtemp puts the real name over the six
        // X's and returns the same array, or null on failure.
        char name[] = "/tmp/lectorix-bench-XXXXXX";
        if (const char* made = mkdtemp(name))
            folder = std::string(made) + "/";
    }
    ~TUtf8Library() {
        // With an error code remove_all reports a failed removal instead of throwing, and an
        // exception leaving a destructor would end the program.
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ec);
    }
    // Recodes a module at its first request only. Later requests, also from other benchmarks, find
    // its ini file in the folder and reuse the copy.
    std::string Module(const std::string& name) {
        const std::string ini = folder + name + "/lectorix.ini";
        if (!std::filesystem::exists(ini))
            RecodeModuleToUtf8(LECTORIX_SOURCE_DIR "/library/" + name + "/lectorix.ini",
                               folder + name);
        return ini;
    }
};

TUtf8Library& Library() {
    // Made at the first call, so a run of 8-bit benchmarks alone creates no folder. Its destructor
    // removes the copies at normal exit.
    static TUtf8Library library;
    return library;
}

// The bytes of all book files of a module.
size_t BookBytes(const TBible& bible) {
    size_t bytes = 0;
    std::error_code ec;
    for (int b = 1; b <= bible.BookQty; ++b) {
        const auto size = std::filesystem::file_size(bible.BookFilePath(b), ec);
        // On an error file_size returns the largest value of its type, which would spoil the sum,
        // so such a file counts as nothing.
        if (!ec)
            bytes += static_cast<size_t>(size);
    }
    return bytes;
}

// Milliseconds per megabyte of book files, besides the bytes per second.
void SetScanRate(benchmark::State& state, size_t bytes) {
    // The library wants the total of the whole run, so this is called after the timing loop, when
    // iterations() is final.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    // The rate is bytes / 1e9 times the iterations per second, and kInvert turns it over. For
    // 4,000,000 bytes at 8 ms an iteration: 0.004 / 0.008 = 0.5, inverted 2 ms for each million
    // bytes.
    state.counters["ms/MB"] = benchmark::Counter(static_cast<double>(bytes) / 1e9,
                                                 benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

// The bound a search scan is measured against: every book file read and
// passed once by memchr for a byte it does not hold.
void MemchrScan(benchmark::State& state, const std::string& ini) {
    TBible bible;
    bible.LoadIniFile(ini);
    std::string text;
    size_t found = 0;
    for (auto _ : state)
        for (int b = 1; b <= bible.BookQty; ++b) {
            ReadFileBytes(bible.BookFilePath(b), text, read_limits::BookFile);
            // A null result means memchr went through the whole text; a hit would end the pass
            // early. The sum gives the result a use, so the compiler cannot drop the call.
            found += std::memchr(text.data(), '\x01', text.size()) != nullptr;
            benchmark::DoNotOptimize(found);
        }
    SetScanRate(state, BookBytes(bible));
}

// Loads the module once, outside the timing, so iterations after the first search a module that
// has been searched before. FirstSearch measures the other case.
void SearchModule(benchmark::State& state, const std::string& ini, const std::string& query,
                  std::uint8_t flags) {
    TBible bible;
    bible.LoadIniFile(ini);
    bible.OnVerseFound = [](TBible&, int, int, int, int, std::string_view s) {
        benchmark::DoNotOptimize(s.data());
    };
    TBookSet books;
    // Bits count from 0, while the book numbers given to BookFilePath count from 1.
    for (int b = 0; b < bible.BookQty; ++b)
        books.set(b);
    // The queries are written in UTF-8, and an 8-bit module is searched with the query in its own
    // code page. The conversion is done before the timing starts.
    const std::string typed =
        bible.TextCodePage() == kUtf8CodePage ? query : FromUtf8(query, bible.TextCodePage());
    for (auto _ : state)
        bible.Search(typed, flags, books);
    state.counters["hits"] = bible.VersesFound();
    SetScanRate(state, BookBytes(bible));
}

// A first search: the module just loaded, nothing of it folded yet.
void FirstSearch(benchmark::State& state, const std::string& ini, const std::string& query,
                 std::uint8_t flags) {
    TBookSet books;
    // All bits are set because the number of books is not known until a module is loaded, inside
    // the loop.
    books.set();
    int hits = 0;
    for (auto _ : state) {
        // A new object in each iteration, so nothing is carried over from the search before.
        // Loading and the query's conversion are therefore timed too.
        TBible bible;
        bible.LoadIniFile(ini);
        bible.Search(bible.TextCodePage() == kUtf8CodePage ? query
                                                           : FromUtf8(query, bible.TextCodePage()),
                     flags, books);
        // Copied out, since the module is gone when the iteration ends.
        hits = bible.VersesFound();
    }
    state.counters["hits"] = hits;
}

constexpr std::uint8_t kDefault = sfAllWords | sfAnyOrder | sfIgnoreCase;

// The initializer registers the benchmarks before main runs, as their names are put together from
// the table.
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
    // Each of the 13 searches is registered for both encodings, which gives 26 benchmarks.
    for (const auto& s : searches)
        for (const bool utf8 : {false, true}) {
            // The flags keep the names apart: "love God" is in the table twice, with and without
            // sfIgnoreAccents.
            const std::string name = std::string("BM_Search/") + s.module + "/" +
                                     (utf8 ? "utf8" : "8bit") + "/" + s.query + "/" +
                                     std::to_string(s.flags);
            const std::string module = s.module;
            const std::string query = s.query;
            const std::uint8_t flags = s.flags;
            // Captures by value, because the body runs after this function has returned and its
            // locals are gone.
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                // The copy is asked for in the body, not at registration, so only benchmarks that
                // are run cause a recoding, and it is over before the timing loop starts.
                const std::string ini =
                    utf8 ? Library().Module(module)
                         : LECTORIX_SOURCE_DIR "/library/" + module + "/lectorix.ini";
                SearchModule(state, ini, query, flags);
            })->Unit(benchmark::kMillisecond);
        }
    for (const char* module : {"kjv", "rv1909"})
        for (const bool utf8 : {false, true}) {
            const std::string name =
                std::string("BM_MemchrScan/") + module + "/" + (utf8 ? "utf8" : "8bit");
            // A std::string, since + cannot join a literal and a char pointer.
            const std::string moduleName = module;
            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                MemchrScan(state,
                           utf8 ? Library().Module(moduleName)
                                : LECTORIX_SOURCE_DIR "/library/" + moduleName + "/lectorix.ini");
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
    // The value only gives the constant something to hold; the registrations are what counts.
    return 0;
}();

} // namespace

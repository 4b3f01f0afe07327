// Speed of the dictionary engine on the bundled library: the merged word list,
// locating a typed word, a Strong's article, search in the dictionaries, and
// the command-line dictionary search as a whole process.
#include "module/bible.h"
#include "module/search_results.h"
#include "reference/dict_folder.h"
#include "reference/dict_search.h"
#include "reference/dict_words.h"
#include "reference/strong.h"
#include "text/codepage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

const std::string kLibrary = LECTORIX_SOURCE_DIR "/library/";

TDictTable LoadBundled(bool withLexicons) {
    TDictTable table;
    LoadDictionaryFolder(kLibrary + "Dictionaries", kMaxDictionaries, table);
    if (withLexicons)
        for (const char* name : {"hebrew", "greek"}) {
            auto lexicon = std::make_unique<TDict>();
            const std::string base = kLibrary + "Strongs/" + name;
            lexicon->LoadDictionary(base + ".idx", base + ".htm");
            table.push_back(std::move(lexicon));
        }
    return table;
}

std::vector<const TDict*> All(const TDictTable& table) {
    std::vector<const TDict*> all;
    for (const auto& dictionary : table)
        all.push_back(dictionary.get());
    return all;
}

void FillWordList(benchmark::State& state, bool withLexicons) {
    const TDictTable table = LoadBundled(withLexicons);
    TDicWordList list;
    for (auto _ : state)
        list.Fill(All(table));
    state.counters["words"] = list.Count();
}

// The bundled dictionaries (Nave's), then with the two lexicons as well.
void BM_FillMergedWordList(benchmark::State& state) {
    FillWordList(state, false);
}
BENCHMARK(BM_FillMergedWordList)->Unit(benchmark::kMillisecond);

void BM_FillMergedWordListWithLexicons(benchmark::State& state) {
    FillWordList(state, true);
}
BENCHMARK(BM_FillMergedWordListWithLexicons)->Unit(benchmark::kMillisecond);

// Typed texts: a word, a prefix, nothing alike, a long miss in the largest block.
void BM_LocateTypedWord(benchmark::State& state) {
    const TDictTable table = LoadBundled(false);
    TDicWordList list;
    list.Fill(All(table));
    const char* typed[] = {"melchizedek", "abr", "zzyzx", "samaritans and jews"};
    for (auto _ : state)
        for (const char* text : typed)
            benchmark::DoNotOptimize(list.LocateDicWord(text));
    state.counters["per_word_us"] = benchmark::Counter(
        4, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LocateTypedWord)->Unit(benchmark::kMicrosecond);

// The work of a click on a Strong's number: the lookup (the last entry of the
// Hebrew lexicon, the longest scan) and the page with its links.
void BM_StrongArticlePage(benchmark::State& state) {
    TDict lexicon;
    lexicon.LoadDictionary(kLibrary + "Strongs/hebrew.idx", kLibrary + "Strongs/hebrew.htm");
    for (auto _ : state) {
        const std::string article = lexicon.GetArticle(StrongKey(8674));
        benchmark::DoNotOptimize(StrongArticlePage(article, lexicon.Name()).data());
    }
}
BENCHMARK(BM_StrongArticlePage)->Unit(benchmark::kMicrosecond);

// 7.4 ms when a whole-word item (" faith ") was looked for with
// string::find, which compares at every space; 4.7 ms with memmem and the
// markup taken out and the letters mapped in one pass.
void BM_SearchDictionariesFaith(benchmark::State& state) {
    TDictTable table = LoadBundled(false);
    TDictSet all;
    all.set();
    int found = 0;
    for (auto _ : state)
        found = SearchDictionaries(table, all, "faith", sfAllWords | sfIgnoreCase,
                                   WordCharTable(TBible::DefaultAlphabet), 1251, {});
    state.counters["found"] = found;
}
BENCHMARK(BM_SearchDictionariesFaith)->Unit(benchmark::kMillisecond);

// The bundled dictionaries and lexicons made UTF-8 dictionaries (the articles
// and the index recoded, the declaration in front), in a scratch folder.
TDictTable LoadBundledAsUtf8() {
    static const std::string folder = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("lectorix-dict-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        for (const auto& dictionary : LoadBundled(true)) {
            std::ifstream in(dictionary->ArticleFile(), std::ios::binary);
            const std::string htm{std::istreambuf_iterator<char>(in), {}};
            const auto& words = dictionary->Words();
            std::string index = ToUtf8(dictionary->Name(), SystemCodePage()) + "\r\n";
            std::string articles = CodePageDeclaration(kUtf8CodePage);
            for (size_t i = 0; i < words.size(); ++i) {
                const size_t from = static_cast<size_t>(words[i].offset);
                const size_t to = i + 1 < words.size() ? static_cast<size_t>(words[i + 1].offset)
                                                       : htm.size();
                index += ToUtf8(words[i].word, SystemCodePage()) + "\r\n" +
                         std::to_string(articles.size()) + "\r\n";
                articles += ToUtf8(htm.substr(from, to - from), dictionary->CodePage());
            }
            const std::string base =
                (dir / std::filesystem::path(dictionary->IndexFile()).stem()).string();
            std::ofstream(base + ".idx", std::ios::binary) << index;
            std::ofstream(base + ".htm", std::ios::binary) << articles;
        }
        return dir.string() + "/";
    }();
    // The copies go when the benchmarks end.
    static const struct TRemover {
        ~TRemover() { std::filesystem::remove_all(folder); }
    } remover;
    TDictTable table;
    LoadDictionaryFolder(folder, kMaxDictionaries, table);
    return table;
}

// The same work on the UTF-8 copies, beside the 8-bit figures above.
void BM_FillMergedWordListUtf8(benchmark::State& state) {
    const TDictTable table = LoadBundledAsUtf8();
    TDicWordList list;
    for (auto _ : state)
        list.Fill(All(table));
    state.counters["words"] = list.Count();
}
BENCHMARK(BM_FillMergedWordListUtf8)->Unit(benchmark::kMillisecond);

void BM_SearchDictionariesUtf8(benchmark::State& state) {
    TDictTable table = LoadBundledAsUtf8();
    TDictSet all;
    all.set();
    int found = 0;
    for (auto _ : state)
        found = SearchDictionaries(table, all, "λόγος", sfAllWords | sfIgnoreCase | sfIgnoreAccents,
                                   WordCharTable(TBible::DefaultAlphabet), kUtf8CodePage, {});
    state.counters["found"] = found;
}
BENCHMARK(BM_SearchDictionariesUtf8)->Unit(benchmark::kMillisecond);

// The first result page of the articles that hold "faith": its items made
// from the hits as the search page makes them (1.35 ms, 1.1 ms since words
// are looked for only in pieces of text long enough to hold them).
void BM_DictionaryResultPageOfFaith(benchmark::State& state) {
    TDictTable table = LoadBundled(false);
    TDictSet all;
    all.set();
    TResultItemStyle style;
    style.SearchWords = {"faith"};
    style.WholeWords = WordCharTable(TBible::DefaultAlphabet);
    TArticleHits hits(style);
    TDictSearchEvents events;
    events.Found = [&](int, int dictionary, const std::string& article, int entry) {
        const TDict& source = *table[static_cast<size_t>(dictionary)];
        hits.Add(dictionary, source.Words()[static_cast<size_t>(entry)].word, source.Name(),
                 article, source.CodePage());
    };
    SearchDictionaries(table, all, "faith", sfAllWords | sfIgnoreCase,
                       WordCharTable(TBible::DefaultAlphabet), 1251, events);
    size_t bytes = 0;
    for (auto _ : state) {
        const StringList lines = ResultPageLines(hits, 1, 50, TResultPageStyle{});
        bytes = 0;
        for (const std::string& line : lines)
            bytes += line.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DictionaryResultPageOfFaith)->Unit(benchmark::kMillisecond);

// "lectorix-cli dsearch library faith" from start to exit; child_cpu_ms is the
// processor time of the child, which does not depend on what else the machine runs.
void BM_CliDsearchProcess(benchmark::State& state) {
    const std::string cli = LECTORIX_CLI;
    const std::string folder = kLibrary;
    std::vector<char*> argv{const_cast<char*>(cli.c_str()), const_cast<char*>("dsearch"),
                            const_cast<char*>(folder.c_str()), const_cast<char*>("faith"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    double childCpu = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start lectorix-cli");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        childCpu += usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                    usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["child_cpu_ms"] = childCpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CliDsearchProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

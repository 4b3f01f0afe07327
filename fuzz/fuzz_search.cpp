// The search engine on a one-book module: fuzzed query, flags and book text.
// Every search must give the hits of the plain reading of the rules, and a
// second search the same hits as the first. Input: one byte of flags (bits 0-4
// the search flags, bit 5 a module with Strong's numbers, bit 6 not a Bible),
// the query up to a NUL, then the book file.

#include "fuzz_support.h"
#include "module/bible.h"
#include "plain_search.h"
#include "text/errors.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

const char* kDefaultBook = "Title\r\n<h4>1</h4>\r\n<p>1 In the beginning 7225 God 430\r\n"
                           "created\r\n<p>2 and\tthe earth 776 <i>was</i> void.\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t settings = data[0];
    const FuzzParts parts(data + 1, size - 1);
    const std::string folder = ScratchFolder() + "search/";
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "a.htm", parts.Count() > 1 ? parts[1] : kDefaultBook);
    std::string descriptor = "BibleName = Fuzz\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\n"
                             "BookQty = 1\r\nPathName = a.htm\r\nChapterQty = 1\r\n";
    if (settings & 0x20)
        descriptor += "StrongNumbers = Y\r\n";
    if (settings & 0x40)
        descriptor += "Bible = N\r\n";
    WriteWholeFile(folder + "lectorix.ini", descriptor);

    TBible bible;
    bible.LoadIniFile(folder + "lectorix.ini");
    PlainHits hits;
    bible.OnVerseFound = [&](TBible&, int, int book, int chapter, int verse, std::string_view) {
        if (chapter != 0)
            hits.emplace_back(book, chapter, verse);
    };
    const std::string query(parts[0]);
    const auto flags = static_cast<std::uint8_t>(settings & 0x1F);
    TBookSet books;
    books.set();
    const PlainHits expected = PlainSearch(bible, query, flags, books);
    for (int run = 1; run <= 2; ++run) {
        hits.clear();
        bible.Search(query, flags, books);
        if (hits != expected || bible.VersesFound() != static_cast<int>(expected.size())) {
            std::fprintf(stderr, "search %d of '%s' flags %d: %zu hits, the plain reading %zu\n",
                         run, query.c_str(), flags, hits.size(), expected.size());
            std::abort();
        }
    }
    return 0;
}

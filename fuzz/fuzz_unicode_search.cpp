// The search by Unicode rules on a one-book module: fuzzed query, flags and
// book text, in UTF-8 or in the Greek code page. Every search must give the
// hits of the plain reading of the rules, a second search (over the view kept
// from the first) the same hits, and marking the query in every verse must
// end. Input: one byte of settings (bits 0-5 the search flags, ignoring
// accents among them; bit 6 a UTF-8 module; bit 7 Strong's numbers), the
// query up to a NUL, the book file up to a NUL, then the module's language.

#include "fuzz_support.h"
#include "module/bible.h"
#include "module/search_results.h"
#include "plain_search.h"
#include "text/codepage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

const char* kDefaultBook =
    "Title\r\n<h4>1</h4>\r\n<p>1 \xE1\xBC\x90\xCE\xBD \xE1\xBC\x80\xCF\x81\xCF\x87\xE1\xBF\x87 "
    "\xE1\xBC\xA6\xCE\xBD \xE1\xBD\x81 \xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82\r\n<p>2 Dios "
    "am\xC3\xB3 <i>al</i> mundo\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t settings = data[0];
    const FuzzParts parts(data + 1, size - 1);
    const std::string folder = ScratchFolder() + "unicode_search/";
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "a.htm", parts.Count() > 1 ? parts[1] : kDefaultBook);
    std::string descriptor = "BibleName = Fuzz\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\n"
                             "DesiredFontCharset = 161\r\nBookQty = 1\r\nPathName = a.htm\r\n"
                             "ChapterQty = 1\r\n";
    if (settings & 0x40)
        descriptor += "Encoding = UTF-8\r\n";
    if (settings & 0x80)
        descriptor += "StrongNumbers = Y\r\n";
    if (parts.Count() > 2)
        descriptor += "Language = " + std::string(parts[2]) + "\r\n";
    WriteWholeFile(folder + "lectorix.ini", descriptor);

    TBible bible;
    bible.LoadIniFile(folder + "lectorix.ini");
    PlainHits hits;
    std::vector<std::string> texts;
    bible.OnVerseFound = [&](TBible&, int, int book, int chapter, int verse, std::string_view s) {
        if (chapter != 0) {
            hits.emplace_back(book, chapter, verse);
            texts.emplace_back(s);
        }
    };
    const std::string query(parts[0]);
    const auto flags = static_cast<std::uint8_t>(settings & 0x3F);
    TBookSet books;
    books.set();
    const PlainHits expected = PlainSearch(bible, query, flags, books);
    for (int run = 1; run <= 2; ++run) {
        hits.clear();
        texts.clear();
        bible.Search(query, flags, books);
        if (hits != expected || bible.VersesFound() != static_cast<int>(expected.size())) {
            std::fprintf(stderr, "search %d of '%s' flags %d: %zu hits, the plain reading %zu\n",
                         run, query.c_str(), flags, hits.size(), expected.size());
            std::abort();
        }
    }
    TVerseItemStyle style;
    style.Words = WordsToMark(query, flags & sfExactPhrase);
    style.CaseSensitive = !(flags & sfIgnoreCase);
    style.IgnoreAccents = (flags & sfIgnoreAccents) != 0;
    style.WholeWords = !(flags & sfPartsOfWords);
    for (size_t i = 0; i < hits.size(); ++i)
        SearchResultItem(bible, 1, std::get<1>(hits[i]), std::get<2>(hits[i]), texts[i], style);
    return 0;
}

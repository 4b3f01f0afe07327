// Dictionary search and word lists: fuzzed article matching, the search over
// two fuzzed dictionaries (each in the code page it may declare, the search
// text also as UTF-8), their result items, the merged word list, the place a
// typed text selects in it and the "showword" command of each typed text. Input: one byte (bits 0-4
// the search options, bit 5 cut result items, bit 6 case-sensitive marking, bit 7 code page 1251),
// then parts cut at NUL: the first dictionary's index and articles, the second's, the search text,
// the alphabet of word characters, typed texts (one a line).

#include "fuzz_support.h"
#include "module/bible.h"
#include "reference/dict_search.h"
#include "reference/dict_words.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "text/markup_text.h"
#include "text/string_procs.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto options = static_cast<std::uint8_t>(data[0] & 0x1F);
    const std::uint8_t settings = data[0];
    const FuzzParts parts(data + 1, size - 1);

    TDictTable table;
    for (int i = 0; i < 2; ++i) {
        const std::string index = ScratchFolder() + "d" + std::to_string(i) + ".idx";
        const std::string articles = ScratchFolder() + "d" + std::to_string(i) + ".htm";
        WriteWholeFile(index, parts[2 * i]);
        WriteWholeFile(articles, parts[2 * i + 1]);
        auto dict = std::make_unique<TDict>();
        try {
            if (!dict->LoadDictionary(index, articles))
                continue;
        } catch (const EConvertError&) {
            continue;
        }
        table.push_back(std::move(dict));
    }

    const std::string searchText = PrepareSearchText(parts[4]);
    const TWordCharTable wordChars = WordCharTable(parts[5]);
    const int codePage = (settings & 0x80) ? 1251 : 1252;
    TArticleMatcher matcher(DictionarySearchItems(searchText, options), options, wordChars,
                            codePage);
    (void)matcher.Matches(parts[1]);
    (void)matcher.Matches(parts[4]);
    // The text put through a table in one pass is the text put through it after.
    for (const std::string_view html : {parts[1], parts[4]}) {
        std::string plain = MarkupFreeText(html, codePage);
        for (char& c : plain)
            c = static_cast<char>(wordChars[static_cast<unsigned char>(c)]);
        std::string mapped = "x";
        AppendMarkupFreeText(html, codePage, wordChars.data(), mapped);
        if (mapped != "x" + plain)
            std::abort();
    }

    TResultItemStyle style;
    style.SearchWords =
        DictionarySearchItems(searchText, static_cast<std::uint8_t>(options & ~sfExactPhrase));
    style.CaseSensitive = settings & 0x40;
    style.Cut = settings & 0x20;
    style.CutLength = static_cast<int>(parts[5].size()) - 3;
    TDictSet chosen;
    chosen.set();
    int reported = 0;
    TDictSearchEvents events;
    events.Found = [&](int found, int dictionary, const std::string& article, int entry) {
        if (found != ++reported || dictionary < 0 ||
            static_cast<std::size_t>(dictionary) >= table.size() || entry < 0 ||
            static_cast<std::size_t>(entry) >= table[dictionary]->Words().size())
            std::abort();
        (void)DictionaryResultItem(article, dictionary, table[dictionary]->Words()[entry].word,
                                   table[dictionary]->Name(), style);
    };
    if (SearchDictionaries(table, chosen, searchText, options, wordChars, codePage, events) !=
        reported)
        std::abort();
    // As typed: UTF-8, each dictionary read in its own code page; the items
    // are then written in the page's code page.
    style.WordsCodePage = kUtf8CodePage;
    style.PageCodePage = codePage;
    events.Found = [&](int found, int dictionary, const std::string& article, int entry) {
        if (found != ++reported)
            std::abort();
        const TDict& source = *table[static_cast<std::size_t>(dictionary)];
        (void)DictionaryResultItem(article, dictionary,
                                   source.Words()[static_cast<std::size_t>(entry)].word,
                                   source.Name(), style, source.CodePage());
    };
    reported = 0;
    if (SearchDictionaries(table, chosen, ToUtf8(searchText, codePage), options, wordChars,
                           kUtf8CodePage, events) != reported)
        std::abort();

    std::vector<const TDict*> dictionaries;
    for (const auto& dict : table)
        dictionaries.push_back(dict.get());
    TDicWordList list;
    list.Fill(dictionaries);
    StringList typed = SplitLines(parts[6]);
    if (!list.Words().empty())
        typed.push_back(list.Words().back());
    for (const auto& text : typed) {
        for (int position : {list.LocateDicWord(text), list.LocateWhileTyping(text)})
            if (position < -1 || position >= std::max(list.Count(), 1))
                std::abort();
        for (int wordCodePage : {0, list.CodePage()}) {
            const TFoundIn found = FindHoldingDictionaries(
                table, text, static_cast<int>(text.size() % 3) - 1, wordCodePage);
            if (found.Selected >= static_cast<int>(found.Dictionaries.size()))
                std::abort();
        }
        try {
            const TShowWordCommand command = ReadShowWordCommand("showword " + text);
            if (command.Word != Trim(command.Word))
                std::abort();
        } catch (const EConvertError&) {
        }
    }
    return 0;
}

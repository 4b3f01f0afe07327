/*
 * Looks up words, searches articles and prints Strong's entries from the dictionaries or lexicons
 * under a program folder. Each command validates its words, loads a table or a single lexicon, and
 * converts text to UTF-8 just before output. Two code pages matter throughout: index words and
 * names use one, article text the other, so each has its own conversion helper. Dictionaries are
 * passed around as positions in the loaded table, which must therefore stay unchanged while
 * results are being printed.
 */
#include "cli/dict_commands.h"

#include "cli/cli_support.h"
#include "module/bible.h"
#include "reference/dict_folder.h"
#include "reference/dict_search.h"
#include "reference/strong.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/string_procs.h"

#include <iostream>
#include <memory>
#include <ostream>

namespace {

// Articles are in their dictionary's code page.
std::string Utf8(std::string_view text, const TDict& dictionary) {
    return ToUtf8(text, dictionary.CodePage());
}

// Index words and names are in the index's code page.
std::string IndexUtf8(std::string_view text, const TDict& dictionary) {
    return ToUtf8(text, dictionary.IndexCodePage());
}

// The returned path ends in a slash, which lets callers append a subfolder name directly.
std::string ProgramFolder(const std::string& folder) {
    Require(DirectoryExists(folder), "no such program folder: " + folder);
    return WithTrailingSlash(folder);
}

// A dictionary that fails to load is reported on stderr and the rest still serve; only an empty
// table stops the command. Callers can thus count on at least one entry.
TDictTable LoadDictionaries(const std::string& programFolder) {
    TDictTable table;
    LoadDictionaryFolder(programFolder + "Dictionaries", kMaxDictionaries, table, nullptr,
                         [](const std::string& indexFile, const std::string& reason) {
                             std::cerr << "lectorix-cli: " << indexFile << ": " << reason << '\n';
                         });
    Require(!table.empty(), "no dictionaries in " + programFolder + "Dictionaries");
    return table;
}

void PrintLines(const StringList& lines, const TDict& dictionary, std::ostream& out) {
    for (const auto& line : lines)
        out << Utf8(line, dictionary) << '\n';
}

} // namespace

int WordCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 3)
        throw UsageError{};
    const std::string folder = ProgramFolder(args[1]);
    Require(!Trim(args[2]).empty(), "empty word");
    const TDictTable table = LoadDictionaries(folder);

    std::vector<const TDict*> all;
    for (const auto& dictionary : table)
        all.push_back(dictionary.get());
    // The merged word list has a code page of its own. The typed word is converted to it before
    // the lookup, and the same code page goes along with the word to the holder search and to
    // GetArticle.
    TDicWordList words;
    words.Fill(all);
    const int listCodePage = words.CodePage();
    const std::string typed = FromUtf8(args[2], listCodePage);
    const int position = words.LocateDicWord(typed);
    Require(position >= 0, "the dictionaries of " + folder + " hold no words");
    // From here on the list's own entry is used, not the typed text, so the heading printed can
    // differ from what was typed.
    const std::string& word = words.Words()[static_cast<size_t>(position)];
    const std::string wordUtf8 = ToUtf8(word, listCodePage);

    const TFoundIn found = FindHoldingDictionaries(table, word, -1, listCodePage);
    Require(!found.Dictionaries.empty(), "no dictionary has an article for '" + wordUtf8 + "'");
    out << wordUtf8 << '\n';
    for (int number : found.Dictionaries) {
        const TDict& holder = *table[static_cast<size_t>(number)];
        out << "in: " << IndexUtf8(holder.Name(), holder) << '\n';
    }
    // Two steps of indexing: Selected is a place in found.Dictionaries, and the number there is a
    // place in the table. With Dictionaries {2, 5} and Selected 1, table[5] is shown.
    const TDict& shown =
        *table[static_cast<size_t>(found.Dictionaries[static_cast<size_t>(found.Selected)])];
    // The article comes first and the related lines follow it; all of them are then converted from
    // the shown dictionary's article code page.
    StringList page{shown.GetArticle(word, listCodePage)};
    for (auto& line : RelatedMaterialLines(folder + "Dictionaries", shown.Name()))
        page.push_back(std::move(line));
    PrintLines(page, shown, out);
    return 0;
}

// The two Strong's lexicons of a program folder, Hebrew and Greek, those that open.
TDictTable LoadLexicons(const std::string& programFolder) {
    // Positions depend on what opened: Hebrew is 0 and Greek 1, but if Hebrew does not open, Greek
    // becomes 0, and --dict numbers follow that.
    TDictTable table;
    for (const char* name : {"hebrew", "greek"}) {
        const std::string base = programFolder + "Strongs/" + name;
        auto lexicon = std::make_unique<TDict>();
        try {
            // A false result leaves the lexicon out without a message, whereas an exception is
            // reported; the loop goes on in both cases.
            if (lexicon->LoadDictionary(base + ".idx", base + ".htm"))
                table.push_back(std::move(lexicon));
        } catch (const std::exception& e) {
            std::cerr << "lectorix-cli: " << base << ".idx: " << e.what() << '\n';
        }
    }
    Require(!table.empty(), "no lexicons in " + programFolder + "Strongs");
    return table;
}

int DictionarySearchCommand(const std::vector<std::string>& args, bool lexicons,
                            std::ostream& out) {
    const TSearchArgs read = ReadSearchArgs(args, false, "--dict");
    const std::vector<std::string>& positional = read.Positional;
    const std::uint8_t flags = read.Flags;
    const std::string& dictionary = read.Value;

    const std::string folder = ProgramFolder(positional[0]);
    // Searched as typed: a dictionary in another code page than the system's
    // may hold what the system code page cannot write.
    const std::string query = PrepareSearchText(positional[1]);
    Require(!query.empty(), "empty query");
    TDictTable table = lexicons ? LoadLexicons(folder) : LoadDictionaries(folder);
    TDictSet chosen;
    if (dictionary.empty()) {
        // Without --dict every bit is set, so no dictionary is excluded.
        chosen.set();
    } else {
        int number = -1;
        // The sign is tested before the number is cast to an unsigned index. The loaders never
        // return an empty table, so size() - 1 in the message cannot wrap: three dictionaries give
        // "(0-2)".
        Require(TryStrToInt(dictionary, number) && number >= 0 &&
                    number < static_cast<int>(table.size()),
                "no dictionary number " + dictionary + " (0-" + std::to_string(table.size() - 1) +
                    ")");
        chosen.set(static_cast<size_t>(number));
    }

    TDictSearchEvents events;
    // The lambda holds references to `table` and `out`, which is fine as long as the search runs
    // within this function. `number` picks the dictionary and `entry` the word in its index.
    events.Found = [&](int, int number, const std::string&, int entry) {
        const TDict& found = *table[static_cast<size_t>(number)];
        out << IndexUtf8(found.Words()[static_cast<size_t>(entry)].word, found) << '\t'
            << IndexUtf8(found.Name(), found) << '\n';
    };
    const int count = SearchDictionaries(
        table, chosen, query, flags, WordCharTable(TBible::DefaultAlphabet), kUtf8CodePage, events);
    out << count << " articles found\n";
    return 0;
}

int StrongCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 3)
        throw UsageError{};
    const std::string folder = ProgramFolder(args[1]);
    int number = 0;
    bool hebrew = false;
    // Fills both outputs: "0430" gives 430 with hebrew true, "430" gives 430 with hebrew false.
    // The leading zero is lost from the number, so the flag has to travel with it.
    Require(ReadStrongNumber(args[2], number, hebrew),
            "not a Strong's number: '" + args[2] + "' (0430 is Hebrew 430, 430 Greek 430)");
    const std::string base =
        folder + "Strongs/" + (InHebrewLexicon(number, hebrew) ? "hebrew" : "greek");
    TDict lexicon;
    bool loaded = false;
    // Loading can fail in two ways: an exception carries a reason into the InputError, while a
    // plain false is turned into the missing-lexicon message below.
    try {
        loaded = lexicon.LoadDictionary(base + ".idx", base + ".htm");
    } catch (const std::exception& e) {
        throw InputError{"cannot read the lexicon " + base + ".idx: " + e.what()};
    }
    Require(loaded, "no lexicon " + base + ".idx with " + base + ".htm");
    const std::string article = lexicon.GetArticle(StrongKey(number));
    Require(!article.empty(),
            "no article for " + StrongListEntry(number, hebrew) + " in " +
                IndexUtf8(lexicon.Name(), lexicon));
    PrintLines(StrongArticlePage(article, lexicon.NameInArticleCodePage()), lexicon, out);
    return 0;
}

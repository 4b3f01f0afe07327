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
#include <ostream>

namespace {

std::string Utf8(std::string_view text) {
    return ToUtf8(text, SystemCodePage());
}

// Index words and names are in the system code page, articles in their dictionary's.
std::string Utf8(std::string_view text, const TDict& dictionary) {
    return ToUtf8(text, dictionary.CodePage());
}

std::string ProgramFolder(const std::string& folder) {
    Require(DirectoryExists(folder), "no such program folder: " + folder);
    return WithTrailingSlash(folder);
}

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
    const std::string typed = FromUtf8(args[2], SystemCodePage());
    Require(!Trim(typed).empty(), "empty word");
    const TDictTable table = LoadDictionaries(folder);

    std::vector<const TDict*> all;
    for (const auto& dictionary : table)
        all.push_back(dictionary.get());
    TDicWordList words;
    words.Fill(all);
    const int position = words.LocateDicWord(typed);
    Require(position >= 0, "the dictionaries of " + folder + " hold no words");
    const std::string& word = words.Words()[static_cast<size_t>(position)];

    const TFoundIn found = FindHoldingDictionaries(table, word, -1);
    Require(!found.Dictionaries.empty(), "no dictionary has an article for '" + Utf8(word) + "'");
    out << Utf8(word) << '\n';
    for (int number : found.Dictionaries)
        out << "in: " << Utf8(table[static_cast<size_t>(number)]->Name()) << '\n';
    const TDict& shown =
        *table[static_cast<size_t>(found.Dictionaries[static_cast<size_t>(found.Selected)])];
    StringList page{shown.GetArticle(word)};
    for (auto& line : RelatedMaterialLines(folder + "Dictionaries", shown.Name()))
        page.push_back(std::move(line));
    PrintLines(page, shown, out);
    return 0;
}

int DictionarySearchCommand(const std::vector<std::string>& args, std::ostream& out) {
    const TSearchArgs read = ReadSearchArgs(args, false, "--dict");
    const std::vector<std::string>& positional = read.Positional;
    const std::uint8_t flags = read.Flags;
    const std::string& dictionary = read.Value;

    const std::string folder = ProgramFolder(positional[0]);
    // Searched as typed: a dictionary in another code page than the system's
    // may hold what the system code page cannot write.
    const std::string query = PrepareSearchText(positional[1]);
    Require(!query.empty(), "empty query");
    TDictTable table = LoadDictionaries(folder);
    TDictSet chosen;
    if (dictionary.empty()) {
        chosen.set();
    } else {
        int number = -1;
        Require(TryStrToInt(dictionary, number) && number >= 0 &&
                    number < static_cast<int>(table.size()),
                "no dictionary number " + dictionary + " (0-" + std::to_string(table.size() - 1) +
                    ")");
        chosen.set(static_cast<size_t>(number));
    }

    TDictSearchEvents events;
    events.Found = [&](int, int number, const std::string&, int entry) {
        const TDict& found = *table[static_cast<size_t>(number)];
        out << Utf8(found.Words()[static_cast<size_t>(entry)].word) << '\t' << Utf8(found.Name())
            << '\n';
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
    Require(ReadStrongNumber(args[2], number, hebrew),
            "not a Strong's number: '" + args[2] + "' (0430 is Hebrew 430, 430 Greek 430)");
    const std::string base =
        folder + "Strongs/" + (InHebrewLexicon(number, hebrew) ? "hebrew" : "greek");
    TDict lexicon;
    bool loaded = false;
    try {
        loaded = lexicon.LoadDictionary(base + ".idx", base + ".htm");
    } catch (const std::exception& e) {
        throw InputError{"cannot read the lexicon " + base + ".idx: " + e.what()};
    }
    Require(loaded, "no lexicon " + base + ".idx with " + base + ".htm");
    const std::string article = lexicon.GetArticle(StrongKey(number));
    Require(!article.empty(),
            "no article for " + StrongListEntry(number, hebrew) + " in " + Utf8(lexicon.Name()));
    PrintLines(StrongArticlePage(article, lexicon.NameInArticleCodePage()), lexicon, out);
    return 0;
}

/*
 * Runs the command-line tool: RunCli takes out --strong, picks a command by its first word and
 * turns exceptions into exit statuses. Commands load a module or dictionary, check their input
 * with Require and print to `out`. Input arrives in UTF-8, is converted to the code page of the
 * data for lookups, and is converted back on output. Chapters and verses have two numberings, the
 * one typed or shown and the position in the module, and PrintPassage is where the typed verses
 * become positions.
 */
#include "cli/cli.h"

#include "cli/cli_support.h"
#include "cli/copy_command.h"
#include "cli/dict_commands.h"
#include "cli/language_command.h"
#include "cli/page_command.h"
#include "cli/reference_commands.h"

#include "module/bible.h"
#include "module/reference_reading.h"
#include "module/search_results.h"
#include "reference/dict.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/standard_options.h"
#include "text/string_procs.h"
#include "text/verse_text.h"

#include <optional>
#include <ostream>

namespace {

// Printed whole on wrong usage, so a new command or option has to be added here as well as in
// RunCli. The bytes \xC3\xB3 are one letter in UTF-8; a hex escape swallows any hex digits that
// follow, so the next character must not be one.
constexpr const char* kUsage =
    "usage: lectorix-cli info FOLDER\n"
    "       lectorix-cli show FOLDER REFERENCE [--strong]\n"
    "       lectorix-cli chapter FOLDER BOOK CHAPTER [--strong]\n"
    "       lectorix-cli page FOLDER REFERENCE [--strong]\n"
    "       lectorix-cli article IDXFILE WORD\n"
    "       lectorix-cli search FOLDER QUERY [--any] [--order] [--case] [--parts] [--phrase]\n"
    "                                        [--ignore-accents] [--books RANGES]\n"
    "                                        [--page N [--page-size SIZE]]\n"
    "       lectorix-cli word PROGRAMFOLDER WORD\n"
    "       lectorix-cli dsearch PROGRAMFOLDER QUERY [--any] [--case] [--parts] [--phrase]\n"
    "                                                [--ignore-accents] [--dict N]\n"
    "       lectorix-cli strong PROGRAMFOLDER NUMBER\n"
    "       lectorix-cli xref PROGRAMFOLDER MODULE REFERENCE\n"
    "       lectorix-cli compare PROGRAMFOLDER REFERENCE [--modules NAME,NAME,...]\n"
    "       lectorix-cli comment PROGRAMFOLDER COMMENTARY REFERENCE\n"
    "       lectorix-cli copy FOLDER REFERENCE [--no-numbers] [--reference none|each|short|full]\n"
    "                                [--no-line-breaks] [--module-name] [--strong]\n"
    "       lectorix-cli language LNGFILE\n"
    "       lectorix-cli --help | --version\n"
    "FOLDER is a module folder (it holds lectorix.ini); REFERENCE is a book name or\n"
    "abbreviation of that module with a chapter and optional verses, e.g. \"John 3:16-18\".\n"
    "A search finds verses with all the words of QUERY in any order, whole words, any case;\n"
    "--any: any one word; --order: in the order typed; --case: respect case; --parts: parts\n"
    "of words; --phrase: the exact phrase; --ignore-accents: letters match without their\n"
    "accents and vowel points (amo finds am\xC3\xB3); --books: book positions such as 1-39,45;\n"
    "--page: page N of the results as the search page shows it (HTML, SIZE a page, 50).\n"
    "PROGRAMFOLDER holds the folders Dictionaries and Strongs. word shows the nearest\n"
    "word of the dictionaries, where it is found and its article; dsearch searches the\n"
    "articles' text as search does the verses (--dict N: only dictionary N, from 0);\n"
    "strong shows a lexicon article: 0430 is Hebrew 430, 430 is Greek 430.\n"
    "PROGRAMFOLDER also holds the modules and the folders Commentaries and TSK. xref lists\n"
    "the cross-references of a verse of MODULE (a module folder's name); compare shows the\n"
    "verses of REFERENCE in every Bible of the program folder, or in the modules named,\n"
    "the first one being read; comment shows the comment the commentary pane opens at\n"
    "for REFERENCE in COMMENTARY (a folder of Commentaries).\n"
    "copy prints what copying the verses of REFERENCE puts on the clipboard: numbered\n"
    "verses, one a line, and the short reference at the end unless the options say\n"
    "otherwise (--reference each: before every verse; full: the book's full name).\n"
    "page prints the page the reading pane shows for REFERENCE: the chapter as HTML, the\n"
    "verse gone to marked.\n"
    "language checks an interface language file: whether the program can use it, and the\n"
    "keys looked up by name that it lacks (exit status 1 when it lacks any).\n";

} // namespace

// Two kinds of output meet here: plain bytes wait in `pending` for conversion from the code page,
// while decoded entities are already Unicode and go straight to `out`.
std::string PlainText(std::string_view html, int codePage) {
    std::string out;
    std::string pending; // bytes in the module's code page not yet converted
    // Converting whole runs rather than single bytes keeps together letters that take several
    // bytes in the code page.
    auto flush = [&] {
        out += ToUtf8(pending, codePage);
        pending.clear();
    };
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            size_t end = html.find('>', i);
            // A '<' that is never closed is kept as ordinary text instead of swallowing the rest
            // of the verse.
            if (end != std::string_view::npos) {
                i = end;
                continue;
            }
        } else if (c == '&') {
            size_t end = html.find(';', i);
            // The limit stops a stray '&' from pairing with a distant semicolon. For "&nbsp;" the
            // distance is 5; at most 9 characters fit between the two signs.
            if (end != std::string_view::npos && end - i <= 10) {
                std::string_view entity = html.substr(i + 1, end - i - 1);
                // Stays 0 for a name not listed below, and the '&' is then copied as text with the
                // rest of the entity after it.
                int code = 0;
                if (entity == "amp")
                    code = '&';
                else if (entity == "lt")
                    code = '<';
                else if (entity == "gt")
                    code = '>';
                else if (entity == "quot")
                    code = '"';
                else if (entity == "nbsp")
                    code = ' ';
                else if (entity.size() > 1 && entity[0] == '#' &&
                         !TryStrToInt(entity.substr(1), code))
                    code = 0;
                // 0x10FFFF is the last Unicode code point, so larger numbers are left undecoded,
                // as are zero and negative ones.
                if (code > 0 && code < 0x110000) {
                    // The text before the entity must go out first, or the decoded character would
                    // overtake it.
                    flush();
                    AppendUtf8(out, static_cast<char32_t>(code));
                    i = end;
                    continue;
                }
            }
        }
        pending += c;
    }
    // Text after the last entity is still waiting here; without this call it would be lost.
    flush();
    return out;
}

void LoadModule(TBible& bible, const std::string& folder) {
    Require(DirectoryExists(folder), "no such module folder: " + folder);
    std::string descriptor = WithTrailingSlash(folder) + "lectorix.ini";
    Require(FileExists(descriptor), "no module descriptor (lectorix.ini) in " + folder);
    // The engine's error is rethrown as InputError so that the message names the descriptor that
    // could not be read.
    try {
        bible.LoadIniFile(descriptor);
    } catch (const EngineError& e) {
        throw InputError{"cannot read the module descriptor " + descriptor + ": " + e.what()};
    }
    // Later checks and messages count books from 1 to BookQty, which needs at least one book.
    Require(bible.BookQty > 0, "the module descriptor " + descriptor + " lists no books");
}

std::string Utf8(const TBible& bible, std::string_view text) {
    return ToUtf8(text, bible.TextCodePage());
}

void ParseReference(const TBible& bible, const std::string& text, int& book, int& chapter,
                    int& from, int& to, bool checkPlace) {
    // The text is converted first because it is compared with book names kept in the module's code
    // page.
    const TReferenceReading reading =
        ReadReference(bible, FromUtf8(text, bible.TextCodePage()), checkPlace);
    // Require's message is an ordinary argument and is built even when the condition holds, so
    // ReferenceProblem is called for successful readings too.
    Require(reading.Found(), ReferenceProblem(bible, reading, EnglishMessageText));
    book = reading.Book, chapter = reading.Chapter;
    from = reading.FromVerse, to = reading.ToVerse;
    Require(from >= 0 && to >= 0, "bad verse number in '" + text + "'");
}

void TypedVersePositions(const TBible& bible, int& from, int& to, const std::string& where) {
    // Works on the chapter currently open, so OpenChapter must come first. TypedVerses rewrites
    // `from` and `to` in place and returns 0, or the typed number that no verse shows.
    const int missing = bible.TypedVerses(bible.CurrentBook, bible.CurrentChapter, from, to);
    Require(missing == 0, "verse " + std::to_string(missing) + " is outside " + where + " (" +
                              std::to_string(bible.VerseNumber(1)) + "-" +
                              std::to_string(bible.VerseNumber(bible.VerseCount)) + ")");
}

namespace {

// One verse for the terminal: markup gone, the leading verse number split off into
// `number`, Strong's numbers removed unless kept (kept, they follow the word's
// punctuation).
std::string TerminalVerse(const TBible& bible, std::string_view raw, bool keepStrong,
                          std::string& number) {
    // VerseText still works in the module's code page; the conversion to UTF-8 comes last, in
    // PlainText.
    const std::string text =
        VerseText(raw, ShownOrDeleted(bible.StrongNumbers, keepStrong, true), &number);
    return PlainText(text, bible.TextCodePage());
}

int ParseNumber(const std::string& text, const char* what) {
    int value = 0;
    // `what` completes the message: "book" and "x" give "not a book number: x".
    Require(TryStrToInt(text, value), std::string("not a ") + what + " number: " + text);
    return value;
}

// Prints verses from..to (typed numbers, 0 = whole chapter) of the chapter position.
void PrintPassage(TBible& bible, int book, int chapter, int from, int to, bool strong,
                  std::ostream& out) {
    // `chapter` is a position counted from 1, while messages must use the number the reader sees.
    // The two differ in modules with a chapter zero.
    const int shownChapter = bible.ShownChapter(chapter);
    Require(book >= 1 && book <= bible.BookQty, "book " + std::to_string(book) +
                                                    " is outside the module (1-" +
                                                    std::to_string(bible.BookQty) + ")");
    // Read after the range check above, because `book` is used as an index.
    const std::string bookName = Utf8(bible, bible.FullName[book]);
    // With ChapterQty 4, positions 1 to 4 are valid in either case; the message says 0-3 when the
    // module has a chapter zero (4 - 1 + 0) and 1-4 otherwise (4 - 1 + 1).
    const int firstChapter = bible.ChapterZero ? 0 : 1;
    Require(chapter >= 1 && chapter <= bible.ChapterQty[book],
            "chapter " + std::to_string(shownChapter) + " is outside " + bookName + " (" +
                std::to_string(firstChapter) + "-" +
                std::to_string(bible.ChapterQty[book] - 1 + firstChapter) + ")");
    try {
        bible.OpenChapter(book, chapter);
    } catch (const EngineError& e) {
        // Only the part before the first carriage return is kept, since bad input promises a
        // one-line message; text without one is kept whole.
        std::string message = e.what();
        throw InputError{"cannot read " + bookName + " " + std::to_string(shownChapter) + ": " +
                         message.substr(0, message.find('\r'))};
    }
    // The count belongs to the chapter just opened, so it cannot be read any earlier.
    const int count = bible.VerseCount;
    // Tested while both numbers are still as typed, so the message repeats the user's own figures.
    // A `to` of 0 means no end was given and is not a reversed range.
    if (to != 0 && to < from)
        throw InputError{"the verse range " + std::to_string(from) + "-" + std::to_string(to) +
                         " is reversed"};
    // From here on `from` and `to` are positions, no longer typed numbers.
    TypedVersePositions(bible, from, to, bookName + " " + std::to_string(shownChapter));
    // The cases, in positions: 0 and 0 print 1 to `count`; 3 and 0 print verse 3 alone; 3 and 5
    // print 3 to 5.
    const int first = from < 1 ? 1 : from;
    const int last = to != 0 ? to : (from == 0 ? count : from);

    // A single verse is named as one even when it is verse 1.
    out << Utf8(bible, bible.FullVersesText(from, from >= 1 && to == 0 ? from : to)) << '\n';
    for (int v = first; v <= last; ++v) {
        std::string number;
        const std::string text = TerminalVerse(bible, bible.Verses[v - 1], strong, number);
        // The verse's own number is preferred because a partial chapter may not start at 1; the
        // position stands in when the text carries none.
        out << (number.empty() ? std::to_string(v) : number) << ' ' << text << '\n';
    }
}

int Info(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2)
        throw UsageError{};
    // Texts of the module pass through Utf8 with its code page, so the module has to be loaded
    // before anything is printed.
    TBible bible;
    LoadModule(bible, args[1]);
    auto yes = [](bool b) { return b ? "Y" : "N"; };
    auto text = [&](std::string_view s) { return Utf8(bible, s); };
    out << "BibleName: " << text(bible.BibleName) << '\n'
        << "BibleShortName: " << text(bible.BibleShortName) << '\n'
        << "Copyright: " << text(bible.Copyright) << '\n'
        << "Bible: " << yes(bible.Bible) << '\n'
        << "OldTestament: " << yes(bible.OldTestament) << '\n'
        << "NewTestament: " << yes(bible.NewTestament) << '\n'
        << "Apocrypha: " << yes(bible.Apocrypha) << '\n'
        << "ChapterZero: " << yes(bible.ChapterZero) << '\n'
        << "EnglishPsalms: " << yes(bible.EnglishPsalms) << '\n'
        << "StrongNumbers: " << yes(bible.StrongNumbers) << '\n'
        << "ChapterSign: " << text(bible.ChapterSign) << '\n'
        << "VerseSign: " << text(bible.VerseSign) << '\n'
        << "DesiredFontName: " << text(bible.DesiredFontName) << '\n'
        << "DesiredFontCharset: " << bible.DesiredFontCharset << " (code page "
        << bible.TextCodePage() << ")\n"
        << "HTMLFilter: " << text(bible.HTMLFilter) << '\n'
        << "SoundDirectory: " << text(bible.SoundDirectory) << '\n'
        << "BookQty: " << bible.BookQty << '\n'
        << "Book order: " << (bible.EnglishOrder() ? "English" : "Russian") << '\n'
        << "Books (number, file, chapters, full name, short names):\n";
    // Books are numbered from 1 in these arrays, and the same numbers are what the chapter command
    // and --books accept.
    for (int b = 1; b <= bible.BookQty; ++b)
        out << b << '\t' << text(bible.PathName[b]) << '\t' << bible.ChapterQty[b] << '\t'
            << text(bible.FullName[b]) << '\t' << text(bible.ShortName[b]) << '\n';
    // Warnings gathered while the descriptor was loaded; they do not change the exit status.
    for (const auto& warning : bible.DescriptorWarnings)
        out << "Corrected: " << warning << '\n';
    return 0;
}

int Show(const std::vector<std::string>& args, bool strong, std::ostream& out) {
    // Three words counting the command itself; RunCli has already taken --strong out.
    if (args.size() != 3)
        throw UsageError{};
    TBible bible;
    LoadModule(bible, args[1]);
    // Left unset on purpose of ParseReference, which either fills in all four or throws before
    // they are read.
    int book, chapter, from, to;
    // With checkPlace true, a chapter or verse the book lacks is refused here, before a chapter is
    // opened.
    ParseReference(bible, args[2], book, chapter, from, to, true);
    PrintPassage(bible, book, chapter, from, to, strong, out);
    return 0;
}

int Chapter(const std::vector<std::string>& args, bool strong, std::ostream& out) {
    if (args.size() != 4)
        throw UsageError{};
    TBible bible;
    LoadModule(bible, args[1]);
    int book = ParseNumber(args[2], "book");
    // Taken as a position, not as the shown number: in a module with a chapter zero, 1 prints
    // chapter 0.
    int chapter = ParseNumber(args[3], "chapter");
    // Two zeros ask for the whole chapter.
    PrintPassage(bible, book, chapter, 0, 0, strong, out);
    return 0;
}

int Article(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 3)
        throw UsageError{};
    const std::string& index = args[1];
    Require(FileExists(index), "no such dictionary index: " + index);
    // The user names just the index; the article file's name is derived from it, and both must
    // exist before loading.
    const std::string articles = ArticleFileFor(index);
    Require(FileExists(articles), "no article file " + articles + " beside " + index);
    TDict dict;
    try {
        dict.LoadDictionary(index, articles);
    } catch (const EngineError& e) {
        throw InputError{"cannot read the dictionary index " + index + ": " + e.what()};
    }
    // Two code pages are in play: the word looked up and the dictionary's name use the system's,
    // the article text uses the dictionary's own.
    const int codePage = SystemCodePage();
    std::string article = dict.GetArticle(FromUtf8(args[2], codePage));
    // Also guards article.back() below, which needs at least one character.
    Require(!article.empty(),
            "no article for '" + args[2] + "' in " + ToUtf8(dict.Name(), codePage));
    out << ToUtf8(article, dict.CodePage());
    if (article.back() != '\n')
        out << '\n';
    return 0;
}

// "1-39,45" -> the book set; every book must lie in 1..bookQty.
TBookSet ParseBookRanges(const std::string& text, int bookQty) {
    TBookSet books;
    size_t start = 0;
    // The comparison includes the end, so a trailing comma yields one more, empty piece. For "45"
    // the piece ends at 2, `start` becomes 3 and the loop stops.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        std::string range = Trim(std::string_view(text).substr(start, comma - start));
        size_t dash = range.find('-');
        int from = 0, to = 0;
        // A piece without a dash is a range of one: "45" gives 45 to 45. The comma expression
        // copies `from` into `to` and yields true, so the copy cannot turn a good number into a
        // failure.
        bool ok = dash == std::string::npos ? TryStrToInt(range, from) && (to = from, true)
                                            : TryStrToInt(range.substr(0, dash), from) &&
                                                  TryStrToInt(range.substr(dash + 1), to);
        Require(ok && from <= to, "bad book range '" + range + "' in --books " + text);
        // Must precede the loop below, which uses the numbers as bit positions.
        Require(from >= 1 && to <= bookQty, "the book range " + range +
                                                " is outside the module (1-" +
                                                std::to_string(bookQty) + ")");
        // Book 1 is bit 0, so "1-39,45" sets bits 0 to 38 and bit 44.
        for (int b = from; b <= to; ++b)
            books.set(b - 1);
        start = comma + 1;
    }
    return books;
}

// A page of the results as the search page builds it, for the words of
// `query` as the user typed them.
int SearchPage(TBible& bible, const std::string& query, std::uint8_t flags, const TBookSet& books,
               int page, int pageSize, std::ostream& out) {
    // Checked before the search so that a bad page number does not cost a full run through the
    // module.
    Require(page >= 1 && pageSize >= 1, "the page and its size count from 1");
    TVerseItemStyle style;
    // The marking must follow the same options as the search, or the page would highlight words
    // the search did not match. Two bits have the opposite sense of their style fields:
    // sfIgnoreCase switches CaseSensitive off, and sfPartsOfWords switches WholeWords off.
    style.Words = WordsToMark(query, flags & sfExactPhrase);
    style.CaseSensitive = !(flags & sfIgnoreCase);
    style.IgnoreAccents = (flags & sfIgnoreAccents) != 0;
    style.WholeWords = !(flags & sfPartsOfWords);
    StringList items;
    // The callback refers to `items` and `style` in this call's frame and stays set on `bible`, so
    // no further search may run on it after this function returns.
    bible.OnVerseFound = [&](TBible& b, int, int book, int chapter, int verse,
                             std::string_view text) {
        // A call with chapter 0 does not carry a verse and must not be counted as a result.
        if (chapter != 0)
            items.push_back(SearchResultItem(b, book, chapter, verse, text, style));
    };
    try {
        bible.Search(query, flags, books);
    } catch (const EngineError& e) {
        throw InputError{std::string("search failed: ") + e.what()};
    }
    // Page 1 is allowed for an empty result, so a search without matches prints a page instead of
    // failing.
    Require(ResultPageExists(items.size(), page, pageSize) || (items.empty() && page == 1),
            "there is no page " + std::to_string(page) + " of " + std::to_string(items.size()) +
                " results");
    TResultPageStyle pageStyle;
    pageStyle.Query = Trim(query);
    pageStyle.FontName = bible.DesiredFontName;
    for (const std::string& line : ResultPageLines(items, page, pageSize, pageStyle))
        out << Utf8(bible, line) << '\n';
    return 0;
}

int Search(const std::vector<std::string>& args, std::ostream& out) {
    // --page N and --page-size SIZE; the other options are those of every search.
    std::vector<std::string> searchArgs;
    // Page 0 stands for no page asked for and selects the plain list further down.
    int page = 0, pageSize = 50;
    // Starts at 0 to carry the command's name along, because ReadSearchArgs skips the first word.
    // A --page with nothing after it is passed on too, and is refused there as an unknown option.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--page" && i + 1 < args.size())
            page = ParseNumber(args[++i], "page");
        else if (args[i] == "--page-size" && i + 1 < args.size())
            pageSize = ParseNumber(args[++i], "page size");
        else
            searchArgs.push_back(args[i]);
    }
    const TSearchArgs read = ReadSearchArgs(searchArgs, true, "--books");
    const std::vector<std::string>& positional = read.Positional;
    const std::uint8_t flags = read.Flags;
    const std::string& ranges = read.Value;

    TBible bible;
    LoadModule(bible, positional[0]);
    // The search compares bytes of the module's text, so the query has to be in the same code
    // page.
    const std::string query = FromUtf8(positional[1], bible.TextCodePage());
    Require(!Trim(query).empty(), "empty query");
    TBookSet books;
    // Without --books the whole module is searched; bits are again book numbers less one.
    if (ranges.empty())
        for (int b = 1; b <= bible.BookQty; ++b)
            books.set(b - 1);
    else
        books = ParseBookRanges(ranges, bible.BookQty);

    if (page != 0)
        return SearchPage(bible, query, flags, books, page, pageSize, out);

    // Lives outside the callback so that its buffer is reused from verse to verse.
    std::string line;
    // Verses are printed as they are found, so some may already be on `out` when a later error
    // makes the command fail.
    bible.OnVerseFound = [&](TBible& b, int, int book, int chapter, int verse,
                             std::string_view text) {
        if (chapter == 0)
            return;
        // Named by the number the verse shows (a partial chapter may start at 16).
        std::string number;
        const std::string shown = TerminalVerse(b, text, false, number);
        // The position is the fallback. It is assigned again after a failed conversion, so
        // whatever TryStrToInt left in the variable is not printed.
        int shownVerse = verse;
        if (number.empty() || !TryStrToInt(number, shownVerse))
            shownVerse = verse;
        line = Utf8(b, b.ShortPassageText(book, chapter, shownVerse, shownVerse));
        line += '\t';
        line += shown;
        line += '\n';
        out << line;
    };
    try {
        bible.Search(query, flags, books);
    } catch (const EngineError& e) {
        throw InputError{std::string("search failed: ") + e.what()};
    }
    // Read after Search has finished, when the count is complete.
    out << bible.VersesFound() << " verses found\n";
    return 0;
}

} // namespace

int RunCli(const std::vector<std::string>& rawArgs, std::ostream& out, std::ostream& err) {
    // Answered ahead of everything else, so --help and --version do not depend on a valid command.
    if (const std::optional<int> status =
            AnswerStandardOption(rawArgs, "lectorix-cli", kUsage, out, err))
        return *status;
    std::vector<std::string> args;
    bool strong = false;
    // Taken out wherever it stands, so that the commands can check their word counts and positions
    // without it.
    for (const auto& a : rawArgs) {
        if (a == "--strong")
            strong = true;
        else
            args.push_back(a);
    }
    try {
        if (args.empty())
            throw UsageError{};
        const std::string& command = args[0];
        // Commands that cannot honour --strong refuse it, so the user is not left thinking it had
        // an effect.
        if (strong && command != "show" && command != "chapter" && command != "copy" &&
            command != "page")
            throw UsageError{};
        if (command == "info")
            return Info(args, out);
        if (command == "show")
            return Show(args, strong, out);
        if (command == "chapter")
            return Chapter(args, strong, out);
        if (command == "article")
            return Article(args, out);
        if (command == "search")
            return Search(args, out);
        if (command == "word")
            return WordCommand(args, out);
        if (command == "dsearch")
            return DictionarySearchCommand(args, out);
        if (command == "strong")
            return StrongCommand(args, out);
        if (command == "xref")
            return CrossReferencesCommand(args, out);
        if (command == "compare")
            return CompareCommand(args, out);
        if (command == "copy")
            return CopyCommand(args, strong, out);
        if (command == "page")
            return PageCommand(args, strong, out);
        if (command == "comment")
            return CommentCommand(args, out);
        if (command == "language")
            return LanguageCommand(args, out, err);
        // Reached when no command matched; an unknown name is handled like an empty command line.
        throw UsageError{};
    } catch (const UsageError&) {
        // Usage errors carry no text of their own, so the full usage is printed and status 2 tells
        // them apart from bad input.
        err << kUsage;
        return 2;
    } catch (const InputError& e) {
        err << "lectorix-cli: " << e.message << '\n';
        return 1;
    } catch (const EngineError& e) {
        // Catches engine errors that a command did not turn into InputError itself, cut at the
        // first carriage return to keep the message to one line.
        std::string message = e.what();
        err << "lectorix-cli: " << message.substr(0, message.find('\r')) << '\n';
        return 1;
    }
}

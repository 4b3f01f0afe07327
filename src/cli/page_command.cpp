/*
 * Builds the HTML page of a chapter with default settings and the built-in template, then prints
 * its lines as UTF-8. The chapter has to be open before typed verses can be turned into positions.
 */
#include "cli/page_command.h"

#include "app/shell/chapter_page.h"
#include "app/shell/settings.h"
#include "cli/cli_support.h"
#include "module/bible.h"
#include "text/errors.h"
#include "text/string_procs.h"

#include <ostream>

int PageCommand(const std::vector<std::string>& args, bool strong, std::ostream& out) {
    if (args.size() != 3)
        throw UsageError{};
    TBible bible;
    LoadModule(bible, args[1]);
    int book = 1, chapter = 1, from = 0, to = 0;
    ParseReference(bible, args[2], book, chapter, from, to, true);
    try {
        bible.OpenChapter(book, chapter);
    } catch (const EngineError& e) {
        const std::string message = e.what();
        throw InputError{"cannot read " + args[2] + ": " + message.substr(0, message.find('\r'))};
    }
    // The window goes to the typed verses by their positions, and marks the
    // one verse gone to unless it is where the page starts anyway.
    if (from > 0)
        TypedVersePositions(bible, from, to, args[2]);

    const TSettings defaults;
    TPageOptions options;
    options.Template = kBuiltInPageTemplate;
    options.DefaultFontName = defaults.DefFontName;
    options.ShowStrongNumbers = strong;
    // Tested after the conversion, so `from` is a position: where a chapter's first verse is 16,
    // typing 16 gives 1 and nothing is marked. A range is not marked either.
    options.MarkSelectedVerse = to == 0 && from > 1;
    options.MarkColor = ColorToHTML(defaults.MarkedVerseColor);
    // The end of the range is passed before its start here, unlike in the calls above.
    const TChapterPage page = BuildChapterPage(bible, options, book, chapter, to, from);
    for (const std::string& line : page.Lines)
        out << Utf8(bible, line) << '\n';
    return 0;
}

/*
 * Writes a Bible passage to `out` as plain text. Options and positional words are separated first,
 * so a malformed command line throws before any module is loaded. The steps after that depend on
 * each other: the reference is parsed against the loaded module, and the verse range is settled
 * only once the chapter is open, because it needs that chapter's verse count.
 */
#include "cli/copy_command.h"

#include "cli/cli_support.h"
#include "module/bible.h"
#include "module/passage_copy.h"
#include "text/errors.h"

#include <ostream>

namespace {

// The verses a reference names (from..to, the whole chapter without verses,
// one verse without an end) as positions in the chapter read: typed numbers are
// those the verses show, which in a partial module may start at 16.
void VerseRange(const TBible& bible, int& from, int& to) {
    // Without typed verses the range is already in positions, hence the return before the
    // conversion below.
    if (from == 0) {
        from = 1;
        to = bible.VerseCount;
        return;
    }
    // A lone verse arrives as 16 and 0 and becomes 16 to 16, so the reversal check passes.
    if (to == 0)
        to = from;
    Require(to >= from,
            "the verse range " + std::to_string(from) + "-" + std::to_string(to) + " is reversed");
    TypedVersePositions(bible, from, to, "the chapter");
}

} // namespace

int CopyCommand(const std::vector<std::string>& args, bool strong, std::ostream& out) {
    TCopyOptions options{.Utf8 = true};
    std::vector<std::string> positional;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--no-numbers") {
            options.VerseNumbers = false;
        } else if (word == "--no-line-breaks") {
            options.LineBreaks = false;
        } else if (word == "--module-name") {
            // As the last word, --reference has no value; it then falls to the next branch and
            // throws.
            options.ModuleName = true;
        } else if (word == "--reference" && i + 1 < args.size()) {
            const std::string& place = args[++i];
            options.AddReference = place != "none";
            if (place == "each")
                options.ReferenceChoice = 0;
            else if (place == "short")
                options.ReferenceChoice = 1;
            else if (place == "full")
                options.ReferenceChoice = 2;
            else if (place != "none")
                throw UsageError{};
        } else if (word.starts_with("--")) {
            throw UsageError{};
        } else {
            positional.push_back(word);
        }
    }
    if (positional.size() != 2)
        throw UsageError{};

    TBible bible;
    LoadModule(bible, positional[0]);
    int book = 1, chapter = 1, from = 0, to = 0;
    ParseReference(bible, positional[1], book, chapter, from, to);
    try {
        bible.OpenChapter(book, chapter);
    } catch (const EngineError& e) {
        // The error keeps the text before the first CR; without one, find gives npos and substr
        // keeps it all.
        const std::string message = e.what();
        throw InputError{"cannot read " + positional[1] + ": " +
                         message.substr(0, message.find('\r'))};
    }
    VerseRange(bible, from, to);

    // The clipboard of this system ends its lines in LF.
    std::string text = PassageText(bible, from, to, options, strong);
    std::string lines;
    lines.reserve(text.size());
    // Drops a CR only when an LF follows: "a\r\nb" becomes "a\nb", while a lone CR stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    out << lines;
    if (lines.empty() || lines.back() != '\n')
        out << '\n';
    return 0;
}

/*
 * Works on views of the line in a fixed order: tags go first if asked, then the leading number is
 * split off, and the rest is trimmed. Strong's numbers are handled last, so the verse number is
 * never taken for one of them. Deleting and linking change only the text between markup pieces,
 * which are copied through.
 */
#include "text/verse_text.h"

#include "text/markup_text.h"
#include "text/string_procs.h"

std::string VerseText(std::string_view line, const TVerseTextOptions& options,
                      std::string* number) {
    // Declared outside the block because `line`, and later `words`, point into it.
    std::string filtered;
    if (options.WithoutMarkup) {
        filtered = FilterHTML(line, "");
        line = TrimmedView(filtered);
    }
    std::string leading = LeadingNumber(line);
    const std::string_view words = TrimmedView(line.substr(leading.size()));
    // Moved only after its size has been used to cut `words`.
    if (number)
        *number = std::move(leading);
    if (!options.StrongNumbers)
        return std::string(words);

    std::string out;
    switch (options.Strong) {
    case TStrongNumbersShown::Deleted: {
        out.reserve(words.size());
        if (words.find('<') == std::string_view::npos && words.find('&') == std::string_view::npos)
            AppendWithoutStrongNumbers(words, out); // one run of text, found quicker
        else
            ForEachMarkupPiece(
                words, [&](std::string_view text) { AppendWithoutStrongNumbers(text, out); },
                [&](std::string_view markup) { out += markup; });
        // Trimmed again, since a number taken from either end can leave its space behind.
        const std::string_view kept = TrimmedView(out);
        if (kept.size() != out.size())
            out = std::string(kept);
        break;
    }
    case TStrongNumbersShown::AfterPunctuation:
        out = StrongNumbersAfterPunctuation(words);
        break;
    case TStrongNumbersShown::Links: {
        const std::string moved = StrongNumbersAfterPunctuation(words);
        out.reserve(moved.size() * 2);
        ForEachMarkupPiece(
            moved, [&](std::string_view text) { out += StrongNumbersToLinks(text, true); },
            [&](std::string_view markup) { out += markup; });
        break;
    }
    }
    return out;
}

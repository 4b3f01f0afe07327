#include "text/verse_text.h"

#include "text/markup_text.h"
#include "text/string_procs.h"

namespace {

// `transform` applied to the runs of text between the tags and character
// references of `html`.
template <typename Transform>
std::string InTextOnly(std::string_view html, Transform&& transform) {
    std::string out;
    out.reserve(html.size() * 2);
    ForEachMarkupPiece(
        html, [&](std::string_view text) { out += transform(text); },
        [&](std::string_view markup) { out += markup; });
    return out;
}

} // namespace

std::string VerseText(std::string_view line, const TVerseTextOptions& options,
                      std::string* number) {
    std::string text = options.WithoutMarkup ? Trim(FilterHTML(line, "")) : std::string(line);
    std::string leading;
    CutLeadingNumber(text, leading);
    if (number)
        *number = std::move(leading);
    if (!options.StrongNumbers)
        return text;
    switch (options.Strong) {
    case TStrongNumbersShown::Deleted:
        return Trim(InTextOnly(text, DeleteStrongNumbers));
    case TStrongNumbersShown::AfterPunctuation:
        return StrongNumbersAfterPunctuation(text);
    case TStrongNumbersShown::Links:
        return InTextOnly(StrongNumbersAfterPunctuation(text),
                          [](std::string_view piece) { return StrongNumbersToLinks(piece, true); });
    }
    return text;
}

/*
 * Converts Strong's numbers between typed text, lexicon key and list entry, and builds the article
 * page in which digits outside the markup become links.
 */
#include "reference/strong.h"

#include "text/markup_text.h"
#include "text/string_procs.h"

#include <charconv>

std::string StrongKey(int number) {
    std::string key = std::to_string(number);
    // 430 becomes "00430". The test is needed because the sizes are unsigned: for a six-digit
    // number 5 - size would wrap to a huge count.
    if (key.size() < 5)
        key.insert(0, 5 - key.size(), '0');
    return key;
}

bool ReadStrongNumber(std::string_view text, int& number, bool& hebrew) {
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    for (char c : trimmed)
        if (c < '0' || c > '9')
            return false;
    int value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
    // A value past the range of int is reported here as an error, so `number` and `hebrew` are
    // written only when the result is true.
    if (error != std::errc() || stop != end)
        return false;
    number = value;
    // The first digit alone decides, so a plain "0" also counts as Hebrew.
    hebrew = trimmed[0] == '0';
    return true;
}

std::string StrongListEntry(int number, bool hebrew) {
    return (hebrew ? "0" : "") + std::to_string(number);
}

bool InHebrewLexicon(int number, bool hebrew) {
    return hebrew || number == 0;
}

std::string StrongNumbersToLinksInHtml(std::string_view html) {
    std::string out;
    out.reserve(html.size() * 2);
    ForEachMarkupPiece(
        html, [&](std::string_view text) { out += StrongNumbersToLinks(text, false); },
        [&](std::string_view markup) { out += markup; });
    return out;
}

StringList StrongArticlePage(std::string_view article, std::string_view lexiconName) {
    std::string text(article);
    text += "\r\n";
    StringList lines = SplitLines(StrongNumbersToLinksInHtml(text));
    lines.push_back("<p><font size=-1>" + std::string(lexiconName) + "</font>");
    return lines;
}

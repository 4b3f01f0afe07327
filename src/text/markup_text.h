#pragma once

// The text of an HTML fragment as a reader sees it, apart from its tags and
// character references: for searching, marking and linking text without
// touching the markup.

#include <string>
#include <string_view>
#include <vector>

// Length of the tag or character reference that starts at html[pos]; 0 when
// none starts there. A tag runs from '<' (followed by a letter, '/', '!' or
// '?') to the next '>'; a reference from '&' to ';' over at most 10 letters,
// digits or '#'.
size_t MarkupLength(std::string_view html, size_t pos);

// The same for a caller that walks `html` front to back: `nextClose` (0 at
// the start of the walk) remembers where the next '>' is, so that a text full
// of '<' without '>' is not searched to its end from every '<'. `pos` must
// not decrease from one call to the next.
size_t MarkupLength(std::string_view html, size_t pos, size_t& nextClose);

// Calls text(piece) for every run of plain text and markup(piece) for every
// tag or character reference, front to back.
template <typename Text, typename Markup>
void ForEachMarkupPiece(std::string_view html, Text&& text, Markup&& markup) {
    size_t runStart = 0;
    size_t pos = 0;
    size_t nextClose = 0;
    while (pos < html.size()) {
        const char c = html[pos];
        const size_t length = (c == '<' || c == '&') ? MarkupLength(html, pos, nextClose) : 0;
        if (length == 0) {
            ++pos;
            continue;
        }
        if (pos > runStart)
            text(html.substr(runStart, pos - runStart));
        markup(html.substr(pos, length));
        pos += length;
        runStart = pos;
    }
    if (pos > runStart)
        text(html.substr(runStart, pos - runStart));
}

// Puts "<*>" and "</*>" around every occurrence of each of `words` in the
// text of `html` only (MarkOccurrences): marks inside a tag or a character
// reference would break the markup.
// With `folder`, words are found as it folds them (MarkFoldedOccurrences).
class TTextFolder;
void MarkWordsInText(std::string& html, const std::vector<std::string>& words, bool caseSensitive,
                     const unsigned char* wordChars, int codePage, TTextFolder* folder = nullptr);

// The text of `html` for matching: tags that only change the look of words
// (b, i, u, font, a, ...) vanish, other tags become a space; character
// references become their character in `codePage`, or a space where the code
// page has none. The result holds no markup.
std::string MarkupFreeText(std::string_view html, int codePage);
void AppendMarkupFreeText(std::string_view html, int codePage, std::string& text);
// The same with every byte of the text put through `map` (256 entries), in
// one pass: what a search matches its words against.
void AppendMarkupFreeText(std::string_view html, int codePage, const unsigned char* map,
                          std::string& text);

// `text` with its character references turned into their characters in
// `codePage` (a space where the code page has none); tags and references of
// unknown names stay as they are.
std::string DecodeCharacterReferences(std::string_view text, int codePage);

// A note the user typed (UTF-8) as the user's lists store it: 8-bit text in
// `codePage`, where a character the code page lacks is a numeric character
// reference ("&#1047;") and an '&' that would be read as the start of a
// reference is "&amp;". Any other '&' stays as typed, so notes stored before
// read as they did. For kUtf8CodePage every character is kept as UTF-8 and
// each malformed sequence is one U+FFFD.
std::string NoteToStored(std::string_view utf8, int codePage);
// The note a stored text holds, as UTF-8: references become their characters,
// everything else is read in `codePage`.
std::string StoredNoteToUtf8(std::string_view stored, int codePage);
// A stored note for an HTML page in its code page: shown as the text it holds,
// its angle brackets being text and not tags.
std::string StoredNoteToHtml(std::string_view stored);

// The first `length` bytes of `html`, made shorter where they would end inside
// a tag or a character reference.
std::string CutBeforeMarkup(std::string_view html, size_t length);

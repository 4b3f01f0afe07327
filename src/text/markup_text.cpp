/*
 * Separates the text of an HTML fragment from its markup and moves text between UTF-8, 8-bit code
 * pages and character references. MarkupLength decides where a tag or reference starts and ends;
 * the functions that strip, decode, cut or mark text walk the page by it, through
 * ForEachMarkupPiece or a loop of their own, and ReferenceCharacter turns a reference into a code
 * point. NoteToStored and StoredNoteToUtf8 are a pair: what the first escapes the second must
 * decode, so both rely on ReferenceAt for what counts as a reference. The one state kept between
 * calls is the per-thread cache in ByteOf.
 */
#include "text/markup_text.h"

#include "text/codepage.h"
#include "text/convert.h"
#include "text/string_procs.h"
#include "text/unicode_fold.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Tags that mark up part of a word as readily as whole words.
bool IsInlineTag(std::string_view tag) {
    // tag[0] is '<', so the name starts at 1, or at 2 in a closing tag: "<b>" and "</b>" give the
    // same answer. A blank before attributes ends the name.
    size_t begin = 1;
    if (begin < tag.size() && tag[begin] == '/')
        ++begin;
    size_t end = begin;
    while (end < tag.size() && (IsAsciiLetter(tag[end]) || IsAsciiDigit(tag[end])))
        ++end;
    // Called for every tag of every verse a search looks at: no allocation.
    constexpr size_t kLongestName = 6;
    if (end - begin > kLongestName)
        return false;
    // The name, lower-cased, packed into a number: a switch over the names
    // rather than a call of memcmp for each.
    constexpr auto packed = [](std::string_view name) {
        // Eight bits a letter: "em" becomes 0x65 << 8 | 0x6D = 0x656D. Six letters take 48 of the
        // 64 bits; kLongestName must not exceed eight, or two names could share a key.
        std::uint64_t key = 0;
        for (char c : name)
            key = key << 8 | static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
        return key;
    };
    // Comments and declarations such as "<!-- -->" have no name and count as breaks between words.
    if (end == begin)
        return false;
    switch (packed(tag.substr(begin, end - begin))) {
    case packed("a"):
    case packed("b"):
    case packed("i"):
    case packed("u"):
    case packed("s"):
    case packed("em"):
    case packed("strong"):
    case packed("font"):
    case packed("span"):
    case packed("small"):
    case packed("big"):
    case packed("sup"):
    case packed("sub"):
    case packed("tt"):
    case packed("strike"):
        return true;
    default:
        return false;
    }
}

// The character a reference stands for, 0 when unknown.
char32_t ReferenceCharacter(std::string_view reference) {
    const std::string_view body = reference.substr(1, reference.size() - 2);
    if (body.size() > 1 && body[0] == '#') {
        char32_t code = 0;
        const bool hex = body[1] == 'x' || body[1] == 'X';
        for (size_t i = hex ? 2 : 1; i < body.size(); ++i) {
            const char c = body[i];
            int digit;
            if (IsAsciiDigit(c))
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return 0;
            // The limit is checked after each digit, so the code stays small enough that the next
            // multiplication cannot overflow 32 bits. "&#x417;" goes 4, 0x41, 0x417.
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            if (code > 0x10FFFF)
                return 0;
        }
        // "&#0;", or "&#x;" with no digits, gives 0 here and so reads as unknown.
        return code;
    }
    static constexpr std::array<std::pair<std::string_view, char32_t>, 6> kNamed = {
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}}};
    for (const auto& [name, code] : kNamed)
        if (body == name)
            return code;
    return 0;
}

// The byte of `code` in `codePage`, ' ' where the code page has none. Answers
// are remembered: articles repeat the same few references many times.
char ByteOf(char32_t code, int codePage) {
    // One cache per thread needs no lock. The code page fills the upper 32 bits of the key, as the
    // same character can have different bytes in different code pages.
    static thread_local std::unordered_map<std::uint64_t, char> known;
    const std::uint64_t key = (std::uint64_t{static_cast<std::uint32_t>(codePage)} << 32) | code;
    const auto it = known.find(key);
    if (it != known.end())
        return it->second;
    std::string utf8;
    AppendUtf8(utf8, code);
    const std::string byte = FromUtf8(utf8, codePage);
    // A '?' is taken as the sign that the code page lacks the character. That works because
    // callers send codes from 0x80 up, so a genuine question mark does not come here.
    const char result = (byte.size() == 1 && byte[0] != '?') ? byte[0] : ' ';
    known.emplace(key, result);
    return result;
}

// Appends the character `code` in `codePage`: its UTF-8 bytes in UTF-8 text.
void AppendCharacter(std::string& out, char32_t code, int codePage) {
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (codePage == kUtf8CodePage)
        AppendUtf8(out, code);
    else
        out += ByteOf(code, codePage);
}

} // namespace

size_t MarkupLength(std::string_view html, size_t pos) {
    size_t nextClose = 0;
    return MarkupLength(html, pos, nextClose);
}

size_t MarkupLength(std::string_view html, size_t pos, size_t& nextClose) {
    if (pos >= html.size())
        return 0;
    if (html[pos] == '<') {
        if (pos + 1 >= html.size())
            return 0;
        const char next = html[pos + 1];
        if (!IsAsciiLetter(next) && next != '/' && next != '!' && next != '?')
            return 0;
        // Searches again once the walk has passed the remembered '>'; npos is kept, so a page with
        // no further '>' is searched to its end once. In "a<b>c" the '<' at 1 finds the '>' at 3,
        // which gives a length of 3.
        if (nextClose != std::string_view::npos && nextClose <= pos)
            nextClose = html.find('>', pos + 1);
        return nextClose == std::string_view::npos ? 0 : nextClose - pos + 1;
    }
    if (html[pos] == '&') {
        constexpr size_t kLongest = 10;
        size_t end = pos + 1;
        // Stops after 10 characters, so a bare '&' in running text costs little. "&amp;" at 0 ends
        // at index 4 and gives 5; "& " and "&;" give 0.
        while (end < html.size() && end - pos - 1 < kLongest &&
               (IsAsciiLetter(html[end]) || IsAsciiDigit(html[end]) || html[end] == '#'))
            ++end;
        if (end == pos + 1 || end >= html.size() || html[end] != ';')
            return 0;
        return end - pos + 1;
    }
    return 0;
}

std::string MarkupFreeText(std::string_view html, int codePage) {
    std::string text;
    AppendMarkupFreeText(html, codePage, text);
    return text;
}

void AppendMarkupFreeText(std::string_view html, int codePage, std::string& text) {
    text.reserve(text.size() + html.size());
    ForEachMarkupPiece(
        html, [&](std::string_view piece) { text += piece; },
        [&](std::string_view piece) {
            if (piece[0] == '<') {
                // A tag such as "<br>" must part the words: "one<br>two" becomes "one two", while
                // "o<b>n</b>e" becomes "one".
                if (!IsInlineTag(piece))
                    text += ' ';
                return;
            }
            const char32_t code = ReferenceCharacter(piece);
            if (code == 0) {
                text += ' ';
                return;
            }
            AppendCharacter(text, code, codePage);
        });
}

// Writes through a raw pointer into space made by resize, then cuts off what was not used. `html`
// must not view `text`, whose storage the resize may move. The spaces put in for tags and unknown
// references go through `map` too, so they match whatever the map makes of a blank.
void AppendMarkupFreeText(std::string_view html, int codePage, const unsigned char* map,
                          std::string& text) {
    auto mapped = [map](char c) { return static_cast<char>(map[static_cast<unsigned char>(c)]); };
    // A tag or a reference gives at most one byte: the text is never longer
    // than the page.
    const size_t start = text.size();
    text.resize(start + html.size());
    char* out = text.data() + start;
    size_t nextClose = 0;
    for (size_t pos = 0; pos < html.size();) {
        const char c = html[pos];
        const size_t length = (c == '<' || c == '&') ? MarkupLength(html, pos, nextClose) : 0;
        if (length == 0) {
            *out++ = mapped(c);
            ++pos;
            continue;
        }
        const std::string_view piece = html.substr(pos, length);
        pos += length;
        if (c == '<') {
            if (!IsInlineTag(piece))
                *out++ = mapped(' ');
            continue;
        }
        const char32_t code = ReferenceCharacter(piece);
        *out++ = mapped(code == 0     ? ' '
                        : code < 0x80 ? static_cast<char>(code)
                                      : ByteOf(code, codePage));
    }
    text.resize(static_cast<size_t>(out - text.data()));
}

std::string DecodeCharacterReferences(std::string_view text, int codePage) {
    std::string out;
    out.reserve(text.size());
    ForEachMarkupPiece(
        text, [&](std::string_view piece) { out += piece; },
        [&](std::string_view piece) {
            // Tags come here as well and give 0, which copies them unchanged. Once decoded,
            // "&lt;b&gt;" looks like a tag, so the result can no longer be split into text and
            // markup.
            const char32_t code = piece[0] == '&' ? ReferenceCharacter(piece) : 0;
            if (code == 0)
                out += piece;
            else
                AppendCharacter(out, code, codePage);
        });
    return out;
}

namespace {

// The code point of the UTF-8 sequence at text[pos], moving `pos` past it;
// U+FFFD for one byte where the sequence is malformed.
char32_t NextUtf8(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xE0) == 0xC0 ? 1
                      : (lead & 0xF0) == 0xE0 ? 2
                      : (lead & 0xF8) == 0xF0 ? 3
                                              : -1;
    if (extra <= 0) {
        ++pos;
        return extra == 0 ? lead : 0xFFFD;
    }
    if (pos + static_cast<size_t>(extra) >= text.size()) {
        ++pos;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
    // bytes. D0 97 gives 0x10, then 0x10 << 6 | 0x17 = 0x417.
    char32_t code = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            // Moves past the lead byte alone, so the byte that broke the sequence is read again as
            // a possible start.
            ++pos;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return code;
}

// The character the reference at text[pos] stands for and its length; 0 when
// none that is read as a character starts there.
char32_t ReferenceAt(std::string_view text, size_t pos, size_t& length) {
    // `length` can be set even where the answer is 0, as for "&foo;", so callers must go by the
    // returned code.
    length = MarkupLength(text, pos);
    if (length == 0 || text[pos] != '&')
        return 0;
    const char32_t code = ReferenceCharacter(text.substr(pos, length));
    // Surrogates are no characters of their own.
    if (code >= 0xD800 && code <= 0xDFFF)
        return 0;
    return code;
}

} // namespace

std::string NoteToStored(std::string_view utf8, int codePage) {
    std::string stored;
    stored.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        // Just the '&' is written here and the rest of the reference follows as ordinary
        // characters: a typed "&lt;" is stored as "&amp;lt;" and read back as "&lt;", while "a &
        // b" stays as it is.
        if (utf8[pos] == '&') {
            size_t length = 0;
            stored += ReferenceAt(utf8, pos, length) != 0 ? "&amp;" : "&";
            ++pos;
            continue;
        }
        // A UTF-8 module keeps every character as it is; what is malformed
        // is one U+FFFD.
        const char32_t code =
            codePage == kUtf8CodePage ? NextValidCodePoint(utf8, pos) : NextUtf8(utf8, pos);
        if (code < 0x80) {
            stored += static_cast<char>(code);
            continue;
        }
        if (codePage == kUtf8CodePage) {
            AppendUtf8(stored, code);
            continue;
        }
        std::string character;
        AppendUtf8(character, code);
        const std::string byte = FromUtf8(character, codePage);
        // ASCII was dealt with above, so '?' here means the code page has no such character.
        // U+FFFD is written as "&#65533;" whatever byte the conversion offers.
        if (byte.size() == 1 && byte[0] != '?' && code != 0xFFFD)
            stored += byte;
        else
            stored += "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
    }
    return stored;
}

std::string StoredNoteToUtf8(std::string_view stored, int codePage) {
    std::string utf8;
    utf8.reserve(stored.size() + stored.size() / 2);
    // Text between references is converted a whole run at a time, from runStart to the next
    // reference. A reference goes straight from code point to UTF-8, so it may name characters the
    // code page lacks. An '&' that starts none stays in the run.
    size_t runStart = 0;
    for (size_t pos = 0; pos < stored.size();) {
        size_t length = 0;
        const char32_t code = stored[pos] == '&' ? ReferenceAt(stored, pos, length) : 0;
        if (code == 0) {
            ++pos;
            continue;
        }
        utf8 += ToUtf8(stored.substr(runStart, pos - runStart), codePage);
        AppendUtf8(utf8, code);
        pos += length;
        runStart = pos;
    }
    utf8 += ToUtf8(stored.substr(runStart), codePage);
    return utf8;
}

// Leaves '&' alone: the stored references are HTML references too, and escaping their '&' would
// show them as code.
std::string StoredNoteToHtml(std::string_view stored) {
    std::string html;
    html.reserve(stored.size());
    for (const char c : stored) {
        if (c == '<')
            html += "&lt;";
        else if (c == '>')
            html += "&gt;";
        else
            html += c;
    }
    return html;
}

std::string CutBeforeMarkup(std::string_view html, size_t length) {
    if (html.size() <= length)
        return std::string(html);
    std::string cut;
    cut.reserve(length);
    ForEachMarkupPiece(
        html,
        [&](std::string_view piece) {
            if (cut.size() < length)
                cut += piece.substr(0, length - cut.size());
        },
        [&](std::string_view piece) {
            // Tags and references go in whole or not at all. With "ab<b>cd" and length 4, "<b>"
            // would end at 5, so length shrinks to 2 and later pieces add nothing.
            if (cut.size() + piece.size() <= length)
                cut += piece;
            else
                length = cut.size(); // nothing after an unfinished piece
        });
    return cut;
}

void MarkWordsInText(std::string& html, const std::vector<std::string>& words, bool caseSensitive,
                     const unsigned char* wordChars, int codePage, TTextFolder* folder) {
    // One pass per word, over the output of the pass before. Runs are searched one by one, so a
    // word interrupted by a tag or a reference is not found.
    for (const auto& word : words) {
        if (word.empty())
            continue;
        std::string marked;
        marked.reserve(html.size() + 16);
        ForEachMarkupPiece(
            html,
            [&](std::string_view text) {
                // Casing keeps the length: a shorter piece cannot hold the word.
                if (text.size() < word.size()) {
                    marked += text;
                    return;
                }
                std::string piece(text);
                if (folder)
                    MarkFoldedOccurrences(piece, word, "<*>", "</*>", *folder, caseSensitive,
                                          wordChars);
                else
                    MarkOccurrences(piece, word, "<*>", "</*>", caseSensitive, wordChars, codePage);
                marked += piece;
            },
            [&](std::string_view markup) { marked += markup; });
        html = std::move(marked);
    }
}

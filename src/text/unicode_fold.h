#pragma once

// The form text takes for matching when letters are compared by Unicode rules:
// full case folding (final sigma, sharp s), and without accents and vowel
// points (canonical decomposition, then the non-spacing marks left out). Each
// character is folded on its own; ASCII characters are kept as they are, for
// the byte tables of the search to map. The folding itself is ICU's.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TTextFolder {
public:
    // Text in `codePage` (an 8-bit one or kUtf8CodePage) is folded into UTF-8.
    // A character above ASCII is part of a word when it is a letter, a mark or
    // a digit; in 8-bit text, when `charClass` (256 bytes, ' ' for none) makes
    // its byte a word character.
    // `language` (a code such as "tr") picks the case rules of Turkish and
    // Azerbaijani, where I and ı, İ and i are pairs.
    TTextFolder(int codePage, const unsigned char* charClass, bool ignoreCase, bool ignoreAccents,
                std::string_view language = {});

    // Appends the folded `text` to `out`. With `wordsOnly` a character above
    // ASCII that is no word character becomes a space. `sources`, when given,
    // gets for each byte appended the position in `text` of the character it
    // comes from.
    void Append(std::string_view text, bool wordsOnly, std::string& out,
                std::vector<std::size_t>* sources = nullptr);

    // Whether the character at text[i] (above ASCII) belongs to a word.
    bool IsWordAt(std::string_view text, std::size_t i);

    bool Utf8() const;
    // Whether ASCII letters change too (the dotless i of Turkish).
    bool FoldsAscii() const { return turkic_ && ignoreCase_; }
    bool IgnoreCase() const { return ignoreCase_; }
    bool IgnoreAccents() const { return ignoreAccents_; }

private:
    struct TEntry {
        std::string folded;
        bool word = false;
        bool known = false;
    };
    const TEntry& Entry(char32_t c);
    TEntry Make(char32_t c) const;

    int codePage_;
    bool ignoreCase_;
    bool ignoreAccents_;
    bool turkic_ = false;
    std::array<TEntry, 256> bytes_; // of 8-bit text, by byte
    std::vector<TEntry> common_;    // of UTF-8 text below kCommon, by code point
    std::unordered_map<char32_t, TEntry> rare_;
    static constexpr char32_t kCommon = 0x3000;
};

// Puts `before` and `after` around each occurrence of `word` in `text` as the
// folder sees both, ASCII letters in any case unless `caseSensitive`; with
// `wordChars` (the word characters of ASCII, ' ' for none) only where it
// stands as a whole word. The marks go around the original characters.
// Whether any was marked.
bool MarkFoldedOccurrences(std::string& text, std::string_view word, std::string_view before,
                           std::string_view after, TTextFolder& folder, bool caseSensitive,
                           const unsigned char* wordChars);

// Whether `text` holds only ASCII bytes.
bool IsAsciiText(std::string_view text);

/*
 * Reduces text to a UTF-8 form in which case and accents may be ignored, and marks hits found in
 * that form in the original text. A TTextFolder keeps one entry per character, with its folding
 * and whether it belongs to a word: one-byte code pages fill their table in the constructor, UTF-8
 * fills its entries on first use. Append strings the entries together and can record where each
 * output byte came from. MarkFoldedOccurrences uses that record to carry a hit back to the
 * original bytes.
 */
#include "text/unicode_fold.h"

#include "text/codepage.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int32_t kUnits = 32; // the longest decomposition and folding of one character fit
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

} // namespace

bool IsAsciiText(std::string_view text) {
    // Eight bytes at a time: their high bits together say whether any is above ASCII.
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t block;
        // Copying the bytes avoids a misaligned read, as the text may start at any address.
        std::memcpy(&block, text.data() + i, 8);
        if (block & kHighBits)
            return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

TTextFolder::TTextFolder(int codePage, const unsigned char* charClass, bool ignoreCase,
                         bool ignoreAccents, std::string_view language)
    : codePage_(codePage), ignoreCase_(ignoreCase), ignoreAccents_(ignoreAccents) {
    // Only the part before '-' or '_' counts, so "tr-TR" and "tr_TR" both give "tr".
    const std::string_view base = language.substr(0, language.find_first_of("-_"));
    turkic_ = base == "tr" || base == "az" || base == "TR" || base == "AZ";
    // `charClass` is read only for one-byte code pages; UTF-8 text takes its word characters from
    // the Unicode categories in Make.
    if (codePage_ == kUtf8CodePage) {
        common_.resize(kCommon);
        return;
    }
    for (int b = 0x80; b < 256; ++b) {
        const std::string utf8 = ToUtf8(std::string(1, static_cast<char>(b)), codePage_);
        size_t i = 0;
        bytes_[b] = Make(NextValidCodePoint(utf8, i));
        // The caller's table overrules the Unicode category that Make used.
        bytes_[b].word = charClass[b] != ' ';
    }
}

// Ignoring both case and accents, É is decomposed into E and an acute, loses the acute and folds
// to "e". A character that is itself a non-spacing mark then folds to nothing.
TTextFolder::TEntry TTextFolder::Make(char32_t c) const {
    TEntry entry;
    entry.known = true;
    entry.word = (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
    UChar units[kUnits];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, c);
    UErrorCode status = U_ZERO_ERROR;
    if (ignoreAccents_) {
        UChar decomposed[kUnits];
        const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
        const int32_t n = U_SUCCESS(status)
                              ? unorm2_normalize(nfd, units, length, decomposed, kUnits, &status)
                              : 0;
        // The marks go before the folding, which would make the iota
        // subscript of ῇ a letter.
        length = 0;
        if (U_SUCCESS(status))
            for (int32_t i = 0; i < n;) {
                UChar32 u;
                U16_NEXT(decomposed, i, n, u);
                if (u_charType(u) != U_NON_SPACING_MARK)
                    U16_APPEND_UNSAFE(units, length, u);
            }
        // ICU functions return at once when handed a failed status, so an earlier failure must not
        // reach the case folding.
        status = U_ZERO_ERROR;
    }
    if (ignoreCase_) {
        UChar folded[kUnits];
        const int32_t n =
            u_strFoldCase(folded, kUnits, units, length,
                          turkic_ ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT, &status);
        if (U_SUCCESS(status)) {
            std::memcpy(units, folded, sizeof(UChar) * static_cast<size_t>(n));
            length = n;
        }
    }
    for (int32_t i = 0; i < length;) {
        UChar32 u;
        U16_NEXT(units, i, length, u);
        if (ignoreAccents_ && u_charType(u) == U_NON_SPACING_MARK)
            continue;
        AppendUtf8(entry.folded, static_cast<char32_t>(u));
    }
    return entry;
}

const TTextFolder::TEntry& TTextFolder::Entry(char32_t c) {
    // A one-byte code page leaves `common_` empty, so its lookups land in `rare_`. Since a lookup
    // may write to the tables, threads must not share a folder without a lock.
    TEntry& entry = c < common_.size() ? common_[c] : rare_[c];
    if (!entry.known)
        entry = Make(c);
    return entry;
}

// `sources` gets one offset into `text` per output byte, so it must match `out` in length from the
// start. ASCII keeps its case here even when case is ignored; the caller has to lower it.
void TTextFolder::Append(std::string_view text, bool wordsOnly, std::string& out,
                         std::vector<size_t>* sources) {
    size_t i = 0;
    while (i < text.size()) {
        // A run of ASCII goes over as it is.
        size_t run = i;
        std::uint64_t block;
        // Whole blocks are skipped only when no ASCII letter needs folding, as the high bits would
        // not reveal an 'I'.
        while (!FoldsAscii() && run + 8 <= text.size() &&
               (std::memcpy(&block, text.data() + run, 8), !(block & kHighBits)))
            run += 8;
        while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80 &&
               !(text[run] == 'I' && FoldsAscii()))
            ++run;
        if (run > i) {
            out.append(text, i, run - i);
            if (sources)
                for (size_t k = i; k < run; ++k)
                    sources->push_back(k);
            i = run;
            if (i == text.size())
                break;
        }
        const size_t start = i;
        const TEntry* entry;
        if (text[i] == 'I') // FoldsAscii(): I is the capital of ı
            entry = &Entry(text[i++]);
        else if (codePage_ == kUtf8CodePage)
            entry = &Entry(NextValidCodePoint(text, i));
        else
            entry = &bytes_[static_cast<unsigned char>(text[i++])];
        const std::string_view piece =
            wordsOnly && !entry->word ? std::string_view(" ") : std::string_view(entry->folded);
        out.append(piece);
        // All bytes from one character share its offset: "aß", folded to "ass", gives 0, 1, 1.
        if (sources)
            sources->insert(sources->end(), piece.size(), start);
    }
}

bool TTextFolder::Utf8() const {
    return codePage_ == kUtf8CodePage;
}

// `i` must be the start of a character, and in a one-byte code page one above ASCII, since the
// constructor fills only that half of the table.
bool TTextFolder::IsWordAt(std::string_view text, size_t i) {
    if (codePage_ != kUtf8CodePage)
        return bytes_[static_cast<unsigned char>(text[i])].word;
    return Entry(NextValidCodePoint(text, i)).word;
}

bool MarkFoldedOccurrences(std::string& text, std::string_view word, std::string_view before,
                           std::string_view after, TTextFolder& folder, bool caseSensitive,
                           const unsigned char* wordChars) {
    std::string needle;
    folder.Append(word, false, needle);
    // A word of nothing but ignored marks folds to nothing, and an empty needle would match
    // everywhere.
    if (needle.empty())
        return false;
    std::string haystack;
    std::vector<size_t> sources;
    folder.Append(text, false, haystack, &sources);
    // Append left the ASCII letters as they were, so they are lowered here. `sources` is indexed
    // by the bytes of `haystack`, so this step must keep the length.
    if (!caseSensitive) {
        haystack = LowerCase(haystack, kUtf8CodePage);
        needle = LowerCase(needle, kUtf8CodePage);
    }
    // The start of the original character at or before text[i].
    auto characterStart = [&](size_t i) {
        if (folder.Utf8())
            while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
                --i;
        return i;
    };
    auto isWord = [&](size_t i) {
        const auto c = static_cast<unsigned char>(text[i]);
        return c < 0x80 ? wordChars[c] != ' ' : folder.IsWordAt(text, characterStart(i));
    };
    // The table speaks only for ASCII; a byte of a longer UTF-8 sequence in the needle is taken as
    // part of a word.
    auto isWordByte = [&](char c) {
        return static_cast<unsigned char>(c) >= 0x80 ||
               wordChars[static_cast<unsigned char>(c)] != ' ';
    };
    std::string out;
    size_t from = 0; // in text
    bool marked = false;
    for (size_t p = haystack.find(needle); p != std::string::npos;
         p = haystack.find(needle, p + 1)) {
        const size_t end = p + needle.size();
        // Only whole characters of the original: a match must not begin or
        // end inside what one character folds to.
        if ((p > 0 && sources[p - 1] == sources[p]) ||
            (end < haystack.size() && sources[end - 1] == sources[end]))
            continue;
        const size_t start = sources[p];
        // The stop is where the next folded character began, so marks that folded to nothing are
        // kept with the letter before them, inside the marked part.
        const size_t stop = end < haystack.size() ? sources[end] : text.size();
        // Skips a hit that overlaps the last marked one: "aa" in "aaa" is marked once, at 0.
        if (start < from)
            continue;
        if (wordChars) {
            // `start` - 1 may fall inside a longer character, hence the step back; `stop` already
            // is the start of one.
            if (start > 0 && isWordByte(needle.front()) && isWord(characterStart(start - 1)))
                continue;
            if (stop < text.size() && isWordByte(needle.back()) && isWord(stop))
                continue;
        }
        out.append(text, from, start - from);
        out.append(before);
        out.append(text, start, stop - start);
        out.append(after);
        from = stop;
        marked = true;
    }
    if (!marked)
        return false;
    out.append(text, from);
    text = std::move(out);
    return true;
}

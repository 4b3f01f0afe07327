/*
 * Searches a Bible module the slow and simple way and also runs the module's own search, both
 * giving book, chapter and verse in the same form so that the results can be compared. PlainSearch
 * turns the query into items, joins the lines of each chosen book into records and counts chapters
 * and verses by their markers. Each verse record is stripped to its text and tested with substring
 * searches. Whole words work by spaces: PlainSearch pads the items and Match pads the text, so the
 * two must change together.
 */
#include "plain_search.h"

#include "text/codepage.h"
#include "text/markup_text.h"
#include "text/string_procs.h"
#include "text/unicode_fold.h"

namespace {

// Takes the text by value because CutFirstWord eats it from the front. The loop ends when nothing
// is left.
StringList WordsOf(std::string text) {
    StringList words;
    std::string word;
    while (!text.empty()) {
        CutFirstWord(text, word);
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Without the cast, bytes from 0x80 up would be negative where char is signed, and letters would
// count as blanks.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The text of a piece of a record: without markup, and without Strong's
// numbers when asked.
std::string PieceText(const TBible& bible, const std::string& piece, bool withoutNumbers) {
    const std::string text = MarkupFreeText(piece, bible.TextCodePage());
    return withoutNumbers ? DeleteStrongNumbers(text) : text;
}

// The record without its verse marker and the verse number after it: what
// stands before the marker, a space, and what follows the number; each read
// as PieceText.
std::string VerseText(const TBible& bible, const std::string& record, bool withoutNumbers) {
    // Searching for an empty marker would succeed at position 0, so a module without one is
    // treated as having no marker.
    const size_t at = bible.VerseSign.empty() ? std::string::npos : record.find(bible.VerseSign);
    if (at == std::string::npos)
        return PieceText(bible, record, withoutNumbers);
    std::string rest = record.substr(at + bible.VerseSign.size());
    size_t p = 0;
    while (p < rest.size() && IsBlank(rest[p]))
        ++p;
    rest.erase(0, p);
    size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits]))
        ++digits;
    // Digits that touch a word character belong to the text: after the marker "12 In" loses its
    // 12, while "12th" stays whole. A number that ends the record is dropped.
    const bool runsIntoWord =
        digits < rest.size() && bible.CharClass[static_cast<unsigned char>(rest[digits])] != ' ';
    if (!runsIntoWord) {
        rest.erase(0, digits);
        p = 0;
        while (p < rest.size() && IsBlank(rest[p]))
            ++p;
        rest.erase(0, p);
    }
    std::string before = record.substr(0, at);
    while (!before.empty() && IsBlank(before.back()))
        before.pop_back();
    const std::string text = PieceText(bible, rest, withoutNumbers);
    // The space keeps the words on either side of the marker from running together.
    return before.empty() ? text : PieceText(bible, before, withoutNumbers) + " " + text;
}

bool Match(const TBible& bible, const std::string& record, StringList items, std::uint8_t flags,
           bool withoutNumbers = false) {
    std::string t = VerseText(bible, record, withoutNumbers);
    // By Unicode rules (UTF-8 text, or accents ignored) text and items are
    // folded to UTF-8 first, where only the ASCII bytes are left to the tables.
    int codePage = bible.TextCodePage();
    const bool unicode = codePage == kUtf8CodePage || (flags & sfIgnoreAccents);
    if (unicode) {
        TTextFolder folder(codePage, bible.CharClass.data(), flags & sfIgnoreCase,
                           flags & sfIgnoreAccents, bible.Language);
        std::string folded;
        folder.Append(t, !(flags & sfPartsOfWords), folded);
        t = folded;
        for (auto& item : items) {
            folded.clear();
            folder.Append(item, false, folded);
            item = folded;
        }
        // A word of marks alone is no word to look for.
        std::erase_if(items, [](const std::string& item) { return Trim(item).empty(); });
        // With no items left the all-words loop would find nothing missing and accept every verse.
        if (items.empty())
            return false;
        codePage = kUtf8CodePage;
    }
    if (!(flags & sfPartsOfWords)) {
        // Bytes that are not part of a word become spaces, so punctuation ends a word. The table
        // works on single bytes, so those of a multi-byte character are left alone.
        for (char& c : t)
            if (!unicode || static_cast<unsigned char>(c) < 0x80)
                c = static_cast<char>(bible.CharClass[static_cast<unsigned char>(c)]);
        // Lets a padded item match the first and last word too.
        t = " " + t + " ";
    }
    if (flags & sfIgnoreCase) {
        t = LowerCase(t, codePage);
        for (auto& item : items)
            item = LowerCase(item, codePage);
    }
    if (!(flags & sfAllWords)) {
        for (const auto& item : items)
            if (t.find(item) != std::string::npos)
                return true;
        return false;
    }
    size_t previous = 0;
    for (const auto& item : items) {
        size_t p = t.find(item);
        if (p == std::string::npos)
            return false;
        // Order is judged by the first place of each item. In " in the beginning " the item " in "
        // is at 0 and " the " at 3, which passes. The other way round, previous is 4 and 0 + 1 is
        // less, so it fails. A repeated word finds the same place and passes.
        if (!(flags & sfAnyOrder) && p + 1 < previous)
            return false;
        previous = p + 1;
    }
    return true;
}

// An empty marker matches nothing, whereas find alone would report it in every line.
bool Contains(const std::string& text, const std::string& marker) {
    return !marker.empty() && text.find(marker) != std::string::npos;
}

} // namespace

PlainHits PlainSearch(const TBible& bible, const std::string& query, std::uint8_t flags,
                      const TBookSet& books) {
    StringList items;
    if (flags & sfExactPhrase) {
        if (!Trim(query).empty())
            items.push_back(Trim(query));
    } else {
        items = WordsOf(query);
    }
    PlainHits hits;
    if (items.empty())
        return hits;
    // " sin " cannot match inside "since".
    if (!(flags & sfPartsOfWords))
        for (auto& item : items)
            item = " " + item + " ";
    // Strong's numbers stand between the words and break up a phrase. The phrase's words are
    // therefore looked for in the text with numbers, as parts and in any order, and then the
    // phrase itself in the text without them.
    const bool strongPhrase = (flags & sfExactPhrase) && bible.StrongNumbers;
    const StringList testItems = strongPhrase ? WordsOf(Trim(items.front())) : items;
    const std::uint8_t verseFlags =
        strongPhrase
            ? static_cast<std::uint8_t>((flags & ~sfExactPhrase) | sfPartsOfWords | sfAnyOrder)
            : flags;
    for (int book = 1; book <= bible.BookQty; ++book) {
        // Books count from 1, bits from 0.
        if (!books.test(static_cast<size_t>(book - 1)))
            continue;
        StringList lines, records;
        ReadLines(bible.BookFilePath(book), lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            const bool marker =
                Contains(lines[i], bible.ChapterSign) || Contains(lines[i], bible.VerseSign);
            // The first line opens a record even without a marker, so records.back() exists for
            // the lines that follow.
            if (i == 0 || marker)
                records.push_back(lines[i]);
            else
                records.back() += " " + lines[i];
        }
        int chapter = 0, verse = 0;
        for (const auto& record : records) {
            // The chapter sign is tested first, so a record with both signs counts as a chapter
            // heading. Verse numbers come from counting, not from the printed number.
            if (Contains(record, bible.ChapterSign)) {
                ++chapter;
                verse = 0;
            } else if (Contains(record, bible.VerseSign)) {
                ++verse;
                if (chapter > 0 && Match(bible, record, testItems, verseFlags) &&
                    (!strongPhrase || Match(bible, record, items, flags, true)))
                    hits.emplace_back(book, chapter, verse);
            }
        }
    }
    return hits;
}

PlainHits EngineSearch(TBible& bible, const std::string& query, std::uint8_t flags,
                       const TBookSet& books) {
    PlainHits hits;
    bible.OnVerseFound = [&](TBible&, int, int book, int chapter, int verse, std::string_view) {
        // PlainSearch never reports chapter 0, so such calls are left out here too.
        if (chapter != 0)
            hits.emplace_back(book, chapter, verse);
    };
    bible.Search(query, flags, books);
    // The callback refers to the local hits and must not outlive this call.
    bible.OnVerseFound = nullptr;
    return hits;
}

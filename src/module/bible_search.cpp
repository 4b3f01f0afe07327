#include "module/bible.h"

#include "text/codepage.h"
#include "text/errors.h"
#include "text/string_procs.h"

#include <cstring>

namespace {

bool Contains(const std::string& line, const std::string& marker) {
    return !marker.empty() && line.find(marker) != std::string::npos;
}

// 1-based position of `item` in `text`, 0 when absent.
size_t Pos(std::string_view text, const std::string& item) {
    if (item.empty())
        return 1;
    const void* hit = memmem(text.data(), text.size(), item.data(), item.size());
    return hit ? static_cast<const char*>(hit) - text.data() + 1 : 0;
}

StringList Words(std::string text) {
    StringList words;
    std::string word;
    while (!text.empty()) {
        CutFirstWord(text, word);
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

} // namespace

void TBible::Search(std::string_view query, std::uint8_t flags, const TBookSet& books) {
    Verses.clear();
    FVersesFound = 0;
    StopFlag = false;

    StringList items;
    if (flags & sfExactPhrase) {
        std::string phrase = Trim(query);
        if (!phrase.empty())
            items.push_back(phrase);
    } else {
        items = Words(std::string(query));
    }
    if (!(flags & sfPartsOfWords))
        for (auto& item : items)
            item = " " + item + " ";

    const int codePage = TextCodePage();
    for (int c = 0; c < 256; ++c) {
        FCaseTable[c] = LowerChar(static_cast<unsigned char>(c), codePage);
        FWordTable[c] = FCaseTable[CharClass[c]];
    }

    if (!items.empty()) {
        for (int book = 1; book <= BookQty && book <= MaxBooks; ++book) {
            if (!books.test(book - 1))
                continue;
            if (StopFlag)
                break;
            if (OnVerseFound)
                OnVerseFound(*this, FVersesFound, book, 0, 0, std::string());
            SearchBook(items, flags, book);
        }
    }
    if (OnSearchComplete)
        OnSearchComplete(*this);
}

void TBible::SearchBook(const StringList& items, std::uint8_t flags, int book) {
    // The whole-file test and, for a phrase in a text with Strong's numbers, the
    // word test of each verse only rule out what cannot hit, so they ignore word
    // order: a later occurrence may be the one in the right order.
    const bool strongPhrase = (flags & sfExactPhrase) && StrongNumbers;
    StringList testItems;
    std::uint8_t quickFlags, verseFlags;
    if (strongPhrase) {
        testItems = Words(Trim(items.front()));
        quickFlags = verseFlags =
            static_cast<std::uint8_t>((flags & ~sfExactPhrase) | sfPartsOfWords | sfAnyOrder);
    } else {
        testItems = items;
        quickFlags = static_cast<std::uint8_t>(flags | sfAnyOrder);
        verseFlags = flags;
    }

    ReadBookText(book, FFileText);
    // A phrase may run over a line break, which joins verse lines as one space.
    if ((flags & sfExactPhrase) && !strongPhrase) {
        FJoinedText.clear();
        FJoinedText.reserve(FFileText.size());
        for (size_t i = 0; i < FFileText.size(); ++i) {
            char c = FFileText[i];
            if (c == '\r' && i + 1 < FFileText.size() && FFileText[i + 1] == '\n')
                ++i;
            FJoinedText += (c == '\r' || c == '\n') ? ' ' : c;
        }
        if (!MatchVerse(FJoinedText, testItems, quickFlags))
            return;
    } else if (!MatchVerse(FFileText, testItems, quickFlags)) {
        return;
    }

    GroupRecords();
    int chapter = 0, verse = 0;
    for (const std::string& record : BookLines) {
        if (StopFlag)
            return;
        if (Contains(record, ChapterSign)) {
            ++chapter;
            verse = 0;
        } else if (Contains(record, VerseSign)) {
            ++verse;
            if (chapter > 0 && MatchVerse(record, testItems, verseFlags) &&
                (!strongPhrase || MatchVerse(DeleteStrongNumbers(record), items, flags))) {
                ++FVersesFound;
                if (OnVerseFound)
                    OnVerseFound(*this, FVersesFound, book, chapter, verse, record);
            }
        }
    }
}

// Lines of the book file become records: a line with a chapter or verse marker
// starts one, other lines join the current one after a space.
void TBible::GroupRecords() {
    SplitLines(FFileText, BookLines);
    size_t count = 0;
    for (size_t i = 0; i < BookLines.size(); ++i) {
        std::string& line = BookLines[i];
        if (i == 0 || Contains(line, ChapterSign) || Contains(line, VerseSign)) {
            if (count != i)
                BookLines[count] = std::move(line);
            ++count;
        } else {
            BookLines[count - 1] += ' ';
            BookLines[count - 1] += line;
        }
    }
    BookLines.resize(count);
}

bool TBible::MatchVerse(std::string_view text, const StringList& items, std::uint8_t flags) {
    const bool wholeWords = !(flags & sfPartsOfWords);
    const bool ignoreCase = flags & sfIgnoreCase;

    std::string_view t = text;
    if (wholeWords) {
        // Word characters stay, everything else becomes a space; the text is then
        // padded so that every word has a space on both sides.
        FNormalized.resize(text.size() + 2);
        char* out = FNormalized.data();
        const unsigned char* table = ignoreCase ? FWordTable.data() : CharClass.data();
        for (size_t i = 0; i < text.size(); ++i)
            out[i + 1] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
        size_t begin = 1, end = text.size() + 1;
        if (Bible) {
            auto blank = [&](size_t i) { return static_cast<unsigned char>(out[i]) <= ' '; };
            while (begin < end && blank(begin))
                ++begin;
            while (end > begin && blank(end - 1))
                --end;
            size_t digits = begin;
            while (digits < end && out[digits] >= '0' && out[digits] <= '9')
                ++digits;
            if (digits > begin) {
                begin = digits;
                while (begin < end && blank(begin))
                    ++begin;
            }
        }
        out[begin - 1] = ' ';
        out[end] = ' ';
        t = std::string_view(out + begin - 1, end - begin + 2);
    } else if (ignoreCase) {
        FNormalized.resize(text.size());
        char* out = FNormalized.data();
        for (size_t i = 0; i < text.size(); ++i)
            out[i] = static_cast<char>(FCaseTable[static_cast<unsigned char>(text[i])]);
        t = FNormalized;
    }

    const StringList* used = &items;
    if (ignoreCase) {
        FLoweredItems.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            FLoweredItems[i].assign(items[i]);
            for (char& c : FLoweredItems[i])
                c = static_cast<char>(FCaseTable[static_cast<unsigned char>(c)]);
        }
        used = &FLoweredItems;
    }

    if (!(flags & sfAllWords)) {
        for (const auto& item : *used)
            if (Pos(t, item) != 0)
                return true;
        return false;
    }
    size_t previous = 0;
    for (const auto& item : *used) {
        size_t p = Pos(t, item);
        if (p == 0 || (!(flags & sfAnyOrder) && p < previous))
            return false;
        previous = p;
    }
    return true;
}

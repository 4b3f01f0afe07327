#include "module/bible.h"

#include "text/codepage.h"
#include "text/errors.h"
#include "text/markup_text.h"
#include "text/string_procs.h"
#include "text/unicode_fold.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr size_t kNone = std::string_view::npos;

// How rare a byte is in running text: letters by falling frequency; what is
// not listed (capitals, other scripts, digits) counts as rarer, blanks and
// markup characters as the most common.
int Rarity(char c) {
    static constexpr std::string_view kCommon = "etaoinshrdlcumwfgypbvkjxqz";
    if (static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>')
        return 0;
    const size_t rank = kCommon.find(c);
    if (rank != kNone)
        return static_cast<int>(rank) + 1;
    // In UTF-8 the lead byte of a letter is shared by its whole script; the
    // byte after it tells letters apart.
    return static_cast<unsigned char>(c) >= 0xC0 ? 99 : 100;
}

// A short text looked for in a text seen through a byte mapping (nullptr: as it is).
struct TNeedle {
    std::string_view text;
    const unsigned char* table;
};

// Two probe places of a needle (see TTextScan) and where the starts that pass
// both go.
struct TVectorProbe {
    size_t first, second;
    unsigned char firstMask, firstValue, secondMask, secondValue;
    std::vector<size_t>* candidates;
};

using TBlock = unsigned char __attribute__((vector_size(32)));

// On x86-64 the scan is built twice, for AVX2 and for any processor, and the
// one the processor runs is chosen when the program loads.
#if defined(__x86_64__)
#define SCAN_VERSIONS __attribute__((target_clones("avx2", "default")))
#else
#define SCAN_VERSIONS
#endif

// Scans the text in 32-byte blocks while every probe stays inside it: the
// starts that pass the probes of a needle, and the places of the four `marks`
// bytes when `withMarks`. Returns where the rest begins.
SCAN_VERSIONS size_t ScanVectors(const char* data, size_t size, const TVectorProbe* probes,
                                 size_t count, const char (&marks)[4], bool withMarks,
                                 std::vector<size_t>& markPlaces) {
    size_t reach = 0;
    for (size_t k = 0; k < count; ++k)
        reach = std::max({reach, probes[k].first, probes[k].second});
    // Blocks are passed by reference: a vector of 32 bytes has no agreed way to
    // be passed by value without AVX.
    auto load = [](const char* at, TBlock& block) { std::memcpy(&block, at, sizeof block); };
    auto bits = [](const auto& eq) {
#if defined(__SSE2__)
        __m128i low, high;
        std::memcpy(&low, &eq, 16);
        std::memcpy(&high, reinterpret_cast<const char*>(&eq) + 16, 16);
        return static_cast<unsigned>(_mm_movemask_epi8(low)) |
               (static_cast<unsigned>(_mm_movemask_epi8(high)) << 16);
#else
        unsigned mask = 0;
        for (int i = 0; i < 32; ++i)
            if (eq[i])
                mask |= 1u << i;
        return mask;
#endif
    };
    const auto m0 = static_cast<unsigned char>(marks[0]), m1 = static_cast<unsigned char>(marks[1]),
               m2 = static_cast<unsigned char>(marks[2]), m3 = static_cast<unsigned char>(marks[3]);
    size_t i = 0;
    for (; i + reach + 32 <= size; i += 32) {
        const char* at = data + i;
        TBlock block, other;
        if (withMarks) {
            load(at, block);
            for (unsigned found =
                     bits((block == m0) | (block == m1) | (block == m2) | (block == m3));
                 found; found &= found - 1)
                markPlaces.push_back(i + static_cast<size_t>(__builtin_ctz(found)));
        }
        for (size_t k = 0; k < count; ++k) {
            const TVectorProbe& probe = probes[k];
            load(at + probe.first, block);
            load(at + probe.second, other);
            const auto eq = ((block | probe.firstMask) == probe.firstValue) &
                            ((other | probe.secondMask) == probe.secondValue);
            for (unsigned found = bits(eq); found; found &= found - 1)
                probe.candidates->push_back(i + static_cast<size_t>(__builtin_ctz(found)));
        }
    }
    return i;
}

// Every occurrence of a few short needles in a text, and the places of a few
// bytes of the text itself, found in one pass over it. Each needle is probed by
// its two rarest bytes: a block of the text is compared at once with every
// byte that maps to them, and only where both agree is the rest compared.
class TTextScan {
public:
    // `marks`: at most four bytes.
    void Run(std::string_view text, const std::vector<TNeedle>& needles, std::string_view marks) {
        hits_.resize(needles.size());
        for (auto& hits : hits_)
            hits.clear();
        marks_.clear();
        if (!marks.empty())
            marks_.reserve(text.size() / 32); // about what markup-rich text holds
        plans_.clear();
        for (size_t i = 0; i < needles.size(); ++i)
            if (!needles[i].text.empty() && needles[i].text.size() <= text.size())
                plans_.push_back(Plan(needles[i], i));
        // A needle as it is that begins with a mark byte is looked for only
        // where the marks are.
        std::vector<TPlan*> probed;
        atMarks_.clear();
        for (TPlan& plan : plans_) {
            if (!plan.needle.table && marks.find(plan.needle.text.front()) != kNone)
                atMarks_.push_back(&plan);
            else if (plan.first.offset == kNone)
                ScanByBytes(text, plan);
            else
                probed.push_back(&plan);
        }
        ScanBlocks(text, probed, marks);
    }

    // Finds the needles looked for at the marks: until then they show no hits.
    void CompareAtMarks(std::string_view text) {
        for (const size_t p : marks_)
            for (const TPlan* plan : atMarks_) {
                const std::string_view needle = plan->needle.text;
                // The second byte first: most marks begin other markup.
                if (text[p] == needle.front() &&
                    (needle.size() == 1 || (p + 1 < text.size() && text[p + 1] == needle[1])))
                    TryAt(text, *plan, p);
            }
        atMarks_.clear();
    }

    // Where each needle starts, in order; overlapping occurrences included.
    const std::vector<size_t>& Hits(size_t needle) const { return hits_[needle]; }
    // Where the bytes of `marks` stand, in order.
    const std::vector<size_t>& Marks() const { return marks_; }

private:
    // A place of the needle and the bytes of the text that map to the byte
    // there: one byte, or two that differ in one bit (a letter in two cases),
    // so that a byte x is one of them when (x | mask) == value.
    struct TProbe {
        size_t offset = kNone; // kNone: no probe
        unsigned char mask = 0, value = 0;
    };
    struct TPlan {
        TNeedle needle;
        size_t index;
        TProbe first, second;
    };

    static TProbe Probe(const TNeedle& needle, size_t offset) {
        const auto wanted = static_cast<unsigned char>(needle.text[offset]);
        if (!needle.table)
            return {offset, 0, wanted};
        int count = 0;
        unsigned char bytes[2] = {};
        for (int b = 0; b < 256; ++b)
            if (needle.table[b] == wanted) {
                if (count == 2)
                    return {};
                bytes[count++] = static_cast<unsigned char>(b);
            }
        if (count == 1)
            return {offset, 0, bytes[0]};
        const auto mask = static_cast<unsigned char>(bytes[0] ^ bytes[1]);
        if (count == 0 || (mask & (mask - 1)) != 0)
            return {};
        return {offset, mask, static_cast<unsigned char>(bytes[0] | bytes[1])};
    }

    // The two rarest places of the needle that can be probed.
    static TPlan Plan(const TNeedle& needle, size_t index) {
        const std::string_view text = needle.text;
        std::vector<size_t> order(text.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return Rarity(text[a]) > Rarity(text[b]); });
        TPlan plan{needle, index, {}, {}};
        for (const size_t i : order) {
            const TProbe probe = Probe(needle, i);
            if (probe.offset == kNone)
                continue;
            if (plan.first.offset == kNone) {
                plan.first = probe;
            } else {
                plan.second = probe;
                break;
            }
        }
        return plan;
    }

public:
    static bool Matches(const TNeedle& needle, const char* at) {
        const size_t n = needle.text.size();
        if (!needle.table)
            return std::memcmp(at, needle.text.data(), n) == 0;
        for (size_t k = 0; k < n; ++k)
            if (needle.table[static_cast<unsigned char>(at[k])] !=
                static_cast<unsigned char>(needle.text[k]))
                return false;
        return true;
    }

private:
    void TryAt(std::string_view text, const TPlan& plan, size_t p) {
        if (p + plan.needle.text.size() <= text.size() && Matches(plan.needle, text.data() + p))
            hits_[plan.index].push_back(p);
    }

    // A needle with no place to probe: every start is compared.
    void ScanByBytes(std::string_view text, const TPlan& plan) {
        for (size_t p = 0; p + plan.needle.text.size() <= text.size(); ++p)
            TryAt(text, plan, p);
    }

    void ScanBlocks(std::string_view text, const std::vector<TPlan*>& plans,
                    std::string_view marks) {
        probes_.clear();
        candidates_.resize(plans.size());
        for (size_t k = 0; k < plans.size(); ++k) {
            const TPlan& plan = *plans[k];
            // A needle of one probe place probes it twice.
            const TProbe& second = plan.second.offset == kNone ? plan.first : plan.second;
            candidates_[k].clear();
            probes_.push_back({plan.first.offset, second.offset, plan.first.mask, plan.first.value,
                               second.mask, second.value, &candidates_[k]});
        }
        char markBytes[4] = {};
        for (size_t k = 0; k < 4; ++k)
            markBytes[k] = marks.empty() ? 0 : marks[k % marks.size()];
        size_t p = ScanVectors(text.data(), text.size(), probes_.data(), probes_.size(), markBytes,
                               !marks.empty(), marks_);
        for (size_t k = 0; k < plans.size(); ++k)
            for (const size_t start : candidates_[k])
                TryAt(text, *plans[k], start);
        for (; p < text.size(); ++p) {
            if (marks.find(text[p]) != kNone)
                marks_.push_back(p);
            for (const TPlan* plan : plans)
                TryAt(text, *plan, p);
        }
    }

    std::vector<TVectorProbe> probes_;
    std::vector<TPlan*> atMarks_;
    std::vector<std::vector<size_t>> candidates_;
    std::vector<std::vector<size_t>> hits_;
    std::vector<size_t> marks_;
    std::vector<TPlan> plans_;
};

// The occurrences of a needle, visited front to back: from the starts a scan
// found, or looked for only in the ranges asked about.
class TOccurrences {
public:
    explicit TOccurrences(const std::vector<size_t>* starts) : starts_(starts) {}
    TOccurrences(std::string_view text, TNeedle needle) : text_(text), needle_(needle) {}

    // Whether an occurrence starts in [from, to). `from` must not decrease from
    // one call to the next.
    bool StartsIn(size_t from, size_t to) {
        if (starts_) {
            while (next_ < starts_->size() && (*starts_)[next_] < from)
                ++next_;
            return next_ < starts_->size() && (*starts_)[next_] < to;
        }
        const size_t n = needle_.text.size();
        if (n == 0 || n > text_.size())
            return false;
        if (found_ != kNone && found_ >= from)
            return found_ < to;
        found_ = kNone;
        const size_t end = std::min(to, text_.size() - n + 1);
        for (size_t p = std::max(from, looked_); p < end; ++p)
            if (TTextScan::Matches(needle_, text_.data() + p)) {
                found_ = p;
                looked_ = p + 1;
                return true;
            }
        looked_ = std::max(looked_, end);
        return false;
    }

private:
    const std::vector<size_t>* starts_ = nullptr;
    size_t next_ = 0;
    std::string_view text_;
    TNeedle needle_{};
    size_t found_ = kNone; // the last occurrence found
    size_t looked_ = 0;    // every start before it has been looked at
};

bool Contains(std::string_view text, const std::string& marker) {
    return !marker.empty() && text.find(marker) != kNone;
}

// 1-based position of `item` in `text`, 0 when absent.
size_t Pos(std::string_view text, const std::string& item) {
    size_t p = text.find(item);
    return p == kNone ? 0 : p + 1;
}

// Any word: one item is enough. All words: every item, and unless any order is
// allowed, none found before the one typed before it.
bool FindItems(std::string_view text, const StringList& items, std::uint8_t flags) {
    if (!(flags & sfAllWords)) {
        for (const auto& item : items)
            if (Pos(text, item) != 0)
                return true;
        return false;
    }
    size_t previous = 0;
    for (const auto& item : items) {
        size_t p = Pos(text, item);
        if (p == 0 || (!(flags & sfAnyOrder) && p < previous))
            return false;
        previous = p;
    }
    return true;
}

// The verse marker and the verse number after it are not text of the verse:
// the text is what stands before the marker (normally nothing) and what
// follows the number and the blanks after it. Digits that run on into a word
// ("4x") are a word, not a number.
struct TVerseParts {
    size_t markerBegin; // kNone: the record holds no marker
    size_t textBegin;
};

TVerseParts VerseParts(std::string_view record, std::string_view marker,
                       const std::array<unsigned char, 256>& charClass) {
    const size_t at = marker.empty() ? kNone : record.find(marker);
    if (at == kNone)
        return {kNone, 0};
    auto byte = [&](size_t i) { return static_cast<unsigned char>(record[i]); };
    auto skipBlanks = [&](size_t p) {
        while (p < record.size() && byte(p) <= ' ')
            ++p;
        return p;
    };
    const size_t start = skipBlanks(at + marker.size());
    size_t p = start;
    while (p < record.size() && byte(p) >= '0' && byte(p) <= '9')
        ++p;
    if (p < record.size() && charClass[byte(p)] != ' ')
        return {at, start};
    return {at, skipBlanks(p)};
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

// What a record must hold, in mapped form, to be worth a close look: the item
// itself, or for a phrase its longest word (a phrase may run over a line break,
// which the book file writes as two characters). Longest first: the rarer ones.
StringList Needles(const StringList& items, bool wholeWords) {
    StringList needles;
    for (const auto& item : items) {
        const std::string words = Trim(item);
        if (words.find(' ') != std::string::npos) {
            std::string longest;
            for (auto& word : Words(words))
                if (word.size() > longest.size())
                    longest = word;
            needles.push_back(wholeWords ? " " + longest + " " : longest);
        } else {
            needles.push_back(item);
        }
    }
    std::stable_sort(
        needles.begin(), needles.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return needles;
}

// Which two mapped bytes stand side by side somewhere in the needles.
class TNeedlePairs {
public:
    explicit TNeedlePairs(const StringList& needles) {
        for (const auto& needle : needles)
            for (size_t i = 1; i < needle.size(); ++i) {
                pairs_.set(Index(needle[i - 1], needle[i]));
                firsts_.set(static_cast<unsigned char>(needle[i - 1]));
            }
    }
    bool Holds(char first, char second) const { return pairs_.test(Index(first, second)); }
    bool Begins(char first) const { return firsts_.test(static_cast<unsigned char>(first)); }

private:
    static size_t Index(char first, char second) {
        return static_cast<size_t>(static_cast<unsigned char>(first)) * 256 +
               static_cast<unsigned char>(second);
    }
    std::bitset<256 * 256> pairs_;
    std::bitset<256> firsts_;
};

// The places of a book file where its markup may give the text of a verse a
// needle that the mapped file bytes do not show, since the text is read
// without tags and with character references as their characters: every
// reference; a run of tags between two bytes that would stand side by side in
// a needle once the tags are gone ("lo<i>ve</i>"); with whole words, when '<'
// or '>' are word characters, every tag. Everywhere else a tag in the mapped
// bytes is a word of its own between blanks, which can only add occurrences.
// Positions of the '&' or '<', in order.
void FindMarkupSites(std::string_view file, const std::vector<size_t>& marks,
                     const unsigned char* table, bool wholeWords, const StringList& needles,
                     std::vector<size_t>& sites) {
    sites.clear();
    auto mapped = [&](char c) {
        return table ? static_cast<char>(table[static_cast<unsigned char>(c)]) : c;
    };
    auto isReferenceStart = [&](size_t p) {
        if (p + 1 >= file.size())
            return false;
        const char c = file[p + 1];
        return c == '#' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
               (c >= 'A' && c <= 'Z');
    };
    const bool everyTag = wholeWords && (mapped('<') != ' ' || mapped('>') != ' ');
    const TNeedlePairs pairs(needles);
    size_t nextClose = 0;
    size_t nextTag = 0; // a '<' before it is inside a run of tags already looked at
    for (const size_t p : marks) {
        if (file[p] == '&') {
            if (isReferenceStart(p))
                sites.push_back(p);
            continue;
        }
        if (file[p] != '<' || p < nextTag)
            continue;
        if (everyTag) {
            sites.push_back(p);
            continue;
        }
        if (p == 0 || mapped(file[p - 1]) == ' ' || !pairs.Begins(mapped(file[p - 1])))
            continue;
        size_t end = p;
        while (end < file.size() && file[end] == '<') {
            const size_t length = MarkupLength(file, end, nextClose);
            if (length == 0)
                break;
            end += length;
        }
        if (end > p && end < file.size() && mapped(file[end]) != ' ' &&
            pairs.Holds(mapped(file[p - 1]), mapped(file[end])))
            sites.push_back(p);
        nextTag = std::max(p + 1, end);
    }
}

// The lines of `text` from the places of its CR and LF bytes, in order (and of
// other bytes, passed over), as ForEachLine splits it.
template <class TSpans>
void LinesFromBreaks(std::string_view text, const std::vector<size_t>& marks, TSpans& lines) {
    lines.clear();
    size_t start = 0;
    for (const size_t p : marks) {
        const char c = text[p];
        if ((c != '\n' && c != '\r') || p < start)
            continue;
        lines.push_back({start, p});
        start = p + 1;
        if (c == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    if (start < text.size())
        lines.push_back({start, text.size()});
}

} // namespace

void TBible::Search(std::string_view query, std::uint8_t flags, const TBookSet& books) {
    // The books are read into a buffer of their own: the chapter held in
    // Verses stays readable for the page that shows it.
    BookLines.clear();
    FVersesFound = 0;
    StopFlag = false;

    // The word table reads the case table: every entry of it must be in place
    // first, the blank that control characters map to included.
    FCodePage = TextCodePage();
    const bool unicode = FCodePage == kUtf8CodePage || (flags & sfIgnoreAccents);
    FFolder.reset(unicode ? new TTextFolder(FCodePage, CharClass.data(), flags & sfIgnoreCase,
                                            flags & sfIgnoreAccents, Language)
                          : nullptr);
    FWordClass = CharClass;
    for (int c = 0; c < 256; ++c)
        FCaseTable[c] = LowerChar(static_cast<unsigned char>(c), FCodePage);
    // Folded text is UTF-8: what stands above ASCII there is a word character,
    // lower-cased already when case is ignored.
    if (unicode)
        for (int c = 0x80; c < 256; ++c)
            FWordClass[c] = FCaseTable[c] = static_cast<unsigned char>(c);
    for (int c = 0; c < 256; ++c)
        FWordTable[c] = FCaseTable[FWordClass[c]];

    StringList items;
    if (flags & sfExactPhrase) {
        std::string phrase = Trim(query);
        if (!phrase.empty())
            items.push_back(phrase);
    } else {
        items = Words(std::string(query));
    }
    // A word of marks alone (accents ignored) is no word to look for.
    if (FFolder) {
        for (auto& item : items) {
            std::string folded;
            FFolder->Append(item, false, folded);
            item = std::move(folded);
        }
        std::erase_if(items, [](const std::string& item) { return Trim(item).empty(); });
    }
    if (!(flags & sfPartsOfWords))
        for (auto& item : items)
            item = " " + item + " ";

    if (!items.empty()) {
        for (int book = 1; book <= BookQty && book <= MaxBooks; ++book) {
            if (!books.test(book - 1))
                continue;
            if (StopFlag)
                break;
            if (OnVerseFound)
                OnVerseFound(*this, FVersesFound, book, 0, 0, std::string_view());
            SearchBook(items, flags, book);
        }
    }
    if (OnSearchComplete)
        OnSearchComplete(*this);
}

// A book is first tested as a whole: one without the words is passed over. In
// the others, only the verse records that hold the words (as the book file is
// seen for matching) get the full verse test.
// The words each verse is tested with, and the flags of that test (`verseFlags`).
// In a text with Strong's numbers a phrase's words are found one by one and
// the phrase itself is checked on the verse with the numbers taken out. The
// word tests only rule out what cannot hit, so they ignore word order.
StringList TBible::VerseTestItems(const StringList& items, std::uint8_t flags,
                                  std::uint8_t& verseFlags) const {
    StringList testItems;
    if ((flags & sfExactPhrase) && StrongNumbers) {
        testItems = Words(Trim(items.front()));
        verseFlags =
            static_cast<std::uint8_t>((flags & ~sfExactPhrase) | sfPartsOfWords | sfAnyOrder);
    } else {
        testItems = items;
        verseFlags = flags;
    }
    if (flags & sfIgnoreCase)
        for (auto& item : testItems)
            for (char& c : item)
                c = static_cast<char>(FCaseTable[static_cast<unsigned char>(c)]);
    return testItems;
}

// The folded view of `book`'s file text, kept for the next search of the
// book with the same folding: the lines in their order, with the file's line
// ends between them.
const TBible::TBookView& TBible::FoldedView(int book, std::string_view file, bool wholeWords) {
    if (FViews.empty())
        FViews.resize(MaxBooks + 1);
    TBookView& cached = FViews[static_cast<size_t>(book)];
    const int mode =
        (FFolder->IgnoreCase() ? 1 : 0) | (FFolder->IgnoreAccents() ? 2 : 0) | (wholeWords ? 4 : 0);
    if (cached.mode == mode && cached.raw == file)
        return cached;
    SplitBookLines();
    cached.mode = mode;
    cached.raw = file;
    cached.rawLines = FLineSpans;
    cached.text.clear();
    cached.text.reserve(file.size() + file.size() / 8);
    cached.lines.clear();
    size_t previous = 0;
    for (const TLineSpan& line : FLineSpans) {
        cached.text.append(file, previous, line.begin - previous);
        const size_t begin = cached.text.size();
        FFolder->Append(file.substr(line.begin, line.end - line.begin), wholeWords, cached.text);
        cached.lines.push_back({begin, cached.text.size()});
        previous = line.end;
    }
    cached.text.append(file, previous);
    return cached;
}

void TBible::SearchBook(const StringList& items, std::uint8_t flags, int book) {
    const bool strongPhrase = (flags & sfExactPhrase) && StrongNumbers;
    std::uint8_t verseFlags = flags;
    const StringList testItems = VerseTestItems(items, flags, verseFlags);

    ReadBookText(book, FFileText);
    const std::string_view file = FFileText;
    const unsigned char* table = MatchTable(verseFlags);
    const bool wholeWords = !(verseFlags & sfPartsOfWords);
    const bool allWords = (verseFlags & sfAllWords) != 0;

    // The needles are looked for in the file as it is matched: the folded view
    // when letters beyond ASCII are folded, the file itself when it has none.
    // Lines keep their order and line ends in the view.
    const bool folded = FFolder && (FFolder->FoldsAscii() || !IsAsciiText(file));
    std::string_view view = file;
    const std::vector<TLineSpan>* viewLines = &FLineSpans;
    const std::vector<TLineSpan>* rawLines = &FLineSpans;
    if (folded) {
        const TBookView& cached = FoldedView(book, file, wholeWords);
        view = cached.text;
        viewLines = &cached.lines;
        rawLines = &cached.rawLines;
    }

    // With all words, a word after the first (the longest) is looked for only
    // in the records that hold the words before it.
    const StringList needleTexts = Needles(testItems, wholeWords);
    const size_t scanned = allWords ? std::min<size_t>(1, needleTexts.size()) : needleTexts.size();
    std::vector<TNeedle> wanted;
    for (size_t i = 0; i < scanned; ++i)
        wanted.push_back({needleTexts[i], table});
    // The markers are looked for in the file itself; when the view is the file,
    // in the same pass, with the line ends.
    TTextScan viewScan, fileScan;
    TTextScan& markerScan = folded ? fileScan : viewScan;
    std::vector<TNeedle> markers = {{ChapterSign, nullptr}, {VerseSign, nullptr}};
    const size_t markerBase = folded ? 0 : wanted.size();
    if (folded) {
        viewScan.Run(view, wanted, "&<");
    } else {
        wanted.insert(wanted.end(), markers.begin(), markers.end());
        viewScan.Run(view, wanted, "&<\n\r");
    }
    std::vector<TOccurrences> needles;
    for (size_t i = 0; i < needleTexts.size(); ++i)
        if (i < scanned)
            needles.emplace_back(&viewScan.Hits(i));
        else
            needles.emplace_back(view, TNeedle{needleTexts[i], table});
    // Whole words see a text padded with spaces: a padded word may begin before
    // the first byte and end after the last. The whole book is asked about the
    // scanned words only.
    auto mayHold = [&](size_t from, size_t to, bool wholeBook = false) {
        bool found = allWords;
        for (size_t i = 0; i < (wholeBook ? scanned : needles.size()); ++i) {
            auto& n = needles[i];
            if (n.StartsIn(from, to) != allWords) {
                found = !allWords;
                break;
            }
        }
        return found;
    };
    // A verse marker that begins or ends with a word character leaves the text
    // beside it with other neighbours than in the file: no book can be passed over.
    auto markerJoinsWords = [&] {
        return !VerseSign.empty() && (table[static_cast<unsigned char>(VerseSign.front())] != ' ' ||
                                      table[static_cast<unsigned char>(VerseSign.back())] != ' ');
    };
    FindMarkupSites(view, viewScan.Marks(), table, wholeWords, needleTexts, FMarkupSites);
    if (FMarkupSites.empty() && !mayHold(0, view.size(), true) &&
        (!wholeWords || (!EdgesNeedCloseLook(table, 0, file.size()) && !markerJoinsWords())))
        return;
    size_t nextSite = 0;
    auto hasMarkupSite = [&](size_t from, size_t to) {
        while (nextSite < FMarkupSites.size() && FMarkupSites[nextSite] < from)
            ++nextSite;
        return nextSite < FMarkupSites.size() && FMarkupSites[nextSite] < to;
    };

    if (folded) {
        // The markers, found where their first bytes stand.
        std::string firsts;
        for (const auto& marker : markers)
            if (!marker.text.empty() && firsts.find(marker.text.front()) == kNone)
                firsts += marker.text.front();
        fileScan.Run(file, markers, firsts);
    }
    markerScan.CompareAtMarks(file);
    if (!folded)
        LinesFromBreaks(file, viewScan.Marks(), FLineSpans);
    const std::vector<TLineSpan>& viewSpans = *viewLines;
    const std::vector<TLineSpan>& lineSpans = *rawLines;
    TOccurrences chapterMarks(&markerScan.Hits(markerBase)),
        verseMarks(&markerScan.Hits(markerBase + 1));
    auto lineHas = [](TOccurrences& marks, const TLineSpan& line) {
        return marks.StartsIn(line.begin, line.end);
    };
    const bool markerWithSpace =
        ChapterSign.find(' ') != std::string::npos || VerseSign.find(' ') != std::string::npos;

    // Records: a line with a chapter or verse marker starts one; other lines join
    // the current one. The lines before the first marker form a record too.
    int chapter = 0, verse = 0;
    size_t first = 0;
    while (first < lineSpans.size()) {
        // The head line is looked at before the lines after it: marker
        // occurrences are visited front to back.
        bool chapterRecord = lineHas(chapterMarks, lineSpans[first]);
        bool verseRecord = lineHas(verseMarks, lineSpans[first]);
        size_t last = first + 1;
        while (last < lineSpans.size() && !lineHas(chapterMarks, lineSpans[last]) &&
               !lineHas(verseMarks, lineSpans[last]))
            ++last;
        if (StopFlag)
            return;

        const size_t from = lineSpans[first].begin, to = lineSpans[last - 1].end;
        auto rawRecord = [&]() -> std::string_view {
            if (last - first == 1)
                return file.substr(from, to - from);
            FRecordText.clear();
            for (size_t i = first; i < last; ++i) {
                if (i != first)
                    FRecordText += ' ';
                FRecordText.append(file, lineSpans[i].begin,
                                   lineSpans[i].end - lineSpans[i].begin);
            }
            return FRecordText;
        };
        // A marker with a space in it may also stand across two joined lines.
        if (markerWithSpace && last - first > 1 && !chapterRecord) {
            std::string_view record = rawRecord();
            chapterRecord = Contains(record, ChapterSign);
            verseRecord = verseRecord || Contains(record, VerseSign);
        }

        if (chapterRecord) {
            ++chapter;
            verse = 0;
        } else if (verseRecord) {
            ++verse;
            const size_t viewFrom = viewSpans[first].begin, viewTo = viewSpans[last - 1].end;
            const bool candidate =
                hasMarkupSite(viewFrom, viewTo) ||
                mayHold(viewFrom > 0 ? viewFrom - 1 : 0, viewTo) ||
                NeedsCloseLook(table, wholeWords, from, lineSpans[first].end, to);
            if (chapter > 0 && candidate) {
                std::string_view record = rawRecord();
                if (MatchVerse(record, testItems, verseFlags) &&
                    (!strongPhrase || MatchVerse(record, items, flags, true))) {
                    ++FVersesFound;
                    if (OnVerseFound)
                        OnVerseFound(*this, FVersesFound, book, chapter, verse, record);
                }
            }
        }
        first = last;
    }
}

// Whether the whole-word view of the file bytes [from, to) has text at its edges
// that the padding spaces of the view make matchable but the file itself does
// not: an edge of the file, or text that stood right against the cut-off verse
// number or marker.
bool TBible::EdgesNeedCloseLook(const unsigned char* table, size_t from, size_t to) const {
    const std::string_view file = FFileText;
    auto mapped = [&](size_t i) { return table[static_cast<unsigned char>(file[i])]; };
    size_t begin = from, end = to;
    while (begin < end && mapped(begin) <= ' ')
        ++begin;
    while (end > begin && mapped(end - 1) <= ' ')
        --end;
    return begin == 0 || mapped(begin - 1) != ' ' || end >= file.size() || mapped(end) != ' ';
}

// Whether the verse record at the file bytes [from, to), whose first line ends
// at headEnd, may hold a hit that the occurrences of the needles in the file do
// not show: its text, without the verse marker and number, is seen with other
// neighbours than in the file.
bool TBible::NeedsCloseLook(const unsigned char* table, bool wholeWords, size_t from,
                            size_t headEnd, size_t to) const {
    const std::string_view file = FFileText;
    const TVerseParts parts = VerseParts(file.substr(from, headEnd - from), VerseSign, CharClass);
    // Text before the marker is joined to the text after it; a marker spread
    // over two lines or a number that ends its line moves the text's start.
    if (parts.markerBegin != 0 || from + parts.textBegin >= headEnd)
        return true;
    return wholeWords && EdgesNeedCloseLook(table, from + parts.textBegin, to);
}

// The table that maps text for matching: word characters stay and the rest
// become spaces for whole words; letters are lower-cased when case is ignored.
const unsigned char* TBible::MatchTable(std::uint8_t flags) const {
    if (!(flags & sfPartsOfWords))
        return (flags & sfIgnoreCase) ? FWordTable.data() : FWordClass.data();
    return (flags & sfIgnoreCase) ? FCaseTable.data() : nullptr;
}

// The lines of FFileText, without their line ends.
void TBible::SplitBookLines() {
    FLineSpans.clear();
    ForEachLine(FFileText, [this](size_t begin, size_t end) {
        FLineSpans.push_back({begin, end});
    });
}

// Items are looked for in the text of the verse: without its marker and
// number, read without its markup (MarkupFreeText), with Strong's numbers
// taken out when `withoutNumbers`, mapped through MatchTable(flags); for whole
// words with one space before and after.
bool TBible::MatchVerse(std::string_view record, const StringList& items, std::uint8_t flags,
                        bool withoutNumbers) {
    const unsigned char* table = MatchTable(flags);
    const bool wholeWords = !(flags & sfPartsOfWords);
    const TVerseParts parts = VerseParts(record, VerseSign, CharClass);
    std::string_view before =
        parts.markerBegin == kNone ? std::string_view() : record.substr(0, parts.markerBegin);
    while (!before.empty() && static_cast<unsigned char>(before.back()) <= ' ')
        before.remove_suffix(1);
    const std::string_view text = record.substr(parts.textBegin);

    FNormalized.assign(wholeWords ? 1 : 0, ' ');
    auto append = [&](std::string_view piece) {
        const size_t start = FNormalized.size();
        if (FFolder) {
            FPieceText.clear();
            AppendMarkupFreeText(piece, FCodePage, FPieceText);
            if (withoutNumbers)
                FPieceText = DeleteStrongNumbers(FPieceText);
            FFolder->Append(FPieceText, wholeWords, FNormalized);
        } else {
            AppendMarkupFreeText(piece, FCodePage, FNormalized);
            if (withoutNumbers)
                FNormalized.replace(
                    start, kNone, DeleteStrongNumbers(std::string_view(FNormalized).substr(start)));
        }
        if (table)
            for (size_t i = start; i < FNormalized.size(); ++i)
                FNormalized[i] =
                    static_cast<char>(table[static_cast<unsigned char>(FNormalized[i])]);
    };
    if (!before.empty()) {
        append(before);
        FNormalized += ' ';
    }
    append(text);
    if (wholeWords)
        FNormalized += ' ';

    if (!(flags & sfIgnoreCase))
        return FindItems(FNormalized, items, flags);
    FLoweredItems.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        FLoweredItems[i].assign(items[i]);
        for (char& c : FLoweredItems[i])
            c = static_cast<char>(FCaseTable[static_cast<unsigned char>(c)]);
    }
    return FindItems(FNormalized, FLoweredItems, flags);
}

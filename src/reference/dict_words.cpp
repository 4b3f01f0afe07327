/*
 * Merges the words of one or more dictionaries into a sorted list without duplicates and finds
 * places in it for typed text. Fill turns every word into folded keys, sorts by them and leaves
 * three lists with matching positions, plus the place where each first byte begins. Both lookups
 * fold the typed text the same way and compare keys only, so they depend on the order Fill made.
 * The functions after the class work on the dictionary table and on the text of a link command.
 */
#include "reference/dict_words.h"

#include "text/codepage.h"
#include "text/convert.h"
#include "text/string_procs.h"

#include <algorithm>
#include <numeric>

void TDicWordList::Clear() {
    words_.clear();
    lowered_.clear();
    bare_.clear();
    firstLetters_.clear();
    codePage_ = SystemCodePage();
}

void TDicWordList::Fill(const std::vector<const TDict*>& dictionaries) {
    Clear();
    for (const TDict* dictionary : dictionaries)
        if (dictionary && dictionary->IndexCodePage() == kUtf8CodePage)
            codePage_ = kUtf8CodePage;
    const bool utf8 = codePage_ == kUtf8CodePage;
    std::vector<const std::string*> all;
    StringList recoded; // the words of 8-bit dictionaries in a UTF-8 list
    for (const TDict* dictionary : dictionaries)
        if (dictionary && utf8 && dictionary->IndexCodePage() != kUtf8CodePage)
            for (const auto& entry : dictionary->Words())
                recoded.push_back(ToUtf8(entry.word, dictionary->IndexCodePage()));
    // Pointers into recoded are taken only now that it is complete, since growing it would move
    // its strings. This loop must pass over the dictionaries in the same order as the one above,
    // or next would pair words wrongly.
    size_t next = 0;
    for (const TDict* dictionary : dictionaries)
        if (dictionary)
            for (const auto& entry : dictionary->Words())
                all.push_back(utf8 && dictionary->IndexCodePage() != kUtf8CodePage
                                  ? &recoded[next++]
                                  : &entry.word);
    StringList lowered(all.size()), bare(utf8 ? all.size() : 0);
    for (size_t i = 0; i < all.size(); ++i) {
        lowered[i] = HeadwordKey(*all[i], codePage_);
        if (utf8)
            bare[i] = HeadwordKey(*all[i], codePage_, true);
    }
    const StringList& key = utf8 ? bare : lowered;

    std::vector<size_t> order(all.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Only indexes are sorted, and the stable sort keeps words with equal keys in table order, so
    // the first of them is the form that was met first.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (key[a] != key[b])
            return key[a] < key[b];
        return lowered[a] < lowered[b];
    });
    words_.reserve(order.size());
    lowered_.reserve(order.size());
    for (size_t i : order) {
        if (!lowered_.empty() && lowered_.back() == lowered[i])
            continue;
        words_.push_back(*all[i]);
        lowered_.push_back(std::move(lowered[i]));
        // lowered[i] has just been moved away, so an 8-bit list copies its key from
        // lowered_.back().
        bare_.push_back(utf8 ? std::move(bare[i]) : lowered_.back());
    }

    // Sorted by their keys' bytes, so the words of one first byte stand together.
    for (size_t p = 0; p < bare_.size(); ++p) {
        if (bare_[p].empty())
            continue;
        const char first = bare_[p][0];
        if (firstLetters_.empty() || firstLetters_.back().first != first)
            firstLetters_.emplace_back(first, static_cast<int>(p));
    }
}

int TDicWordList::FirstLetterPosition(char lowered) const {
    for (const auto& [letter, position] : firstLetters_)
        if (letter == lowered)
            return position;
    return -1;
}

// A length of 0 fits every word, which the walk in LocateDicWord relies on in its first round.
bool TDicWordList::SharesPrefix(int position, std::string_view lowered, size_t length) const {
    const std::string& word = bare_[static_cast<size_t>(position)];
    return word.size() >= length && word.compare(0, length, lowered, 0, length) == 0;
}

int TDicWordList::LocateDicWord(std::string_view typed) const {
    const std::string text = Trim(typed);
    if (text.empty() || words_.empty())
        return -1;
    const std::string folded = HeadwordKey(text, CodePage());
    const std::string w = CodePage() == kUtf8CodePage ? HeadwordKey(text, CodePage(), true) : folded;

    // The word in that case, else the first that differs from it in accents alone.
    const auto [from, to] = std::equal_range(bare_.begin(), bare_.end(), w);
    for (auto at = from; at != to; ++at)
        if (lowered_[static_cast<size_t>(at - bare_.begin())] == folded)
            return static_cast<int>(at - bare_.begin());
    if (from != to)
        return static_cast<int>(from - bare_.begin());
    if (w.empty())
        return 0;

    // The prefix walk: from the first word of w's first letter, on while the
    // words still agree with w in what was matched so far.
    int p = FirstLetterPosition(w[0]);
    if (p < 0)
        return 0;
    // i is the length being tried, best the word that matched the longest prefix so far. With
    // abel, abide, able and the text abiz, abel matches 2 letters and abide 3; able no longer
    // shares abi, so the walk ends on abide.
    int best = 0;
    size_t i = 1;
    const int count = Count();
    for (;;) {
        while (SharesPrefix(p, w, i)) {
            best = p;
            if (++i > w.size())
                return best;
        }
        if (!SharesPrefix(p, w, i - 1) || ++p >= count)
            return best;
    }
}

int TDicWordList::LocateWhileTyping(std::string_view typed) const {
    if (typed.empty())
        return -1;
    const std::string w = HeadwordKey(typed, CodePage(), CodePage() == kUtf8CodePage);
    if (w.empty())
        return -1;
    auto entry = std::find_if(firstLetters_.begin(), firstLetters_.end(),
                              [&](const auto& e) { return e.first == w[0]; });
    if (entry == firstLetters_.end())
        return 0;
    const int first = entry->second;
    // Unless this is the final block, last is the first word of the next one. It begins with
    // another byte, so neither test below can match it.
    const int last =
        std::next(entry) == firstLetters_.end() ? Count() - 1 : std::next(entry)->second;
    // A block holds the words of one first byte: in UTF-8, of several letters.
    char32_t letter = 0;
    const size_t letterLength =
        CodePage() == kUtf8CodePage ? std::max<size_t>(Utf8SequenceLength(w, 0, letter), 1) : 1;
    bool letterMet = false;
    for (int k = first; k <= last; ++k) {
        if (SharesPrefix(k, w, w.size()))
            return k;
        letterMet = letterMet || SharesPrefix(k, w, letterLength);
    }
    // When the letter occurs but the text does not, the selection stays; when the block holds only
    // other letters with the same first byte, it goes to the top.
    return letterMet ? -1 : 0;
}

TFoundIn FindHoldingDictionaries(const TDictTable& table, std::string_view word,
                                 int filterDictionary, int wordCodePage) {
    TFoundIn found;
    if (wordCodePage == 0)
        wordCodePage = SystemCodePage();
    for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i] || table[i]->GetArticle(word, wordCodePage).empty())
            continue;
        // Taken before the push, the size is the index this dictionary is about to get: with
        // holders 0, 3 and 5 and filter 3, Selected is 1.
        if (static_cast<int>(i) == filterDictionary)
            found.Selected = static_cast<int>(found.Dictionaries.size());
        found.Dictionaries.push_back(static_cast<int>(i));
    }
    if (found.Selected < 0 && !found.Dictionaries.empty())
        found.Selected = 0;
    return found;
}

// The table keeps ownership, so the pointer lasts only as long as its entry; null when no name
// matches.
const TDict* DictionaryNamed(const TDictTable& table, std::string_view name) {
    for (const auto& dictionary : table)
        if (dictionary && dictionary->Name() == name)
            return dictionary.get();
    return nullptr;
}

// The first word is dropped without a check of what it is. From "showword 3 living water" come 3
// and "living water"; "showword 3" gives 3 and an empty word.
TShowWordCommand ReadShowWordCommand(std::string_view command) {
    TShowWordCommand read;
    std::string rest(command), word;
    CutFirstWord(rest, word); // "showword"
    if (Trim(rest).empty())
        return read;
    CutFirstWord(rest, word);
    read.Dictionary = StrToInt(word);
    read.Word = Trim(rest);
    return read;
}

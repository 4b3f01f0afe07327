#pragma once

// Search in dictionaries: the articles of the chosen dictionaries are read one
// after the other and tested against the search words; every article that
// matches gives a result item that links to its word through "showword".
//
// Articles are matched on their text: tags and character references are not
// searched (a search for "href" finds no article because of its links).

#include "module/search_results.h"
#include "reference/dict_words.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/unicode_fold.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Dictionary numbers (indexes of the dictionary table) to search.
using TDictSet = std::bitset<256>;

// Which bytes are word characters: the table maps a letter of the alphabet or
// a digit to itself and every other byte to a space (as a module's CharClass).
using TWordCharTable = std::array<unsigned char, 256>;
TWordCharTable WordCharTable(std::string_view alphabet);

// The text a search looks for: the typed text trimmed, with the characters a
// search cannot look for (. , ; ? ") made spaces, trimmed again.
std::string PrepareSearchText(std::string_view typed);

// The items to look for in a search text: the trimmed text as one phrase with
// sfExactPhrase, else its words; padded with one space each side for whole
// words (sfPartsOfWords clear).
StringList DictionarySearchItems(std::string_view searchText, std::uint8_t options);

// Tests articles against the items of one search.
class TArticleMatcher {
public:
    // Option bits of TSearchFlag: sfPartsOfWords, sfAllWords, sfIgnoreCase,
    // sfIgnoreAccents.
    // Text is lower-cased and references are read in `codePage`.
    TArticleMatcher(StringList items, std::uint8_t options, const TWordCharTable& wordChars,
                    int codePage);
    bool Matches(std::string_view article);

private:
    StringList items_;
    std::uint8_t options_;
    std::array<unsigned char, 256> map_{};
    int codePage_;
    std::optional<TTextFolder> folder_;
    std::string piece_;
    std::string text_;
};

struct TDictSearchEvents {
    // Asked before every article; true ends the search.
    std::function<bool()> Stopped;
    // Before every dictionary and article: matches so far, dictionary number.
    std::function<void(int found, int dictionary)> Progress;
    // A matching article: matches so far (this one counted), dictionary
    // number, the article and its entry position in the dictionary.
    std::function<void(int found, int dictionary, const std::string& article, int entry)> Found;
};

// Searches the dictionaries of `table` that are in `chosen`, in table order,
// for `searchText` with the option bits `options` (word order never matters).
// `codePage` is that of the search text (kUtf8CodePage for UTF-8); each
// dictionary is searched in the code page of its articles, and a word that
// code page cannot write is found in none of its articles. An article that
// cannot be read is passed over. Returns the number of matching articles.
int SearchDictionaries(TDictTable& table, const TDictSet& chosen, std::string_view searchText,
                       std::uint8_t options, const TWordCharTable& wordChars, int codePage,
                       const TDictSearchEvents& events);

// How result items are written.
struct TResultItemStyle {
    std::string FontName;   // the dictionary pane's font
    StringList SearchWords; // marked in the article with "<*>" and "</*>"
    bool CaseSensitive = false;
    // Set for a whole-word search: a word is marked only where it stands as a
    // whole word by these word characters.
    std::optional<TWordCharTable> WholeWords;
    bool Cut = false;   // cut long articles
    int CutLength = 80; // raised to at least 3
    // The code page of SearchWords (kUtf8CodePage for UTF-8) and the one the
    // item is written in, the code page of the index words and names too;
    // 0 for both: everything is in the article's code page.
    int WordsCodePage = 0;
    int PageCodePage = 0;
};

// The result item of entry `word` of dictionary `dictionary` (table index)
// named `dictionaryName`: a "showword" link with the word and the dictionary's
// name, then the article (cut to its first CutLength characters of text when
// cutting is on and it is longer, followed by "..."), ending in a paragraph
// break. The article is in `articleCodePage` (0: style.PageCodePage).
std::string DictionaryResultItem(std::string_view article, int dictionary, std::string_view word,
                                 std::string_view dictionaryName, const TResultItemStyle& style,
                                 int articleCodePage = 0);

// The style with its search words written in `articleCodePage` (those it
// cannot write left out), for the items of a dictionary in that code page.
TResultItemStyle ResultItemStyleFor(const TResultItemStyle& style, int articleCodePage);

// The articles a search of the dictionaries found, kept as found (one buffer
// for all); the item of each is made when a page shows it.
class TArticleHits final : public TResultList {
public:
    // Items in `style` (its search words in style.WordsCodePage).
    explicit TArticleHits(TResultItemStyle style);
    // Entry `word` of dictionary `dictionary` (table index) named
    // `dictionaryName`, its article in `codePage`.
    void Add(int dictionary, std::string_view word, std::string_view dictionaryName,
             std::string_view article, int codePage);
    std::size_t Count() const override { return hits_.size(); }
    std::string Item(std::size_t index) const override;

private:
    struct THit {
        int dictionary, codePage;
        std::size_t word, wordLength, article, articleLength; // in text_
    };
    TResultItemStyle style_;
    // The style with the search words as each code page met writes them.
    std::map<int, TResultItemStyle> styles_;
    std::map<int, std::string> names_; // of the dictionaries met
    std::vector<THit> hits_;
    std::string text_;
};

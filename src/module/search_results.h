#pragma once

// The results of a module search as the search page shows them: the HTML item
// of each hit and the pages of items. Words of the query are wrapped in the
// markers "<*>" and "</*>" in the items; a page turns them into the highlight
// colour.

#include "text/files.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TBible;

struct TVerseItemStyle {
    StringList Words; // the query's words as typed, marked in the verse text
    bool CaseSensitive = false;
    bool IgnoreAccents = false; // "amo" is marked in "amó" too
    bool WholeWords = true; // a word is marked only where it stands as a whole word
    bool Cut = false;       // verses longer than CutLength characters (markup counted) are cut
    int CutLength = 80;
    bool ShowStrongNumbers = false;
};

// What the result item of a verse takes from its module: kept with the hits,
// so that their pages can be made after the module has been closed.
struct TVerseItemSource {
    explicit TVerseItemSource(const TBible& bible);

    std::string ShortPath; // the link's module word
    std::string FontName;
    int CodePage = 1251;  // of the verse text
    std::string Language; // of the verse text, for its letter case
    bool StrongNumbers = false;
    bool ChapterZero = false;
    std::array<unsigned char, 256> CharClass{};
    std::vector<std::string> ShortNames; // the first short name of each book, [0] unused

    // The short reference of verse `verse` (as the verse shows its number) of
    // chapter `chapter` (module numbering) of book `book`.
    std::string Reference(int book, int chapter, int verse) const;
};

// The words of a query as typed, to be marked in the items: the whole query
// for an exact phrase, else each word (punctuation kept).
StringList WordsToMark(std::string_view typed, bool exactPhrase);

// The item of a hit of `bible`'s search: a link to the verse, its short
// reference and the verse text (`text`, raw, as the search reports it) without
// markup, verse number and, unless shown, Strong's numbers.
std::string SearchResultItem(const TBible& bible, int book, int chapter, int verse,
                             std::string_view text, const TVerseItemStyle& style);
std::string SearchResultItem(const TVerseItemSource& source, int book, int chapter, int verse,
                             std::string_view text, const TVerseItemStyle& style);

// The results of a search: all counted, each made into its HTML item only
// when a page shows it (a common word has tens of thousands of hits).
class TResultList {
public:
    virtual ~TResultList() = default;
    virtual std::size_t Count() const = 0;
    // The item of result `index` (from 0).
    virtual std::string Item(std::size_t index) const = 0;
};

// Items made already.
class TItemList final : public TResultList {
public:
    TItemList() = default;
    explicit TItemList(StringList items) : items_(std::move(items)) {}
    std::size_t Count() const override { return items_.size(); }
    std::string Item(std::size_t index) const override { return items_[index]; }

private:
    StringList items_;
};

// The hits of a search of a Bible, each verse kept as the search reports it
// (one buffer for all) with what its item takes from the module.
class TVerseHits final : public TResultList {
public:
    TVerseHits(const TBible& bible, TVerseItemStyle style);
    void Add(int book, int chapter, int verse, std::string_view text);
    std::size_t Count() const override { return hits_.size(); }
    std::string Item(std::size_t index) const override;

private:
    struct THit {
        int book, chapter, verse;
        std::size_t offset, length; // of the verse in text_
    };
    TVerseItemSource source_;
    TVerseItemStyle style_;
    std::vector<THit> hits_;
    std::string text_;
};

struct TResultPageStyle {
    std::string Query;    // as typed, shown in the header
    std::string FontName; // the module's font, for the query in the header
    std::string SelTextColor = "#FF0000";
};

// The anchor at the foot of a result page, before the page links.
inline constexpr std::string_view kResultPageEndAnchor = "endofsearchresults";

// Page `page` (from 1) of `count` items at `pageSize` a page holds at least one item.
bool ResultPageExists(std::size_t count, int page, int pageSize);

// The lines of page `page` (from 1) of `items`: the header with the query and
// the count, the numbered items of that page, and the links to every page.
StringList ResultPageLines(const TResultList& items, int page, int pageSize,
                           const TResultPageStyle& style);
StringList ResultPageLines(const StringList& items, int page, int pageSize,
                           const TResultPageStyle& style);

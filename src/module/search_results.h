#pragma once

// The results of a module search as the search page shows them: the HTML item
// of each hit and the pages of items. Words of the query are wrapped in the
// markers "<*>" and "</*>" in the items; a page turns them into the highlight
// colour.

#include "text/files.h"

#include <cstddef>
#include <string>
#include <string_view>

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

// The words of a query as typed, to be marked in the items: the whole query
// for an exact phrase, else each word (punctuation kept).
StringList WordsToMark(std::string_view typed, bool exactPhrase);

// The item of a hit of `bible`'s search: a link to the verse, its short
// reference and the verse text (`text`, raw, as the search reports it) without
// markup, verse number and, unless shown, Strong's numbers.
std::string SearchResultItem(const TBible& bible, int book, int chapter, int verse,
                             std::string_view text, const TVerseItemStyle& style);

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
StringList ResultPageLines(const StringList& items, int page, int pageSize,
                           const TResultPageStyle& style);

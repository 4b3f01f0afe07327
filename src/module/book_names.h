#pragma once

// English names of the 66 books as people write them: full names, the
// abbreviations of style handbooks, the OSIS names, the three-letter codes of
// Bible societies' text files, short forms and common misspellings, with
// their ordinals as digits, words or Roman numerals ("1 John", "First John",
// "1st John", "I John"), with or without full stops, in any letter case.
// Books are numbered as in the English numbering (1 Genesis ... 66 Revelation).

#include <string>
#include <string_view>
#include <vector>

struct TEnglishBookMatch {
    // One book (`Books` holds it), several that the name could be, or none.
    enum class TKind { None, Book, Several };
    TKind Kind = TKind::None;
    std::vector<int> Books; // ascending
};

// The book a name stands for: an exact name first, then an unambiguous
// abbreviation (a beginning of a name, or its letters in order) and then a
// name misspelt by a letter or two. A name that fits several books equally
// well gives them all (TKind::Several), never a guess.
TEnglishBookMatch FindEnglishBook(std::string_view name);

// The book only an exact name (no abbreviation or misspelling) stands for, 0 for none.
int ExactEnglishBook(std::string_view name);

// The usual English name of a book ("1 Samuel", "Song of Solomon"); empty
// outside 1..66.
std::string_view EnglishBookName(int book);

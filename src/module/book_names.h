#pragma once

// English names of the 66 books as people write them: full names, the
// abbreviations of style handbooks, the OSIS names, the three-letter codes of
// Bible societies' text files, short forms and common misspellings, with
// their ordinals as digits, words or Roman numerals ("1 John", "First John",
// "1st John", "I John"), with or without full stops, in any letter case.
// Books are numbered as in the English numbering (1 Genesis ... 66 Revelation);
// the books some Bibles carry beyond those follow from 67 (kFirstDeuterocanonical):
// Tobit, Judith, Additions to Esther, Wisdom, Sirach, Baruch, Letter of Jeremiah,
// Prayer of Azariah, Susanna, Bel and the Dragon, 1 and 2 Maccabees, 1 Esdras,
// Prayer of Manasseh, Psalm 151, 3 Maccabees, 2 Esdras, 4 Maccabees, Additions to
// Daniel, Odes, Psalms of Solomon, 1 Enoch and Laodiceans.

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kFirstDeuterocanonical = 67;
inline constexpr int kLastEnglishBook = 89;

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
// outside 1..kLastEnglishBook.
std::string_view EnglishBookName(int book);

// The book from `firstBook` on that a module's book names exactly: by its full
// name, else by the first of its abbreviations (separated by blanks) that names
// one; 0 for none.
int NamedEnglishBook(std::string_view fullName, std::string_view shortNames, int firstBook = 1);

#pragma once

// The comparison of translations: a few verses of the chapter being read and,
// under them, the same verses in each translation chosen for comparison, each
// row a link back to its verse. The page is one table in the code page of the
// pane; every row's text is written from its own module's code page into it.

#include "text/files.h"

#include <functional>
#include <string>
#include <vector>

class TBible;

// The first of the compared verses, in the numbering of the module being read.
struct TComparisonPlace {
    int Book = 1;
    int Chapter = 1;
    int FirstVerse = 1;
};

// The first verse of `count` verses from `verse` on in a chapter of
// `verseCount` verses: moved back so that the verses stay in the chapter, and
// at least 1.
int ClampComparisonVerse(int verse, int count, int verseCount);

// "VersesPerPage" as a count of verses; a text that is not a number throws
// EConvertError, and a count below 1 is 1.
int ComparisonVerseCount(const std::string& versesPerPage);

struct TComparisonRow {
    std::string ShortName; // BibleShortName
    std::string Passage;   // ShortPassageText of the number the verse shows
    std::string Text;      // the verse's words
    int CodePage = 1252;   // of the three texts above
    std::string Command;   // "go path book chapter verse 0"
};

struct TComparisonOptions {
    int VersesPerPage = 1;
    bool ShowStrongNumbers = false;
    int PageCodePage = 1251; // the code page the page is written in
};

struct TComparisonPage {
    StringList Lines;
    // Blocks of rows: the module being read first, then one per translation shown.
    std::vector<std::vector<TComparisonRow>> Blocks;
};

// Loads translation `name` into `module`; false leaves it out (not installed,
// the module being read itself, or a descriptor that cannot be read).
using TTranslationLoader = std::function<bool(const std::string& name, TBible& module)>;

// Builds the page for `place` of `reading` (its chapter is read when it is not
// the one it holds). The place's first verse comes back clamped. Translations
// that lack the testament or whose chapter cannot be read are left out.
TComparisonPage BuildComparisonPage(TBible& reading, TBible& translation, TComparisonPlace& place,
                                    const StringList& names, const TTranslationLoader& load,
                                    const TComparisonOptions& options);

// The comparison list of the user folder (file "bibles_paral_view.ini"). When
// the file cannot be read, it is made with every name of `bibleNames` and those
// are the list; a file that cannot be written then leaves only the list. A
// name that the file holds more than once is taken at its first place only.
StringList ReadComparisonList(const std::string& userFolder, const StringList& bibleNames);

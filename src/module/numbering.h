#pragma once

// The two fixed numberings of the 66 books: the Russian one, common ground for
// carrying a place from one module to another, and the English one of the
// cross-reference data. Both take and give book, chapter and verse.

struct TPlace {
    int book = 1;
    int chapter = 1;
    int verse = 1;
    bool operator==(const TPlace&) const = default;
};

TPlace EnglishToRussian(TPlace english);
TPlace RussianToEnglish(TPlace russian);

// Whether `psalm` (English numbering) counts one verse more at the start in the
// Russian numbering.
bool HasExtraRussianVerse(int englishPsalm);

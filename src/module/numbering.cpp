/*
 * Translates a place between the two numberings with fixed range rules. Each direction picks its
 * rules by the incoming book number, collects a chapter and a verse offset, and renumbers the book
 * last. A place that matches no rule keeps its chapter and verse, and nothing checks that it
 * exists. The directions are written out separately and share only the psalm list, so a changed
 * range needs its counterpart changed too.
 */
#include "module/numbering.h"

#include "text/convert.h"

namespace {

// Names without a language hold in both numberings, which agree up to book 44; Romans and 2
// Corinthians sit seven higher in the Russian one.
constexpr int kJob = 18;
constexpr int kPsalms = 19;
constexpr int kProverbs = 20;
constexpr int kEcclesiastes = 21;
constexpr int kSongOfSongs = 22;
constexpr int kDaniel = 27;
constexpr int kJonah = 32;
constexpr int kEnglishRomans = 45;
constexpr int kEnglish2Corinthians = 47;
constexpr int kRussianRomans = 52;
constexpr int kRussian2Corinthians = 54;

// English numbers. Psalms 51, 52, 54 and 60 stay out because both directions shift them by a
// separate rule, which would add to this one.
constexpr int kExtraVersePsalms[] = {3,  4,  5,  6,  7,  8,  9,  18, 19, 20, 21,  22, 30, 31,
                                     34, 36, 38, 39, 40, 41, 42, 44, 45, 46, 47,  48, 49, 53,
                                     55, 56, 57, 58, 61, 62, 63, 64, 65, 67, 68,  69, 70, 75,
                                     76, 77, 80, 81, 83, 84, 85, 88, 89, 92, 102, 108};

bool InRange(int value, int from, int to) {
    return value >= from && value <= to;
}

// Russian psalm numbers from 10 on are one less than the English ones.
int EnglishPsalmOfRussian(int psalm) {
    // The psalm list is keyed by English numbers, so a Russian psalm is converted before the
    // lookup: 17 becomes 18, which is listed.
    return psalm >= 10 ? SaturatingAdd(psalm, 1) : psalm;
}

} // namespace

bool HasExtraRussianVerse(int englishPsalm) {
    for (int p : kExtraVersePsalms)
        if (p == englishPsalm)
            return true;
    return false;
}

// Each rule looks at the input place only; the changes of all matching rules add up.
TPlace EnglishToRussian(TPlace in) {
    const int b = in.book, c = in.chapter, v = in.verse;
    int dc = 0, dv = 0;
    switch (b) {
    case kJob:
        if (c == 40 && InRange(v, 1, 5))
            dc = -1, dv = 30;
        else if (c == 40 && InRange(v, 6, 24))
            dv = -5;
        else if (c == 41 && InRange(v, 1, 8))
            dc = -1, dv = 19;
        else if (c == 41 && InRange(v, 9, 34))
            dv = -8;
        break;
    case kPsalms:
        if (InRange(c, 10, 146) || (c == 147 && InRange(v, 1, 11)))
            dc = -1;
        // English 10:1 becomes 9:22, continuing after verse 21 of Russian psalm 9.
        if (c == 10)
            dv += 21;
        if (HasExtraRussianVerse(c) && v >= 2)
            dv += 1;
        if (c == 51 || c == 52 || c == 54 || c == 60)
            dv += v == 2 ? 1 : v >= 3 ? 2 : 0;
        break;
    case kProverbs:
        if ((c == 13 && InRange(v, 14, 25)) || (c == 18 && InRange(v, 8, 24)))
            dv = 1;
        break;
    case kEcclesiastes:
        if (c == 5 && v == 1)
            dc = -1, dv = 16;
        else if (c == 5 && InRange(v, 2, 20))
            dv = -1;
        break;
    case kSongOfSongs:
        if (c == 1 && InRange(v, 2, 16))
            dv = -1;
        else if (c == 6 && v == 13)
            dc = 1, dv = -12;
        else if (c == 7 && InRange(v, 1, 13))
            dv = 1;
        break;
    case kDaniel:
        // English 3:24 becomes 3:91 and 4:1 becomes 3:98; 4:4 then becomes 4:1.
        if (c == 3 && InRange(v, 24, 30))
            dv = 67;
        else if (c == 4 && InRange(v, 1, 3))
            dc = -1, dv = 97;
        else if (c == 4 && InRange(v, 4, 37))
            dv = -3;
        break;
    case kJonah:
        if (c == 1 && v == 17)
            dc = 1, dv = -16;
        else if (c == 2 && InRange(v, 1, 10))
            dv = 1;
        break;
    case kEnglishRomans:
        if (c == 16 && InRange(v, 25, 27))
            dc = -2, dv = -1;
        break;
    case kEnglish2Corinthians:
        if (c == 13 && InRange(v, 13, 14))
            dv = -1;
        break;
    default:
        break;
    }

    // The rules above need the incoming number, so the book changes only now. Two blocks trade
    // places: 45-58 move up seven to 52-65, and 59-65 drop fourteen to 45-51.
    int book = b;
    if (InRange(b, 45, 58))
        book = b + 7;
    else if (InRange(b, 59, 65))
        book = b - 14;
    return {book, SaturatingAdd(c, dc), SaturatingAdd(v, dv)};
}

TPlace RussianToEnglish(TPlace in) {
    const int b = in.book, c = in.chapter, v = in.verse;
    int dc = 0, dv = 0;
    switch (b) {
    case kJob:
        if (c == 39 && InRange(v, 31, 35))
            dc = 1, dv = -30;
        else if (c == 40 && InRange(v, 1, 19))
            dv = 5;
        else if (c == 40 && InRange(v, 20, 27))
            dc = 1, dv = -19;
        else if (c == 41 && InRange(v, 1, 26))
            dv = 8;
        break;
    case kPsalms: {
        // Psalm 9 is itself in the extra-verse list, so this flag keeps that rule off: otherwise
        // 9:22 would lose one more verse and become 10:0 instead of 10:1.
        const bool tenthEnglishPsalm = c == 9 && v >= 22;
        if (tenthEnglishPsalm)
            dc = 1, dv = -21;
        if (InRange(c, 10, 145) || (c == 146 && InRange(v, 1, 11)))
            dc = 1;
        if (HasExtraRussianVerse(EnglishPsalmOfRussian(c)) && v >= 2 && !tenthEnglishPsalm)
            dv -= 1;
        if (c == 50 || c == 51 || c == 53 || c == 59)
            dv += v == 2 ? -1 : v >= 3 ? -2 : 0;
        break;
    }
    case kProverbs:
        // Russian 13:14 and 13:15 both give English 13:14, so a trip there and back turns 13:14
        // into 13:15.
        if ((c == 13 && InRange(v, 15, 26)) || (c == 18 && InRange(v, 9, 25)))
            dv = -1;
        break;
    case kEcclesiastes:
        if (c == 4 && v == 17)
            dc = 1, dv = -16;
        else if (c == 5 && InRange(v, 1, 19))
            dv = 1;
        break;
    case kSongOfSongs:
        if (c == 1 && InRange(v, 1, 15))
            dv = 1;
        else if (c == 7 && v == 1)
            dc = -1, dv = 12;
        else if (c == 7 && InRange(v, 2, 14))
            dv = -1;
        break;
    case kDaniel:
        if (c == 3 && InRange(v, 91, 97))
            dv = -67;
        else if (c == 3 && InRange(v, 98, 100))
            dc = 1, dv = -97;
        else if (c == 4 && InRange(v, 1, 34))
            dv = 3;
        break;
    case kJonah:
        if (c == 2 && v == 1)
            dc = -1, dv = 16;
        else if (c == 2 && InRange(v, 2, 11))
            dv = -1;
        break;
    case kRussianRomans:
        if (c == 14 && InRange(v, 24, 26))
            dc = 2, dv = 1;
        break;
    case kRussian2Corinthians:
        // English 13:12 and 13:13 share Russian 13:12, which comes back as 13:12; only 13:13
        // moves, to 13:14.
        if (c == 13 && v == 13)
            dv = 1;
        break;
    default:
        break;
    }

    // Reverses the book exchange: 52 becomes 45, and 45 becomes 59.
    int book = b;
    if (InRange(b, 52, 65))
        book = b - 7;
    else if (InRange(b, 45, 51))
        book = b + 14;
    return {book, SaturatingAdd(c, dc), SaturatingAdd(v, dv)};
}

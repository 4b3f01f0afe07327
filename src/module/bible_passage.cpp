/*
 * Turns typed references into book, chapter and verses, turns places back into text, and moves
 * places between a module's own numbering and the Russian and English ones. Inside a module,
 * chapters and verses are 1-based positions; the numbers shown to the user can differ, so the text
 * methods convert positions before printing and TypedVerses converts typed numbers back. Verse
 * conversion needs the chapter's lines, taken from the open chapter when it is the one asked for
 * and read from the book file otherwise. Failures are mostly reported by a false, null or zero
 * result with harmless default places, not by exceptions.
 */
#include "module/bible.h"

#include "module/numbering.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/string_procs.h"
#include "text/utf8_case.h"

namespace {

// Abbreviations of the English numbering's books, matched like a module's ShortName.
constexpr std::string_view kEnglishBookNames[66] = {
    "Ge. Ge Gen. Gen Gn. Gn Genesis",
    "Ex. Ex Exo. Exo Exod. Exod Exodus",
    "Lev. Lev Le. Le Lv. Lv Levit. Levit Leviticus",
    "Nu. Nu Num. Num Nm. Nm Numb. Numb Numbers",
    "De. De Deut. Deut Deu. Deu Dt. Dt  Deuteron. Deuteron Deuteronomy",
    "Jos. Jos Josh. Josh Joshua",
    "Jdg. Jdg Judg. Judg Judge. Judge Judges",
    "Ru. Ru Ruth Rth. Rth Rt. Rt",
    "1Sa. 1Sa 1S. 1S 1Sam. 1Sam 1Sm. 1Sm 1Sml. 1Sml 1Samuel",
    "2Sa. 2Sa 2S. 2S 2Sam. 2Sam 2Sm. 2Sm 2Sml. 2Sml 2Samuel",
    "1Ki. 1Ki 1K. 1K 1Kn. 1Kn 1Kg. 1Kg 1King. 1King 1Kng. 1Kng 1Kings",
    "2Ki. 2Ki 2K. 2K 2Kn. 2Kn 2Kg. 2Kg 2King. 2King 2Kng. 2Kng 2Kings",
    "1Chr. 1Chr 1Ch. 1Ch 1Chron. 1Chron",
    "2Chr. 2Chr 2Ch. 2Ch 2Chron. 2Chron",
    "Ezr. Ezr Ezra",
    "Ne. Ne Neh. Neh Nehem. Nehem Nehemiah",
    "Esth. Esth Est. Est Esther",
    "Job. Job Jb. Jb",
    "Ps. Ps Psa. Psa Psal. Psal Psalm Psalms",
    "Pr. Pr Prov. Prov Pro. Pro Proverb Proverbs",
    "Ec. Ec Eccl. Eccl Ecc. Ecc Ecclesia. Ecclesia",
    "Song. Song Songs SS. SS Sol. Sol",
    "Isa. Isa Is. Is Isaiah",
    "Je. Je Jer. Jer Jerem. Jerem Jeremiah",
    "La. La Lam. Lam Lament. Lament Lamentation Lamentations",
    "Ez. Ez Eze. Eze Ezek. Ezek Ezekiel",
    "Da. Da Dan. Dan Daniel",
    "Hos. Hos Ho. Ho Hosea",
    "Joel. Joel Joe. Joe",
    "Am. Am Amos Amo. Amo",
    "Ob. Ob Obad. Obad. Obadiah Oba. Oba",
    "Jon. Jon Jnh. Jnh. Jona. Jona Jonah",
    "Mi. Mi Mic. Mic Micah",
    "Na. Na Nah. Nah Nahum",
    "Hab. Hab Habak. Habak Habakkuk",
    "Zeph. Zeph  Zep. Zep Zephaniah",
    "Hag. Hag Haggai",
    "Ze. Ze Zec. Zec Zech. Zech Zechariah",
    "Mal. Mal Malachi",
    "Mt. Mt Ma. Ma Matt. Matt Mat. Mat Matthew",
    "Mk. Mk Mar. Mar Mr. Mr Mrk. Mrk Mark",
    "Lk. Lk Lu. Lu Luk. Luk Luke",
    "Jn. Jn Jno. Jno Joh. Joh John",
    "Ac. Ac Act. Act Acts",
    "Ro. Ro Rom. Rom Romans",
    "1Co. 1Co 1Cor. 1Cor 1Corinth. 1Corinth 1Corinthians",
    "2Co. 2Co 2Cor. 2Cor 2Corinth. 2Corinth 2Corinthians",
    "Ga. Ga Gal. Gal Galat. Galat Galatians",
    "Eph. Eph Ep. Ep Ephes. Ephes Ephesians",
    "Php. Php Ph. Ph Phil. Phil Phi. Phi. Philip. Philip Philippians",
    "Col. Col Colos. Colos Colossians",
    "1Th. 1Th 1Thes. 1Thes 1Thess. 1Thess 1Thessalonians",
    "2Th. 2Th 2Thes. 2Thes 2Thess. 2Thess 2Thessalonians",
    "1Ti. 1Ti 1Tim. 1Tim 1Timothy",
    "2Ti. 2Ti 2Tim. 2Tim 2Timothy",
    "Tit. Tit Ti. Ti Titus",
    "Phm. Phm Phile. Phile Phlm. Phlm Philemon",
    "He. He Heb. Heb Hebr. Hebr Hebrews",
    "Jas. Jas Ja. Ja Jam. Jam Jms. Jms James",
    "1Pe. 1Pe 1Pet. 1Pet 1Peter",
    "2Pe. 2Pe 2Pet. 2Pet 2Peter",
    "1Jn. 1Jn 1Jo. 1Jo 1Joh. 1Joh 1Jno. 1Jno 1John",
    "2Jn. 2Jn 2Jo. 2Jo 2Joh. 2Joh 2Jno. 2Jno 2John",
    "3Jn. 3Jn 3Jo. 3Jo 3Joh. 3Joh 3Jno. 3Jno 3John",
    "Jud. Jud Jude Jd. Jd",
    "Rev. Rev Re. Re Rv. Rv Revelation",
};

// A failed conversion still leaves a usable place, 1 1:1, in the caller's variables.
void Fail(int& book, int& chapter, int& verse) {
    book = chapter = verse = 1;
}

// A `to` of 0 means no end was given. For chapter 3, verses 0 and 0 give "3", 5 and 0 give "3:5",
// 5 and 5 give "3:5", 5 and 6 give "3:5,6", and 5 and 8 give "3:5-8".
std::string PassageText(const std::string& name, bool spaced, int chapter, int from, int to) {
    // Search results make one for every hit: plain appends rather than Format.
    std::string text = name;
    if (spaced)
        text += ' ';
    text += std::to_string(chapter);
    if (from <= 1 && to == 0)
        return text;
    text += ':';
    text += std::to_string(from);
    if ((from > 1 && to == 0) || from == to)
        return text;
    // Widened before adding 1, since `from` may be as large as an int allows.
    text += static_cast<long long>(to) == static_cast<long long>(from) + 1 ? ',' : '-';
    text += std::to_string(to);
    return text;
}

// Book names in lower case: by byte in an 8-bit code page, by character in UTF-8.
std::string LowerName(std::string_view name, int codePage) {
    return codePage == kUtf8CodePage ? Utf8LowerCase(name) : LowerCase(name, codePage);
}

} // namespace

// A typed name matches when it equals one abbreviation of the list, or several
// neighbouring ones, in any letter case.
bool TBible::MatchBook(std::string_view loweredName, std::string_view abbreviations, int codePage) {
    // The blanks put around the list let its first and last entries match too. The caller must
    // pass a name already lower-cased and enclosed in blanks, so that "en" is not found inside
    // "gen".
    std::string list = " " + LowerName(abbreviations, codePage) + " ";
    return list.find(loweredName) != std::string::npos;
}

bool TBible::ParseWithNames(std::string_view text, int bookCount, int codePage,
                            const std::function<std::string_view(int)>& names, int& book,
                            int& chapter, int& fromVerse, int& toVerse) {
    // The results are preset and then written only on a match, so a failed parse leaves 1, 1, 0,
    // 0. The split works on local variables for that reason.
    book = 1, chapter = 1, fromVerse = 0, toVerse = 0;
    std::string name;
    int c = 1, f = 0, t = 0;
    // An empty name ("1:1") would match the gap of a double space in a list.
    if (!SplitPassageText(text, name, c, f, t) || name.empty())
        return false;
    const std::string n = " " + LowerName(name, codePage) + " ";
    // The first book whose list holds the name wins, so book order decides when two lists share an
    // abbreviation.
    for (int b = 1; b <= bookCount; ++b) {
        if (MatchBook(n, names(b), codePage)) {
            book = b, chapter = c, fromVerse = f, toVerse = t;
            return true;
        }
    }
    return false;
}

bool TBible::ParsePassage(std::string_view text, int& book, int& chapter, int& fromVerse,
                          int& toVerse) const {
    return ParseWithNames(
        text, BookQty, TextCodePage(), [this](int b) { return std::string_view(ShortName[b]); },
        book, chapter, fromVerse, toVerse);
}

bool TBible::ParseEnglishPassage(std::string_view text, int& book, int& chapter, int& fromVerse,
                                 int& toVerse) {
    // Books count from 1 but the table from 0: book 1 reads entry 0, Genesis.
    return ParseWithNames(
        text, 66, SystemCodePage(), [](int b) { return kEnglishBookNames[b - 1]; }, book, chapter,
        fromVerse, toVerse);
}

// The chapter number the user sees for chapter position `chapter`.
int TBible::ShownChapter(int chapter) const {
    // With ChapterZero the first position is shown as chapter 0, the second as chapter 1.
    return ChapterZero ? SaturatingAdd(chapter, -1) : chapter;
}

// Reads the number at the head of the verse line. If the lines begin with 4, 5 and 6, position 2
// gives 5. A position outside the list, or a line with no readable number, gives the position
// itself back.
int TBible::VerseNumberIn(const StringList& verses, int verse) {
    if (verse < 1 || verse > static_cast<int>(verses.size()))
        return verse;
    int number = 0;
    if (!TryStrToInt(LeadingNumber(verses[static_cast<size_t>(verse - 1)]), number))
        return verse;
    return number;
}

// The reverse of VerseNumberIn: with lines numbered 4, 5 and 6, number 5 gives position 2 and
// number 2 gives 0, meaning absent. If a number occurs twice, the first line wins; a line without
// a number answers to its own position.
int TBible::VersePositionIn(const StringList& verses, int number) {
    for (size_t i = 0; i < verses.size(); ++i)
        if (VerseNumberIn(verses, static_cast<int>(i) + 1) == number)
            return static_cast<int>(i) + 1;
    return 0;
}

int TBible::VerseNumber(int verse) const {
    return VerseNumberIn(Verses, verse);
}

int TBible::VersePosition(int number) const {
    return VersePositionIn(Verses, number);
}

// The result points either at the member Verses or at the caller's `read`, so `read` must outlive
// its use, and a pointer to Verses is good only until the next OpenChapter. Null means that the
// chapter was not found or that reading raised an EngineError.
const StringList* TBible::ChapterVerses(int book, int chapter, StringList& read) const {
    if (!Verses.empty() && book == CurrentBook && chapter == CurrentChapter)
        return &Verses;
    StringList lines;
    try {
        if (!ReadChapter(book, chapter, lines, read))
            return nullptr;
    } catch (const EngineError&) {
        return nullptr;
    }
    return &read;
}

bool TBible::ShownVerseRange(int book, int chapter, int& first, int& last) const {
    StringList read;
    const StringList* verses = ChapterVerses(book, chapter, read);
    if (!verses)
        return false;
    // A chapter can be found and still hold no verse line; without this test the range would come
    // out as 1 to 0.
    if (verses->empty())
        return false;
    first = VerseNumberIn(*verses, 1);
    last = VerseNumberIn(*verses, static_cast<int>(verses->size()));
    return true;
}

// Replaces typed verse numbers with positions, in place, and returns the first number that the
// chapter lacks, or 0. In a chapter numbered 1 to 10, typing 5-12 leaves 5 and 0 and returns 12. A
// result of 0 does not prove that the verses exist: if the chapter cannot be read, the numbers
// stay as typed.
int TBible::TypedVerses(int book, int chapter, int& fromVerse, int& toVerse) const {
    if (fromVerse <= 0 && toVerse <= 0)
        return 0;
    StringList read;
    const StringList* verses = ChapterVerses(book, chapter, read);
    if (!verses)
        return 0;
    int missing = 0;
    // The start is looked up before the end, so when both are absent the start is the one
    // reported.
    for (int* verse : {&fromVerse, &toVerse}) {
        if (*verse <= 0)
            continue;
        const int position = VersePositionIn(*verses, *verse);
        if (position == 0 && missing == 0)
            missing = *verse;
        *verse = position;
    }
    // An end without a start is dropped, which makes the place the whole chapter.
    if (fromVerse == 0)
        toVerse = 0;
    return missing;
}

namespace {

// Verse positions as the numbers the page shows, keeping what 0 and 1 mean.
void ShownVerses(const TBible& bible, int& from, int& to) {
    // Must come before the conversion: if the first line is numbered 4, converting position 1
    // would make PassageText print "3:4" where the whole of chapter 3 is meant.
    if (to == 0 && from <= 1)
        return; // the whole chapter
    from = bible.VerseNumber(from);
    to = to == 0 ? 0 : bible.VerseNumber(to);
}

} // namespace

// The verses are positions in the chapter last opened, because the conversion reads Verses.
std::string TBible::ShortVersesText(int fromVerse, int toVerse) const {
    ShownVerses(*this, fromVerse, toVerse);
    return ShortPassageText(CurrentBook, CurrentChapter, fromVerse, toVerse);
}

std::string TBible::FullVersesText(int fromVerse, int toVerse) const {
    ShownVerses(*this, fromVerse, toVerse);
    return FullPassageText(CurrentBook, CurrentChapter, fromVerse, toVerse);
}

// Converts the chapter to its shown number but prints the verses as given, so callers holding
// positions must convert them first. A book out of range gets an empty name instead of an index
// past the array.
std::string TBible::ShortPassageText(int book, int chapter, int fromVerse, int toVerse) const {
    std::string name = book >= 1 && book <= MaxBooks ? FirstShortName[book] : std::string();
    return PassageText(name, false, ShownChapter(chapter), fromVerse, toVerse);
}

std::string TBible::FullPassageText(int book, int chapter, int fromVerse, int toVerse) const {
    std::string name = book >= 1 && book <= MaxBooks ? FullName[book] : std::string();
    return PassageText(name, true, ShownChapter(chapter), fromVerse, toVerse);
}

// Recognizes the order by Romans, which has 16 chapters: it is book 45 in the English order, or
// position 6 when the module starts at Matthew. In the Russian order James stands there, with 5
// chapters.
bool TBible::EnglishOrder() const {
    return (NewTestamentOnly() && ChapterQty[6] == 16) || ChapterQty[45] == 16;
}

bool TBible::ModuleToRussian(int book, int chapter, int verse, int& rBook, int& rChapter,
                             int& rVerse) const {
    TPlace p{book, ShownChapter(chapter), verse};
    if (!Bible || book > 66) {
        Fail(rBook, rChapter, rVerse);
        return false;
    }
    if (NewTestamentOnly()) {
        // A module with the New Testament alone counts Matthew as book 1. The shift to the 66-book
        // count, 6 to 45 for example, must come first, since the converter works on full book
        // numbers.
        p.book += 39;
        if (EnglishOrder())
            p = ::EnglishToRussian(p);
    } else if (EnglishOrder() || (EnglishPsalms && p.book == 19)) {
        p = ::EnglishToRussian(p);
    }
    rBook = p.book, rChapter = p.chapter, rVerse = p.verse;
    return true;
}

bool TBible::RussianToModule(int book, int chapter, int verse, int& mBook, int& mChapter,
                             int& mVerse) const {
    // Chapters above 150 fall back to 1, so 151 becomes 1 while the verse is kept.
    TPlace p{book, chapter > 150 ? 1 : chapter, verse};
    if (!Bible || book > 66) {
        Fail(mBook, mChapter, mVerse);
        return false;
    }
    if (NewTestamentOnly()) {
        if (EnglishOrder())
            p = ::RussianToEnglish(p);
        // Undoes ModuleToRussian in reverse order: convert first, then take off 39, so that 45
        // becomes 6. Books up to 39 have no place in such a module and would end at zero or below.
        if (p.book <= 39) {
            Fail(mBook, mChapter, mVerse);
            return false;
        }
        p.book -= 39;
    } else if (EnglishOrder() || (EnglishPsalms && p.book == 19)) {
        p = ::RussianToEnglish(p);
    }
    // Back from shown number to position: with ChapterZero, chapter 0 becomes position 1. Other
    // modules have no position 0, so it is raised to 1.
    if (ChapterZero)
        p.chapter = SaturatingAdd(p.chapter, 1);
    else if (p.chapter == 0)
        p.chapter = 1;
    mBook = p.book, mChapter = p.chapter, mVerse = p.verse;
    return true;
}

bool TBible::ModuleToEnglish(int book, int chapter, int verse, int& eBook, int& eChapter,
                             int& eVerse) const {
    TPlace p{book, ShownChapter(chapter), verse};
    if (!Bible || book > 66) {
        Fail(eBook, eChapter, eVerse);
        return false;
    }
    if (NewTestamentOnly())
        p.book += 39;
    // A module in English order needs no more than the book shift above.
    if (!EnglishOrder())
        p = ::RussianToEnglish(p);
    eBook = p.book, eChapter = p.chapter, eVerse = p.verse;
    return true;
}

void TBible::EnglishToRussian(int book, int chapter, int verse, int& rBook, int& rChapter,
                              int& rVerse) {
    // The leading :: picks the free function; without it the name would mean this member, which
    // hides it and takes other arguments.
    TPlace p = ::EnglishToRussian({book, chapter, verse});
    rBook = p.book, rChapter = p.chapter, rVerse = p.verse;
}

void TBible::RussianToEnglish(int book, int chapter, int verse, int& eBook, int& eChapter,
                              int& eVerse) {
    TPlace p = ::RussianToEnglish({book, chapter, verse});
    eBook = p.book, eChapter = p.chapter, eVerse = p.verse;
}

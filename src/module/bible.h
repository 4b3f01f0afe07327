#pragma once

// TBible: one loaded module. A module is a folder with the descriptor
// "lectorix.ini" and one HTML file per book; TBible holds the descriptor's
// values and per-book tables, cuts chapters out of book files, names and
// numbers places, and carries places between numberings.

#include "text/files.h"
#include "text/unicode_fold.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TBible;

using TBibleNotifyEvent = std::function<void(TBible& sender)>;
// A search hit (chapter and verse > 0, s the verse's raw text, valid during the
// call) or, with chapter, verse 0 and s empty, the start of a book.
using TBibleSearchEvent = std::function<void(TBible& sender, int numVersesFound, int book,
                                             int chapter, int verse, std::string_view s)>;

// Bits of the search flags.
enum TSearchFlag : std::uint8_t {
    sfPartsOfWords = 1, // plain substring matching instead of whole words
    sfAllWords = 2,     // every word must occur, not just one
    sfAnyOrder = 4,     // with all words: in any order, not as typed
    sfIgnoreCase = 8,
    sfExactPhrase = 16,   // the whole query is one item
    sfIgnoreAccents = 32, // letters match without their accents and vowel points
};

// The books a search covers: bit b - 1 for book b.
using TBookSet = std::bitset<256>;

class TBible {
public:
    static constexpr int MaxBooks = 256;
    // The most chapters a book may have; a descriptor's ChapterQty is capped at it.
    static constexpr int MaxChapters = 10000;
    static constexpr std::string_view DefaultAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4"
        "\xD5"
        "\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
        "\xE0\xE1\xE2\xE3\xE4\xE5\xB8\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4"
        "\xF5"
        "\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"; // Latin, then Russian in Windows-1251

    // The character set a module with DesiredFontCharset -1 takes (the settings value "Charset").
    static int SettingsCharset;

    template <typename T>
    using PerBook = std::array<T, MaxBooks + 1>; // indexed by book 1..MaxBooks; [0] unused

    TBible();
    TBible(const TBible&) = delete;
    TBible& operator=(const TBible&) = delete;

    // Descriptor and module loading. Throws EngineError subclasses (also for a
    // descriptor without BibleName); after a failure the fields must not be
    // relied on.
    void LoadIniFile(const std::string& path);
    void SetHTMLFilter(std::string_view tags);

    // Chapter reader: fills Verses with the verses of chapter position
    // `chapter` (1 = first chapter marker) of `book`.
    void OpenChapter(int book, int chapter);

    // Passage addressing.
    bool ParsePassage(std::string_view text, int& book, int& chapter, int& fromVerse,
                      int& toVerse) const;
    static bool ParseEnglishPassage(std::string_view text, int& book, int& chapter, int& fromVerse,
                                    int& toVerse);
    std::string ShortPassageText(int book, int chapter, int fromVerse, int toVerse) const;
    std::string FullPassageText(int book, int chapter, int fromVerse, int toVerse) const;
    // The chapter number the user sees for chapter position `chapter` (one less
    // with ChapterZero).
    int ShownChapter(int chapter) const;
    // A chapter of a partial module may start at another verse than 1: the
    // number the page shows for verse position `verse` (from 1) of the chapter
    // held is the verse's leading number; the position itself when the verse
    // has none or is not held. VersePosition is the way back: the position of
    // the first verse showing `number`, 0 when none does.
    int VerseNumber(int verse) const;
    int VersePosition(int number) const;
    // The same for a chapter's verses read elsewhere (`verses` as Verses holds them).
    static int VerseNumberIn(const StringList& verses, int verse);
    static int VersePositionIn(const StringList& verses, int number);
    // The verses of a typed reference ("Jn 3:16-17": from 16, to 17; 0 for none)
    // are the numbers the page shows: made the positions of those verses in
    // chapter position `chapter` of `book`, which is read for this when it is
    // not the one held (the chapter held stays). A `from` that no verse shows
    // becomes 0 with `to` (the whole chapter), a `to` that none shows becomes
    // 0 (from `from` on). Returns the first typed number that no verse shows,
    // 0 when each is shown or the chapter cannot be read (the numbers are then
    // kept).
    int TypedVerses(int book, int chapter, int& fromVerse, int& toVerse) const;
    // The numbers the first and the last verse of chapter position `chapter`
    // of `book` show (read for this when it is not the one held). False when
    // the chapter cannot be read or holds no verse.
    bool ShownVerseRange(int book, int chapter, int& first, int& last) const;
    // ShortPassageText and FullPassageText of verse positions from..to of the
    // chapter held (to 0: verse `from` alone, the whole chapter when from <= 1),
    // named by the numbers the page shows.
    std::string ShortVersesText(int fromVerse, int toVerse) const;
    std::string FullVersesText(int fromVerse, int toVerse) const;
    int CountVerses(int book, int chapter) const;

    // Numbering conversions; false (with 1, 1, 1) where the place has no counterpart.
    // A book beyond the 66 that is named as one of the deuterocanonical books
    // (book_names.h) is carried by that book's number there (67 Tobit, ...),
    // its chapters and verses as they are.
    bool ModuleToRussian(int book, int chapter, int verse, int& rBook, int& rChapter,
                         int& rVerse) const;
    bool RussianToModule(int book, int chapter, int verse, int& mBook, int& mChapter,
                         int& mVerse) const;
    bool ModuleToEnglish(int book, int chapter, int verse, int& eBook, int& eChapter,
                         int& eVerse) const;
    static void EnglishToRussian(int book, int chapter, int verse, int& rBook, int& rChapter,
                                 int& rVerse);
    static void RussianToEnglish(int book, int chapter, int verse, int& eBook, int& eChapter,
                                 int& eVerse);

    // Full-text search of the books in `books`; reports through OnVerseFound and
    // OnSearchComplete. A book file that cannot be read throws EFileError. The
    // chapter held (Verses, CurrentBook, CurrentChapter) is left as it was.
    void Search(std::string_view query, std::uint8_t flags, const TBookSet& books);
    void CancelSearch() { StopFlag = true; }
    int VersesFound() const { return FVersesFound; }

    // The deuterocanonical book (67 and above, book_names.h) that book `book`
    // beyond the 66 is named as, else 0; and the book beyond the 66 named as
    // `deuterocanonical`, else 0.
    int DeuterocanonicalOf(int book) const;
    int BookOfDeuterocanonical(int deuterocanonical) const;
    // The module is in English book order (Romans right after Acts).
    bool EnglishOrder() const;
    bool NewTestamentOnly() const { return !OldTestament && NewTestament; }
    // The code page the module's text is written in.
    int TextCodePage() const;
    // Full path of the file of `book`; empty for a book without a file and for
    // a PathName that leads out of the module's folder ("..", an absolute path,
    // a link to elsewhere).
    std::string BookFilePath(int book) const;

    // Descriptor values. Written only by LoadIniFile.
    std::string IniFile;
    std::string ModuleFolder; // ends in '/'
    std::string ShortPath;    // the module folder's name, lower-cased: its path word
    std::string BibleName;
    std::string BibleShortName;
    std::string Copyright;
    bool Bible = true;
    bool OldTestament = true;
    bool NewTestament = true;
    bool Apocrypha = false;
    bool EnglishPsalms = false;
    bool StrongNumbers = false;
    int BookQty = 0;
    std::string ChapterSign;
    std::string VerseSign;
    bool ChapterZero = false;
    std::string DesiredFontName;
    int DesiredFontCharset = 204;
    // "Encoding = UTF-8": the module's text is UTF-8, whatever its font charset.
    bool Utf8Text = false;
    // "Language = tr": the language of the text (a code such as "el" or "tr"),
    // for the rules of its letters; empty when not given.
    std::string Language;
    std::string Alphabet{DefaultAlphabet};
    std::string SoundDirectory;
    std::string HTMLFilter;
    bool Filtered = true;

    // The chapter last read and the book file it came from.
    StringList Verses;
    StringList BookLines;
    int CurrentBook = 1;
    int CurrentChapter = 1;
    int VerseCount = 0;

    TBibleNotifyEvent OnChangeModule;
    TBibleSearchEvent OnVerseFound;
    TBibleNotifyEvent OnSearchComplete;
    bool StopFlag = false;

    std::array<unsigned char, 256> CharClass{};
    PerBook<int> ChapterQty{};
    PerBook<std::string> FullName;
    PerBook<std::string> ShortName;
    PerBook<std::string> FirstShortName;
    PerBook<std::string> PathName;
    // What the last LoadIniFile had to correct in the descriptor, one text each
    // (numbers out of range); empty for a sound descriptor.
    StringList DescriptorWarnings;

private:
    void ResetDescriptor();
    void CapDescriptorNumbers();
    void SearchBook(const StringList& items, std::uint8_t flags, int book);
    bool MatchVerse(std::string_view record, const StringList& items, std::uint8_t flags,
                    bool withoutNumbers = false);
    const unsigned char* MatchTable(std::uint8_t flags) const;
    void SplitBookLines();
    bool EdgesNeedCloseLook(const unsigned char* table, std::size_t from, std::size_t to) const;
    bool NeedsCloseLook(const unsigned char* table, bool wholeWords, std::size_t from,
                        std::size_t headEnd, std::size_t to) const;

    int FVersesFound = 0;
    // Scratch space of the search, kept between calls to spare allocations.
    struct TLineSpan {
        std::size_t begin, end; // a line of the book file, without its line end
    };
    std::string FFileText;
    std::vector<TLineSpan> FLineSpans;
    std::string FRecordText;
    std::string FNormalized;
    std::vector<std::size_t> FMarkupSites;
    int FCodePage = 1252; // of the text, for character references
    StringList FLoweredItems;
    std::array<unsigned char, 256> FWordTable{};          // CharClass, lower-cased
    std::array<unsigned char, 256> FCaseTable{};          // lower case of the module's code page
    std::array<unsigned char, 256> FWordClass{};          // CharClass as the search sees it
    // Matching by Unicode rules (UTF-8 text, or accents ignored): the text is
    // first folded into FViewText, UTF-8 whose bytes above ASCII are parts of
    // word characters; the byte tables then treat its ASCII part as in 8-bit text.
    std::unique_ptr<TTextFolder> FFolder;
    // The folded view of each book file searched, kept for the next search
    // that folds the same way (`mode`) while the file still holds `raw`.
    struct TBookView {
        int mode = -1;
        std::string raw;
        std::vector<TLineSpan> rawLines;
        std::string text;
        std::vector<TLineSpan> lines;
    };
    std::vector<TBookView> FViews;
    const TBookView& FoldedView(int book, std::string_view file, bool wholeWords);
    StringList VerseTestItems(const StringList& items, std::uint8_t flags,
                              std::uint8_t& verseFlags) const;
    std::string FPieceText;
    void ReadBookFile(int book, StringList& lines) const; // as lines
    // The verses of chapter position `chapter` of `book` as OpenChapter reads
    // them, the book file's lines in `lines`; false when the book has no such
    // chapter. Throws EFileError when the book file cannot be read.
    bool ReadChapter(int book, int chapter, StringList& lines, StringList& verses) const;
    // The verses of that chapter: those held when it is the one held, else read
    // into `read`; null when it cannot be read.
    const StringList* ChapterVerses(int book, int chapter, StringList& read) const;
    static bool MatchBook(std::string_view loweredName, std::string_view abbreviations,
                          int codePage);
    static bool ParseWithNames(std::string_view text, int bookCount, int codePage,
                               const std::function<std::string_view(int)>& names, int& book,
                               int& chapter, int& fromVerse, int& toVerse);
    // The bytes of the file of `book`; throws EFileError when it cannot be read.
    void ReadBookText(int book, std::string& text) const;
};

// A book file read chapter by chapter, and passage texts and numbering
// conversions of arbitrary numbers. Input parts (cut at NUL): the book file;
// descriptor lines added to a one-book module (markers, ChapterZero, ...);
// numbers "book chapter from to" for the passage calls, the verses' shown
// numbers and typed verses; words to mark in the chapter page's verse gone to.

#include "app/shell/chapter_page.h"
#include "fuzz_support.h"
#include "module/bible.h"
#include "module/numbering.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/string_procs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    const std::string folder = ScratchFolder() + "book/";
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "b.htm", parts[0]);
    std::string descriptor = "BibleName = Fuzz\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\n";
    descriptor += parts[1];
    descriptor += "\r\nBookQty = 1\r\nPathName = b.htm\r\nChapterQty = 50\r\n";
    WriteWholeFile(folder + "lectorix.ini", descriptor);

    TBible bible;
    try {
        bible.LoadIniFile(folder + "lectorix.ini");
    } catch (const EngineError&) {
        return 0;
    }
    std::vector<int> n = NumbersIn(parts[2]);
    n.resize(std::max<std::size_t>(n.size(), 4), 1);

    for (int chapter : {0, 1, 2, 3, n[1]}) {
        try {
            bible.OpenChapter(1, chapter);
            if (bible.Verses.empty() || bible.VerseCount != static_cast<int>(bible.Verses.size()))
                std::abort();
        } catch (const EngineError&) {
            if (!bible.Verses.empty())
                std::abort();
        }
        (void)bible.CountVerses(1, chapter);
        // The numbers the verses show, and back to their positions.
        for (int verse : {-1, 0, 1, 2, bible.VerseCount, bible.VerseCount + 1, n[2]}) {
            const int position = bible.VersePosition(bible.VerseNumber(verse));
            if (verse >= 1 && verse <= bible.VerseCount && (position < 1 || position > verse))
                std::abort();
        }
        (void)bible.ShortVersesText(n[2], n[3]);
        (void)bible.FullVersesText(n[2], n[3]);
        // Typed numbers made positions, of the chapter held and of another one:
        // a position found is a verse of that chapter, and the chapter held stays.
        const int heldChapter = bible.CurrentChapter, heldCount = bible.VerseCount;
        for (int other : {bible.CurrentChapter, n[1], SaturatingAdd(chapter, 1)}) {
            int from = n[2], to = n[3];
            const int missing = bible.TypedVerses(1, other, from, to);
            if (missing != 0 && missing != n[2] && missing != n[3])
                std::abort();
            if (other == heldChapter && !bible.Verses.empty() && n[2] > 0 &&
                (from < 0 || from > heldCount))
                std::abort();
            if (bible.CurrentChapter != heldChapter || bible.VerseCount != heldCount)
                std::abort();
        }
    }

    // The page with the verse gone to and the found words marked in it.
    TPageOptions options;
    options.Template = kBuiltInPageTemplate;
    options.MarkSelectedVerse = true;
    std::string words(parts[3]);
    std::string word;
    while (!Trim(words).empty() && options.MarkWords.size() < 8) {
        CutFirstWord(words, word);
        options.MarkWords.push_back(word);
    }
    for (const bool whole : {true, false}) {
        options.MarkWholeWords = whole;
        int book = 1, chapter = n[1], to = 0, from = n[2];
        try {
            const TChapterPage page = BuildChapterPage(bible, options, book, chapter, to, from);
            if (page.MarkedVerse != 0 && page.MarkedVerse != from)
                std::abort();
        } catch (const EngineError&) {
        }
    }

    (void)bible.ShortPassageText(n[0], n[1], n[2], n[3]);
    (void)bible.FullPassageText(n[0], n[1], n[2], n[3]);
    int b, c, v;
    (void)bible.ModuleToRussian(n[0], n[1], n[2], b, c, v);
    (void)bible.RussianToModule(n[0], n[1], n[2], b, c, v);
    (void)bible.ModuleToEnglish(n[0], n[1], n[2], b, c, v);
    for (int book : {n[0], 18, 19, 20, 21, 22, 27, 32, 45, 47, 52, 54}) {
        (void)EnglishToRussian({book, n[1], n[2]});
        (void)RussianToEnglish({book, n[1], n[2]});
    }
    return 0;
}

/*
 * Builds an HTML table that sets a run of verses from the chapter being read above the same run in
 * other translations. BuildComparisonPage clamps the starting verse, makes the read module's rows
 * with Rows and AddRows, then loads each listed translation in turn into one reused TBible,
 * converts the place through the common numbering and appends a block. A translation that fails
 * one of the checks is skipped and the loop goes on with the next name. ReadComparisonList
 * supplies the names.
 */
#include "reference/comparison_page.h"

#include "module/bible.h"
#include "reference/page_support.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/string_procs.h"
#include "text/verse_text.h"

#include <algorithm>
#include <set>

namespace {

// The rows of verses first..last of the chapter `bible` holds.
std::vector<TComparisonRow> Rows(const TBible& bible, int book, int chapter, int first, int last,
                                 bool showStrongNumbers) {
    std::vector<TComparisonRow> rows;
    // u is a 1-based position in the chapter, hence the u - 1 below. In a chapter whose first
    // verse shows 16, position 1 is named 16 but linked as 1. When first is above last, no rows
    // come out.
    for (int u = first; u <= last; ++u) {
        TComparisonRow row;
        row.ShortName = bible.BibleShortName;
        // Named by the number the verse shows (a partial module's chapter may
        // start at 16); the link goes to its position.
        const int number = bible.VerseNumber(u);
        row.Passage = bible.ShortPassageText(book, chapter, number, number);
        row.Text = VerseText(bible.Verses[static_cast<size_t>(u - 1)],
                             ShownOrDeleted(bible.StrongNumbers, showStrongNumbers));
        row.CodePage = bible.TextCodePage();
        row.Command = Format("go %s %d %d %d 0", bible.ShortPath.c_str(), book, chapter, u);
        rows.push_back(std::move(row));
    }
    return rows;
}

void AddRows(StringList& lines, const std::vector<TComparisonRow>& rows,
             const std::string& fontName, int pageCodePage) {
    for (const TComparisonRow& row : rows) {
        // The whole row is composed in its module's code page and recoded once, so every piece
        // joined here has to be in row.CodePage.
        const std::string html = "<tr><td valign=top><a href=\"" + row.Command + "\">" +
                                 row.ShortName + "&nbsp;" + row.Passage +
                                 "</a>&nbsp;</td><td valign=top><font face=\"" + fontName + "\">" +
                                 row.Text + "</font></td>";
        lines.push_back(RecodeHtml(html, row.CodePage, pageCodePage));
    }
}

} // namespace

int ClampComparisonVerse(int verse, int count, int verseCount) {
    // In 64 bits: a verse and a count from a link or the settings may each be
    // as large as an int holds.
    long long first = std::max(verse, 1);
    // Verse 30 with a count of 5 in a chapter of 31 would end at 34, so the start moves back to 31
    // - 5 + 1 = 27. A chapter shorter than the count gives zero or less here, which the last line
    // raises to 1.
    if (first + count - 1 > verseCount)
        first = static_cast<long long>(verseCount) - count + 1;
    return static_cast<int>(std::max(first, 1LL));
}

int ComparisonVerseCount(const std::string& versesPerPage) {
    return std::max(1, StrToInt(versesPerPage));
}

TComparisonPage BuildComparisonPage(TBible& reading, TBible& translation, TComparisonPlace& place,
                                    const StringList& names, const TTranslationLoader& load,
                                    const TComparisonOptions& options) {
    const int n = std::max(1, options.VersesPerPage);
    if (reading.Verses.empty() || reading.CurrentBook != place.Book ||
        reading.CurrentChapter != place.Chapter)
        reading.OpenChapter(place.Book, place.Chapter);
    const int v = ClampComparisonVerse(place.FirstVerse, n, reading.VerseCount);
    // In an empty chapter v is 1 and last is 0, so the block of the module being read has no rows.
    const int last =
        static_cast<int>(std::min(static_cast<long long>(v) + n - 1, 1LL * reading.VerseCount));
    place.FirstVerse = v;

    TComparisonPage page;
    page.Lines.push_back("<font size=+1><table>");
    page.Blocks.push_back(
        Rows(reading, place.Book, place.Chapter, v, last, options.ShowStrongNumbers));
    AddRows(page.Lines, page.Blocks.back(), reading.DesiredFontName, options.PageCodePage);

    for (const std::string& name : names) {
        // Each load reuses the same object, so the rows and font of one translation must be taken
        // before the next turn.
        if (!load(name, translation))
            continue;
        // The place in the common numbering; a place without one is not compared.
        int rBook, rChapter, rFirst, rEndBook, rEndChapter, rLast;
        // Both ends of the run are converted separately, because two numberings can drift apart
        // between the first verse and the last.
        if (!reading.ModuleToRussian(place.Book, place.Chapter, v, rBook, rChapter, rFirst) ||
            !reading.ModuleToRussian(place.Book, place.Chapter, last, rEndBook, rEndChapter, rLast))
            continue;
        if (rBook < 40 ? !translation.OldTestament : !translation.NewTestament)
            continue;
        int b, c, f, t;
        if (!translation.RussianToModule(rBook, rChapter, rFirst, b, c, f) ||
            !translation.RussianToModule(rEndBook, rEndChapter, rLast, b, c, t))
            continue;
        if (!TryOpenChapter(translation, b, c))
            continue;
        // VerseCount belongs to the chapter just opened, so this clamp must follow TryOpenChapter.
        // With f = 20 and t = 25 in a chapter of 18 verses, t becomes 18 and the translation is
        // left out.
        f = std::max(f, 1);
        t = std::min(t, translation.VerseCount);
        if (f > t)
            continue;
        page.Lines.push_back("<tr><td></td><td><hr width=100%></td></tr>");
        page.Blocks.push_back(Rows(translation, b, c, f, t, options.ShowStrongNumbers));
        AddRows(page.Lines, page.Blocks.back(), translation.DesiredFontName, options.PageCodePage);
    }
    page.Lines.push_back("</table>");
    return page;
}

StringList ReadComparisonList(const std::string& userFolder, const StringList& bibleNames) {
    if (userFolder.empty())
        return bibleNames;
    const std::string path = WithTrailingSlash(userFolder) + "bibles_paral_view.ini";
    StringList lines;
    // A file that reads successfully but holds no lines gives an empty list, not bibleNames, and
    // the page then shows just the module being read.
    if (ReadLines(path, lines)) {
        // A translation listed twice (as older versions could write it) is shown once.
        StringList names;
        std::set<std::string> seen;
        // The set stores its own copy of the line, so the line itself can still be moved into
        // names, which keeps the file's order.
        for (std::string& line : lines)
            if (seen.insert(line).second)
                names.push_back(std::move(line));
        return names;
    }
    WriteLines(path, bibleNames);
    return bibleNames;
}

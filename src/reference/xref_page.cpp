#include "reference/xref_page.h"

#include "i18n/multi_language.h"
#include "module/bible.h"
#include "reference/page_support.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/links_parser.h"
#include "text/string_procs.h"
#include "text/verse_text.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

namespace {

bool EndsWithIni(const std::string& name) {
    // The length test comes first because size() - 4 would wrap around for a shorter name.
    return name.size() >= 4 && AnsiSameText(std::string_view(name).substr(name.size() - 4), ".ini");
}

// The references of one list; a number that cannot be read ends the list, and
// what was read before it counts.
StringList ReferencesOf(const std::string& list) {
    StringList references;
    if (Trim(list).empty())
        return references;
    try {
        ParseReferences(list, references);
    } catch (const EConvertError&) {
    }
    return references;
}

bool IsNumber(const std::string& token) {
    return !token.empty() &&
           std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a continuation line starts a reference of its own: with a book name
// ("Joh 1:14", "1Jo 4:9", "1 Jo 4:9") or with a chapter and verse ("9:1").
bool StartsReference(const std::string& text) {
    StringList tokens;
    TokenizeReference(text, tokens);
    if (tokens.empty())
        return false;
    const auto isWord = [](const std::string& token) {
        return !token.empty() && !IsNumber(token) && token.find_first_of(",-.:;") != 0;
    };
    if (isWord(tokens[0]))
        return true;
    return IsNumber(tokens[0]) && tokens.size() > 1 &&
           (isWord(tokens[1]) || tokens[1] == ":" || tokens[1] == ".");
}

// The list of a verse from its line and continuation lines. A line that ends
// with a number is followed by a new reference when the next one starts with
// one; joined by a space, "4:9,10" and "Joh 1:14" would read as "4:9" and
// "1Jo 1:14".
std::string JoinedList(const StringList& lines) {
    std::string list;
    for (const std::string& line : lines) {
        const std::string piece = Trim(line);
        if (piece.empty())
            continue;
        if (!list.empty()) {
            const char last = list.back();
            list += last >= '0' && last <= '9' && StartsReference(piece) ? "; " : " ";
        }
        list += piece;
    }
    return list;
}

} // namespace

std::string FindCrossReferenceFile(const std::string& folder, int book) {
    // Book 7 is looked up as "07_", book 40 as "40_".
    const std::string prefix = (book < 10 ? "0" : "") + std::to_string(book) + "_";
    std::vector<std::string> names;
    std::error_code ec;
    const std::string resolved = ResolvePath(folder);
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and the result is an empty name.
    for (const auto& entry : std::filesystem::directory_iterator(resolved, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && EndsWithIni(name) &&
            entry.is_regular_file(ec))
            names.push_back(name);
    }
    if (names.empty())
        return {};
    // Directory order is unspecified, so sorting settles which of several matching files is used.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    return WithTrailingSlash(resolved) + names.front();
}

TCrossReferencePage BuildCrossReferencePage(TBible& bible, const std::string& folder, int book,
                                            int chapter, int verse) {
    TCrossReferencePage page;
    const int v = verse < 1 ? 1 : verse;
    int eBook, eChapter, eVerse;
    bible.ModuleToEnglish(book, chapter, v, eBook, eChapter, eVerse);
    const std::string file = FindCrossReferenceFile(folder, eBook);
    if (file.empty())
        return page;
    page.HasFile = true;
    TMultiLanguage references;
    references.LoadIniFile(file);

    bible.OpenChapter(book, chapter);
    const int w = std::min(v, bible.VerseCount);
    page.Verse = w;
    page.VerseText =
        VerseText(bible.Verses[static_cast<size_t>(w - 1)], {.StrongNumbers = bible.StrongNumbers});
    // The files list verses by number: that of the verse at position w (a
    // partial module's chapter may start at 16).
    const int shown = bible.VerseNumber(w);
    bible.ModuleToEnglish(book, chapter, shown, eBook, eChapter, eVerse);
    const std::string fontOpen = "<font face=\"" + bible.DesiredFontName + "\">";
    std::string first = Format("<a name=%d><a href=\"go %s %d %d %d\">", w, bible.ShortPath.c_str(),
                               book, chapter, w) +
                        bible.ShortPassageText(book, chapter, shown, shown) + "</a><br>" +
                        fontOpen + page.VerseText + "</font><p>";

    const StringList list = ReferencesOf(JoinedList(
        references.ReadSectionValueLines(std::to_string(eChapter), std::to_string(eVerse))));
    if (list.empty())
        first += "<b>.............</b>";

    // Each chapter is read once: a long list goes back and forth between a few
    // chapters, and reading one reads its whole book file. A chapter that
    // cannot be read is kept as one without verses.
    std::map<std::pair<int, int>, StringList> chapters;
    chapters[{book, chapter}] = bible.Verses;
    for (const std::string& reference : list) {
        int b, c, f, t;
        if (!TBible::ParseEnglishPassage(reference, b, c, f, t))
            continue;
        const int span = t - f;
        int rBook, rChapter, rVerse;
        TBible::EnglishToRussian(b, c, f, rBook, rChapter, rVerse);
        // No book has more chapters; the module's numbering would read such a
        // chapter as the book's first.
        if (c < 1 || rChapter < 1 || rChapter > 150)
            continue;
        // A module without the testament has nothing for the reference.
        if (rBook < 40 ? !bible.OldTestament : !bible.NewTestament)
            continue;
        if (!bible.RussianToModule(rBook, rChapter, rVerse, b, c, f))
            continue;
        t = f + span;
        if (f == 0)
            f = 1;
        if (t < f)
            t = f;
        auto [read, isNew] = chapters.try_emplace({b, c});
        if (isNew && TryOpenChapter(bible, b, c))
            read->second = bible.Verses;
        const StringList& verses = read->second;
        // The verses of the chapter read whose numbers lie in f..t (a partial
        // module may lack some): their positions and the numbers they show.
        int from = 0, to = 0, shownFrom = 0, shownTo = 0;
        for (int u = 1; u <= static_cast<int>(verses.size()); ++u) {
            const int number = TBible::VerseNumberIn(verses, u);
            if (number < f || number > t)
                continue;
            if (from == 0)
                from = u, shownFrom = number;
            to = u, shownTo = number;
        }
        if (from == 0)
            continue;

        std::string text;
        for (int u = from; u <= to; ++u) {
            std::string number;
            const std::string words = VerseText(verses[static_cast<size_t>(u - 1)],
                                                {.StrongNumbers = bible.StrongNumbers}, &number);
            text += " " + number + " " + words;
        }
        text = Trim(text);
        std::string number;
        CutLeadingNumber(text, number);

        std::string label = bible.ShortPassageText(b, c, shownFrom, shownTo);
        TCrossReference found{b, c, from, to, std::move(label), text};
        // A block of its own: the view lays a page out block by block, and
        // shows the first ones of a long page before the rest is done.
        first += Format("<div><a href=\"go %s %d %d %d %d\">", bible.ShortPath.c_str(), b, c, from,
                        to == from ? 0 : to) +
                 found.Label + "</a> " + fontOpen + found.Text + "</font></div>";
        page.References.push_back(std::move(found));
    }
    page.Lines.push_back(std::move(first));
    page.Lines.push_back("</font><br><br>");
    return page;
}

/*
 * Lays a chapter, or a range of its verses, into an HTML page template and composes the
 * information line that goes with it. BuildChapterPage first corrects the requested numbers
 * against the module, then opens the chapter, builds one anchored line per verse, and fills the
 * template. The order matters, since the verse count is known only once the chapter is open and
 * later steps rely on the corrected range. A last verse of 0 means the whole chapter throughout,
 * and the first verse is then the one to go to.
 */
#include "app/shell/chapter_page.h"

#include "app/shell/error_report.h"
#include "i18n/language_files.h"
#include "i18n/multi_language.h"
#include "module/bible.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/markup_text.h"
#include "text/string_procs.h"
#include "text/unicode_fold.h"
#include "text/verse_text.h"

#include <optional>

const char* const kBuiltInPageTemplate =
    "<h1>%HEAD%</h1>\r\n\r\n<font size=+1>\r\n%TEXT%\r\n</font>\r\n\r\n"
    "<A NAME=\"#endofchapterNMFHJAHSTDGF123\">"
    "<BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR><BR>";

namespace {

// Without a language the key itself serves as the text.
std::string Translated(TMultiLanguage* language, const std::string& key) {
    return language ? language->Translate(key) : key;
}

// The words in the text of `html` (not in its tags or character references)
// in `colour`.
void ColourWords(std::string& html, const StringList& words, const std::string& colour,
                 bool caseSensitive, const unsigned char* wordChars, int codePage,
                 TTextFolder* folder) {
    MarkWordsInText(html, words, caseSensitive, wordChars, codePage, folder);
    ReplaceText(html, "<*>", "<font color=" + colour + ">", true);
    ReplaceText(html, "</*>", "</font>", true);
}

} // namespace

TChapterPage BuildChapterPage(TBible& bible, const TPageOptions& options, int& book, int& chapter,
                              int& to, int& from) {
    TChapterPage page;
    if (book < 1)
        book = 1;
    if (book > bible.BookQty)
        book = bible.BookQty;
    // Catches what the two limits above leave: a module with no books has just set the number to
    // 0, and a book beyond MaxBooks would index past the tables.
    if (book < 1 || book > TBible::MaxBooks)
        book = 1;
    if (chapter < 0)
        chapter = 1;
    // Needs the corrected book, which is the index here.
    if (chapter > bible.ChapterQty[book])
        chapter = bible.ChapterQty[book];

    try {
        bible.OpenChapter(book, chapter);
    } catch (const EngineError& e) {
        std::string detail = e.what();
        if (options.Language) {
            std::string text = options.Language->ReadValue("0018", "");
            if (options.Language->LastLine() >= 0)
                detail = text;
        }
        if (options.Log)
            options.Log->Report(errPassage, detail);
        // Outside the try block, so a second failure leaves this function.
        bible.OpenChapter(1, 1);
        // The requested range belonged to the chapter that failed, so the whole first chapter is
        // shown instead.
        book = 1, chapter = 1, from = 1, to = 0;
    }

    // A first verse below 0 (a damaged bookmark, tab or link) would leave the
    // range reaching before the verse list.
    if (from > bible.VerseCount || from < 0)
        from = 1;
    // Compared with the corrected first verse. In a chapter of 20 verses, 25 to 30 becomes 1 and
    // 0, the whole chapter; 5 to 3 becomes 5 and 0, the chapter with verse 5 as its target.
    if (to > bible.VerseCount || to < from)
        to = 0;
    const char* separator = bible.Bible ? "<BR>" : "<P>";

    if (to == 0)
        page.Heading = bible.ChapterQty[book] == 1 ? bible.FullName[book]
                                                   : bible.FullPassageText(book, chapter, 1, 0);
    else
        page.Heading = bible.FullVersesText(from, to);

    // Zero passed the check above, but verses are read at index d - 1, so it must not reach the
    // loop.
    if (from == 0)
        from = 1;
    // For a whole chapter the page starts at verse 1 even when a later verse was asked for.
    page.FirstShown = to > 0 ? from : 1;
    page.LastShown = to > 0 ? to : bible.VerseCount;
    // A range is all that was asked for: none of its verses stands out.
    if (options.MarkSelectedVerse && to == 0)
        page.MarkedVerse = from;

    std::string body;
    for (int d = page.FirstShown; d <= page.LastShown; ++d) {
        // Filled by VerseText with the number to print; the anchors use the position d instead.
        std::string number;
        std::string text =
            VerseText(bible.Verses[d - 1],
                      {.StrongNumbers = bible.StrongNumbers,
                       .Strong = options.ShowStrongNumbers ? TStrongNumbersShown::Links
                                                           : TStrongNumbersShown::Deleted},
                      &number);
        if (bible.Bible)
            number = "<a href=\"verse " + number + "\">" + number + "</a>";
        // MarkedVerse is 0 when nothing is to be marked, which no position equals.
        if (d == page.MarkedVerse) {
            // The words as the search found them: by Unicode rules, without
            // accents when it ignored them.
            std::optional<TTextFolder> folder;
            if (bible.TextCodePage() == kUtf8CodePage || options.MarkIgnoreAccents)
                folder.emplace(bible.TextCodePage(), bible.CharClass.data(),
                               !options.MarkCaseSensitive, options.MarkIgnoreAccents,
                               bible.Language);
            // Null for the character table means that whole words are not required, and null for
            // the folder that neither UTF-8 nor ignored accents call for one.
            ColourWords(text, options.MarkWords, options.SelTextColor, options.MarkCaseSensitive,
                        options.MarkWholeWords ? bible.CharClass.data() : nullptr,
                        bible.TextCodePage(), folder ? &*folder : nullptr);
            // Inside the anchor: the verse line keeps its form for those who
            // look verses up by it.
            body += "\r\n<a name=\"" + std::to_string(d) +
                    "\"><span style=\"background-color: " + options.MarkColor + "\">" + number +
                    " <F>" + text + "</F></span>";
        } else {
            body += "\r\n<a name=\"" + std::to_string(d) + "\">" + number + " <F>" + text + "</F>";
        }
        body += separator;
        if (options.ShowMemos && options.Memos) {
            // A memo line starts with the module's short name and the verse reference, closed by "
            // $$$"; the note follows the separator. The closing mark keeps verse 1 from matching
            // the memo of verse 10.
            const std::string key =
                bible.BibleShortName + " " + bible.ShortVersesText(d, d) + " $$$";
            int index = FindByPrefix(*options.Memos, key);
            if (index >= 0) {
                body += "<font color=" + options.SelTextColor + ">" +
                        StoredNoteToHtml(
                            TextAfterSeparator((*options.Memos)[static_cast<size_t>(index)])) +
                        "</font>";
                body += separator;
            }
        }
    }

    std::string text = options.Template;
    ReplaceText(text, "%HEAD%", page.Heading, false);
    ReplaceText(text, "%TEXT%", body, false);
    if (!bible.DesiredFontName.empty()) {
        page.FontName = bible.DesiredFontName;
        // Done after %TEXT% is filled in, because the <F> marks arrive with the verses.
        ReplaceText(text, "<F>", "<font face=\"" + bible.DesiredFontName + "\">", true);
    } else {
        ReplaceText(text, "<F>", "<font face=\"" + options.DefaultFontName + "\">", true);
    }
    ReplaceText(text, "</F>", "</font>", true);

    page.Lines.push_back("<title>" + page.Heading + "</title>");
    for (auto& line : SplitLines(text))
        page.Lines.push_back(std::move(line));

    // A range already begins with its first verse, and verse 1 is at the top: 5 with 0 scrolls to
    // 5, while 5 to 9 stays at 0.
    page.ScrollToVerse = (to == 0 && from > 1) ? from : 0;
    page.SelectedVerse = from;

    page.Info = InformationLine(bible, book, chapter, from, to, options.Language);
    return page;
}

std::string InformationLine(const TBible& bible, int book, int chapter, int from, int to,
                            TMultiLanguage* language) {
    // The open chapter can be named from its verses; for another one the passage is named from the
    // numbers alone.
    std::string module = bible.BibleShortName + " " +
                         (bible.CurrentBook == book && bible.CurrentChapter == chapter
                              ? bible.FullVersesText(from, to)
                              : bible.FullPassageText(book, chapter, from, to));
    if (!bible.Copyright.empty())
        module += "; \xA9 " + bible.Copyright;
    // Converted before the language's text is added, since the two may be in different code pages.
    std::string info = ToUtf8(module, bible.TextCodePage());
    if (bible.Copyright.empty())
        info += "; " + LanguageTextToUtf8(Translated(language, "PublicDomainText"));
    return info;
}

std::string TitleLabelText(const std::string& info) {
    const std::string hint = info + "   ";
    // Counted in characters: a continuation byte starts none.
    size_t characters = 0;
    size_t cut = hint.size();
    for (size_t i = 0; i < hint.size(); ++i) {
        if ((static_cast<unsigned char>(hint[i]) & 0xC0) == 0x80)
            continue;
        // This is the first byte of the 81st character, so the cut cannot split a multi-byte
        // character.
        if (characters == 80)
            cut = i;
        ++characters;
    }
    // The three spaces count: an info of 79 characters makes 82 and stays whole, one of 80 makes
    // 83 and is cut to its 80 characters plus the dots.
    return characters <= 82 ? hint : hint.substr(0, cut) + "...";
}

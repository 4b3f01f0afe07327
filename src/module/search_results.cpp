#include "module/search_results.h"

#include "module/bible.h"
#include "text/convert.h"
#include "text/codepage.h"
#include "text/string_procs.h"
#include "text/unicode_fold.h"
#include "text/verse_text.h"

#include <algorithm>
#include <optional>

namespace {

// Works character by character, so the "&" of an entity it has just written is not escaped again.
// Quotes stay as they are: the result is for text between tags, not for attribute values.
std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

bool IsEntityNameChar(char c) {
    return c == '#' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A verse cut short may end inside a tag or a character reference; what is
// left of it would show as text (and an open tag would swallow the "..." link).
void DropUnfinishedMarkup(std::string& text) {
    // Only the last "<" matters: if a ">" follows it, the cut did not fall inside that tag. Tags
    // go first, so an "&" inside a dropped tag is not looked at below.
    const size_t open = text.rfind('<');
    if (open != std::string::npos && text.find('>', open) == std::string::npos)
        text.erase(open);
    const size_t amp = text.rfind('&');
    // "grace &am" loses "&am", while "bread & wi" stays whole, since the space after "&" cannot
    // belong to a character reference.
    if (amp != std::string::npos && text.find(';', amp) == std::string::npos &&
        std::all_of(text.begin() + static_cast<std::ptrdiff_t>(amp) + 1, text.end(),
                    IsEntityNameChar))
        text.erase(amp);
}

// Wraps every word of `words` in "<*>" and "</*>", one word after the other.
// While the words are marked, the markers are two control bytes that no word
// can hold: were they "<*>" and "</*>" already, a word such as "<" or "*"
// would be found in the markers of the words before it, and each such word
// would triple the text.
void MarkWords(std::string& text, const StringList& words, bool caseSensitive,
               const unsigned char* wordChars, TTextFolder* folder) {
    constexpr char kOpen = '\x01', kClose = '\x02';
    auto isMarker = [](char c) { return c == kOpen || c == kClose; };
    auto withoutMarkers = [&](std::string_view from) {
        std::string cleaned(from);
        std::erase_if(cleaned, isMarker);
        return cleaned;
    };
    // Marker bytes already in the verse would come out as tags in the last pass, so they are taken
    // out before any word is marked.
    if (std::any_of(text.begin(), text.end(), isMarker))
        text = withoutMarkers(text);
    bool marked = false;
    for (const std::string& word : words) {
        const bool clean = std::none_of(word.begin(), word.end(), isMarker);
        const std::string_view open(&kOpen, 1), close(&kClose, 1);
        const std::string cleaned = clean ? word : withoutMarkers(word);
        // The marking call stands to the left of "||" so that it runs for every word; with
        // `marked` first, the words after the first one found would be skipped.
        marked = (folder ? MarkFoldedOccurrences(text, cleaned, open, close, *folder,
                                                 caseSensitive, wordChars)
                         : MarkOccurrences(text, cleaned, open, close, caseSensitive, wordChars)) ||
                 marked;
    }
    if (!marked)
        return;
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    // `from` is the start of the stretch not yet copied. Each marker byte ends a stretch and is
    // replaced by its tag, so the text is rewritten in one pass however many words were marked.
    size_t from = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!isMarker(text[at]))
            continue;
        out.append(text, from, at - from);
        out += text[at] == kOpen ? "<*>" : "</*>";
        from = at + 1;
    }
    out.append(text, from);
    text = std::move(out);
}

} // namespace

// An exact phrase gives one entry, even when the typed text is blank; otherwise blank text gives
// an empty list. The loop relies on CutFirstWord shortening `rest` each time.
StringList WordsToMark(std::string_view typed, bool exactPhrase) {
    if (exactPhrase)
        return {Trim(typed)};
    StringList words;
    std::string rest(typed), word;
    while (!Trim(rest).empty()) {
        CutFirstWord(rest, word);
        words.push_back(word);
    }
    return words;
}

TVerseItemSource::TVerseItemSource(const TBible& bible)
    : ShortPath(bible.ShortPath), FontName(bible.DesiredFontName), CodePage(bible.TextCodePage()),
      Language(bible.Language), StrongNumbers(bible.StrongNumbers), ChapterZero(bible.ChapterZero),
      CharClass(bible.CharClass),
      ShortNames(bible.FirstShortName.begin(), bible.FirstShortName.end()) {}

// As TBible::ShortPassageText of one verse.
std::string TVerseItemSource::Reference(int book, int chapter, int verse) const {
    // A book outside the table gives an empty name instead of a read past its end. Position 0 is
    // refused as well, as the books start at 1.
    std::string text = book >= 1 && static_cast<size_t>(book) < ShortNames.size()
                           ? ShortNames[static_cast<size_t>(book)]
                           : std::string();
    // In a module with ChapterZero, chapter position 4 is written as 3. No space is put before the
    // number, so any gap must come with the short name itself.
    text += std::to_string(ChapterZero ? SaturatingAdd(chapter, -1) : chapter);
    if (verse != 0) {
        text += ':';
        text += std::to_string(verse);
    }
    return text;
}

std::string SearchResultItem(const TBible& bible, int book, int chapter, int verse,
                             std::string_view text, const TVerseItemStyle& style) {
    // Copies the module's tables for this one item. TVerseHits keeps one source for all its hits
    // and calls the other overload.
    return SearchResultItem(TVerseItemSource(bible), book, chapter, verse, text, style);
}

std::string SearchResultItem(const TVerseItemSource& bible, int book, int chapter, int verse,
                             std::string_view text, const TVerseItemStyle& style) {
    const size_t cutLength = static_cast<size_t>(std::max(style.CutLength, 0));
    // The length is that of the raw text, before markup is removed, so a cut verse can show far
    // fewer characters than CutLength. With 80, a text of exactly 80 is left whole.
    const bool cut = style.Cut && text.size() > cutLength;
    std::string head;
    if (cut) {
        // `text` becomes a view of `head`, which is why `head` is declared outside this block: it
        // must live until VerseText has read it.
        head = text.substr(0, cutLength);
        DropUnfinishedMarkup(head);
        text = head;
    }
    std::string number;
    std::string shown = VerseText(
        text, ShownOrDeleted(bible.StrongNumbers, style.ShowStrongNumbers, true), &number);
    // Letters beyond one code page, and letters without their accents, are
    // compared as the search compares them.
    std::optional<TTextFolder> folder;
    // Without a folder MarkWords falls back to the plain comparison by MarkOccurrences.
    if (bible.CodePage == kUtf8CodePage || style.IgnoreAccents)
        folder.emplace(bible.CodePage, bible.CharClass.data(), !style.CaseSensitive,
                       style.IgnoreAccents, bible.Language);
    // Marking comes after VerseText, so the words are looked for in the text as shown, and the
    // "<*>" markers never pass through the removal of markup.
    MarkWords(shown, style.Words, style.CaseSensitive,
              style.WholeWords ? bible.CharClass.data() : nullptr, folder ? &*folder : nullptr);

    // The link holds positions, not shown numbers: with ShortPath "KJV", book 43, chapter 3 and
    // verse 16 it is "go KJV 43 3 16 0".
    std::string target = "go ";
    target += bible.ShortPath;
    for (int n : {book, chapter, verse}) {
        target += ' ';
        target += std::to_string(n);
    }
    target += " 0";
    std::string item;
    item.reserve(shown.size() + 2 * target.size() + bible.FontName.size() + 64);
    item += "<a href=\"";
    item += target;
    item += "\">";
    // Named by the number the verse shows (a partial module's chapter may
    // start at verse 16); the link goes to its position.
    int shownVerse = verse;
    // A verse without a readable number is named by its position. If position 1 shows the number
    // 16, the reference ends in ":16" while the link still holds 1.
    if (number.empty() || !TryStrToInt(number, shownVerse))
        shownVerse = verse;
    item += bible.Reference(book, chapter, shownVerse);
    item += "</a> <font face=\"";
    item += bible.FontName;
    item += "\">";
    item += shown;
    item += "</font>";
    if (cut) {
        item += "<a href=\"";
        item += target;
        item += "\">...</a>";
    }
    item += "<br>";
    return item;
}

TVerseHits::TVerseHits(const TBible& bible, TVerseItemStyle style)
    : source_(bible), style_(std::move(style)) {}

void TVerseHits::Add(int book, int chapter, int verse, std::string_view text) {
    // The offset is the buffer's length before the verse is appended, so this line must come
    // first. Offsets are kept instead of views because the buffer may move as it grows.
    hits_.push_back({book, chapter, verse, text_.size(), text.size()});
    text_ += text;
}

std::string TVerseHits::Item(std::size_t index) const {
    // `index` must be below Count(); it is not checked here.
    const THit& hit = hits_[index];
    return SearchResultItem(source_, hit.book, hit.chapter, hit.verse,
                            std::string_view(text_).substr(hit.offset, hit.length), style_);
}

bool ResultPageExists(std::size_t count, int page, int pageSize) {
    const long long size = pageSize > 0 ? pageSize : 50;
    // Page 3 at 50 a page needs more than 100 items: 101 are enough, 100 are not. `size` is a long
    // long, so the product is not worked out in int.
    return page >= 1 && static_cast<long long>(count) > (page - 1) * size;
}

namespace {

// The items of a list made elsewhere, not copied.
class TItemsOf final : public TResultList {
public:
    explicit TItemsOf(const StringList& items) : items_(items) {}
    std::size_t Count() const override { return items_.size(); }
    std::string Item(std::size_t index) const override { return items_[index]; }

private:
    const StringList& items_;
};

} // namespace

StringList ResultPageLines(const StringList& items, int page, int pageSize,
                           const TResultPageStyle& style) {
    // The wrapper only refers to `items` and lives until the call returns; the lines handed back
    // are strings of their own.
    return ResultPageLines(TItemsOf(items), page, pageSize, style);
}

StringList ResultPageLines(const TResultList& items, int page, int pageSize,
                           const TResultPageStyle& style) {
    const long long count = static_cast<long long>(items.Count());
    const long long size = pageSize > 0 ? pageSize : 50;
    page = std::max(page, 1);
    // With 120 items at 50 a page, page 3 runs from 100 up to 120. For a page past the end both
    // bounds become `count`, which leaves the header and footer without items.
    const long long first = std::min((page - 1) * size, count);
    const long long last = std::min(page * size, count); // one past

    const std::string mark = "<font color=" + style.SelTextColor + ">";
    // The header goes through this too, but a "<*>" typed in the query has been escaped by then
    // and is shown as typed.
    auto colour = [&](std::string line) {
        ReplaceText(line, "<*>", mark, true);
        ReplaceText(line, "</*>", "</font>", true);
        return line;
    };

    StringList lines;
    lines.reserve(static_cast<size_t>(last - first) + 2);
    lines.push_back(colour("<b>\"<font face=\"" + style.FontName + "\">" + EscapeHtml(style.Query) +
                           "</font>\"</b> (" + std::to_string(count) + ") <p>"));
    // Numbers run on through all pages, so page 3 at 50 a page starts at 101. Item() is called for
    // this page's results alone.
    for (long long j = first; j < last; ++j)
        lines.push_back(colour("<font size=-1>" + std::to_string(j + 1) + ".</font> " +
                               items.Item(static_cast<size_t>(j))));

    std::string footer = "<a name=\"" + std::string(kResultPageEndAnchor) + "\"><p>";
    // Rounds up: 120 items at 50 a page give 169 / 50 = 3 pages, and no items give 49 / 50 = 0, so
    // no links.
    const long long pages = (count + size - 1) / size;
    for (long long k = 1; k <= pages; ++k) {
        const std::string span =
            std::to_string((k - 1) * size + 1) + "-" + std::to_string(std::min(k * size, count));
        // The current page is plain text; the other links hold just the page number as their
        // target.
        if (k == page)
            footer += span + " ";
        else
            footer += "<a href=\"" + std::to_string(k) + "\">" + span + "</a> ";
    }
    footer += "<br><p>";
    lines.push_back(std::move(footer));
    return lines;
}

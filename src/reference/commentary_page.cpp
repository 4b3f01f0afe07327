#include "reference/commentary_page.h"

#include "module/bible.h"
#include "reference/page_support.h"
#include "text/convert.h"
#include "text/string_procs.h"
#include "text/verse_text.h"

#include <cctype>
#include <string_view>

namespace {

// Whether the opening words of `comment` (its leading number cut off) name the
// verse `number` after a word, as "Verses 23-27" or "EXPOSITION Verse 5." do.
bool NamesItsVerse(std::string_view comment, const std::string& number) {
    std::vector<std::string> words(1);
    bool inTag = false;
    for (const char c : comment) {
        if (words.size() > 3)
            break;
        if (c == '<' || c == '>')
            inTag = c == '<';
        const bool blank = inTag || c == '>' || static_cast<unsigned char>(c) <= ' ';
        if (!blank)
            words.back() += c;
        else if (!words.back().empty())
            words.emplace_back();
    }
    for (size_t i = 1; i < words.size() && i < 3; ++i) {
        const std::string& word = words[i];
        const auto before =
            static_cast<unsigned char>(words[i - 1].empty() ? '0' : words[i - 1][0]);
        const bool afterAWord = std::isalpha(before) || before >= 0x80;
        if (afterAWord && word.starts_with(number) &&
            (word.size() == number.size() ||
             std::string_view("-.,:;").find(word[number.size()]) != std::string_view::npos))
            return true;
    }
    return false;
}

// The pieces of the chapter `source` read last. Anchors of an introduction get
// a prefix, so that they do not stand in for the comments of the chapter itself.
void AddPieces(TCommentaryPage& page, const TBible& source, bool isCommentary,
               const char* anchorPrefix) {
    const std::string fontOpen = "<font face=\"" + source.DesiredFontName + "\">";
    int n = 0;
    for (const std::string& verse : source.Verses) {
        ++n;
        TCommentaryPiece piece;
        std::string line;
        if (isCommentary) {
            const std::string number = LeadingNumber(verse);
            piece.Anchor = number.empty() ? number : anchorPrefix + number;
            piece.Text = verse;
            // The heading names the verses: the leading number would repeat it.
            std::string rest = verse, cut;
            CutLeadingNumber(rest, cut);
            if (!number.empty() && NamesItsVerse(rest, number))
                piece.Text = rest;
            line = "<a name=" + piece.Anchor + ">" + fontOpen + piece.Text + "</font><br>";
        } else {
            piece.Anchor = anchorPrefix + std::to_string(n);
            piece.Text = VerseText(verse, {.StrongNumbers = source.StrongNumbers});
            line = "<a name=" + piece.Anchor + ">" + std::to_string(n) + " " + fontOpen +
                   piece.Text + "</font><br>";
        }
        page.Lines.push_back(std::move(line));
        page.Pieces.push_back(std::move(piece));
    }
}

std::string NearestAnchor(const std::vector<TCommentaryPiece>& pieces, int verse) {
    int best = 0;
    for (const TCommentaryPiece& piece : pieces) {
        int number = 0;
        // The number must read back as the same text, which rules out "intro3" and "05". With
        // anchors 1, 4 and 9, verse 6 gives 4.
        if (TryStrToInt(piece.Anchor, number) && number > best && number <= verse &&
            std::to_string(number) == piece.Anchor)
            best = number;
    }
    return best > 0 ? std::to_string(best) : std::string();
}

} // namespace

TCommentaryPage BuildCommentaryPage(const TBible& reading, int book, int chapter, TBible& source,
                                    bool isCommentary, int verse) {
    TCommentaryPage page;
    int rBook, rChapter, rVerse, b, c, v;
    // A place that has no counterpart comes out as book 1, chapter 1.
    const bool inCommon = reading.ModuleToRussian(book, chapter, 1, rBook, rChapter, rVerse);
    const bool placed = source.RussianToModule(rBook, rChapter, rVerse, b, c, v) && inCommon;

    // A module whose chapters count from 0 opens its first chapter with the
    // book's introduction.
    TCommentaryPage intro;
    if (source.ChapterZero && c == 2 && TryOpenChapter(source, b, 1))
        AddPieces(intro, source, isCommentary, "intro");

    if ((placed || !isCommentary) && TryOpenChapter(source, b, c)) {
        page.Lines = std::move(intro.Lines);
        page.Pieces = std::move(intro.Pieces);
        page.Book = b, page.Chapter = c;
        page.HasChapter = placed;
        AddPieces(page, source, isCommentary, "");
    } else if (!isCommentary && TryOpenChapter(source, 1, 1)) {
        AddPieces(page, source, isCommentary, "");
    }
    std::string tail;
    for (int i = 0; i < 24; ++i)
        tail += "<br>";
    page.Lines.push_back(std::move(tail));
    page.ScrollAnchor = NearestAnchor(page.Pieces, verse < 1 ? 1 : verse);
    return page;
}

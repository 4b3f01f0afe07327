/*
 * Builds the texts that copying puts on the clipboard. PassageText joins the verses with their
 * markup still in, adds the numbers and references, and only then strips tags, decodes character
 * references and tidies blanks over the whole string, so the added parts go through the same
 * clean-up. SelectionAsOneLine flattens text that is already plain. The two rich forms start from
 * plain text and share no state with the rest: one escapes it for HTML, the other wraps each line
 * in a formatted run.
 */
#include "module/passage_copy.h"

#include "module/bible.h"
#include "text/markup_text.h"
#include "text/string_procs.h"
#include "text/verse_text.h"

#include <algorithm>

namespace {

// A pass turns each pair of blanks into one, so a longer run needs several passes: four blanks
// become two, then one.
void CollapseDoubleSpaces(std::string& text) {
    ReplaceText(text, "  ", " ", true);
}

} // namespace

std::string PassageText(const TBible& bible, int from, int to, const TCopyOptions& options,
                        bool showStrongNumbers) {
    std::string result;
    if (to < from)
        return result;
    const int first = std::max(from, 1);
    const int last = std::min(to, static_cast<int>(bible.Verses.size()));
    // This takes effect only with VerseNumbers on, as the verse loop tests it inside that branch.
    const bool referenceEachVerse =
        options.AddReference &&
        options.ReferenceChoice == static_cast<int>(TReferencePlace::EachVerse);

    for (int n = first; n <= last; ++n) {
        std::string s = VerseText(bible.Verses[static_cast<size_t>(n - 1)],
                                  ShownOrDeleted(bible.StrongNumbers, showStrongNumbers));
        if (options.VerseNumbers) {
            // The verse is named by the number the page shows for it.
            if (referenceEachVerse) {
                s = bible.ShortVersesText(n, n) + " " + s;
                if (options.ModuleName)
                    s = bible.BibleShortName + " " + s;
            } else {
                s = std::to_string(bible.VerseNumber(n)) + " " + s;
            }
        }
        if (options.LineBreaks) {
            result += s;
            result += "\r\n";
        } else {
            result += ' ';
            result += s;
        }
    }

    // EachVerse is 0, so that choice adds nothing at the end.
    if (options.AddReference && options.ReferenceChoice > 0) {
        result += options.LineBreaks ? "(" : " (";
        if (options.ModuleName)
            result += bible.BibleShortName + " ";
        result += options.ReferenceChoice == static_cast<int>(TReferencePlace::ShortAtEnd)
                      ? bible.ShortVersesText(from, to)
                      : bible.FullVersesText(from, to);
        result += ")";
    }

    // The clipboard holds text: character references (also those the tag
    // filter makes of text in angle brackets) become their characters.
    result = FilterHTML(result, "");
    // Decoding has to follow the tag filter: a "&lt;" turned into "<" any earlier would look like
    // the start of a tag.
    result = options.Utf8 ? StoredNoteToUtf8(result, bible.TextCodePage())
                          : DecodeCharacterReferences(result, bible.TextCodePage());
    // Comes before the blanks are collapsed, because a break next to a blank makes a new double
    // blank.
    if (!options.LineBreaks)
        ReplaceText(result, "\r\n", " ", true);
    // Three passes bring a run of up to eight blanks down to one (8, 4, 2, 1).
    for (int pass = 0; pass < 3; ++pass)
        CollapseDoubleSpaces(result);
    return result;
}

std::string SelectionAsOneLine(std::string_view text) {
    std::string line(text);
    // The pairs go first, so that CR LF gives one space; the loop below alone would give two.
    ReplaceText(line, "\r\n", " ", true);
    // Selections read back from the pane end their lines in LF (or the
    // Unicode separators turned into LF by the caller).
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    CollapseDoubleSpaces(line);
    return line;
}

std::string ClipboardHtml(std::string_view text, std::string_view fontName, int pointSize) {
    std::string html = "<div style=\"font-family: '";
    // The name stands inside a quoted CSS string inside a quoted attribute, so characters that
    // could end either, or begin a tag or a reference, are left out.
    for (char c : fontName)
        if (c != '\'' && c != '"' && c != '<' && c != '>' && c != '&' && c != ';')
            html += c;
    html += "'; font-size: " + std::to_string(pointSize) + "pt\">";
    for (char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '"':
            html += "&quot;";
            break;
        case '\n':
            html += "<br>\n";
            break;
        // Dropped because the '\n' of a CR LF pair already gives the <br>.
        case '\r':
            break;
        default:
            html += c;
        }
    }
    html += "</div>";
    return html;
}

TRtfDocument ClipboardRichText(std::string_view text, std::string_view fontName, int charset,
                               int pointSize) {
    // The size is kept in half points, so 12 becomes 24. The clamp holds it within 2 to 3276 for
    // any `pointSize`, zero and negative ones included.
    const TRtfFormat format{.FontName = std::string(fontName),
                            .Charset = charset,
                            .HalfPoints = std::clamp(pointSize, 1, 1638) * 2};
    TRtfDocument document;
    for (const std::string& line : SplitLines(text))
        document.Paragraphs.push_back(TRtfParagraph{{TRtfRun{format, line}}});
    // The document has at least one paragraph, even for a text without lines.
    if (document.Paragraphs.empty())
        document.Paragraphs.emplace_back();
    return document;
}

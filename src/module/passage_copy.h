#pragma once

// What copying verses puts on the clipboard: the verses of the chapter held by a
// module, formatted by the copy options (verse numbers, references, module name,
// line breaks), and the plain text the reading pane's selection becomes.

#include "text/rtf.h"

#include <string>
#include <string_view>

class TBible;

// Where a reference goes.
enum class TReferencePlace : int {
    EachVerse = 0, // the short reference in front of every verse (needs verse numbers)
    ShortAtEnd = 1,
    FullAtEnd = 2, // 2 and above
};

struct TCopyOptions {
    bool VerseNumbers = true;
    bool FontParams = false; // the clipboard also gets rich text in the reading font
    bool AddReference = true;
    int ReferenceChoice = 1; // a TReferencePlace
    bool LineBreaks = true;
    bool ModuleName = false;
    // The text as UTF-8, where character references become their characters
    // also when the module's code page lacks them; else in that code page.
    bool Utf8 = false;
};

// Verses from..to (indexes in `bible.Verses`, from 1) of the chapter the module
// holds, as the copy options format them: 8-bit text in the module's code page
// (or UTF-8, see TCopyOptions::Utf8), verses ending in CR LF when line breaks
// are on. Strong's numbers stay only when `showStrongNumbers`. Empty when
// to < from; indexes outside the chapter are left out. Numbers and references
// name the verses as the page numbers them (a chapter of a partial module may
// start at verse 16).
std::string PassageText(const TBible& bible, int from, int to, const TCopyOptions& options,
                        bool showStrongNumbers);

// The reading pane's selection as it is copied from a chapter page: one line,
// every line break a space, each double space (one pass) a single space. It
// touches ASCII only, so UTF-8 text stays UTF-8. It
// touches ASCII only, so UTF-8 text stays UTF-8.
std::string SelectionAsOneLine(std::string_view text);

// The rich forms of a copied text (UTF-8, lines ending in '\n') in the reading
// font: an HTML fragment, and a rich-text document of one paragraph a line in
// that font, size and character set.
std::string ClipboardHtml(std::string_view text, std::string_view fontName, int pointSize);
TRtfDocument ClipboardRichText(std::string_view text, std::string_view fontName, int charset,
                               int pointSize);

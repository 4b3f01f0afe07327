#pragma once

// The words of one verse line of a chapter as the pages, copies, search results,
// notes and the terminal show them: the leading verse number cut off, Strong's
// numbers taken out or moved behind the word's punctuation.

#include <string>
#include <string_view>

// What becomes of the Strong's numbers of a module that has them.
enum class TStrongNumbersShown {
    Deleted,
    // Kept, after the word's punctuation ("earth. 776").
    AfterPunctuation,
    // Kept after the punctuation, each a small link to its article ("s776").
    Links,
};

struct TVerseTextOptions {
    // The tags go first (FilterHTML with no tag kept) and what is left is trimmed,
    // so that a number behind markup is cut too.
    bool WithoutMarkup = false;
    // The line carries Strong's numbers (TBible::StrongNumbers); without them
    // `Strong` is not looked at.
    bool StrongNumbers = false;
    TStrongNumbersShown Strong = TStrongNumbersShown::Deleted;
};

// The options of a text whose Strong's numbers, when it has them, are shown
// after the punctuation or deleted.
constexpr TVerseTextOptions ShownOrDeleted(bool strongNumbers, bool shown,
                                           bool withoutMarkup = false) {
    return {.WithoutMarkup = withoutMarkup,
            .StrongNumbers = strongNumbers,
            .Strong = shown ? TStrongNumbersShown::AfterPunctuation : TStrongNumbersShown::Deleted};
}

// `line` (a verse of TBible::Verses) without its leading verse number, handed
// back in `number` when given ("" for a line without one). Strong's numbers are
// told from the digits of tags and character references, which stay whole;
// a text whose numbers are deleted is trimmed.
std::string VerseText(std::string_view line, const TVerseTextOptions& options,
                      std::string* number = nullptr);

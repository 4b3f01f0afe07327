#pragma once

// The page of the commentaries pane: the chapter of a commentary, or of another
// Bible, that matches the chapter being read, with one anchor per piece.

#include "text/files.h"

#include <string>
#include <vector>

class TBible;

struct TCommentaryPiece {
    std::string Anchor; // the anchor name: the piece's verse number, may be empty
    std::string Text;   // the piece as the page shows it (8-bit, the module's code page)
};

struct TCommentaryPage {
    StringList Lines;
    std::vector<TCommentaryPiece> Pieces; // in page order
    // The anchor to scroll to: the highest verse number not above the verse
    // asked for that the page has an anchor for; empty for the top.
    std::string ScrollAnchor;
    int Book = 1, Chapter = 1; // the place shown, in `source`'s numbering
    // Whether the page shows the chapter asked for. A commentary that has
    // nothing on it gives a page without pieces (not another chapter).
    bool HasChapter = false;
};

// Builds the page of `source` (a loaded commentary when `isCommentary`, else a
// Bible) for chapter `chapter` of book `book` of `reading` at verse `verse`.
// The place is carried over through the common numbering. A commentary that
// lacks the book or cannot read the chapter gives a page without pieces; a
// Bible that lacks them gives its book 1, chapter 1, and a page without pieces
// when even that cannot be read. `reading` and `source` may be the same module.
TCommentaryPage BuildCommentaryPage(const TBible& reading, int book, int chapter, TBible& source,
                                    bool isCommentary, int verse);

#pragma once

// The page of the cross-references pane: a verse of the module being read and
// the passages the cross-reference files list for it, each with its text and a
// link that opens it.
//
// The cross-reference files lie in one folder ("TSK"), one per book of the
// English numbering, named by the book's number with at least two digits, '_',
// any name and ".ini". Each is a key-value text: a section "[C]" per chapter
// and lines "V = list", the list in the reference syntax of typed references
// with English book abbreviations (a line "= more" continues the one above).

#include "text/files.h"

#include <string>
#include <vector>

class TBible;

// The first file of `folder` (names compared without regard to case) for
// English book `book`; empty when there is none.
std::string FindCrossReferenceFile(const std::string& folder, int book);

struct TCrossReference {
    int Book = 1, Chapter = 1; // the module's numbering
    int From = 1, To = 1;      // verse positions in that chapter
    std::string Label;         // the short passage text of the numbers shown, "Gen1:1-3"
    std::string Text; // the verses' words (8-bit, the module's code page)
};

struct TCrossReferencePage {
    bool HasFile = false; // false: no file for the book; the page is empty
    int Verse = 1;        // the verse shown in the heading
    std::string VerseText;
    StringList Lines; // the page: heading and references, then the closing line
    std::vector<TCrossReference> References;
};

// Builds the page for verse position `verse` of `chapter` of `book` of `bible`
// (the module being read, loaded on its own for this). A verse past the
// chapter's end shows its last verse. The files name verses by number, the
// numbers the verses show (a partial module's chapter may start at 16); a
// reference shows the verses of its chapter whose numbers it spans. References
// that cannot be read, whose book or testament the module lacks, or that span
// no verse the module holds are left out. Throws EngineError when the chapter
// itself cannot be read.
TCrossReferencePage BuildCrossReferencePage(TBible& bible, const std::string& folder, int book,
                                            int chapter, int verse);

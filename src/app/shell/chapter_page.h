#pragma once

// The chapter page of the reading pane: a chapter (or a range of its verses) of
// a module laid into the page template, with one anchor per verse, verse-number
// links, Strong's numbers as links or hidden, memos, the module's font and the
// information line. Widget-free: the main window shows what this builds.

#include "text/files.h"

#include <string>

class TBible;
class TErrorLog;
class TMultiLanguage;

struct TPageOptions {
    std::string Template;        // the page template with %HEAD% and %TEXT%
    std::string DefaultFontName; // the reading pane's font, for modules without their own
    bool ShowStrongNumbers = false;
    bool ShowMemos = false;
    const StringList* Memos = nullptr; // sorted memo lines
    std::string SelTextColor = "#FF0000";
    // The verse gone to (the first requested verse of a page of the whole
    // chapter) is shown on a background of MarkColor; the words of MarkWords
    // are drawn in it in SelTextColor, as a search result shows them.
    bool MarkSelectedVerse = false;
    std::string MarkColor = "#FFF2B3";
    StringList MarkWords;
    bool MarkCaseSensitive = false;
    bool MarkWholeWords = true;
    bool MarkIgnoreAccents = false;
    TMultiLanguage* Language = nullptr;
    TErrorLog* Log = nullptr;
};

struct TChapterPage {
    StringList Lines; // the page as handed to the pane: title line, then the page text
    std::string Heading;
    std::string Info;   // the information line (see InformationLine)
    int FirstShown = 1; // verse indexes (from 1) of the first and last verse on the page
    int LastShown = 0;
    int SelectedVerse = 1; // the first requested verse
    int ScrollToVerse = 0; // the anchor to scroll to after showing, 0 for the top
    int MarkedVerse = 0;   // the verse marked on the page, 0 when none is
    std::string FontName;  // the module's font file name when it has one, else empty
};

// Builds the page of `book`, `chapter` (positions in the book file) showing verses
// from..to (to 0: to the end of the chapter). The four numbers come back
// corrected to what the page shows. A chapter that cannot be read is reported
// (error 18) and chapter 1 of book 1 is shown instead; if that cannot be read
// either, the error goes to the caller.
TChapterPage BuildChapterPage(TBible& bible, const TPageOptions& options, int& book, int& chapter,
                              int& to, int& from);

// The information line under the reading pane, in UTF-8: the module's short
// name and the passage, then its copyright or the language's public-domain
// text (the module's text and the language's may have different code pages).
std::string InformationLine(const TBible& bible, int book, int chapter, int from, int to,
                            TMultiLanguage* language);

// The text of the information line label: the UTF-8 info with three spaces,
// cut to 80 characters and "..." when longer than 82.
std::string TitleLabelText(const std::string& info);

// The built-in page template, used when the template folder has no "text.htm".
extern const char* const kBuiltInPageTemplate;
// The anchor at the end of a chapter page (templates write it with a '#').
inline constexpr const char* kEndOfChapterAnchor = "endofchapterNMFHJAHSTDGF123";

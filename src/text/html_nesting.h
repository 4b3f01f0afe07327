#pragma once

// How deep the elements of a page may nest before it is shown. Laying out a
// table inside a table cell costs twice what the inner table costs alone, so
// each level of nested tables doubles the time (22 levels in a page of 772
// bytes take minutes), styling an element walks every element open above it,
// so thousands of open elements cost their square, and so do the items of one
// list; rows and cells cost more than anything else a page holds. Elements beyond the
// limits are taken out, their content kept: a table nested too deep becomes
// its cells' text one after the other (rows on lines of their own), a list
// item or paragraph too deep a line break, an inline element just its text; a
// named anchor too deep stays as an empty anchor that names the text after it.
// Items of a list past the limit are lines of the last item, and rows and cells
// past the limit of the page lines and words of the last cell.
//
// The elements are read as the HTML reader of the view reads them: every '<'
// starts a tag, names are compared without regard to case, end tags close the
// nearest open element of their name, and cells, rows, paragraphs and list
// items close what the reader closes for them (a cell what is open in its row,
// a paragraph the one before it, a list item the one it follows).

#include <string>
#include <string_view>

struct TNestingLimits {
    int Elements = 100;     // elements open at once
    int Tables = 3;         // tables open at once (inside one another)
    int ListItems = 1000;   // items of one list (each one costs what the list holds)
    int TableCells = 10000; // tables, rows and cells of the page
};

// The page with elements nested beyond the limits taken out. False, with `out`
// left as it was, when nothing is nested that deep. The 8-bit form reads each
// byte as a Latin-1 character (tags are ASCII in every code page pages use).
bool LimitHtmlNesting(std::string_view html, std::string& out, TNestingLimits limits = {});
bool LimitHtmlNesting(std::u16string_view html, std::u16string& out, TNestingLimits limits = {});

// The greatest depth of open elements and of open tables in the page, the most
// items of one list and the tables, rows and cells, read as above (for tests).
struct TNestingDepth {
    int Elements = 0;
    int Tables = 0;
    int ListItems = 0;
    int TableCells = 0; // of the whole page
};
TNestingDepth HtmlNestingDepth(std::string_view html);

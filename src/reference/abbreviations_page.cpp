/*
 * Builds the page as HTML lines, with books counted from 1 up to BookQty or MaxBooks, whichever is
 * smaller.
 */
#include "reference/abbreviations_page.h"

#include "module/bible.h"

#include <algorithm>

StringList AbbreviationsPage(const TBible& bible) {
    StringList lines{"<body>", "<h2>" + bible.BibleName + "</h2>"};
    for (int book = 1; book <= std::min(bible.BookQty, TBible::MaxBooks); ++book)
        lines.push_back("<b>" + bible.FullName[book] + ":</b> " + bible.ShortName[book] + "<br>");
    lines.push_back("<br><br><br>");
    return lines;
}

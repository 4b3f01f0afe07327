#pragma once

// The page source as Qt's HTML reader is given it: rewrites that leave the
// shown page as the page means it, and make it cheap to read.

#include <QString>

// Blank lines taken out and CR LF turned into LF (also inside <pre>): Qt's
// reader joins the text after a heading to the heading when blank lines stand
// between them, and so it does when the lines end in CR LF.
QString WithoutBlankLines(const QString& html);

// Pages open a named anchor at every verse and never close it. Qt nests each
// such anchor in the one before, and styling every element walks all the
// elements above it: reading a page of 176 verses costs several times what it
// should. A "</a>" is put in front of a named anchor where the one before is
// the innermost element still open, which Qt shows just the same.
QString WithNamedAnchorsClosed(const QString& html);

// Elements nested deeper than Qt lays out in good time taken out
// (LimitHtmlNesting): whatever a page holds, it is laid out at once.
QString WithNestingLimited(const QString& html);

// All of the above: what a page view hands to Qt.
QString DisplayHtml(const QString& html);

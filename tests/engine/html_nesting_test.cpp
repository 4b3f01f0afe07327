#include "text/html_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k)
        out += text;
    return out;
}

// `levels` tables, each in the cell of the one before, with a word in each cell.
std::string NestedTables(int levels) {
    std::string html = "<html><body>";
    for (int k = 0; k < levels; ++k)
        html += "<table border=1><tr><td>cell" + std::to_string(k) + " ";
    html += "inmost";
    html += Repeat("</td></tr></table>", levels);
    return html + "</body></html>";
}

// The page's text without its tags.
std::string Text(std::string_view html) {
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    return text;
}

std::string Limited(const std::string& html, TNestingLimits limits = {}) {
    std::string out;
    return LimitHtmlNesting(html, out, limits) ? out : html;
}

} // namespace

TEST(HtmlNesting, DeepTablesAndElementsAreFlattenedKeepingTheirText) {
    const TNestingLimits limits;
    struct {
        std::string what, html;
    } cases[] = {
        {"tables", NestedTables(22)},
        {"tables without end tags", "<table><tr><td>" + Repeat("<table><tr><td>x", 30)},
        {"cells without rows", Repeat("<table><td>a<table><tr><td>b", 20)},
        {"rows without tables", Repeat("<tr><td><tr>x<table><tr>", 40)},
        {"tables in upper case, spaced and quoted",
         Repeat("< TABLE ><TR><Td>x", 10) + Repeat("<\"table\"><tr><td>y", 10)},
        {"lists", Repeat("<ul><li>item ", 500) + Repeat("</li></ul>", 500)},
        {"lists without end tags", Repeat("<ol><li>item ", 500)},
        {"inline elements", Repeat("<b>", 5000) + "bold" + Repeat("</b>", 5000)},
        {"unknown elements", Repeat("<x-y>", 3000) + Repeat("<link>", 3000)},
        {"list items in bold", "<ul>" + Repeat("<li><b>x", 1000)},
        {"blocks", Repeat("<div><blockquote>", 1000)},
        {"a long list", "<ul>" + Repeat("<li>item ", 5000) + "</ul>"},
        {"many rows", "<table>" + Repeat("<tr><td>row</td></tr>", 6000) + "</table>"},
        {"many tables", Repeat("<table><tr><td>a<td>b</table>", 3000)},
        {"list items apart", "<ol>" + Repeat("<b><li>item</b>", 3000) + "</ol>"},
        {"values with slashes", Repeat("<span title=a/b class='c/d'>", 1000)},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(LimitHtmlNesting(c.html, out)) << c.what;
        const TNestingDepth before = HtmlNestingDepth(c.html);
        const TNestingDepth after = HtmlNestingDepth(out);
        EXPECT_TRUE(before.Elements > limits.Elements || before.Tables > limits.Tables ||
                    before.ListItems > limits.ListItems || before.TableCells > limits.TableCells)
            << c.what;
        EXPECT_LE(after.Elements, limits.Elements) << c.what;
        EXPECT_LE(after.Tables, limits.Tables) << c.what;
        EXPECT_LE(after.ListItems, limits.ListItems) << c.what;
        EXPECT_LE(after.TableCells, limits.TableCells) << c.what;
        // Only tags go: the text stays, apart from the spaces between cells.
        std::string text = Text(c.html), shown = Text(out);
        std::erase(text, ' ');
        std::erase(shown, ' ');
        EXPECT_EQ(shown, text) << c.what;
        // Flattening again changes nothing.
        std::string again;
        EXPECT_FALSE(LimitHtmlNesting(out, again)) << c.what;
    }

    // The cells of a table taken out follow each other, a row a line.
    const std::string flat =
        Limited("<table><tr><td>a<table><tr><td>b</td><td>c</td></tr><tr><td>d</td></tr>"
                "</table></td></tr></table>",
                {100, 1, 1000, 10000});
    EXPECT_EQ(flat, "<table><tr><td>a<br> b c<br> d</td></tr></table>");
}

TEST(HtmlNesting, WhatTheReaderClosesItselfIsNoNesting) {
    // Real pages leave paragraphs, list items, cells and rows open, and may
    // hold thousands; none of that nests.
    const std::string cases[] = {
        Repeat("<p>verse ", 5000),
        "<ul>" + Repeat("<li>item ", 1000) + "</ul>" + Repeat("<ol><li>a<li>b</ol>", 2000),
        "<table>" + Repeat("<tr><td>a<td>b<th>c", 2400) + "</table>",
        "<dl>" + Repeat("<dt>term<dd>meaning", 3000) + "</dl>",
        Repeat("<p><b>bold <i>italic ", 3000),
        Repeat("<span>closed</span><br><img src=x.png><hr><meta a=b>", 3000),
        Repeat("<a name=\"1\"/><span/>", 3000),
        Repeat("<!-- <table><table><table><table> -->", 3000),
        Repeat("<b>x</b></b></i>", 3000),
        NestedTables(3),
        "<html><head><title>t</title></head><body>" + Repeat("<div>x</div>", 3000) +
            "</body></html>",
    };
    for (const std::string& html : cases) {
        std::string out = "untouched";
        EXPECT_FALSE(LimitHtmlNesting(html, out)) << html.substr(0, 60);
        EXPECT_EQ(out, "untouched");
    }
    EXPECT_EQ(HtmlNestingDepth(NestedTables(3)).Tables, 3);
    EXPECT_EQ(HtmlNestingDepth(Repeat("<p><b>x", 100)).Elements, 2);
}

TEST(HtmlNesting, AnEntityInATagIsReadOnlyWhereTheReaderReadsOne) {
    // An '&' that starts no name nor number is a plain '&': the '>' after it
    // still ends the tag (and the "/>" is text, not the end of an empty tag).
    const std::string amp = Repeat("<b&>;/>x", 200);
    EXPECT_EQ(HtmlNestingDepth(amp).Elements, 200);
    std::string out, again;
    EXPECT_TRUE(LimitHtmlNesting(amp, out));
    EXPECT_LE(HtmlNestingDepth(out).Elements, 100);
    EXPECT_FALSE(LimitHtmlNesting(out, again));
    // Numbers are read as the reader reads them, hex digits after "0x" too.
    EXPECT_EQ(HtmlNestingDepth(Repeat("<t&#97;ble><t&#x0x61;ble><t&#X+61;ble>", 2)).Tables, 6);
    // The empty tag put after a tag cut short, where the next one is taken
    // out, forms no entity with what the '&' of the first one reads next.
    const TNestingLimits one{1, 3, 1000, 10000};
    const std::string cut = Limited("<b&<i>;</b&<u>", one);
    EXPECT_EQ(cut, "<b&<>;</b&<u>");
    EXPECT_FALSE(LimitHtmlNesting(cut, again, one));
}

TEST(HtmlNesting, AnchorsTooDeepStayAsEmptyAnchors) {
    const std::string html = Repeat("<font>", 99) + "<a name=\"v1\">one <a name=\"v2\">two" +
                             "</a></a>" + Repeat("</font>", 99);
    const std::string out = Limited(html);
    EXPECT_NE(out.find("<a name=\"v1\">one <a name=\"v2\"></a>two</a>"), std::string::npos)
        << out.substr(out.size() - 120);
    EXPECT_EQ(out.find("</a></a>"), std::string::npos);
    // The empty anchor is closed as soon as it opens.
    EXPECT_LE(HtmlNestingDepth(out).Elements, 101);
}

TEST(HtmlNesting, WideCharactersReadAsTheBytes) {
    const std::string bytes = NestedTables(10);
    const std::u16string wide(bytes.begin(), bytes.end());
    std::string out;
    std::u16string wideOut;
    ASSERT_TRUE(LimitHtmlNesting(bytes, out));
    ASSERT_TRUE(LimitHtmlNesting(wide, wideOut));
    EXPECT_EQ(wideOut, std::u16string(out.begin(), out.end()));
    // White space and letters outside ASCII that the reader takes as such.
    const std::u16string spaced =
        u"<\u00a0table>" + std::u16string(u"<\u2003TABLE>") + u"<table><table><tr><td>x";
    EXPECT_TRUE(LimitHtmlNesting(spaced, wideOut));
    std::u16string items;
    for (int k = 0; k < 200; ++k)
        items += u"<ul><l\u0130>x";
    EXPECT_TRUE(LimitHtmlNesting(items, wideOut));
}

TEST(HtmlNesting, ASingleQuoteReadsTheSameOnceTheTagAfterItIsGone) {
    // The reader ends "''" only with a character after the next one, and
    // that no quote: the tag taken out after "''>" leaves an empty tag, not
    // the end of the page or a quote, two places after the quote.
    const TNestingLimits one{1, 1, 1, 11};
    std::string again;
    for (const auto& [html, limited] :
         {std::pair<std::string, std::string>{"<\xfb<''><@", "<\xfb<''><>"},
          {"<b<''><i>'x", "<b<''><>'x"}}) {
        const std::string out = Limited(html, one);
        EXPECT_EQ(out, limited);
        EXPECT_FALSE(LimitHtmlNesting(out, again, one)) << out;
    }
}

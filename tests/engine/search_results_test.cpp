// The search page's result items and pages, built without a window.
#include "module/bible.h"
#include "module/search_results.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <tuple>
#include <vector>

namespace {

const std::string kKjv = LECTORIX_SOURCE_DIR "/library/kjv/lectorix.ini";

// A module with Strong's numbers and a font of its own; its verses are given
// to the item builder directly, as the search reports them.
struct ResultModule {
    // Declared before the Bible so that it is destroyed after it, as members go in reverse order.
    TempDir dir;
    TBible bible;
    // Both files must exist before the module is loaded. Expected items reflect this setup: the
    // "m" in their links is the folder, "Gn" is the first of the short names, and the font face is
    // the desired font.
    ResultModule() {
        dir.Write("m/lectorix.ini",
                  CrLf({"BibleName = Test", "BibleShortName = T", "ChapterSign = <h4>",
                        "VerseSign = <p>", "StrongNumbers = Y", "DesiredFontName = Fixture Serif",
                        "BookQty = 1", "PathName = a.htm", "FullName = Genesis",
                        "ShortName = Gn Gen", "ChapterQty = 1"}));
        dir.Write("m/a.htm", CrLf({"<h4>1</h4>", "<p>1 In the beginning"}));
        bible.LoadIniFile(dir.Path() + "m/lectorix.ini");
    }
};

const char* const kLight =
    "<p>3 And God 430 said 559, Let there be light 216: and there was light 216.";
const char* const kGodliness = "<p>3 God is the giver of godliness; godly men praise God's name";

} // namespace

TEST(SearchResults, AnItemShowsTheVerseTextWithTheQueryMarked) {
    // Options: c case matters, p the query is a phrase, s Strong's numbers
    // shown, w whole words.
    struct Case {
        const char* text;
        const char* query;
        const char* options;
        const char* shown;
    };
    const Case cases[] = {
        // Markup, the verse number and Strong's numbers go.
        {kLight, "light", "w",
         "And God said, Let there be <*>light</*>: and there was <*>light</*>."},
        {kGodliness, "god", "w",
         "<*>God</*> is the giver of godliness; godly men praise <*>God</*>'s name"},
        {kGodliness, "god", "",
         "<*>God</*> is the giver of <*>god</*>liness; <*>god</*>ly men praise <*>God</*>'s name"},
        {kGodliness, "god", "cw", "God is the giver of godliness; godly men praise God's name"},
        // Kept, they follow the words' punctuation.
        {kLight, "light", "sw",
         "And God 430 said, 559 Let there be <*>light</*>: 216 and there was <*>light</*>. 216"},
        {kLight, "430", "sw",
         "And God <*>430</*> said, 559 Let there be light: 216 and there was light. 216"},
        {kLight, "be light", "pw", "And God said, Let there <*>be light</*>: and there was light."},
        // A word marked is not marked again inside.
        {kGodliness, "God od", "w",
         "<*>God</*> is the giver of godliness; godly men praise <*>God</*>'s name"},
        // Going, the numbers leave character references whole.
        {"<p>3 Light 216 &#8212; day 3117", "day", "w", "Light &#8212; <*>day</*>"},
        // The verse number is no word whose numbers follow its punctuation.
        {"<p>3 216, and there was light", "light", "sw", "216, and there was <*>light</*>"},
    };
    ResultModule module;
    for (const Case& c : cases) {
        const std::string_view options = c.options;
        TVerseItemStyle style;
        style.Words = WordsToMark(c.query, options.find('p') != std::string_view::npos);
        style.CaseSensitive = options.find('c') != std::string_view::npos;
        style.ShowStrongNumbers = options.find('s') != std::string_view::npos;
        style.WholeWords = options.find('w') != std::string_view::npos;
        EXPECT_EQ(SearchResultItem(module.bible, 1, 1, 3, c.text, style),
                  std::string("<a href=\"go m 1 1 3 0\">Gn1:3</a> <font face=\"Fixture Serif\">") +
                      c.shown + "</font><br>")
            << c.query << " / " << c.options;
    }
}

TEST(SearchResults, ACutItemEndsBeforeAnUnfinishedTagAndLinksTheRest) {
    ResultModule module;
    TVerseItemStyle style;
    style.Words = {"light"};
    style.Cut = true;
    // The length counts the raw text, with the tag, the verse number and the Strong's number.
    // Those 27 characters end inside a tag, so "<i" is dropped, and the space before it goes too:
    // the item ends at "the".
    style.CutLength = 27; // "<p>4 And God 430 saw the <i"
    const std::string text = "<p>4 And God 430 saw the <i>light</i>, that it was good";
    EXPECT_EQ(SearchResultItem(module.bible, 1, 1, 4, text, style),
              "<a href=\"go m 1 1 4 0\">Gn1:4</a> <font face=\"Fixture Serif\">And God saw "
              "the</font><a href=\"go m 1 1 4 0\">...</a><br>");
    style.CutLength = static_cast<int>(text.size()); // not longer than the cut: whole
    EXPECT_EQ(SearchResultItem(module.bible, 1, 1, 4, text, style),
              "<a href=\"go m 1 1 4 0\">Gn1:4</a> <font face=\"Fixture Serif\">And God saw the "
              "<*>light</*>, that it was good</font><br>");
}

// Words made of the markers' characters find only the verse's own text: the
// markers of the words before them are not searched again.
TEST(SearchResults, WordsAreNotFoundInTheMarksOfTheWordsBefore) {
    ResultModule module;
    TVerseItemStyle style;
    style.WholeWords = false;
    // Marking "<" puts all four of these characters into the text around it. The expected item has
    // a single mark, around the verse's own sign.
    style.Words = {"<", "*", ">", "/"};
    EXPECT_EQ(SearchResultItem(module.bible, 1, 1, 2, "<p>2 x < y", style),
              "<a href=\"go m 1 1 2 0\">Gn1:2</a> <font face=\"Fixture Serif\">x <*><</*> "
              "y</font><br>");

    style.Words = StringList(12, "<"); // each used to triple the text
    const std::string item = SearchResultItem(module.bible, 1, 1, 2, "<p>2 a < b < c", style);
    size_t marks = 0;
    for (size_t p = item.find("<*>"); p != std::string::npos; p = item.find("<*>", p + 1))
        ++marks;
    // Twelve equal words times two signs in the verse make 24 marks. Each adds seven characters,
    // 168 in all, so the item stays under 300; growth that multiplied with each word would break
    // that limit.
    EXPECT_EQ(marks, 24u);
    EXPECT_LT(item.size(), 300u);
}

TEST(SearchResults, PagesNumberTheItemsAndLinkEveryOtherPage) {
    StringList items;
    // Item 101 carries the marker because it is the first on the third page, where the marker has
    // to become a font colour.
    for (int i = 1; i <= 120; ++i)
        items.push_back("item " + std::to_string(i) + (i == 101 ? " <*>marked</*>" : ""));
    TResultPageStyle style;
    // These characters have a meaning in HTML, so the heading must show them escaped.
    style.Query = "a<b>&c";
    style.FontName = "Fixture Serif";
    style.SelTextColor = "#00AA00";

    // The count in the heading is that of all items, not of those on the page.
    StringList expected{
        "<b>\"<font face=\"Fixture Serif\">a&lt;b&gt;&amp;c</font>\"</b> (120) <p>"};
    // Numbers follow the position in the whole list: page 3 of 50 starts at 2 * 50 + 1 = 101 and
    // stops at 120, the last item.
    for (int i = 101; i <= 120; ++i)
        expected.push_back("<font size=-1>" + std::to_string(i) + ".</font> item " +
                           std::to_string(i) +
                           (i == 101 ? " <font color=#00AA00>marked</font>" : ""));
    // The page being shown is plain text, and the others link to their page number.
    expected.push_back("<a name=\"endofsearchresults\"><p><a href=\"1\">1-50</a> <a "
                       "href=\"2\">51-100</a> 101-120 <br><p>");
    EXPECT_EQ(ResultPageLines(items, 3, 50, style), expected);

    const StringList all = ResultPageLines(items, 1, 50000, style);
    // A heading, 120 items and a footer make 122 lines. A page size above the item count gives one
    // page and no links.
    ASSERT_EQ(all.size(), 122u);
    EXPECT_EQ(all.back(), "<a name=\"endofsearchresults\"><p>1-120 <br><p>");

    // Without items the heading and footer remain, but no page range. The parentheses around the
    // expected list keep the macro from splitting it at its commas.
    EXPECT_EQ(ResultPageLines({}, 1, 50, style),
              (StringList{"<b>\"<font face=\"Fixture Serif\">a&lt;b&gt;&amp;c</font>\"</b> (0) <p>",
                          "<a name=\"endofsearchresults\"><p><br><p>"}));
}

TEST(SearchResults, APageExistsWhenItHoldsAnItem) {
    struct Case {
        size_t count;
        int page, size;
        bool exists;
    };
    // A page exists when it is at least 1 and the pages before it do not use up the items: 120
    // items leave 20 for page 3, while 100 leave none. The last two rows show that a size of 0
    // works as 50, since 51 items reach page 2 and 50 do not.
    const Case cases[] = {{0, 1, 50, false},   {1, 1, 50, true},    {120, 3, 50, true},
                          {120, 4, 50, false}, {100, 3, 50, false}, {5, 0, 50, false},
                          {5, -1, 50, false},  {51, 2, 0, true},    {50, 2, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ResultPageExists(c.count, c.page, c.size), c.exists)
            << c.count << " items, page " << c.page << " of " << c.size;
}

// Every verse of the King James Version with the word "god" is listed with it
// marked, and only where it stands as a word ("godliness", "Godhead" stay).
TEST(SearchResults, WholeWordHitsOfTheKingJamesVersionAreMarkedAsWords) {
    TBible bible;
    bible.LoadIniFile(kKjv);
    TVerseItemStyle style;
    style.Words = {"god"};
    StringList items;
    // Items are built inside the callback, straight from the verse text the search hands over, so
    // search and marking are tested together. Hits in chapter 0 are left out.
    bible.OnVerseFound = [&](TBible& b, int, int book, int chapter, int verse, std::string_view s) {
        if (chapter != 0)
            items.push_back(SearchResultItem(b, book, chapter, verse, s, style));
    };
    TBookSet books;
    for (int b = 0; b < bible.BookQty; ++b)
        books.set(b);
    bible.Search("god", sfAllWords | sfAnyOrder | sfIgnoreCase, books);
    // Guards the loop below, which would pass without checking anything if the search found
    // nothing.
    ASSERT_GT(items.size(), 3000u);

    // The cast matters because isalpha is undefined for negative values, which a byte above 127
    // can have as a plain char.
    auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    size_t inOtherWords = 0;
    for (const std::string& item : items) {
        // A hit without a mark would mean that the search and the item builder disagree on what a
        // word is.
        EXPECT_NE(item.find("<*>"), std::string::npos) << item;
        for (size_t p = item.find("<*>"); p != std::string::npos; p = item.find("<*>", p + 3)) {
            const size_t end = item.find("</*>", p);
            ASSERT_NE(end, std::string::npos) << item;
            // The link and the font tag come before the verse text, so a mark is not at position 0
            // and p - 1 is a valid index.
            EXPECT_FALSE(isLetter(item[p - 1])) << item;
            // The closing marker is four characters long, so end + 4 is the character right after
            // the marked word. An apostrophe there is accepted, as in "God's".
            EXPECT_FALSE(isLetter(item[end + 4])) << item;
        }
        if (item.find("godliness") != std::string::npos ||
            item.find("Godhead") != std::string::npos)
            ++inOtherWords;
    }
    EXPECT_GT(inOtherWords, 0u); // the check above saw such words
}

// A hit in a partial module's chapter (tests/data/partial: John 3 holds verses
// 16 and 17) is named by the number the verse shows and links its position.
TEST(SearchResults, AVerseOfAPartialChapterIsNamedByItsNumber) {
    TBible partial;
    partial.LoadIniFile(std::string(LECTORIX_SOURCE_DIR) + "/tests/data/partial/lectorix.ini");
    const std::string item =
        SearchResultItem(partial, 1, 3, 2, "<p>17 " + Cp1251("Ибо не послал"), TVerseItemStyle{});
    EXPECT_TRUE(item.starts_with("<a href=\"go partial 1 3 2 0\">" + Cp1251("Ин.3:17") + "</a>"))
        << item;
    // Also where Strong's numbers go: the verse number is not one of them.
    ResultModule strong;
    const std::string withStrong =
        SearchResultItem(strong.bible, 1, 1, 2, "<p>16 For God 2316 so loved", TVerseItemStyle{});
    EXPECT_TRUE(withStrong.starts_with("<a href=\"go m 1 1 2 0\">Gn1:16</a>")) << withStrong;
}

// The hits of a search kept as found give the items SearchResultItem makes of
// each, also once the module they came from is closed; the page of them is the
// page of those items.
TEST(SearchResults, HitsKeptAsFoundGiveTheItemsOfTheirVerses) {
    struct Hit {
        int book, chapter, verse;
        const char* text;
    };
    const Hit hits[] = {{1, 1, 3, kLight},
                        {1, 1, 4, kGodliness},
                        {1, 2, 0, "<p>16 God 2316 so loved the light"},
                        {1, 1, 5, "<p>5 And God called the light 216 Day"}};
    TVerseItemStyle style;
    style.Words = WordsToMark("light god", false);
    style.Cut = true;
    style.CutLength = 40;
    StringList expected;
    auto list = [&] {
        ResultModule module;
        auto kept = std::make_unique<TVerseHits>(module.bible, style);
        for (const Hit& hit : hits) {
            kept->Add(hit.book, hit.chapter, hit.verse, hit.text);
            expected.push_back(
                SearchResultItem(module.bible, hit.book, hit.chapter, hit.verse, hit.text, style));
        }
        return kept;
    }();
    ASSERT_EQ(list->Count(), std::size(hits));
    for (size_t i = 0; i < std::size(hits); ++i)
        EXPECT_EQ(list->Item(i), expected[i]) << hits[i].text;
    EXPECT_EQ(expected[2].substr(0, 38), "<a href=\"go m 1 2 0 0\">Gn2:16</a> <fon");

    TResultPageStyle page;
    page.Query = "light god";
    for (int n : {1, 2, 3})
        EXPECT_EQ(ResultPageLines(*list, n, 3, page), ResultPageLines(expected, n, 3, page)) << n;
}

// An item names its verse as the module does (chapter zero modules number
// their chapters from 0).
TEST(SearchResults, TheReferenceOfAnItemIsTheModulesShortReference) {
    ResultModule module;
    for (bool zero : {false, true}) {
        module.bible.ChapterZero = zero;
        const TVerseItemSource source(module.bible);
        for (const auto& [book, chapter, verse] :
             std::vector<std::tuple<int, int, int>>{{1, 1, 1}, {1, 2, 0}, {1, 1, 176}, {0, 3, 2}})
            EXPECT_EQ(source.Reference(book, chapter, verse),
                      module.bible.ShortPassageText(book, chapter, verse, verse))
                << zero << " " << book << " " << chapter << ":" << verse;
    }
}

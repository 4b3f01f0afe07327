// The verses of the reading pane's context menu and the captions that name them.
#include "text/menu_verses.h"

#include <gtest/gtest.h>

#include <climits>

TEST(MenuVerses, TheVerseIsTheOneOfTheLastAnchorAtOrBeforeThePosition) {
    // Verses 1, 2, 3 begin at display positions 10, 40 and 90.
    const std::vector<int> anchors{10, 40, 90};
    const struct {
        int position, verse;
    } cases[] = {{1, 1}, {9, 1}, {10, 1}, {39, 1}, {40, 2}, {89, 2}, {90, 3}, {5000, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(VerseAtDisplayPosition(anchors, 1, c.position), c.verse) << c.position;
}

TEST(MenuVerses, APageOfLaterVersesCountsFromItsFirst) {
    // A page from verse 5 on: its heading is read as the verse before it.
    EXPECT_EQ(VerseAtDisplayPosition({20, 50}, 5, 3), 4);
    EXPECT_EQ(VerseAtDisplayPosition({20, 50}, 5, 60), 6);
    EXPECT_EQ(VerseAtDisplayPosition({}, 5, 60), 4);
    EXPECT_EQ(VerseAtDisplayPosition({}, 1, 60), 1);
    EXPECT_EQ(VerseAtDisplayPosition({1}, INT_MAX, 60), INT_MAX);
}

TEST(MenuVerses, ASelectionGivesItsVersesInOrder) {
    EXPECT_EQ(SelectionVerses(3, 5).First, 3);
    EXPECT_EQ(SelectionVerses(3, 5).Last, 5);
    // A caret with no selection: the end read two characters back can fall
    // into the verse before.
    EXPECT_EQ(SelectionVerses(4, 3).First, 3);
    EXPECT_EQ(SelectionVerses(4, 3).Last, 4);
}

TEST(MenuVerses, CaptionsKeepTheirLeadingWordsAndOnePassage) {
    // One blank between the words and the passage: the caption titles the
    // bookmark and note dialogs.
    EXPECT_EQ(PassageCaption("Copy passage", 1, "Genesis 1:3-5"), "Copy \"Genesis 1:3-5\"");
    EXPECT_EQ(PassageCaption("Add bookmark", 2, "Genesis 1:3"), "Add bookmark \"Genesis 1:3\"");
    // Opened again: the earlier passage goes, whatever the number of words.
    const std::string once = PassageCaption("Add bookmark", 2, "Genesis 1:3");
    EXPECT_EQ(PassageCaption(once, 2, "John 3:16"), "Add bookmark \"John 3:16\"");
    const std::string oneWord = PassageCaption("Bookmark", 2, "Genesis 1:3");
    EXPECT_EQ(oneWord, "Bookmark \"Genesis 1:3\"");
    EXPECT_EQ(PassageCaption(oneWord, 2, "John 3:16"), "Bookmark \"John 3:16\"");
    EXPECT_EQ(CaptionWords(PassageCaption("Copy passage", 1, "Gen 1:1"), 1), "Copy");
    EXPECT_EQ(PassageCaption("", 1, "Gen 1:1"), "\"Gen 1:1\"");
}

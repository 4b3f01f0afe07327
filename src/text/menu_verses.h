#pragma once

// The verses the reading pane's context menu acts on, and the captions of its
// items that name them. Positions here are display positions: the characters
// the pane shows, counted from 1.

#include <string>
#include <string_view>
#include <vector>

// The verse at a display position of a chapter page whose verse anchors stand
// at `anchors` (the anchor of verse `first` + i at anchors[i]): the verse of
// the last anchor at or before the position. Before the first anchor it is the
// verse before `first`, never below 1, as VerseAtPosition reads the page source.
int VerseAtDisplayPosition(const std::vector<int>& anchors, int first, int position);

struct TVerseRange {
    int First = 1;
    int Last = 1;
};

// The verses touched by a selection, from the verses at its two ends in either order.
TVerseRange SelectionVerses(int atStart, int atEnd);

// A menu item's caption naming a passage: the first `words` words of the item's
// caption, a blank, and the passage in double quotes. A passage the caption
// named before is dropped first, so the caption never grows, whatever the
// number of words it has.
std::string PassageCaption(std::string_view caption, int words, std::string_view passage);

// The caption without the passage that PassageCaption added.
std::string CaptionWords(std::string_view caption, int words);

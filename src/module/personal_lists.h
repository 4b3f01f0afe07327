#pragma once

// The rules of the user's lists: bookmarks (a command with a display text per
// place), memos (one line of text per verse of a module, kept sorted) and what
// is selected after an entry of a list is removed.

#include "text/files.h"

#include <string>
#include <string_view>

class TBible;

// A note as one line: every line break (CR LF, LF or CR) becomes a space, so
// that an entry never spans two lines of its file.
std::string OneLine(std::string_view text);

// The bookmark of verse `verse` of the chapter the module shows:
// "go <path> <book> <chapter> <verse> 0 $$$<display>", the display text being the
// module's short name, the short passage (with the number the page shows for
// the verse) and the note made one line.
std::string BookmarkEntry(const TBible& bible, int verse, std::string_view note);

// The key of a verse's memo: short name, short passage of that verse, " $$$";
// `verse` is the verse's number as the page shows it (TBible::VerseNumber).
std::string MemoKey(const TBible& bible, int book, int chapter, int verse);

// The memo text of `key` in the sorted list (the trimmed text after "$$$"), and
// whether there is one.
bool FindMemo(const StringList& memos, std::string_view key, std::string& text);

// Gives `key` the memo `text` (made one line): the old memo of the key goes,
// and a text that is blank after trimming leaves the verse without a memo. The
// list stays sorted by byte order, which the memo lookup relies on.
void SetMemo(StringList& memos, std::string_view key, std::string_view text);

// What a list shows for an entry of the history or the bookmarks, as UTF-8:
// the text after its "$$$" read as a stored note in `codePage` (that of the
// entry's module); a text of more than `maxBytes` bytes is cut before markup
// and, in UTF-8, before a character it would split, then ends in "...".
std::string ListEntryText(std::string_view entry, int codePage, size_t maxBytes = 500);

// The row to select after removing row `removed` from a list that now holds
// `count` entries: the entry that took its place, or the new last one; -1 when
// the list is empty.
int RowAfterRemoval(int removed, int count);

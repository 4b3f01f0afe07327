/*
 * Makes and looks up the one-line entries of the user's lists, in which "$$$" parts what the
 * program reads from what the user sees. A memo is found by its beginning, so MemoKey has to build
 * the same key for storing and for finding, and SetMemo has to keep the sorted order that FindMemo
 * searches by. The functions keep no state of their own; the caller holds the lists.
 */
#include "module/personal_lists.h"

#include "module/bible.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/markup_text.h"
#include "text/string_procs.h"

#include <algorithm>

std::string OneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line += ' ';
            // The LF of a CR LF pair is skipped, so "a\r\nb" gives one space, while two separate
            // breaks give two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    return line;
}

std::string BookmarkEntry(const TBible& bible, int verse, std::string_view note) {
    const std::string display =
        bible.BibleShortName + " " + bible.ShortVersesText(verse, verse) + " " + OneLine(note);
    return Format("go %s %d %d %d %d $$$", bible.ShortPath.c_str(), bible.CurrentBook,
                  bible.CurrentChapter, verse, 0) +
           display;
}

// The closing " $$$" is part of the key, so a search for verse 1 does not also hit verse 16, whose
// key begins with the same characters.
std::string MemoKey(const TBible& bible, int book, int chapter, int verse) {
    return bible.BibleShortName + " " + bible.ShortPassageText(book, chapter, verse, verse) +
           " $$$";
}

bool FindMemo(const StringList& memos, std::string_view key, std::string& text) {
    const int index = FindByPrefix(memos, key);
    if (index < 0)
        return false;
    text = TextAfterSeparator(memos[static_cast<size_t>(index)]);
    return true;
}

// `key` and `text` must not point into `memos`: entries are erased before either is copied.
void SetMemo(StringList& memos, std::string_view key, std::string_view text) {
    // A damaged file may hold a key twice: none of its memos survives.
    for (int index = FindByPrefix(memos, key); index >= 0; index = FindByPrefix(memos, key))
        memos.erase(memos.begin() + index);
    const std::string line = OneLine(text);
    if (Trim(line).empty())
        return;
    std::string entry = std::string(key) + line;
    const auto place = std::lower_bound(memos.begin(), memos.end(), entry);
    if (place == memos.end() || *place != entry)
        memos.insert(place, std::move(entry));
}

std::string ListEntryText(std::string_view entry, int codePage, size_t maxBytes) {
    std::string shown = TextAfterSeparator(entry);
    if (shown.size() > maxBytes) {
        std::string cut = CutBeforeMarkup(shown, maxBytes);
        if (codePage == kUtf8CodePage) {
            // The last character's lead byte: a sequence it begins that
            // goes on beyond the cut leaves with it.
            size_t lead = cut.size();
            // Steps back over at most three continuation bytes, the most that a UTF-8 character
            // has after its lead byte.
            while (lead > 0 && cut.size() - lead < 3 &&
                   (static_cast<unsigned char>(cut[lead - 1]) & 0xC0) == 0x80)
                --lead;
            if (lead > 0) {
                --lead;
                char32_t code = 0;
                // The length is read from the uncut text at the same offset. With a limit of 500
                // and a three-byte character starting at offset 499, 499 + 3 exceeds 500, so the
                // cut shrinks to 499 bytes.
                const size_t length = Utf8SequenceLength(shown, lead, code);
                if (length > 0 && lead + length > cut.size())
                    cut.resize(lead);
            }
        }
        // The dots are added on top of the limit, which counts bytes as stored, before the
        // conversion to UTF-8.
        shown = cut + "...";
    }
    return StoredNoteToUtf8(shown, codePage);
}

int RowAfterRemoval(int removed, int count) {
    if (count <= 0)
        return -1;
    // With 5 entries left, removing row 2 selects row 2, and removing row 5, the former last,
    // selects row 4.
    return std::clamp(removed, 0, count - 1);
}

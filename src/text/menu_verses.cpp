/*
 * Finds which verses a position or a selection covers, and builds menu captions that name a
 * passage, cutting an old passage off before a new one is put on.
 */
#include "text/menu_verses.h"

#include "text/string_procs.h"

#include <algorithm>
#include <climits>

namespace {

// What PassageCaption puts between the words and the passage.
constexpr std::string_view kPassageMark = " \"";

} // namespace

int VerseAtDisplayPosition(const std::vector<int>& anchors, int first, int position) {
    long long verse = first;
    // Counting stops at the first anchor past the position, so anchors must rise; a negative one
    // ends the count too. With first 1, anchors 1, 40, 90 and position 50 the result is 1 + 2 - 1
    // = 2.
    for (const int anchor : anchors) {
        if (anchor < 0 || anchor > position)
            break;
        ++verse;
    }
    return static_cast<int>(std::clamp<long long>(verse - 1, 1, INT_MAX));
}

TVerseRange SelectionVerses(int atStart, int atEnd) {
    return {std::min(atStart, atEnd), std::max(atStart, atEnd)};
}

std::string CaptionWords(std::string_view caption, int words) {
    const size_t mark = caption.find(kPassageMark);
    std::string rest(caption.substr(0, mark));
    std::string result, word;
    for (int i = 0; i < words; ++i) {
        CutFirstWord(rest, word);
        if (word.empty())
            break;
        if (!result.empty())
            result += ' ';
        result += word;
    }
    return result;
}

std::string PassageCaption(std::string_view caption, int words, std::string_view passage) {
    const std::string leading = CaptionWords(caption, words);
    return (leading.empty() ? std::string("\"") : leading + std::string(kPassageMark)) +
           std::string(passage) + "\"";
}

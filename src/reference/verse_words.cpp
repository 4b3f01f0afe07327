/*
 * Cuts the leading number first, so that it can be handed back before Strong's numbers are
 * deleted.
 */
#include "reference/verse_words.h"

#include "text/string_procs.h"

std::string VerseWords(std::string line, bool withoutStrong, std::string* number) {
    std::string leading;
    CutLeadingNumber(line, leading);
    if (number)
        *number = std::move(leading);
    return withoutStrong ? DeleteStrongNumbers(line) : line;
}

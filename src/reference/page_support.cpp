/*
 * Strips a verse line down to its words, and turns a chapter read that throws EngineError into a
 * false result; other exceptions still reach the caller.
 */
#include "reference/page_support.h"

#include "module/bible.h"
#include "text/errors.h"
#include "text/string_procs.h"

std::string VerseWords(std::string line, bool withoutStrong, std::string* number) {
    std::string leading;
    CutLeadingNumber(line, leading);
    if (number)
        *number = std::move(leading);
    return withoutStrong ? DeleteStrongNumbers(line) : line;
}

bool TryOpenChapter(TBible& bible, int book, int chapter) {
    try {
        bible.OpenChapter(book, chapter);
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

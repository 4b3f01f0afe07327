/*
 * Turns an EngineError from opening a chapter into false; other exceptions pass through.
 */
#include "reference/page_support.h"

#include "module/bible.h"
#include "text/errors.h"

bool TryOpenChapter(TBible& bible, int book, int chapter) {
    try {
        bible.OpenChapter(book, chapter);
        return true;
    } catch (const EngineError&) {
        return false;
    }
}

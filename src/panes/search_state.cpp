/*
 * Turns the search page's check boxes into option bits, and resets the shared state for a new
 * result list.
 */
#include "panes/search_state.h"

#include "module/bible.h"

#include <QCheckBox>

std::uint8_t SearchOptionsFrom(const TSearchWidgets& widgets) {
    unsigned options = 0;
    // Four boxes work inverted: clearing CBParts, CBAll, CBPhrase or CBCase sets a bit, ticking it
    // sets none.
    if (!widgets.CBParts->isChecked())
        options |= sfPartsOfWords;
    if (!widgets.CBAll->isChecked())
        options |= sfAllWords;
    if (!widgets.CBPhrase->isChecked())
        options |= sfAnyOrder;
    if (!widgets.CBCase->isChecked())
        options |= sfIgnoreCase;
    if (widgets.CBAccents->isChecked())
        options |= sfIgnoreAccents;
    if (widgets.CBExactPhrase->isChecked()) // a phrase is always matched as whole words
        options = (options | sfExactPhrase) & ~static_cast<unsigned>(sfPartsOfWords);
    return static_cast<std::uint8_t>(options);
}

void TSearchState::BeginResults(const std::string& query, const std::string& font, int codePage) {
    // Assigning destroys the previous list, so pointers into it dangle from here on.
    Results = std::make_unique<TItemList>();
    ResultQuery = query;
    ResultFont = font;
    ResultCodePage = codePage;
    ResultPage = 0;
    StopRequested = false;
}

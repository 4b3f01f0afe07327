/*
 * Keeps the form's reference; Connect makes no connections.
 */
#include "app/page_search.h"

#include "app/main_form.h"

TPageSearch::TPageSearch(TMainForm& form) : form_(form) {}

void TPageSearch::Connect() {}

#include "app/search_pane.h"

#include "app/main_form.h"

TSearchPane::TSearchPane(TMainForm& form) : form_(form) {}

void TSearchPane::Connect() {}

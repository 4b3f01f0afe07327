#pragma once

// The dictionary side of the search page: when the page is set to search the
// dictionaries, the find button runs this search over the dictionaries chosen
// in the range list. Its results go into the search page's result list and are
// paged by it; each opens its word in the dictionary page.

#include "panes/search_state.h"

#include <QElapsedTimer>
#include <QObject>

class TStudyHost;

class TDictSearchPane : public QObject {
    Q_OBJECT

public:
    TDictSearchPane(TStudyHost& host, const TSearchWidgets& widgets, TSearchState& state);

    // Searches with the query and options of the page into the shared results;
    // returns when the scan is complete or stopped. Window events are
    // processed while it runs, so the search can be stopped.
    void Run();

private:
    void ShowProgress(int found, int dictionary);

    TStudyHost& host_;
    TSearchWidgets ui_;
    TSearchState& state_;
    QElapsedTimer sinceEvents_;
};

#pragma once

// The dictionary side of the search page: when the page is set to search the
// dictionaries, the find button runs this search over the dictionaries chosen
// in the range list. Its results go into the search page's result list and are
// paged by it; each opens its word in the dictionary page.

#include <QElapsedTimer>
#include <QObject>

class TMainForm;

class TDictSearchPane : public QObject {
    Q_OBJECT

public:
    explicit TDictSearchPane(TMainForm& form);

    // Searches with the query and options of the page; returns when the scan
    // is complete or stopped, after showing the first result page. Window
    // events are processed while it runs, so the search can be stopped.
    void Run();

private:
    void ShowProgress(int found, int dictionary, bool always);

    TMainForm& form_;
    QElapsedTimer sinceEvents_;
};

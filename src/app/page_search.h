#pragma once

// The search bar of the reading pane: finds a text in the page's HTML source,
// forwards and backwards, and selects each match in the pane.

#include <QObject>

class TMainForm;

class TPageSearch : public QObject {
    Q_OBJECT

public:
    explicit TPageSearch(TMainForm& form);

    // Connects the search bar's controls and the action that shows it.
    void Connect();

private:
    TMainForm& form_;
};

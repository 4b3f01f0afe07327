#pragma once

// The search page of the study pane: the query with its options and range, the
// module search through the engine's events, and the paged result list.

#include "text/files.h"

#include <QObject>

#include <cstdint>
#include <string>

class TMainForm;

class TSearchPane : public QObject {
    Q_OBJECT

public:
    explicit TSearchPane(TMainForm& form);

    // Connects the page's controls and the engine's search events.
    void Connect();

private:
    TMainForm& form_;
};

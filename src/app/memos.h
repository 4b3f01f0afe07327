#pragma once

// The memos of verses: one line of text per verse of a module, written with the
// reading pane's context menu and shown under their verses in chapter pages
// while memos are shown.

#include <QObject>

class TMainForm;

class TMemos : public QObject {
    Q_OBJECT

public:
    explicit TMemos(TMainForm& form);

    void Connect();

    // Adds, changes or (with an emptied text) removes the memo of the verse
    // under the pointer, then shows the page with memos.
    void miAddMemoClick();
    // Shows or hides memos in chapter pages.
    void miMemosToggleClick();

private:
    void ShowState();

    TMainForm& form_;
};

#pragma once

// The history and bookmark lists of the passage page: adding a bookmark with
// its note, going to an entry, deleting one entry or all of them.

#include <QObject>

class QListWidget;
class TMainForm;

class TBookmarks : public QObject {
    Q_OBJECT

public:
    explicit TBookmarks(TMainForm& form);

    void Connect();

    void miAddBookmarkClick();
    void BookmarksLBClick();
    void BookmarksLBDblClick();
    // Delete (one entry) or, with `all`, Shift+Delete (every entry), each after
    // asking.
    void DeleteBookmarks(bool all);
    void BookmarksPopupMenuPopup();

    void HistoryLBDblClick();
    void DeleteHistory(bool all);
    void HistoryPopupMenuPopup();

protected:
    bool eventFilter(class QObject* watched, class QEvent* event) override;

private:
    bool Confirm(const char* textKey);

    TMainForm& form_;
};

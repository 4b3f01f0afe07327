#pragma once

// The history and bookmark lists of the passage page: adding a bookmark with
// its note, going to an entry, deleting one entry or all of them.

#include "text/files.h"

#include <QObject>

#include <functional>
#include <optional>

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
    // The note under the list keeps three lines of its font whatever it holds:
    // a long note would push the book list up under the pointer.
    void FitNoteLabel();
    bool Confirm(const char* textKey);
    // Removes, after asking with the text `allKey` or `oneKey`, every one of
    // the `count` entries that `list` shows or the selected one, by `remove`
    // (given the row, -1 for all; it takes the entry out of the list too); the
    // row selected after (-1: none), or nothing when nothing was removed.
    std::optional<int> RemoveEntries(QListWidget* list, size_t count,
                                     const std::function<void(int row)>& remove, bool all,
                                     const char* allKey, const char* oneKey);

    TMainForm& form_;
};

/*
 * Lets the user add, show, open and delete the entries of two lists whose data the main form owns.
 * Row i of a list widget stands for entry i of BookmarkList or History, so a row taken from the
 * widget indexes the data directly, and both must change together. Connect ties menus, clicks and
 * a mouse filter to the handlers. Both kinds of deletion go through RemoveEntries, which asks,
 * removes by a callback and reports the next row; the callers then save and refresh what depends
 * on the selection.
 */
#include "app/bookmarks.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "dialogs/input.h"
#include "i18n/translate_form_qt.h"
#include "module/personal_lists.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "text/markup_text.h"
#include "text/string_procs.h"
#include "text/verse_text.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

TBookmarks::TBookmarks(TMainForm& form) : form_(form) {}

// Call once, when the form's widgets exist: a second call would double every connection, and a
// delete command would then ask twice.
void TBookmarks::Connect() {
    TMainFormUi& ui = form_.Ui();
    connect(ui.miAddBookmark, &QAction::triggered, this, &TBookmarks::miAddBookmarkClick);
    connect(ui.BookmarksLB, &QListWidget::itemClicked, this, &TBookmarks::BookmarksLBClick);
    // Covers moves by keyboard or code; itemClicked above covers a click on the row that is
    // already current, which changes no row.
    connect(ui.BookmarksLB, &QListWidget::currentRowChanged, this, &TBookmarks::BookmarksLBClick);
    connect(ui.BookmarksLB, &QListWidget::itemDoubleClicked, this,
            &TBookmarks::BookmarksLBDblClick);
    // The lambda fixes the argument: connected directly, triggered(bool) would pass the action's
    // checked state as `all`.
    connect(ui.miDeleteBookmark, &QAction::triggered, this, [this] { DeleteBookmarks(false); });
    connect(ui.miDeleteAllBookmarks, &QAction::triggered, this, [this] { DeleteBookmarks(true); });
    connect(ui.BookmarksPopupMenu, &QMenu::aboutToShow, this, &TBookmarks::BookmarksPopupMenuPopup);
    connect(ui.HistoryLB, &QListWidget::itemDoubleClicked, this, &TBookmarks::HistoryLBDblClick);
    connect(ui.miDeleteHistoryItem, &QAction::triggered, this, [this] { DeleteHistory(false); });
    connect(ui.miClearHistory, &QAction::triggered, this, [this] { DeleteHistory(true); });
    connect(ui.HistoryPopupMenu, &QMenu::aboutToShow, this, &TBookmarks::HistoryPopupMenuPopup);
    ui.miEditBookmark->setVisible(false);
    // The viewport, not the list itself, receives the mouse presses of an item view.
    for (QListWidget* list : {ui.BookmarksLB, ui.HistoryLB})
        list->viewport()->installEventFilter(this);
    ui.BookmarkLabel->installEventFilter(this);
    FitNoteLabel();
}

void TBookmarks::FitNoteLabel() {
    QLabel* label = form_.Ui().BookmarkLabel;
    // With a line spacing of 16 and a frame of 1 this gives 3 * 16 + 2 * 1 = 50 pixels.
    label->setFixedHeight(3 * label->fontMetrics().lineSpacing() + 2 * label->frameWidth());
}

void TBookmarks::miAddBookmarkClick() {
    TBible& book = form_.MainBook;
    const int verse = form_.PointerVerse;
    if (book.Verses.empty() || verse < 1 || verse > static_cast<int>(book.Verses.size()))
        return;
    // A note is plain text: the verse's markup is left out.
    const std::string proposed =
        VerseText(book.Verses[static_cast<size_t>(verse - 1)],
                  {.WithoutMarkup = true, .StrongNumbers = book.StrongNumbers});

    // The note is kept in the module's code page, with references for what
    // it cannot hold.
    const int codePage = form_.Ui().Browser->CodePage();
    QString note = QString::fromStdString(StoredNoteToUtf8(proposed, codePage));
    // Cancelling leaves here, before the list or the saved bookmarks are touched.
    if (!TInputForm::Ask(&form_, form_.Ui().miAddBookmark->text(), TInputForm::MultiLine, note))
        return;
    const std::string entry =
        BookmarkEntry(book, verse, NoteToStored(note.toStdString(), codePage));
    form_.BookmarkList.insert(form_.BookmarkList.begin(), entry);
    QListWidget* list = form_.Ui().BookmarksLB;
    // Blocked so that the insertion does not run BookmarksLBClick while the rows shift.
    list->blockSignals(true);
    const int current = list->currentRow();
    list->insertItem(0, form_.ListItemText(entry));
    // The same entry stays current: row 2 becomes 3, and with no current row -1 stays -1.
    list->setCurrentRow(current >= 0 ? current + 1 : -1);
    list->blockSignals(false);
    form_.SaveBookmarks();
}

void TBookmarks::BookmarksLBClick() {
    QListWidget* list = form_.Ui().BookmarksLB;
    const int row = list->currentRow();
    QLabel* label = form_.Ui().BookmarkLabel;
    label->setText(row >= 0 && list->currentItem()->isSelected() ? list->item(row)->text()
                                                                 : QString());
    // The label has a fixed height, so the tooltip gives the whole of a note that does not fit.
    label->setToolTip(label->text());
}

void TBookmarks::BookmarksLBDblClick() {
    const int row = form_.Ui().BookmarksLB->currentRow();
    if (row >= 0 && row < static_cast<int>(form_.BookmarkList.size()))
        form_.ProcessCommand(form_.BookmarkList[static_cast<size_t>(row)]);
}

bool TBookmarks::Confirm(const char* textKey) {
    TMultiLanguage& language = form_.InterfaceLanguage;
    return platform::ShowMessage(&form_, LanguageText(language.Translate("AcceptDeleting")),
                                 LanguageText(language.Translate(textKey)),
                                 platform::Buttons::YesNo) == platform::Answer::Yes;
}

std::optional<int> TBookmarks::RemoveEntries(QListWidget* list, size_t count,
                                             const std::function<void(int row)>& remove, bool all,
                                             const char* allKey, const char* oneKey) {
    // An empty list is not asked about, and an answer other than Yes removes nothing.
    if (count == 0 || !Confirm(all ? allKey : oneKey))
        return std::nullopt;
    if (all) {
        remove(-1);
        return -1;
    }
    const int row = list->currentRow();
    if (row < 0 || row >= static_cast<int>(count))
        return std::nullopt;
    // The second argument is the number of rows left, taken before the removal: 4 for a list of 5.
    const int next = RowAfterRemoval(row, list->count() - 1);
    // Keeps the row handlers from running between the removal and the new selection; the callers
    // refresh afterwards.
    list->blockSignals(true);
    remove(row);
    list->setCurrentRow(next);
    list->blockSignals(false);
    return next;
}

void TBookmarks::DeleteBookmarks(bool all) {
    QListWidget* list = form_.Ui().BookmarksLB;
    StringList& entries = form_.BookmarkList;
    const auto remove = [&](int row) {
        if (row < 0) {
            entries.clear();
            list->clear();
        } else {
            entries.erase(entries.begin() + row);
            // takeItem hands the item over to the caller, so it must be deleted here.
            delete list->takeItem(row);
        }
    };
    // Tests whether the optional holds a value, not the row in it: 0 and -1 both mean that
    // something was removed.
    if (RemoveEntries(list, entries.size(), remove, all, "DeleteAllBookmarks",
                      "DeleteBookmark")) {
        form_.SaveBookmarks();
        // The signals were blocked during a single removal, so the note label is brought up to
        // date by hand.
        BookmarksLBClick();
    }
}

void TBookmarks::BookmarksPopupMenuPopup() {
    TMainFormUi& ui = form_.Ui();
    ui.miDeleteBookmark->setEnabled(ui.BookmarksLB->currentRow() >= 0);
    ui.miDeleteAllBookmarks->setEnabled(!form_.BookmarkList.empty());
}

void TBookmarks::HistoryLBDblClick() {
    QListWidget* list = form_.Ui().HistoryLB;
    const int row = list->currentRow();
    if (row < 0 || row >= static_cast<int>(form_.History.Size()))
        return;
    // A copy, since the entry it comes from is removed before the command runs.
    const std::string command = form_.History.Entries()[static_cast<size_t>(row)];
    form_.History.Remove(static_cast<size_t>(row));
    form_.ProcessCommand(command);
    form_.Ui().LinksCB->setVisible(false);
}

void TBookmarks::DeleteHistory(bool all) {
    QListWidget* list = form_.Ui().HistoryLB;
    THistory& history = form_.History;
    const auto remove = [&](int row) {
        if (row < 0)
            history.Clear();
        else
            history.Remove(static_cast<size_t>(row));
    };
    const std::optional<int> next =
        RemoveEntries(list, history.Size(), remove, all, "ClearHistory", "DeleteHistoryItem");
    // Nothing to save when the user declined or no row was current; -1 still counts as a removal.
    if (next)
        form_.ScheduleSave();
    // The reading pane moves to the entry now selected, as a click on it does.
    if (next && *next >= 0)
        emit list->itemClicked(list->item(*next));
    // Runs even when nothing was removed.
    form_.UpdateHistoryButtons();
}

void TBookmarks::HistoryPopupMenuPopup() {
    TMainFormUi& ui = form_.Ui();
    ui.miDeleteHistoryItem->setEnabled(ui.HistoryLB->currentRow() >= 0);
    ui.miClearHistory->setEnabled(!form_.History.Empty());
}

// Any button selects the entry under the pointer, or nothing below the last
// entry, so that the context menu acts on the entry clicked.
bool TBookmarks::eventFilter(QObject* watched, QEvent* event) {
    // The fixed height was worked out from the old font, so it is computed again.
    if (event->type() == QEvent::FontChange && watched == form_.Ui().BookmarkLabel)
        FitNoteLabel();
    if (event->type() == QEvent::MouseButtonPress) {
        TMainFormUi& ui = form_.Ui();
        QListWidget* list = watched == ui.BookmarksLB->viewport() ? ui.BookmarksLB
                            : watched == ui.HistoryLB->viewport() ? ui.HistoryLB
                                                                  : nullptr;
        if (list) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The position is relative to the watched viewport, which is what itemAt expects.
            QListWidgetItem* item = list->itemAt(mouse->position().toPoint());
            if (!item) {
                // With no current row the popup handlers disable deleting one entry, and the
                // bookmark note is emptied through currentRowChanged.
                list->setCurrentRow(-1);
                list->clearSelection();
            } else if (mouse->button() != Qt::LeftButton) {
                // A left press on an entry is left to the list's own handling, which selects it.
                list->setCurrentItem(item);
            }
        }
    }
    // The event is passed on, so the list still handles the press after the selection made here.
    return QObject::eventFilter(watched, event);
}

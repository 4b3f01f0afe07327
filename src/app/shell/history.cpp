/*
 * Keeps commands newest first and calls the view after each change to the list, so going back in
 * time means a higher row.
 */
#include "app/shell/history.h"

#include <utility>

void THistory::SetView(TView view) {
    view_ = std::move(view);
    if (view_.Reset)
        view_.Reset(entries_);
}

bool THistory::Add(const std::string& command) {
    if (!recording_ || (!entries_.empty() && entries_.front() == command))
        return false;
    // The oldest goes before the insertion, while its row still matches the view: with 100
    // entries, row 99.
    if (entries_.size() >= kMaxHistoryEntries)
        Remove(entries_.size() - 1);
    entries_.insert(entries_.begin(), command);
    if (view_.Inserted)
        view_.Inserted(command);
    return true;
}

void THistory::Remove(std::size_t row) {
    if (row >= entries_.size())
        return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(row));
    if (view_.Removed)
        view_.Removed(row);
}

void THistory::Clear() {
    Assign({});
}

void THistory::Assign(StringList entries) {
    entries_ = std::move(entries);
    if (view_.Reset)
        view_.Reset(entries_);
}

int THistory::Older(int current) const {
    // Signed, so an empty list gives a bound of -1 instead of wrapping; of 3 entries, row 1 leads
    // to 2, row 2 to -1.
    const int count = static_cast<int>(entries_.size());
    return current >= 0 && current < count - 1 ? current + 1 : -1;
}

int THistory::Newer(int current) const {
    const int count = static_cast<int>(entries_.size());
    return current > 0 && current < count ? current - 1 : -1;
}

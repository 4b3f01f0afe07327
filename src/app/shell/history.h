#pragma once

// The history of the reading pane: the commands of the places read, newest
// first, with the rules of Back and Forward. The list that shows it follows
// it through a view set once.

#include "text/files.h"

#include <cstddef>
#include <functional>
#include <string>

// The most entries the history holds, newest first.
inline constexpr std::size_t kMaxHistoryEntries = 100;

class THistory {
public:
    // How the list that shows the history follows each change.
    struct TView {
        std::function<void(const std::string& entry)> Inserted; // at the top, made current
        std::function<void(std::size_t row)> Removed;
        std::function<void(const StringList& entries)> Reset; // shown anew
    };
    // The view shows the history as it is now, then follows it.
    void SetView(TView view);

    const StringList& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }

    // Records `command` at the top unless it is there already or recording
    // is off; beyond kMaxHistoryEntries the oldest entry goes. Whether it was
    // recorded.
    bool Add(const std::string& command);
    void Remove(std::size_t row);
    void Clear();
    void Assign(StringList entries);

    // Moves through the history itself are not recorded.
    bool Recording() const { return recording_; }
    void SetRecording(bool on) { recording_ = on; }

    // The row Back goes to from the row `current` shows (an older entry), and
    // the row Forward goes to (a newer one); -1 when there is none.
    int Older(int current) const;
    int Newer(int current) const;

private:
    StringList entries_;
    TView view_;
    bool recording_ = true;
};

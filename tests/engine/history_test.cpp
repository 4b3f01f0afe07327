#include "app/shell/history.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A list that shows the history through its view, as the window's does.
struct TShownList {
    StringList Rows;
    int Current = -1;
    THistory::TView View() {
        return {
            .Inserted =
                [this](const std::string& entry) {
                    Rows.insert(Rows.begin(), entry);
                    Current = 0;
                },
            .Removed = [this](size_t row) { Rows.erase(Rows.begin() + static_cast<int>(row)); },
            .Reset =
                [this](const StringList& entries) {
                    Rows = entries;
                    Current = entries.empty() ? -1 : 0;
                },
        };
    }
};

} // namespace

TEST(History, RecordsNewestFirstWithoutRepeatingTheTop) {
    THistory history;
    TShownList list;
    history.Assign({"go a 1 1", "go a 1 2"});
    history.SetView(list.View());
    EXPECT_EQ(list.Rows, history.Entries()); // shown as it is when the view is set

    EXPECT_TRUE(history.Add("go a 1 3"));
    EXPECT_FALSE(history.Add("go a 1 3")); // the same place again
    EXPECT_TRUE(history.Add("go a 1 1"));  // an older entry comes back on top
    EXPECT_EQ(history.Entries(), (StringList{"go a 1 1", "go a 1 3", "go a 1 1", "go a 1 2"}));

    history.SetRecording(false); // Back, Forward and a click on an entry record nothing
    EXPECT_FALSE(history.Add("go a 2 1"));
    history.SetRecording(true);
    EXPECT_EQ(history.Size(), 4u);

    history.Remove(1);
    history.Remove(9); // no such row
    EXPECT_EQ(history.Entries(), (StringList{"go a 1 1", "go a 1 1", "go a 1 2"}));
    EXPECT_EQ(list.Rows, history.Entries());
    history.Clear();
    EXPECT_TRUE(history.Empty());
    EXPECT_TRUE(list.Rows.empty());
}

TEST(History, KeepsTheNewestEntriesUpToItsCap) {
    THistory history;
    TShownList list;
    history.SetView(list.View());
    for (size_t i = 0; i < kMaxHistoryEntries + 5; ++i)
        history.Add("go a 1 " + std::to_string(i));
    EXPECT_EQ(history.Size(), kMaxHistoryEntries);
    EXPECT_EQ(history.Entries().front(), "go a 1 " + std::to_string(kMaxHistoryEntries + 4));
    EXPECT_EQ(history.Entries().back(), "go a 1 5");
    EXPECT_EQ(list.Rows, history.Entries());
    EXPECT_EQ(list.Current, 0);
}

// Back goes to the older entry below the one shown, Forward to the newer above.
TEST(History, BackAndForwardStayInsideTheList) {
    THistory history;
    history.Assign({"go a 1 3", "go a 1 2", "go a 1 1"});
    struct Case {
        int current, older, newer;
    } cases[] = {{-1, -1, -1}, {0, 1, -1}, {1, 2, 0}, {2, -1, 1}, {3, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(history.Older(c.current), c.older) << c.current;
        EXPECT_EQ(history.Newer(c.current), c.newer) << c.current;
    }
    const THistory empty;
    EXPECT_EQ(empty.Older(0), -1);
    EXPECT_EQ(empty.Newer(0), -1);
}

// The keyboard map as a table, without a window: each row a key, the control
// with the focus, the window's state, and what the key runs.
#include "app/key_map.h"

#include <QKeySequence>
#include <QtTest>

// Registers the focus enum with QMetaType, the type system through which QTest's data columns and
// QFETCH pass their values. The macro has to stay at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(TFocusKind)

namespace {

// Bit flags, so one row can describe several conditions at once: FindBar | Searching is 8 + 4 =
// 12. A new flag needs the next free power of two and its own line in MakeState.
enum State { Plain = 0, Preview = 1, SearchTab = 2, Searching = 4, FindBar = 8, Link = 16 };

// Unpacks a row's flags into the struct RouteKey takes. Each mask yields zero or the flag's own
// bit, which converts to false or true: 18 (SearchTab | Link) sets SearchTabActive and
// LinkSelected and leaves the other three false.
TKeyState MakeState(int state) {
    TKeyState s;
    s.PreviewShown = state & Preview;
    s.SearchTabActive = state & SearchTab;
    s.SearchRunning = state & Searching;
    s.FindBarShown = state & FindBar;
    s.LinkSelected = state & Link;
    return s;
}

// Parses in PortableText, so the English key names in the table mean the same under any locale.
QKeyCombination Combination(const QString& key) {
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    // A QKeySequence can hold several chords, and only the first is used here; each row must
    // therefore name a single chord.
    return sequence[0];
}

} // namespace

// The routing table is checked row by row: routes_data fills the columns, then QTest calls routes
// once for each row, which turns the key text and state flags into RouteKey's arguments and
// compares both halves of the answer. The other two tests cover what the table doesn't: the keypad
// modifier, and clashes within the shortcut list itself.
class KeyMapTest : public QObject {
    Q_OBJECT

private slots:
    void routes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<TFocusKind>("focus");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("command");
        // Independent of the command: Ctrl+F4 in the reading pane expects miDic and still false,
        // while Shift+F5 expects miCopyOptions and true.
        QTest::addColumn<bool>("consumed");
        const auto reading = TFocusKind::ReadingPane, pane = TFocusKind::HtmlPane,
                   memo = TFocusKind::MemoEditor, field = TFocusKind::TextField,
                   history = TFocusKind::HistoryList, bookmarks = TFocusKind::BookmarkList,
                   other = TFocusKind::Other;
        // The rows fill these fields by position, so their order must match. The state is an int
        // because joining State values with | gives an int, and an empty command means that the
        // key runs nothing.
        const struct {
            const char* key;
            TFocusKind focus;
            int state;
            const char* command;
            bool consumed;
        } rows[] = {
            // Table 1: the menu shortcuts.
            {"F3", reading, Plain, "miSearch", true},
            {"F10", field, Plain, "miOptions", true},
            {"Ctrl+F2", other, Plain, "miQuickNav", true},
            {"Ctrl+7", reading, Plain, "miHot7", true},
            {"Ctrl+F", field, Plain, "ActSearchWindow", true},
            {"Alt+F4", memo, Plain, "miExit", true},
            {"Ctrl+C", reading, Plain, "miCopySelection", true},
            {"Ctrl+M", reading, Plain, "miMemosToggle", true},
            {"Del", history, Plain, "miDeleteHistoryItem", true},
            {"Shift+Del", bookmarks, Plain, "miDeleteAllBookmarks", true},
            {"Del", field, Plain, "", false},
            // Table 2 with Ctrl: consumed.
            {"Ctrl+C", pane, Plain, "Copy", true},
            {"Ctrl+Ins", reading, Plain, "Copy", true},
            {"Ctrl+C", other, Plain, "Copy", true},
            {"Ctrl+M", other, Plain, "miMemosToggle", true},
            {"Ctrl+G", reading, Plain, "miQuickNav", true},
            {"Ctrl+X", reading, Plain, "NextChapterButton", true},
            {"Ctrl+Z", reading, Plain, "PrevChapterButton", true},
            {"Ctrl+Z", history, Plain, "PrevChapterButton", true},
            {"Ctrl+R", other, Plain, "GoRandomPassage", true},
            {"Ctrl+T", reading, Plain, "ToggleButton", true},
            {"Ctrl+L", reading, Plain, "SoundButton", true},
            {"Ctrl+O", field, Plain, "miOpen", true},
            {"Ctrl+S", field, Plain, "miSave", true},
            // Keys missing from the Ctrl list go on to the function keys.
            {"Ctrl+F4", reading, Plain, "miDic", false},
            {"Ctrl+Shift+Q", reading, Plain, "", false},
            {"Ctrl+Shift+X", reading, Plain, "", false},
            {"Ctrl+Shift+F3", reading, Plain, "miSearch", false},
            // Shift and Alt.
            {"Shift+F3", reading, Plain, "miSearch", false},
            {"Shift+F5", reading, Plain, "miCopyOptions", true},
            {"Alt+F", reading, Plain, "miQuickSearch", false},
            {"Alt+F3", reading, Plain, "", false},
            {"F2", reading, Plain, "miOpenPassage", false},
            {"F8", other, Plain, "miNotepad", false},
            // Editing keys keep their meaning in text fields and the memo editor.
            {"Ctrl+C", field, Plain, "", false},
            {"Ctrl+X", field, Plain, "", false},
            {"Ctrl+V", field, Plain, "", false},
            {"Ctrl+Z", field, Plain, "", false},
            {"Ctrl+A", field, Plain, "", false},
            {"Ctrl+Ins", field, Plain, "", false},
            {"Shift+Ins", memo, Plain, "", false},
            {"Ctrl+X", memo, Plain, "", false},
            {"Ctrl+Z", memo, Plain, "", false},
            {"Backspace", field, Plain, "", false},
            // Escape and Enter.
            {"Esc", reading, Plain, "Minimize", true},
            {"Esc", field, Searching, "FindButtonClick", true},
            {"Return", history, Plain, "HistoryLBDblClick", true},
            {"Enter", history, Plain, "HistoryLBDblClick", true},
            {"Return", reading, SearchTab, "FindButtonClick", true},
            {"Return", history, SearchTab, "FindButtonClick", true},
            {"Return", field, Plain, "", false},
            // Keys the map leaves free: Ctrl+Q quits, Ctrl+Tab and Ctrl+Shift+Tab
            // go round the window's areas, Escape closes the search bar first.
            {"Ctrl+Q", reading, Plain, "miExit", true},
            {"Ctrl+Q", field, Plain, "miExit", true},
            {"Ctrl+Tab", reading, Plain, "NextArea", true},
            {"Ctrl+Tab", field, SearchTab, "NextArea", true},
            {"Ctrl+Shift+Tab", history, Plain, "PreviousArea", true},
            {"Ctrl+Shift+Backtab", other, Plain, "PreviousArea", true},
            {"Tab", reading, Plain, "", false},
            {"Esc", field, FindBar, "ActSearchWindow", true},
            {"Esc", reading, FindBar | Searching, "FindButtonClick", true},
            {"Esc", reading, FindBar | Preview, "miPrintPreview", true},
            // Enter on a selected link opens it, also on the search page.
            {"Return", pane, SearchTab | Link, "", false},
            {"Enter", reading, SearchTab | Link, "", false},
            {"Return", field, SearchTab | Link, "FindButtonClick", true},
            {"Return", pane, SearchTab, "FindButtonClick", true},
            // The preview takes every key; of the shortcuts only its own acts.
            {"Ctrl+F11", reading, Preview, "miPrintPreview", true},
            {"F3", reading, Preview, "PreviewKey", true},
            {"Ctrl+X", reading, Preview, "PreviewKey", true},
            {"Esc", reading, Preview | Searching, "miPrintPreview", true},
        };
        // The row name carries key, focus and state because the same key recurs: Esc in the
        // reading pane appears with states 0, 12, 9 and 5. A failure then points to one row.
        for (const auto& row : rows)
            QTest::addRow("%s %d %d", row.key, int(row.focus), row.state)
                << QString::fromLatin1(row.key) << row.focus << row.state
                << QString::fromLatin1(row.command) << row.consumed;
    }

    void routes() {
        QFETCH(QString, key);
        QFETCH(TFocusKind, focus);
        QFETCH(int, state);
        QFETCH(QString, command);
        QFETCH(bool, consumed);
        const QKeyCombination combination = Combination(key);
        // Qt parses a misspelt key name to Key_unknown. Without this check, a mistyped row that
        // expects no command and false could pass without testing its key.
        QVERIFY(combination.key() != Qt::Key_unknown);
        const TKeyRoute route = RouteKey(combination, focus, MakeState(state));
        // Command is converted by pointer and length, so it needs no terminating zero; an empty
        // one compares equal to the row's "".
        QCOMPARE(QString::fromUtf8(route.Command.data(), qsizetype(route.Command.size())), command);
        QCOMPARE(route.Consumed, consumed);
    }

    // The keypad modifier does not change a key.
    void keypadKeysAreTheSameKeys() {
        // The table's "Enter" parses to Key_Enter without the keypad modifier, so the combination
        // is built by hand here. The expected command is the one that row gives for the history
        // list.
        const TKeyRoute route = RouteKey(QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter),
                                         TFocusKind::HistoryList, {});
        QVERIFY(route.Command == key_command::HistoryLBDblClick);
    }

    // No two items share a key in the same place: Qt would run neither.
    void shortcutsAreUnique() {
        QSet<QString> seen;
        // The place is part of the compared text, so one key may serve two places: with places
        // numbered 0 and 1, Del would give Del0 and Del1.
        for (const TShortcut& shortcut : MenuShortcuts()) {
            const QString key =
                QKeySequence(shortcut.Key).toString() + QString::number(int(shortcut.OnlyIn));
            // Checked before the insert, since otherwise every shortcut would find itself. The
            // message names the repeated key and its place.
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
        }
    }
};

// Starts only a QCoreApplication, so the test runs without a display. That suffices while the
// tests handle key values and plain structs; one that creates a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(KeyMapTest)
#include "key_map_test.moc"

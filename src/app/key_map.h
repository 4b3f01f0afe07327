#pragma once

// The main window's keyboard map as data. A key press goes first to the
// shortcuts of the menu items and actions (MenuShortcuts, which Qt's shortcut
// map answers), then to the window's own key table (FormKeyDown: the window
// sees keys before the focused control), then, unless consumed there, to the
// focused control. RouteKey follows that order for one key; the key router
// (TKeyRouter) runs what FormKeyDown decides.
//
// Commands are the object names of the menu items and toolbar actions they
// run, so that a key runs exactly what choosing the item does, or one of the
// commands below that are no item.

#include <QKeyCombination>

#include <span>
#include <string_view>

// The control that has the focus, as the tables tell controls apart.
enum class TFocusKind {
    ReadingPane, // Browser
    HtmlPane,    // any other HTML pane
    MemoEditor,  // TREMemo
    TextField,   // an edit box, the edit field of a combo box, a spin box
    HistoryList, // HistoryLB
    BookmarkList,
    Other,
};

// The window's state that the tables look at.
struct TKeyState {
    bool PreviewShown = false; // PreviewBox is shown in place of the reading panel
    bool SearchTabActive = false;
    bool SearchRunning = false;
    bool FindBarShown = false; // the reading pane's search bar (SearchToolbar)
    bool LinkSelected = false; // the focused HTML pane has a link selected
};

struct TKeyRoute {
    std::string_view Command; // empty: none
    bool Consumed = false;    // the key goes no further
};

// Commands that are not a menu item or action.
namespace key_command {
// Copy by the focused control: the memo editor and HTML panes copy their
// selection, the reading pane runs CopyButton.
inline constexpr std::string_view Copy = "Copy";
inline constexpr std::string_view GoRandomPassage = "GoRandomPassage";
// The search page's find button: starts a search, or stops the one running.
inline constexpr std::string_view FindButtonClick = "FindButtonClick";
inline constexpr std::string_view HistoryLBDblClick = "HistoryLBDblClick";
inline constexpr std::string_view Minimize = "Minimize";
// The focus to the next or the previous area of the window: the address box,
// the book list, the chapter list, the reading pane, the side panel's page.
inline constexpr std::string_view NextArea = "NextArea";
inline constexpr std::string_view PreviousArea = "PreviousArea";
// The key goes to the print preview's own keys.
inline constexpr std::string_view PreviewKey = "PreviewKey";
} // namespace key_command

// A shortcut declared on a menu item or action (table 1). An item of a
// context menu acts only while its control has the focus (`OnlyIn`).
struct TShortcut {
    std::string_view Item;
    QKeyCombination Key;
    bool Contextual = false;
    TFocusKind OnlyIn = TFocusKind::Other;
};
std::span<const TShortcut> MenuShortcuts();

// The shortcut that answers `key` while `focus` has the focus; null when none.
// While the preview is shown only its own command answers.
const TShortcut* FindShortcut(QKeyCombination key, TFocusKind focus, bool previewShown);

// The window's key handling (table 2, with Escape and Enter). While an edit
// box, a combo box's edit field or the memo editor has the focus, the standard
// editing keys keep their meaning there and are not looked up.
TKeyRoute FormKeyDown(QKeyCombination key, TFocusKind focus, const TKeyState& state);

// The whole order for one key: a shortcut, else FormKeyDown.
TKeyRoute RouteKey(QKeyCombination key, TFocusKind focus, const TKeyState& state);

// Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Ctrl+A, Ctrl+Insert, Shift+Insert, Backspace.
bool IsEditingKey(QKeyCombination key);

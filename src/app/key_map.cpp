/*
 * Turns a key press, the focus and the window's state into the name of a command, using constant
 * tables only; nothing is run and no state is kept between calls. RouteKey asks FindShortcut first
 * and then FormKeyDown, which tries the preview, the editing keys, Escape and Enter, the area
 * keys, the table for the modifiers held and last the plain function keys. The first step that
 * answers wins, so the order of the steps is part of the key map. The names returned are views of
 * string literals and stay valid.
 */
#include "app/key_map.h"

#include <algorithm>

namespace {

using namespace std::string_view_literals;
namespace cmd = key_command;

// QKeyCombination takes the modifiers first; this puts the key first and lets the rows of table 1
// leave the modifiers out.
constexpr QKeyCombination Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return QKeyCombination(modifiers, key);
}

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// Table 1.
constexpr TShortcut kMenuShortcuts[] = {
    {"miHelp"sv, Key(Qt::Key_F1)},
    {"miSearch"sv, Key(Qt::Key_F3)},
    {"miDic"sv, Key(Qt::Key_F4)},
    {"miStrong"sv, Key(Qt::Key_F5)},
    {"miComments"sv, Key(Qt::Key_F6)},
    {"miXref"sv, Key(Qt::Key_F7)},
    {"miHotKey"sv, Key(Qt::Key_F9)},
    {"miOptions"sv, Key(Qt::Key_F10)},
    {"miPrint"sv, Key(Qt::Key_F11)},
    {"miSave"sv, Key(Qt::Key_F12)},
    {"miCopyOptions"sv, Key(Qt::Key_F5, kShift)},
    {"miToggle"sv, Key(Qt::Key_F1, kCtrl)},
    {"miQuickNav"sv, Key(Qt::Key_F2, kCtrl)},
    {"miQuickSearch"sv, Key(Qt::Key_F3, kCtrl)},
    {"miCopy"sv, Key(Qt::Key_F5, kCtrl)},
    {"miPrintPreview"sv, Key(Qt::Key_F11, kCtrl)},
    {"miOpen"sv, Key(Qt::Key_F12, kCtrl)},
    {"miHot1"sv, Key(Qt::Key_1, kCtrl)},
    {"miHot2"sv, Key(Qt::Key_2, kCtrl)},
    {"miHot3"sv, Key(Qt::Key_3, kCtrl)},
    {"miHot4"sv, Key(Qt::Key_4, kCtrl)},
    {"miHot5"sv, Key(Qt::Key_5, kCtrl)},
    {"miHot6"sv, Key(Qt::Key_6, kCtrl)},
    {"miHot7"sv, Key(Qt::Key_7, kCtrl)},
    {"miHot8"sv, Key(Qt::Key_8, kCtrl)},
    {"miHot9"sv, Key(Qt::Key_9, kCtrl)},
    {"miHot0"sv, Key(Qt::Key_0, kCtrl)},
    {"ActSearchWindow"sv, Key(Qt::Key_F, kCtrl)},
    {"miExit"sv, Key(Qt::Key_F4, kAlt)},
    {"miCopySelection"sv, Key(Qt::Key_C, kCtrl), true, TFocusKind::ReadingPane},
    {"miMemosToggle"sv, Key(Qt::Key_M, kCtrl), true, TFocusKind::ReadingPane},
    {"miDeleteHistoryItem"sv, Key(Qt::Key_Delete), true, TFocusKind::HistoryList},
    {"miClearHistory"sv, Key(Qt::Key_Delete, kShift), true, TFocusKind::HistoryList},
    {"miDeleteBookmark"sv, Key(Qt::Key_Delete), true, TFocusKind::BookmarkList},
    {"miDeleteAllBookmarks"sv, Key(Qt::Key_Delete, kShift), true, TFocusKind::BookmarkList},
};

// A row holds no modifiers and does not say whether the key is consumed: both follow from the
// table it stands in and are applied by FormKeyDown and FunctionKey.
struct TWindowKey {
    Qt::Key Key;
    std::string_view Command;
};

// Table 2 with Ctrl alone; these keys are consumed.
constexpr TWindowKey kCtrlKeys[] = {
    {Qt::Key_Insert, cmd::Copy},
    {Qt::Key_C, cmd::Copy},
    {Qt::Key_0, "miHot0"sv},
    {Qt::Key_1, "miHot1"sv},
    {Qt::Key_2, "miHot2"sv},
    {Qt::Key_3, "miHot3"sv},
    {Qt::Key_4, "miHot4"sv},
    {Qt::Key_5, "miHot5"sv},
    {Qt::Key_6, "miHot6"sv},
    {Qt::Key_7, "miHot7"sv},
    {Qt::Key_8, "miHot8"sv},
    {Qt::Key_9, "miHot9"sv},
    {Qt::Key_G, "miQuickNav"sv},
    {Qt::Key_F2, "miQuickNav"sv},
    {Qt::Key_L, "SoundButton"sv},
    {Qt::Key_M, "miMemosToggle"sv},
    {Qt::Key_O, "miOpen"sv},
    {Qt::Key_F12, "miOpen"sv},
    {Qt::Key_P, "PrintButton"sv},
    {Qt::Key_Q, "miExit"sv},
    {Qt::Key_R, cmd::GoRandomPassage},
    {Qt::Key_S, "miSave"sv},
    {Qt::Key_T, "ToggleButton"sv},
    {Qt::Key_W, "PreviewButton"sv},
    {Qt::Key_X, "NextChapterButton"sv},
    {Qt::Key_Z, "PrevChapterButton"sv},
    {Qt::Key_Tab, cmd::NextArea},
    {Qt::Key_F1, "miToggle"sv},
    {Qt::Key_F3, "miQuickSearch"sv},
    {Qt::Key_F5, "miCopy"sv},
    {Qt::Key_F11, "miPrintPreview"sv},
};

// With Shift alone; consumed.
constexpr TWindowKey kShiftKeys[] = {{Qt::Key_F5, "miCopyOptions"sv}};

// With Alt alone; not consumed, and no other key with Alt alone does anything.
constexpr TWindowKey kAltKeys[] = {{Qt::Key_F, "miQuickSearch"sv}};

// For no modifier, for the keys passed on above and for every other
// combination of modifiers; not consumed.
constexpr TWindowKey kFunctionKeys[] = {
    {Qt::Key_F1, "miHelp"sv},     {Qt::Key_F2, "miOpenPassage"sv}, {Qt::Key_F3, "miSearch"sv},
    {Qt::Key_F4, "miDic"sv},      {Qt::Key_F5, "miStrong"sv},      {Qt::Key_F6, "miComments"sv},
    {Qt::Key_F7, "miXref"sv},     {Qt::Key_F8, "miNotepad"sv},     {Qt::Key_F9, "miHotKey"sv},
    {Qt::Key_F10, "miOptions"sv}, {Qt::Key_F11, "miPrint"sv},      {Qt::Key_F12, "miSave"sv},
};

// Returns the first row for the key, or null. The row belongs to a constant table, so the pointer
// stays valid.
template <size_t N>
const TWindowKey* Find(const TWindowKey (&table)[N], Qt::Key key) {
    const auto it = std::find_if(std::begin(table), std::end(table),
                                 [key](const TWindowKey& row) { return row.Key == key; });
    return it == std::end(table) ? nullptr : it;
}

// Ctrl, Shift and Alt as the tables read them; the keypad and Meta do not count.
Qt::KeyboardModifiers TableModifiers(QKeyCombination key) {
    // The callers compare the result for equality, so other bits must go: Ctrl+5 on the keypad
    // also carries the keypad modifier and would otherwise not equal Ctrl alone.
    return key.keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
}

bool IsEditingControl(TFocusKind focus) {
    return focus == TFocusKind::TextField || focus == TFocusKind::MemoEditor;
}

// Looks at the key without its modifiers, so Ctrl+Alt+F5 runs miStrong just as F5 does. An empty
// route means that the key has no command.
TKeyRoute FunctionKey(Qt::Key key) {
    const TWindowKey* row = Find(kFunctionKeys, key);
    return row ? TKeyRoute{row->Command, false} : TKeyRoute{};
}

// Escape and Enter, which the window takes as characters. Escape closes the
// search bar before it minimises; Enter on a selected link opens the link.
bool FormKeyPress(Qt::Key key, Qt::KeyboardModifiers modifiers, TFocusKind focus,
                  const TKeyState& state, TKeyRoute& route) {
    // Escape is taken before the modifiers are looked at, so it acts with any of them held. One
    // press does one thing: it stops a running search, else closes the search bar, else minimises.
    if (key == Qt::Key_Escape) {
        if (state.SearchRunning)
            route = {cmd::FindButtonClick, true};
        else if (state.FindBarShown)
            route = {"ActSearchWindow"sv, true};
        else
            route = {cmd::Minimize, true};
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Shift+Enter still counts as Enter. With Ctrl or Alt the key goes on to the tables, which
    // have no row for it.
    if (!enter || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Stands before the search tab's test so that the link wins. No table has Enter, so the route
    // stays empty and the key reaches the pane.
    if (state.LinkSelected && (focus == TFocusKind::HtmlPane || focus == TFocusKind::ReadingPane))
        return false;
    // Asked before the history list: while the search tab is active, Enter in that list goes to
    // the find button.
    if (state.SearchTabActive) {
        route = {cmd::FindButtonClick, true};
        return true;
    }
    if (focus == TFocusKind::HistoryList) {
        route = {cmd::HistoryLBDblClick, true};
        return true;
    }
    return false;
}

} // namespace

std::span<const TShortcut> MenuShortcuts() {
    return kMenuShortcuts;
}

// The modifiers must match exactly: Ctrl+Shift+C is not an editing key and is looked up even in a
// text field.
bool IsEditingKey(QKeyCombination key) {
    const Qt::KeyboardModifiers modifiers = TableModifiers(key);
    switch (key.key()) {
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Z:
    case Qt::Key_A:
        return modifiers == Qt::ControlModifier;
    case Qt::Key_Insert:
        return modifiers == Qt::ControlModifier || modifiers == Qt::ShiftModifier;
    case Qt::Key_Backspace:
        return modifiers == Qt::NoModifier;
    default:
        return false;
    }
}

// The first matching row wins. Delete stands in the table twice, and the focus tells the rows
// apart: miDeleteHistoryItem in the history list, miDeleteBookmark in the bookmark list, and no
// shortcut anywhere else.
const TShortcut* FindShortcut(QKeyCombination key, TFocusKind focus, bool previewShown) {
    const QKeyCombination wanted(TableModifiers(key), key.key());
    for (const TShortcut& shortcut : kMenuShortcuts) {
        if (shortcut.Key != wanted || (shortcut.Contextual && shortcut.OnlyIn != focus))
            continue;
        // While the preview is shown F11 passes over miPrint here, and FormKeyDown then hands it
        // to the preview; Ctrl+F11 still finds miPrintPreview.
        if (previewShown && shortcut.Item != "miPrintPreview"sv)
            continue;
        return &shortcut;
    }
    return nullptr;
}

TKeyRoute FormKeyDown(QKeyCombination combination, TFocusKind focus, const TKeyState& state) {
    const Qt::Key key = combination.key();
    const Qt::KeyboardModifiers modifiers = TableModifiers(combination);
    TKeyRoute route;
    // The preview takes every key; Escape closes it.
    if (state.PreviewShown)
        return {key == Qt::Key_Escape ? "miPrintPreview"sv : cmd::PreviewKey, true};
    // Has to come before the tables: there Ctrl+Z and Ctrl+X change the chapter, which would take
    // undo and cut away from someone typing.
    if (IsEditingControl(focus) && IsEditingKey(combination))
        return {};
    if (FormKeyPress(key, modifiers, focus, state, route))
        return route;

    // Ctrl+Shift+Tab comes as Backtab.
    if ((key == Qt::Key_Backtab || key == Qt::Key_Tab) &&
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return {cmd::PreviousArea, true};
    // A key that is missing from the Ctrl or Shift table goes on to the function keys: Ctrl+F8 has
    // no row here and runs miNotepad, unconsumed.
    if (modifiers == Qt::ControlModifier) {
        if (const TWindowKey* row = Find(kCtrlKeys, key))
            return {row->Command, true};
    } else if (modifiers == Qt::ShiftModifier) {
        if (const TWindowKey* row = Find(kShiftKeys, key))
            return {row->Command, true};
    } else if (modifiers == Qt::AltModifier) {
        // Alt alone returns here in either case and never reaches the function keys, so Alt+F5
        // gives an empty route. Alt+F4 works through the shortcut of miExit.
        const TWindowKey* row = Find(kAltKeys, key);
        return row ? TKeyRoute{row->Command, false} : TKeyRoute{};
    }
    return FunctionKey(key);
}

// A key that is in both tables, such as Ctrl+5, is answered by the shortcut; its row in the
// window's table counts only when FormKeyDown is called directly.
TKeyRoute RouteKey(QKeyCombination key, TFocusKind focus, const TKeyState& state) {
    if (const TShortcut* shortcut = FindShortcut(key, focus, state.PreviewShown))
        return {shortcut->Item, true};
    return FormKeyDown(key, focus, state);
}

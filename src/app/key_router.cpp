#include "app/key_router.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "panes/search_pane.h"
#include "platform/html_view.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>

TKeyRouter::TKeyRouter(TMainForm& form) : form_(form) {}

TKeyRouter::~TKeyRouter() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void TKeyRouter::Connect() {
    for (const auto& [name, object] : form_.Ui().Components())
        if (auto* action = qobject_cast<QAction*>(object))
            actions_.insert(name, action);
    qApp->installEventFilter(this);
}

TFocusKind TKeyRouter::FocusKind(const QWidget* widget) const {
    const TMainFormUi& ui = form_.Ui();
    if (!widget)
        return TFocusKind::Other;
    if (widget == ui.Browser)
        return TFocusKind::ReadingPane;
    if (widget == ui.TREMemo)
        return TFocusKind::MemoEditor;
    if (widget == ui.HistoryLB)
        return TFocusKind::HistoryList;
    if (widget == ui.BookmarksLB)
        return TFocusKind::BookmarkList;
    if (qobject_cast<const THtmlView*>(widget))
        return TFocusKind::HtmlPane;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->isReadOnly() ? TFocusKind::Other : TFocusKind::TextField;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable() ? TFocusKind::TextField : TFocusKind::Other;
    if (qobject_cast<const QAbstractSpinBox*>(widget))
        return TFocusKind::TextField;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return text->isReadOnly() ? TFocusKind::Other : TFocusKind::TextField;
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->isReadOnly() ? TFocusKind::Other : TFocusKind::TextField;
    return TFocusKind::Other;
}

TKeyState TKeyRouter::State() const {
    const TMainFormUi& ui = form_.Ui();
    TKeyState state;
    state.PreviewShown = !ui.PreviewBox->isHidden();
    state.SearchTabActive =
        !ui.MainPages->isHidden() && ui.MainPages->currentWidget() == ui.SearchTab;
    state.SearchRunning = form_.SearchPane->State.Running;
    state.FindBarShown = !ui.SearchToolbar->isHidden();
    if (const auto* pane = qobject_cast<const THtmlView*>(QApplication::focusWidget()))
        state.LinkSelected = !pane->SelectedLink().isEmpty();
    return state;
}

bool TKeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // The window's own controls, also on a toolbar floating beside it; not
    // its dialogs.
    const QWidget* window = widget->window();
    if (window != &form_ &&
        !(qobject_cast<const QToolBar*>(window) && window->parentWidget() == &form_))
        return false;
    // A key goes first to the focused control and then up to its parents:
    // only its first delivery is routed.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != &form_)
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    const TFocusKind kind = FocusKind(focus);
    const TKeyState state = State();
    // Qt's shortcut map has run the enabled items' shortcuts already, except
    // where the focused control claimed the key for itself (Ctrl+C in an HTML
    // pane): the item then runs here. A disabled item lets the key go on.
    TKeyRoute route;
    const TShortcut* shortcut = FindShortcut(key->keyCombination(), kind, state.PreviewShown);
    const QAction* item =
        shortcut
            ? actions_.value(QLatin1String(shortcut->Item.data(), qsizetype(shortcut->Item.size())))
            : nullptr;
    if (item && item->isEnabled())
        route = {shortcut->Item, true};
    else
        route = FormKeyDown(key->keyCombination(), kind, state);
    if (route.Command == key_command::PreviewKey)
        emit PreviewKeyPressed(key);
    else if (!route.Command.empty())
        Run(route.Command, focus);
    return route.Consumed;
}

void TKeyRouter::Run(std::string_view command, QWidget* focus) {
    namespace cmd = key_command;
    try {
        if (command == cmd::Copy) {
            CopyFromFocus(focus);
        } else if (command == cmd::GoRandomPassage) {
            form_.GoRandomPassage();
        } else if (command == cmd::FindButtonClick) {
            form_.SearchPane->FindButtonClick();
        } else if (command == cmd::HistoryLBDblClick) {
            form_.HistoryLBDblClick();
        } else if (command == cmd::Minimize) {
            form_.MinimizeWindow();
        } else if (command == cmd::NextArea || command == cmd::PreviousArea) {
            FocusArea(focus, command == cmd::NextArea);
        } else {
            const QString name =
                QString::fromLatin1(command.data(), static_cast<qsizetype>(command.size()));
            // A disabled item does nothing, as choosing it does.
            if (QAction* action = actions_.value(name))
                action->trigger();
        }
    } catch (const std::exception& e) {
        form_.HandleException(e);
    }
}

namespace {

// The control of an area that takes the focus: the one that had it last, else
// the first one in the focus chain.
QWidget* FocusTarget(QWidget* area) {
    const auto takes = [area](QWidget* widget) {
        return widget && (widget == area || area->isAncestorOf(widget)) && widget->isVisible() &&
               widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
    };
    if (QWidget* last = area->focusWidget(); takes(last))
        return last;
    QWidget* widget = area;
    do {
        if (takes(widget))
            return widget;
        widget = widget->nextInFocusChain();
    } while (widget && widget != area);
    return nullptr;
}

} // namespace

// Ctrl+Tab and Ctrl+Shift+Tab go round the areas in sight: the address box,
// the book and chapter lists, the reading pane, and the side panel's page (on
// the passage page, its history or bookmarks).
void TKeyRouter::FocusArea(QWidget* focus, bool next) {
    const TMainFormUi& ui = form_.Ui();
    QWidget* side = ui.MainPages->currentWidget();
    if (side == ui.GoTab)
        side = ui.HistoryBookmarkPages->currentWidget();
    QList<QWidget*> areas;
    for (QWidget* area :
         {static_cast<QWidget*>(ui.GoEdit), static_cast<QWidget*>(ui.BookLB),
          static_cast<QWidget*>(ui.ChapterLB), static_cast<QWidget*>(ui.Browser), side})
        if (area && area->isVisible() && FocusTarget(area))
            areas << area;
    if (areas.isEmpty())
        return;
    qsizetype current = -1;
    for (qsizetype i = 0; i < areas.size() && focus; ++i)
        if (areas[i] == focus || areas[i]->isAncestorOf(focus))
            current = i;
    const qsizetype count = areas.size();
    const qsizetype index =
        current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    FocusTarget(areas[index])->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// The memo editor copies its selection, the reading pane copies as its copy
// button does, another HTML pane puts its selected text on the clipboard.
void TKeyRouter::CopyFromFocus(QWidget* focus) {
    const TMainFormUi& ui = form_.Ui();
    if (focus == ui.TREMemo) {
        ui.TREMemo->copy();
    } else if (focus == ui.Browser) {
        ui.CopyButton->trigger();
    } else if (auto* pane = qobject_cast<THtmlView*>(focus)) {
        const QString text = pane->textCursor().selection().toPlainText();
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
    }
}

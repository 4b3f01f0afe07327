/*
 * Turns keys, wheel moves, double clicks and the context menu of the reading pane into commands of
 * the window. A key press passes through the event filter before the pane sees it, and its scroll
 * position is noted; the release compares that with the position reached, to tell a key that
 * scrolled from one that could not. Wheel and scroll bar moves go through a short timer instead.
 * Both ways end in FollowVerseAtTop, which announces the verse at the top through the study host.
 */
#include "app/reading_pane_input.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "app/window_study_host.h"
#include "app/shell/chapter_page.h"
#include "dialogs/input.h"
#include "panes/comparison_pane.h"
#include "panes/dictionary_pane.h"
#include "panes/strong_pane.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/menu_verses.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// The keypad flag is ignored, so Page Down on the number pad counts as plain, but Shift, Ctrl or
// Alt does not.
bool IsPlain(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Items whose commands are not built yet stay disabled whatever the menu says.
void Enable(QAction* item, bool enabled) {
    item->setEnabled(enabled && !item->property("waiting").toBool());
}

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TReadingPaneInput::TReadingPaneInput(TMainForm& form) : form_(form) {}

void TReadingPaneInput::Connect() {
    TMainFormUi& ui = form_.Ui();
    ui.Browser->SetKeyboardSelection(true);
    ui.Browser->installEventFilter(this);
    connect(ui.Browser, &THtmlView::DoubleClicked, this, &TReadingPaneInput::BrowserMouseDouble);
    connect(ui.BrowserPopupMenu, &QMenu::aboutToShow, this,
            &TReadingPaneInput::BrowserPopupMenuPopup);
    connect(ui.miQuickNav, &QAction::triggered, this, &TReadingPaneInput::miQuickNavClick);
    // The wheel and the scroll bar move the page without a key: the reference
    // panes follow once the move is done (and once for a burst of wheel steps).
    scrollFollow_.setSingleShot(true);
    scrollFollow_.setInterval(50);
    // The page may have changed while the timer ran, so its kind is tested again here. Exceptions
    // are caught because they must not pass through Qt's event loop.
    connect(&scrollFollow_, &QTimer::timeout, this, [this] {
        if (!ShowsChapterPage())
            return;
        try {
            FollowVerseAtTop();
        } catch (const std::exception& e) {
            form_.HandleException(e);
        }
    });
    // Each action restarts the 50 ms: three wheel steps 20 ms apart give one update, 50 ms after
    // the third. actionTriggered comes from the user's moves; setting the bar's value in code does
    // not emit it.
    connect(ui.Browser->verticalScrollBar(), &QAbstractSlider::actionTriggered, &scrollFollow_,
            qOverload<>(&QTimer::start));
}

bool TReadingPaneInput::ShowsChapterPage() const {
    return form_.PageKind == 0 && !form_.PageLines.empty() && !form_.History.Empty() &&
           !form_.ComparisonPane->Active();
}

// Collects the anchors afresh on each call; for several lookups on one page, fetch them once as
// BrowserPopupMenuPopup does.
int TReadingPaneInput::VerseAt(int displayPosition) const {
    const int first = form_.FirstShownVerse;
    return VerseAtDisplayPosition(form_.Ui().Browser->NumberedAnchorPositions(first), first,
                                  displayPosition);
}

bool TReadingPaneInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.Ui().Browser) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // BrowserKeyDown must come first, since it records the scroll position for every
            // press. Returning true keeps the key from the pane; releases are passed on in any
            // case.
            if (BrowserKeyDown(key) || BrowserKeyPress(key))
                return true;
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A held key turns a chapter once, when it is let go.
            if (!key->isAutoRepeat())
                BrowserKeyUp(key);
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TReadingPaneInput::BrowserKeyDown(const QKeyEvent* event) {
    TMainFormUi& ui = form_.Ui();
    // Taken before the pane acts on the key. A held key sends repeated presses and each one renews
    // the mark, so at release it holds the position before the last repeat.
    scrollMark_ = ui.Browser->Position();
    const bool alt = (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    if ((event->key() == Qt::Key_Backspace && IsPlain(event)) ||
        (event->key() == Qt::Key_Left && alt)) {
        ui.BackButton->trigger();
        return true;
    }
    if (event->key() == Qt::Key_Right && alt) {
        ui.ForwardButton->trigger();
        return true;
    }
    return false;
}

bool TReadingPaneInput::BrowserKeyPress(const QKeyEvent* event) {
    // The typed character is compared, not the key code, so "+" works from the number pad and from
    // any keyboard layout.
    const QString text = event->text();
    if (text != QLatin1String("+") && text != QLatin1String("-"))
        return false;
    form_.PaneLayout->StepFontSize(text == QLatin1String("+") ? 1 : -1);
    return true;
}

void TReadingPaneInput::BrowserKeyUp(const QKeyEvent* event) {
    if (!ShowsChapterPage())
        return;
    // With 800 noted at the press, 800 at the release means that the page could not scroll further
    // and Page Down turns the chapter; 1200 means that it scrolled, and just the panes follow.
    TMainFormUi& ui = form_.Ui();
    // Shift with the page keys selects; a plain key at the end of the page turns it.
    const bool still = ui.Browser->Position() == scrollMark_;
    try {
        if (event->key() == Qt::Key_PageDown && IsPlain(event) && still) {
            form_.GoNextChapter();
        } else if (event->key() == Qt::Key_PageUp && IsPlain(event) && still) {
            form_.GoPrevChapter();
            if (form_.MainBook.CurrentBook != 1 || form_.MainBook.CurrentChapter != 1)
                ui.Browser->ScrollToAnchorName(QString::fromLatin1(kEndOfChapterAnchor));
        } else if (event->key() == Qt::Key_Left && IsPlain(event)) {
            ui.BackButton->trigger();
        } else if (event->key() == Qt::Key_Right && IsPlain(event)) {
            ui.ForwardButton->trigger();
        }
        // A key that moved the page takes the panes to the verse at the top;
        // one that did not (F7, say) leaves them at the verse gone to.
        if (ShowsChapterPage() && (!still || ui.Browser->Position() != scrollMark_))
            FollowTopVerse();
    } catch (const std::exception& e) {
        form_.HandleException(e);
    }
}

// The caret goes to the top of the text in sight unless something is
// selected: a selection made with Shift and the keys is kept.
void TReadingPaneInput::FollowTopVerse() {
    TMainFormUi& ui = form_.Ui();
    THtmlView* browser = ui.Browser;
    // The probe point is the middle of the viewport, 10 pixels below its top edge.
    // FollowVerseAtTop uses the same point, so the caret and the chosen verse agree; change both
    // together.
    const QTextCursor top =
        browser->cursorForPosition(QPoint(browser->viewport()->width() / 2, 10));
    if (!browser->textCursor().hasSelection())
        browser->SelectDisplayRange(top.position(), 0);
    FollowVerseAtTop();
}

void TReadingPaneInput::FollowVerseAtTop() {
    TMainFormUi& ui = form_.Ui();
    THtmlView* browser = ui.Browser;
    const QTextCursor top =
        browser->cursorForPosition(QPoint(browser->viewport()->width() / 2, 10));
    // A cursor position counts from 0 and a display position from 1, hence the added one: cursor
    // position 250 is looked up as 251.
    const int verse = VerseAt(top.position() + 1);

    emit form_.StudyHost->VerseChosen(verse);
}

// A selection wins over the word under the pointer. Text that parses as a number opens a Strong's
// article, and other text goes to the dictionary pane. The last call runs even after a caught
// exception.
void TReadingPaneInput::BrowserMouseDouble(const QString& word) {
    TMainFormUi& ui = form_.Ui();
    QString text = ui.Browser->textCursor().selectedText().trimmed();
    if (text.isEmpty())
        text = word.trimmed();
    try {
        int number = 0;
        if (TryStrToInt(text.toStdString(), number)) {
            const TBible& book = form_.MainBook;
            // The flag is true for books 1 to 39 of a module with OldTestament set; book 40 gives
            // false.
            form_.StrongPane->ShowStrongNumber(number, book.CurrentBook < 40 && book.OldTestament);
        } else {
            form_.DictionaryPane->ShowText(text);
        }
    } catch (const std::exception& e) {
        form_.HandleException(e);
    }
    form_.PaneLayout->ShowMainPages();
}

void TReadingPaneInput::BrowserPopupMenuPopup() {
    TMainFormUi& ui = form_.Ui();
    QMenu* menu = ui.BrowserPopupMenu;
    // The menu records which widget it was opened on; for another widget the verses and captions
    // are left alone.
    if (menu->property("popupComponent").value<QObject*>() != ui.Browser)
        return;
    auto plainCaption = [](QAction* item) {
        item->setText(Utf8(CaptionWords(item->text().toStdString(), 1)));
    };
    if (!ShowsChapterPage()) {
        // Without a chapter page there is no verse to copy, and the captions must lose the passage
        // named at an earlier opening.
        for (QAction* item : {ui.miCopyPassage, ui.miCopyVerse}) {
            Enable(item, false);
            plainCaption(item);
        }
        return;
    }

    THtmlView* browser = ui.Browser;
    const int first = form_.FirstShownVerse;
    const std::vector<int> anchors = browser->NumberedAnchorPositions(first);
    // cursorForPosition expects viewport coordinates, so popupPosition has to be stored in them.
    const QPoint pointer = menu->property("popupPosition").toPoint();
    form_.PointerVerse =
        VerseAtDisplayPosition(anchors, first, browser->cursorForPosition(pointer).position() + 1);
    const QTextCursor selection = browser->textCursor();
    // selectionEnd() lies just past the last selected character. A selection from 10 to 20 gives
    // lo 11 and hi 21, and the lookups use 11 and 19, so a selection that stops where the next
    // verse begins does not take that verse in.
    const int lo = selection.selectionStart() + 1, hi = selection.selectionEnd() + 1;
    const TVerseRange verses = SelectionVerses(VerseAtDisplayPosition(anchors, first, lo),
                                               VerseAtDisplayPosition(anchors, first, hi - 2));
    form_.SelectionFirstVerse = verses.First;
    form_.SelectionLastVerse = verses.Last;

    const TBible& book = form_.MainBook;
    auto passage = [&](int from, int to) {
        return ToUtf8(book.FullVersesText(from, to), book.TextCodePage());
    };
    // The new caption is made from the item's current one, which may still name the passage of the
    // last opening. The count passed is 1 for the copy items and 2 for bookmark and memo.
    auto name = [](QAction* item, int words, const std::string& text) {
        item->setText(Utf8(PassageCaption(item->text().toStdString(), words, text)));
    };
    const bool severalVerses = verses.First < verses.Last;
    Enable(ui.miCopyVerse, true);
    Enable(ui.miCopyPassage, severalVerses);
    if (severalVerses)
        name(ui.miCopyPassage, 1, passage(verses.First, verses.Last));
    else
        plainCaption(ui.miCopyPassage);
    const std::string pointed = passage(form_.PointerVerse, form_.PointerVerse);
    name(ui.miCopyVerse, 1, pointed);
    name(ui.miAddBookmark, 2, pointed);
    name(ui.miAddMemo, 2, pointed);
}

void TReadingPaneInput::miQuickNavClick() {
    TMainFormUi& ui = form_.Ui();
    const TBible& book = form_.MainBook;
    if (book.IniFile.empty())
        return;
    // The verses shown, named by their numbers (which a typed reference reads).
    const bool wholeChapter = form_.FirstShownVerse < 2;
    // A page starting at verse 0 or 1 passes 1 and 0, where the 0 stands for no end verse; one
    // showing verses 5 to 12 passes 5 and 12.
    const std::string shown = book.ShortVersesText(wholeChapter ? 1 : form_.FirstShownVerse,
                                                   wholeChapter ? 0 : form_.LastShownVerse);
    QString caption = ui.miQuickNav->text();
    caption.remove(u'&');
    QString text = QString::fromStdString(ToUtf8(shown, book.TextCodePage()));
    // A reference that is not understood is said, and asked for again with
    // the text as typed, until one opens or the dialog is cancelled.
    while (TInputForm::Ask(&form_, caption, TInputForm::OneLine, text)) {
        // OpenTypedAddress takes no argument, so the text goes into the address field first.
        ui.GoEdit->setText(text);
        if (form_.OpenTypedAddress()) {
            ui.Browser->setFocus();
            return;
        }
    }
}

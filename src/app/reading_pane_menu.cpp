/*
 * Prepares the reading pane's context menu each time it is about to open. The press position and
 * the text selection become document positions, and each position becomes a verse through the
 * page's anchors. The verses found are stored in the main window, and the menu captions are then
 * rewritten to name them. The captions are built from those stored verses, so the verses have to
 * be settled first.
 */
#include "app/reading_pane_menu.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "platform/html_view.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>

#include <algorithm>

TReadingPaneMenu::TReadingPaneMenu(TMainForm& form) : form_(form) {}

void TReadingPaneMenu::Connect() {
    connect(form_.Ui().BrowserPopupMenu, &QMenu::aboutToShow, this,
            &TReadingPaneMenu::BrowserPopupMenuPopup);
}

int TReadingPaneMenu::VerseAtDocumentPosition(int position) const {
    const int first = form_.FirstShownVerse;
    const int last = std::max(first, form_.LastShownVerse);
    bool isNumber = false;
    // An anchor name that is not a plain number falls back to the first shown verse. A number is
    // held within the page: with verses 5 to 10 shown, an anchor "3" gives 5.
    const int verse = form_.Ui().Browser->AnchorNameBefore(position).toInt(&isNumber);
    return isNumber ? std::clamp(verse, first, last) : first;
}

void TReadingPaneMenu::BrowserPopupMenuPopup() {
    TMainFormUi& ui = form_.Ui();
    if (form_.PageKind != 0) {
        ui.miCopyPassage->setEnabled(false);
        ui.miCopyVerse->setEnabled(false);
        return;
    }
    // Only this action is switched back on here; miCopyPassage waits until the selection is known.
    ui.miCopyVerse->setEnabled(true);
    THtmlView* browser = ui.Browser;

    // Without a recorded press position the text cursor stands in for the pointer.
    const QVariant press = ui.BrowserPopupMenu->property("popupPosition");
    const QTextCursor pressed =
        press.isValid() ? browser->cursorForPosition(press.toPoint()) : browser->textCursor();
    form_.PointerVerse = VerseAtDocumentPosition(pressed.position());

    const QTextCursor selection = browser->textCursor();
    // A selection from 100 to 120 looks up positions 100 and 119. With nothing selected both ends
    // are 100, and the maximum below keeps hi from falling to 99.
    const int lo = selection.selectionStart();
    // The last character selected: a selection that ends where a verse
    // begins does not take that verse.
    const int hi = std::max(lo, selection.selectionEnd() - 1);
    form_.SelectionFirstVerse = VerseAtDocumentPosition(lo);
    form_.SelectionLastVerse = VerseAtDocumentPosition(hi);
    if (form_.SelectionLastVerse < form_.SelectionFirstVerse)
        std::swap(form_.SelectionFirstVerse, form_.SelectionLastVerse);

    // A selection inside one verse is no passage; miCopyVerse covers that case.
    const bool passage = form_.SelectionFirstVerse < form_.SelectionLastVerse;
    ui.miCopyPassage->setEnabled(passage);
    if (passage)
        SetCaption(ui.miCopyPassage, 1, form_.SelectionFirstVerse, form_.SelectionLastVerse);
    SetCaption(ui.miCopyVerse, 1, form_.PointerVerse, form_.PointerVerse);
    SetCaption(ui.miAddBookmark, 2, form_.PointerVerse, form_.PointerVerse);
    SetCaption(ui.miAddMemo, 2, form_.PointerVerse, form_.PointerVerse);
}

// The caption's first words, two blanks and the passage in double quotes; the
// passage of an earlier opening drops out with the words after the first ones.
void TReadingPaneMenu::SetCaption(QAction* item, int words, int from, int to) {
    const QStringList parts = item->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString lead = parts.mid(0, words).join(QLatin1Char(' '));
    const TBible& book = form_.MainBook;
    const QString passage = form_.Ui().Browser->Decode(
        book.FullPassageText(book.CurrentBook, book.CurrentChapter, from, to));
    item->setText(lead + QStringLiteral("  \"") + passage + QLatin1Char('"'));
}

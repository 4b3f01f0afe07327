/*
 * Edits the memo of the verse under the pointer and switches the display of memos on and off.
 * form_.ShowMemos holds the state, and ShowState copies it to the three toggle actions.
 */
#include "app/memos.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "dialogs/input.h"
#include "module/personal_lists.h"
#include "platform/html_view.h"
#include "text/markup_text.h"

#include <QAction>

TMemos::TMemos(TMainForm& form) : form_(form) {}

void TMemos::Connect() {
    TMainFormUi& ui = form_.Ui();
    connect(ui.miAddMemo, &QAction::triggered, this, &TMemos::miAddMemoClick);
    for (QAction* toggle : {ui.miMemosToggle, ui.MemosButton, ui.miZam}) {
        toggle->setCheckable(true);
        // setChecked does not emit triggered, so ShowState can set the check marks without calling
        // the handler again.
        connect(toggle, &QAction::triggered, this, &TMemos::miMemosToggleClick);
    }
    ShowState();
}

void TMemos::miAddMemoClick() {
    const TBible& book = form_.MainBook;
    if (book.Verses.empty())
        return;
    const std::string key =
        MemoKey(book, book.CurrentBook, book.CurrentChapter, book.VerseNumber(form_.PointerVerse));
    std::string stored;
    FindMemo(form_.MemoList, key, stored);

    const int codePage = form_.Ui().Browser->CodePage();
    QString text = QString::fromStdString(StoredNoteToUtf8(stored, codePage));
    if (!TInputForm::Ask(&form_, form_.Ui().miAddMemo->text(), TInputForm::MultiLine, text))
        return;
    SetMemo(form_.MemoList, key, NoteToStored(text.toStdString(), codePage));
    form_.SaveMemos();

    // Two toggles redraw the page with memos still shown: true becomes false, then true. When
    // memos were hidden, the single toggle below shows them.
    if (form_.ShowMemos)
        miMemosToggleClick();
    miMemosToggleClick();
}

void TMemos::miMemosToggleClick() {
    form_.ShowMemos = !form_.ShowMemos;
    ShowState();
    form_.RedrawChapter();
}

void TMemos::ShowState() {
    TMainFormUi& ui = form_.Ui();
    for (QAction* toggle : {ui.miMemosToggle, ui.MemosButton, ui.miZam})
        toggle->setChecked(form_.ShowMemos);
}

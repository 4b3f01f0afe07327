// The personal data of the main window: its parts are classes of their own,
// made and wired here.
#include "app/main_form.h"

#include "app/bookmarks.h"
#include "app/copying.h"
#include "app/memo_editor.h"
#include "app/memos.h"
#include "app/print_preview.h"
#include "app/printing.h"

void TMainForm::ConnectPersonalData() {
    Copying = std::make_unique<TCopyCommands>(*this);
    Copying->Connect();
    Bookmarks = std::make_unique<TBookmarks>(*this);
    Bookmarks->Connect();
    Memos = std::make_unique<TMemos>(*this);
    Memos->Connect();
    MemoEditor = std::make_unique<TMemoEditor>(*this);
    MemoEditor->Connect();
    Printing = std::make_unique<TPrintCommands>(*this);
    Printing->Connect();
    Preview = std::make_unique<TPrintPreview>(*this);
    Preview->Connect();
}

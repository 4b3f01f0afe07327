// What the reading pane hands to the study pages: a verse number clicked, and
// the reference panes after a move. (Strong's numbers and dictionary words go
// to their own panes.)
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "platform/html_view.h"
#include "reference/commentary_pane.h"
#include "reference/xref_pane.h"
#include "text/string_procs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

// A clicked verse number opens the cross-reference page unless the
// commentaries are already shown.
void TMainForm::ShowVerseStudyPane() {
    QTabWidget* pages = ui_->MainPages;
    pages->setVisible(true);
    if (pages->currentWidget() != ui_->XRefTab && pages->currentWidget() != ui_->CommentsTab)
        pages->setCurrentWidget(ui_->XRefTab);
}

// The cross-references or the commentary, whichever page is shown, follow
// the place; the side pane keeps the page the user chose.
void TMainForm::ShowReferencePanes() {
    QWidget* page = ui_->MainPages->currentWidget();
    if (page == ui_->XRefTab) {
        try {
            CrossReferencePane->ShowCrossReferences();
        } catch (const std::exception& e) {
            HandleException(e);
        }
    } else if (page == ui_->CommentsTab) {
        CommentaryPane->ShowCommentary();
    }
}

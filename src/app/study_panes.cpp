// What the reading pane hands to the study pages: the window's signals to the
// panes, connected once where the panes are made, and the page a clicked verse
// number opens.
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "app/window_study_host.h"
#include "panes/commentary_pane.h"
#include "panes/comparison_pane.h"
#include "panes/dictionary_pane.h"
#include "panes/search_pane.h"
#include "panes/xref_pane.h"

#include <QTabWidget>

void TMainForm::ConnectStudyPanes() {
    TStudyHost* host = StudyHost.get();
    // The comparison goes first: a chapter page ends it before the page is laid out.
    connect(host, &TStudyHost::ChapterShown, ComparisonPane.get(), &TComparisonPane::ChapterShown);
    connect(host, &TStudyHost::ChapterShown, CommentaryPane.get(), &TCommentaryPane::ChapterShown);
    connect(host, &TStudyHost::ChapterShown, CrossReferencePane.get(),
            &TCrossReferencePane::ChapterShown);
    connect(host, &TStudyHost::VerseChosen, CrossReferencePane.get(),
            &TCrossReferencePane::VerseChosen);
    connect(host, &TStudyHost::VerseChosen, CommentaryPane.get(), &TCommentaryPane::VerseChosen);
    connect(host, &TStudyHost::ModuleChanged, SearchPane.get(), &TSearchPane::FillSearchRanges);
    connect(host, &TStudyHost::LibraryChanged, DictionaryPane.get(),
            &TDictionaryPane::LibraryChanged);
    connect(host, &TStudyHost::LanguageChanged, SearchPane.get(), &TSearchPane::ShowOptionsCaption);
}

// A clicked verse number opens the cross-reference page unless the
// commentaries are already shown.
void TMainForm::ShowVerseStudyPane() {
    QTabWidget* pages = ui_->MainPages;
    pages->setVisible(true);
    if (pages->currentWidget() != ui_->XRefTab && pages->currentWidget() != ui_->CommentsTab)
        pages->setCurrentWidget(ui_->XRefTab);
}

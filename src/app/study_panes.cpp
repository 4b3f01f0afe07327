// The study panes: made with the host and their widgets, the window's signals
// to them connected once, and the page a clicked verse number opens. A new
// pane is made and connected here.
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "app/window_study_host.h"
#include "panes/commentary_pane.h"
#include "panes/comparison_pane.h"
#include "panes/dictionary_pane.h"
#include "panes/page_search.h"
#include "panes/search_pane.h"
#include "panes/strong_pane.h"
#include "panes/xref_pane.h"

#include <QTabWidget>

// Builds the study panes and wires them to the window. Each pane gets the shared StudyHost and a
// bundle of the widgets it works with, so it needs no access to the form's other widgets through
// that bundle. The window's news, such as a chapter shown, a verse chosen or a module changed,
// travels as signals of the host to the panes that follow it. The order is fixed: the host, then
// the panes, then their own connections, and last those from the host. ShowVerseStudyPane brings a
// fitting page to the front.
void TMainForm::MakeStudyPanes() {
    StudyHost = std::make_unique<TWindowStudyHost>(*this);
    TMainFormUi& ui = *ui_;
    // These bundles are filled by position, so the order here must match the fields of the struct.
    // Two widgets of the same type put in each other's place would still compile.
    const TPageSearchWidgets pageSearch{ui.Browser,          ui.SearchToolbar,
                                        ui.SearchEdit,       ui.TBSearchForward,
                                        ui.TBSearchBackward, ui.ActSearchWindow};
    PageSearch = std::make_unique<TPageSearch>(*StudyHost, pageSearch);
    const TSearchWidgets search{this,
                                ui.Browser,
                                ui.MainPages,
                                ui.SearchTab,
                                ui.RGSearchIn,
                                ui.SearchCB,
                                ui.FindButton,
                                ui.CBList,
                                ui.CBQty,
                                ui.SearchOptionsButton,
                                ui.SearchOptionsPanel,
                                ui.CBAll,
                                ui.CBPhrase,
                                ui.CBExactPhrase,
                                ui.CBParts,
                                ui.CBCase,
                                ui.CBAccents,
                                ui.CBCutResults,
                                ui.SearchLabel,
                                ui.SearchBrowser,
                                ui.DicFilterCB,
                                ui.miSearch,
                                ui.miSearchWord,
                                ui.miQuickSearch};
    SearchPane = std::make_unique<TSearchPane>(*StudyHost, search);
    // DicFilterCB is also in the bundle of the search pane, and MainPages is in several, so a
    // change made to them by one pane is seen by the others.
    const TDictionaryWidgets dictionary{ui.MainPages,       ui.DicTab,     ui.DicFilterCB,
                                        ui.DicEdit,         ui.DicLB,      ui.DicCB,
                                        ui.DicFoundSeveral, ui.DicBrowser, ui.miDic};
    DictionaryPane = std::make_unique<TDictionaryPane>(*StudyHost, dictionary);
    const TStrongWidgets strong{ui.MainPages, ui.StrongTab,          ui.StrongEdit,
                                ui.StrongLB,  ui.StrongBrowser,      ui.SearchStrongButton,
                                ui.miStrong,  ui.StrongNumbersButton};
    StrongPane = std::make_unique<TStrongPane>(*StudyHost, strong);
    const TCommentaryWidgets commentary{ui.MainPages, ui.CommentsTab, ui.CommentsCB,
                                        ui.CommentsBrowser, ui.miComments};
    CommentaryPane = std::make_unique<TCommentaryPane>(*StudyHost, commentary);
    const TCrossReferenceWidgets crossReferences{ui.MainPages, ui.XRefTab, ui.XRefBrowser,
                                                 ui.miXref};
    CrossReferencePane = std::make_unique<TCrossReferencePane>(*StudyHost, crossReferences);
    const TComparisonWidgets comparison{ui.miParal, ui.miCompare};
    ComparisonPane = std::make_unique<TComparisonPane>(*StudyHost, comparison);

    // No pane is connected before all of them have been made, so a signal sent while connecting
    // cannot meet a pane pointer that is still null.
    PageSearch->Connect();
    SearchPane->Connect();
    DictionaryPane->Connect();
    StrongPane->Connect();
    CommentaryPane->Connect();
    CrossReferencePane->Connect();
    ComparisonPane->Connect();
    ConnectStudyPanes();
}

// Must run once for each set of panes: a second call would add the same connections again, and
// each slot would then run twice for one signal. Direct connections call their slots in the order
// they were made, so moving a line here can change behaviour.
void TMainForm::ConnectStudyPanes() {
    TStudyHost* host = StudyHost.get();
    // The comparison goes first: a chapter page ends it before the page is laid out.
    connect(host, &TStudyHost::ChapterShown, ComparisonPane.get(), &TComparisonPane::ChapterShown);
    connect(host, &TStudyHost::ChapterShown, CommentaryPane.get(), &TCommentaryPane::ChapterShown);
    connect(host, &TStudyHost::ChapterShown, CrossReferencePane.get(),
            &TCrossReferencePane::ChapterShown);
    // For a chosen verse the cross-references are told before the commentaries, the reverse of the
    // order for a shown chapter.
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
    // The pages may be hidden as a whole, so they are shown even when the tab stays the same. With
    // the search tab in front, a clicked verse number leads to the cross-references; with the
    // comments in front, the tab is left alone.
    pages->setVisible(true);
    if (pages->currentWidget() != ui_->XRefTab && pages->currentWidget() != ui_->CommentsTab)
        pages->setCurrentWidget(ui_->XRefTab);
}

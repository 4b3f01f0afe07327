/*
 * Keeps the cross-references page in step with the chapter being read. Chapter moves and tab
 * changes queue RefreshIfStale, which compares the current chapter key with that of the page shown
 * and rebuilds through ShowCrossReferences only if they differ; the menu action rebuilds directly.
 * The passages are read through SecondBook, and clicked links go back to the main form as
 * commands.
 */
#include "reference/xref_pane.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "platform/html_view.h"
#include "reference/xref_page.h"

#include <QTabWidget>

#include <algorithm>

TCrossReferencePane::TCrossReferencePane(TMainForm& form) : form_(form) {}

void TCrossReferencePane::Connect() {
    TMainFormUi& ui = form_.Ui();
    connect(ui.XRefBrowser, &THtmlView::HotSpotClicked, this,
            &TCrossReferencePane::XRefBrowserHotSpotClick);
    connect(ui.miXref, &QAction::triggered, this, &TCrossReferencePane::miXrefClick);
    connect(ui.MainPages, &QTabWidget::currentChanged, this, [this] { ScheduleRefresh(); });
}

// The line breaks keep the parts apart: without them book 1, chapter 12 and book 11, chapter 2
// would both end in "112".
std::string TCrossReferencePane::ChapterKey() const {
    return form_.MainBook.IniFile + '\n' + std::to_string(form_.MainBook.CurrentBook) + '\n' +
           std::to_string(form_.MainBook.CurrentChapter);
}

void TCrossReferencePane::ShowCrossReferences() {
    TMainFormUi& ui = form_.Ui();
    const StringList& bibles = form_.Library.BibleNames;
    if (form_.MainBook.IniFile.empty() ||
        std::find(bibles.begin(), bibles.end(), form_.MainBook.BibleName) == bibles.end() ||
        ui.MainPages->isHidden())
        return;
    if (ui.MainPages->currentWidget() != ui.XRefTab)
        ui.MainPages->setCurrentWidget(ui.XRefTab);
    if (form_.XRefVerse == 0)
        form_.XRefVerse = 1;

    // The texts are read with a module engine of their own, so that the chapter
    // being read stays as it is.
    TBible& texts = form_.SecondBook;
    // A module that fails to load is reported here; errors from building the page go on to the
    // callers, which catch them.
    try {
        texts.LoadIniFile(form_.MainBook.IniFile);
    } catch (const std::exception&) {
        form_.ReportError(errIniFile, form_.MainBook.IniFile);
        return;
    }
    const TCrossReferencePage page =
        BuildCrossReferencePage(texts, form_.ProgramFolder + "TSK", form_.MainBook.CurrentBook,
                                form_.MainBook.CurrentChapter, form_.XRefVerse);
    if (!page.HasFile)
        return;
    ui.XRefBrowser->SetCodePage(texts.TextCodePage());
    ui.XRefBrowser->LoadLines(page.Lines);
    // Recorded only once the page is loaded, so after a failure or a missing file the old page
    // still counts as stale.
    shownFor_ = ChapterKey();
}

void TCrossReferencePane::miXrefClick() {
    TMainFormUi& ui = form_.Ui();
    form_.PaneLayout->ShowMainPages();
    // The page opens at the verse the user is at, as the other ways to it do.
    ui.MainPages->setCurrentWidget(ui.XRefTab);
    // Called directly because RefreshIfStale compares chapters only and would skip a new verse in
    // the same chapter.
    try {
        ShowCrossReferences();
    } catch (const std::exception& e) {
        form_.HandleException(e);
    }
}

void TCrossReferencePane::ChapterShown() {
    // A move to another chapter or verse: the page's verse is the one the move
    // opened. A page drawn again (another font, the numbers shown) keeps it.
    const std::string chapter = ChapterKey();
    if (chapter != readingChapter_ || form_.SelectedVerse != readingVerse_) {
        readingChapter_ = chapter;
        readingVerse_ = form_.SelectedVerse;
        form_.XRefVerse = form_.SelectedVerse;
    }
    ScheduleRefresh();
}

// The queued call runs from the event loop, after the current move or tab change has finished.
void TCrossReferencePane::ScheduleRefresh() {
    QMetaObject::invokeMethod(this, &TCrossReferencePane::RefreshIfStale, Qt::QueuedConnection);
}

void TCrossReferencePane::RefreshIfStale() {
    const TMainFormUi& ui = form_.Ui();
    if (ui.MainPages->isHidden() || ui.MainPages->currentWidget() != ui.XRefTab ||
        ChapterKey() == shownFor_)
        return;
    try {
        ShowCrossReferences();
    } catch (const std::exception& e) {
        form_.HandleException(e);
    }
}

void TCrossReferencePane::XRefBrowserHotSpotClick(const QString& target, bool* handled) {
    *handled = true;
    // Outside links are tried first; the rest, such as the page's "go" links, run as commands.
    if (form_.OpenOutsideLink(target))
        return;
    form_.FollowLink([&] { form_.ProcessCommand(form_.Ui().XRefBrowser->Encode(target)); });
}

/*
 * Keeps the commentaries page in step with the chapter being read. A change of chapter or tab
 * queues RefreshIfStale, which compares PlaceKey with shownFor_ and rebuilds only when they
 * differ; a choice in CommentsCB rebuilds directly. Both end in ShowCommentary, which loads the
 * chosen module into the form's SecondBook, has the page built from it and hands the lines to the
 * browser. The verse to scroll to is shared through the form's CommentsVerse.
 */
#include "reference/commentary_pane.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "reference/commentary_page.h"
#include "text/string_procs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

TCommentaryPane::TCommentaryPane(TMainForm& form) : form_(form) {}

void TCommentaryPane::Connect() {
    TMainFormUi& ui = form_.Ui();
    // `activated` comes from the user's choice only, not from setCurrentIndex, so code that moves
    // the selection has to call CommentsCBChange itself.
    connect(ui.CommentsCB, &QComboBox::activated, this, [this] { CommentsCBChange(); });
    connect(ui.CommentsBrowser, &THtmlView::HotSpotClicked, this,
            &TCommentaryPane::CommentsBrowserHotSpotClick);
    connect(ui.miComments, &QAction::triggered, this, &TCommentaryPane::miCommentsClick);
    connect(ui.MainPages, &QTabWidget::currentChanged, this, [this] { ScheduleRefresh(); });
}

bool TCommentaryPane::IsShown() const {
    const TMainFormUi& ui = form_.Ui();
    // isHidden tells whether the pane itself was put away; it stays false while merely the main
    // window is hidden or minimised.
    return !ui.MainPages->isHidden() && ui.MainPages->currentWidget() == ui.CommentsTab;
}

std::string TCommentaryPane::ChapterKey() const {
    // The line breaks keep places apart: book 1, chapter 12 and book 11, chapter 2 would otherwise
    // both end in "112".
    return form_.MainBook.IniFile + '\n' + std::to_string(form_.MainBook.CurrentBook) + '\n' +
           std::to_string(form_.MainBook.CurrentChapter);
}

std::string TCommentaryPane::PlaceKey() const {
    return ChapterKey() + '\n' + std::to_string(form_.Ui().CommentsCB->currentIndex());
}

// The box lists the commentaries, a separator, then the Bibles: with 3 commentaries, items 0 to 2
// are commentaries, 3 is the separator and Bibles start at 4. The caller must have ruled out the
// separator and a negative item.
bool TCommentaryPane::LoadChosenModule(int item, bool& isCommentary) {
    const TModuleLibrary& library = form_.Library;
    const int commentaries = static_cast<int>(library.CommentaryPaths.size());
    isCommentary = item < commentaries;
    std::string descriptor;
    if (isCommentary) {
        // In the program folder's "Commentaries", else in the second module folder's.
        const std::string& path = library.CommentaryPaths[static_cast<size_t>(item)];
        descriptor = form_.FindModuleFile("Commentaries\\" + path + "\\lectorix.ini");
        // Even a descriptor that was not found gets a path, so that an error report can name the
        // file.
        if (descriptor.empty())
            descriptor = form_.ProgramFolder + "Commentaries/" + path + "/lectorix.ini";
    } else {
        // The separator is part of the prefix, so "Old" does not match the entry of "Old Version".
        const std::string prefix =
            platform::EncodeSystem(form_.Ui().CommentsCB->itemText(item)) + " $$$ ";
        auto entry = std::find_if(library.ModuleEntries.begin(), library.ModuleEntries.end(),
                                  [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        // A Bible that is not in the list or has no descriptor is passed over without a message;
        // only a failed load is reported.
        if (entry == library.ModuleEntries.end())
            return false;
        descriptor = form_.FindModuleFile(TextAfterSeparator(*entry) + "\\lectorix.ini");
        if (descriptor.empty())
            return false;
    }
    try {
        form_.SecondBook.LoadIniFile(descriptor);
        return true;
    } catch (const std::exception&) {
        form_.ReportError(errIniFile, descriptor);
        return false;
    }
}

void TCommentaryPane::ShowCommentary() {
    TMainFormUi& ui = form_.Ui();
    if (!form_.MainBook.Bible || form_.MainBook.IniFile.empty() || !IsShown())
        return;
    // Verse 0 stands for no particular verse; the page then starts from verse 1, and the form
    // keeps that value.
    if (form_.CommentsVerse == 0)
        form_.CommentsVerse = 1;
    const int item = ui.CommentsCB->currentIndex();
    const int separator = static_cast<int>(form_.Library.CommentaryPaths.size());
    if (item < 0)
        return;
    // The separator is no module: the choice moves on to the first Bible, and the nested call
    // shows it. With nothing after the separator the page stays as it is.
    if (item == separator) {
        if (separator + 1 < ui.CommentsCB->count()) {
            ui.CommentsCB->setCurrentIndex(separator + 1);
            CommentsCBChange();
        }
        return;
    }
    bool isCommentary = false;
    if (!LoadChosenModule(item, isCommentary))
        return;

    // Chapters are opened in SecondBook, so the main module keeps its place.
    const TCommentaryPage page = BuildCommentaryPage(
        form_.MainBook, form_.MainBook.CurrentBook, form_.MainBook.CurrentChapter, form_.SecondBook,
        isCommentary, form_.CommentsVerse);
    THtmlView* browser = ui.CommentsBrowser;
    // Set before loading, because the lines are 8-bit text in this module's code page.
    browser->SetBaseFolder(QString::fromStdString(form_.SecondBook.ModuleFolder));
    browser->SetCodePage(form_.SecondBook.TextCodePage());
    // Only a commentary gets the notice; a Bible without the chapter shows the fallback page it
    // was given.
    if (isCommentary && !page.HasChapter)
        browser->LoadLines({NothingOnChapterLine(*browser)});
    else
        browser->LoadLines(page.Lines);
    if (!page.ScrollAnchor.empty())
        browser->ScrollToAnchorName(QString::fromStdString(page.ScrollAnchor));
    // Recorded only after the page was loaded. The early returns leave the old key, so a later
    // refresh tries again.
    shownFor_ = PlaceKey();
}

std::string TCommentaryPane::NothingOnChapterLine(const THtmlView& browser) const {
    const TBible& reading = form_.MainBook;
    // The place name comes from the module being read, so it is decoded with that module's code
    // page, not the commentary's.
    const QString place =
        platform::Decode(reading.FullPassageText(reading.CurrentBook, reading.CurrentChapter, 0, 0),
                         reading.TextCodePage());
    const QString text =
        platform::DecodeSystem(form_.InterfaceLanguage.ReadValue("CommentaryHasNothing",
                                                          "This commentary has nothing on %s"))
            .replace(QLatin1String("%s"), place);
    // Escaped after the place was filled in, so that signs in its name cannot turn into markup.
    return "<p><i>" + browser.Encode(text.toHtmlEscaped()) + "</i></p>";
}

// Runs from Qt signals and queued calls, which an exception must not leave, so it is handed to the
// form here.
void TCommentaryPane::CommentsCBChange() {
    try {
        ShowCommentary();
    } catch (const std::exception& e) {
        form_.HandleException(e);
    }
}

void TCommentaryPane::miCommentsClick() {
    TMainFormUi& ui = form_.Ui();
    form_.PaneLayout->ShowMainPages();
    ui.MainPages->setCurrentWidget(ui.CommentsTab);
    // Called directly because currentChanged is not emitted when the tab was already the current
    // one.
    ChapterShown();
}

void TCommentaryPane::ChapterShown() {
    // Another chapter: the page's verse is the one the move opened.
    const std::string chapter = ChapterKey();
    // Within the same chapter CommentsVerse is left alone, so the page's verse survives a repeated
    // showing.
    if (chapter != readingChapter_) {
        readingChapter_ = chapter;
        form_.CommentsVerse = form_.SelectedVerse;
    }
    ScheduleRefresh();
}

void TCommentaryPane::ScheduleRefresh() {
    // Queued, so the page is built after the current move has finished. Of several queued calls
    // the first to succeed updates shownFor_ and the others find nothing to do.
    QMetaObject::invokeMethod(this, &TCommentaryPane::RefreshIfStale, Qt::QueuedConnection);
}

void TCommentaryPane::RefreshIfStale() {
    // The verse is not part of the key: a change of verse alone does not rebuild the page here.
    if (!IsShown() || PlaceKey() == shownFor_)
        return;
    CommentsCBChange();
}

void TCommentaryPane::CommentsBrowserHotSpotClick(const QString& target, bool* handled) {
    *handled = true;
    if (form_.OpenOutsideLink(target))
        return;
    // The target goes into the address box first, since the link is then opened as a typed
    // address.
    form_.Ui().GoEdit->setText(target);
    form_.FollowLink([this] { form_.OpenTypedAddress(); });
}

/*
 * Shows the commentary or second module chosen in the combo box beside the chapter being read.
 * Chapter moves, tab changes and verse choices reach the follower, which compares PlaceKey() with
 * the place last built and calls CommentsCBChange() when they differ; a choice in the box calls it
 * directly. ShowCommentary() then loads the module into the host's second module, builds the page
 * and reports it as built. CommentsVerse is this page's own verse and may differ from the reading
 * pane's.
 */
#include "panes/commentary_pane.h"

#include "i18n/multi_language.h"
#include "i18n/translate_form_qt.h"
#include "module/bible.h"
#include "panes/study_host.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "reference/commentary_page.h"
#include "text/string_procs.h"

#include <QAction>
#include <QComboBox>
#include <QTabWidget>

#include <algorithm>

TCommentaryPane::TCommentaryPane(TStudyHost& host, const TCommentaryWidgets& widgets)
    : host_(host), ui_(widgets),
      follower_(
          widgets.Pages, widgets.CommentsTab, TChapterFollower::TFollow::Chapter,
          [this] { return PlaceKey(); }, [this] { CommentsCBChange(); }) {}

void TCommentaryPane::Connect() {
    // `activated` comes from the user's choice and not from setCurrentIndex(), so code that moves
    // the box must call CommentsCBChange() itself.
    connect(ui_.CommentsCB, &QComboBox::activated, this, [this] { CommentsCBChange(); });
    connect(ui_.CommentsBrowser, &THtmlView::HotSpotClicked, this,
            &TCommentaryPane::CommentsBrowserHotSpotClick);
    connect(ui_.miComments, &QAction::triggered, this, &TCommentaryPane::miCommentsClick);
}

std::string TCommentaryPane::PlaceKey() const {
    // Whatever the page depends on must be in this key; a change left out of it would not make the
    // page stale.
    return TChapterFollower::ChapterKey(host_.MainModule()) + '\n' +
           std::to_string(ui_.CommentsCB->currentIndex()) + '\n' + std::to_string(CommentsVerse);
}

bool TCommentaryPane::LoadChosenModule(int item, bool& isCommentary) {
    const TStudyLibrary library = host_.Library();
    const int commentaries = static_cast<int>(library.CommentaryPaths.size());
    // The box lists the commentaries first, then a separator, then the modules: with 3
    // commentaries, items 0 to 2 are commentaries, 3 is the separator and modules start at 4.
    isCommentary = item < commentaries;
    std::string descriptor;
    if (isCommentary) {
        // In the program folder's "Commentaries", else in the second module folder's.
        const std::string& path = library.CommentaryPaths[static_cast<size_t>(item)];
        descriptor = host_.FindModuleFile("Commentaries\\" + path + "\\lectorix.ini");
        // This path is not looked up first; if it cannot be loaded, the catch below reports it.
        if (descriptor.empty())
            descriptor = host_.ProgramFolder() + "Commentaries/" + path + "/lectorix.ini";
    } else {
        // The separator is part of the prefix, so a module name that is only the beginning of a
        // longer one does not match the longer one's entry.
        const std::string prefix = platform::EncodeSystem(ui_.CommentsCB->itemText(item)) + " $$$ ";
        auto entry = std::find_if(library.ModuleEntries.begin(), library.ModuleEntries.end(),
                                  [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        if (entry == library.ModuleEntries.end())
            return false;
        descriptor = host_.FindModuleFile(TextAfterSeparator(*entry) + "\\lectorix.ini");
        if (descriptor.empty())
            return false;
    }
    try {
        host_.SecondModule().LoadIniFile(descriptor);
        return true;
    } catch (const std::exception&) {
        // The failure is reported here and the caller just returns, which leaves the page on
        // screen as it was.
        host_.ReportUnreadModule(descriptor);
        return false;
    }
}

void TCommentaryPane::ShowCommentary() {
    const TBible& reading = host_.MainModule();
    if (!reading.Bible || reading.IniFile.empty() || !follower_.IsShown())
        return;
    // Verse 0 means that no verse was chosen. It is changed before PageBuilt() takes the key, so
    // the key holds the verse really used.
    if (CommentsVerse == 0)
        CommentsVerse = 1;
    const int item = ui_.CommentsCB->currentIndex();
    const int separator = static_cast<int>(host_.Library().CommentaryPaths.size());
    if (item < 0)
        return;
    if (item == separator) {
        if (separator + 1 < ui_.CommentsCB->count()) {
            // The separator has no page, so the choice moves on to the first module, if there is
            // one. The nested call sees the new index and does not come back here.
            ui_.CommentsCB->setCurrentIndex(separator + 1);
            CommentsCBChange();
        }
        return;
    }
    bool isCommentary = false;
    if (!LoadChosenModule(item, isCommentary))
        return;

    TBible& second = host_.SecondModule();
    const TCommentaryPage page = BuildCommentaryPage(
        reading, reading.CurrentBook, reading.CurrentChapter, second, isCommentary, CommentsVerse);
    THtmlView* browser = ui_.CommentsBrowser;
    // Folder and code page are set before the lines are loaded, as the lines belong to the second
    // module; NothingOnChapterLine() also encodes its text through this browser.
    browser->SetBaseFolder(QString::fromStdString(second.ModuleFolder));
    browser->SetCodePage(second.TextCodePage());
    if (isCommentary && !page.HasChapter)
        browser->LoadLines({NothingOnChapterLine()});
    else
        browser->LoadLines(page.Lines);
    if (!page.ScrollAnchor.empty())
        browser->ScrollToAnchorName(QString::fromStdString(page.ScrollAnchor));
    // Comes last, so that after an early return or an exception the old key stays and a later
    // check tries again.
    follower_.PageBuilt();
}

std::string TCommentaryPane::NothingOnChapterLine() {
    const TBible& reading = host_.MainModule();
    // The passage name is decoded with the reading module's code page, while the finished line is
    // encoded by the browser, which is set to the second module's.
    const QString place =
        platform::Decode(reading.FullPassageText(reading.CurrentBook, reading.CurrentChapter, 0, 0),
                         reading.TextCodePage());
    const QString text =
        LanguageText(
            host_.Language().ReadValue("CommentaryHasNothing", "This commentary has nothing on %s"))
            .replace(QLatin1String("%s"), place);
    // Escaping comes after the place is filled in, so it covers both the message and the book
    // name, but not the tags around them.
    return "<p><i>" + ui_.CommentsBrowser->Encode(text.toHtmlEscaped()) + "</i></p>";
}

void TCommentaryPane::CommentsCBChange() {
    try {
        // Exceptions are caught here because this runs from Qt signals and queued calls, which
        // they must not pass through.
        ShowCommentary();
    } catch (const std::exception& e) {
        host_.HandleException(e);
    }
}

void TCommentaryPane::miCommentsClick() {
    // The page is brought up first; the check queued by ChapterShown() builds nothing while it is
    // not the shown page.
    host_.ShowStudyPage(ui_.CommentsTab);
    ChapterShown();
}

void TCommentaryPane::ChapterShown() {
    // Another chapter: the page's verse is the one the move opened.
    if (follower_.ChapterShown(host_.MainModule(), host_.Place().SelectedVerse))
        CommentsVerse = host_.Place().SelectedVerse;
}

void TCommentaryPane::VerseChosen(int verse) {
    // Commentaries are written by the numbers the page shows.
    CommentsVerse = host_.MainModule().VerseNumber(verse);
    // CommentsVerse must be set before this test, as it is part of the key. If the page is not
    // shown, the verse is just remembered, and the page is built when its tab is opened.
    if (follower_.Stale())
        CommentsCBChange();
}

void TCommentaryPane::CommentsBrowserHotSpotClick(const QString& target, bool* handled) {
    *handled = true;
    if (host_.OpenOutsideLink(target))
        return;
    // `target` is captured by value, so the action does not depend on how long the signal's
    // argument lives.
    host_.FollowLink([this, target] { host_.OpenTypedText(target); });
}

#include "panes/xref_pane.h"

#include "module/bible.h"
#include "panes/study_host.h"
#include "platform/html_view.h"
#include "reference/xref_page.h"

#include <QAction>
#include <QTabWidget>

#include <algorithm>

TCrossReferencePane::TCrossReferencePane(TStudyHost& host, const TCrossReferenceWidgets& widgets)
    : host_(host), ui_(widgets),
      follower_(
          widgets.Pages, widgets.XRefTab, TChapterFollower::TFollow::ChapterAndVerse,
          [this] { return PlaceKey(); }, [this] { Refresh(); }) {}

void TCrossReferencePane::Connect() {
    connect(ui_.XRefBrowser, &THtmlView::HotSpotClicked, this,
            &TCrossReferencePane::XRefBrowserHotSpotClick);
    connect(ui_.miXref, &QAction::triggered, this, &TCrossReferencePane::miXrefClick);
}

std::string TCrossReferencePane::PlaceKey() const {
    return TChapterFollower::ChapterKey(host_.MainModule()) + '\n' + std::to_string(XRefVerse);
}

void TCrossReferencePane::ShowCrossReferences() {
    const TBible& reading = host_.MainModule();
    const StringList& bibles = host_.Library().BibleNames;
    if (reading.IniFile.empty() ||
        std::find(bibles.begin(), bibles.end(), reading.BibleName) == bibles.end() ||
        ui_.Pages->isHidden())
        return;
    if (ui_.Pages->currentWidget() != ui_.XRefTab)
        ui_.Pages->setCurrentWidget(ui_.XRefTab);
    if (XRefVerse == 0)
        XRefVerse = 1;

    // The texts are read with a module engine of their own, so that the chapter
    // being read stays as it is.
    TBible& texts = host_.SecondModule();
    try {
        texts.LoadIniFile(reading.IniFile);
    } catch (const std::exception&) {
        host_.ReportUnreadModule(reading.IniFile);
        return;
    }
    const TCrossReferencePage page =
        BuildCrossReferencePage(texts, host_.ProgramFolder() + "TSK", reading.CurrentBook,
                                reading.CurrentChapter, XRefVerse);
    if (!page.HasFile)
        return;
    ui_.XRefBrowser->SetCodePage(texts.TextCodePage());
    ui_.XRefBrowser->LoadLines(page.Lines);
    follower_.PageBuilt();
}

void TCrossReferencePane::Refresh() {
    try {
        ShowCrossReferences();
    } catch (const std::exception& e) {
        host_.HandleException(e);
    }
}

void TCrossReferencePane::miXrefClick() {
    // The page opens at the verse the user is at, as the other ways to it do.
    host_.ShowStudyPage(ui_.XRefTab);
    Refresh();
}

void TCrossReferencePane::ChapterShown() {
    // A move to another chapter or verse: the page's verse is the one the move
    // opened. A page drawn again (another font, the numbers shown) keeps it.
    if (follower_.ChapterShown(host_.MainModule(), host_.Place().SelectedVerse))
        XRefVerse = host_.Place().SelectedVerse;
}

void TCrossReferencePane::VerseChosen(int verse) {
    XRefVerse = verse;
    if (follower_.Stale())
        Refresh();
}

void TCrossReferencePane::XRefBrowserHotSpotClick(const QString& target, bool* handled) {
    *handled = true;
    if (host_.OpenOutsideLink(target))
        return;
    const std::string command = ui_.XRefBrowser->Encode(target);
    host_.FollowLink([this, command] { host_.OpenCommand(command); });
}

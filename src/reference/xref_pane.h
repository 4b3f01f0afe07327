#pragma once

// The cross-references page of the study pane: the verse the user is at and
// the passages the cross-reference files list for it, each opening its place.
// The page is built by BuildCrossReferencePage; this class shows it.

#include <QObject>

#include <string>

class TMainForm;

class TCrossReferencePane : public QObject {
    Q_OBJECT

public:
    explicit TCrossReferencePane(TMainForm& form);

    void Connect();

    // Rebuilds the page for the chapter being read at the page's verse
    // (XRefVerse) and makes it the shown page; nothing unless the main module is
    // one of the Bibles found and the study pane is shown. A book without a
    // cross-reference file leaves the page as it is.
    void ShowCrossReferences();
    // F7 and the menu item: show the page at the verse the user is at.
    void miXrefClick();
    // A chapter page was shown: after a move to another chapter or verse the
    // page's verse is the one the move opened; a shown page built for another
    // chapter follows once the move is done (as it does when the page is chosen).
    void ChapterShown();

private:
    void XRefBrowserHotSpotClick(const QString& target, bool* handled);
    // The module, book and chapter being read.
    std::string ChapterKey() const;
    void ScheduleRefresh();
    void RefreshIfStale();

    TMainForm& form_;
    std::string shownFor_;       // ChapterKey() of the page shown
    std::string readingChapter_; // ChapterKey() of the last chapter page
    int readingVerse_ = 0;       // the verse that page opened at
};

#pragma once

// The cross-references page of the study pane: the verse the user is at and
// the passages the cross-reference files list for it, each opening its place.
// The page is built by BuildCrossReferencePage; this class shows it.

#include "panes/chapter_follower.h"

#include <QObject>

#include <string>

class TStudyHost;
class THtmlView;
class QAction;
class QTabWidget;
class QWidget;

struct TCrossReferenceWidgets {
    QTabWidget* Pages = nullptr; // the study pane
    QWidget* XRefTab = nullptr;
    THtmlView* XRefBrowser = nullptr;
    QAction* miXref = nullptr;
};

class TCrossReferencePane : public QObject {
    Q_OBJECT

public:
    TCrossReferencePane(TStudyHost& host, const TCrossReferenceWidgets& widgets);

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
    // place follows once the move is done (as it does when the page is chosen).
    void ChapterShown();
    // A verse (its position in the chapter) was chosen in the reading pane: the
    // page, when shown, moves to it.
    void VerseChosen(int verse);

    // The verse position the page is at; 0 until a page is built.
    int XRefVerse = 0;

private:
    void XRefBrowserHotSpotClick(const QString& target, bool* handled);
    void Refresh();
    // The module, book and chapter being read, and the page's verse.
    std::string PlaceKey() const;

    TStudyHost& host_;
    TCrossReferenceWidgets ui_;
    TChapterFollower follower_;
};

#pragma once

// The commentaries page of the study pane: the chapter of a commentary, or of
// another Bible, beside the chapter being read, scrolled to the verse the user
// is at. The page is built by BuildCommentaryPage; this class picks the module,
// shows the page and answers its links.

#include "panes/chapter_follower.h"

#include <QObject>

#include <string>

class TStudyHost;
class THtmlView;
class QAction;
class QComboBox;
class QTabWidget;
class QWidget;

struct TCommentaryWidgets {
    QTabWidget* Pages = nullptr; // the study pane
    QWidget* CommentsTab = nullptr;
    QComboBox* CommentsCB = nullptr;
    THtmlView* CommentsBrowser = nullptr;
    QAction* miComments = nullptr;
};

class TCommentaryPane : public QObject {
    Q_OBJECT

public:
    TCommentaryPane(TStudyHost& host, const TCommentaryWidgets& widgets);

    void Connect();

    // Rebuilds the page for the chapter being read at the page's verse
    // (CommentsVerse); nothing unless the main module is a Bible and the page
    // is shown.
    void ShowCommentary();
    // The choice of the commentary or Bible changed.
    void CommentsCBChange();
    // F6: shows the page.
    void miCommentsClick();
    // A chapter page was shown: in another chapter the page's verse is the one
    // the move opened; a shown page built for another chapter follows once the
    // move is done (as it does when the page is chosen).
    void ChapterShown();
    // A verse (its position in the chapter) was chosen in the reading pane: the
    // page, when shown, moves to it.
    void VerseChosen(int verse);

    // The verse number the page is at; 0 until a page is built.
    int CommentsVerse = 0;

private:
    void CommentsBrowserHotSpotClick(const QString& target, bool* handled);
    // Loads the chosen module into the second module; false leaves the page as it is.
    bool LoadChosenModule(int item, bool& isCommentary);
    // The page of a commentary that has nothing on the chapter being read.
    std::string NothingOnChapterLine();
    // The module, book and chapter being read; with the choice of CommentsCB.
    std::string PlaceKey() const;

    TStudyHost& host_;
    TCommentaryWidgets ui_;
    TChapterFollower follower_;
};

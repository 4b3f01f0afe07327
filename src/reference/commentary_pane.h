#pragma once

// The commentaries page of the study pane: the chapter of a commentary, or of
// another Bible, beside the chapter being read, scrolled to the verse the user
// is at. The page is built by BuildCommentaryPage; this class picks the module,
// shows the page and answers its links.

#include <QObject>

#include <string>

class TMainForm;
class THtmlView;

class TCommentaryPane : public QObject {
    Q_OBJECT

public:
    explicit TCommentaryPane(TMainForm& form);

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

private:
    void CommentsBrowserHotSpotClick(const QString& target, bool* handled);
    // Loads the chosen module into SecondBook; false leaves the page as it is.
    bool LoadChosenModule(int item, bool& isCommentary);
    bool IsShown() const;
    // The page of a commentary that has nothing on the chapter being read.
    std::string NothingOnChapterLine(const THtmlView& browser) const;
    // The module, book and chapter being read; with the choice of CommentsCB.
    std::string ChapterKey() const;
    std::string PlaceKey() const;
    void ScheduleRefresh();
    void RefreshIfStale();

    TMainForm& form_;
    std::string shownFor_;       // PlaceKey() of the page shown
    std::string readingChapter_; // ChapterKey() of the last chapter page
};

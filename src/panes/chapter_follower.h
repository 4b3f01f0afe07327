#pragma once

// What the commentary and cross-reference pages share: each shows a page for
// the chapter being read at a verse of its own, keeps that verse with the moves
// of the reading pane, and builds its page anew once a move is done when it is
// shown and was built for another place.

#include <QObject>

#include <functional>
#include <string>

class TBible;
class QTabWidget;
class QWidget;

class TChapterFollower : public QObject {
    Q_OBJECT

public:
    // Whether a move within the chapter also gives the page the verse it opened.
    enum class TFollow { Chapter, ChapterAndVerse };

    // `page` of the study pane `pages`; `placeKey` names the place a page is
    // built for, `refresh` builds it.
    TChapterFollower(QTabWidget* pages, QWidget* page, TFollow follow,
                     std::function<std::string()> placeKey, std::function<void()> refresh);

    // The module, book and chapter of `reading`.
    static std::string ChapterKey(const TBible& reading);

    // A chapter page of `reading` was shown, opened at `selectedVerse`: true
    // when the page's verse becomes that verse (another chapter, or another
    // verse when verses are followed; a page drawn again keeps its verse). A
    // refresh follows once the move is done.
    bool ChapterShown(const TBible& reading, int selectedVerse);
    // The page is the shown page of a visible study pane.
    bool IsShown() const;
    // It is shown and was built for another place than the one it is at now.
    bool Stale() const;
    // The page was built for the place it is at now.
    void PageBuilt() { shownFor_ = placeKey_(); }
    // Builds the page, once the events of now are done, if it is shown and was
    // built for another place.
    void ScheduleRefresh();

private:
    void RefreshIfStale();

    QTabWidget* pages_;
    QWidget* page_;
    TFollow follow_;
    std::function<std::string()> placeKey_;
    std::function<void()> refresh_;
    std::string shownFor_;       // placeKey_() of the page built
    std::string readingChapter_; // ChapterKey() of the last chapter page
    int readingVerse_ = 0;       // the verse that page opened at
};

/*
 * Decides when a study page must be rebuilt by comparing the key of the place it was built for
 * with the key of its place now. Moves and tab changes queue a check, and a stale page calls
 * `refresh_`. The refresh must end in PageBuilt(), or the page stays stale.
 */
#include "panes/chapter_follower.h"

#include "module/bible.h"

#include <QTabWidget>

#include <utility>

TChapterFollower::TChapterFollower(QTabWidget* pages, QWidget* page, TFollow follow,
                                   std::function<std::string()> placeKey,
                                   std::function<void()> refresh)
    : pages_(pages), page_(page), follow_(follow), placeKey_(std::move(placeKey)),
      refresh_(std::move(refresh)) {
    connect(pages_, &QTabWidget::currentChanged, this, &TChapterFollower::ScheduleRefresh);
}

std::string TChapterFollower::ChapterKey(const TBible& reading) {
    // The line breaks keep book 1, chapter 12 apart from book 11, chapter 2.
    return reading.IniFile + '\n' + std::to_string(reading.CurrentBook) + '\n' +
           std::to_string(reading.CurrentChapter);
}

bool TChapterFollower::ChapterShown(const TBible& reading, int selectedVerse) {
    const std::string chapter = ChapterKey(reading);
    const bool moved = chapter != readingChapter_ ||
                       (follow_ == TFollow::ChapterAndVerse && selectedVerse != readingVerse_);
    if (moved) {
        readingChapter_ = chapter;
        readingVerse_ = selectedVerse;
    }
    ScheduleRefresh();
    return moved;
}

bool TChapterFollower::IsShown() const {
    // isHidden() tells whether the pane itself was hidden, not whether its window is on screen.
    return !pages_->isHidden() && pages_->currentWidget() == page_;
}

void TChapterFollower::ScheduleRefresh() {
    // Several queued checks do no harm: once one has rebuilt the page, the rest find it fresh.
    QMetaObject::invokeMethod(this, &TChapterFollower::RefreshIfStale, Qt::QueuedConnection);
}

bool TChapterFollower::Stale() const {
    return IsShown() && placeKey_() != shownFor_;
}

void TChapterFollower::RefreshIfStale() {
    if (Stale())
        refresh_();
}

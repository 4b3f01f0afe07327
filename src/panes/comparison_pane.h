#pragma once

// The comparison of translations, shown in the reading pane in place of the
// chapter page until the next chapter page: a few verses in the module being
// read and in each translation of the user's comparison list. While it is
// shown, the previous and next chapter buttons move it by one verse. The page
// is built by BuildComparisonPage; this class keeps the place and shows it.

#include "reference/comparison_page.h"

#include <QObject>

class TStudyHost;
class QAction;

struct TComparisonWidgets {
    QAction* miParal = nullptr;
    QAction* miCompare = nullptr;
};

class TComparisonPane : public QObject {
    Q_OBJECT

public:
    TComparisonPane(TStudyHost& host, const TComparisonWidgets& widgets);

    void Connect();

    // Opens the comparison at the pointer verse of the reading pane.
    void miCompareClick();
    // Builds and shows the page from the stored place.
    void ShowComparison();
    // Moves the compared verses by `verses` (previous and next chapter buttons).
    void Step(int verses);
    // The comparison is shown in the reading pane.
    bool Active() const { return active_; }
    // A chapter page replaced the comparison.
    void ChapterShown() { active_ = false; }
    const TComparisonPlace& Place() const { return place_; }

private:
    bool LoadTranslation(const std::string& name, TBible& module) const;

    TStudyHost& host_;
    TComparisonWidgets ui_;
    TComparisonPlace place_;
    bool active_ = false;
};

#pragma once

// The search bar of the reading pane: finds a text in the page's HTML source,
// forwards and backwards, and selects each match in the pane.

#include <QObject>

#include <string>

class TStudyHost;
class THtmlView;
class QAction;
class QLineEdit;
class QToolBar;

struct TPageSearchWidgets {
    THtmlView* Browser = nullptr; // the reading pane
    QToolBar* SearchToolbar = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QAction* TBSearchForward = nullptr;
    QAction* TBSearchBackward = nullptr;
    QAction* ActSearchWindow = nullptr;
};

class TPageSearch : public QObject {
    Q_OBJECT

public:
    TPageSearch(TStudyHost& host, const TPageSearchWidgets& widgets);

    // Connects the search bar's controls and the action that shows it.
    void Connect();

    // Finds the next / previous match of SearchEdit's text in PageLines.
    void TBSearchForwardClick();
    void TBSearchBackwardClick();
    // Shows or hides the search bar; a selection in the reading pane becomes
    // the text to find and is searched for.
    void ActSearchWindowExecute();

    // 1-based position, in PageLines joined with CR LF, of the match found
    // last; 0: none, the next search starts at the top. Only the two searches
    // change it, so it outlives the page it was found in.
    int PageSearchPos = 0;

private:
    // PageLines as searched: each line followed by CR LF.
    std::string PageText() const;
    // SearchEdit's text in the page's code page.
    std::string SearchText() const;
    // Selects the match at `position` and scrolls it just below the top edge.
    void ShowMatch(const std::string& page, int position, int length);

    TStudyHost& host_;
    TPageSearchWidgets ui_;
};

#pragma once

// The search bar of the reading pane: finds a text in the page's HTML source,
// forwards and backwards, and selects each match in the pane.

#include <QObject>

#include <string>

class TMainForm;

class TPageSearch : public QObject {
    Q_OBJECT

public:
    explicit TPageSearch(TMainForm& form);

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

    TMainForm& form_;
};

#pragma once

// The reading pane's context menu as it opens: the verse under the pointer and
// the verses of the selection (PointerVerse, SelectionFirstVerse,
// SelectionLastVerse of the main window), which the copy, bookmark and memo
// commands act on, and the captions that name them.

#include <QObject>

class QAction;
class TMainForm;

class TReadingPaneMenu : public QObject {
    Q_OBJECT

public:
    explicit TReadingPaneMenu(TMainForm& form);

    void Connect();

    // Runs before the menu shows.
    void BrowserPopupMenuPopup();

    // The verse of the chapter page at a document position of the reading
    // pane: the verse whose anchor comes last at or before it, kept within the
    // verses the page shows.
    int VerseAtDocumentPosition(int position) const;

private:
    void SetCaption(QAction* item, int words, int from, int to);

    TMainForm& form_;
};

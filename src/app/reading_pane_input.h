#pragma once

// What the reading pane does with the keyboard and the mouse beyond showing
// its page: Backspace and Alt+arrows move through the history; Page Down at
// the end of a chapter turns to the next one and Page Up at its top to the end
// of the previous one; "+" and "-" make the panes' font larger or smaller; the
// verse at the top goes into the cross-references and commentaries whether
// the keys, the wheel or the scroll bar moved the page; a double click looks a
// word up or shows a Strong's article.
// Its context menu learns the verse under the pointer and the verses of the
// selection (PointerVerse, SelectionFirstVerse, SelectionLastVerse of the
// window), which its copy, bookmark and memo items act on; and the quick
// passage dialog opens a typed passage.

#include <QObject>
#include <QTimer>

class QKeyEvent;
class TMainForm;

class TReadingPaneInput : public QObject {
    Q_OBJECT

public:
    explicit TReadingPaneInput(TMainForm& form);

    void Connect();

    // The pane shows a chapter page: not a file, not the comparison.
    bool ShowsChapterPage() const;
    // The verse of the chapter page at a display position of the pane.
    int VerseAt(int displayPosition) const;

    // Before the context menu shows: its verses, and its captions that name them.
    void BrowserPopupMenuPopup();
    // The quick passage dialog.
    void miQuickNavClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BrowserKeyDown(const QKeyEvent* event);
    void BrowserKeyUp(const QKeyEvent* event);
    bool BrowserKeyPress(const QKeyEvent* event);
    void BrowserMouseDouble(const QString& word);
    // The caret to the top of the text in sight, and the reference panes to
    // the verse there.
    void FollowTopVerse();
    // The reference panes to the verse at the top of the text in sight.
    void FollowVerseAtTop();

    TMainForm& form_;
    // The pane's scroll position when the last key reached it.
    int scrollMark_ = 0;
    QTimer scrollFollow_;
};

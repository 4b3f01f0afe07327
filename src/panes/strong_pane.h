#pragma once

// The Strong's page of the study pane: the lexicon article of a number, the
// list of numbers shown, links between articles, the search for the verses
// that carry a number, and the switch that shows numbers in chapter pages.

#include "text/files.h"

#include <QObject>

#include <string>

class TStudyHost;
class THtmlView;
class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

struct TStrongWidgets {
    QTabWidget* Pages = nullptr; // the study pane
    QWidget* StrongTab = nullptr;
    QLineEdit* StrongEdit = nullptr;
    QListWidget* StrongLB = nullptr;
    THtmlView* StrongBrowser = nullptr;
    QPushButton* SearchStrongButton = nullptr;
    QAction* miStrong = nullptr;
    QAction* StrongNumbersButton = nullptr;
};

class TStrongPane : public QObject {
    Q_OBJECT

public:
    TStrongPane(TStudyHost& host, const TStrongWidgets& widgets);

    void Connect();

    // Shows the article of `number` from the Hebrew lexicon (for a Hebrew
    // number and for 0) or the Greek one. A number the lexicon lacks leaves
    // the page as it was and gives false.
    bool ShowStrongNumber(int number, bool hebrew);
    // A link to a number: its article, or a message that the lexicon lacks it.
    void FollowNumberLink(int number, bool hebrew);

    // Shows StrongPageLines again (after a font change).
    void ShowPageAgain();

    // Switches Strong's numbers in chapter pages on or off (modules with numbers only).
    void miStrongClick();

    // The lines last shown in StrongBrowser, in the code page of the lexicon
    // they come from.
    StringList StrongPageLines;
    int StrongPageCodePage = 0;

private:
    void StrongEditKeyPress();
    void StrongLBClick();
    void StrongLBDblClick();
    void StrongBrowserHotSpotClick(const QString& target, bool* handled);
    void StrongBrowserMouseDouble(const QString& word);
    void SearchStrongButtonClick();
    // Shows the number a text reads as; false when it is not one.
    bool ShowTypedNumber(const QString& text);

    TStudyHost& host_;
    TStrongWidgets ui_;
};

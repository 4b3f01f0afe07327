#pragma once

// The dictionary page of the study pane: the merged word list with its filter,
// the word box, the dictionaries that hold the chosen word and its article with
// the dictionary's related-material line. Other parts open a word here with
// ShowWordInDictionaries and the "showword" command.

#include "reference/dict_words.h"
#include "text/files.h"

#include <QObject>

#include <string>

class TStudyHost;
class THtmlView;
class QAction;
class QComboBox;
class QEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QWidget;

struct TDictionaryWidgets {
    QTabWidget* Pages = nullptr; // the study pane
    QWidget* DicTab = nullptr;
    QComboBox* DicFilterCB = nullptr;
    QLineEdit* DicEdit = nullptr;
    QListWidget* DicLB = nullptr;
    QComboBox* DicCB = nullptr;
    QLabel* DicFoundSeveral = nullptr;
    THtmlView* DicBrowser = nullptr;
    QAction* miDic = nullptr;
};

class TDictionaryPane : public QObject {
    Q_OBJECT

public:
    TDictionaryPane(TStudyHost& host, const TDictionaryWidgets& widgets);

    void Connect();

    // The dictionary table was loaded anew: the word list follows the filter
    // again when it is next needed.
    void LibraryChanged();

    // Opens the page on the word of the list nearest to `word` (8-bit), lists
    // the dictionaries that hold it and shows its article. Nothing for a blank word.
    void ShowWordInDictionaries(const std::string& word);
    // The same for a text of any script.
    void ShowText(const QString& text);
    // The "showword" command: the word (8-bit, with character references for
    // letters of other scripts), then the article of dictionary `dictionary`
    // (a valid table index) when that one holds it.
    void ShowWordCommand(int dictionary, const std::string& word);

    // Shows DicPageLines again (after a font change).
    void ShowPageAgain();

    // The lines last shown in DicBrowser, in the code page of the dictionary
    // they come from.
    StringList DicPageLines;
    int DicPageCodePage = 0;
    const TDicWordList& WordList() const { return words_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DicFilterCBChange();
    void EnsureWordList();
    void LocateDicWord();
    void DicEditKeyUp();
    void DicCBChange();
    void DicLBChosen();
    void DicBrowserHotSpotClick(const QString& target, bool* handled);
    void DicBrowserMouseDouble(const QString& word);
    void MainPagesChange();
    void ShowPage();
    // The word selected in DicLB (in the list's code page); empty when none.
    std::string SelectedWord() const;

    TStudyHost& host_;
    TDictionaryWidgets ui_;
    TDicWordList words_;
    bool wordsStale_ = true;
    // Table indexes of the dictionaries listed in DicCB.
    std::vector<int> foundIn_;
};

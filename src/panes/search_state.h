#pragma once

// The results of the search page, shared by its two searches: the module
// search (TSearchPane) and the search of the dictionaries (TDictSearchPane).
// Both fill the result list; the search page pages it.

#include "module/search_results.h"
#include "text/files.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QAction;
class QTabWidget;
class QWidget;
class THtmlView;
class TRadioGroup;

// The search page's widgets, and the window and reading pane it works with.
struct TSearchWidgets {
    QWidget* Window = nullptr;
    THtmlView* Browser = nullptr; // the reading pane: its selection is searched for
    QTabWidget* Pages = nullptr;  // the study pane
    QWidget* SearchTab = nullptr;
    TRadioGroup* RGSearchIn = nullptr;
    QComboBox* SearchCB = nullptr;
    QPushButton* FindButton = nullptr;
    QComboBox* CBList = nullptr;
    QComboBox* CBQty = nullptr;
    QPushButton* SearchOptionsButton = nullptr;
    QFrame* SearchOptionsPanel = nullptr;
    QCheckBox* CBAll = nullptr;
    QCheckBox* CBPhrase = nullptr;
    QCheckBox* CBExactPhrase = nullptr;
    QCheckBox* CBParts = nullptr;
    QCheckBox* CBCase = nullptr;
    QCheckBox* CBAccents = nullptr; // accents and vowel points ignored
    QCheckBox* CBCutResults = nullptr;
    QLabel* SearchLabel = nullptr;
    THtmlView* SearchBrowser = nullptr;
    QComboBox* DicFilterCB = nullptr; // the dictionaries to search in
    QAction* miSearch = nullptr;
    QAction* miSearchWord = nullptr;
    QAction* miQuickSearch = nullptr;
};

// The option bits the check boxes of the page ask for.
std::uint8_t SearchOptionsFrom(const TSearchWidgets& widgets);

struct TSearchState {
    // A search runs: started and neither complete nor stopped.
    bool Running = false;
    // The hits, made into HTML items for the page shown.
    std::unique_ptr<TResultList> Results = std::make_unique<TItemList>();
    StringList SearchWords;       // the query's words as typed, for highlighting
    std::uint8_t SearchOptions = 0;
    bool CutResults = false;
    int CutLength = 80;
    int ResultPageSize = 50;
    int ResultPage = 0;
    StringList SearchPageLines;
    std::string PageFoundColour; // the colour SearchPageLines mark found words in
    bool StopRequested = false;
    // What the results were found with: the query as typed, the module's font
    // and code page (the main module may hold another module when they are paged).
    std::string ResultQuery;
    std::string ResultFont;
    int ResultCodePage = 1251;
    // Time between two rounds of window events while the engine searches, in
    // ms; 0 processes them at every report (tests use it to act mid-search).
    qint64 EventInterval = 15;
    // Called before each round of window events while a search runs.
    std::function<void()> BeforeEvents = [] {};

    // A search starts: its page header will show `query` in `font`, and the
    // result items are in `codePage`.
    void BeginResults(const std::string& query, const std::string& font, int codePage);
};

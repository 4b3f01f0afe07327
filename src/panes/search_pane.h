#pragma once

// The search page of the study pane: the query with its options and range, the
// module search through the engine's events, and the paged result list.

#include "module/bible.h"
#include "module/search_results.h"
#include "panes/search_state.h"
#include "text/files.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TStudyHost;
class TDictSearchPane;
class QEvent;

class TSearchPane : public QObject {
    Q_OBJECT

public:
    TSearchPane(TStudyHost& host, const TSearchWidgets& widgets);
    ~TSearchPane() override;

    // Connects the page's controls and the engine's search events.
    void Connect();

    // CBList for the module loaded in the main book (nothing while the
    // dictionaries are chosen as the place to search).
    void FillSearchRanges();
    // Page `page` of the results; nothing when it would hold no result.
    void ShowResultPage(int page);
    // The books item `item` of CBList stands for, as FillSearchRanges filled it.
    TBookSet SearchBookSet(int item) const;
    // The option bits the check boxes ask for.
    std::uint8_t OptionsFromCheckBoxes() const;

    void FindButtonClick();
    void SearchButtonClick();
    void miSearchWordClick();
    void miQuickSearchClick();
    void SearchOptionsButtonClick();
    // The caption of the options button for the options panel as it is now:
    // "LessOptions" while shown, "MoreOptions" while hidden.
    void ShowOptionsCaption();
    void CBExactPhraseClick();
    void CBCutResultsClick();
    void CBQtyChange();
    void RGSearchInClick();
    void SearchBrowserHotSpotClick(const QString& target, bool* handled);

    // The engine is inside a search of the main book or of the dictionaries
    // (also for the moment between a stop and its return).
    bool EngineBusy() const { return engineBusy_; }
    // Time between two rounds of window events while the engine searches, in
    // ms; 0 processes them at every report (tests use it to act mid-search).
    void SetEventInterval(qint64 ms) { State.EventInterval = ms; }

    // The results, shared with the dictionary search.
    TSearchState State;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TEngineGuard;

    void RunSearch();
    void RunDictionarySearch();
    void RunPending();
    void StopSearch();
    void GoIdle();
    void MainBookVerseFound(TBible& sender, int numVersesFound, int book, int chapter, int verse,
                            std::string_view s);
    void MainBookSearchComplete();
    void ShowPage(int page, bool evenIfEmpty);
    // The found-text colour changed: the shown result page takes the new one.
    void RecolourFoundText();
    void ShowProgress();
    void ClearProgress();
    void AddToHistory(const QString& query);
    void SetWaitCursor(bool wait);
    void SetFindCaption(bool running);
    int ChosenPageSize() const;
    bool FilterDuringSearch(QObject* watched, QEvent* event);
    void SearchWordAfterStop(const QString& text);

    TStudyHost& host_;
    TSearchWidgets ui_;
    std::unique_ptr<TDictSearchPane> dictionaries_;
    bool engineBusy_ = false;
    bool waitCursor_ = false;
    TVerseItemStyle itemStyle_; // how this search's hits become result items
    TVerseHits* verseHits_ = nullptr; // the results of the search running, in State
    int scrollMark_ = -1;
    int progressCount_ = 0;
    int progressBook_ = 0;
    QElapsedTimer sinceEvents_;
    QElapsedTimer sinceProgress_;
    // A request that came while the engine was busy; run when it has returned.
    std::function<void()> pending_;
};

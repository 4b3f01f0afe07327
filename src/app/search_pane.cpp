/*
 * Takes a query from the search controls, runs it through the open module or the dictionaries, and
 * shows the hits as numbered pages in the results view. RunSearch copies the settings and calls
 * the engine, which reports back through MainBookVerseFound while that call is still on the stack;
 * completion ends in ShowPage, which also serves page turning later. Two flags must be kept apart:
 * form_.SearchRunning says a search is still wanted, engineBusy_ says the engine has not returned
 * yet. Between a stop and that return, a new request waits in pending_, and RunPending starts it
 * once the guard is gone.
 */
#include "app/search_pane.h"

#include "app/dict_search_pane.h"
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "dialogs/input.h"
#include "module/search_results.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "reference/dict_search.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/string_procs.h"
#include "ui/widgets.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace {

// Page size behind the last entry of CBQty. It is an ordinary size, so paging works the same way
// with it.
constexpr int kAllOnOnePage = 50000;
constexpr qint64 kEventInterval = 15; // ms between two rounds of window events during a search
// ms between two updates of the progress label: each one lays out the search
// page again and repaints all of it.
constexpr qint64 kProgressInterval = 100;

} // namespace

// While a search runs, the window's events are filtered (FilterDuringSearch).
struct TSearchPane::TEngineGuard {
    TSearchPane& pane;
    // The flag goes up before the filter is installed, because eventFilter chooses its behaviour
    // by engineBusy_. Installed on qApp, the filter sees the events of other objects too, not just
    // those of the two widgets watched permanently.
    explicit TEngineGuard(TSearchPane& p) : pane(p) {
        pane.engineBusy_ = true;
        qApp->installEventFilter(&pane);
    }
    // Runs as well when an exception leaves the block, so the window cannot stay locked after a
    // failed search.
    ~TEngineGuard() {
        qApp->removeEventFilter(&pane);
        pane.engineBusy_ = false;
    }
};

TSearchPane::TSearchPane(TMainForm& form) : form_(form), eventInterval_(kEventInterval) {}

// The engine reports through these two callbacks during Search, so they have to be set before the
// first search.
void TSearchPane::Connect() {
    TMainFormUi& ui = form_.Ui();
    form_.MainBook.OnVerseFound = [this](TBible& sender, int found, int book, int chapter,
                                         int verse, std::string_view s) {
        MainBookVerseFound(sender, found, book, chapter, verse, s);
    };
    form_.MainBook.OnSearchComplete = [this](TBible&) { MainBookSearchComplete(); };

    connect(ui.FindButton, &QPushButton::clicked, this, &TSearchPane::FindButtonClick);
    // A combo box has a line edit only while it is editable; otherwise the pointer is null.
    if (ui.SearchCB->lineEdit())
        connect(ui.SearchCB->lineEdit(), &QLineEdit::returnPressed, this,
                &TSearchPane::FindButtonClick);
    connect(ui.miSearch, &QAction::triggered, this, &TSearchPane::SearchButtonClick);
    connect(ui.miSearchWord, &QAction::triggered, this, &TSearchPane::miSearchWordClick);
    connect(ui.miQuickSearch, &QAction::triggered, this, &TSearchPane::miQuickSearchClick);
    connect(ui.SearchOptionsButton, &QPushButton::clicked, this,
            &TSearchPane::SearchOptionsButtonClick);
    connect(ui.CBExactPhrase, &QCheckBox::toggled, this, &TSearchPane::CBExactPhraseClick);
    connect(ui.CBCutResults, &QCheckBox::toggled, this, &TSearchPane::CBCutResultsClick);
    connect(ui.CBQty, &QComboBox::currentIndexChanged, this, &TSearchPane::CBQtyChange);
    connect(ui.RGSearchIn, &TRadioGroup::itemIndexChanged, this, &TSearchPane::RGSearchInClick);
    connect(ui.SearchBrowser, &THtmlView::HotSpotClicked, this,
            &TSearchPane::SearchBrowserHotSpotClick);
    // Page Up and Page Down in the results turn the result pages from eventFilter.
    ui.SearchBrowser->installEventFilter(this);
    // Tab from the words goes to the results.
    ui.SearchCB->installEventFilter(this);

    // The signals above report changes only, so the starting state of the controls is read once
    // here.
    ResultPageSize = ChosenPageSize();
    CutResults = ui.CBCutResults->isChecked();
}

// Range items: the book groups of a Bible with both testaments, or "all books",
// then every book.
void TSearchPane::FillSearchRanges() {
    TMainFormUi& ui = form_.Ui();
    // Item 1 is the dictionary search: CBList then holds the dictionary filters put there by
    // RGSearchInClick and must not be overwritten.
    if (ui.RGSearchIn->itemIndex() == 1)
        return;
    const TBible& book = form_.MainBook;
    QStringList items;
    auto group = [&](const char* key) {
        items << platform::DecodeSystem(form_.InterfaceLanguage.Translate(key));
    };
    if (book.Bible && book.OldTestament && book.NewTestament) {
        // The order of these keys is a contract with kGroups in SearchBookSet, which knows a group
        // by its position alone. A group added or moved here has to be added or moved there too.
        for (const char* key : {"SearchWholeBible", "SearchOT", "SearchNT", "SearchPT", "SearchHP",
                                "SearchPR", "SearchGA", "SearchER"})
            group(key);
        if (book.Apocrypha)
            group("SearchAP");
    } else {
        group("SearchAllBooks");
    }
    // FullName is counted from 1 and holds bytes in the module's code page, hence the conversion
    // for the list.
    const int codePage = book.TextCodePage();
    for (int b = 1; b <= std::min(book.BookQty, TBible::MaxBooks); ++b)
        items << QString::fromStdString(ToUtf8(book.FullName[static_cast<size_t>(b)], codePage));
    ui.CBList->clear();
    ui.CBList->addItems(items);
    ui.CBList->setCurrentIndex(0);
}

// Turns a position in CBList, as FillSearchRanges filled it, into a set of books where book b is
// bit b - 1. A position past the last book gives an empty set.
TBookSet TSearchPane::SearchBookSet(int item) const {
    const TBible& book = form_.MainBook;
    const int qty = std::min(book.BookQty, TBible::MaxBooks);
    TBookSet books;
    // Both ends are clamped, so a range cannot set a bit outside 1..MaxBooks; a range whose end
    // lies below its start adds nothing.
    auto range = [&](int from, int to) {
        for (int b = std::max(from, 1); b <= std::min(to, TBible::MaxBooks); ++b)
            books.set(static_cast<size_t>(b - 1));
    };
    // A combo box with nothing selected reports -1, which is taken as the first item, the whole
    // module.
    item = std::max(item, 0);
    if (book.Bible && book.OldTestament && book.NewTestament) {
        static constexpr std::pair<int, int> kGroups[] = {{1, 66}, {1, 39},  {40, 66}, {1, 5},
                                                          {6, 22}, {23, 39}, {40, 44}, {45, 66}};
        const int groups = static_cast<int>(std::size(kGroups));
        if (item < groups)
            range(kGroups[item].first, kGroups[item].second);
        else if (book.Apocrypha && item == groups)
            range(67, qty);
        else {
            // The single books follow the groups. Without Apocrypha there are 8 groups, so item 8
            // gives 8 - 8 + 1 = book 1; with it, item 8 is the Apocrypha group and item 9 gives 9
            // - 8 = book 1.
            const int single = item - groups + (book.Apocrypha ? 0 : 1);
            if (single <= qty)
                range(single, single);
        }
    } else if (item == 0) {
        range(1, qty);
    } else if (item <= qty) {
        // Item 0 is "all books" here, so the position is already the book number.
        range(item, item);
    }
    return books;
}

// The first four boxes narrow the search while the engine's flags loosen it, so a clear box sets
// its flag. With all five boxes clear, the result holds parts of words, any order, ignored case
// and the all-words flag together.
std::uint8_t TSearchPane::OptionsFromCheckBoxes() const {
    const TMainFormUi& ui = form_.Ui();
    unsigned options = 0;
    if (!ui.CBParts->isChecked())
        options |= sfPartsOfWords;
    if (!ui.CBAll->isChecked())
        options |= sfAllWords;
    if (!ui.CBPhrase->isChecked())
        options |= sfAnyOrder;
    if (!ui.CBCase->isChecked())
        options |= sfIgnoreCase;
    if (ui.CBExactPhrase->isChecked()) // a phrase is always matched as whole words
        options = (options | sfExactPhrase) & ~static_cast<unsigned>(sfPartsOfWords);
    return static_cast<std::uint8_t>(options);
}

// Falls back to 50 when nothing is selected or the entry is not a positive number. The last entry
// is recognised by position, so its text can be translated freely.
int TSearchPane::ChosenPageSize() const {
    const QComboBox* qty = form_.Ui().CBQty;
    const int index = qty->currentIndex();
    if (index < 0)
        return 50;
    if (index == qty->count() - 1)
        return kAllOnOnePage;
    const int size = qty->itemText(index).trimmed().toInt();
    return size > 0 ? size : 50;
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The flag makes
// repeated calls harmless: a stop restores the cursor in GoIdle, and ShowPage asks for the same
// again when the engine completes.
void TSearchPane::SetWaitCursor(bool wait) {
    if (wait == waitCursor_)
        return;
    waitCursor_ = wait;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TSearchPane::SetFindCaption(bool running) {
    form_.Ui().FindButton->setText(
        platform::DecodeSystem(form_.InterfaceLanguage.Translate(running ? "StopSearch" : "StartSearch")));
}

// Asks the engine to stop and resets the controls at once, without waiting. When called from an
// event during a search, Search is still on the stack afterwards and engineBusy_ stays true until
// it returns.
void TSearchPane::StopSearch() {
    form_.SearchRunning = false;
    form_.MainBook.CancelSearch();
    StopRequested = true;
    GoIdle();
}

// Undoes what RunSearch switches on at its start: the flag, the wait cursor and the button's
// caption.
void TSearchPane::GoIdle() {
    form_.SearchRunning = false;
    SetWaitCursor(false);
    SetFindCaption(false);
}

// One button starts and stops, so the state decides: a wanted search is stopped, a stopped one
// that has not returned gets a follow-up request, and otherwise a new search begins.
void TSearchPane::FindButtonClick() {
    if (form_.SearchRunning) {
        StopSearch();
        return;
    }
    if (engineBusy_) {
        // Stopped, but the engine has not returned yet: search once it has.
        pending_ = [this] { FindButtonClick(); };
        return;
    }
    if (form_.Ui().SearchCB->currentText().trimmed().isEmpty()) {
        StopSearch();
        return;
    }
    RunSearch();
}

// Blocks until the engine returns, while hits and window events are handled inside the call.
// Settings that shape the hits are copied to members first, because the user can change the
// controls meanwhile.
void TSearchPane::RunSearch() {
    TMainFormUi& ui = form_.Ui();
    TBible& book = form_.MainBook;
    SetFindCaption(true);
    CutResults = ui.CBCutResults->isChecked();
    ResultPageSize = ChosenPageSize();
    SetWaitCursor(true);
    form_.SearchRunning = true;

    const TBookSet books = SearchBookSet(ui.CBList->currentIndex());
    const int codePage = book.TextCodePage();
    // The engine gets the prepared query, in the module's code page. The typed form is kept beside
    // it for the words to mark and the page header.
    const std::string typed = FromUtf8(ui.SearchCB->currentText().toStdString(), codePage);
    const std::string query = PrepareSearchText(typed);
    // Preparation can leave nothing of a query that was not blank; the busy look set above has to
    // be taken back before leaving.
    if (query.empty()) {
        GoIdle();
        return;
    }
    // Leaves before the module's result fields are touched, so the previous results stay until the
    // dictionary pane replaces them.
    if (ui.RGSearchIn->itemIndex() == 1) {
        RunDictionarySearch();
        return;
    }

    AddToHistory(QString::fromStdString(ToUtf8(query, codePage)));
    SearchResultLines.clear();
    SetSearchWords(typed);
    SearchOptions = OptionsFromCheckBoxes();
    // Hits are turned into result lines as they arrive, so their style has to be complete before
    // Search. A link followed later takes its words from here too, and so marks what was searched
    // for, not what the boxes say by then.
    itemStyle_.Words = SearchWords;
    itemStyle_.CaseSensitive = ui.CBCase->isChecked();
    // An exact phrase has already lost sfPartsOfWords in OptionsFromCheckBoxes, so it is marked as
    // whole words.
    itemStyle_.WholeWords = !(SearchOptions & sfPartsOfWords);
    itemStyle_.Cut = CutResults;
    itemStyle_.CutLength = CutLength;
    itemStyle_.ShowStrongNumbers = form_.ShowStrongNumbers;
    // Page turning uses these copies, so old results keep their query, font and code page after
    // another module is opened.
    resultQuery_ = Trim(typed);
    resultFont_ = book.DesiredFontName;
    resultCodePage_ = codePage;
    ResultPage = 0;
    StopRequested = false;
    progressCount_ = 0;
    progressBook_ = 0;

    {
        // The inner block ends the guard before RunPending, which does nothing while engineBusy_
        // is true.
        TEngineGuard guard(*this);
        sinceEvents_.start();
        // An invalid timer makes the first round of events show the progress at once, instead of
        // after 100 ms.
        sinceProgress_.invalidate();
        try {
            book.Search(query, SearchOptions, books);
        } catch (const std::exception& e) {
            // A book that cannot be read ends the search without the engine's
            // completion: end it here with what was found.
            form_.HandleException(e);
            MainBookSearchComplete();
        }
    }
    // The progress is over: the page's header gives the count.
    form_.Ui().SearchLabel->clear();
    // Completion clears the running flag and the cursor but not the caption, so it is set back
    // here.
    SetFindCaption(false);
    RunPending();
}

// The request is taken out before it runs, because it may start a search that leaves a new request
// behind. There is one slot: a later request replaces an earlier one.
void TSearchPane::RunPending() {
    while (pending_ && !engineBusy_) {
        const auto request = std::exchange(pending_, nullptr);
        request();
    }
}

// The dictionaries are searched by their own pane, into this page's results.
void TSearchPane::RunDictionarySearch() {
    {
        // The same guard as for a module search, with the same need to end before RunPending.
        TEngineGuard guard(*this);
        form_.DictionarySearch->Run();
    }
    form_.Ui().SearchLabel->clear();
    SetFindCaption(false);
    RunPending();
}

// Takes the typed text rather than the prepared query. The words end up in the result lines and in
// the chapter opened from a hit.
void TSearchPane::SetSearchWords(const std::string& typed) {
    SearchWords = WordsToMark(typed, form_.Ui().CBExactPhrase->isChecked());
}

// Resets the result list for a search that supplies its own query, font and code page, as
// RunSearch does itself for a module. Page 0 means that none is shown yet.
void TSearchPane::BeginResults(const std::string& query, const std::string& font, int codePage) {
    SearchResultLines.clear();
    resultQuery_ = query;
    resultFont_ = font;
    resultCodePage_ = codePage;
    ResultPage = 0;
    StopRequested = false;
}

// Counterpart of BeginResults: shows page 1, or the header with count 0 when nothing was added.
// The button's caption is left to RunDictionarySearch.
void TSearchPane::CompleteResults() {
    form_.SearchRunning = false;
    ShowPage(1, true);
}

// Newest first; a query that differs only in case from an existing entry adds nothing and does not
// move that entry.
void TSearchPane::AddToHistory(const QString& query) {
    QComboBox* box = form_.Ui().SearchCB;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(query, Qt::CaseInsensitive) == 0)
            return;
    // Inserting into an empty box would replace the text being searched for.
    const QString typed = box->currentText();
    box->insertItem(0, query);
    box->setEditText(typed);
}

// Called by the engine from inside Search. An empty text is a progress report without a hit: it
// updates the count and book but adds no result line.
void TSearchPane::MainBookVerseFound(TBible& sender, int numVersesFound, int book, int chapter,
                                     int verse, std::string_view s) {
    progressCount_ = numVersesFound;
    progressBook_ = book;
    if (!s.empty())
        SearchResultLines.push_back(SearchResultItem(sender, book, chapter, verse, s, itemStyle_));
    // Every book and every hit of a whole Bible come here: let the window work
    // now and then, not at each call.
    if (eventInterval_ <= 0 || sinceEvents_.hasExpired(eventInterval_)) {
        // Two clocks run here: events get a turn after 15 ms, the label after 100 ms. With rounds
        // exactly 15 ms apart, the label would change at every seventh, after 105 ms.
        if (!sinceProgress_.isValid() || sinceProgress_.hasExpired(kProgressInterval)) {
            ShowProgress();
            sinceProgress_.start();
        }
        // Handlers run here in the middle of the engine's loop, StopSearch among them;
        // FilterDuringSearch decides which input reaches them.
        QCoreApplication::processEvents();
        // Restarted after the events, so the time spent on them does not shorten the engine's next
        // turn.
        sinceEvents_.restart();
    }
}

// Book 0, set at the start of a search, has no name, so the label then shows just the count in
// brackets.
void TSearchPane::ShowProgress() {
    const TBible& book = form_.MainBook;
    QString name;
    if (progressBook_ >= 1 && progressBook_ <= TBible::MaxBooks)
        name = QString::fromStdString(
            ToUtf8(book.FullName[static_cast<size_t>(progressBook_)], book.TextCodePage()));
    form_.Ui().SearchLabel->setText(QStringLiteral("[%1] %2").arg(progressCount_).arg(name));
}

// Reached from the engine's callback or from RunSearch after an error. The engine is still on the
// stack in the first case, so no new search may start from here.
void TSearchPane::MainBookSearchComplete() {
    form_.SearchRunning = false;
    ShowPage(1, true);
}

void TSearchPane::ShowResultPage(int page) {
    ShowPage(page, false);
}

// With `evenIfEmpty`, a search without hits shows its header with the count 0
// rather than leaving the previous search's page in view.
void TSearchPane::ShowPage(int page, bool evenIfEmpty) {
    TMainFormUi& ui = form_.Ui();
    const bool empty = SearchResultLines.empty();
    if (!ResultPageExists(SearchResultLines.size(), page, ResultPageSize) &&
        !(evenIfEmpty && empty && page == 1)) {
        // Leaving without a page must also end the wait cursor, or it would stay on.
        SetWaitCursor(false);
        return;
    }
    ResultPage = page;
    TResultPageStyle style;
    style.Query = resultQuery_;
    style.FontName = resultFont_;
    style.SelTextColor = form_.PaneLayout->FoundTextColor();
    SearchPageLines = ResultPageLines(SearchResultLines, page, ResultPageSize, style);

    // The lines are bytes in the code page of the searched module, which may no longer be the open
    // one, so the view is told before it loads them.
    ui.SearchBrowser->SetCodePage(resultCodePage_);
    ui.SearchBrowser->LoadLines(SearchPageLines);
    SetWaitCursor(false);
    // Searched from the words box, the focus stays there for a correction and
    // Tab goes to the first hit; otherwise the page takes it, its first hit
    // ready for Enter (turning the result pages in the page keeps its caret).
    const QWidget* focus = QApplication::focusWidget();
    // In an editable combo box the focus may sit in the inner line edit, hence the ancestor test.
    if (focus && (focus == ui.SearchCB || ui.SearchCB->isAncestorOf(focus)))
        return;
    const bool arriving = focus != ui.SearchBrowser;
    ui.SearchBrowser->setFocus();
    // A widget that is not visible does not receive the focus, so the first link is selected only
    // if the view really got it.
    if (arriving && ui.SearchBrowser->hasFocus())
        ui.SearchBrowser->SelectLink(true);
}

// Goes back to page 1 because page numbers change meaning: page 3 starts at hit 41 with 20 a page,
// at hit 101 with 50. During a search the size is just stored, and the page shown at completion
// uses it.
void TSearchPane::CBQtyChange() {
    ResultPageSize = ChosenPageSize();
    if (!engineBusy_)
        ShowResultPage(1);
}

// CBList serves both kinds of search, so switching refills it: with book ranges, or with a copy of
// the dictionary filter's entries.
void TSearchPane::RGSearchInClick() {
    TMainFormUi& ui = form_.Ui();
    if (ui.RGSearchIn->itemIndex() != 1) {
        FillSearchRanges();
        return;
    }
    QStringList items;
    for (int i = 0; i < ui.DicFilterCB->count(); ++i)
        items << ui.DicFilterCB->itemText(i);
    ui.CBList->clear();
    ui.CBList->addItems(items);
    ui.CBList->setCurrentIndex(0);
}

void TSearchPane::SearchBrowserHotSpotClick(const QString& target, bool* handled) {
    *handled = true;
    // A link followed while the engine runs could open a chapter under it, so the click is
    // dropped.
    if (engineBusy_ || form_.OpenOutsideLink(target))
        return;
    TMainFormUi& ui = form_.Ui();
    const std::string t = ui.SearchBrowser->Encode(target);
    int page = 0;
    // A plain number is a link to a result page and is tried first; the other targets lead to a
    // passage.
    if (TryStrToInt(t, page)) {
        ShowResultPage(page);
        return;
    }
    form_.FollowLink([&] {
        if (TMainForm::IsCommand(t)) {
            // Handed over before the command runs, so that the chapter it opens can mark the words
            // of this search.
            form_.SetFoundWords(
                {itemStyle_.Words, itemStyle_.CaseSensitive, itemStyle_.WholeWords});
            form_.ProcessCommand(t);
        } else {
            ui.GoEdit->setText(target);
            form_.OpenTypedAddress();
        }
    });
}

void TSearchPane::SearchButtonClick() {
    TMainFormUi& ui = form_.Ui();
    // The tab comes to the front first, since a hidden box cannot take the focus.
    form_.ShowStudyPage(ui.SearchTab);
    ui.SearchCB->setFocus();
}

void TSearchPane::miSearchWordClick() {
    QString selected = form_.Ui().Browser->textCursor().selectedText();
    // Qt separates paragraphs in a selection with U+2029, not a newline. A selection over several
    // verses becomes one line, as the words box needs.
    for (QChar& c : selected)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n' ||
            c == u'\r' || c == u'\t')
            c = u' ';
    selected = selected.trimmed();
    if (selected.isEmpty())
        return;
    // This runs inside the engine's call, so the search can only be requested. The text is copied
    // into the request because the selection may change before it runs.
    if (engineBusy_) {
        StopSearch();
        pending_ = [this, selected] { SearchWordAfterStop(selected); };
        return;
    }
    SearchWordAfterStop(selected);
}

void TSearchPane::SearchWordAfterStop(const QString& text) {
    // FindButtonClick would read a set flag as a wish to stop.
    form_.SearchRunning = false;
    form_.Ui().SearchCB->setEditText(text);
    SearchButtonClick();
    FindButtonClick();
}

void TSearchPane::miQuickSearchClick() {
    // The dialog must not open inside the engine's call; the whole command is repeated once the
    // engine is done.
    if (engineBusy_) {
        StopSearch();
        pending_ = [this] { miQuickSearchClick(); };
        return;
    }
    TMainFormUi& ui = form_.Ui();
    QString caption = ui.miQuickSearch->text();
    // The ampersand marks the menu's shortcut letter and would show up in the dialog's title.
    caption.remove(u'&');
    QString text = ui.SearchCB->currentText();
    if (!TInputForm::Ask(&form_, caption, TInputForm::OneLine, text))
        return;
    form_.ShowStudyPage(ui.SearchTab);
    ui.SearchCB->setEditText(text);
    ui.FindButton->click();
}

void TSearchPane::SearchOptionsButtonClick() {
    TMainFormUi& ui = form_.Ui();
    // isHidden tells the panel's own state; isVisible would also be false while another tab covers
    // the page.
    ui.SearchOptionsPanel->setVisible(ui.SearchOptionsPanel->isHidden());
    ShowOptionsCaption();
}

// The one rule for the button's caption, whatever set the panel's visibility.
void TSearchPane::ShowOptionsCaption() {
    TMainFormUi& ui = form_.Ui();
    const bool shown = !ui.SearchOptionsPanel->isHidden();
    ui.SearchOptionsButton->setText(
        platform::DecodeSystem(shown ? form_.InterfaceLanguage.ReadValue("LessOptions", "<")
                              : form_.InterfaceLanguage.ReadValue("MoreOptions", ">")));
}

// The phrase rules out the finer options, so they are cleared; unticking it does not bring them
// back.
void TSearchPane::CBExactPhraseClick() {
    TMainFormUi& ui = form_.Ui();
    if (!ui.CBExactPhrase->isChecked())
        return;
    for (QCheckBox* box : {ui.CBAll, ui.CBPhrase, ui.CBParts, ui.CBCase})
        box->setChecked(false);
}

// Applies from the next search on: lines already found keep the form they were given.
void TSearchPane::CBCutResultsClick() {
    CutResults = form_.Ui().CBCutResults->isChecked();
}

bool TSearchPane::eventFilter(QObject* watched, QEvent* event) {
    if (engineBusy_)
        return FilterDuringSearch(watched, event);
    THtmlView* browser = form_.Ui().SearchBrowser;
    if (watched == form_.Ui().SearchCB && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier &&
            browser->isVisible()) {
            browser->setFocus(Qt::TabFocusReason);
            // Swallows the key, or Qt would move the focus one widget further.
            return true;
        }
    }
    if (watched != browser)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // The filter runs before the view handles the key, so this is the position before
        // scrolling. If it is the same at release, the view had nowhere left to scroll.
        scrollMark_ = browser->Position();
    } else if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // At the end of a page the key moves on to the next page, at its top
        // back to the end of the previous one.
        if (!key->isAutoRepeat() && browser->Position() == scrollMark_) {
            if (key->key() == Qt::Key_PageDown) {
                // Past the last page this has no effect, because ShowPage ignores a page that does
                // not exist.
                ShowResultPage(ResultPage + 1);
            } else if (key->key() == Qt::Key_PageUp && ResultPage > 1) {
                // The test for a previous page also protects the jump below, which would otherwise
                // move page 1 to its own end.
                ShowResultPage(ResultPage - 1);
                browser->ScrollToAnchorName(QString::fromLatin1(kResultPageEndAnchor));
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// While the engine runs, the window's events are processed from inside the
// search. Input that could open a chapter, load another module or start a
// search would run into the engine's state, so only the ways to stop the
// search, scrolling, and the commands that stop it to start another get through.
bool TSearchPane::FilterDuringSearch(QObject* watched, QEvent* event) {
    TMainFormUi& ui = form_.Ui();
    // Dialogs and popups are windows of their own and are not held back. Qt hands input to a
    // QWindow first; that is no QWidget, so it passes here and is judged when it reaches the
    // widget.
    const auto inWindow = [this](QObject* object) {
        const auto* widget = qobject_cast<QWidget*>(object);
        return widget && widget->window() == &form_;
    };
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!inWindow(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            if (key->key() == Qt::Key_Escape) {
                // Escape is swallowed even after the stop, while the engine is still on its way
                // out.
                if (form_.SearchRunning)
                    StopSearch();
                return true;
            }
            // Enter acts as the button: it stops a running search, or asks for a new one if the
            // stop is already under way.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (ui.MainPages->currentWidget() == ui.SearchTab || watched == ui.FindButton)) {
                FindButtonClick();
                return true;
            }
        }
        // The button keeps its other keys, so Space still works it; for the rest of the window
        // they are swallowed.
        return watched != ui.FindButton;
    }
    case QEvent::Shortcut:
        // A shortcut event is sent to the action itself, so the two permitted commands are
        // compared directly.
        return watched != ui.miQuickSearch && watched != ui.miSearch;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return inWindow(watched) && watched != ui.FindButton && !qobject_cast<QScrollBar*>(watched);
    case QEvent::Wheel: {
        if (!inWindow(watched) || qobject_cast<QScrollBar*>(watched))
            return false;
        // Scrolling a pane is harmless; the wheel over a list box or a tab bar
        // would choose another item.
        const auto* widget = static_cast<QWidget*>(watched);
        // A scrollable pane receives the wheel on its viewport, a child of the scroll area. A
        // widget without such a parent fails the test and its wheel event is swallowed.
        const auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
        return !(area && area->viewport() == widget);
    }
    case QEvent::Close:
        // The search is told to stop, and the close event still goes on to the window.
        if (watched == &form_ && form_.SearchRunning)
            StopSearch();
        return false;
    default:
        return false;
    }
}

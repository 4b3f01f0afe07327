#include "panes/search_pane.h"

#include "dialogs/input.h"
#include "i18n/multi_language.h"
#include "i18n/translate_form_qt.h"
#include "module/search_results.h"
#include "panes/dict_search_pane.h"
#include "panes/study_host.h"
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

constexpr int kAllOnOnePage = 50000;
// ms between two updates of the progress label: each one lays out the search
// page again and repaints all of it.
constexpr qint64 kProgressInterval = 100;

} // namespace

// While a search runs, the window's events are filtered (FilterDuringSearch).
struct TSearchPane::TEngineGuard {
    TSearchPane& pane;
    explicit TEngineGuard(TSearchPane& p) : pane(p) {
        pane.engineBusy_ = true;
        qApp->installEventFilter(&pane);
    }
    ~TEngineGuard() {
        qApp->removeEventFilter(&pane);
        pane.engineBusy_ = false;
    }
};

TSearchPane::TSearchPane(TStudyHost& host, const TSearchWidgets& widgets)
    : host_(host), ui_(widgets),
      dictionaries_(std::make_unique<TDictSearchPane>(host, widgets, State)) {}

TSearchPane::~TSearchPane() = default;

void TSearchPane::Connect() {
    host_.MainModule().OnVerseFound = [this](TBible& sender, int found, int book, int chapter,
                                             int verse, std::string_view s) {
        MainBookVerseFound(sender, found, book, chapter, verse, s);
    };
    host_.MainModule().OnSearchComplete = [this](TBible&) { MainBookSearchComplete(); };

    connect(&host_, &TStudyHost::StylesChanged, this, &TSearchPane::RecolourFoundText);
    connect(ui_.FindButton, &QPushButton::clicked, this, &TSearchPane::FindButtonClick);
    if (ui_.SearchCB->lineEdit())
        connect(ui_.SearchCB->lineEdit(), &QLineEdit::returnPressed, this,
                &TSearchPane::FindButtonClick);
    connect(ui_.miSearch, &QAction::triggered, this, &TSearchPane::SearchButtonClick);
    connect(ui_.miSearchWord, &QAction::triggered, this, &TSearchPane::miSearchWordClick);
    connect(ui_.miQuickSearch, &QAction::triggered, this, &TSearchPane::miQuickSearchClick);
    connect(ui_.SearchOptionsButton, &QPushButton::clicked, this,
            &TSearchPane::SearchOptionsButtonClick);
    connect(ui_.CBExactPhrase, &QCheckBox::toggled, this, &TSearchPane::CBExactPhraseClick);
    connect(ui_.CBCutResults, &QCheckBox::toggled, this, &TSearchPane::CBCutResultsClick);
    connect(ui_.CBQty, &QComboBox::currentIndexChanged, this, &TSearchPane::CBQtyChange);
    connect(ui_.RGSearchIn, &TRadioGroup::itemIndexChanged, this, &TSearchPane::RGSearchInClick);
    connect(ui_.SearchBrowser, &THtmlView::HotSpotClicked, this,
            &TSearchPane::SearchBrowserHotSpotClick);
    ui_.SearchBrowser->installEventFilter(this);
    // Tab from the words goes to the results.
    ui_.SearchCB->installEventFilter(this);

    State.ResultPageSize = ChosenPageSize();
    State.CutResults = ui_.CBCutResults->isChecked();
}

// Range items: the book groups of a Bible with both testaments, or "all books",
// then every book.
void TSearchPane::FillSearchRanges() {
    if (ui_.RGSearchIn->itemIndex() == 1)
        return;
    const TBible& book = host_.MainModule();
    QStringList items;
    auto group = [&](const char* key) { items << LanguageText(host_.Language().Translate(key)); };
    if (book.Bible && book.OldTestament && book.NewTestament) {
        for (const char* key : {"SearchWholeBible", "SearchOT", "SearchNT", "SearchPT", "SearchHP",
                                "SearchPR", "SearchGA", "SearchER"})
            group(key);
        if (book.Apocrypha)
            group("SearchAP");
    } else {
        group("SearchAllBooks");
    }
    const int codePage = book.TextCodePage();
    for (int b = 1; b <= std::min(book.BookQty, TBible::MaxBooks); ++b)
        items << QString::fromStdString(ToUtf8(book.FullName[static_cast<size_t>(b)], codePage));
    ui_.CBList->clear();
    ui_.CBList->addItems(items);
    ui_.CBList->setCurrentIndex(0);
}

TBookSet TSearchPane::SearchBookSet(int item) const {
    const TBible& book = host_.MainModule();
    const int qty = std::min(book.BookQty, TBible::MaxBooks);
    TBookSet books;
    auto range = [&](int from, int to) {
        for (int b = std::max(from, 1); b <= std::min(to, TBible::MaxBooks); ++b)
            books.set(static_cast<size_t>(b - 1));
    };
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
            const int single = item - groups + (book.Apocrypha ? 0 : 1);
            if (single <= qty)
                range(single, single);
        }
    } else if (item == 0) {
        range(1, qty);
    } else if (item <= qty) {
        range(item, item);
    }
    return books;
}

std::uint8_t TSearchPane::OptionsFromCheckBoxes() const {
    return SearchOptionsFrom(ui_);
}

int TSearchPane::ChosenPageSize() const {
    const QComboBox* qty = ui_.CBQty;
    const int index = qty->currentIndex();
    if (index < 0)
        return 50;
    if (index == qty->count() - 1)
        return kAllOnOnePage;
    const int size = qty->itemText(index).trimmed().toInt();
    return size > 0 ? size : 50;
}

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
    ui_.FindButton->setText(
        LanguageText(host_.Language().Translate(running ? "StopSearch" : "StartSearch")));
}

void TSearchPane::StopSearch() {
    State.Running = false;
    host_.MainModule().CancelSearch();
    State.StopRequested = true;
    GoIdle();
}

void TSearchPane::GoIdle() {
    State.Running = false;
    SetWaitCursor(false);
    SetFindCaption(false);
}

void TSearchPane::FindButtonClick() {
    if (State.Running) {
        StopSearch();
        return;
    }
    if (engineBusy_) {
        // Stopped, but the engine has not returned yet: search once it has.
        pending_ = [this] { FindButtonClick(); };
        return;
    }
    if (ui_.SearchCB->currentText().trimmed().isEmpty()) {
        StopSearch();
        return;
    }
    RunSearch();
}

void TSearchPane::RunSearch() {
    TBible& book = host_.MainModule();
    // The button offers to stop the search from the first moment the window
    // works while it runs (a caption changed lays the page out again: not for
    // a search that is over before).
    State.BeforeEvents = [this] { SetFindCaption(true); };
    State.CutResults = ui_.CBCutResults->isChecked();
    State.ResultPageSize = ChosenPageSize();
    SetWaitCursor(true);
    State.Running = true;

    const TBookSet books = SearchBookSet(ui_.CBList->currentIndex());
    const int codePage = book.TextCodePage();
    const std::string typed = FromUtf8(ui_.SearchCB->currentText().toStdString(), codePage);
    const std::string query = PrepareSearchText(typed);
    // Dictionaries are searched for the text as typed, whatever the module's code page writes.
    const bool inDictionaries = ui_.RGSearchIn->itemIndex() == 1;
    if (inDictionaries ? PrepareSearchText(ui_.SearchCB->currentText().toStdString()).empty()
                       : query.empty()) {
        GoIdle();
        return;
    }
    if (inDictionaries) {
        RunDictionarySearch();
        platform::ReturnFreedMemory();
        return;
    }

    AddToHistory(QString::fromStdString(ToUtf8(query, codePage)));
    State.BeginResults(Trim(typed), book.DesiredFontName, codePage);
    State.SearchWords = WordsToMark(typed, ui_.CBExactPhrase->isChecked());
    State.SearchOptions = OptionsFromCheckBoxes();
    itemStyle_.Words = State.SearchWords;
    itemStyle_.CaseSensitive = ui_.CBCase->isChecked();
    itemStyle_.IgnoreAccents = (State.SearchOptions & sfIgnoreAccents) != 0;
    itemStyle_.WholeWords = !(State.SearchOptions & sfPartsOfWords);
    itemStyle_.Cut = State.CutResults;
    itemStyle_.CutLength = State.CutLength;
    itemStyle_.ShowStrongNumbers = host_.Options().ShowStrongNumbers;
    auto hits = std::make_unique<TVerseHits>(book, itemStyle_);
    verseHits_ = hits.get();
    State.Results = std::move(hits);
    progressCount_ = 0;
    progressBook_ = 0;

    {
        TEngineGuard guard(*this);
        sinceEvents_.start();
        sinceProgress_.invalidate();
        try {
            book.Search(query, State.SearchOptions, books);
        } catch (const std::exception& e) {
            // A book that cannot be read ends the search without the engine's
            // completion: end it here with what was found.
            host_.HandleException(e);
            MainBookSearchComplete();
        }
    }
    // The progress is over: the page's header gives the count.
    ClearProgress();
    SetFindCaption(false);
    RunPending();
    // The results of the search before are gone.
    platform::ReturnFreedMemory();
}

void TSearchPane::ClearProgress() {
    // Clearing lays the page out again, even a label that is empty.
    if (!ui_.SearchLabel->text().isEmpty())
        ui_.SearchLabel->clear();
}

void TSearchPane::RunPending() {
    while (pending_ && !engineBusy_) {
        const auto request = std::exchange(pending_, nullptr);
        request();
    }
}

// The dictionaries are searched by their own pane, into this page's results.
void TSearchPane::RunDictionarySearch() {
    {
        TEngineGuard guard(*this);
        dictionaries_->Run();
    }
    State.Running = false;
    ShowPage(1, true);
    ClearProgress();
    SetFindCaption(false);
    RunPending();
}

void TSearchPane::AddToHistory(const QString& query) {
    QComboBox* box = ui_.SearchCB;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(query, Qt::CaseInsensitive) == 0)
            return;
    // Inserting into an empty box would replace the text being searched for.
    const QString typed = box->currentText();
    box->insertItem(0, query);
    box->setEditText(typed);
}

void TSearchPane::MainBookVerseFound(TBible&, int numVersesFound, int book, int chapter, int verse,
                                     std::string_view s) {
    progressCount_ = numVersesFound;
    progressBook_ = book;
    if (!s.empty() && verseHits_ && State.Results.get() == verseHits_)
        verseHits_->Add(book, chapter, verse, s);
    // Every book and every hit of a whole Bible come here: let the window work
    // now and then, not at each call.
    if (State.EventInterval <= 0 || sinceEvents_.hasExpired(State.EventInterval)) {
        if (!sinceProgress_.isValid() || sinceProgress_.hasExpired(kProgressInterval)) {
            ShowProgress();
            sinceProgress_.start();
        }
        State.BeforeEvents();
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
}

void TSearchPane::ShowProgress() {
    const TBible& book = host_.MainModule();
    QString name;
    if (progressBook_ >= 1 && progressBook_ <= TBible::MaxBooks)
        name = QString::fromStdString(
            ToUtf8(book.FullName[static_cast<size_t>(progressBook_)], book.TextCodePage()));
    ui_.SearchLabel->setText(QStringLiteral("[%1] %2").arg(progressCount_).arg(name));
}

void TSearchPane::MainBookSearchComplete() {
    State.Running = false;
    ShowPage(1, true);
}

void TSearchPane::ShowResultPage(int page) {
    ShowPage(page, false);
}

// With `evenIfEmpty`, a search without hits shows its header with the count 0
// rather than leaving the previous search's page in view.
void TSearchPane::RecolourFoundText() {
    const std::string found = host_.FoundTextColor();
    if (found == State.PageFoundColour || State.SearchPageLines.empty())
        return;
    for (std::string& line : State.SearchPageLines)
        ReplaceText(line, "<font color=" + State.PageFoundColour + ">", "<font color=" + found + ">",
                    true);
    State.PageFoundColour = found;
    const int position = ui_.SearchBrowser->Position();
    ui_.SearchBrowser->LoadLinesInParts(State.SearchPageLines);
    ui_.SearchBrowser->SetPosition(position);
}

void TSearchPane::ShowPage(int page, bool evenIfEmpty) {
    const bool empty = State.Results->Count() == 0;
    if (!ResultPageExists(State.Results->Count(), page, State.ResultPageSize) &&
        !(evenIfEmpty && empty && page == 1)) {
        SetWaitCursor(false);
        return;
    }
    State.ResultPage = page;
    TResultPageStyle style;
    style.Query = State.ResultQuery;
    style.FontName = State.ResultFont;
    style.SelTextColor = host_.FoundTextColor();
    State.SearchPageLines = ResultPageLines(*State.Results, page, State.ResultPageSize, style);
    State.PageFoundColour = style.SelTextColor;

    ui_.SearchBrowser->SetCodePage(State.ResultCodePage);
    // A page of long dictionary articles is laid out as it is read.
    ui_.SearchBrowser->LoadLinesInParts(State.SearchPageLines);
    SetWaitCursor(false);
    // Searched from the words box, the focus stays there for a correction and
    // Tab goes to the first hit; otherwise the page takes it, its first hit
    // ready for Enter (turning the result pages in the page keeps its caret).
    const QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == ui_.SearchCB || ui_.SearchCB->isAncestorOf(focus)))
        return;
    const bool arriving = focus != ui_.SearchBrowser;
    ui_.SearchBrowser->setFocus();
    if (arriving && ui_.SearchBrowser->hasFocus())
        ui_.SearchBrowser->SelectLink(true);
}

void TSearchPane::CBQtyChange() {
    State.ResultPageSize = ChosenPageSize();
    if (!engineBusy_)
        ShowResultPage(1);
}

void TSearchPane::RGSearchInClick() {
    if (ui_.RGSearchIn->itemIndex() != 1) {
        FillSearchRanges();
        return;
    }
    QStringList items;
    for (int i = 0; i < ui_.DicFilterCB->count(); ++i)
        items << ui_.DicFilterCB->itemText(i);
    ui_.CBList->clear();
    ui_.CBList->addItems(items);
    ui_.CBList->setCurrentIndex(0);
}

void TSearchPane::SearchBrowserHotSpotClick(const QString& target, bool* handled) {
    *handled = true;
    if (engineBusy_ || host_.OpenOutsideLink(target))
        return;
    const std::string t = ui_.SearchBrowser->Encode(target);
    int page = 0;
    if (TryStrToInt(t, page)) {
        ShowResultPage(page);
        return;
    }
    host_.FollowLink([&] {
        if (host_.IsCommand(t)) {
            host_.MarkFoundWords(itemStyle_.Words, itemStyle_.CaseSensitive, itemStyle_.WholeWords,
                                 itemStyle_.IgnoreAccents);
            host_.OpenCommand(t);
        } else {
            host_.OpenTypedText(target);
        }
    });
}

void TSearchPane::SearchButtonClick() {
    host_.ShowStudyPage(ui_.SearchTab);
    ui_.SearchCB->setFocus();
}

void TSearchPane::miSearchWordClick() {
    QString selected = ui_.Browser->textCursor().selectedText();
    for (QChar& c : selected)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n' ||
            c == u'\r' || c == u'\t')
            c = u' ';
    selected = selected.trimmed();
    if (selected.isEmpty())
        return;
    if (engineBusy_) {
        StopSearch();
        pending_ = [this, selected] { SearchWordAfterStop(selected); };
        return;
    }
    SearchWordAfterStop(selected);
}

void TSearchPane::SearchWordAfterStop(const QString& text) {
    State.Running = false;
    ui_.SearchCB->setEditText(text);
    SearchButtonClick();
    FindButtonClick();
}

void TSearchPane::miQuickSearchClick() {
    if (engineBusy_) {
        StopSearch();
        pending_ = [this] { miQuickSearchClick(); };
        return;
    }
    QString caption = ui_.miQuickSearch->text();
    caption.remove(u'&');
    QString text = ui_.SearchCB->currentText();
    if (!TInputForm::Ask(ui_.Window, caption, TInputForm::OneLine, text))
        return;
    host_.ShowStudyPage(ui_.SearchTab);
    ui_.SearchCB->setEditText(text);
    ui_.FindButton->click();
}

void TSearchPane::SearchOptionsButtonClick() {
    ui_.SearchOptionsPanel->setVisible(ui_.SearchOptionsPanel->isHidden());
    ShowOptionsCaption();
}

// The one rule for the button's caption, whatever set the panel's visibility.
void TSearchPane::ShowOptionsCaption() {
    const bool shown = !ui_.SearchOptionsPanel->isHidden();
    ui_.SearchOptionsButton->setText(
        LanguageText(shown ? host_.Language().ReadValue("LessOptions", "<")
                           : host_.Language().ReadValue("MoreOptions", ">")));
}

void TSearchPane::CBExactPhraseClick() {
    if (!ui_.CBExactPhrase->isChecked())
        return;
    for (QCheckBox* box : {ui_.CBAll, ui_.CBPhrase, ui_.CBParts, ui_.CBCase})
        box->setChecked(false);
}

void TSearchPane::CBCutResultsClick() {
    State.CutResults = ui_.CBCutResults->isChecked();
}

bool TSearchPane::eventFilter(QObject* watched, QEvent* event) {
    if (engineBusy_)
        return FilterDuringSearch(watched, event);
    THtmlView* browser = ui_.SearchBrowser;
    if (watched == ui_.SearchCB && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier &&
            browser->isVisible()) {
            browser->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (watched != browser)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        scrollMark_ = browser->Position();
    } else if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // At the end of a page the key moves on to the next page, at its top
        // back to the end of the previous one.
        if (!key->isAutoRepeat() && browser->Position() == scrollMark_) {
            if (key->key() == Qt::Key_PageDown) {
                ShowResultPage(State.ResultPage + 1);
            } else if (key->key() == Qt::Key_PageUp && State.ResultPage > 1) {
                ShowResultPage(State.ResultPage - 1);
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
    const auto inWindow = [this](QObject* object) {
        const auto* widget = qobject_cast<QWidget*>(object);
        return widget && widget->window() == ui_.Window;
    };
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!inWindow(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            if (key->key() == Qt::Key_Escape) {
                if (State.Running)
                    StopSearch();
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (ui_.Pages->currentWidget() == ui_.SearchTab || watched == ui_.FindButton)) {
                FindButtonClick();
                return true;
            }
        }
        return watched != ui_.FindButton;
    }
    case QEvent::Shortcut:
        return watched != ui_.miQuickSearch && watched != ui_.miSearch;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return inWindow(watched) && watched != ui_.FindButton &&
               !qobject_cast<QScrollBar*>(watched);
    case QEvent::Wheel: {
        if (!inWindow(watched) || qobject_cast<QScrollBar*>(watched))
            return false;
        // Scrolling a pane is harmless; the wheel over a list box or a tab bar
        // would choose another item.
        const auto* widget = static_cast<QWidget*>(watched);
        const auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
        return !(area && area->viewport() == widget);
    }
    case QEvent::Close:
        if (watched == ui_.Window && State.Running)
            StopSearch();
        return false;
    default:
        return false;
    }
}

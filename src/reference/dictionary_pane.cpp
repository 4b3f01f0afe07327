/*
 * Runs the dictionary tab: a word list, a box to type in, a box of the dictionaries that hold the
 * word, and the article view. Whether a word is entered, chosen in the list, double-clicked in an
 * article or sent by a command, it goes through ShowWordInDictionaries, which settles on a list
 * word, collects its dictionaries and lets DicCBChange load the article. Rows of the list match
 * positions in words_, and items of DicCB match foundIn_, so each pair must change together. The
 * word list is filled late, when wordsStale_ is set and something needs it.
 */
#include "reference/dictionary_pane.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "reference/dict_folder.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace {

// The module whose book names the references in articles are written with.
constexpr std::string_view kLinkModule = "rststrong";

} // namespace

TDictionaryPane::TDictionaryPane(TMainForm& form) : form_(form) {}

// Needs the form's widgets to exist and should run once, since a second call would connect each
// signal again.
void TDictionaryPane::Connect() {
    TMainFormUi& ui = form_.Ui();
    // activated and textEdited come from the user alone, so setting an index or a text in code
    // does not start the handlers tied to them; the code calls those itself where needed.
    connect(ui.DicFilterCB, &QComboBox::activated, this, [this] { DicFilterCBChange(); });
    connect(ui.DicEdit, &QLineEdit::textEdited, this, [this] { DicEditKeyUp(); });
    connect(ui.DicEdit, &QLineEdit::returnPressed, this,
            [this] { ShowWordInDictionaries(platform::EncodeSystem(form_.Ui().DicEdit->text())); });
    connect(ui.DicLB, &QListWidget::itemDoubleClicked, this, [this] { DicLBChosen(); });
    ui.DicLB->installEventFilter(this);
    connect(ui.DicCB, &QComboBox::activated, this, [this] { DicCBChange(); });
    connect(ui.DicBrowser, &THtmlView::HotSpotClicked, this,
            &TDictionaryPane::DicBrowserHotSpotClick);
    connect(ui.DicBrowser, &THtmlView::DoubleClicked, this,
            &TDictionaryPane::DicBrowserMouseDouble);
    connect(ui.MainPages, &QTabWidget::currentChanged, this, [this] { MainPagesChange(); });
    connect(ui.miDic, &QAction::triggered, this, [this] {
        TMainFormUi& u = form_.Ui();
        form_.PaneLayout->ShowMainPages();
        u.MainPages->setCurrentWidget(u.DicTab);
    });
    ui.DicBrowser->SetCodePage(SystemCodePage());
}

void TDictionaryPane::LibraryChanged() {
    TMainFormUi& ui = form_.Ui();
    words_.Clear();
    ui.DicLB->clear();
    ui.DicCB->clear();
    // These are indexes into the table, which may mean other dictionaries after the change.
    foundIn_.clear();
    wordsStale_ = true;
    if (ui.MainPages->isVisible() && ui.MainPages->currentWidget() == ui.DicTab)
        EnsureWordList();
}

void TDictionaryPane::EnsureWordList() {
    if (wordsStale_)
        DicFilterCBChange();
}

// Item 0 of the filter lists the words of all dictionaries, item i those of
// dictionary i - 1.
void TDictionaryPane::DicFilterCBChange() {
    TMainFormUi& ui = form_.Ui();
    const TDictTable& table = form_.Library.Dictionaries;
    const int item = ui.DicFilterCB->currentIndex();
    std::vector<const TDict*> chosen;
    // An empty filter box has index -1 and counts as all dictionaries; an item beyond the table
    // leaves chosen empty, and with it the list.
    if (item <= 0) {
        for (const auto& dictionary : table)
            chosen.push_back(dictionary.get());
    } else if (static_cast<size_t>(item) <= table.size()) {
        chosen.push_back(table[static_cast<size_t>(item - 1)].get());
    }
    words_.Fill(chosen);
    wordsStale_ = false;

    QStringList items;
    items.reserve(words_.Count());
    for (const auto& word : words_.Words())
        items << platform::DecodeSystem(word);
    // Painting is held back so that the list is not redrawn during the refill.
    ui.DicLB->setUpdatesEnabled(false);
    ui.DicLB->clear();
    ui.DicLB->addItems(items);
    ui.DicLB->setUpdatesEnabled(true);
}

void TDictionaryPane::MainPagesChange() {
    TMainFormUi& ui = form_.Ui();
    if (ui.MainPages->currentWidget() == ui.DicTab && ui.DicLB->count() == 0)
        EnsureWordList();
}

void TDictionaryPane::LocateDicWord() {
    const int position = words_.LocateDicWord(platform::EncodeSystem(form_.Ui().DicEdit->text()));
    if (position >= 0)
        form_.Ui().DicLB->setCurrentRow(position);
}

void TDictionaryPane::DicEditKeyUp() {
    // The first key typed may come before the list was filled.
    EnsureWordList();
    const int position = words_.LocateWhileTyping(platform::EncodeSystem(form_.Ui().DicEdit->text()));
    if (position >= 0)
        form_.Ui().DicLB->setCurrentRow(position);
}

// The word is taken from words_ by row, not from the item's text, so it keeps the bytes of the
// list. A current row alone is not enough, since Qt can have a current item that is not selected.
std::string TDictionaryPane::SelectedWord() const {
    const QListWidget* list = form_.Ui().DicLB;
    const int row = list->currentRow();
    if (row < 0 || row >= words_.Count() || !list->currentItem() ||
        !list->currentItem()->isSelected())
        return {};
    return words_.Words()[static_cast<size_t>(row)];
}

void TDictionaryPane::ShowWordInDictionaries(const std::string& word) {
    if (Trim(word).empty())
        return;
    TMainFormUi& ui = form_.Ui();
    form_.PaneLayout->ShowMainPages();
    ui.MainPages->setCurrentWidget(ui.DicTab);
    EnsureWordList();
    ui.DicEdit->setText(platform::DecodeSystem(word));
    LocateDicWord();

    // The search uses the word the list settled on, not the one passed in: a text that is not in
    // the list shows the article of its nearest match.
    const std::string selected = SelectedWord();
    TFoundIn found;
    // Filter item 0 becomes -1, no preference, and item i becomes table index i - 1.
    if (!selected.empty())
        found = FindHoldingDictionaries(form_.Library.Dictionaries, selected,
                                        ui.DicFilterCB->currentIndex() - 1);
    foundIn_ = found.Dictionaries;
    ui.DicCB->blockSignals(true);
    ui.DicCB->clear();
    for (int number : foundIn_)
        ui.DicCB->addItem(
            platform::DecodeSystem(form_.Library.Dictionaries[static_cast<size_t>(number)]->Name()));
    if (found.Selected >= 0)
        ui.DicCB->setCurrentIndex(found.Selected);
    ui.DicCB->blockSignals(false);
    ui.DicCB->setEnabled(foundIn_.size() != 1);
    ui.DicFoundSeveral->setText(platform::DecodeSystem(form_.InterfaceLanguage.Translate(
        foundIn_.size() == 1 ? "FoundInOneDictionary" : "FoundInSeveralDictionaries")));
    if (!foundIn_.empty())
        DicCBChange();
}

// An empty word keeps the holders of the previous search and only switches between them. With a
// dictionary number outside the table the word is still looked up, as the check comes after the
// search.
void TDictionaryPane::ShowWordCommand(int dictionary, const std::string& word) {
    if (!word.empty())
        ShowWordInDictionaries(word);
    const TDictTable& table = form_.Library.Dictionaries;
    if (dictionary < 0 || static_cast<size_t>(dictionary) >= table.size())
        return;
    const std::string& name = table[static_cast<size_t>(dictionary)]->Name();
    for (size_t i = 0; i < foundIn_.size(); ++i) {
        // Compared by name because DicCBChange also goes by name; if none matches, the box stays
        // on the item already selected.
        if (AnsiSameText(table[static_cast<size_t>(foundIn_[i])]->Name(), name)) {
            form_.Ui().DicCB->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
    DicCBChange();
}

// The article of the selected word from the dictionary chosen in DicCB (the
// first of that name), with the dictionary's related-material line.
void TDictionaryPane::DicCBChange() {
    TMainFormUi& ui = form_.Ui();
    const int item = ui.DicCB->currentIndex();
    if (item < 0 || static_cast<size_t>(item) >= foundIn_.size())
        return;
    const TDictTable& table = form_.Library.Dictionaries;
    const std::string& name =
        table[static_cast<size_t>(foundIn_[static_cast<size_t>(item)])]->Name();
    const TDict* dictionary = DictionaryNamed(table, name);
    const std::string article = dictionary ? dictionary->GetArticle(SelectedWord()) : std::string();
    // A word the dictionary cannot give leaves the article shown before.
    if (article.empty())
        return;
    // The page and its code page are kept so that ShowPageAgain can load it without another
    // lookup.
    DicPageLines = {article};
    DicPageCodePage = dictionary->CodePage();
    // The folder name is appended as it stands, so ProgramFolder must end in a separator.
    for (auto& line : RelatedMaterialLines(form_.ProgramFolder + "Dictionaries", name))
        DicPageLines.push_back(std::move(line));
    ShowPage();
    ui.MainPages->setCurrentWidget(ui.DicTab);
}

void TDictionaryPane::ShowPage() {
    THtmlView* browser = form_.Ui().DicBrowser;
    browser->SetCodePage(DicPageCodePage > 0 ? DicPageCodePage : SystemCodePage());
    browser->LoadLines(DicPageLines);
}

void TDictionaryPane::ShowPageAgain() {
    if (!DicPageLines.empty())
        ShowPage();
}

void TDictionaryPane::DicLBChosen() {
    const std::string word = SelectedWord();
    if (!word.empty())
        ShowWordInDictionaries(word);
}

bool TDictionaryPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_.Ui().DicLB && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DicLBChosen();
            // Enter is consumed here, so the list widget does not handle it too.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// A link in an article is a scripture reference: it opens in the module
// "rststrong" when there is one, else in the module being read.
void TDictionaryPane::DicBrowserHotSpotClick(const QString& target, bool* handled) {
    if (target.startsWith(u'#') || target.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
        target.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return; // the view follows anchors and pages itself
    *handled = true;
    if (form_.OpenOutsideLink(target))
        return;
    TBible& book = form_.MainBook;
    // Kept to go back to if the other module does not load. The lambda below holds references to
    // these locals, so FollowLink has to run it before it returns.
    const std::string previous = book.IniFile;
    form_.FollowLink([&] {
        const std::string descriptor =
            form_.FindModuleFile(std::string(kLinkModule) + "\\lectorix.ini");
        if (!descriptor.empty() && descriptor != book.IniFile) {
            try {
                book.LoadIniFile(descriptor);
            } catch (const std::exception&) {
                // The module read before is loaded again before the error is passed on.
                if (!previous.empty())
                    book.LoadIniFile(previous);
                throw;
            }
        }
        // The reference takes the same path as an address typed by hand.
        form_.Ui().GoEdit->setText(target);
        form_.OpenTypedAddress();
    });
}

void TDictionaryPane::DicBrowserMouseDouble(const QString& word) {
    // A selection wins over the single word reported, so a selected phrase such as living water is
    // looked up whole.
    QString text = form_.Ui().DicBrowser->textCursor().selectedText().trimmed();
    if (text.isEmpty())
        text = word.trimmed();
    ShowWordInDictionaries(platform::EncodeSystem(text));
}

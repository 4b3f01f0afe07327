/*
 * Turns a typed, chosen or linked word into a dictionary article. The merged word list is filled
 * only when needed; ShowWordInDictionaries then selects the nearest word, lists the dictionaries
 * holding it, and DicCBChange fetches the article that ShowPage displays. Rows of DicLB match
 * positions in words_, and items of DicCB match positions in foundIn_, so each pair has to be
 * filled together. Links in an article go the other way, out to the reading pane.
 */
#include "panes/dictionary_pane.h"

#include "i18n/multi_language.h"
#include "i18n/translate_form_qt.h"
#include "module/bible.h"
#include "panes/study_host.h"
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

TDictionaryPane::TDictionaryPane(TStudyHost& host, const TDictionaryWidgets& widgets)
    : host_(host), ui_(widgets) {}

void TDictionaryPane::Connect() {
    // The signals activated and textEdited come only from the user. Code that sets a combo box or
    // the word box must therefore call the matching method itself, as ShowWordInDictionaries does
    // with DicCBChange.
    connect(ui_.DicFilterCB, &QComboBox::activated, this, [this] { DicFilterCBChange(); });
    connect(ui_.DicEdit, &QLineEdit::textEdited, this, [this] { DicEditKeyUp(); });
    connect(ui_.DicEdit, &QLineEdit::returnPressed, this,
            [this] { ShowWordInDictionaries(platform::EncodeSystem(ui_.DicEdit->text())); });
    connect(ui_.DicLB, &QListWidget::itemDoubleClicked, this, [this] { DicLBChosen(); });
    ui_.DicLB->installEventFilter(this);
    connect(ui_.DicCB, &QComboBox::activated, this, [this] { DicCBChange(); });
    connect(ui_.DicBrowser, &THtmlView::HotSpotClicked, this,
            &TDictionaryPane::DicBrowserHotSpotClick);
    connect(ui_.DicBrowser, &THtmlView::DoubleClicked, this,
            &TDictionaryPane::DicBrowserMouseDouble);
    connect(ui_.Pages, &QTabWidget::currentChanged, this, [this] { MainPagesChange(); });
    connect(ui_.miDic, &QAction::triggered, this, [this] { host_.ShowStudyPage(ui_.DicTab); });
    ui_.DicBrowser->SetCodePage(SystemCodePage());
}

// The indexes in foundIn_ refer to the old table, so they are dropped with the lists. Filling the
// word list is put off until the page is visible or a word is looked up.
void TDictionaryPane::LibraryChanged() {
    words_.Clear();
    ui_.DicLB->clear();
    ui_.DicCB->clear();
    foundIn_.clear();
    wordsStale_ = true;
    if (ui_.Pages->isVisible() && ui_.Pages->currentWidget() == ui_.DicTab)
        EnsureWordList();
}

void TDictionaryPane::EnsureWordList() {
    if (wordsStale_)
        DicFilterCBChange();
}

// Item 0 of the filter lists the words of all dictionaries, item i those of
// dictionary i - 1.
void TDictionaryPane::DicFilterCBChange() {
    const TDictTable& table = host_.Library().Dictionaries;
    const int item = ui_.DicFilterCB->currentIndex();
    std::vector<const TDict*> chosen;
    if (item <= 0) {
        for (const auto& dictionary : table)
            chosen.push_back(dictionary.get());
    } else if (static_cast<size_t>(item) <= table.size()) {
        // Item 3 is table index 2. An item beyond the table chooses no dictionary, which leaves
        // the word list empty.
        chosen.push_back(table[static_cast<size_t>(item - 1)].get());
    }
    words_.Fill(chosen);
    wordsStale_ = false;

    QStringList items;
    items.reserve(words_.Count());
    // The rows keep the order of words_, because SelectedWord uses the row number as an index into
    // it.
    for (const auto& word : words_.Words())
        items << platform::DecodeSystem(word);
    ui_.DicLB->setUpdatesEnabled(false);
    ui_.DicLB->clear();
    ui_.DicLB->addItems(items);
    ui_.DicLB->setUpdatesEnabled(true);
}

void TDictionaryPane::MainPagesChange() {
    if (ui_.Pages->currentWidget() == ui_.DicTab && ui_.DicLB->count() == 0)
        EnsureWordList();
}

void TDictionaryPane::LocateDicWord() {
    const int position = words_.LocateDicWord(platform::EncodeSystem(ui_.DicEdit->text()));
    if (position >= 0)
        ui_.DicLB->setCurrentRow(position);
}

void TDictionaryPane::DicEditKeyUp() {
    EnsureWordList();
    const int position = words_.LocateWhileTyping(platform::EncodeSystem(ui_.DicEdit->text()));
    if (position >= 0)
        ui_.DicLB->setCurrentRow(position);
}

// The word is taken from words_, not from the item's text, so it keeps the bytes the dictionaries
// are searched with. Qt can have a current row that is not selected; that counts as no word.
std::string TDictionaryPane::SelectedWord() const {
    const QListWidget* list = ui_.DicLB;
    const int row = list->currentRow();
    if (row < 0 || row >= words_.Count() || !list->currentItem() ||
        !list->currentItem()->isSelected())
        return {};
    return words_.Words()[static_cast<size_t>(row)];
}

void TDictionaryPane::ShowWordInDictionaries(const std::string& word) {
    if (Trim(word).empty())
        return;
    host_.ShowStudyPage(ui_.DicTab);
    EnsureWordList();
    // LocateDicWord reads the word from the box, so the text has to be set first. If it finds no
    // position, the row selected before stays and its word is the one looked up.
    ui_.DicEdit->setText(platform::DecodeSystem(word));
    LocateDicWord();

    const std::string selected = SelectedWord();
    TFoundIn found;
    // The filter's item less one is a table index: item 3 gives dictionary 2, and item 0, all
    // dictionaries, gives -1.
    if (!selected.empty())
        found = FindHoldingDictionaries(host_.Library().Dictionaries, selected,
                                        ui_.DicFilterCB->currentIndex() - 1);
    foundIn_ = found.Dictionaries;
    ui_.DicCB->blockSignals(true);
    ui_.DicCB->clear();
    for (int number : foundIn_)
        ui_.DicCB->addItem(platform::DecodeSystem(
            host_.Library().Dictionaries[static_cast<size_t>(number)]->Name()));
    if (found.Selected >= 0)
        ui_.DicCB->setCurrentIndex(found.Selected);
    ui_.DicCB->blockSignals(false);
    ui_.DicCB->setEnabled(foundIn_.size() != 1);
    ui_.DicFoundSeveral->setText(LanguageText(host_.Language().Translate(
        foundIn_.size() == 1 ? "FoundInOneDictionary" : "FoundInSeveralDictionaries")));
    if (!foundIn_.empty())
        DicCBChange();
}

// An empty word keeps the word and the dictionaries already listed and only switches the article.
// An index outside the table ends the command after the word has been shown.
void TDictionaryPane::ShowWordCommand(int dictionary, const std::string& word) {
    if (!word.empty())
        ShowWordInDictionaries(word);
    const TDictTable& table = host_.Library().Dictionaries;
    if (dictionary < 0 || static_cast<size_t>(dictionary) >= table.size())
        return;
    const std::string& name = table[static_cast<size_t>(dictionary)]->Name();
    for (size_t i = 0; i < foundIn_.size(); ++i) {
        // Compared by name, not by index, because DicCBChange also looks its dictionary up by
        // name. When no listed dictionary has the name, the choice in DicCB stays and its article
        // is shown.
        if (AnsiSameText(table[static_cast<size_t>(foundIn_[i])]->Name(), name)) {
            ui_.DicCB->setCurrentIndex(static_cast<int>(i));
            break;
        }
    }
    DicCBChange();
}

// The article of the selected word from the dictionary chosen in DicCB (the
// first of that name), with the dictionary's related-material line.
void TDictionaryPane::DicCBChange() {
    const int item = ui_.DicCB->currentIndex();
    if (item < 0 || static_cast<size_t>(item) >= foundIn_.size())
        return;
    const TDictTable& table = host_.Library().Dictionaries;
    const std::string& name =
        table[static_cast<size_t>(foundIn_[static_cast<size_t>(item)])]->Name();
    const TDict* dictionary = DictionaryNamed(table, name);
    // A null dictionary gives an empty article and so returns below, before its code page is asked
    // for.
    const std::string article = dictionary ? dictionary->GetArticle(SelectedWord()) : std::string();
    // A word the dictionary cannot give leaves the article shown before.
    if (article.empty())
        return;
    // The lines and their code page are replaced together, and only once there is an article, so
    // ShowPageAgain can repeat the last page at any time.
    DicPageLines = {article};
    DicPageCodePage = dictionary->CodePage();
    for (auto& line : RelatedMaterialLines(host_.ProgramFolder() + "Dictionaries", name))
        DicPageLines.push_back(std::move(line));
    ShowPage();
    ui_.Pages->setCurrentWidget(ui_.DicTab);
}

void TDictionaryPane::ShowPage() {
    THtmlView* browser = ui_.DicBrowser;
    // The code page is set before the lines are loaded, since it decides how their bytes are read.
    // Without a positive one the system's is used.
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

// Enter in the word list does what a double click does. Returning true keeps the key from the list
// itself; other events pass through.
bool TDictionaryPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_.DicLB && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DicLBChosen();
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
    if (host_.OpenOutsideLink(target))
        return;
    TBible& book = host_.MainModule();
    // A copy, not a reference: loading another module can change book.IniFile, and this path is
    // needed to go back.
    const std::string previous = book.IniFile;
    host_.FollowLink([&] {
        const std::string descriptor =
            host_.FindModuleFile(std::string(kLinkModule) + "\\lectorix.ini");
        // Nothing is loaded when "rststrong" is not found or is already being read; the reference
        // then opens in the current module.
        if (!descriptor.empty() && descriptor != book.IniFile) {
            try {
                book.LoadIniFile(descriptor);
            } catch (const std::exception&) {
                // The module being read is shared with the rest of the program, so the earlier one
                // is loaded again before the error goes on. With no earlier module there is
                // nothing to restore.
                if (!previous.empty())
                    book.LoadIniFile(previous);
                throw;
            }
        }
        host_.OpenTypedText(target);
    });
}

void TDictionaryPane::DicBrowserMouseDouble(const QString& word) {
    // Selected text wins over the word under the mouse, so a phrase can be looked up too. If both
    // are blank, ShowWordInDictionaries does nothing.
    QString text = ui_.DicBrowser->textCursor().selectedText().trimmed();
    if (text.isEmpty())
        text = word.trimmed();
    ShowWordInDictionaries(platform::EncodeSystem(text));
}

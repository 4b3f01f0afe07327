#include "app/dict_search_pane.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "app/search_pane.h"
#include "module/search_results.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "reference/dict_search.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include <map>

TDictSearchPane::TDictSearchPane(TMainForm& form) : form_(form) {}

void TDictSearchPane::Run() {
    TMainFormUi& ui = form_.Ui();
    TSearchPane& page = *form_.SearchPane;
    const std::string typed = platform::EncodeSystem(ui.SearchCB->currentText());
    // Dictionaries may be in other code pages than the system's: they are
    // searched for the text as typed (UTF-8), not as the system code page writes it.
    const std::string typedUtf8 = ui.SearchCB->currentText().toStdString();
    const std::string query = PrepareSearchText(typedUtf8);

    // Every dictionary search goes to the top of the history.
    const QString shown = ui.SearchCB->currentText();
    ui.SearchCB->insertItem(0, QString::fromStdString(query));
    ui.SearchCB->setEditText(shown);

    page.SetSearchWords(typed);
    page.SearchOptions = page.OptionsFromCheckBoxes();
    const std::string font =
        form_.MainBook.IniFile.empty() ? std::string() : form_.MainBook.DesiredFontName;
    page.BeginResults(Trim(typed), font, SystemCodePage());

    // Item 0 of the range list is every dictionary, item k dictionary k - 1.
    TDictSet chosen;
    const int item = ui.CBList->currentIndex();
    if (item <= 0)
        chosen.set();
    else if (static_cast<size_t>(item - 1) < chosen.size())
        chosen.set(static_cast<size_t>(item - 1));

    // The word characters of the module being read, as its own search has them.
    const TWordCharTable wordChars = form_.MainBook.IniFile.empty()
                                         ? WordCharTable(TBible::DefaultAlphabet)
                                         : form_.MainBook.CharClass;
    TResultItemStyle style;
    style.FontName = form_.PaneLayout->ReferenceFontName();
    style.SearchWords = WordsToMark(typedUtf8, ui.CBExactPhrase->isChecked());
    style.WordsCodePage = kUtf8CodePage;
    style.PageCodePage = SystemCodePage();
    style.CaseSensitive = ui.CBCase->isChecked();
    style.Cut = page.CutResults;
    style.CutLength = page.CutLength;
    if (!(page.SearchOptions & sfPartsOfWords))
        style.WholeWords = wordChars;

    TDictTable& table = form_.Library.Dictionaries;
    int lastDictionary = -1;
    TDictSearchEvents events;
    events.Stopped = [&page] { return page.StopRequested; };
    events.Progress = [&](int found, int dictionary) {
        lastDictionary = dictionary;
        ShowProgress(found, dictionary, false);
    };
    // The search words as each code page met writes them, worked out once.
    std::map<int, TResultItemStyle> styles;
    events.Found = [&](int found, int dictionary, const std::string& article, int entry) {
        const TDict& source = *table[static_cast<size_t>(dictionary)];
        const int codePage = source.CodePage();
        auto written = styles.find(codePage);
        if (written == styles.end())
            written = styles.emplace(codePage, ResultItemStyleFor(style, codePage)).first;
        page.SearchResultLines.push_back(DictionaryResultItem(
            article, dictionary, source.Words()[static_cast<size_t>(entry)].word, source.Name(),
            written->second, codePage));
        ShowProgress(found, dictionary, false);
    };
    sinceEvents_.start();
    const int found = SearchDictionaries(table, chosen, query, page.SearchOptions, wordChars,
                                         kUtf8CodePage, events);
    if (lastDictionary >= 0)
        ShowProgress(found, lastDictionary, true);
    page.CompleteResults();
}

void TDictSearchPane::ShowProgress(int found, int dictionary, bool always) {
    // The interval is the search page's, so that both searches let the
    // window work alike.
    const qint64 interval = form_.SearchPane->EventInterval();
    if (!always && interval > 0 && !sinceEvents_.hasExpired(interval))
        return;
    const TDictTable& table = form_.Library.Dictionaries;
    const QString name =
        dictionary >= 0 && static_cast<size_t>(dictionary) < table.size()
            ? platform::DecodeSystem(table[static_cast<size_t>(dictionary)]->Name())
            : QString();
    form_.Ui().SearchLabel->setText(QStringLiteral("[%1] %2").arg(found).arg(name));
    if (always)
        return;
    QCoreApplication::processEvents();
    sinceEvents_.restart();
}

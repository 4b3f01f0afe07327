#include "panes/dict_search_pane.h"

#include "module/bible.h"
#include "module/search_results.h"
#include "panes/study_host.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "reference/dict_search.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

TDictSearchPane::TDictSearchPane(TStudyHost& host, const TSearchWidgets& widgets,
                                 TSearchState& state)
    : host_(host), ui_(widgets), state_(state) {}

void TDictSearchPane::Run() {
    TSearchState& page = state_;
    const std::string typed = platform::EncodeSystem(ui_.SearchCB->currentText());
    // Dictionaries may be in other code pages than the system's: they are
    // searched for the text as typed (UTF-8), not as the system code page writes it.
    const std::string typedUtf8 = ui_.SearchCB->currentText().toStdString();
    const std::string query = PrepareSearchText(typedUtf8);

    // Every dictionary search goes to the top of the history.
    const QString shown = ui_.SearchCB->currentText();
    ui_.SearchCB->insertItem(0, QString::fromStdString(query));
    ui_.SearchCB->setEditText(shown);

    page.SearchWords = WordsToMark(typed, ui_.CBExactPhrase->isChecked());
    page.SearchOptions = SearchOptionsFrom(ui_);
    const std::string font =
        host_.MainModule().IniFile.empty() ? std::string() : host_.MainModule().DesiredFontName;
    page.BeginResults(Trim(typed), font, SystemCodePage());

    // Item 0 of the range list is every dictionary, item k dictionary k - 1.
    TDictSet chosen;
    const int item = ui_.CBList->currentIndex();
    if (item <= 0)
        chosen.set();
    else if (static_cast<size_t>(item - 1) < chosen.size())
        chosen.set(static_cast<size_t>(item - 1));

    // The word characters of the module being read, as its own search has them.
    const TWordCharTable wordChars = host_.MainModule().IniFile.empty()
                                         ? WordCharTable(TBible::DefaultAlphabet)
                                         : host_.MainModule().CharClass;
    TResultItemStyle style;
    style.FontName = host_.ReferenceFontName();
    style.SearchWords = WordsToMark(typedUtf8, ui_.CBExactPhrase->isChecked());
    style.WordsCodePage = kUtf8CodePage;
    style.PageCodePage = SystemCodePage();
    style.CaseSensitive = ui_.CBCase->isChecked();
    style.Cut = page.CutResults;
    style.CutLength = page.CutLength;
    if (!(page.SearchOptions & sfPartsOfWords))
        style.WholeWords = wordChars;

    TDictTable& table = host_.Library().Dictionaries;
    TDictSearchEvents events;
    events.Stopped = [&page] { return page.StopRequested; };
    events.Progress = [&](int found, int dictionary) { ShowProgress(found, dictionary); };
    auto results = std::make_unique<TArticleHits>(style);
    TArticleHits& hits = *results;
    page.Results = std::move(results);
    events.Found = [&](int found, int dictionary, const std::string& article, int entry) {
        const TDict& source = *table[static_cast<size_t>(dictionary)];
        // The word and the name as the page's code page writes them.
        const int indexCodePage = source.IndexCodePage();
        if (page.Results.get() == &hits)
            hits.Add(dictionary,
                     RecodeHtml(source.Words()[static_cast<size_t>(entry)].word, indexCodePage,
                                SystemCodePage()),
                     RecodeHtml(source.Name(), indexCodePage, SystemCodePage()), article,
                     source.CodePage());
        ShowProgress(found, dictionary);
    };
    sinceEvents_.start();
    // The page that follows gives the count: no progress is left to show (a
    // label changed would lay the search page out again).
    SearchDictionaries(table, chosen, query, page.SearchOptions, wordChars, kUtf8CodePage, events);
}

void TDictSearchPane::ShowProgress(int found, int dictionary) {
    // The interval is the search page's, so that both searches let the
    // window work alike.
    const qint64 interval = state_.EventInterval;
    if (interval > 0 && !sinceEvents_.hasExpired(interval))
        return;
    const TDictTable& table = host_.Library().Dictionaries;
    const QString name =
        dictionary >= 0 && static_cast<size_t>(dictionary) < table.size()
            ? platform::Decode(table[static_cast<size_t>(dictionary)]->Name(),
                               table[static_cast<size_t>(dictionary)]->IndexCodePage())
            : QString();
    ui_.SearchLabel->setText(QStringLiteral("[%1] %2").arg(found).arg(name));
    state_.BeforeEvents();
    QCoreApplication::processEvents();
    sinceEvents_.restart();
}

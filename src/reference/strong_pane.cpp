/*
 * Looks up Strong's numbers in the Hebrew or Greek lexicon and shows the article, keeping a list
 * of the numbers shown so far. Typed text and double-clicked entries or words pass through
 * ShowTypedNumber, links through FollowNumberLink; both end in ShowStrongNumber, which stores the
 * page's lines and code page, has ShowPageAgain draw them and brings the list and the edit field
 * into step. The same edit field also feeds the search page, and a menu action toggles the numbers
 * in the chapter text.
 */
#include "reference/strong_pane.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "platform/services.h"
#include "ui/widgets.h"
#include "platform/html_view.h"
#include "reference/dictionary_pane.h"
#include "reference/strong.h"
#include "text/codepage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

TStrongPane::TStrongPane(TMainForm& form) : form_(form) {}

void TStrongPane::Connect() {
    TMainFormUi& ui = form_.Ui();
    connect(ui.StrongEdit, &QLineEdit::returnPressed, this, &TStrongPane::StrongEditKeyPress);
    connect(ui.StrongLB, &QListWidget::itemClicked, this, &TStrongPane::StrongLBClick);
    connect(ui.StrongLB, &QListWidget::itemDoubleClicked, this, &TStrongPane::StrongLBDblClick);
    connect(ui.StrongBrowser, &THtmlView::HotSpotClicked, this,
            &TStrongPane::StrongBrowserHotSpotClick);
    connect(ui.StrongBrowser, &THtmlView::DoubleClicked, this,
            &TStrongPane::StrongBrowserMouseDouble);
    connect(ui.SearchStrongButton, &QPushButton::clicked, this,
            &TStrongPane::SearchStrongButtonClick);
    for (QAction* strong : {ui.miStrong, ui.StrongNumbersButton})
        connect(strong, &QAction::triggered, this, &TStrongPane::miStrongClick);
    ui.StrongBrowser->SetCodePage(SystemCodePage());
}

// Returns false when the lexicon is not loaded or has no article. The tab is already in front by
// then, but the previous page, list and edit field stay as they were.
bool TStrongPane::ShowStrongNumber(int number, bool hebrew) {
    TMainFormUi& ui = form_.Ui();
    const TDict* lexicon =
        InHebrewLexicon(number, hebrew) ? form_.HebrewLexicon.get() : form_.GreekLexicon.get();
    const std::string article = lexicon ? lexicon->GetArticle(StrongKey(number)) : std::string();
    form_.PaneLayout->ShowMainPages();
    ui.MainPages->setCurrentWidget(ui.StrongTab);
    if (article.empty())
        return false;

    // A non-empty article implies that `lexicon` is not null, which these calls rely on.
    StrongPageLines = StrongArticlePage(article, lexicon->NameInArticleCodePage());
    StrongPageCodePage = lexicon->CodePage();
    ShowPageAgain();

    const QString entry = QString::fromStdString(StrongListEntry(number, hebrew));
    QListWidget* list = ui.StrongLB;
    // A number shown before reuses its row, so the list holds no duplicates. "0430" and "430" are
    // separate entries, one Hebrew and one Greek.
    int row = -1;
    for (int i = 0; i < list->count() && row < 0; ++i)
        if (list->item(i)->text().compare(entry, Qt::CaseInsensitive) == 0)
            row = i;
    if (row < 0) {
        list->addItem(entry);
        row = list->count() - 1;
    }
    list->setCurrentRow(row);
    ui.StrongEdit->setText(list->item(row)->text());
    return true;
}

// Only a followed link reports a missing article; ShowTypedNumber ignores the result of the
// lookup.
void TStrongPane::FollowNumberLink(int number, bool hebrew) {
    if (!ShowStrongNumber(number, hebrew))
        form_.SayNotOpened(
            "StrongNumberNotFound",
            "The link cannot be followed: Strong's number %s is not in the lexicon.",
            QString::fromStdString(StrongListEntry(number, InHebrewLexicon(number, hebrew))));
}

// An article begins with the word in Hebrew or Greek letters; the page reads
// left to right all the same.
void TStrongPane::ShowPageAgain() {
    THtmlView* browser = form_.Ui().StrongBrowser;
    browser->SetCodePage(StrongPageCodePage > 0 ? StrongPageCodePage : SystemCodePage());
    // The wrapper goes into a copy: StrongPageLines stays bare, so drawing the page again does not
    // nest another div.
    StringList lines = StrongPageLines;
    lines.insert(lines.begin(), "<div dir=\"ltr\">");
    lines.push_back("</div>");
    browser->LoadLines(lines);
}

// The result tells whether the text was a number, not whether an article was found.
bool TStrongPane::ShowTypedNumber(const QString& text) {
    int number = 0;
    bool hebrew = false;
    if (!ReadStrongNumber(text.toStdString(), number, hebrew))
        return false;
    ShowStrongNumber(number, hebrew);
    return true;
}

void TStrongPane::StrongEditKeyPress() {
    ShowTypedNumber(form_.Ui().StrongEdit->text());
}

// A single click only fills the edit field; the article waits for a double click or Enter.
void TStrongPane::StrongLBClick() {
    const QListWidgetItem* item = form_.Ui().StrongLB->currentItem();
    if (item)
        form_.Ui().StrongEdit->setText(item->text());
}

void TStrongPane::StrongLBDblClick() {
    const QListWidgetItem* item = form_.Ui().StrongLB->currentItem();
    if (item)
        ShowTypedNumber(item->text());
}

// Links in an article are "s" and a number; the view has nothing to do with them.
void TStrongPane::StrongBrowserHotSpotClick(const QString& target, bool*) {
    int number = 0;
    bool hebrew = false;
    // "s0430" gives "0430", read as Hebrew 430; "s430" is Greek 430. Other targets are ignored.
    if (target.startsWith(u's') && ReadStrongNumber(target.mid(1).toStdString(), number, hebrew))
        FollowNumberLink(number, hebrew);
}

void TStrongPane::StrongBrowserMouseDouble(const QString& word) {
    QString text = form_.Ui().StrongBrowser->textCursor().selectedText().trimmed();
    if (text.isEmpty())
        text = word.trimmed();
    // Only text that is not a number goes to the dictionaries; a number without an article stops
    // here.
    if (!ShowTypedNumber(text) && form_.DictionaryPane)
        form_.DictionaryPane->ShowWordInDictionaries(platform::EncodeSystem(text));
}

// The search page looks for the number in the active module: Hebrew numbers
// in the Old Testament, Greek ones in the New. Modules write Hebrew numbers
// without the leading zero the pane uses, so the zero is not searched for.
void TStrongPane::SearchStrongButtonClick() {
    TMainFormUi& ui = form_.Ui();
    const QString typed = ui.StrongEdit->text();
    if (typed.isEmpty())
        return;
    int number = 0;
    bool hebrew = false;
    const bool isNumber = ReadStrongNumber(typed.toStdString(), number, hebrew);
    if (isNumber)
        ShowStrongNumber(number, hebrew);
    form_.PaneLayout->ShowMainPages();
    ui.MainPages->setCurrentWidget(ui.SearchTab);
    ui.RGSearchIn->setItemIndex(0);
    // For "0430" the search text is "430"; text that is not a number is searched for as it stands.
    ui.SearchCB->setEditText(isNumber ? QString::number(number) : ui.StrongEdit->text());
    ui.CBParts->setChecked(true);
    // The zero dropped from the search text still picks the range: "0430" selects item 1, "430"
    // item 2.
    const int range = ui.StrongEdit->text().trimmed().startsWith(u'0') ? 1 : 2;
    if (range < ui.CBList->count())
        ui.CBList->setCurrentIndex(range);
    // The click starts the search, so the fields above must be filled in first.
    ui.FindButton->click();
}

void TStrongPane::miStrongClick() {
    TMainFormUi& ui = form_.Ui();
    if (form_.MainBook.StrongNumbers) {
        form_.ShowStrongNumbers = !form_.ShowStrongNumbers;
        form_.RedrawChapter();
    }
    // Set from the flag, so the check mark stays true to it even when the module has no numbers
    // and nothing was toggled.
    ui.miStrong->setChecked(form_.ShowStrongNumbers);
    if (form_.MainBook.StrongNumbers && ui.MainPages->isVisible() && form_.ShowStrongNumbers)
        ui.MainPages->setCurrentWidget(ui.StrongTab);
}

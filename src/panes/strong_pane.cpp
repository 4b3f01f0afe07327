/*
 * Shows lexicon articles by Strong's number and hands numbers to the module search. Typed text and
 * double-clicks in the list or the article go through ShowTypedNumber, links inside an article
 * through FollowNumberLink; both lead to ShowStrongNumber. That method stores the article's lines
 * with their code page, and ShowPageAgain renders from this pair, so a redraw needs no new lexicon
 * lookup.
 */
#include "panes/strong_pane.h"

#include "module/bible.h"
#include "panes/study_host.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "reference/dict.h"
#include "reference/strong.h"
#include "text/codepage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

TStrongPane::TStrongPane(TStudyHost& host, const TStrongWidgets& widgets)
    : host_(host), ui_(widgets) {}

void TStrongPane::Connect() {
    connect(ui_.StrongEdit, &QLineEdit::returnPressed, this, &TStrongPane::StrongEditKeyPress);
    connect(ui_.StrongLB, &QListWidget::itemClicked, this, &TStrongPane::StrongLBClick);
    connect(ui_.StrongLB, &QListWidget::itemDoubleClicked, this, &TStrongPane::StrongLBDblClick);
    connect(ui_.StrongBrowser, &THtmlView::HotSpotClicked, this,
            &TStrongPane::StrongBrowserHotSpotClick);
    connect(ui_.StrongBrowser, &THtmlView::DoubleClicked, this,
            &TStrongPane::StrongBrowserMouseDouble);
    connect(ui_.SearchStrongButton, &QPushButton::clicked, this,
            &TStrongPane::SearchStrongButtonClick);
    for (QAction* strong : {ui_.miStrong, ui_.StrongNumbersButton})
        connect(strong, &QAction::triggered, this, &TStrongPane::miStrongClick);
    ui_.StrongBrowser->SetCodePage(SystemCodePage());
}

// Returns false when no article is found; the study page has come forward by then, but the stored
// article, list and edit field keep their earlier content.
bool TStrongPane::ShowStrongNumber(int number, bool hebrew) {
    const TDict* lexicon = host_.Lexicon(InHebrewLexicon(number, hebrew));
    const std::string article = lexicon ? lexicon->GetArticle(StrongKey(number)) : std::string();
    host_.ShowStudyPage(ui_.StrongTab);
    if (article.empty())
        return false;

    // lexicon is not null here: a null one gives an empty article, which has already returned.
    StrongPageLines = StrongArticlePage(article, lexicon->NameInArticleCodePage());
    StrongPageCodePage = lexicon->CodePage();
    ShowPageAgain();

    const QString entry = QString::fromStdString(StrongListEntry(number, hebrew));
    QListWidget* list = ui_.StrongLB;
    int row = -1;
    // row doubles as the stop condition, so the first match wins and an entry already listed is
    // not added twice.
    for (int i = 0; i < list->count() && row < 0; ++i)
        if (list->item(i)->text().compare(entry, Qt::CaseInsensitive) == 0)
            row = i;
    if (row < 0) {
        list->addItem(entry);
        row = list->count() - 1;
    }
    list->setCurrentRow(row);
    ui_.StrongEdit->setText(list->item(row)->text());
    return true;
}

void TStrongPane::FollowNumberLink(int number, bool hebrew) {
    if (!ShowStrongNumber(number, hebrew))
        host_.SayNotOpened(
            "StrongNumberNotFound",
            "The link cannot be followed: Strong's number %s is not in the lexicon.",
            QString::fromStdString(StrongListEntry(number, InHebrewLexicon(number, hebrew))));
}

// An article begins with the word in Hebrew or Greek letters; the page reads
// left to right all the same.
void TStrongPane::ShowPageAgain() {
    THtmlView* browser = ui_.StrongBrowser;
    browser->SetCodePage(StrongPageCodePage > 0 ? StrongPageCodePage : SystemCodePage());
    // The wrapper goes into a copy; adding it to StrongPageLines would nest one more div at each
    // redraw.
    StringList lines = StrongPageLines;
    lines.insert(lines.begin(), "<div dir=\"ltr\">");
    lines.push_back("</div>");
    browser->LoadLines(lines);
}

// The result tells whether the text reads as a number, not whether an article was found.
bool TStrongPane::ShowTypedNumber(const QString& text) {
    int number = 0;
    bool hebrew = false;
    if (!ReadStrongNumber(text.toStdString(), number, hebrew))
        return false;
    ShowStrongNumber(number, hebrew);
    return true;
}

void TStrongPane::StrongEditKeyPress() {
    ShowTypedNumber(ui_.StrongEdit->text());
}

void TStrongPane::StrongLBClick() {
    const QListWidgetItem* item = ui_.StrongLB->currentItem();
    if (item)
        ui_.StrongEdit->setText(item->text());
}

void TStrongPane::StrongLBDblClick() {
    const QListWidgetItem* item = ui_.StrongLB->currentItem();
    if (item)
        ShowTypedNumber(item->text());
}

// Links in an article are "s" and a number; the view has nothing to do with them.
void TStrongPane::StrongBrowserHotSpotClick(const QString& target, bool*) {
    int number = 0;
    bool hebrew = false;
    // Only the part after the prefix is parsed: s430 hands 430 to ReadStrongNumber.
    if (target.startsWith(u's') && ReadStrongNumber(target.mid(1).toStdString(), number, hebrew))
        FollowNumberLink(number, hebrew);
}

void TStrongPane::StrongBrowserMouseDouble(const QString& word) {
    QString text = ui_.StrongBrowser->textCursor().selectedText().trimmed();
    if (text.isEmpty())
        text = word.trimmed();
    // A number missing from the lexicon still counts as handled, so only text that is no number
    // goes to ShowWord.
    if (!ShowTypedNumber(text))
        host_.ShowWord(platform::EncodeSystem(text));
}

// The search page looks for the number in the active module: Hebrew numbers
// in the Old Testament, Greek ones in the New. Modules write Hebrew numbers
// without the leading zero the pane uses, so the zero is not searched for.
void TStrongPane::SearchStrongButtonClick() {
    const QString typed = ui_.StrongEdit->text();
    if (typed.isEmpty())
        return;
    int number = 0;
    bool hebrew = false;
    const bool isNumber = ReadStrongNumber(typed.toStdString(), number, hebrew);
    if (isNumber)
        ShowStrongNumber(number, hebrew);
    // The field is read again because a successful ShowStrongNumber has replaced its text with the
    // list entry. A leading zero gives range 1; anything else, plain words included, gives 2.
    const int range = ui_.StrongEdit->text().trimmed().startsWith(u'0') ? 1 : 2;
    host_.SearchWordParts(isNumber ? QString::number(number) : ui_.StrongEdit->text(), range);
}

void TStrongPane::miStrongClick() {
    const bool numbers = host_.MainModule().StrongNumbers;
    if (numbers)
        host_.SetShowStrongNumbers(!host_.Options().ShowStrongNumbers);
    // A checkable action flips its own mark when triggered, so the mark is set from the option,
    // even when the module has no numbers and the option stayed as it was.
    const bool shown = host_.Options().ShowStrongNumbers;
    ui_.miStrong->setChecked(shown);
    if (numbers && ui_.Pages->isVisible() && shown)
        ui_.Pages->setCurrentWidget(ui_.StrongTab);
}

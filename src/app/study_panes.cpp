// What the reading pane hands to the study pages: a verse number clicked, a
// Strong's number, a dictionary word; the reference panes after a move.
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "platform/html_view.h"
#include "reference/commentary_pane.h"
#include "reference/xref_pane.h"
#include "text/string_procs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

// A clicked verse number opens the cross-reference page unless the
// commentaries are already shown.
void TMainForm::ShowVerseStudyPane() {
    QTabWidget* pages = ui_->MainPages;
    pages->setVisible(true);
    if (pages->currentWidget() != ui_->XRefTab && pages->currentWidget() != ui_->CommentsTab)
        pages->setCurrentWidget(ui_->XRefTab);
}

// The cross-references and then, even when they fail, the commentary.
void TMainForm::ShowReferencePanes() {
    try {
        CrossReferencePane->ShowCrossReferences();
    } catch (const std::exception& e) {
        HandleException(e);
    }
    CommentaryPane->ShowCommentary();
}

// The lexicon article of a Strong's number: Hebrew for 0 and for numbers of the
// Old Testament, Greek otherwise; numbers in it link to further articles.
void TMainForm::ShowStrongNumber(int number, bool hebrew) {
    TDict* lexicon = (hebrew || number == 0) ? HebrewLexicon.get() : GreekLexicon.get();
    if (!lexicon)
        return;
    std::string key = std::to_string(number);
    key.insert(0, key.size() < 5 ? 5 - key.size() : 0, '0');
    const std::string article = lexicon->GetArticle(key);
    if (article.empty())
        return;
    StringList lines = SplitLines(StrongNumbersToLinks(article, false));
    lines.push_back("<p><font size=-1>" + lexicon->Name() + "</font>");
    ui_->StrongBrowser->SetCharset(Settings.Charset);
    ui_->StrongBrowser->LoadLines(lines);
    ui_->StrongEdit->setText(QString::number(number));
    ShowStudyPage(ui_->StrongTab);
}

void TMainForm::ShowWordInDictionary(int dictionary, const std::string& word) {
    TDict& dict = *Library.Dictionaries[static_cast<size_t>(dictionary)];
    const int item = ui_->DicCB->findText(Text(dict.Name()));
    if (item >= 0)
        ui_->DicCB->setCurrentIndex(item);
    if (word.empty())
        return;
    ui_->DicEdit->setText(Text(word));
    const std::string article = dict.GetArticle(word);
    if (article.empty())
        return;
    StringList lines = SplitLines(article);
    ui_->DicBrowser->SetCharset(Settings.Charset);
    ui_->DicBrowser->LoadLines(lines);
    ShowStudyPage(ui_->DicTab);
}

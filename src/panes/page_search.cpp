/*
 * Searches the HTML source of the reading page, not its displayed text, and selects what it finds
 * in the pane. Both directions join the page's lines, lower-case page and word in the page's code
 * page, and search from PageSearchPos, the state they share. ShowMatch then translates source
 * positions into display positions.
 */
#include "panes/page_search.h"

#include "panes/study_host.h"
#include "platform/html_view.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <QAction>
#include <QLineEdit>
#include <QTextCursor>
#include <QToolBar>

#include <algorithm>

TPageSearch::TPageSearch(TStudyHost& host, const TPageSearchWidgets& widgets)
    : host_(host), ui_(widgets) {}

void TPageSearch::Connect() {
    connect(ui_.TBSearchForward, &QAction::triggered, this, [this] { TBSearchForwardClick(); });
    connect(ui_.TBSearchBackward, &QAction::triggered, this, [this] { TBSearchBackwardClick(); });
    connect(ui_.SearchEdit, &QLineEdit::returnPressed, this, [this] { TBSearchForwardClick(); });
    connect(ui_.ActSearchWindow, &QAction::triggered, this, [this] { ActSearchWindowExecute(); });
    // The bar can also be closed from the window's toolbar menu.
    connect(ui_.SearchToolbar, &QToolBar::visibilityChanged, this,
            [this] { ui_.ActSearchWindow->setChecked(!ui_.SearchToolbar->isHidden()); });
}

std::string TPageSearch::PageText() const {
    std::string text;
    size_t size = 0;
    for (const std::string& line : host_.ReadingPageLines())
        size += line.size() + 2;
    text.reserve(size);
    for (const std::string& line : host_.ReadingPageLines()) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The page is in its own code page, which need not be the program's: the
// text to find is encoded in the page's.
std::string TPageSearch::SearchText() const {
    return ui_.Browser->Encode(ui_.SearchEdit->text());
}

void TPageSearch::TBSearchForwardClick() {
    const int codePage = ui_.Browser->CodePage();
    const std::string page = PageText();
    // Positions found in the lower-cased copy are used on the original page, so LowerCase has to
    // keep the length of the text.
    const std::string text = LowerCase(page, codePage);
    const std::string word = LowerCase(SearchText(), codePage);
    // The 1-based position of the last match is also the 0-based index just after its first byte:
    // a match at index 10 is stored as 11, and the next search starts at index 11.
    const size_t from = static_cast<size_t>(PageSearchPos);
    const size_t found =
        word.empty() || from >= text.size() ? std::string::npos : text.find(word, from);
    if (found == std::string::npos) {
        // No wrap within one click: the miss only resets the position, and the next click starts
        // at the top.
        PageSearchPos = 0;
        return;
    }
    PageSearchPos = static_cast<int>(found) + 1;
    ShowMatch(page, PageSearchPos, static_cast<int>(word.size()));
}

void TPageSearch::TBSearchBackwardClick() {
    const int codePage = ui_.Browser->CodePage();
    const std::string page = PageText();
    const std::string text = LowerCase(page, codePage);
    const std::string word = LowerCase(SearchText(), codePage);
    // Only the text before the last match is searched: from position 11 that is the first 10
    // bytes. From 0 it is empty.
    const size_t before =
        std::min(static_cast<size_t>(std::max(PageSearchPos - 1, 0)), text.size());
    const int found = LastPos(word, std::string_view(text).substr(0, before));
    PageSearchPos = found;
    if (found > 0)
        ShowMatch(page, found, static_cast<int>(word.size()));
}

void TPageSearch::ShowMatch(const std::string& page, int position, int length) {
    THtmlView* browser = ui_.Browser;
    const int start = browser->DisplayPosition(page, position);
    // The end is mapped separately because a match's length in source bytes can differ from its
    // length on display.
    const int end = browser->DisplayPosition(page, position + length);
    browser->SelectDisplayRange(start - 1, end - start);
    // The first lines cannot stand 10 px down; the page then stays at its top.
    const int y = browser->DisplayY(start);
    browser->SetPosition(y > 10 ? y - 10 : 0);
}

void TPageSearch::ActSearchWindowExecute() {
    const bool show = ui_.SearchToolbar->isHidden();
    ui_.SearchToolbar->setVisible(show);
    ui_.ActSearchWindow->setChecked(show);
    if (show)
        ui_.SearchEdit->setFocus();

    // This also runs when the bar has just been hidden, so a selection is searched for either way.
    const QTextCursor selection = ui_.Browser->textCursor();
    if (!selection.hasSelection())
        return;
    // Line and paragraph breaks of a selection over several lines.
    QString text = selection.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    ui_.SearchEdit->setText(text.trimmed());
    TBSearchForwardClick();
}

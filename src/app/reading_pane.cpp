// The reading pane: the chapter page shown, and the information line under it.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "app/window_study_host.h"
#include "app/shell/chapter_page.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "ui/widgets.h"

#include <QAction>
#include <QComboBox>

// Gathers the window's settings into the options, has BuildChapterPage make the page, then copies
// the result into the window before the pane loads it. The options hold pointers to MemoList,
// InterfaceLanguage and ErrorLog, not copies.
void TMainForm::ShowChapter(int& book, int& chapter, int& to, int& from) {
    TPageOptions options;
    options.Template = PageTemplate;
    options.DefaultFontName = PaneLayout->ReadingFontName();
    options.ShowStrongNumbers = ShowStrongNumbers;
    options.ShowMemos = ShowMemos;
    options.Memos = &MemoList;
    options.SelTextColor = PaneLayout->FoundTextColor();
    options.MarkSelectedVerse = MarkPlace;
    options.MarkColor = PaneLayout->MarkedVerseColor();
    options.MarkWords = MarkedWords.Words;
    options.MarkCaseSensitive = MarkedWords.CaseSensitive;
    options.MarkWholeWords = MarkedWords.WholeWords;
    options.MarkIgnoreAccents = MarkedWords.IgnoreAccents;
    options.Language = &InterfaceLanguage;
    options.Log = &ErrorLog;
    TChapterPage page = BuildChapterPage(MainBook, options, book, chapter, to, from);

    // A module font is registered when its name differs from the last one registered, so turning
    // chapters in one module does not load it again. The name "Abc" becomes the file "Abc.ttf",
    // while "Abc.TTF" is used as it stands, since the test ignores case.
    if (!page.FontName.empty() && page.FontName != RegisteredModuleFont) {
        const std::string lowered = AnsiLowerCase(page.FontName);
        const std::string file = MainBook.ModuleFolder + page.FontName +
                                 (lowered.find(".ttf") == std::string::npos ? ".ttf" : "");
        platform::RegisterFont(QString::fromStdString(file));
        RegisteredModuleFont = page.FontName;
    }

    // The lines are moved out, so page.Lines must not be read below; PageLines holds them from
    // here on, also for saving the page.
    PageLines = std::move(page.Lines);
    FirstShownVerse = page.FirstShown;
    LastShownVerse = page.LastShown;
    SelectedVerse = page.SelectedVerse;

    THtmlView* browser = ui_->Browser;
    browser->SetBaseFolder(QString::fromStdString(MainBook.ModuleFolder));
    // A DesiredFontCharset of -1 means the module names none, and the user's setting applies.
    // Folder, charset and code page are set before LoadLines, which needs them in place for the
    // new page.
    browser->SetCharset(MainBook.DesiredFontCharset == -1 ? Settings.Charset
                                                          : MainBook.DesiredFontCharset);
    if (MainBook.Utf8Text)
        browser->SetCodePage(kUtf8CodePage);
    QFont searchFont = ui_->SearchCB->font();
    searchFont.setFamily(
        QString::fromStdString(page.FontName.empty() ? options.DefaultFontName : page.FontName));
    ui_->SearchCB->setFont(searchFont);
    emit StudyHost->ChapterShown();
    PaneLayout->ApplyTextWidth();
    browser->LoadLines(PageLines);
    // Verse 16 scrolls to the anchor named "16"; zero or less leaves the position as loading set
    // it.
    if (page.ScrollToVerse > 0)
        browser->ScrollToAnchorInContext(QString::number(page.ScrollToVerse));

    // UpdateTitleLine reads ShownTo and SelectedVerse, so both must be stored before it runs.
    ShownTo = to;
    UpdateTitleLine();
    PointerVerse = SelectedVerse;
}

// The information line under the reading pane: module, passage, and the
// copyright or the public-domain text.
void TMainForm::UpdateTitleLine() {
    const std::string info = InformationLine(MainBook, MainBook.CurrentBook, MainBook.CurrentChapter,
                                             SelectedVerse, ShownTo, &InterfaceLanguage);
    const QString text = QString::fromStdString(info);
    ui_->TitleLabel->setToolTip(text + QStringLiteral("   "));
    ui_->TitleLabel->setText(QString::fromStdString(TitleLabelText(info)));
    ui_->CopyrightButton->setToolTip(text);
    NameReadingPane();
}

// Gives the pane the name that assistive tools read out: module, book and chapter for a chapter
// page, otherwise the document title, or the page's command when there is no title. The range test
// on `book` also guards the index into FullName.
void TMainForm::NameReadingPane() {
    QString name;
    const int book = MainBook.CurrentBook;
    if (PageKind == 0 && !MainBook.IniFile.empty() && book >= 1 && book <= TBible::MaxBooks) {
        const int codePage = MainBook.TextCodePage();
        name = QStringLiteral("%1 %2 %3")
                   .arg(QString::fromStdString(ToUtf8(MainBook.BibleShortName, codePage)),
                        QString::fromStdString(
                            ToUtf8(MainBook.FullName[static_cast<size_t>(book)], codePage)),
                        QString::number(MainBook.CurrentChapter));
    } else {
        name = ui_->Browser->DocumentTitle();
        if (name.isEmpty())
            name = platform::DecodeSystem(PageCommand);
    }
    ui_->Browser->setAccessibleName(name);
}

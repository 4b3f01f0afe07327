// The command processor: every move of the reading pane is a command string
// ("go", "file", "showword" or a file name) run by ProcessCommand. Around it:
// the history with Back and Forward, previous and next chapter, the address
// panel and typed references, switching modules, the random passage, links
// in pages, opening an HTML file, and the error report.
#include "app/main_form.h"

#include "app/bookmarks.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "app/print_preview.h"
#include "app/window_study_host.h"
#include "app/shell/command_string.h"
#include "app/shell/module_lookup.h"
#include "i18n/language_files.h"
#include "i18n/translate_form_qt.h"
#include "module/reference_reading.h"
#include "panes/dictionary_pane.h"
#include "panes/strong_pane.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/links_parser.h"
#include "text/string_procs.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>

#include <algorithm>
#include <random>

namespace {

// Module paths are written with backslashes in commands and entries; the file checks here need
// "/".
std::string Slashed(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

} // namespace

// Looks at the first word only, so a command with missing or wrong arguments still counts as one.
bool TMainForm::IsCommand(const std::string& text) {
    const std::string word = FirstWord(text);
    return word == "go" || word == "file" || word == "showword";
}

// The module lookup over the program folder, the second module folder, the
// commentaries and the discs mounted now.
TModuleLookup TMainForm::ModuleLookup() const {
    return TModuleLookup(ProgramFolder, Settings.Options.SecondPath, [] {
        std::vector<std::string> roots;
        for (const QString& root : platform::CdRomRoots())
            roots.push_back(root.toStdString());
        return roots;
    });
}

std::string TMainForm::FindModuleDescriptor(const std::string& path) {
    return ModuleLookup().Descriptor(path);
}

std::string TMainForm::FindModuleFile(const std::string& relativeName) {
    return ModuleLookup().File(relativeName);
}

std::string TMainForm::MainFileExists2(const std::string& relativeName) {
    return ModuleLookup().FileInFolders(relativeName);
}

bool TMainForm::ProcessCommand(const std::string& command) {
    // The words of a search hit belong to this command only, whatever it is.
    const std::optional<TFoundWords> foundWords = std::exchange(NextFoundWords, std::nullopt);
    if (command.empty())
        return false;
    const TCommand read = ParseCommand(command);
    if (read.Kind == TCommandKind::ShowWord)
        return RunShowWordCommand(read);

    PageKind = 0;
    SetBusy(true);
    if (read.Kind == TCommandKind::Go)
        RunGoCommand(command, read, foundWords);
    else if (read.Kind == TCommandKind::File)
        RunFileCommand(command, read);
    else if (read.Kind == TCommandKind::PageFile)
        RunPageFileCommand(command);
    CommonTail();
    return true;
}

bool TMainForm::RunShowWordCommand(const TCommand& read) {
    if (read.Dictionary < 0 || read.Dictionary >= static_cast<int>(Library.Dictionaries.size()))
        return false;
    DictionaryPane->ShowWordCommand(read.Dictionary, read.Word);
    return true;
}

void TMainForm::RunGoCommand(const std::string& command, const TCommand& read,
                             const std::optional<TFoundWords>& foundWords) {
    int book = read.Book, chapter = read.Chapter, from = read.From, to = read.To;
    // Showing the same place again (a new font or colour) keeps its marks.
    if (foundWords)
        MarkedWords = *foundWords;
    else if (command != PageCommand)
        MarkedWords = TFoundWords{};
    // A command that names a verse goes to it (a typed reference, a hit, a
    // bookmark, the history, a link); the chapter lists and paging name none.
    // The first verse of a chapter is where its page starts anyway.
    MarkPlace = read.NamesVerse && to == 0 && (from > 1 || !MarkedWords.Words.empty());

    LoadModuleToGo(read.Path, book, chapter);
    try {
        ShowChapter(book, chapter, to, from);
        RecordPlace(from, to);
    } catch (const std::exception&) {
        ReportError(errPassage);
    }
}

// The module of a "go" command becomes the main module; one that cannot be read
// leaves the one before and its place.
void TMainForm::LoadModuleToGo(const std::string& path, int& book, int& chapter) {
    const std::string descriptor = FindModuleDescriptor(path);
    if (descriptor.empty()) {
        SetBusy(false);
        throw EModuleNotFound(path);
    }
    if (descriptor == MainBook.IniFile)
        return;
    const std::string previousIni = MainBook.IniFile;
    const int previousBook = MainBook.CurrentBook, previousChapter = MainBook.CurrentChapter;
    try {
        MainBook.LoadIniFile(descriptor);
    } catch (const std::exception&) {
        ReportError(errIniFile, descriptor);
        if (!previousIni.empty())
            MainBook.LoadIniFile(previousIni);
        book = previousBook;
        chapter = previousChapter;
    }
}

// The place shown goes into the history and the current tab.
void TMainForm::RecordPlace(int from, int to) {
    const std::string place = FormatGoCommand(MainBook.ShortPath, MainBook.CurrentBook,
                                              MainBook.CurrentChapter, from, to);
    PageCommand = place;
    AddToHistory(place + " $$$" + MainBook.BibleShortName + " " +
                 MainBook.FullVersesText(from, to));
    const int selected = ui_->BibleTabs->currentIndex();
    if (selected >= 0 && selected < TTabTable::SlotCount) {
        TabInfos[selected].SetCommand(place);
        CurrentTab = selected;
        LastAddress = TabInfos[selected].GetCommand();
    }
}

void TMainForm::RunFileCommand(const std::string& command, const TCommand& read) {
    const int position = ui_->Browser->Position();
    if (read.Marked) {
        const std::string descriptor = FindModuleFile(read.MarkedModule + "\\lectorix.ini");
        if (!descriptor.empty() && descriptor != MainBook.IniFile)
            MainBook.LoadIniFile(descriptor);
    }
    const std::string& file = read.File;
    if (file.empty() || !FileExists(file)) {
        SetBusy(false);
        platform::ShowMessage(
            this, windowTitle(),
            LanguageText(FormatText(InterfaceLanguage.Translate("FileNotFound"), file)));
        ReportError(errFileNotFound, file);
        return;
    }
    ShowFilePage(ResolvePath(Slashed(file)), read.Marked);
    // The same page again keeps its place.
    if (!History.Empty() && History.Entries().front() == command)
        ui_->Browser->SetPosition(position);
    AddToHistory(command);
    PageCommand = command;
    PageKind = read.Marked ? 5 : 1;
}

// A page file in the reading pane; in a marked one (search results saved as a
// page) the words between <*> and </*> take the found-text colour.
void TMainForm::ShowFilePage(const std::string& resolved, bool marked) {
    ui_->Browser->SetBaseFolder(QString::fromStdString(ExtractFilePath(resolved)));
    ui_->Browser->SetCharset(Settings.Charset);
    ReadLines(resolved, PageLines, read_limits::Page);
    if (marked) {
        std::string text;
        for (const auto& line : PageLines)
            text += line + "\r\n";
        ReplaceText(text, "<*>", "<font color=\"" + PaneLayout->FoundTextColor() + "\">", true);
        ReplaceText(text, "</*>", "</font>", true);
        PageLines = SplitLines(text);
    }
    ui_->Browser->LoadLines(PageLines);
}

// A file name alone (a link of a page) is read from the reading pane's folder.
void TMainForm::RunPageFileCommand(const std::string& command) {
    const std::string file = platform::EncodeSystem(ui_->Browser->BaseFolder()) + command;
    if (ui_->Browser->LoadFile(QString::fromStdString(ResolvePath(file)))) {
        PageLines = SplitLines(ui_->Browser->SourceText());
        PageCommand = command;
    } else
        ReportError(errUnknown, file);
}

void TMainForm::SetFoundWords(const TFoundWords& words) {
    NextFoundWords = words;
}

void TMainForm::CommonTail() {
    SetBusy(false);
    NameReadingPane();
    ScheduleSave(); // the history and the tab's place
    const int selected = ui_->BibleTabs->currentIndex();
    if (selected >= 0) {
        // The short name is in the module's code page, the sign in the
        // interface's.
        QString caption =
            QString::fromStdString(ToUtf8(MainBook.BibleShortName, MainBook.TextCodePage()));
        if (selected < TTabTable::SlotCount &&
            TabInfos[selected].State() == TabState::bttTranslate) {
            // A language file's values are trimmed: the blank before the sign is ours.
            const std::string sign = Trim(InterfaceLanguage.ReadValue("TranslateSign", "="));
            if (!sign.empty())
                caption += " " + LanguageText(sign);
        }
        ui_->BibleTabs->setTabText(selected, caption);
    }
    ui_->miStrong->setEnabled(MainBook.StrongNumbers);

    SelectModuleInBooksCB();

    SelectPlaceInLists();

    UpdateHistoryButtons();
}

void TMainForm::UpdateHistoryButtons() {
    const int current = ui_->HistoryLB->currentRow();
    ui_->BackButton->setEnabled(History.Older(current) >= 0);
    ui_->ForwardButton->setEnabled(History.Newer(current) >= 0);
}

// The book and chapter lists show the place of the reading pane. Selecting in
// them by program is no move: their signals stay blocked.
void TMainForm::SelectPlaceInLists() {
    ui_->BookLB->blockSignals(true);
    ui_->BookLB->setCurrentRow(MainBook.CurrentBook - 1);
    ui_->BookLB->blockSignals(false);
    // Refilling clears the list, so the chapter can be selected only afterwards.
    FillChapterList(MainBook.CurrentBook);
    ui_->ChapterLB->blockSignals(true);
    ui_->ChapterLB->setCurrentRow(MainBook.CurrentChapter - 1);
    ui_->ChapterLB->blockSignals(false);
}

// Row + 1 is the chapter's position in the book even when the labels start at 0: three chapters of
// a ChapterZero module read 0, 1, 2 but are positions 1, 2, 3. A book outside the range leaves the
// list empty.
void TMainForm::FillChapterList(int book) {
    ui_->ChapterLB->blockSignals(true);
    ui_->ChapterLB->clear();
    if (book >= 1 && book <= TBible::MaxBooks) {
        const int first = MainBook.ChapterZero ? 0 : 1;
        for (int c = 0; c < MainBook.ChapterQty[book]; ++c)
            ui_->ChapterLB->addItem(QString::number(first + c));
    }
    ui_->ChapterLB->blockSignals(false);
}

// Fills the rows in book order, so row + 1 is the book number that BookLBClick and
// AddressOKButtonClick rely on.
void TMainForm::FillBookList() {
    ui_->BookLB->blockSignals(true);
    ui_->BookLB->clear();
    for (int b = 1; b <= MainBook.BookQty; ++b)
        ui_->BookLB->addItem(
            QString::fromStdString(ToUtf8(MainBook.FullName[b], MainBook.TextCodePage())));
    if (ui_->BookLB->count() > 0)
        ui_->BookLB->setCurrentRow(0);
    ui_->BookLB->blockSignals(false);
    FillChapterList(1);
    // A module load is no move: selecting the first chapter must not open it
    // (and enter it into the history) behind the caller's back.
    ui_->ChapterLB->blockSignals(true);
    if (ui_->ChapterLB->count() > 0)
        ui_->ChapterLB->setCurrentRow(0);
    ui_->ChapterLB->blockSignals(false);
}

void TMainForm::AddToHistory(const std::string& command) {
    History.Add(command);
}

// HistoryLB shows the history from now on, the newest entry selected.
void TMainForm::ShowHistoryInList() {
    QListWidget* list = ui_->HistoryLB;
    History.SetView({
        .Inserted =
            [this, list](const std::string& entry) {
                list->insertItem(0, ListItemText(entry));
                list->setCurrentRow(0);
            },
        .Removed = [list](size_t row) { delete list->takeItem(static_cast<int>(row)); },
        .Reset = [this, list](const StringList& entries) { FillListBox(entries, list); },
    });
}

QString TMainForm::ModuleNameText(const std::string& name) const {
    return QString::fromStdString(ToUtf8(name, Library.CodePageOfName(name, Settings.Charset)));
}

void TMainForm::RunWithoutHistory(const std::string& command) {
    History.SetRecording(false);
    try {
        ProcessCommand(command);
    } catch (...) {
        History.SetRecording(true);
        throw;
    }
    History.SetRecording(true);
}

// Back and Forward select the entry they go to, then open it.
void TMainForm::GoToHistoryRow(int row) {
    if (row >= 0) {
        ui_->HistoryLB->setCurrentRow(row);
        RunWithoutHistory(History.Entries()[static_cast<size_t>(row)]);
    }
    ui_->Browser->setFocus();
}

void TMainForm::BackButtonClick() {
    GoToHistoryRow(History.Older(ui_->HistoryLB->currentRow()));
}

void TMainForm::ForwardButtonClick() {
    GoToHistoryRow(History.Newer(ui_->HistoryLB->currentRow()));
}

void TMainForm::HistoryLBClick() {
    const int row = ui_->HistoryLB->currentRow();
    if (row >= 0 && row < static_cast<int>(History.Size()))
        RunWithoutHistory(History.Entries()[static_cast<size_t>(row)]);
}

// The entry leaves its place and is recorded anew at the top.
void TMainForm::HistoryLBDblClick() {
    Bookmarks->HistoryLBDblClick();
}

void TMainForm::GoPrevChapter() {
    if (Preview && Preview->IsShown()) {
        if (Preview->CurrentPage() > 0)
            Preview->ShowPreviewPage(Preview->CurrentPage() - 1);
        return;
    }
    if (!ui_->PrevChapterButton->isEnabled() || MainBook.BookQty == 0)
        return;
    const int book = MainBook.CurrentBook, chapter = MainBook.CurrentChapter;
    if (chapter == 1) {
        if (book <= 1)
            return;
        RunWithoutHistory(Format("go %s %d %d", MainBook.ShortPath.c_str(), book - 1,
                                 MainBook.ChapterQty[book - 1]));
    } else {
        RunWithoutHistory(Format("go %s %d %d", MainBook.ShortPath.c_str(), book, chapter - 1));
    }
    ui_->Browser->setFocus();
}

void TMainForm::GoNextChapter() {
    if (Preview && Preview->IsShown()) {
        if (Preview->CurrentPage() + 1 < Preview->PageCount())
            Preview->ShowPreviewPage(Preview->CurrentPage() + 1);
        return;
    }
    if (!ui_->NextChapterButton->isEnabled() || MainBook.BookQty == 0)
        return;
    if (CurrentTab >= 0 && CurrentTab < TTabTable::SlotCount &&
        TabInfos[CurrentTab].State() == TabState::bttTranslate)
        return;
    const int book = MainBook.CurrentBook, chapter = MainBook.CurrentChapter;
    if (chapter < MainBook.ChapterQty[book])
        RunWithoutHistory(Format("go %s %d %d", MainBook.ShortPath.c_str(), book, chapter + 1));
    else if (book < MainBook.BookQty)
        RunWithoutHistory(Format("go %s %d %d", MainBook.ShortPath.c_str(), book + 1, 1));
    else
        return;
    ui_->Browser->setFocus();
}

void TMainForm::GoRandomPassage() {
    if (MainBook.BookQty < 1)
        return;
    std::mt19937 generator(std::random_device{}());
    // Gives 0..bound - 1. An empty range yields 0, because the distribution requires its lower
    // limit not to exceed the upper one.
    auto below = [&](int bound) {
        return bound <= 0 ? 0 : std::uniform_int_distribution<int>(0, bound - 1)(generator);
    };
    // Each draw sets the range of the next: book, then one of its chapters, then one of its
    // verses. Verses of short books therefore come up more often than those of long ones. The
    // draws start at 0 and the command at 1.
    const int book = below(MainBook.BookQty);
    const int chapter = below(MainBook.ChapterQty[book + 1]);
    const int verse = below(MainBook.CountVerses(book + 1, chapter + 1));
    ProcessCommand(
        Format("go %s %d %d %d", MainBook.ShortPath.c_str(), book + 1, chapter + 1, verse + 1));
}

void TMainForm::BookLBClick() {
    // The chapters of the chosen book must be in the list first, since the address is read from
    // the rows of both lists.
    FillChapterList(ui_->BookLB->currentRow() + 1);
    if (ui_->ChapterLB->count() > 0)
        ui_->ChapterLB->setCurrentRow(0);
    AddressFromLists = true;
    AddressOKButtonClick();
}

void TMainForm::ChapterLBClick() {
    AddressFromLists = true;
    AddressOKButtonClick();
}

void TMainForm::AddressOKButtonClick() {
    // The flag tells whether the lists or the typed text were used last. Row + 1 gives positions,
    // so no correction for ChapterZero is needed on this path.
    if (AddressFromLists) {
        ProcessCommand(Format("go %s %d %d", MainBook.ShortPath.c_str(),
                              ui_->BookLB->currentRow() + 1, ui_->ChapterLB->currentRow() + 1));
        ui_->LinksCB->setVisible(false);
    } else {
        GoEditDblClick();
    }
}

// The typed address: split into single references, the first one opened.
bool TMainForm::GoEditDblClick() {
    const int codePage = MainBook.TextCodePage();
    const QString typedText = ui_->GoEdit->text();
    const std::string typed = FromUtf8(typedText.toStdString(), codePage);
    if (Trim(typed).empty())
        return true;
    // A command (typed, or a link of a commentary or dictionary) is run as it
    // is: the reference parser would read its numbers as a reference.
    if (IsCommand(Trim(typed))) {
        ui_->LinksCB->setVisible(false);
        ProcessCommand(Trim(typed));
        return true;
    }
    StringList references;
    try {
        ParseReferences(typed, references);
    } catch (const EConvertError&) {
        // What was read before the failure still counts; the text may be a command.
    }
    if (!references.empty()) {
        ui_->LinksCB->blockSignals(true);
        ui_->LinksCB->clear();
        for (const auto& reference : references)
            ui_->LinksCB->addItem(QString::fromStdString(ToUtf8(reference, codePage)));
        ui_->LinksCB->setCurrentIndex(0);
        ui_->LinksCB->blockSignals(false);
        ui_->LinksCB->setVisible(references.size() > 1);
        ui_->GoEdit->blockSignals(true);
        ui_->GoEdit->setText(QString::fromStdString(ToUtf8(references.front(), codePage)));
        ui_->GoEdit->blockSignals(false);
    }
    if (GoToTypedReference())
        return true;
    // What was typed stays for correction.
    ui_->GoEdit->blockSignals(true);
    ui_->GoEdit->setText(typedText);
    ui_->GoEdit->blockSignals(false);
    ui_->GoEdit->selectAll();
    return false;
}

bool TMainForm::GoToTypedReference() {
    const std::string text = FromUtf8(ui_->GoEdit->text().toStdString(), MainBook.TextCodePage());
    const TReferenceReading reading = ReadReference(MainBook, text);
    if (reading.Found()) {
        // The typed verses are the numbers the page shows; a command names positions.
        int from = reading.FromVerse, to = reading.ToVerse;
        MainBook.TypedVerses(reading.Book, reading.Chapter, from, to);
        ProcessCommand(Format("go %s %d %d %d %d", MainBook.ShortPath.c_str(), reading.Book,
                              reading.Chapter, from, to));
        return true;
    }
    // A file name (a link of a page) is shown from the reading pane's folder.
    const std::string name = Trim(text);
    if (!name.empty() && ExtractFilePath(name).empty() &&
        FileExists(ResolvePath(platform::EncodeSystem(ui_->Browser->BaseFolder()) + name))) {
        ProcessCommand(name);
        return true;
    }
    const std::string reason =
        ReferenceProblem(MainBook, reading, [this](const char* key, const char* english) {
            return LanguageTextToUtf8(InterfaceLanguage.ReadValue(key, english));
        });
    platform::ShowMessage(this, windowTitle(), QString::fromStdString(reason));
    return false;
}

void TMainForm::LinksCBChange(int index) {
    if (index < 0)
        return;
    // Changes the address field without signals; the move is made by the explicit call below.
    ui_->GoEdit->blockSignals(true);
    ui_->GoEdit->setText(ui_->LinksCB->itemText(index));
    ui_->GoEdit->blockSignals(false);
    GoToTypedReference();
}

void TMainForm::OpenButtonClick() {
    const QString start = lastOpenFolder_.isEmpty() ? ProgramFolderQ : lastOpenFolder_;
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), start, QStringLiteral("HTML (*.htm *.html);;*.* (*)"));
    if (file.isEmpty())
        return;
    lastOpenFolder_ = QFileInfo(file).absolutePath();
    const std::string path = platform::EncodeSystem(file);
    ProcessCommand("file " + path + " $$$" + path);
}

void TMainForm::BrowserHotSpotClick(const QString& target, bool* handled) {
    const std::string t = ui_->Browser->Encode(target);
    if (t.rfind("go ", 0) == 0) {
        FollowLink([&] { ProcessCommand(t); });
        *handled = true;
    } else if (t.rfind("http://", 0) == 0 || t.rfind("https://", 0) == 0 ||
               t.rfind("mailto:", 0) == 0) {
        OpenOutsideLink(target);
        *handled = true;
    } else if (t.rfind("verse ", 0) == 0) {
        int verse = 0;
        if (!TryStrToInt(t.substr(6), verse))
            return;
        // The link holds the number the page shows; a command and the
        // cross-references name a position. A number no verse shows (a damaged
        // page) is kept to the chapter's verses.
        int position = MainBook.VersePosition(verse);
        if (position <= 0) {
            position = std::clamp(verse, 1, std::max(1, MainBook.VerseCount));
            verse = MainBook.VerseNumber(position);
        }
        PointerVerse = position;
        AddToHistory(
            Format("go %s %d %d %d %d $$$%s %s", MainBook.ShortPath.c_str(), MainBook.CurrentBook,
                   MainBook.CurrentChapter, PointerVerse, 0, MainBook.BibleShortName.c_str(),
                   MainBook.FullPassageText(MainBook.CurrentBook, MainBook.CurrentChapter, verse, 0)
                       .c_str()));
        // The pane is shown first, so that the page it shows is built.
        ShowVerseStudyPane();
        emit StudyHost->VerseChosen(position);
        *handled = true;
    } else if (t.size() > 1 && t[0] == 's') {
        int number = 0;
        if (TryStrToInt(t.substr(1), number)) {
            StrongPane->FollowNumberLink(number,
                                         MainBook.CurrentBook < 40 && MainBook.OldTestament);
            *handled = true;
        }
    }
}

void TMainForm::SayNotOpened(const char* key, const char* english, const QString& what) {
    const TMessageFormat format = SplitMessageFormat(InterfaceLanguage.ReadValue(key, english));
    platform::ShowMessage(this, windowTitle(),
                          LanguageText(format.Before) + what + LanguageText(format.After));
}

bool TMainForm::OpenOrSay(const QString& target) {
    if (platform::OpenWithShell(target))
        return true;
    SayNotOpened("NoProgramToOpen", "%s could not be opened: no program to open it was found.",
                 target);
    return false;
}

void TMainForm::FollowLink(const std::function<void()>& follow) {
    try {
        follow();
    } catch (const EModuleNotFound& e) {
        HandleException(e);
        std::string path = e.Path();
        for (char& c : path)
            if (c == '/')
                c = '\\';
        static const std::string commentaries = "commentaries\\";
        if (path.size() > commentaries.size() &&
            AnsiLowerCase(path.substr(0, commentaries.size())) == commentaries)
            SayNotOpened("CommentaryNotInstalled",
                         "The link cannot be followed: the commentary %s is not installed.",
                         platform::DecodeSystem(path.substr(commentaries.size())));
        else
            SayNotOpened("ModuleNotInstalled",
                         "The link cannot be followed: the module %s is not installed.",
                         platform::DecodeSystem(path));
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

bool TMainForm::OpenOutsideLink(const QString& target) {
    if (!platform::IsOutsideLink(target))
        return false;
    // A mail link can name files to attach: it asks like a web link.
    const std::string question =
        FormatText(InterfaceLanguage.Translate("GoingOnline"), ui_->Browser->Encode(target));
    platform::OpenLinkAfterAsking(this, target, LanguageText(question),
                                  [this](const QString& link) { return OpenOrSay(link); });
    return true;
}

// Switches the module and tries to keep the passage. The place is converted from the old module's
// numbering to the Russian one, the new module is loaded, and the place is converted back into its
// numbering.
void TMainForm::GoModuleName(const std::string& name) {
    // The separator is part of the prefix, so a name that merely begins a longer one does not
    // match it.
    const std::string prefix = name + " $$$ ";
    int index = -1;
    for (size_t i = 0; i < Library.ModuleEntries.size(); ++i)
        if (Library.ModuleEntries[i].rfind(prefix, 0) == 0) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        ReportError(errUnknown, "GoModuleName(" + name + ")");
        return;
    }
    // Entries from BibleAndBookCount on are commentaries, which lie in a folder of their own.
    const std::string folderPrefix = index >= Library.BibleAndBookCount() ? "Commentaries\\" : "";
    const std::string path = TextAfterSeparator(Library.ModuleEntries[static_cast<size_t>(index)]);

    // This and the conversions below must come before LoadIniFile, which replaces what MainBook
    // knows about the old module.
    const bool wasBible = MainBook.Bible && !MainBook.IniFile.empty();
    int rBook = 1, rChapter = 1, rVerse = 1, rEndBook = 1, rEndChapter = 1, rEnd = 0;
    const bool converted = MainBook.ModuleToRussian(MainBook.CurrentBook, MainBook.CurrentChapter,
                                                    SelectedVerse, rBook, rChapter, rVerse);
    // With verses 5 to 8 shown of 20, 4 is less than 20, so the last verse is carried over too; a
    // whole chapter needs no end.
    const bool partial = LastShownVerse - FirstShownVerse + 1 < MainBook.VerseCount;
    if (partial)
        MainBook.ModuleToRussian(MainBook.CurrentBook, MainBook.CurrentChapter, LastShownVerse,
                                 rEndBook, rEndChapter, rEnd);

    const std::string descriptor = MainFileExists2(folderPrefix + path + "\\lectorix.ini");
    try {
        MainBook.LoadIniFile(descriptor);
    } catch (const std::exception&) {
        ReportError(errModuleFile, "GoModuleName(" + name + "); " + descriptor);
    }

    // CurrentTab may be -1, and the command still needs a slot to be stored in.
    const int tab = std::clamp(CurrentTab, 0, TTabTable::SlotCount - 1);
    // MainBook.Bible now describes the new module, wasBible the old one. The passage is kept only
    // between two Bibles and only if the first conversion succeeded; otherwise the module opens at
    // book 1, chapter 1.
    const bool bothBibles = wasBible && converted && MainBook.Bible;
    if (bothBibles) {
        int book = 1, chapter = 1, verse = 1, endBook, endChapter, end = 0;
        MainBook.RussianToModule(rBook, rChapter, rVerse, book, chapter, verse);
        if (partial)
            MainBook.RussianToModule(rEndBook, rEndChapter, rEnd, endBook, endChapter, end);
        // An end of 0 shows the whole chapter, as it was shown before the switch.
        TabInfos[tab].SetCommand(Format("go %s%s %d %d %d %d", folderPrefix.c_str(), path.c_str(),
                                        book, chapter, verse, partial ? end : 0));
    } else {
        TabInfos[tab].SetCommand("go " + folderPrefix + path + " 1 1 0");
    }
    try {
        ProcessCommand(TabInfos[tab].GetCommand());
    } catch (const std::exception& e) {
        // Between two Bibles the exception is reported as a passage missing in this module; in
        // other cases it goes on to the caller.
        if (!bothBibles)
            throw;
        ReportError(errPassage, InterfaceLanguage.Translate("PassageNotFoundInThisBook"));
    }
}

void TMainForm::BooksCBChange(int index) {
    if (index < 0)
        return;
    const std::string item = ItemBytes(ui_->BooksCB, index);
    // The box also holds headings, which name no module and must not start a switch.
    if (IsBooksCBHeading(item))
        return;
    GoModuleName(item);
}

void TMainForm::MainBookChangeModule() {
    if (DiscoveringAtStartup)
        return;
    SelectModuleInBooksCB();
    FillBookList();
    if (StudyHost)
        emit StudyHost->ModuleChanged();
    PaneLayout->ModuleChanged();
}

void TMainForm::ReportError(int code, const std::string& detail) {
    ErrorLog.Report(code, detail);
}

void TMainForm::HandleException(const std::exception& e) {
    // The program's own exceptions carry their error code; other types are reported as unknown,
    // with their message as the detail.
    if (const auto* own = dynamic_cast<const ELectorix*>(&e))
        ReportError(own->Code(), own->what());
    else
        ReportError(errUnknown, e.what());
}

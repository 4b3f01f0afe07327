/*
 * Carries the study panes' requests over to the main form. Queries read the form's current members
 * at the time of the call, and actions call the form's methods or set its controls. The host keeps
 * no state besides the reference to the form, so whatever an action changes there is what the next
 * query returns. Calls that use PaneLayout or Ui() need those parts of the form to exist already.
 */
#include "app/window_study_host.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "panes/dictionary_pane.h"
#include "platform/html_view.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

TWindowStudyHost::TWindowStudyHost(TMainForm& form) : form_(form) {}

TBible& TWindowStudyHost::MainModule() {
    return form_.MainBook;
}

TBible& TWindowStudyHost::SecondModule() {
    return form_.SecondBook;
}

TStudyLibrary TWindowStudyHost::Library() {
    TModuleLibrary& library = form_.Library;
    // The braced values are matched by position, so their order must follow TStudyLibrary.
    return {library.BibleNames, library.CommentaryPaths, library.ModuleEntries,
            library.Dictionaries};
}

const TDict* TWindowStudyHost::Lexicon(bool hebrew) const {
    // The form keeps ownership of the lexicon; the result is null when the form holds none, and
    // callers have to test for that.
    return hebrew ? form_.HebrewLexicon.get() : form_.GreekLexicon.get();
}

TStudyPlace TWindowStudyHost::Place() const {
    // Selected verse first, pointer verse second: the order is that of TStudyPlace.
    return {form_.SelectedVerse, form_.PointerVerse};
}

const StringList& TWindowStudyHost::ReadingPageLines() const {
    return form_.PageLines;
}

TStudyOptions TWindowStudyHost::Options() const {
    return {form_.Settings.Options.VersesPerPage, form_.Settings.Charset, form_.ShowStrongNumbers};
}

const std::string& TWindowStudyHost::ProgramFolder() const {
    return form_.ProgramFolder;
}

const std::string& TWindowStudyHost::UserFolder() const {
    return form_.UserFolder;
}

TMultiLanguage& TWindowStudyHost::Language() {
    return form_.InterfaceLanguage;
}

std::string TWindowStudyHost::ReferenceFontName() const {
    return form_.PaneLayout->ReferenceFontName();
}

std::string TWindowStudyHost::FoundTextColor() const {
    return form_.PaneLayout->FoundTextColor();
}

std::string TWindowStudyHost::FindModuleFile(const std::string& relativeName) {
    return form_.FindModuleFile(relativeName);
}

std::string TWindowStudyHost::FindInstalledModuleFile(const std::string& relativeName) {
    return form_.MainFileExists2(relativeName);
}

bool TWindowStudyHost::OpenCommand(const std::string& command) {
    return form_.ProcessCommand(command);
}

bool TWindowStudyHost::IsCommand(const std::string& text) const {
    return TMainForm::IsCommand(text);
}

void TWindowStudyHost::MarkFoundWords(const StringList& words, bool caseSensitive,
                                      bool wholeWords, bool ignoreAccents) {
    // The three flags are all bool, so swapping two of them would still compile and silently
    // change how words are marked.
    form_.SetFoundWords({words, caseSensitive, wholeWords, ignoreAccents});
}

bool TWindowStudyHost::OpenTypedText(const QString& text) {
    // OpenTypedAddress takes no text, so the address box is filled first; what the user had typed
    // there is replaced.
    form_.Ui().GoEdit->setText(text);
    return form_.OpenTypedAddress();
}

bool TWindowStudyHost::OpenOutsideLink(const QString& target) {
    return form_.OpenOutsideLink(target);
}

void TWindowStudyHost::FollowLink(const std::function<void()>& follow) {
    form_.FollowLink(follow);
}

void TWindowStudyHost::ShowStudyPage(QWidget* page) {
    form_.ShowStudyPage(page);
}

void TWindowStudyHost::ShowReadingPage(const StringList& lines) {
    // The lines are stored before they are shown, so that ReadingPageLines answers with the page
    // on display. The charset is set ahead of LoadLines, which is then given the form's stored
    // list.
    form_.PageLines = lines;
    THtmlView* browser = form_.Ui().Browser;
    browser->SetCharset(form_.Settings.Charset);
    form_.PaneLayout->ApplyTextWidth(); // the page may take the whole width
    browser->LoadLines(form_.PageLines);
}

void TWindowStudyHost::SetShowStrongNumbers(bool show) {
    // The flag has to change before the redraw, or the chapter would be drawn with the old
    // setting.
    form_.ShowStrongNumbers = show;
    form_.RedrawChapter();
}

void TWindowStudyHost::ShowWord(const std::string& word) {
    // Without a dictionary pane the request is dropped silently.
    if (form_.DictionaryPane)
        form_.DictionaryPane->ShowWordInDictionaries(word);
}

void TWindowStudyHost::SearchWordParts(const QString& text, int range) {
    TMainFormUi& ui = form_.Ui();
    // Fills in the search page as a user would and then presses its button, so the search runs
    // through the page's own handler. Options not set here keep what the user last chose.
    form_.ShowStudyPage(ui.SearchTab);
    ui.RGSearchIn->setItemIndex(0);
    ui.SearchCB->setEditText(text);
    ui.CBParts->setChecked(true);
    // An index past the end leaves the current choice alone: with 5 entries, 4 is taken and 5 is
    // ignored.
    if (range < ui.CBList->count())
        ui.CBList->setCurrentIndex(range);
    // Must come last, since the click starts the search with the controls as they stand; Qt
    // ignores it while the button is disabled.
    ui.FindButton->click();
}

void TWindowStudyHost::SayNotOpened(const char* key, const char* english, const QString& what) {
    form_.SayNotOpened(key, english, what);
}

void TWindowStudyHost::ReportUnreadModule(const std::string& descriptor) {
    form_.ReportError(errIniFile, descriptor);
}

void TWindowStudyHost::HandleException(const std::exception& e) {
    form_.HandleException(e);
}

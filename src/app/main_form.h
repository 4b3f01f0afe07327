#pragma once

// TMainForm: the main window and the program's driver. Its parts live in files
// of their own: start-up and shutdown (startup.cpp), settings (main_form_settings.cpp),
// the module library (main_form_modules.cpp), the command processor and navigation
// (command_processor.cpp), the chapter page (chapter_page.cpp) and the reading
// tabs (reading_tabs.cpp). The study pages are classes of their own, held here:
// the search page, the dictionaries and the Strong's lexicon, the commentaries,
// the cross-references, the comparison of translations and the page search bar
// (src/panes, reaching the window through StudyHost only; study_panes.cpp
// connects them), and the Help menu (src/app/help_commands); so are the pane layout with the
// fonts and colours (pane_layout.h), the reading pane's input
// (reading_pane_input.h) and the key routing (key_router.h). Chapter audio:
// chapter_audio.cpp.

#include "app/shell/error_report.h"
#include "app/shell/module_discovery.h"
#include "app/shell/module_lookup.h"
#include "app/shell/settings.h"
#include "app/shell/tab_info.h"
#include "i18n/multi_language.h"
#include "module/bible.h"
#include "reference/dict.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct TCommand;
struct TMainFormUi;
class TCommentaryPane;
class TComparisonPane;
class TCrossReferencePane;
class TPageSearch;
class TSearchPane;
class TDictionaryPane;
class TStrongPane;
class TKeyRouter;
class TPaneLayout;
class TReadingPaneInput;
class THelpCommands;
class TCopyCommands;
class TBookmarks;
class TMemos;
class TMemoEditor;
class TPrintCommands;
class TPrintPreview;
class TProgressForm;
class TConfigForm;
class TConfigHost;
class TSystemHotKey;
class TTrayIcon;
class TWindowStudyHost;
class QTemporaryDir;
class QTimer;
namespace platform {
class TTerminationNotifier;
}

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(const QString& programFolder, QWidget* parent = nullptr);
    ~TMainForm() override;

    TMainFormUi& Ui() { return *ui_; }
    TProgressForm* Splash() { return splash_; }

    // Start-up and shutdown.
    // Creates the splash window and runs the first start-up stage.
    void FormCreate();
    void FormShow();
    // The shutdown work; runs once, whatever asks for it first.
    void FormClose();
    // The saving part of it: settings, tabs, the per-user lists, the list of Bibles.
    void SaveUserData();
    // The per-user files are also written while the program runs: bookmarks and
    // memos as soon as they change, the settings (tabs among them) and the
    // history a few seconds after a change, all changes of those seconds in one
    // write. ScheduleSave asks for the latter; SavePendingChanges does it now.
    void SaveBookmarks();
    void SaveMemos();
    void ScheduleSave();
    bool SavePending() const;
    void SavePendingChanges();
    // The user files that could not be written ("path: reason"), each keeping
    // its old content; said in a message, or on standard error when
    // `standardError`.
    void ReportUnwrittenFiles(bool standardError);
    // The system's requests to end the program close the window as Exit does;
    // the session manager's end of session saves as Exit does. Starts `notifier`.
    void EndWithSystem(platform::TTerminationNotifier& notifier);
    // Another start on the same user folder handed its command line over: the
    // window comes to the front (out of the tray or the task bar when there).
    void ShowForAnotherStart(const QStringList& arguments);
    // This run shares the user folder with a run that does not answer: said
    // in a message and on standard error.
    void WarnOfAnotherRun();

    // Commands and navigation.
    bool ProcessCommand(const std::string& command);
    void AddToHistory(const std::string& command);
    void GoModuleName(const std::string& name);
    // A web or mail link of a page: opened by the desktop once the user agrees
    // to the question that shows it. False for a link of any other kind.
    bool OpenOutsideLink(const QString& target);
    void GoPrevChapter();
    void GoNextChapter();
    void GoRandomPassage();
    void FillBookList();
    // Opens what is typed into the address box, as Enter there does. A text
    // that names nothing the module has is said in a message and stays in
    // the box: false then.
    bool OpenTypedAddress() { return GoEditDblClick(); }
    // Back and Forward can be chosen exactly when the history has an entry
    // older, or newer, than the selected one.
    void UpdateHistoryButtons();

    // What cannot be opened is said in a message box: the language text of
    // `key`, a format whose %s is `what` (`english` when the file has none).
    void SayNotOpened(const char* key, const char* english, const QString& what);
    // Opens a web or mail address or a file with the desktop's program for it,
    // or says that nothing could open it; false when nothing opened.
    bool OpenOrSay(const QString& target);
    // Runs the move of a link the user followed. A module or commentary that
    // is not installed is said in a message and logged; other failures are logged.
    void FollowLink(const std::function<void()>& follow);
    void ReportError(int code, const std::string& detail = std::string());
    void HandleException(const std::exception& e);
    static bool IsCommand(const std::string& text);
    std::string FindModuleDescriptor(const std::string& path);
    std::string FindModuleFile(const std::string& relativeName);
    std::string MainFileExists2(const std::string& relativeName);
    TModuleLookup ModuleLookup() const;

    // Plays the current chapter's recording, or says that there is none.
    void SoundButtonClick();

    // The chapter page.
    void ShowChapter(int& book, int& chapter, int& to, int& from);
    // Shows the current tab's place again where it was scrolled to.
    void RedrawChapter();
    // Shows the page being read again where it was scrolled to, without a new
    // history entry (after a font or colour change); the comparison of
    // translations, when shown, is shown again.
    void RedrawPage();
    // Moves to the selected history entry again, as a new entry at the top.
    void HistoryLBDblClick();
    // Shows the study pane with `page` as its current page.
    void ShowStudyPage(QWidget* page);
    // Escape: the window goes out of the way.
    void MinimizeWindow();
    // The first minimising on a desktop where no hot key can bring the window
    // back (and no tray holds it) says how to find it again.
    void ExplainMinimising();

    // Reading tabs.
    void RebindTabs();
    void BuildTabStrip();
    void BibleTabsChange(int index);
    void ActNewWindowExecute();
    void ActCloseWindowExecute();

    // Settings and the module library.
    void LoadSettings();
    void SaveSettings();
    // The settings file with the toolbar layout, and the history.
    void SaveSettingsFile();
    void SaveHistory();
    // The toolbar layout in the settings file: read and applied with the View
    // menu's check marks following (SaveSettingsFile writes it).
    void RestoreToolbars(const std::string& settingsFile);
    void SyncToolbarChecks();
    void DiscoverModules();

    // The settings dialog, the favourite modules, the system hot key and the
    // tray (main_form_config.cpp). The dialog opens on page `page`.
    void ShowSettingsDialog(int page);
    void FavoriteItemClick(class QAction* item);
    void SysHotKeyHotKey(int number);
    // A window of the program is in front.
    bool ProgramInFront() const;
    void TrayIconClick();
    // Texts of the dialog that follow the interface language.
    void TranslateConfigForm();

    // The text a list shows for a command (history, bookmarks): its display
    // text in the code page of its module, cut where a line of a list could
    // never show more (the command itself is kept whole).
    QString ListItemText(const std::string& command) const;
    // A module's name for widgets, in the code page of its module.
    QString ModuleNameText(const std::string& name) const;

    // The window's state, shared by its parts.
    std::string ProgramFolder;
    std::string UserFolder;
    std::string ScratchFolder;
    std::string HelpFileName = "Lectorix.chm";
    THistory History; // shown in HistoryLB, which follows it
    StringList BookmarkList;
    StringList MemoList;
    StringList PageLines;
    TErrorLog ErrorLog;
    TMultiLanguage InterfaceLanguage;
    std::string LanguageName;
    TSettings Settings;
    TModuleLibrary Library;
    std::unique_ptr<TDict> HebrewLexicon;
    std::unique_ptr<TDict> GreekLexicon;
    TBible MainBook;
    TBible SecondBook;
    TTabTable TabInfos{&Library.ModuleEntries, &Library.ModuleShortNames};
    int CurrentTab = 0;
    std::string LastAddress;
    bool ShowStrongNumbers = false;
    bool ShowMemos = false;
    int FirstShownVerse = 1;
    int LastShownVerse = 0;
    int SelectedVerse = 1;
    int PageKind = 0; // 0 after a "go" command, 1 after a file, 5 after a file of marked hits
    // The verse gone to is marked on the page until the next move; the found
    // words are marked in it when the move was a search hit. SetFoundWords
    // gives the words for the next "go" command only.
    struct TFoundWords {
        StringList Words;
        bool CaseSensitive = false;
        bool WholeWords = true;
        bool IgnoreAccents = false;
    };
    void SetFoundWords(const TFoundWords& words);
    // The verses of the reading pane's context menu: the verse under the pointer
    // when it last opened on a chapter page (also the verse a move opened or a
    // clicked verse number), and the first and last verse of the selection then.
    int PointerVerse = 1;
    int SelectionFirstVerse = 1;
    int SelectionLastVerse = 1;
    std::unique_ptr<TSearchPane> SearchPane;
    std::unique_ptr<TPageSearch> PageSearch;
    std::unique_ptr<TDictionaryPane> DictionaryPane;
    std::unique_ptr<TStrongPane> StrongPane;
    // Personal data: the reading pane's context menu, copying, bookmarks and
    // history, memos, the notes editor, printing and saving, the preview.
    std::unique_ptr<TCopyCommands> Copying;
    std::unique_ptr<TBookmarks> Bookmarks;
    std::unique_ptr<TMemos> Memos;
    std::unique_ptr<TMemoEditor> MemoEditor;
    std::unique_ptr<TPrintCommands> Printing;
    std::unique_ptr<TPrintPreview> Preview;
    // What the study panes ask of the window, and its signals to them.
    std::unique_ptr<TWindowStudyHost> StudyHost;
    std::unique_ptr<TCommentaryPane> CommentaryPane;
    std::unique_ptr<TCrossReferencePane> CrossReferencePane;
    std::unique_ptr<TComparisonPane> ComparisonPane;
    std::unique_ptr<TConfigForm> ConfigForm;
    std::unique_ptr<TSystemHotKey> SysHotKey;
    TTrayIcon* Tray = nullptr;
    std::unique_ptr<TPaneLayout> PaneLayout;
    std::unique_ptr<TReadingPaneInput> ReadingPaneInput;
    std::unique_ptr<THelpCommands> HelpCommands;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ConnectHandlers();
    void ConnectPersonalData();
    // Makes the study panes and connects them to the window (study_panes.cpp).
    void MakeStudyPanes();
    void ConnectStudyPanes();
    void MainBookChangeModule();
    void BrowserHotSpotClick(const QString& target, bool* handled);
    void BackButtonClick();
    void ForwardButtonClick();
    void BookLBClick();
    void ChapterLBClick();
    void AddressOKButtonClick();
    bool GoEditDblClick();
    void LinksCBChange(int index);
    void OpenButtonClick();
    void BooksCBChange(int index);
    void HistoryLBClick();
    void CommonTail();
    // The steps of ProcessCommand.
    bool RunShowWordCommand(const TCommand& read);
    void RunGoCommand(const std::string& command, const TCommand& read,
                      const std::optional<TFoundWords>& foundWords);
    void LoadModuleToGo(const std::string& path, int& book, int& chapter);
    void RecordPlace(int from, int to);
    void RunFileCommand(const std::string& command, const TCommand& read);
    void ShowFilePage(const std::string& resolved, bool marked);
    void RunPageFileCommand(const std::string& command);
    void FillChapterList(int book);
    void SelectPlaceInLists();
    bool GoToTypedReference();
    void SelectStartupLanguage();
    void TranslateInterface(const std::string& file);
    void LanguageItemClick(class QAction* item);
    void TranslateCommandHints();
    void UpdateTabActions();
    void UpdateTitleLine();
    // The reading pane's accessible name: module, book and chapter of a chapter
    // page, else the page's title.
    void NameReadingPane();
    void LoadFavourites();
    void CreateConfigForm();
    void ConfigFormCreate();
    void ConnectConfigHandlers();
    void ShowVerseStudyPane();
    void RunWithoutHistory(const std::string& command);
    void SetBusy(bool busy);
    void ApplyLibraryToWidgets();
    void FillListBox(const StringList& commands, class QListWidget* box);
    void ShowHistoryInList();
    void GoToHistoryRow(int row);
    void SelectModuleInBooksCB();
    // The bytes an item of a module choice box stands for.
    static std::string ItemBytes(const class QComboBox* box, int index);
    bool IsPathRelativeToModule(const std::string& path) const;

    // State of the window's own parts, which no other class reads.
    QString ProgramFolderQ;
    std::string TemplateFolder;
    std::string PageTemplate;
    TUserFiles UserFiles;
    int ShownTo = 0;
    // The command that shows the reading pane's page again: the place of the
    // last "go", or the last file command, whether or not it entered the history.
    std::string PageCommand;
    bool MarkPlace = false;
    TFoundWords MarkedWords;
    std::optional<TFoundWords> NextFoundWords;
    bool AddressFromLists = true;
    bool DiscoveringAtStartup = false;
    std::string RegisteredModuleFont;
    std::unique_ptr<TKeyRouter> KeyRouter;

    std::unique_ptr<TMainFormUi> ui_;
    std::unique_ptr<TConfigHost> configHost_;
    TProgressForm* splash_ = nullptr;
    std::unique_ptr<QTemporaryDir> scratch_;
    bool formShowDone_ = false;
    bool formCloseDone_ = false;
    bool endingWithSystem_ = false; // no question can be answered then
    QTimer* saveTimer_ = nullptr;
    bool tabStripBuilt_ = false;
    bool busy_ = false;
    QString lastOpenFolder_;
    std::vector<TToolbarLayout> toolbarLayouts_;
};

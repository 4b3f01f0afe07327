// Start-up and shutdown of the main window.
#include "app/main_form.h"

#include "app/bookmarks.h"
#include "app/copying.h"
#include "app/help_commands.h"
#include "app/key_router.h"
#include "app/main_form_ui.h"
#include "app/memo_editor.h"
#include "app/memos.h"
#include "app/pane_layout.h"
#include "app/print_preview.h"
#include "app/printing.h"
#include "app/reading_pane_input.h"
#include "app/window_study_host.h"
#include "app/shell/chapter_page.h"
#include "dialogs/config_form.h"
#include "dialogs/copyright.h"
#include "dialogs/splash_screen.h"
#include "i18n/language_files.h"
#include "i18n/translate_form_qt.h"
#include "module/personal_lists.h"
#include "panes/commentary_pane.h"
#include "panes/comparison_pane.h"
#include "panes/dictionary_pane.h"
#include "panes/page_search.h"
#include "panes/search_pane.h"
#include "panes/strong_pane.h"
#include "panes/xref_pane.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "platform/system_hot_key.h"
#include "platform/termination.h"
#include "platform/tray_icon.h"
#include "text/codepage.h"
#include "text/markup_text.h"
#include "text/string_procs.h"
#include "ui/screen_fit.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {

// How long a change of the settings or the history waits for the next ones
// before they are written together.
constexpr int kSaveDelayMs = 2000;

} // namespace

// Builds the window in parts, each made before the ones that use it: the widgets first, then the
// layout, handlers, study panes and configuration form, and last the save timer. Loading waits for
// FormCreate, which reads the settings, modules and lexicons behind the splash window. The first
// show event runs FormShow, which hides the splash, and closing runs FormClose, which saves. The
// flags formShowDone_ and formCloseDone_ mark these two moments and hold back saves outside them.
TMainForm::TMainForm(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<TMainFormUi>()) {
    ProgramFolderQ = programFolder;
    ProgramFolder = programFolder.toStdString();
    // Whatever a language file lacks is shown in English, never as its key.
    InterfaceLanguage.SetFallback(&BuiltInEnglish());
    THtmlView::SetSharedFolder(ProgramFolderQ);
    ErrorLog.SetLanguage(&InterfaceLanguage);
    // An error can be reported in the middle of long work, so the wait cursor is taken away at
    // once. SetBusy does nothing when no work was going on.
    ErrorLog.OnReport = [this] { SetBusy(false); };
    ui_->setupUi(this);
    FitDialogsToScreen();
    // Made without a parent, so the destructor deletes it. FormShow only hides it.
    splash_ = new TProgressForm(SplashPicturePath(ProgramFolderQ));
    MainBook.OnChangeModule = [this](TBible&) { MainBookChangeModule(); };
    PaneLayout = std::make_unique<TPaneLayout>(*this);
    PaneLayout->Connect();
    ConnectHandlers();
    ConnectPersonalData();
    MakeStudyPanes();
    ConnectConfigHandlers();
    CreateConfigForm();
    HelpCommands = std::make_unique<THelpCommands>(*this);
    HelpCommands->Connect();
    ReadingPaneInput = std::make_unique<TReadingPaneInput>(*this);
    ReadingPaneInput->Connect();
    KeyRouter = std::make_unique<TKeyRouter>(*this);
    KeyRouter->Connect();

    saveTimer_ = new QTimer(this);
    saveTimer_->setSingleShot(true);
    saveTimer_->setInterval(kSaveDelayMs);
    connect(saveTimer_, &QTimer::timeout, this, &TMainForm::SavePendingChanges);
    // What the user does may change a setting: the next save looks.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
    delete splash_;
}

QString TMainForm::ListItemText(const std::string& command) const {
    // Laying out a line of megabytes takes seconds and hundreds of megabytes:
    // a long text is cut.
    return QString::fromStdString(
        ListEntryText(command, Library.CodePageOfCommand(command, Settings.Charset)));
}

// Qt keeps override cursors on a stack, and each one set needs its own restore. The comparison
// with busy_ lets one be pushed at most, so two calls with true are undone by a single call with
// false.
void TMainForm::SetBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TMainForm::FormCreate() {
    splash_->show();
    // Lets the splash window handle its waiting paint events before the loading steps occupy this
    // thread.
    QCoreApplication::processEvents();
    splash_->SetProgress("Initializing components...", 0);

    // A failing step is reported and the start-up goes on with the next one.
    auto step = [this](auto&& work) {
        // What is left of a failing step is skipped, and the later steps work with whatever it had
        // set by then. Only exceptions derived from std::exception are held here; others leave
        // FormCreate.
        try {
            work();
        } catch (const std::exception& e) {
            HandleException(e);
        }
    };

    step([&] {
        splash_->AdvanceProgress("Initializing fonts...", 5);
        const std::string strongs = ProgramFolder + "Strongs/";
        // The Greek font decides the folder for both: when Strongs/ holds grk.ttf, heb.ttf is
        // taken from there too, without a look at the program folder.
        const std::string folder = FileExists(strongs + "grk.ttf") ? strongs : ProgramFolder;
        platform::RegisterFont(QString::fromStdString(folder + "grk.ttf"));
        platform::RegisterFont(QString::fromStdString(folder + "heb.ttf"));
    });

    ShowStrongNumbers = false;
    ShowMemos = false;
    History.SetRecording(true);
    SearchPane->State.Running = false;
    ui_->MainPages->setCurrentWidget(ui_->GoTab);

    step([&] {
        splash_->AdvanceProgress("Loading saved configuration...", 5);
        LoadSettings();
    });

    step([&] {
        splash_->AdvanceProgress("Restoring saved parameters...", 20);
        const QRect screen = QApplication::primaryScreen()->geometry();
        // A saved width of 0 stands for no saved place. The geometry is set before the maximised
        // state, so that leaving that state brings back the saved size.
        if (Settings.MainFormWidth != 0) {
            setGeometry(Settings.MainFormLeft, Settings.MainFormTop, Settings.MainFormWidth,
                        Settings.MainFormHeight);
            if (Settings.MainFormMaximized)
                setWindowState(windowState() | Qt::WindowMaximized);
        } else {
            // The size to return to from the maximised state: on a screen of 1920 by 1080 it is
            // 1024 by 768 at (448, 156), and on one of 800 by 600 the whole screen.
            const int w = std::min(1024, screen.width()), h = std::min(768, screen.height());
            setGeometry((screen.width() - w) / 2, (screen.height() - h) / 2, w, h);
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    });

    step([&] {
        TemplateFolder = ProgramFolder + "templates/default/";
        // A folder of this run's own that only its user can enter: nobody can
        // plant anything in it, and two runs never share one.
        scratch_ = std::make_unique<QTemporaryDir>(QFile::decodeName(TempFolder().c_str()) +
                                                   QStringLiteral("lectorix-XXXXXX"));
        // The path gets a closing slash so that a file name can be appended directly. On failure
        // the error is reported and the start-up goes on without a scratch folder.
        if (scratch_->isValid()) {
            ScratchFolder = QFile::encodeName(scratch_->path() + QLatin1Char('/')).toStdString();
        } else {
            ReportError(errUnknown, "scratch folder: " + scratch_->errorString().toStdString());
            scratch_.reset();
        }
        const std::string templateFile = TemplateFolder + "text.htm";
        PageTemplate = FileExists(templateFile) ? LoadTextFile(templateFile) : kBuiltInPageTemplate;
        // The template's first relative reference points into its folder.
        if (!ReplaceText(PageTemplate, "background=\"", "background=\"" + TemplateFolder, false))
            ReplaceText(PageTemplate, "background=", "background=" + TemplateFolder, false);
        // The quoted form must be tried first: src="a.gif" gets the folder after the quote. The
        // bare pattern src= matches that text as well and would put the folder in front of the
        // quote, so it is used only when no quoted one was found.
        if (!ReplaceText(PageTemplate, "src=\"", "src=\"" + TemplateFolder, false))
            ReplaceText(PageTemplate, "src=", "src=" + TemplateFolder, false);
    });

    step([&] {
        splash_->AdvanceProgress("Initializing interface language...", 20);
        SelectStartupLanguage();
    });

    step([&] {
        splash_->AdvanceProgress("Initializing books...", 10);
        DiscoveringAtStartup = true;
        // The flag must not stay set when the discovery fails. It is cleared and the exception
        // goes on to the step, which reports it; the tabs are then not rebound and
        // ConfigFormCreate is not run.
        try {
            DiscoverModules();
        } catch (...) {
            DiscoveringAtStartup = false;
            throw;
        }
        DiscoveringAtStartup = false;
        RebindTabs();
        ConfigFormCreate();
    });

    step([&] {
        ShowHistoryInList();
        UpdateHistoryButtons();
    });

    step([&] {
        splash_->AdvanceProgress("Initializing bookmarks...", 2);
        FillListBox(BookmarkList, ui_->BookmarksLB);
        // The label shows the first bookmark, the row FillListBox has just selected, and is empty
        // when there are no bookmarks.
        ui_->BookmarkLabel->setText(BookmarkList.empty() ? QString()
                                                         : ListItemText(BookmarkList.front()));
    });

    step([&] {
        splash_->AdvanceProgress("Initializing Strong's Numbers...", 10);
        auto openLexicon = [this](std::unique_ptr<TDict>& lexicon, const std::string& name) {
            // The object is made before anything is loaded, so the pointer is set even when the
            // files are missing or bad.
            lexicon = std::make_unique<TDict>();
            // A lexicon the user installed in the second module folder takes
            // the place of the bundled one of its language.
            const std::string second = Settings.Options.SecondPath.empty()
                                           ? std::string()
                                           : WithTrailingSlash(Settings.Options.SecondPath) +
                                                 "Strongs/" + name;
            // The .idx file alone decides between the two folders, and the .htm file is then taken
            // from the same one. With SecondPath "/m" and a file /m/Strongs/greek.idx, the text is
            // read from /m/Strongs/greek.htm, and an absent one does not lead back to the bundled
            // lexicon.
            const std::string base = !second.empty() && FileExists(second + ".idx")
                                         ? second
                                         : ProgramFolder + "Strongs/" + name;
            if (!lexicon->LoadDictionary(base + ".idx", base + ".htm"))
                ReportError(errModuleFile, base + ".*");
            else if (!lexicon->CodePageProblem().empty())
                ReportError(errModuleFile, base + ".htm: " + lexicon->CodePageProblem());
        };
        openLexicon(HebrewLexicon, "hebrew");
        openLexicon(GreekLexicon, "greek");
    });
}

// Makes one item for each command in the same order, so a row number is also the index in
// `commands`. The first row is selected; an empty list leaves the box without a selection.
void TMainForm::FillListBox(const StringList& commands, QListWidget* box) {
    box->clear();
    for (const auto& command : commands)
        box->addItem(ListItemText(command));
    if (box->count() > 0)
        box->setCurrentRow(0);
}

// Qt sends a show event each time the window comes back, for example after it was hidden, but
// FormShow belongs to the first one only.
void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!formShowDone_)
        FormShow();
}

void TMainForm::FormShow() {
    if (formShowDone_)
        return;
    // Set before the work, so that a show event arriving during it does not start it again.
    formShowDone_ = true;
    // A size kept from a larger screen, or a small screen of high density.
    FitToScreen(this);
    ui_->HistoryBookmarkPages->setCurrentWidget(ui_->HistoryTab);
    ui_->LinksCB->setVisible(false);
    if (ui_->CBQty->count() > 0)
        ui_->CBQty->setCurrentIndex(0);
    // A dialog is a window of its own and inherits no font from its parent.
    if (ConfigForm)
        ConfigForm->setFont(font());
    if (splash_) {
        splash_->AdvanceProgress("Translating...", 10);
        splash_->AdvanceProgress("Initializing options...", 5);
        splash_->AdvanceProgress("Loading list of Bibles...", 5);
        splash_->AdvanceProgress("Loading list of Books...", 5);
    }
    LoadFavourites();
    if (splash_)
        splash_->AdvanceProgress("Activating window...", 5);
    ui_->Browser->setFocus();
    if (splash_)
        splash_->hide();
}

// The question comes before FormClose, because that removes the scratch folder and cannot be taken
// back. It is not asked again once FormClose has run, nor when the system ends the run:
// EndWithSystem has then already had the unsaved text kept.
void TMainForm::closeEvent(QCloseEvent* event) {
    // Unsaved notes are saved, dropped or keep the window open, as the user says.
    if (!formCloseDone_ && !endingWithSystem_ && MemoEditor && !MemoEditor->CanDiscardText()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    if (formCloseDone_)
        return;
    // From here on ScheduleSave and SavePendingChanges do nothing, so no delayed save follows the
    // last one below.
    formCloseDone_ = true;
    // A window squeezed to a height of 99 is made 600 high, with its width kept, before
    // SaveUserData runs; a height of 100 stays.
    if (height() < 100)
        resize(width(), 600);

    // Links inside are removed, never followed.
    if (scratch_)
        scratch_->remove();
    scratch_.reset();
    ScratchFolder.clear();

    saveTimer_->stop();
    SaveUserData();
    // Comes after the save, since the list of failed files holds the outcome of the writes just
    // made.
    ReportUnwrittenFiles(endingWithSystem_);
}

// A running timer is not started again, so the delay counts from the first change: changes at 0
// and 1500 ms are written together at 2000 ms. Steady typing therefore cannot put the save off
// without end.
void TMainForm::ScheduleSave() {
    if (!formCloseDone_ && !saveTimer_->isActive())
        saveTimer_->start();
}

bool TMainForm::SavePending() const {
    return saveTimer_->isActive();
}

// Writes the settings and the history, or waits another full delay when the window is in a state
// that must not be saved. Without a user folder there is nowhere to write, and the request is
// dropped. If the settings throw, the history is left for a later save.
void TMainForm::SavePendingChanges() {
    saveTimer_->stop();
    if (formCloseDone_ || UserFolder.empty())
        return;
    // Until the window is laid out its panes are not what the settings say; a
    // dialog may hold settings half-edited; the preview hides the panes:
    // saved when these are over.
    const bool starting = !formShowDone_ || (splash_ && splash_->isVisible());
    if (starting || QApplication::activeModalWidget() || (Preview && Preview->IsShown())) {
        saveTimer_->start();
        return;
    }
    try {
        SaveSettingsFile();
        SaveHistory();
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

// Says which files could not be written, one to a line with the reason, and stays silent when
// there are none. Standard error is used when the system is ending the run or session, where a
// message box would wait for an answer.
void TMainForm::ReportUnwrittenFiles(bool standardError) {
    const StringList failed = UserFiles.Failed();
    if (failed.empty())
        return;
    QString text =
        LanguageText(InterfaceLanguage.ReadValue("0016", ErrorCodeText(errUserConfig))) + ':';
    for (const std::string& file : failed)
        text += QLatin1Char('\n') + QFile::decodeName(QByteArray::fromStdString(file));
    if (standardError)
        std::fprintf(stderr, "lectorix: %s\n", text.toLocal8Bit().constData());
    else
        platform::ShowMessage(this, windowTitle(), text);
}

// The settings have a try block of their own, so a failure there does not stop the list of Bible
// names from being saved. The result of Save is not looked at here because UserFiles remembers
// failures for ReportUnwrittenFiles.
void TMainForm::SaveUserData() {
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        HandleException(e);
    }
    if (!UserFolder.empty())
        UserFiles.Save(UserFolder + kAllBiblesFileName, Library.BibleNames, &ErrorLog);
}

void TMainForm::EndWithSystem(platform::TTerminationNotifier& notifier) {
    connect(&notifier, &platform::TTerminationNotifier::TerminationRequested, this, [this] {
        // Must be set before close(): closeEvent reads it to skip the question about notes, and
        // FormClose to report on standard error.
        endingWithSystem_ = true;
        if (MemoEditor)
            MemoEditor->KeepUnsavedText(QFile::decodeName(UserFolder.c_str()));
        close();
        // Ends the event loop even where closing the window alone would not.
        QApplication::quit();
    });
    // The session may still be cancelled: save, but keep running.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        SaveUserData();
        ReportUnwrittenFiles(true);
    });
    // Started last, so that both connections are in place before a request can arrive.
    notifier.Start();
}

// The constructor calls this before the study panes exist. The handlers therefore capture `this`
// and look up ComparisonPane only when a signal comes; a pointer copied here would be null.
void TMainForm::ConnectHandlers() {
    TMainFormUi& ui = *ui_;
    connect(ui.Browser, &THtmlView::HotSpotClicked, this, &TMainForm::BrowserHotSpotClick);
    // Reaches the views that exist now; one made later needs its own connection.
    for (THtmlView* pane : findChildren<THtmlView*>())
        connect(pane, &THtmlView::PageNotFound, this, [this](const QString& path) {
            SayNotOpened("FileNotFound", "File not found: %s", path);
        });
    connect(ui.BackButton, &QAction::triggered, this, &TMainForm::BackButtonClick);
    connect(ui.ForwardButton, &QAction::triggered, this, &TMainForm::ForwardButtonClick);
    // While the comparison is shown, the chapter buttons move it by a verse.
    connect(ui.PrevChapterButton, &QAction::triggered, this,
            [this] { ComparisonPane->Active() ? ComparisonPane->Step(-1) : GoPrevChapter(); });
    connect(ui.NextChapterButton, &QAction::triggered, this,
            [this] { ComparisonPane->Active() ? ComparisonPane->Step(1) : GoNextChapter(); });
    // This signal also comes when code or the keyboard changes the row, not only on a click. The
    // history list below uses itemClicked instead, so filling it or selecting a row in code runs
    // nothing.
    connect(ui.BookLB, &QListWidget::currentRowChanged, this, [this] { BookLBClick(); });
    connect(ui.ChapterLB, &QListWidget::currentRowChanged, this, [this] { ChapterLBClick(); });
    connect(ui.AddressOKButton, &QPushButton::clicked, this, &TMainForm::AddressOKButtonClick);
    // textEdited is sent for the user's typing but not for setText, so an address filled in by
    // code leaves the flag alone.
    connect(ui.GoEdit, &QLineEdit::textEdited, this, [this] { AddressFromLists = false; });
    connect(ui.GoEdit, &QLineEdit::returnPressed, this, &TMainForm::GoEditDblClick);
    ui.GoEdit->installEventFilter(this);
    connect(ui.LinksCB, &QComboBox::activated, this, &TMainForm::LinksCBChange);
    connect(ui.miOpen, &QAction::triggered, this, &TMainForm::OpenButtonClick);
    connect(ui.miExit, &QAction::triggered, this, &QWidget::close);
    connect(ui.miOpenPassage, &QAction::triggered, this, [this] { ShowStudyPage(ui_->GoTab); });
    connect(ui.BooksCB, &QComboBox::activated, this, &TMainForm::BooksCBChange);
    connect(ui.HistoryLB, &QListWidget::itemClicked, this, [this] { HistoryLBClick(); });
    connect(ui.BibleTabs, &QTabBar::currentChanged, this, &TMainForm::BibleTabsChange);
    connect(ui.ActNewWindow, &QAction::triggered, this, &TMainForm::ActNewWindowExecute);
    connect(ui.ActCloseWindow, &QAction::triggered, this, &TMainForm::ActCloseWindowExecute);
    connect(ui.tab_menu, &QMenu::aboutToShow, this,
            [this] { ui_->Close1->setEnabled(ui_->BibleTabs->count() > 1); });
    auto showCopyright = [this] {
        const THtmlStyle style = PaneLayout->ReferenceStyle();
        ShowCopyright(this, MainBook, ui_->TitleLabel->toolTip(),
                      LanguageText(InterfaceLanguage.Translate("FileNotFound")),
                      LanguageText(InterfaceLanguage.Translate("GoingOnline")), &style);
    };
    connect(ui.TitleLabel, &TClickableLabel::clicked, this, showCopyright);
    connect(ui.CopyrightButton, &QAction::triggered, this, showCopyright);
    connect(ui.miA, &QAction::triggered, ui.MainToolbar, &QToolBar::setVisible);
    // isHidden tells whether the toolbar itself was hidden. isVisible would also be false while
    // the whole window is hidden, and the menu item would lose its check mark.
    connect(ui.MainToolbar, &QToolBar::visibilityChanged, this,
            [this] { ui_->miA->setChecked(!ui_->MainToolbar->isHidden()); });
    connect(ui.SoundButton, &QAction::triggered, this, &TMainForm::SoundButtonClick);
}

// Installed on the application, this sees the events of other windows too, so a key released in a
// dialog also schedules a save. Moves and resizes count for the main window alone. Returning true
// for the double click ends its handling, which keeps the second filter on GoEdit from opening the
// address twice.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease ||
        (watched == this && (type == QEvent::Resize || type == QEvent::Move)))
        ScheduleSave();
    if (watched == ui_->GoEdit && event->type() == QEvent::MouseButtonDblClick) {
        GoEditDblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ShowStudyPage(QWidget* page) {
    PaneLayout->ShowMainPages();
    ui_->MainPages->setCurrentWidget(page);
}

// Shows the current page again, for instance in a new style, without adding to the history. The
// scroll position is read first because running the command loads the page anew.
void TMainForm::RedrawPage() {
    emit StudyHost->StylesChanged();
    if (ComparisonPane->Active()) {
        ComparisonPane->ShowComparison();
        return;
    }
    // Paging and the tabs move the page without selecting a history entry:
    // the page is shown by the command that made it.
    if (PageCommand.empty())
        return;
    const int position = ui_->Browser->Position();
    RunWithoutHistory(PageCommand);
    ui_->Browser->SetPosition(position);
}

void TMainForm::MinimizeWindow() {
    ExplainMinimising();
    // As the hot key does: into the tray when asked, and a maximised window too.
    if (Tray)
        Tray->Minimise();
    else
        showMinimized();
}

// Repeats the command of the current tab, where RedrawPage repeats the one that made the page. The
// range is tested before TabInfos is read, so a CurrentTab of -1 or an empty slot changes nothing.
void TMainForm::RedrawChapter() {
    if (CurrentTab >= 0 && CurrentTab < TTabTable::SlotCount && !TabInfos[CurrentTab].IsEmpty()) {
        const int position = ui_->Browser->Position();
        RunWithoutHistory(TabInfos[CurrentTab].GetCommand());
        ui_->Browser->SetPosition(position);
    }
}

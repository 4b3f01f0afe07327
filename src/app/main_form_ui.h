#pragma once

// The widgets of the main window TMainForm, built in code: one member per
// component, each object named after its member, because language files address
// components by that name (MainForm.<name>.Caption / .Hint / .Items). A name is
// written only in its member: MAKE gives the object the member's name, and
// Components() reads the names back from the form's object tree. The texts
// are the Russian design texts; the interface language replaces them.
//
// What setupUi wires beyond building, as the form's design does:
// - menu items that stand for an action (miNewWindow, miCloseWindow, Close1,
//   miSearchWindowVisible, miSearchWindow) run that action when chosen and
//   follow its caption, check mark, enabled state and shortcut;
// - the actions ActNewWindow, ActCloseWindow and ActSearchWindow belong to the
//   window, so their shortcuts work anywhere in it;
// - context menus open on a right click: BrowserPopupMenu on Browser, tab_menu
//   on BibleTabs, HistoryPopupMenu on HistoryLB, BookmarksPopupMenu on
//   BookmarksLB, RefPopupMenu on every reference pane. The menu's
//   "popupComponent" property names the widget it was opened on (set before the
//   menu's aboutToShow), and "popupPosition" holds the click in that widget's
//   viewport coordinates;
// - the shortcuts of context-menu items act while their widget has the focus;
// - widgets in toolbars sit in a holder, so LinksCB, SearchEdit and
//   SearchInWindowPanel can be shown and hidden like any other widget.
// Splitter1 holds MainPanel, MainPages and the hidden PreviewBox; the study
// pane's width is set with Splitter1->setSizes, not by resizing MainPages.
// The window's handlers connect to the members; nothing else is connected.

#include <QList>
#include <QString>

#include <utility>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QMenuBar;
class QObject;
class QPushButton;
class QScrollArea;
class QSplitter;
class QSystemTrayIcon;
class QTabBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QWidget;
class TClickableLabel;
class THtmlView;
class TRadioGroup;

struct TMainFormUi {
    // Menu bar.
    QMenuBar* MenuToolbar = nullptr;

    QMenu* miFile = nullptr;
    QAction* miOpen = nullptr;         // Ctrl+F12
    QAction* miSave = nullptr;         // F12
    QAction* miPrint = nullptr;        // F11
    QAction* miPrintPreview = nullptr; // Ctrl+F11
    QAction* miNewWindow = nullptr;    // runs ActNewWindow
    QAction* miCloseWindow = nullptr;  // runs ActCloseWindow
    QAction* miAddM = nullptr;
    QAction* miExit = nullptr; // Alt+F4

    QMenu* miEdit = nullptr;
    QAction* miCopy = nullptr;        // Ctrl+F5
    QAction* miCopyOptions = nullptr; // Shift+F5
    QAction* miSearch = nullptr;      // F3
    QAction* miQuickSearch = nullptr; // Ctrl+F3

    QMenu* miView = nullptr;
    QAction* miMainpanel = nullptr;
    QAction* miToggle = nullptr;              // Ctrl+F1
    QAction* miA = nullptr;                   // checkable: MainToolbar shown
    QAction* miSearchWindowVisible = nullptr; // runs ActSearchWindow
    QAction* miZam = nullptr;
    QMenu* miFonts = nullptr;
    QAction* miFontConfig = nullptr;
    QAction* miRefFontConfig = nullptr;
    QAction* miDialogFontConfig = nullptr;
    QMenu* miColors = nullptr;
    QAction* miBGConfig = nullptr;
    QAction* miHrefConfig = nullptr;
    QAction* miFoundTextConfig = nullptr;
    QAction* miMarkedVerseConfig = nullptr;
    QAction* miNightScheme = nullptr;
    QMenu* miLanguage = nullptr; // one item per language file, added at start-up

    QMenu* miOperations = nullptr;
    QAction* miOpenPassage = nullptr;
    QAction* miQuickNav = nullptr; // Ctrl+F2
    QAction* miDic = nullptr;      // F4
    QAction* miStrong = nullptr;   // F5, checkable
    QAction* miComments = nullptr; // F6
    QAction* miXref = nullptr;     // F7
    QAction* miParal = nullptr;
    QAction* miNotepad = nullptr;
    QAction* miOptions = nullptr; // F10

    QMenu* miFavorites = nullptr;
    QAction* miHotKey = nullptr; // F9
    QAction* miHot1 = nullptr;   // Ctrl+1 ... Ctrl+9, Ctrl+0
    QAction* miHot2 = nullptr;
    QAction* miHot3 = nullptr;
    QAction* miHot4 = nullptr;
    QAction* miHot5 = nullptr;
    QAction* miHot6 = nullptr;
    QAction* miHot7 = nullptr;
    QAction* miHot8 = nullptr;
    QAction* miHot9 = nullptr;
    QAction* miHot0 = nullptr;

    QMenu* miHelpMenu = nullptr;
    QAction* miHelp = nullptr; // F1
    QAction* miSiteB = nullptr;
    QMenu* miSites = nullptr;
    QAction* mi1 = nullptr;
    QAction* mi2 = nullptr;
    QAction* mi3 = nullptr;
    QAction* mi4 = nullptr;
    QAction* mi5 = nullptr;
    QAction* miSiteMission = nullptr;
    QAction* miAboutMission = nullptr;
    QAction* miAboutText = nullptr;
    QAction* miAbout = nullptr;

    // Actions of the window.
    QAction* ActNewWindow = nullptr;
    QAction* ActCloseWindow = nullptr;
    QAction* ActSearchWindow = nullptr; // Ctrl+F, checkable: SearchToolbar shown

    // The operations toolbar.
    QToolBar* MainToolbar = nullptr;
    QAction* BackButton = nullptr;
    QAction* ForwardButton = nullptr;
    QAction* PrevChapterButton = nullptr;
    QAction* NextChapterButton = nullptr;
    QAction* ToggleButton = nullptr;
    QAction* CopyButton = nullptr;
    QAction* PrintButton = nullptr;
    QAction* PreviewButton = nullptr;
    QAction* StrongNumbersButton = nullptr;
    QAction* MemosButton = nullptr;
    QAction* SoundButton = nullptr;
    QAction* CopyrightButton = nullptr;
    QComboBox* LinksCB = nullptr;

    // The search bar of the reading pane (hidden at start).
    QToolBar* SearchToolbar = nullptr;
    QLabel* SearchInWindowPanel = nullptr;
    QAction* TBSearchBackward = nullptr;
    QLineEdit* SearchEdit = nullptr;
    QAction* TBSearchForward = nullptr;

    // Central area: the reading panel and the study pane side by side.
    QSplitter* Splitter1 = nullptr;

    QWidget* MainPanel = nullptr;
    THtmlView* Browser = nullptr;
    QWidget* ComplexLinksPanel = nullptr; // the information line under the reading pane
    TClickableLabel* TitleLabel = nullptr;
    QTabBar* BibleTabs = nullptr; // tabs drawn at the bottom
    QMenu* tab_menu = nullptr;
    QAction* Close1 = nullptr; // runs ActCloseWindow
    QTextEdit* TRE = nullptr;  // hidden; produces rich text for the clipboard

    QMenu* BrowserPopupMenu = nullptr;
    QAction* miCopySelection = nullptr; // Ctrl+C
    QAction* miCopyVerse = nullptr;
    QAction* miCopyPassage = nullptr;
    QAction* miAddBookmark = nullptr;
    QAction* miAddMemo = nullptr;
    QAction* miMemosToggle = nullptr; // Ctrl+M, checkable
    QAction* miCompare = nullptr;
    QAction* miSearchWord = nullptr;
    QAction* miSearchWindow = nullptr; // runs ActSearchWindow

    QMenu* RefPopupMenu = nullptr;
    QAction* miRefCopy = nullptr;
    QAction* miRefPrint = nullptr;

    QTabWidget* MainPages = nullptr;

    QWidget* GoTab = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* BooksCB = nullptr;
    QListWidget* BookLB = nullptr;
    QListWidget* ChapterLB = nullptr;
    QLineEdit* GoEdit = nullptr;
    QPushButton* AddressOKButton = nullptr;
    QTabWidget* HistoryBookmarkPages = nullptr;
    QWidget* HistoryTab = nullptr;
    QListWidget* HistoryLB = nullptr;
    QWidget* BookmarksTab = nullptr;
    QListWidget* BookmarksLB = nullptr;
    QLabel* BookmarkLabel = nullptr;
    QWidget* AbridgTab = nullptr;
    THtmlView* AbridgBrowser = nullptr;
    QMenu* HistoryPopupMenu = nullptr;
    QAction* miDeleteHistoryItem = nullptr; // Del
    QAction* miClearHistory = nullptr;      // Shift+Del
    QMenu* BookmarksPopupMenu = nullptr;
    QAction* miEditBookmark = nullptr;       // hidden
    QAction* miDeleteBookmark = nullptr;     // Del
    QAction* miDeleteAllBookmarks = nullptr; // Shift+Del

    QWidget* DicTab = nullptr;
    QComboBox* DicFilterCB = nullptr;
    QLineEdit* DicEdit = nullptr;
    QListWidget* DicLB = nullptr;
    QLabel* DicFoundSeveral = nullptr;
    QComboBox* DicCB = nullptr;
    THtmlView* DicBrowser = nullptr;

    QWidget* SearchTab = nullptr;
    TRadioGroup* RGSearchIn = nullptr;
    QComboBox* SearchCB = nullptr; // editable
    QPushButton* FindButton = nullptr;
    QComboBox* CBList = nullptr;
    QComboBox* CBQty = nullptr;
    QPushButton* SearchOptionsButton = nullptr;
    QFrame* SearchOptionsPanel = nullptr; // hidden at start
    QCheckBox* CBAll = nullptr;
    QCheckBox* CBPhrase = nullptr;
    QCheckBox* CBExactPhrase = nullptr;
    QCheckBox* CBParts = nullptr;
    QCheckBox* CBCase = nullptr;
    QCheckBox* CBAccents = nullptr; // letters match without accents and vowel points
    QCheckBox* CBCutResults = nullptr;
    QLabel* SearchLabel = nullptr;
    THtmlView* SearchBrowser = nullptr;

    QWidget* StrongTab = nullptr;
    QLineEdit* StrongEdit = nullptr;
    QPushButton* SearchStrongButton = nullptr;
    QListWidget* StrongLB = nullptr;
    QLabel* DictChapterLabel = nullptr;
    THtmlView* StrongBrowser = nullptr;

    QWidget* CommentsTab = nullptr;
    QWidget* Panel4 = nullptr;
    QComboBox* CommentsCB = nullptr;
    THtmlView* CommentsBrowser = nullptr;

    QWidget* XRefTab = nullptr;
    THtmlView* XRefBrowser = nullptr;

    QWidget* MemoTab = nullptr;
    QLabel* MemoLabel = nullptr;
    QTextEdit* TREMemo = nullptr;
    QToolBar* MemosToolBar = nullptr;
    QAction* TBMemoOpen = nullptr;
    QAction* TBMemoSave = nullptr;
    QAction* TBMemoPrint = nullptr;
    QAction* TBMemoFont = nullptr;
    QAction* TBMemoBold = nullptr;
    QAction* TBMemoItalic = nullptr;
    QAction* TBMemoUnderline = nullptr;
    QAction* TBMemoPainter = nullptr;

    // The print preview, shown in place of the reading panel (hidden at start):
    // its buttons over the scroll box of the page.
    QWidget* PreviewPanel = nullptr;
    QWidget* PreviewBar = nullptr;
    QPushButton* PreviewCloseButton = nullptr;
    QPushButton* PreviewPrintButton = nullptr;
    QPushButton* PreviewPrevPageButton = nullptr;
    QLabel* PreviewPageLabel = nullptr;
    QPushButton* PreviewNextPageButton = nullptr;
    QPushButton* PreviewZoomOutButton = nullptr;
    QPushButton* PreviewZoomInButton = nullptr;
    QPushButton* PreviewFitPageButton = nullptr;
    QPushButton* PreviewFitWidthButton = nullptr;
    QScrollArea* PreviewBox = nullptr;
    QWidget* ContainPanel = nullptr;
    QFrame* PagePanel = nullptr;
    QWidget* PB1 = nullptr; // paints the page

    QSystemTrayIcon* TrayIcon = nullptr;

    // Builds the window's widgets into `form` (named "MainForm").
    void setupUi(QMainWindow* form);

    // Every named object of the form as (name, object), found in its object
    // tree; each member is there under its own name.
    QList<std::pair<QString, QObject*>> Components() const;

private:
    // The window's parts, built in this order by setupUi.
    void BuildWindowActions(QMainWindow* form);
    void BuildFileMenu(QMainWindow* form);
    void BuildEditMenu(QMainWindow* form);
    void BuildViewMenu(QMainWindow* form);
    void BuildOperationsMenu(QMainWindow* form);
    void BuildFavoritesMenu(QMainWindow* form);
    void BuildHelpMenu(QMainWindow* form);
    void BuildMainToolbar(QMainWindow* form);
    void BuildSearchToolbar(QMainWindow* form);
    void BuildReadingPanel(QMainWindow* form);
    void BuildReadingMenus(QMainWindow* form);
    void BuildGoPage();
    void BuildHistoryPages();
    void BuildLeftPanelMenus(QMainWindow* form);
    void BuildDictionaryPage();
    void BuildSearchPage();
    void BuildSearchOptions();
    void BuildStrongPage();
    void BuildCommentsPage();
    void BuildXRefPage();
    void BuildMemoPage(QMainWindow* form);
    void BuildMemoToolbar(QMainWindow* form);
    void BuildStudyTabs();
    void BuildReferenceMenu(QMainWindow* form);
    void BuildPreview();
    void BuildPreviewBar();
    void BuildPreviewBox();
    void SizeSplitter(QMainWindow* form);
    void NameForScreenReaders();
    void DescribeForScreenReaders();
    void BuildTray(QMainWindow* form);
    void ApplyShortcuts();

    QMainWindow* Form = nullptr;
};

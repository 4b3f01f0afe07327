/*
 * Builds the widgets of the main window in code: menus, toolbars, the reading panel, the study
 * pane with its tabs, the print preview and the tray icon. The setup method runs the builders in a
 * fixed order, because they share state through member pointers: a later builder takes as its
 * parent, binds to or lays out what an earlier one made. Little behaviour is attached here, mainly
 * items that mirror an action and menus that open on a right click. The passes at the end work on
 * the finished window, giving controls their accessible names and descriptions and finding menu
 * items by object name to set their keys.
 */
#include "app/main_form_ui.h"

#include "app/key_map.h"
#include "i18n/translate_form_qt.h"
#include "platform/html_view.h"
#include "ui/accessible_tabs.h"
#include "ui/form_building.h"
#include "ui/ink_icon.h"
#include "ui/program_icon.h"
#include "ui/widgets.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// The form is the parent, so it owns the action, but the action appears nowhere until a builder
// adds it to a menu, toolbar or widget. An empty caption is passed for items that BindToAction
// fills in straight afterwards.
QAction* NewAction(QWidget* form, const QString& caption, const QString& hint = {}) {
    auto* action = new QAction(caption, form);
    // Without a hint the tooltip is left unset, and Qt then derives it from the caption, so it
    // follows a translated caption by itself.
    if (!hint.isEmpty())
        action->setToolTip(hint);
    return action;
}

// The parent gives the menu an owner but no place on the screen. The caller adds it to the menu
// bar or to another menu, or hands it to AttachPopup.
QMenu* NewMenu(QWidget* form, const QString& title) {
    return new QMenu(title, form);
}

// The desktop's icon theme is asked first; the picture of the widget style serves when the theme
// has no icon of that name, so these buttons have a picture on a desktop without a theme too.
QIcon Icon(const QWidget* form, const char* themeName, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QLatin1String(themeName), form->style()->standardIcon(fallback));
}

// For pictures without a fallback. When the theme lacks the name the icon is empty, and Qt then
// draws the tool button with its caption, so an action that uses this form needs a readable
// caption.
QIcon Icon(const char* themeName) {
    return QIcon::fromTheme(QLatin1String(themeName));
}

// A menu item that stands for an action: choosing it runs the action, and it
// shows the action's caption, check mark, enabled state and shortcut. The
// caption is taken when the action's caption changes, so a caption of the item's own
// from the language file stays through a change of the enabled state. The
// shortcut is only shown: the action itself answers the key.
void BindToAction(QAction* item, QAction* action) {
    // The caption last taken from the action. It is shared because the lambda below is copied into
    // the connection and its captures are constant, while this text has to be remembered from one
    // call to the next.
    auto caption = std::make_shared<QString>();
    auto follow = [item, action, caption] {
        // Only a caption that differs from the remembered one is passed on. For example, the item
        // takes "Новая вкладка", the language file then renames the item, and the action is
        // disabled: the action's text still equals the remembered one, so the item keeps its
        // translated name. Renaming the action itself does overwrite the item.
        if (action->text() != *caption) {
            *caption = action->text();
            item->setText(*caption);
        }
        // Checkable goes before checked, since an action that is not checkable shows no mark. A
        // new property to be mirrored belongs in this block, because it runs both at the start and
        // at later changes.
        item->setCheckable(action->isCheckable());
        item->setChecked(action->isChecked());
        item->setEnabled(action->isEnabled());
        item->setShortcut(action->shortcut());
    };
    // With the default window-wide context the item and its action would both claim the same key,
    // and Qt reports such a key as ambiguous instead of triggering either of them.
    item->setShortcutContext(Qt::WidgetShortcut);
    // The first call fills the item at once; without it the item would stay blank until the action
    // next changed.
    follow();
    // The item is the context object, so the connection ends with it. A click cannot loop: the
    // item toggles itself and triggers the action, the action toggles and reports a change, and
    // follow sets the item with setChecked, which does not emit triggered. Starting from equal
    // marks, both end equal.
    QObject::connect(action, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
}

// Opens `menu` on a right click in `widget`.
void AttachPopup(QWidget* widget, QMenu* menu) {
    // Qt emits customContextMenuRequested only under this policy; under the default one the widget
    // would handle the right click itself.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, menu,
                     [widget, menu](const QPoint& position) {
                         // For a scroll area Qt gives the position in the coordinates of its
                         // viewport, not of the outer frame, so the viewport has to do the mapping
                         // to the screen. Mapping from the frame would shift the menu by the
                         // frame's width.
                         QWidget* surface = widget;
                         if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
                             surface = area->viewport();
                         // One menu may serve several widgets, as RefPopupMenu does, so the menu
                         // carries the widget it was opened on and the point clicked. Both are set
                         // before popup, so that whatever reads them while the menu is open finds
                         // the present values and not those of the last opening.
                         menu->setProperty("popupComponent", QVariant::fromValue<QObject*>(widget));
                         menu->setProperty("popupPosition", position);
                         menu->popup(surface->mapToGlobal(position));
                     });
}

// Context-menu items whose shortcuts act while `widget` has the focus.
void AddWidgetShortcuts(QWidget* widget, const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        // The default context is the whole window. Narrowed to the widget and its children, a key
        // can mean one thing in the history list and another in the bookmark list without the two
        // being ambiguous.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Being in a popup menu is not enough for the key to act on the widget: the action must
        // belong to the widget whose focus its context looks at.
        widget->addAction(action);
    }
}

// A toolbar shows and hides its widgets through their toolbar actions; in a
// holder of their own they can be shown and hidden directly.
QWidget* InHolder(QWidget* widget) {
    // Made without a parent, because the toolbar takes it over in addWidget. The layout in turn
    // makes the holder the parent of the widget, which is why LinksCB and SearchEdit are created
    // without one.
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(widget);
    // The toolbar sees only the holder, so the holder repeats the widget's wish to grow or stay
    // small. It is copied once: a size policy has to be set on the widget before it is passed in,
    // as BuildSearchToolbar does for SearchEdit.
    holder->setSizePolicy(widget->sizePolicy());
    return holder;
}

// The pictures on the tabs of the study pane and of the notes editor, in the
// colour of the text, so that the pane looks the same whatever icon theme the
// desktop has.
QIcon PaneIcon(const char* name, const QColor& ink) {
    // The name is a bare file name without folder or extension: "notes" becomes
    // ":/icons/panes/notes.svg". A new picture must be in the program's resources under that path.
    return InkIcon(QStringLiteral(":/icons/panes/%1.svg").arg(QLatin1String(name)), ink);
}

// A button of the print preview's bar; it takes no focus, so the preview's
// keys stay with the preview.
QPushButton* PreviewBarButton(QWidget* bar, const QString& caption, const QString& hint) {
    auto* button = new QPushButton(caption, bar);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Passes the same two figures for the study pages and for the pages under the passage choice, so
// they are changed together here. The layout comes back already installed on the page:
// BuildXRefPage adds one widget through it and drops the pointer.
QVBoxLayout* PageLayout(QWidget* page) {
    return ::PageLayout(page, 4, 4);
}

} // namespace

// The order of the calls is a rule, since the members are plain pointers and a builder run too
// early would use one that is not set yet. Window actions precede the menus bound to them, the
// reading panel creates the splitter that holds the study pane and the preview, the study tabs
// need all their pages, and the shared reference menu needs the panes it is attached to. The
// passes over finished widgets come last.
void TMainFormUi::setupUi(QMainWindow* form) {
    // Components walks the window from this pointer, so it has to be set before ApplyShortcuts
    // runs at the end.
    Form = form;
    form->setObjectName(QStringLiteral("MainForm"));
    form->setWindowTitle(QStringLiteral("Лекторикс"));
    form->setWindowIcon(ProgramIcon());
    // This has to come before SizeSplitter, which shares out the window's width at that moment:
    // 1024 here.
    form->resize(1024, 720);

    // The menus and the toolbars.
    BuildWindowActions(form);
    // Also creates the menu bar itself, which the loop after the menu builders fills.
    BuildFileMenu(form);
    BuildEditMenu(form);
    BuildViewMenu(form);
    BuildOperationsMenu(form);
    BuildFavoritesMenu(form);
    BuildHelpMenu(form);
    // The order of this list is the order of the menus in the bar. The menus are added after they
    // are built, so the builders do not depend on one another for their place.
    for (QMenu* menu : {miFile, miEdit, miView, miOperations, miFavorites, miHelpMenu})
        MenuToolbar->addMenu(menu);
    // The operations toolbar goes first: the search toolbar starts a new row in the same area and
    // so lands under it.
    BuildMainToolbar(form);
    BuildSearchToolbar(form);

    // The reading panel, the left panel and the study pages beside it.
    BuildReadingPanel(form);
    BuildReadingMenus(form);
    BuildGoPage();
    BuildLeftPanelMenus(form);
    BuildDictionaryPage();
    BuildSearchPage();
    BuildStrongPage();
    BuildCommentsPage();
    BuildXRefPage();
    BuildMemoPage(form);
    BuildStudyTabs();
    BuildReferenceMenu(form);
    BuildPreview();
    // Comes after the study tabs have been added, because the width is worked out from the tab
    // bar's size.
    SizeSplitter(form);

    NameForScreenReaders();
    DescribeForScreenReaders();
    BuildTray(form);
    // Keys are set after the menus exist, as they are looked up by object name. Items bound to an
    // action need no pass of their own: the action's change signal carries its new key to them.
    ApplyShortcuts();
}

// The three actions behind menu items that exist more than once or next to other controls.
// ActSearchWindow, for instance, is shown by miSearchWindowVisible in the View menu and by
// miSearchWindow in the text's popup menu, and both marks follow it.
void TMainFormUi::BuildWindowActions(QMainWindow* form) {
    // Actions of the window.
    MAKE(ActNewWindow, NewAction(form, QStringLiteral("Новая вкладка")));
    MAKE(ActCloseWindow, NewAction(form, QStringLiteral("Закрыть вкладку")));
    MAKE(ActSearchWindow, NewAction(form, QStringLiteral("Поиск в окне")));
    // Set before any item is bound, though a later change would reach the items too, since
    // BindToAction copies this property at each change.
    ActSearchWindow->setCheckable(true);
    // Adding the actions to the window itself lets their keys work without a menu being open. The
    // bound menu items merely display those keys.
    form->addActions({ActNewWindow, ActCloseWindow, ActSearchWindow});
}

// Builds the bar along with its first menu. The bar stays empty here; setupUi adds the menus once
// they are all made.
void TMainFormUi::BuildFileMenu(QMainWindow* form) {
    // Menu bar.
    MAKE(MenuToolbar, new QMenuBar(form));
    form->setMenuBar(MenuToolbar);

    MAKE(miFile, NewMenu(form, QStringLiteral("&Файл")));
    MAKE(miOpen, NewAction(form, QStringLiteral("Открыть...")));
    MAKE(miSave, NewAction(form, QStringLiteral("Сохранить как...")));
    MAKE(miPrint, NewAction(form, QStringLiteral("Печать")));
    MAKE(miPrintPreview, NewAction(form, QStringLiteral("Предварительный просмотр")));
    // The captions are empty because the binding below takes them from ActNewWindow and
    // ActCloseWindow. Without the binding these would be blank lines in the menu.
    MAKE(miNewWindow, NewAction(form, {}));
    MAKE(miCloseWindow, NewAction(form, {}));
    MAKE(miAddM, NewAction(form, QStringLiteral("Установить/удалить модули")));
    MAKE(miExit, NewAction(form, QStringLiteral("Выход")));
    BindToAction(miNewWindow, ActNewWindow);
    BindToAction(miCloseWindow, ActCloseWindow);
    miFile->addActions({miOpen, miSave});
    miFile->addSeparator();
    miFile->addActions({miPrint, miPrintPreview});
    miFile->addSeparator();
    miFile->addActions({miNewWindow, miCloseWindow});
    miFile->addSeparator();
    miFile->addAction(miAddM);
    miFile->addSeparator();
    miFile->addAction(miExit);
}

void TMainFormUi::BuildEditMenu(QMainWindow* form) {
    MAKE(miEdit, NewMenu(form, QStringLiteral("П&равка")));
    // Other texts are made from this caption: TranslateCommandHints copies it to miCopySelection
    // and joins it with this item's key for the hint of CopyButton. A changed wording therefore
    // shows in three places.
    MAKE(miCopy, NewAction(form, QStringLiteral("Копировать выделенный текст")));
    MAKE(miCopyOptions, NewAction(form, QStringLiteral("Параметры копирования...")));
    MAKE(miSearch, NewAction(form, QStringLiteral("Поиск...")));
    MAKE(miQuickSearch, NewAction(form, QStringLiteral("Быстрый поиск...")));
    miEdit->addActions({miCopy, miCopyOptions});
    miEdit->addSeparator();
    miEdit->addActions({miSearch, miQuickSearch});
}

void TMainFormUi::BuildViewMenu(QMainWindow* form) {
    MAKE(miView, NewMenu(form, QStringLiteral("&Вид")));
    MAKE(miMainpanel, NewAction(form, QStringLiteral("Главная панель")));
    MAKE(miToggle, NewAction(form, QStringLiteral("Переместить главную панель на другую сторону")));
    MAKE(miA, NewAction(form, QStringLiteral("Панель операций")));
    // Checked from the start because MainToolbar starts shown. After the saved layout is applied,
    // SyncToolbarChecks sets the mark again from the toolbar itself.
    miA->setCheckable(true);
    miA->setChecked(true);
    MAKE(miSearchWindowVisible, NewAction(form, {}));
    BindToAction(miSearchWindowVisible, ActSearchWindow);
    MAKE(miZam, NewAction(form, QStringLiteral("Показывать заметки")));
    MAKE(miFonts, NewMenu(form, QStringLiteral("Шрифт")));
    MAKE(miFontConfig, NewAction(form, QStringLiteral("Шрифт главного окна")));
    MAKE(miRefFontConfig, NewAction(form, QStringLiteral("Шрифт справочников")));
    MAKE(miDialogFontConfig, NewAction(form, QStringLiteral("Шрифт диалоговых окон")));
    miFonts->addActions({miFontConfig, miRefFontConfig, miDialogFontConfig});
    MAKE(miColors, NewMenu(form, QStringLiteral("Цвет")));
    MAKE(miBGConfig, NewAction(form, QStringLiteral("Цвет фона окон")));
    MAKE(miHrefConfig, NewAction(form, QStringLiteral("Цвет гиперссылок")));
    MAKE(miFoundTextConfig, NewAction(form, QStringLiteral("Цвет найденного текста и заметок")));
    MAKE(miMarkedVerseConfig, NewAction(form, QStringLiteral("Цвет выделенного стиха")));
    miColors->addActions({miBGConfig, miHrefConfig, miFoundTextConfig, miMarkedVerseConfig});
    MAKE(miNightScheme, NewAction(form, QStringLiteral("Ночные цвета")));
    miNightScheme->setCheckable(true);
    // Left without items here: SelectStartupLanguage clears it and adds one checkable item for
    // each usable language file of the program folder.
    MAKE(miLanguage, NewMenu(form, QStringLiteral("Выбор языка")));
    miView->addActions({miMainpanel, miToggle});
    miView->addSeparator();
    miView->addActions({miA, miSearchWindowVisible, miZam});
    miView->addSeparator();
    miView->addMenu(miFonts);
    miView->addMenu(miColors);
    miView->addAction(miNightScheme);
    miView->addSeparator();
    miView->addMenu(miLanguage);
}

void TMainFormUi::BuildOperationsMenu(QMainWindow* form) {
    MAKE(miOperations, NewMenu(form, QStringLiteral("&Операции")));
    MAKE(miOpenPassage, NewAction(form, QStringLiteral("Выбор отрывка")));
    MAKE(miQuickNav, NewAction(form, QStringLiteral("Быстрое открытие отрывка")));
    MAKE(miDic, NewAction(form, QStringLiteral("Словари")));
    MAKE(miStrong, NewAction(form, QStringLiteral("Номера Стронга")));
    miStrong->setCheckable(true);
    MAKE(miComments, NewAction(form, QStringLiteral("Комментарии")));
    MAKE(miXref, NewAction(form, QStringLiteral("Параллельные места")));
    MAKE(miParal, NewAction(form, QStringLiteral("Сравнение переводов")));
    MAKE(miNotepad, NewAction(form, QStringLiteral("Встроенный редактор")));
    MAKE(miOptions, NewAction(form, QStringLiteral("Настройки")));
    miOperations->addActions({miOpenPassage, miQuickNav});
    miOperations->addSeparator();
    miOperations->addActions({miDic, miStrong, miComments, miXref, miParal});
    miOperations->addSeparator();
    miOperations->addAction(miNotepad);
    miOperations->addSeparator();
    miOperations->addAction(miOptions);
}

// The items are created in the order 1 to 9 and then 0, the same order as the array in
// LoadFavourites. The first line of the favourites file thus names the first item, and the tenth
// line goes to miHot0 at the end of the menu. Both lists must be changed together.
void TMainFormUi::BuildFavoritesMenu(QMainWindow* form) {
    MAKE(miFavorites, NewMenu(form, QStringLiteral("&Любимые модули")));
    MAKE(miHotKey, NewAction(form, QStringLiteral("Выбрать любимые модули...")));
    miFavorites->addAction(miHotKey);
    miFavorites->addSeparator();
    // Until the favourites file names their modules, the items carry their own
    // names, which name no module.
    const QList<QAction*> favorites = {
        MAKE(miHot1, new QAction(form)), MAKE(miHot2, new QAction(form)),
        MAKE(miHot3, new QAction(form)), MAKE(miHot4, new QAction(form)),
        MAKE(miHot5, new QAction(form)), MAKE(miHot6, new QAction(form)),
        MAKE(miHot7, new QAction(form)), MAKE(miHot8, new QAction(form)),
        MAKE(miHot9, new QAction(form)), MAKE(miHot0, new QAction(form))};
    for (QAction* item : favorites) {
        // Reads back the object name given when the item was made. LoadFavourites returns early
        // when the favourites file cannot be read, and then these captions stay and the items
        // carry no module name as data.
        item->setText(item->objectName());
        miFavorites->addAction(item);
    }
}

void TMainFormUi::BuildHelpMenu(QMainWindow* form) {
    MAKE(miHelpMenu, NewMenu(form, QStringLiteral("&Помощь")));
    MAKE(miHelp, NewAction(form, QStringLiteral("Справка")));
    MAKE(miSiteB, NewAction(form, QStringLiteral("Сайт программы")));
    MAKE(miSites, NewMenu(form, QStringLiteral("Сайты с дополнительными модулями")));
    MAKE(mi1, NewAction(form, QStringLiteral("Переводы Библии")));
    MAKE(mi2, NewAction(form, QStringLiteral("Словари и лексиконы")));
    MAKE(mi3, NewAction(form, QStringLiteral("Комментарии")));
    MAKE(mi4, NewAction(form, QStringLiteral("Христианские книги")));
    MAKE(mi5, NewAction(form, QStringLiteral("Аудиозаписи глав")));
    miSites->addActions({mi1, mi2, mi3, mi4, mi5});
    MAKE(miSiteMission, NewAction(form, QStringLiteral("Сайт издателя")));
    MAKE(miAboutMission, NewAction(form, QStringLiteral("Об издателе")));
    MAKE(miAboutText, NewAction(form, QStringLiteral("О текстах")));
    MAKE(miAbout, NewAction(form, QStringLiteral("О программе")));
    miHelpMenu->addAction(miHelp);
    miHelpMenu->addSeparator();
    miHelpMenu->addAction(miSiteB);
    miHelpMenu->addMenu(miSites);
    miHelpMenu->addAction(miSiteMission);
    miHelpMenu->addSeparator();
    miHelpMenu->addActions({miAboutMission, miAboutText, miAbout});
}

// RestoreToolbars passes the toolbars' object names to the reading of the saved layout, so giving
// this toolbar another name would separate it from the layout users have already saved.
void TMainFormUi::BuildMainToolbar(QMainWindow* form) {
    // The operations toolbar.
    MAKE(MainToolbar, new QToolBar(QStringLiteral("Панель операций"), form));
    MainToolbar->setFloatable(true);
    MainToolbar->setMovable(true);
    MainToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    form->addToolBar(Qt::TopToolBarArea, MainToolbar);
    MAKE(BackButton,
         NewAction(form, QStringLiteral("Назад"), QStringLiteral("Назад по истории переходов")));
    BackButton->setIcon(Icon(form, "go-previous", QStyle::SP_ArrowBack));
    MAKE(ForwardButton,
         NewAction(form, QStringLiteral("Вперёд"), QStringLiteral("Вперёд по истории переходов")));
    ForwardButton->setIcon(Icon(form, "go-next", QStyle::SP_ArrowForward));
    MAKE(PrevChapterButton,
         NewAction(form, QStringLiteral("Пред. глава"), QStringLiteral("Предыдущая глава")));
    PrevChapterButton->setIcon(Icon(form, "go-up", QStyle::SP_ArrowUp));
    MAKE(NextChapterButton,
         NewAction(form, QStringLiteral("След. глава"), QStringLiteral("Следующая глава")));
    NextChapterButton->setIcon(Icon(form, "go-down", QStyle::SP_ArrowDown));
    // This hint, like those of the copy, print, preview, Strong and notes buttons, lasts until the
    // first translation. TranslateCommandHints then replaces it with the matching menu item's
    // caption and key, so a lasting change of wording belongs in the menu item.
    MAKE(ToggleButton, NewAction(form, QStringLiteral("Панель"),
                                 QStringLiteral("Показать или скрыть главную панель")));
    ToggleButton->setIcon(Icon("view-split-left-right"));
    MAKE(CopyButton, NewAction(form, QStringLiteral("Копировать"),
                               QStringLiteral("Копировать выделенный текст")));
    CopyButton->setIcon(Icon("edit-copy"));
    MAKE(PrintButton, NewAction(form, QStringLiteral("Печать"), QStringLiteral("Печать")));
    PrintButton->setIcon(Icon("document-print"));
    MAKE(PreviewButton,
         NewAction(form, QStringLiteral("Просмотр"), QStringLiteral("Предварительный просмотр")));
    PreviewButton->setIcon(Icon("document-print-preview"));
    MAKE(StrongNumbersButton,
         NewAction(form, QStringLiteral("Стронг"), QStringLiteral("Номера Стронга")));
    MAKE(MemosButton,
         NewAction(form, QStringLiteral("Заметки"), QStringLiteral("Показывать заметки к стихам")));
    MAKE(SoundButton,
         NewAction(form, QStringLiteral("Звук"), QStringLiteral("Прослушать запись главы")));
    SoundButton->setIcon(Icon(form, "audio-volume-high", QStyle::SP_MediaVolume));
    MAKE(CopyrightButton, NewAction(form, QStringLiteral("©"),
                                    QStringLiteral("Сведения о тексте и авторских правах")));
    MAKE(LinksCB, new QComboBox);
    LinksCB->setToolTip(QStringLiteral("Найденные ссылки"));
    // The box grows with its longest link, and the minimum of 16 characters keeps it from
    // shrinking to a sliver while it is empty.
    LinksCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LinksCB->setMinimumContentsLength(16);
    MainToolbar->addActions({BackButton, ForwardButton});
    MainToolbar->addSeparator();
    MainToolbar->addActions({PrevChapterButton, NextChapterButton});
    // The holder lets code show or hide LinksCB directly; the toolbar action that addWidget
    // creates would otherwise have the say over its visibility.
    MainToolbar->addWidget(InHolder(LinksCB));
    MainToolbar->addSeparator();
    MainToolbar->addAction(ToggleButton);
    MainToolbar->addSeparator();
    MainToolbar->addActions({CopyButton, PrintButton, PreviewButton});
    MainToolbar->addSeparator();
    MainToolbar->addActions({StrongNumbersButton, MemosButton, SoundButton, CopyrightButton});
}

void TMainFormUi::BuildSearchToolbar(QMainWindow* form) {
    // The search bar of the reading pane, on a row of its own.
    form->addToolBarBreak(Qt::TopToolBarArea);
    MAKE(SearchToolbar, new QToolBar(QStringLiteral("Поиск в окне"), form));
    SearchToolbar->setFloatable(true);
    SearchToolbar->setMovable(true);
    form->addToolBar(Qt::TopToolBarArea, SearchToolbar);
    MAKE(SearchInWindowPanel, new QLabel(QStringLiteral("Найти в тексте:")));
    MAKE(TBSearchBackward,
         NewAction(form, QStringLiteral("Назад"), QStringLiteral("Найти предыдущее")));
    TBSearchBackward->setIcon(Icon(form, "go-up", QStyle::SP_ArrowUp));
    MAKE(SearchEdit, new QLineEdit);
    SearchEdit->setMinimumWidth(240);
    // A line edit wants to expand by default and would take the whole row. This has to stand
    // before the call of InHolder below, which copies the policy at that moment.
    SearchEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    MAKE(TBSearchForward,
         NewAction(form, QStringLiteral("Далее"), QStringLiteral("Найти следующее")));
    TBSearchForward->setIcon(Icon(form, "go-down", QStyle::SP_ArrowDown));
    SearchToolbar->addWidget(InHolder(SearchInWindowPanel));
    SearchToolbar->addAction(TBSearchBackward);
    SearchToolbar->addWidget(InHolder(SearchEdit));
    SearchToolbar->addAction(TBSearchForward);
    // Hidden at first, in step with ActSearchWindow, which starts unchecked. RestoreToolbars may
    // show it later and then sets the mark to match.
    SearchToolbar->hide();
}

// Creates the splitter that the study pane and the preview also use as their parent. A QSplitter
// takes its children in the order they are made, so MainPanel becomes index 0, which SizeSplitter
// counts on.
void TMainFormUi::BuildReadingPanel(QMainWindow* form) {
    // Central area.
    MAKE(Splitter1, new QSplitter(Qt::Horizontal, form));
    // Dragging the handle stops at a pane's minimum width, 100 for the reading panel and the study
    // pane, instead of folding the pane away.
    Splitter1->setChildrenCollapsible(false);
    form->setCentralWidget(Splitter1);

    // The reading panel: the reading pane, the information line, the tab strip.
    MAKE(MainPanel, new QWidget(Splitter1));
    MainPanel->setMinimumWidth(100);
    auto* mainLayout = new QVBoxLayout(MainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    MAKE(Browser, new THtmlView(MainPanel));
    mainLayout->addWidget(Browser, 1);
    MAKE(ComplexLinksPanel, new QWidget(MainPanel));
    auto* infoLayout = new QHBoxLayout(ComplexLinksPanel);
    infoLayout->setContentsMargins(4, 2, 4, 2);
    MAKE(TitleLabel, new TClickableLabel(ComplexLinksPanel));
    // Titles are shown letter for letter; with automatic detection a text that looks like markup
    // would be rendered as such.
    TitleLabel->setTextFormat(Qt::PlainText);
    // A label normally asks for the width of its whole text. Ignoring that keeps a long title from
    // forcing the reading panel wider than the splitter allows it.
    TitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One line of text plus 2 pixels is kept even for an empty title, so the page above does not
    // jump when a title appears.
    TitleLabel->setMinimumHeight(TitleLabel->fontMetrics().height() + 2);
    infoLayout->addWidget(TitleLabel);
    mainLayout->addWidget(ComplexLinksPanel);
    MAKE(BibleTabs, new QTabBar(MainPanel));
    BibleTabs->setShape(QTabBar::RoundedSouth);
    // The three settings work together: tabs keep their natural width and their full captions, and
    // when they no longer fit, scroll buttons appear instead of shortened names.
    BibleTabs->setExpanding(false);
    BibleTabs->setUsesScrollButtons(true);
    BibleTabs->setElideMode(Qt::ElideNone);
    mainLayout->addWidget(BibleTabs);
    MAKE(TRE, new QTextEdit(MainPanel));
    // The editor is a child of the panel but in no layout, so if it were shown it would lie over
    // the top left corner of the reading pane.
    TRE->hide();
    // Only copies rich text; never shown, never focused.
    TRE->setFocusPolicy(Qt::NoFocus);
}

// Needs BibleTabs and Browser, so it runs after BuildReadingPanel. The caption of miCopySelection
// is provisional: TranslateCommandHints gives it the text of miCopy.
void TMainFormUi::BuildReadingMenus(QMainWindow* form) {
    MAKE(tab_menu, NewMenu(form, QStringLiteral("Вкладки")));
    MAKE(Close1, NewAction(form, {}));
    BindToAction(Close1, ActCloseWindow);
    tab_menu->addAction(Close1);
    AttachPopup(BibleTabs, tab_menu);

    MAKE(BrowserPopupMenu, NewMenu(form, QStringLiteral("Текст")));
    MAKE(miCopySelection, NewAction(form, QStringLiteral("Копировать выделенный текст")));
    MAKE(miCopyVerse, NewAction(form, QStringLiteral("Копировать стих")));
    MAKE(miCopyPassage, NewAction(form, QStringLiteral("Копировать отрывок")));
    MAKE(miAddBookmark, NewAction(form, QStringLiteral("Добавить закладку")));
    MAKE(miAddMemo, NewAction(form, QStringLiteral("Добавить заметку")));
    MAKE(miMemosToggle, NewAction(form, QStringLiteral("Показывать заметки")));
    miMemosToggle->setCheckable(true);
    MAKE(miCompare, NewAction(form, QStringLiteral("Сравнение переводов")));
    MAKE(miSearchWord, NewAction(form, QStringLiteral("Искать выделенное слово")));
    MAKE(miSearchWindow, NewAction(form, {}));
    BindToAction(miSearchWindow, ActSearchWindow);
    BrowserPopupMenu->addActions({miCopySelection, miCopyVerse, miCopyPassage});
    BrowserPopupMenu->addSeparator();
    BrowserPopupMenu->addActions({miAddBookmark, miAddMemo, miMemosToggle});
    BrowserPopupMenu->addSeparator();
    BrowserPopupMenu->addActions({miCompare, miSearchWord, miSearchWindow});
    AttachPopup(Browser, BrowserPopupMenu);
    AddWidgetShortcuts(Browser, {miCopySelection, miMemosToggle});
}

// Also creates the study pane itself, as the second child of the splitter. Its page is made
// without a parent and is taken over when BuildStudyTabs adds it as a tab; the other study pages
// are handled the same way.
void TMainFormUi::BuildGoPage() {
    // The study pane.
    MAKE(MainPages, new QTabWidget(Splitter1));
    MainPages->setMinimumWidth(100);
    MainPages->setUsesScrollButtons(true);
    MainPages->setElideMode(Qt::ElideNone);

    // Passage choice, history, bookmarks and abbreviations.
    MAKE(GoTab, new QWidget);
    auto* goLayout = PageLayout(GoTab);
    MAKE(GroupBox1, new QGroupBox(QStringLiteral("Переход"), GoTab));
    auto* addressLayout = new QGridLayout(GroupBox1);
    addressLayout->setContentsMargins(4, 4, 4, 4);
    addressLayout->setSpacing(2);
    MAKE(BooksCB, new QComboBox(GroupBox1));
    BooksCB->setToolTip(QStringLiteral("Модуль для чтения"));
    // The width comes from the minimum of 10 characters and not from the longest item, so a module
    // with a long name does not widen the whole study pane. The search and commentary boxes use
    // the same pair of settings.
    BooksCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BooksCB->setMinimumContentsLength(10);
    MAKE(BookLB, new QListWidget(GroupBox1));
    BookLB->setToolTip(QStringLiteral("Книга"));
    MAKE(ChapterLB, new QListWidget(GroupBox1));
    ChapterLB->setToolTip(QStringLiteral("Глава"));
    // The same 64 pixels as AddressOKButton below it, so the second column of the grid keeps one
    // width and the book list gets the rest.
    ChapterLB->setFixedWidth(64);
    MAKE(GoEdit, new QLineEdit(GroupBox1));
    GoEdit->setToolTip(QStringLiteral("Ссылка на отрывок, например: Ин 3:16"));
    MAKE(AddressOKButton, new QPushButton(QStringLiteral("OK"), GroupBox1));
    AddressOKButton->setToolTip(QStringLiteral("Перейти к отрывку"));
    AddressOKButton->setFixedWidth(64);
    addressLayout->addWidget(BooksCB, 0, 0, 1, 2);
    addressLayout->addWidget(BookLB, 1, 0);
    addressLayout->addWidget(ChapterLB, 1, 1);
    addressLayout->addWidget(GoEdit, 2, 0);
    addressLayout->addWidget(AddressOKButton, 2, 1);
    // Spare height goes to the row of the two lists; the module box above and the address line
    // below keep their own height.
    addressLayout->setRowStretch(1, 1);
    // Stretch 3 here against 2 for the history pages below. If 500 pixels are shared out freely,
    // about 300 go to the passage choice and 200 to the history.
    goLayout->addWidget(GroupBox1, 3);

    // Has to run between the two addWidget calls or earlier, since it creates
    // HistoryBookmarkPages, which the next line puts into the layout.
    BuildHistoryPages();
    goLayout->addWidget(HistoryBookmarkPages, 2);
}

// History, bookmarks and abbreviations, under the passage choice.
void TMainFormUi::BuildHistoryPages() {
    MAKE(HistoryBookmarkPages, new QTabWidget(GoTab));
    MAKE(HistoryTab, new QWidget);
    MAKE(HistoryLB, new QListWidget(HistoryTab));
    PageLayout(HistoryTab)->addWidget(HistoryLB);
    MAKE(BookmarksTab, new QWidget);
    auto* bookmarksLayout = PageLayout(BookmarksTab);
    MAKE(BookmarksLB, new QListWidget(BookmarksTab));
    MAKE(BookmarkLabel, new QLabel(BookmarksTab));
    BookmarkLabel->setTextFormat(Qt::PlainText);
    BookmarkLabel->setWordWrap(true);
    BookmarkLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    BookmarkLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    BookmarkLabel->setFrameShape(QFrame::StyledPanel);
    // Room for three lines is kept even when the note is short or empty, so the list above does
    // not change its height with each selection. With a line spacing of 16 pixels that is 48.
    BookmarkLabel->setMinimumHeight(3 * BookmarkLabel->fontMetrics().lineSpacing());
    bookmarksLayout->addWidget(BookmarksLB, 1);
    bookmarksLayout->addWidget(BookmarkLabel);
    MAKE(AbridgTab, new QWidget);
    MAKE(AbridgBrowser, new THtmlView(AbridgTab));
    PageLayout(AbridgTab)->addWidget(AbridgBrowser);
    HistoryBookmarkPages->addTab(HistoryTab, QStringLiteral("История"));
    HistoryBookmarkPages->addTab(BookmarksTab, QStringLiteral("Закладки"));
    HistoryBookmarkPages->addTab(AbridgTab, QStringLiteral("Сокращения"));
}

// Works on the lists that BuildHistoryPages made. For each list the actions go both into a popup
// menu and onto the list itself, the second so that their keys act while the list has the focus.
void TMainFormUi::BuildLeftPanelMenus(QMainWindow* form) {
    MAKE(HistoryPopupMenu, NewMenu(form, QStringLiteral("История")));
    MAKE(miDeleteHistoryItem, NewAction(form, QStringLiteral("Удалить запись")));
    MAKE(miClearHistory, NewAction(form, QStringLiteral("Очистить историю")));
    HistoryPopupMenu->addActions({miDeleteHistoryItem, miClearHistory});
    AttachPopup(HistoryLB, HistoryPopupMenu);
    AddWidgetShortcuts(HistoryLB, {miDeleteHistoryItem, miClearHistory});

    MAKE(BookmarksPopupMenu, NewMenu(form, QStringLiteral("Закладки")));
    MAKE(miEditBookmark, NewAction(form, QStringLiteral("Редактировать закладку")));
    miEditBookmark->setVisible(false);
    MAKE(miDeleteBookmark, NewAction(form, QStringLiteral("Удалить закладку")));
    MAKE(miDeleteAllBookmarks, NewAction(form, QStringLiteral("Удалить все закладки...")));
    BookmarksPopupMenu->addActions({miEditBookmark, miDeleteBookmark, miDeleteAllBookmarks});
    AttachPopup(BookmarksLB, BookmarksPopupMenu);
    AddWidgetShortcuts(BookmarksLB, {miDeleteBookmark, miDeleteAllBookmarks});
}

// The page reads from top to bottom: the filter decides which dictionaries supply the words, the
// edit and the list choose a word, DicCB tells its dictionaries apart, and the article is shown
// below. ApplyLibraryToWidgets fills the filter after modules are discovered.
void TMainFormUi::BuildDictionaryPage() {
    // Dictionaries.
    MAKE(DicTab, new QWidget);
    auto* dicLayout = PageLayout(DicTab);
    MAKE(DicFilterCB, new QComboBox(DicTab));
    DicFilterCB->setToolTip(QStringLiteral("Словари, из которых составлен список слов"));
    MAKE(DicEdit, new QLineEdit(DicTab));
    DicEdit->setToolTip(QStringLiteral("Слово для поиска в словарях"));
    MAKE(DicLB, new QListWidget(DicTab));
    MAKE(DicFoundSeveral, new QLabel(QStringLiteral("найдено в нескольких словарях:"), DicTab));
    DicFoundSeveral->setTextFormat(Qt::PlainText);
    MAKE(DicCB, new QComboBox(DicTab));
    DicCB->setToolTip(QStringLiteral("Словари, в которых найдено слово"));
    MAKE(DicBrowser, new THtmlView(DicTab));
    dicLayout->addWidget(DicFilterCB);
    dicLayout->addWidget(DicEdit);
    // The word list and the article share the spare height 2 to 3, while the boxes, the edit and
    // the label keep their natural height.
    dicLayout->addWidget(DicLB, 2);
    dicLayout->addWidget(DicFoundSeveral);
    dicLayout->addWidget(DicCB);
    dicLayout->addWidget(DicBrowser, 3);
}

void TMainFormUi::BuildSearchPage() {
    // Search.
    MAKE(SearchTab, new QWidget);
    auto* searchLayout = PageLayout(SearchTab);
    MAKE(RGSearchIn, new TRadioGroup(QStringLiteral("Искать"), SearchTab));
    RGSearchIn->setItems({QStringLiteral("В активном модуле"), QStringLiteral("В словарях")});
    RGSearchIn->setItemIndex(0);
    searchLayout->addWidget(RGSearchIn);
    auto* queryLayout = new QGridLayout;
    queryLayout->setSpacing(2);
    MAKE(SearchCB, new QComboBox(SearchTab));
    SearchCB->setEditable(true);
    // By default Qt adds the typed text to an editable box's list when Enter is pressed. With this
    // policy the list holds just what the program's own code puts there.
    SearchCB->setInsertPolicy(QComboBox::NoInsert);
    // A search may tell case: the completion offers only entries that begin
    // with the very letters typed, and Enter keeps them as typed.
    SearchCB->completer()->setCaseSensitivity(Qt::CaseSensitive);
    SearchCB->setToolTip(QStringLiteral("Слова для поиска"));
    SearchCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SearchCB->setMinimumContentsLength(8);
    MAKE(FindButton, new QPushButton(QStringLiteral("Найти"), SearchTab));
    FindButton->setDefault(true);
    MAKE(CBList, new QComboBox(SearchTab));
    CBList->setToolTip(QStringLiteral("Где искать"));
    CBList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CBList->setMinimumContentsLength(8);
    MAKE(CBQty, new QComboBox(SearchTab));
    // The last item is not a number, so code that reads the page size has to treat it apart before
    // converting the text.
    CBQty->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                     QStringLiteral("300"), QStringLiteral("*")});
    CBQty->setCurrentIndex(0);
    CBQty->setToolTip(QStringLiteral("Результатов на странице"));
    MAKE(SearchLabel, new QLabel(SearchTab));
    SearchLabel->setTextFormat(Qt::PlainText);
    SearchLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MAKE(SearchOptionsButton, new QPushButton(QStringLiteral("Больше"), SearchTab));
    SearchOptionsButton->setToolTip(QStringLiteral("Показать или скрыть параметры поиска"));
    // One width for the three controls of the right column keeps them in line. The casts are
    // needed because a braced list of different pointer types has no common type for the loop to
    // deduce.
    for (QWidget* widget : {static_cast<QWidget*>(FindButton), static_cast<QWidget*>(CBQty),
                            static_cast<QWidget*>(SearchOptionsButton)})
        widget->setFixedWidth(72);
    queryLayout->addWidget(SearchCB, 0, 0);
    queryLayout->addWidget(FindButton, 0, 1);
    queryLayout->addWidget(CBList, 1, 0);
    queryLayout->addWidget(CBQty, 1, 1);
    queryLayout->addWidget(SearchLabel, 2, 0);
    queryLayout->addWidget(SearchOptionsButton, 2, 1);
    queryLayout->setColumnStretch(0, 1);
    searchLayout->addLayout(queryLayout);
    // Creates SearchOptionsPanel, which the next line places between the query and the results.
    // When the panel is hidden, the results move up into its room.
    BuildSearchOptions();
    searchLayout->addWidget(SearchOptionsPanel);
    MAKE(SearchBrowser, new THtmlView(SearchTab));
    searchLayout->addWidget(SearchBrowser, 1);
}

// The options of the search, hidden until asked for.
void TMainFormUi::BuildSearchOptions() {
    MAKE(SearchOptionsPanel, new QFrame(SearchTab));
    SearchOptionsPanel->setFrameShape(QFrame::StyledPanel);
    auto* optionsLayout = new QVBoxLayout(SearchOptionsPanel);
    optionsLayout->setContentsMargins(4, 2, 4, 2);
    optionsLayout->setSpacing(2);
    MAKE(CBAll, new QCheckBox(QStringLiteral("любое из слов"), SearchOptionsPanel));
    MAKE(CBPhrase, new QCheckBox(QStringLiteral("соблюдать порядок слов"), SearchOptionsPanel));
    MAKE(CBExactPhrase, new QCheckBox(QStringLiteral("ищем точную фразу"), SearchOptionsPanel));
    MAKE(CBParts, new QCheckBox(QStringLiteral("ищем слова целиком"), SearchOptionsPanel));
    MAKE(CBCase, new QCheckBox(QStringLiteral("различать регистры"), SearchOptionsPanel));
    MAKE(CBAccents,
         new QCheckBox(QStringLiteral("без учёта ударений и огласовок"), SearchOptionsPanel));
    MAKE(CBCutResults, new QCheckBox(QStringLiteral("Усекать стихи"), SearchOptionsPanel));
    CBCutResults->setToolTip(QStringLiteral("Выводить только несколько первых строк стиха"));
    CBParts->setChecked(true); // whole words unless the user asks for parts of words
    // The order of this list is the order of the boxes in the panel; a box that is created but not
    // listed would be in no layout.
    for (QCheckBox* box :
         {CBAll, CBPhrase, CBExactPhrase, CBParts, CBCase, CBAccents, CBCutResults})
        optionsLayout->addWidget(box);
    // LoadSettings shows the panel again if it was open at the last close. SaveSettingsFile asks
    // isHidden and not isVisible, because a child of a page that is not in front counts as not
    // visible even when the user left it open.
    SearchOptionsPanel->hide();
}

void TMainFormUi::BuildStrongPage() {
    // Strong's lexicon.
    MAKE(StrongTab, new QWidget);
    auto* strongLayout = PageLayout(StrongTab);
    auto* numberLayout = new QHBoxLayout;
    numberLayout->setSpacing(2);
    MAKE(StrongEdit, new QLineEdit(StrongTab));
    StrongEdit->setToolTip(QStringLiteral("Номер Стронга; еврейские номера начинаются с 0"));
    MAKE(SearchStrongButton, new QPushButton(QStringLiteral("Поиск"), StrongTab));
    SearchStrongButton->setToolTip(QStringLiteral("Найти стихи с этим номером"));
    numberLayout->addWidget(StrongEdit, 1);
    numberLayout->addWidget(SearchStrongButton);
    strongLayout->addLayout(numberLayout);
    MAKE(StrongLB, new QListWidget(StrongTab));
    StrongLB->setToolTip(QStringLiteral("Просмотренные номера"));
    // At most about six lines, for example 96 pixels at a line spacing of 16, so the list of
    // numbers leaves the height to the article, which has the stretch.
    StrongLB->setMaximumHeight(6 * StrongLB->fontMetrics().lineSpacing());
    strongLayout->addWidget(StrongLB);
    MAKE(DictChapterLabel, new QLabel(QStringLiteral("Словарная статья:"), StrongTab));
    strongLayout->addWidget(DictChapterLabel);
    MAKE(StrongBrowser, new THtmlView(StrongTab));
    strongLayout->addWidget(StrongBrowser, 1);
}

void TMainFormUi::BuildCommentsPage() {
    // Commentaries.
    MAKE(CommentsTab, new QWidget);
    auto* commentsLayout = PageLayout(CommentsTab);
    MAKE(Panel4, new QWidget(CommentsTab));
    auto* panel4Layout = new QHBoxLayout(Panel4);
    panel4Layout->setContentsMargins(0, 0, 0, 0);
    MAKE(CommentsCB, new QComboBox(Panel4));
    CommentsCB->setToolTip(QStringLiteral("Комментарий или перевод"));
    CommentsCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CommentsCB->setMinimumContentsLength(10);
    panel4Layout->addWidget(CommentsCB);
    commentsLayout->addWidget(Panel4);
    MAKE(CommentsBrowser, new THtmlView(CommentsTab));
    commentsLayout->addWidget(CommentsBrowser, 1);
}

void TMainFormUi::BuildXRefPage() {
    // Cross-references.
    MAKE(XRefTab, new QWidget);
    MAKE(XRefBrowser, new THtmlView(XRefTab));
    PageLayout(XRefTab)->addWidget(XRefBrowser);
}

// The page's toolbar is laid out like any other widget, under the text, instead of being given to
// the window. BuildMemoToolbar uses MemoTab as its parent and must run before the last addWidget.
void TMainFormUi::BuildMemoPage(QMainWindow* form) {
    // Personal notes.
    MAKE(MemoTab, new QWidget);
    auto* memoLayout = PageLayout(MemoTab);
    MAKE(MemoLabel, new QLabel(QStringLiteral("...."), MemoTab));
    MemoLabel->setTextFormat(Qt::PlainText);
    MemoLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MAKE(TREMemo, new QTextEdit(MemoTab));
    QFont memoFont(QStringLiteral("Times New Roman"));
    // A size in pixels does not change with the screen's dots per inch, as a size in points would.
    memoFont.setPixelSize(16);
    TREMemo->setFont(memoFont);
    // With the bar always there the lines keep their width; otherwise the text would be wrapped
    // anew as soon as a note outgrew the page.
    TREMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BuildMemoToolbar(form);
    memoLayout->addWidget(MemoLabel);
    memoLayout->addWidget(TREMemo, 1);
    memoLayout->addWidget(MemosToolBar);
}

// The notes editor's own toolbar, under its text.
void TMainFormUi::BuildMemoToolbar(QMainWindow* form) {
    MAKE(MemosToolBar, new QToolBar(QStringLiteral("Редактор"), MemoTab));
    MemosToolBar->setFloatable(false);
    MemosToolBar->setMovable(false);
    MemosToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The colour of window text, used for the built-in pictures of the print, font and colour
    // buttons when the icon theme has none. The open and save buttons fall back on pictures of the
    // widget style instead.
    const QColor memoInk = MemosToolBar->palette().color(QPalette::WindowText);
    MAKE(TBMemoOpen,
         NewAction(form, QStringLiteral("Открыть"), QStringLiteral("Открыть файл заметок")));
    TBMemoOpen->setIcon(Icon(form, "document-open", QStyle::SP_DialogOpenButton));
    MAKE(TBMemoSave,
         NewAction(form, QStringLiteral("Сохранить"), QStringLiteral("Сохранить заметки в файл")));
    TBMemoSave->setIcon(Icon(form, "document-save", QStyle::SP_DialogSaveButton));
    MAKE(TBMemoPrint,
         NewAction(form, QStringLiteral("Печать"), QStringLiteral("Напечатать заметки")));
    TBMemoPrint->setIcon(
        QIcon::fromTheme(QStringLiteral("document-print"), PaneIcon("print", memoInk)));
    MAKE(TBMemoFont,
         NewAction(form, QStringLiteral("Шрифт"), QStringLiteral("Шрифт выделенного текста")));
    TBMemoFont->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-font"),
                                         PaneIcon("font", memoInk)));
    MAKE(TBMemoBold, NewAction(form, QStringLiteral("Ж"), QStringLiteral("Полужирный")));
    TBMemoBold->setIcon(Icon("format-text-bold"));
    MAKE(TBMemoItalic, NewAction(form, QStringLiteral("К"), QStringLiteral("Курсив")));
    TBMemoItalic->setIcon(Icon("format-text-italic"));
    MAKE(TBMemoUnderline, NewAction(form, QStringLiteral("Ч"), QStringLiteral("Подчёркнутый")));
    TBMemoUnderline->setIcon(Icon("format-text-underline"));
    MAKE(TBMemoPainter,
         NewAction(form, QStringLiteral("Цвет"), QStringLiteral("Цвет выделенного текста")));
    TBMemoPainter->setIcon(QIcon::fromTheme(QStringLiteral("format-text-color"),
                                            PaneIcon("colour", memoInk)));
    // The bold, italic and underline buttons have no fallback picture, so without a theme icon Qt
    // shows their letter, and the letter is then drawn in the style it applies. One font is reused
    // for the three; each flag is cleared before the next is set, or the italic letter would be
    // bold as well.
    QFont styleFont = MemosToolBar->font();
    styleFont.setBold(true);
    TBMemoBold->setFont(styleFont);
    styleFont.setBold(false);
    styleFont.setItalic(true);
    TBMemoItalic->setFont(styleFont);
    styleFont.setItalic(false);
    styleFont.setUnderline(true);
    TBMemoUnderline->setFont(styleFont);
    MemosToolBar->addActions({TBMemoOpen, TBMemoSave, TBMemoPrint});
    MemosToolBar->addSeparator();
    MemosToolBar->addActions(
        {TBMemoFont, TBMemoBold, TBMemoItalic, TBMemoUnderline, TBMemoPainter});
}

void TMainFormUi::BuildStudyTabs() {
    // The tabs show pictures only; their hints name the pages.
    const struct {
        // A page built earlier; addTab makes the tab widget its owner.
        QWidget* page;
        // The bare name that PaneIcon turns into a resource path.
        const char* picture;
        // Shown as the tab's tooltip. It is UTF-16 because the loop converts it with fromUtf16.
        const char16_t* hint;
    } pages[] = {
        {GoTab, "passage", u"Выбор книги для просмотра"},
        {DicTab, "dictionary", u"Словари"},
        {SearchTab, "search", u"Поиск"},
        {StrongTab, "strong", u"Номера стронга"},
        {CommentsTab, "comments", u"Комментарии к тексту Библии"},
        {XRefTab, "cross_references", u"Параллельные места"},
        {MemoTab, "notes", u"Личные заметки"},
    };
    const QColor ink = MainPages->palette().color(QPalette::WindowText);
    MainPages->setIconSize(QSize(16, 16));
    for (const auto& page : pages) {
        // The tab gets an empty text, so its page is told by the picture and the tooltip alone.
        // The order of the table is the order of the tabs.
        const int index = MainPages->addTab(page.page, PaneIcon(page.picture, ink), QString());
        MainPages->setTabToolTip(index, QString::fromUtf16(page.hint));
    }
    NameTabsByPage(MainPages->tabBar());
    // Names the start page outright, so it stays the passage choice even if the table above is put
    // in another order.
    MainPages->setCurrentWidget(GoTab);
}

// One menu serves six panes. Its commands can tell which pane was clicked from the popupComponent
// property that AttachPopup sets at each opening. The reading pane is not in the list, as it has a
// menu of its own.
void TMainFormUi::BuildReferenceMenu(QMainWindow* form) {
    MAKE(RefPopupMenu, NewMenu(form, QStringLiteral("Справочник")));
    MAKE(miRefCopy, NewAction(form, QStringLiteral("Копировать")));
    MAKE(miRefPrint, NewAction(form, QStringLiteral("Печатать")));
    RefPopupMenu->addActions({miRefCopy, miRefPrint});
    for (THtmlView* pane :
         {DicBrowser, StrongBrowser, SearchBrowser, CommentsBrowser, XRefBrowser, AbridgBrowser})
        AttachPopup(pane, RefPopupMenu);
}

void TMainFormUi::BuildPreview() {
    // The print preview: a row of buttons over a page on a dark background in
    // a scroll box. The buttons take no focus: the preview's keys stay with it.
    MAKE(PreviewPanel, new QWidget(Splitter1));
    auto* previewLayout = new QVBoxLayout(PreviewPanel);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    BuildPreviewBar();
    previewLayout->addWidget(PreviewBar);
    BuildPreviewBox();
    previewLayout->addWidget(PreviewBox, 1);
    // The preview is the third child of the splitter. Hidden, it takes no room, and the window
    // starts with the reading panel and the study pane.
    PreviewPanel->hide();
}

void TMainFormUi::BuildPreviewBar() {
    MAKE(PreviewBar, new QWidget(PreviewPanel));
    auto* barLayout = new QHBoxLayout(PreviewBar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    MAKE(PreviewCloseButton, PreviewBarButton(PreviewBar, QStringLiteral("Закрыть"),
                                              QStringLiteral("Закрыть просмотр (Esc, Ctrl+V)")));
    MAKE(PreviewPrintButton,
         PreviewBarButton(PreviewBar, QStringLiteral("Печать"), QStringLiteral("Печать (Ctrl+P)")));
    MAKE(PreviewPrevPageButton,
         PreviewBarButton(PreviewBar, QStringLiteral("Предыдущая страница"),
                          QStringLiteral("Предыдущая страница (Page Up, Ctrl+Z)")));
    MAKE(PreviewPageLabel, new QLabel(PreviewBar));
    PreviewPageLabel->setAlignment(Qt::AlignCenter);
    MAKE(PreviewNextPageButton,
         PreviewBarButton(PreviewBar, QStringLiteral("Следующая страница"),
                          QStringLiteral("Следующая страница (Page Down, Ctrl+X)")));
    MAKE(PreviewZoomOutButton,
         PreviewBarButton(PreviewBar, QStringLiteral("Уменьшить"),
                          QStringLiteral("Уменьшить (правая кнопка мыши на странице)")));
    MAKE(PreviewZoomInButton,
         PreviewBarButton(PreviewBar, QStringLiteral("Увеличить"),
                          QStringLiteral("Увеличить (левая кнопка мыши на странице)")));
    MAKE(PreviewFitPageButton, PreviewBarButton(PreviewBar, QStringLiteral("Страница целиком"),
                                                QStringLiteral("Страница целиком по высоте окна")));
    MAKE(PreviewFitWidthButton, PreviewBarButton(PreviewBar, QStringLiteral("По ширине"),
                                                 QStringLiteral("Страница по ширине окна")));
    // The buttons in the order they stand in the bar, grouped by purpose. The page label is in the
    // middle group, between the buttons for the previous and the next page.
    const std::initializer_list<std::initializer_list<QWidget*>> groups = {
        {PreviewCloseButton, PreviewPrintButton},
        {PreviewPrevPageButton, PreviewPageLabel, PreviewNextPageButton},
        {PreviewZoomOutButton, PreviewZoomInButton, PreviewFitPageButton, PreviewFitWidthButton}};
    for (const auto& group : groups) {
        // Compares the address of the group's first element with that of the first group, so no
        // gap is put before the first one. Three groups give two gaps of 12 pixels.
        if (group.begin() != groups.begin()->begin())
            barLayout->addSpacing(12);
        for (QWidget* item : group)
            barLayout->addWidget(item);
    }
    // The stretch takes the spare width at the end, which keeps the buttons together on the left.
    barLayout->addStretch(1);
}

// The page on a dark background in a scroll box.
void TMainFormUi::BuildPreviewBox() {
    MAKE(PreviewBox, new QScrollArea(PreviewPanel));
    // The panel keeps the size it is given and the box scrolls over it. If it were resizable, the
    // box would fit the panel to the window and a page larger than the window could not be
    // scrolled.
    PreviewBox->setWidgetResizable(false);
    MAKE(ContainPanel, new QWidget);
    // A plain child widget does not paint its background unless told to, so without this the dark
    // colour set below would not be seen. The same goes for the white of PagePanel.
    ContainPanel->setAutoFillBackground(true);
    QPalette containPalette = ContainPanel->palette();
    containPalette.setColor(QPalette::Window, containPalette.color(QPalette::Dark));
    ContainPanel->setPalette(containPalette);
    ContainPanel->resize(640, 860);
    MAKE(PagePanel, new QFrame(ContainPanel));
    PagePanel->setAutoFillBackground(true);
    QPalette pagePalette = PagePanel->palette();
    // White in any colour scheme, since it represents paper.
    pagePalette.setColor(QPalette::Window, Qt::white);
    PagePanel->setPalette(pagePalette);
    // Leaves 10 pixels of the dark background on each side: 10 + 620 + 10 is the panel's width of
    // 640, and 10 + 840 + 10 its height of 860. A change of one size needs a change of the other.
    PagePanel->setGeometry(10, 10, 620, 840);
    auto* pageLayout = new QVBoxLayout(PagePanel);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    MAKE(PB1, new QWidget(PagePanel));
    pageLayout->addWidget(PB1);
    PreviewBox->setWidget(ContainPanel);
    // Hidden on its own as well as with PreviewPanel, so showing the preview takes a show of both.
    PreviewBox->hide();
}

void TMainFormUi::SizeSplitter(QMainWindow* form) {
    // When the window is resized, the reading panel takes the difference and the study pane keeps
    // its width.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // The study pane's design width: room for all of its tabs.
    const int pagesWidth = qMax(300, MainPages->tabBar()->sizeHint().width() + 8);
    Splitter1->setSizes({form->width() - pagesWidth, pagesWidth});
}

void TMainFormUi::NameForScreenReaders() {
    // The names a screen reader gives the controls that show no caption of
    // their own, and the side panel's pages (their tabs show pictures only).
    const struct {
        // Must be built by the time the table is filled, as the pointer is used without a check.
        QWidget* widget;
        const char16_t* name;
    } names[] = {
        {LinksCB, u"Ссылки в тексте"},
        {SearchEdit, u"Искать на странице"},
        {MainPages, u"Боковая панель"},
        {GoTab, u"Выбор отрывка"},
        {BookLB, u"Книги"},
        {ChapterLB, u"Главы"},
        {HistoryBookmarkPages, u"История и закладки"},
        {HistoryLB, u"История"},
        {BookmarksLB, u"Закладки"},
        {AbridgBrowser, u"Сокращения"},
        {DicTab, u"Словари"},
        {DicEdit, u"Слово"},
        {DicLB, u"Слова словарей"},
        {DicCB, u"Словари со словом"},
        {DicBrowser, u"Статья словаря"},
        {SearchTab, u"Поиск"},
        {SearchCB, u"Слова для поиска"},
        {SearchBrowser, u"Результаты поиска"},
        {StrongTab, u"Номера Стронга"},
        {StrongEdit, u"Номер Стронга"},
        {StrongLB, u"Просмотренные номера"},
        {StrongBrowser, u"Статья словаря Стронга"},
        {CommentsTab, u"Комментарии"},
        {CommentsBrowser, u"Комментарий"},
        {XRefTab, u"Параллельные места"},
        {XRefBrowser, u"Параллельные места"},
        {MemoTab, u"Личные заметки"},
        {TREMemo, u"Заметка"},
        {PreviewBox, u"Предварительный просмотр"},
    };
    for (const auto& [widget, name] : names) {
        widget->setAccessibleName(QString::fromUtf16(name));
        // In an editable box the focus is in the inner line edit, so a name on the box alone would
        // not be read while typing. This applies to SearchCB; the other boxes in the table have no
        // line edit.
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
            combo->lineEdit()->setAccessibleName(widget->accessibleName());
    }
}

// A description adds to the accessible name and does not replace it, so a widget such as BookLB is
// in both tables. Keys named in these texts are only words here: when the keys of the panes
// change, the texts have to be changed by hand.
void TMainFormUi::DescribeForScreenReaders() {
    // What the pages and lists are for, and the keys of a page's links.
    const struct {
        QWidget* widget;
        const char16_t* about;
    } descriptions[] = {
        {Browser, u"Текст главы; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {SearchBrowser, u"Найденные стихи; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {DicBrowser, u"Статья выбранного слова; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {StrongBrowser, u"Статья номера Стронга; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {CommentsBrowser, u"Комментарий к стиху; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {XRefBrowser, u"Места, параллельные стиху; Ctrl+Down и Ctrl+Up переходят по ссылкам, Enter открывает ссылку"},
        {AbridgBrowser, u"Сокращения названий книг"},
        {BookLB, u"Книги модуля"},
        {ChapterLB, u"Главы книги"},
        {HistoryLB, u"Прочитанные места, последнее сверху; Enter открывает место"},
        {BookmarksLB, u"Закладки с заметками"},
        {DicLB, u"Слова словарей; Enter показывает статью"},
        {StrongLB, u"Просмотренные номера Стронга"},
    };
    for (const auto& [widget, about] : descriptions)
        widget->setAccessibleDescription(QString::fromUtf16(about));
}

// The icon is created but not shown here; a QSystemTrayIcon is invisible until told otherwise. Its
// tooltip is the title of this moment, so TranslateInterface sets the hint again once the title
// has been translated.
void TMainFormUi::BuildTray(QMainWindow* form) {
    MAKE(TrayIcon, new QSystemTrayIcon(form));
    TrayIcon->setToolTip(form->windowTitle());
}

// Matches the keyboard map to the window by object name, exactly and with case. A name in the map
// that no component has, or one that belongs to something other than an action, is passed over
// without a message, so renaming a menu item here silently takes its key away unless the map is
// changed too.
void TMainFormUi::ApplyShortcuts() {
    // The items' shortcuts come from the keyboard map.
    const auto components = Components();
    // If the map names an item twice, the later entry wins, because setShortcut replaces the key
    // set before.
    for (const TShortcut& shortcut : MenuShortcuts()) {
        // Built from pointer and length, so the name need not end in a zero byte.
        const QLatin1String item(shortcut.Item.data(), qsizetype(shortcut.Item.size()));
        for (const auto& [name, object] : components)
            if (name == item)
                if (auto* action = qobject_cast<QAction*>(object))
                    action->setShortcut(shortcut.Key);
    }
}

#undef MAKE

// Pairs the components found from the window with their object names. It needs Form, so it can be
// called only after setupUi has begun, and the list is a snapshot: items added later, such as
// those of the language menu, are not in a list taken earlier.
QList<std::pair<QString, QObject*>> TMainFormUi::Components() const {
    QList<std::pair<QString, QObject*>> list;
    for (QObject* component : FormComponents(Form))
        list.append({component->objectName(), component});
    return list;
}

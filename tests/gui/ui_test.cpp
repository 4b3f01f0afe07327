// The widget layer of the main window and the settings dialog: every component
// is there under its name and of its kind, menus and shortcuts are in place,
// the bundled English file covers every text, and the small widget kinds behave.

#include "app/main_form_ui.h"
#include "dialogs/config_form_ui.h"
#include "i18n/multi_language.h"
#include "i18n/translate_form_qt.h"
#include "platform/html_view.h"
#include "ui/widgets.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// Both forms, built as the program builds them.
struct Forms {
    // Each window is declared before its ui record. Members are destroyed in reverse order, so the
    // record goes first, while the widgets it points to still exist.
    QMainWindow main;
    TMainFormUi mainUi;
    QDialog config;
    TConfigFormUi configUi;

    Forms() {
        mainUi.setupUi(&main);
        configUi.setupUi(&config);
    }
    QWidget* Form(const QString& name) {
        // Any name other than MainForm gives the dialog. That the name really fits the window is
        // checked in membersAreTheNamedComponents.
        return name == QLatin1String("MainForm") ? static_cast<QWidget*>(&main) : &config;
    }
    QList<std::pair<QString, QObject*>> Members(const QString& name) const {
        return name == QLatin1String("MainForm") ? mainUi.Components() : configUi.Components();
    }
};

QObject* Component(QWidget* form, const QString& name) {
    // Returns the first match. The test of the named components makes sure that a name occurs
    // once, so the order of the list does not matter.
    for (QObject* component : FormComponents(form))
        if (component->objectName() == name)
            return component;
    return nullptr;
}

QAction* Action(QWidget* form, const QString& name) {
    // The result is null both when the name is missing and when the component is of another kind.
    return qobject_cast<QAction*>(Component(form, name));
}

// A tab widget page: its tab widget and index, or null.
QTabWidget* TabsOfPage(QObject* object, int& index) {
    auto* page = qobject_cast<QWidget*>(object);
    // QTabWidget keeps its pages in a stacked widget of its own, so the tab widget is the page's
    // grandparent, not its parent. A null at one step carries through the steps after it.
    auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    index = tabs ? tabs->indexOf(page) : -1;
    return index >= 0 ? tabs : nullptr;
}

// Every text the form can show, with where it comes from.
QList<std::pair<QString, QString>> ShownTexts(QWidget* form) {
    QList<std::pair<QString, QString>> texts;
    auto add = [&texts](const QObject* object, const QString& what, const QString& text) {
        // Objects without a name are listed by their class, so that a failure still says where to
        // look.
        const QString name = object->objectName().isEmpty()
                                 ? QString::fromLatin1(object->metaObject()->className())
                                 : object->objectName();
        texts.append({name + QLatin1Char('.') + what, text});
    };
    add(form, QStringLiteral("windowTitle"), form->windowTitle());
    // The search goes through the whole tree and also finds objects without a name, whose texts
    // the user sees just the same.
    QList<QObject*> objects = form->findChildren<QObject*>();
    for (QObject* object : objects) {
        // The first matching kind decides which texts are read. An action is not a widget, so its
        // hint is added here and not by the check at the end of the loop.
        if (auto* action = qobject_cast<QAction*>(object)) {
            add(object, QStringLiteral("text"), action->text());
            add(object, QStringLiteral("toolTip"), action->toolTip());
        } else if (auto* menu = qobject_cast<QMenu*>(object)) {
            add(object, QStringLiteral("title"), menu->title());
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            add(object, QStringLiteral("text"), button->text());
        } else if (auto* label = qobject_cast<QLabel*>(object)) {
            add(object, QStringLiteral("text"), label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
            add(object, QStringLiteral("title"), group->title());
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                add(object, QStringLiteral("item"), combo->itemText(i));
        } else if (auto* list = qobject_cast<QListWidget*>(object)) {
            for (int i = 0; i < list->count(); ++i)
                add(object, QStringLiteral("item"), list->item(i)->text());
        } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(object, QStringLiteral("tabText"), tabs->tabText(i));
                add(object, QStringLiteral("tabToolTip"), tabs->tabToolTip(i));
            }
        } else if (auto* bar = qobject_cast<QToolBar*>(object)) {
            add(object, QStringLiteral("windowTitle"), bar->windowTitle());
        }
        // This is a separate check and not part of the chain above: a button or label gives its
        // hint as well as its text.
        if (auto* widget = qobject_cast<QWidget*>(object))
            add(object, QStringLiteral("toolTip"), widget->toolTip());
    }
    return texts;
}

bool HasCyrillic(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    return false;
}

// The components a form finds in its object tree are exactly `members`, each
// under its member's name.
void CompareComponentsWithMembers(const QList<std::pair<QString, QObject*>>& found,
                                  const QList<std::pair<QString, QObject*>>& members) {
    // The found components go into a map by name, which would silently drop a second one of the
    // same name; hence the check before each insert.
    QMap<QString, QObject*> components;
    for (const auto& [name, object] : found) {
        QVERIFY2(!components.contains(name), qPrintable(name + QStringLiteral(" twice")));
        components.insert(name, object);
    }
    for (const auto& [name, object] : members) {
        QVERIFY2(object, qPrintable(name + QStringLiteral(" was not created")));
        QVERIFY2(components.value(name) == object,
                 qPrintable(name + QStringLiteral(" is not its member")));
    }
    // The loop shows that each member was found. An additional component that is no member can
    // show up just here, as a difference in size.
    QCOMPARE(components.size(), members.size());
}

void AddFormRows() {
    // Shared by the tests that run once for each window. The column name has to stay "form", since
    // they fetch it by that name.
    QTest::addColumn<QString>("form");
    QTest::newRow("MainForm") << QStringLiteral("MainForm");
    QTest::newRow("ConfigForm") << QStringLiteral("ConfigForm");
}

} // namespace

// The tests build their own forms or single widgets, so nothing that one test or row changes
// carries over into the next.
class UiTest : public QObject {
    Q_OBJECT

private slots:
    void membersAreTheNamedComponents_data() { AddFormRows(); }
    void membersAreTheNamedComponents() {
        QFETCH(QString, form);
        Forms forms;
        QWidget* widget = forms.Form(form);
        // The window's own name has to match too, since the language keys begin with it.
        QCOMPARE(widget->objectName(), form);

        QStringList memberNames;
        for (const auto& [name, object] : forms.Members(form)) {
            QVERIFY2(object, qPrintable(name + QStringLiteral(" was not created")));
            QCOMPARE(object->objectName(), name);
            memberNames << name;
        }
        QStringList componentNames;
        for (QObject* component : FormComponents(widget))
            componentNames << component->objectName();
        // Duplicates are looked for before the lists are compared: if a name occurs twice, the two
        // sizes differ.
        QStringList unique = componentNames;
        unique.removeDuplicates();
        QCOMPARE(componentNames.size(), unique.size());
        // The member list and the object tree may have different orders, and the order is not what
        // is tested, so both are sorted.
        memberNames.sort();
        componentNames.sort();
        QCOMPARE(componentNames, memberNames);
    }

    // The main form finds its components in its object tree: every member is
    // there under its own name, and nothing else is, so the language files'
    // MainForm.<name> keys keep reaching the same widgets.
    void mainFormComponentsAreItsMembers() {
        Forms forms;
        const TMainFormUi& ui = forms.mainUi;
// The macro makes the name from the member itself: M(miOpen) gives "miOpen" and ui.miOpen. A
// renamed member therefore fails to compile here until the list is changed. It is undefined after
// the list because the next test defines it again for the other form.
#define M(member) std::pair<QString, QObject*>(QStringLiteral(#member), ui.member)
        // clang-format off
        const QList<std::pair<QString, QObject*>> members = {
            M(MenuToolbar), M(miFile), M(miOpen), M(miSave), M(miPrint), M(miPrintPreview),
            M(miNewWindow), M(miCloseWindow), M(miAddM), M(miExit), M(miEdit), M(miCopy),
            M(miCopyOptions), M(miSearch), M(miQuickSearch), M(miView), M(miMainpanel), M(miToggle),
            M(miA), M(miSearchWindowVisible), M(miZam), M(miFonts), M(miFontConfig),
            M(miRefFontConfig), M(miDialogFontConfig), M(miColors), M(miBGConfig), M(miHrefConfig),
            M(miFoundTextConfig), M(miMarkedVerseConfig), M(miNightScheme), M(miLanguage),
            M(miOperations),
            M(miOpenPassage), M(miQuickNav), M(miDic), M(miStrong), M(miComments), M(miXref),
            M(miParal), M(miNotepad), M(miOptions), M(miFavorites), M(miHotKey), M(miHot1),
            M(miHot2), M(miHot3), M(miHot4), M(miHot5), M(miHot6), M(miHot7), M(miHot8), M(miHot9),
            M(miHot0), M(miHelpMenu), M(miHelp), M(miSiteB), M(miSites), M(mi1), M(mi2), M(mi3),
            M(mi4), M(mi5), M(miSiteMission), M(miAboutMission), M(miAboutText), M(miAbout),
            M(ActNewWindow), M(ActCloseWindow), M(ActSearchWindow), M(MainToolbar), M(BackButton),
            M(ForwardButton), M(PrevChapterButton), M(NextChapterButton), M(ToggleButton),
            M(CopyButton), M(PrintButton), M(PreviewButton), M(StrongNumbersButton), M(MemosButton),
            M(SoundButton), M(CopyrightButton), M(LinksCB), M(SearchToolbar),
            M(SearchInWindowPanel), M(TBSearchBackward), M(SearchEdit), M(TBSearchForward),
            M(Splitter1), M(MainPanel), M(Browser), M(ComplexLinksPanel), M(TitleLabel),
            M(BibleTabs), M(tab_menu), M(Close1), M(TRE), M(BrowserPopupMenu), M(miCopySelection),
            M(miCopyVerse), M(miCopyPassage), M(miAddBookmark), M(miAddMemo), M(miMemosToggle),
            M(miCompare), M(miSearchWord), M(miSearchWindow), M(RefPopupMenu), M(miRefCopy),
            M(miRefPrint), M(MainPages), M(GoTab), M(GroupBox1), M(BooksCB), M(BookLB),
            M(ChapterLB), M(GoEdit), M(AddressOKButton), M(HistoryBookmarkPages), M(HistoryTab),
            M(HistoryLB), M(BookmarksTab), M(BookmarksLB), M(BookmarkLabel), M(AbridgTab),
            M(AbridgBrowser), M(HistoryPopupMenu), M(miDeleteHistoryItem), M(miClearHistory),
            M(BookmarksPopupMenu), M(miEditBookmark), M(miDeleteBookmark), M(miDeleteAllBookmarks),
            M(DicTab), M(DicFilterCB), M(DicEdit), M(DicLB), M(DicFoundSeveral), M(DicCB),
            M(DicBrowser), M(SearchTab), M(RGSearchIn), M(SearchCB), M(FindButton), M(CBList),
            M(CBQty), M(SearchOptionsButton), M(SearchOptionsPanel), M(CBAll), M(CBPhrase),
            M(CBExactPhrase), M(CBParts), M(CBCase), M(CBAccents), M(CBCutResults),
            M(SearchLabel),
            M(SearchBrowser), M(StrongTab), M(StrongEdit), M(SearchStrongButton), M(StrongLB),
            M(DictChapterLabel), M(StrongBrowser), M(CommentsTab), M(Panel4), M(CommentsCB),
            M(CommentsBrowser), M(XRefTab), M(XRefBrowser), M(MemoTab), M(MemoLabel), M(TREMemo),
            M(MemosToolBar), M(TBMemoOpen), M(TBMemoSave), M(TBMemoPrint), M(TBMemoFont),
            M(TBMemoBold), M(TBMemoItalic), M(TBMemoUnderline), M(TBMemoPainter), M(PreviewPanel),
            M(PreviewBar), M(PreviewCloseButton), M(PreviewPrintButton), M(PreviewPrevPageButton),
            M(PreviewPageLabel), M(PreviewNextPageButton), M(PreviewZoomOutButton),
            M(PreviewZoomInButton), M(PreviewFitPageButton), M(PreviewFitWidthButton),
            M(PreviewBox), M(ContainPanel), M(PagePanel), M(PB1), M(TrayIcon),
        };
        // clang-format on
#undef M
        // ui.Components() lists what is found in the object tree, and `members` lists the pointers
        // by hand, so a new component must be added to the list above as well.
        CompareComponentsWithMembers(ui.Components(), members);
    }

    // So does the settings dialog: its ConfigForm.<name> keys reach the same
    // widgets as when its list was written by hand.
    void configFormComponentsAreItsMembers() {
        Forms forms;
        // The same name `ui` now stands for the dialog, so the macro below reads the dialog's
        // members.
        const TConfigFormUi& ui = forms.configUi;
#define M(member) std::pair<QString, QObject*>(QStringLiteral(#member), ui.member)
        // clang-format off
        const QList<std::pair<QString, QObject*>> members = {
            M(PageControl1), M(CopyOptionsTabSheet), M(CopyVerseNumbers), M(CopyFontParams),
            M(AddReference), M(AddModuleName), M(AddLineBreaks), M(AddReferenceRadio),
            M(FavoritesTabSheet), M(HotCB1), M(HotCB2), M(HotCB3), M(HotCB4), M(HotCB5),
            M(HotCB6), M(HotCB7), M(HotCB8), M(HotCB9), M(HotCB0), M(OtherOptionsTabSheet),
            M(SelectSecondPathLabel), M(SelectPathEdit), M(SelectPathButton), M(DeleteButton),
            M(MinimizeToTray), M(LimitTextWidth), M(HotKeyChoice), M(HotKeyNote), M(TrayNote),
            M(MainPanelPosRG), M(ActivateModules), M(ActivateModules2), M(FirstAdd), M(List),
            M(SecondAdd), M(List2), M(ParallelViewVersions), M(ParallelListLabel), M(List_),
            M(VersesPerPageLabel), M(Maskedit1), M(OKButton), M(CancelButton),
        };
        // clang-format on
#undef M
        CompareComponentsWithMembers(ui.Components(), members);
    }

    void namedComponentsExist_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // Each group holds several names of one kind, separated by blanks. Where a list goes over
        // several literals, each piece must end in a blank, or the last name of one and the first
        // of the next become a single word.
        const struct {
            const char* form;
            const char* kind;
            const char* names;
        } groups[] = {
            {"MainForm", "QMenuBar", "MenuToolbar"},
            {"MainForm", "QMenu",
             "miFile miEdit miView miFonts miColors miLanguage miOperations miFavorites miHelpMenu "
             "miSites tab_menu BrowserPopupMenu RefPopupMenu HistoryPopupMenu BookmarksPopupMenu"},
            {"MainForm", "QAction",
             "miOpen miSave miPrint miPrintPreview miNewWindow miCloseWindow miAddM miExit miCopy "
             "miCopyOptions miSearch miQuickSearch miMainpanel miToggle miA miSearchWindowVisible "
             "miZam miFontConfig miRefFontConfig miDialogFontConfig miBGConfig miHrefConfig "
             "miFoundTextConfig miOpenPassage miQuickNav miDic miStrong miComments miXref miParal "
             "miNotepad miOptions miHotKey miHot1 miHot2 miHot3 miHot4 miHot5 miHot6 miHot7 miHot8 "
             "miHot9 miHot0 miHelp miSiteB mi1 mi2 mi3 mi4 mi5 miSiteMission miAboutMission "
             "miAboutText miAbout ActNewWindow ActCloseWindow ActSearchWindow BackButton "
             "ForwardButton PrevChapterButton NextChapterButton ToggleButton CopyButton "
             "PrintButton "
             "PreviewButton StrongNumbersButton MemosButton SoundButton CopyrightButton "
             "TBSearchBackward TBSearchForward Close1 miCopySelection miCopyVerse miCopyPassage "
             "miAddBookmark miAddMemo miMemosToggle miCompare miSearchWord miSearchWindow "
             "miRefCopy "
             "miRefPrint miDeleteHistoryItem miClearHistory miEditBookmark miDeleteBookmark "
             "miDeleteAllBookmarks TBMemoOpen TBMemoSave TBMemoPrint TBMemoFont TBMemoBold "
             "TBMemoItalic TBMemoUnderline TBMemoPainter"},
            {"MainForm", "QToolBar", "MainToolbar SearchToolbar MemosToolBar"},
            {"MainForm", "QSplitter", "Splitter1"},
            {"MainForm", "QTabWidget", "MainPages HistoryBookmarkPages"},
            {"MainForm", "QTabBar", "BibleTabs"},
            {"MainForm", "THtmlView",
             "Browser AbridgBrowser DicBrowser SearchBrowser StrongBrowser CommentsBrowser "
             "XRefBrowser"},
            {"MainForm", "TClickableLabel", "TitleLabel"},
            {"MainForm", "QLabel",
             "SearchInWindowPanel BookmarkLabel DicFoundSeveral SearchLabel DictChapterLabel "
             "MemoLabel"},
            {"MainForm", "QComboBox",
             "LinksCB BooksCB DicFilterCB DicCB SearchCB CBList CBQty CommentsCB"},
            {"MainForm", "QListWidget", "BookLB ChapterLB HistoryLB BookmarksLB DicLB StrongLB"},
            {"MainForm", "QLineEdit", "SearchEdit GoEdit DicEdit StrongEdit"},
            {"MainForm", "QPushButton",
             "AddressOKButton FindButton SearchOptionsButton SearchStrongButton"},
            {"MainForm", "QCheckBox", "CBAll CBPhrase CBExactPhrase CBParts CBCase CBCutResults"},
            {"MainForm", "TRadioGroup", "RGSearchIn"},
            {"MainForm", "QGroupBox", "GroupBox1"},
            {"MainForm", "QTextEdit", "TRE TREMemo"},
            {"MainForm", "QScrollArea", "PreviewBox"},
            {"MainForm", "QFrame", "SearchOptionsPanel PagePanel"},
            {"MainForm", "QWidget",
             "MainPanel ComplexLinksPanel GoTab HistoryTab BookmarksTab AbridgTab DicTab SearchTab "
             "StrongTab CommentsTab Panel4 XRefTab MemoTab ContainPanel PB1"},
            {"MainForm", "QSystemTrayIcon", "TrayIcon"},
            {"ConfigForm", "QTabWidget", "PageControl1 ActivateModules2"},
            {"ConfigForm", "QWidget",
             "CopyOptionsTabSheet FavoritesTabSheet OtherOptionsTabSheet ActivateModules FirstAdd "
             "SecondAdd ParallelViewVersions"},
            {"ConfigForm", "QCheckBox",
             "CopyVerseNumbers CopyFontParams AddReference AddModuleName AddLineBreaks "
             "MinimizeToTray"},
            {"ConfigForm", "TRadioGroup", "AddReferenceRadio HotKeyChoice MainPanelPosRG"},
            {"ConfigForm", "QComboBox",
             "HotCB1 HotCB2 HotCB3 HotCB4 HotCB5 HotCB6 HotCB7 HotCB8 HotCB9 HotCB0"},
            {"ConfigForm", "QLabel", "SelectSecondPathLabel ParallelListLabel VersesPerPageLabel"},
            {"ConfigForm", "QLineEdit", "SelectPathEdit Maskedit1"},
            {"ConfigForm", "QPushButton", "SelectPathButton DeleteButton OKButton CancelButton"},
            {"ConfigForm", "TCheckListBox", "List List2 List_"},
        };
        // Each name becomes its own row, called for example MainForm.miOpen, so one missing widget
        // does not hide the result for the others.
        for (const auto& group : groups)
            for (const QString& name :
                 QString::fromLatin1(group.names).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                QTest::addRow("%s.%s", group.form, qPrintable(name))
                    << QString::fromLatin1(group.form) << name << QString::fromLatin1(group.kind);
    }
    void namedComponentsExist() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        Forms forms;
        QObject* component = Component(forms.Form(form), name);
        QVERIFY2(component, qPrintable(name + QStringLiteral(" is missing")));
        // inherits() also accepts derived classes, so a component listed as QWidget may be of a
        // more special kind. The message gives the class that was really found.
        QVERIFY2(
            component->inherits(qPrintable(kind)),
            qPrintable(name + QStringLiteral(" is a ") + component->metaObject()->className()));
    }

    void menusHoldTheirItems() {
        Forms forms;
        QWidget* form = &forms.main;
        QList<QMenu*> barMenus;
        // An entry of the bar that is a plain action has no menu and would add a null to the list,
        // which then fails the comparison.
        for (QAction* action : forms.mainUi.MenuToolbar->actions())
            barMenus << action->menu();
        const QList<QMenu*> expected = {forms.mainUi.miFile,      forms.mainUi.miEdit,
                                        forms.mainUi.miView,      forms.mainUi.miOperations,
                                        forms.mainUi.miFavorites, forms.mainUi.miHelpMenu};
        // The lists are compared in order, so moving a menu along the bar fails the test as well
        // as leaving one out.
        QCOMPARE(barMenus, expected);

        for (QObject* component : FormComponents(form)) {
            if (auto* menu = qobject_cast<QMenu*>(component)) {
                if (menu == forms.mainUi.miLanguage) // filled from the language files
                    continue;
                int items = 0;
                // Separators and hidden items do not count, so a menu holding nothing else is
                // reported as empty.
                for (QAction* action : menu->actions())
                    if (!action->isSeparator() && action->isVisible())
                        ++items;
                QVERIFY2(items > 0, qPrintable(menu->objectName() + QStringLiteral(" is empty")));
            }
            // No action is left without a menu, toolbar or widget to reach it.
            if (auto* action = qobject_cast<QAction*>(component))
                QVERIFY2(!action->associatedObjects().isEmpty(),
                         qPrintable(action->objectName() + QStringLiteral(" is unreachable")));
        }
    }

    void shortcuts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        // Del and Shift+Del stand here twice, for the history and for the bookmarks. They can be
        // shared as long as at most one action per key is window-wide, which
        // windowShortcutsAreUnambiguous checks.
        const char* rows[][2] = {
            {"miOpen", "Ctrl+F12"},
            {"miSave", "F12"},
            {"miPrint", "F11"},
            {"miPrintPreview", "Ctrl+F11"},
            {"miExit", "Alt+F4"},
            {"miCopy", "Ctrl+F5"},
            {"miCopyOptions", "Shift+F5"},
            {"miSearch", "F3"},
            {"miQuickSearch", "Ctrl+F3"},
            {"miToggle", "Ctrl+F1"},
            {"miQuickNav", "Ctrl+F2"},
            {"miDic", "F4"},
            {"miStrong", "F5"},
            {"miComments", "F6"},
            {"miXref", "F7"},
            {"miHotKey", "F9"},
            {"miOptions", "F10"},
            {"miHelp", "F1"},
            {"miHot1", "Ctrl+1"},
            {"miHot9", "Ctrl+9"},
            {"miHot0", "Ctrl+0"},
            {"ActSearchWindow", "Ctrl+F"},
            {"miCopySelection", "Ctrl+C"},
            {"miMemosToggle", "Ctrl+M"},
            {"miDeleteBookmark", "Del"},
            {"miDeleteAllBookmarks", "Shift+Del"},
            {"miDeleteHistoryItem", "Del"},
            {"miClearHistory", "Shift+Del"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void shortcuts() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        Forms forms;
        QAction* action = Action(&forms.main, name);
        QVERIFY(action);
        // The portable form reads the same key names on each platform and in each interface
        // language.
        QCOMPARE(action->shortcut(), QKeySequence::fromString(key, QKeySequence::PortableText));
    }

    // Two window-wide shortcuts on one key would make Qt run neither.
    void windowShortcutsAreUnambiguous() {
        Forms forms;
        // Maps the key's text to the component that first claimed it, so that the message of a
        // clash can name both.
        QHash<QString, QString> owners;
        for (QObject* component : FormComponents(&forms.main)) {
            auto* action = qobject_cast<QAction*>(component);
            // A menu is no action itself; its shortcut would sit on its menuAction(). That one is
            // checked, but reported under the menu's name.
            if (auto* menu = qobject_cast<QMenu*>(component))
                action = menu->menuAction();
            // Shortcuts limited to a widget may share a key, as Del does in the history and the
            // bookmarks, so just window-wide ones are compared.
            if (!action || action->shortcut().isEmpty() ||
                action->shortcutContext() != Qt::WindowShortcut)
                continue;
            const QString key = action->shortcut().toString(QKeySequence::PortableText);
            const QString owner = component->objectName();
            QVERIFY2(!owners.contains(key), qPrintable(key + QStringLiteral(": ") + owners[key] +
                                                       QStringLiteral(", ") + owner));
            owners.insert(key, owner);
        }
    }

    // `focus` names the widget that has the keyboard when the key is pressed. It matters for keys
    // such as Del, whose command depends on the list in use.
    void keysRunTheirCommand_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("command");
        QTest::newRow("Ctrl+F in the page") << "Ctrl+F"
                                            << "Browser"
                                            << "ActSearchWindow";
        QTest::newRow("F6 in the page") << "F6"
                                        << "Browser"
                                        << "miComments";
        QTest::newRow("Ctrl+3 in the history") << "Ctrl+3"
                                               << "HistoryLB"
                                               << "miHot3";
        QTest::newRow("Ctrl+F12 in the address") << "Ctrl+F12"
                                                 << "GoEdit"
                                                 << "miOpen";
        QTest::newRow("Ctrl+M in the page") << "Ctrl+M"
                                            << "Browser"
                                            << "miMemosToggle";
        QTest::newRow("Del in the history") << "Del"
                                            << "HistoryLB"
                                            << "miDeleteHistoryItem";
        QTest::newRow("Shift+Del in the bookmarks") << "Shift+Del"
                                                    << "BookmarksLB"
                                                    << "miDeleteAllBookmarks";
    }
    void keysRunTheirCommand() {
        QFETCH(QString, key);
        QFETCH(QString, focus);
        QFETCH(QString, command);
        Forms forms;
        QMainWindow& form = forms.main;
        // The names of all triggered actions are collected, not just the expected one, so a key
        // that runs a second command fails the row as well.
        QStringList triggered;
        for (QObject* component : FormComponents(&form))
            if (auto* action = qobject_cast<QAction*>(component))
                connect(action, &QAction::triggered, this,
                        [&triggered, action] { triggered << action->objectName(); });
        // Shortcuts work in the active window, so the window is shown and the test waits until it
        // has become active before a key is sent.
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* target = qobject_cast<QWidget*>(Component(&form, focus));
        QVERIFY(target);
        // A widget on a hidden tab page cannot take the focus. The loop climbs from the target to
        // the window and brings each page on the way to the front, which also covers a tab widget
        // inside another one.
        for (QWidget* page = target; page; page = page->parentWidget()) {
            int index = -1;
            if (QTabWidget* tabs = TabsOfPage(page, index))
                tabs->setCurrentIndex(index);
        }
        target->setFocus();
        // The focus may arrive after some events have been handled, so it is waited for and not
        // checked once.
        QTRY_VERIFY(target->hasFocus());
        // A page gets some text, all of it selected, before the key is sent. The list and the edit
        // field are used as they were built.
        if (auto* page = qobject_cast<THtmlView*>(target)) {
            page->setPlainText(QStringLiteral("In the beginning"));
            page->selectAll();
        }
        const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
        QTest::keySequence(target, sequence);
        // The window's own search items only mirror the action.
        triggered.removeAll(QStringLiteral("miSearchWindowVisible"));
        triggered.removeAll(QStringLiteral("miSearchWindow"));
        // The list must hold the command exactly once; running it twice would give two entries and
        // fail.
        QCOMPARE(triggered, QStringList{command});
    }

    // Several items may follow one action: miCloseWindow and Close1 both stand for ActCloseWindow,
    // and both search items for ActSearchWindow.
    void menuItemsFollowTheirActions_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("action");
        QTest::newRow("miNewWindow") << "miNewWindow"
                                     << "ActNewWindow";
        QTest::newRow("miCloseWindow") << "miCloseWindow"
                                       << "ActCloseWindow";
        QTest::newRow("Close1") << "Close1"
                                << "ActCloseWindow";
        QTest::newRow("miSearchWindowVisible") << "miSearchWindowVisible"
                                               << "ActSearchWindow";
        QTest::newRow("miSearchWindow") << "miSearchWindow"
                                        << "ActSearchWindow";
    }
    void menuItemsFollowTheirActions() {
        QFETCH(QString, item);
        QFETCH(QString, action);
        Forms forms;
        QAction* menuItem = Action(&forms.main, item);
        QAction* bound = Action(&forms.main, action);
        QVERIFY(menuItem && bound);
        QCOMPARE(menuItem->text(), bound->text());

        // The spy sits on the action while the item is triggered. One run is expected: none would
        // mean that the item is not connected, two that the command runs double.
        QSignalSpy runs(bound, &QAction::triggered);
        menuItem->trigger();
        QCOMPARE(runs.count(), 1);
        // Triggering flips a checkable action, so this shows that item and action were not left in
        // opposite states.
        QCOMPARE(menuItem->isChecked(), bound->isChecked());

        // From here on the action is changed directly, and the item has to follow in text, enabled
        // state and tick.
        bound->setText(QStringLiteral("Renamed"));
        QCOMPARE(menuItem->text(), QStringLiteral("Renamed"));
        bound->setEnabled(false);
        QVERIFY(!menuItem->isEnabled());
        bound->setEnabled(true);
        QVERIFY(menuItem->isEnabled());
        if (bound->isCheckable()) {
            // setChecked() does not emit triggered(), so the tick has to be passed on by itself
            // and not as part of a run.
            bound->setChecked(!bound->isChecked());
            QCOMPARE(menuItem->isChecked(), bound->isChecked());
        }
        // The item shows the action's key. Where there is one, windowShortcutsAreUnambiguous
        // allows this just while at most one of the two is window-wide.
        QCOMPARE(menuItem->shortcut(), bound->shortcut());
    }

    void contextMenusOpenOnTheirWidgets_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Browser") << "Browser"
                                 << "BrowserPopupMenu";
        QTest::newRow("BibleTabs") << "BibleTabs"
                                   << "tab_menu";
        QTest::newRow("HistoryLB") << "HistoryLB"
                                   << "HistoryPopupMenu";
        QTest::newRow("BookmarksLB") << "BookmarksLB"
                                     << "BookmarksPopupMenu";
        // These six panes share one menu, so the menu has to be told on which of them it was
        // opened.
        for (const char* pane : {"DicBrowser", "StrongBrowser", "SearchBrowser", "CommentsBrowser",
                                 "XRefBrowser", "AbridgBrowser"})
            QTest::newRow(pane) << pane << "RefPopupMenu";
    }
    void contextMenusOpenOnTheirWidgets() {
        QFETCH(QString, widget);
        QFETCH(QString, menu);
        Forms forms;
        auto* owner = qobject_cast<QWidget*>(Component(&forms.main, widget));
        auto* popup = qobject_cast<QMenu*>(Component(&forms.main, menu));
        QVERIFY(owner && popup);
        QObject* openedOn = nullptr;
        // The property is read at the moment the menu is about to show, because an owner set later
        // would come too late for a handler that prepares the menu's items.
        connect(popup, &QMenu::aboutToShow, this,
                [&] { openedOn = popup->property("popupComponent").value<QObject*>(); });
        forms.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&forms.main));
        // The request is sent directly instead of by a mouse click, so the position is exactly the
        // point compared below.
        emit owner->customContextMenuRequested(QPoint(5, 5));
        // The menu need not be open yet when the signal returns, so the test waits for it.
        QTRY_VERIFY(popup->isVisible());
        // The menu is closed before the comparisons, since a failed one leaves the test at once.
        popup->hide();
        QCOMPARE(openedOn, owner);
        QCOMPARE(popup->property("popupPosition").toPoint(), QPoint(5, 5));
    }

    void captionsAreNotEmpty_data() { AddFormRows(); }
    void captionsAreNotEmpty() {
        QFETCH(QString, form);
        Forms forms;
        // Labels that show what the program puts there, and nothing before.
        const QStringList filledLater = {
            QStringLiteral("TitleLabel"),  QStringLiteral("BookmarkLabel"),
            QStringLiteral("SearchLabel"), QStringLiteral("PreviewPageLabel"),
            QStringLiteral("TrayNote"),    QStringLiteral("HotKeyNote")};
        for (QObject* component : FormComponents(forms.Form(form))) {
            const QString name = component->objectName();
            QString caption;
            int page = -1;
            // Pages are looked at first: a page is a plain widget, and its caption is kept by the
            // tab widget, so none of the casts below would find it.
            if (QTabWidget* tabs = TabsOfPage(component, page)) {
                if (tabs == forms.mainUi.MainPages) {
                    // The study pane's tabs show pictures, and their hints name them.
                    QVERIFY2(!tabs->tabIcon(page).isNull(), qPrintable(name));
                    QVERIFY2(!tabs->tabToolTip(page).isEmpty(), qPrintable(name));
                    continue;
                }
                caption = tabs->tabText(page);
            } else if (auto* action = qobject_cast<QAction*>(component)) {
                caption = action->text();
            } else if (auto* menu = qobject_cast<QMenu*>(component)) {
                caption = menu->title();
            } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
                caption = button->text();
            } else if (auto* label = qobject_cast<QLabel*>(component)) {
                if (filledLater.contains(name))
                    continue;
                caption = label->text();
            } else if (auto* group = qobject_cast<QGroupBox*>(component)) {
                caption = group->title();
            } else if (auto* bar = qobject_cast<QToolBar*>(component)) {
                caption = bar->windowTitle();
            } else {
                // Other kinds, such as edit fields and lists, have no caption of their own.
                continue;
            }
            // The text is trimmed first, so a caption made of blanks counts as missing.
            QVERIFY2(!caption.trimmed().isEmpty(), qPrintable(name + QStringLiteral(" is blank")));
        }
        QVERIFY(!forms.Form(form)->windowTitle().isEmpty());
    }

    void englishCoversEveryText_data() { AddFormRows(); }
    void englishCoversEveryText() {
        QFETCH(QString, form);
        Forms forms;
        TMultiLanguage english;
        // The file is read from the source folder that the build passes in; the macro must be a
        // string literal, since it is joined with the text after it.
        english.LoadIniFile(LECTORIX_SOURCE_DIR "/library/english.lng");
        // Checked first, so that a language without any lines fails here and not as a long list of
        // texts left untranslated.
        QVERIFY(!english.Lines().empty());
        QWidget* widget = forms.Form(form);
        TranslateForm(english, widget);

        // All leftover texts are collected before the check, so one run shows the whole list, each
        // as the object's name, the kind of text and the text.
        QStringList russian;
        for (const auto& [where, text] : ShownTexts(widget))
            if (HasCyrillic(text))
                russian << where + QStringLiteral(" = ") + text;
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QStringLiteral("; "))));
        // A text without Cyrillic letters could also be an empty or wrong one, so the titles are
        // compared in full.
        QCOMPARE(widget->windowTitle(), form == QLatin1String("MainForm")
                                            ? QStringLiteral("Lectorix")
                                            : QStringLiteral("Settings"));
    }

    // `before` is an index into the three items x, y and z; `after` is what remains of it when
    // `items` replaces them.
    void radioGroupKeepsOrClampsItsChoice_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("after");
        const QStringList two = {QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("kept") << 1 << two << 1;
        // Index 2 does not exist among two items, so the last one, index 1, is chosen.
        QTest::newRow("clamped to the last item") << 2 << two << 1;
        QTest::newRow("none stays none") << -1 << two << -1;
        // An empty list has no last item to fall back to, so the choice becomes -1.
        QTest::newRow("emptied") << 0 << QStringList{} << -1;
    }
    void radioGroupKeepsOrClampsItsChoice() {
        QFETCH(int, before);
        QFETCH(QStringList, items);
        QFETCH(int, after);
        TRadioGroup group(QStringLiteral("Group"));
        group.setItems({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
        group.setItemIndex(before);
        // The spy is made after the starting choice is set, so that this change is not counted.
        QSignalSpy changes(&group, &TRadioGroup::itemIndexChanged);
        group.setItems(items);
        QCOMPARE(group.items(), items);
        QCOMPARE(group.itemIndex(), after);
        // The signal follows the index and not the items: replacing the items but keeping index 1
        // sends none, clamping 2 to 1 sends one.
        QCOMPARE(changes.count(), before == after ? 0 : 1);

        const QList<QRadioButton*> buttons = group.findChildren<QRadioButton*>();
        // The old buttons must be gone as soon as setItems() returns. If the three of them were
        // still children of the group, two new items would give five buttons here.
        QCOMPARE(buttons.size(), items.size());
        QStringList checked;
        for (QRadioButton* button : buttons)
            if (button->isChecked())
                checked << button->text();
        // Compares what the buttons show with the stored index: one ticked button with the right
        // text, or none when the index is -1.
        QCOMPARE(checked, after >= 0 ? QStringList{items[after]} : QStringList{});
    }

    void radioGroupFollowsClicks() {
        TRadioGroup group(QStringLiteral("Group"));
        // With two columns the three items do not stand in one line, and the click must still give
        // the item's index in the list, not its place in the grid.
        group.setColumns(2);
        group.setItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        group.setItemIndex(0);
        group.show();
        QVERIFY(QTest::qWaitForWindowExposed(&group));
        QSignalSpy changes(&group, &TRadioGroup::itemIndexChanged);
        QRadioButton* third = nullptr;
        // The button is found by its text, so the test does not depend on the order in which the
        // group creates its children.
        for (QRadioButton* button : group.findChildren<QRadioButton*>())
            if (button->text() == QLatin1String("three"))
                third = button;
        QVERIFY(third);
        QTest::mouseClick(third, Qt::LeftButton);
        QCOMPARE(group.itemIndex(), 2);
        QCOMPARE(changes.count(), 1);
        // The signal's first argument is the new index.
        QCOMPARE(changes.at(0).at(0).toInt(), 2);

        // Qt keeps the checked button of an exclusive set checked when it is simply told to
        // uncheck, so reaching "no choice" takes more than that. The change is reported like any
        // other.
        group.setItemIndex(-1);
        QVERIFY(!third->isChecked());
        QCOMPARE(changes.count(), 2);
        // The button found earlier is looked at again, so setItem() has to change its text in
        // place and not make a new button.
        group.setItem(2, QStringLiteral("drei"));
        QCOMPARE(third->text(), QStringLiteral("drei"));
        QCOMPARE(group.items().at(2), QStringLiteral("drei"));
    }

    void checkListBoxReportsTicksOnly() {
        TCheckListBox list;
        list.addItem(QStringLiteral("Synodal"), true);
        list.addItem(QStringLiteral("KJV"));
        QVERIFY(list.checked(0));
        QVERIFY(!list.checked(1));
        // The spy is made after the items are added, so the tick that the first item starts with
        // is not counted.
        QSignalSpy ticks(&list, &TCheckListBox::checkChanged);
        // Of the four calls two count: row 1 is ticked through the list, and row 0 is unticked on
        // its item directly, as a user's click would do. The new text and the repeated tick must
        // stay silent.
        list.setChecked(1, true);
        list.item(0)->setCheckState(Qt::Unchecked);
        list.item(1)->setText(QStringLiteral("King James"));
        list.setChecked(1, true); // no change
        QCOMPARE(ticks.count(), 2);
        QCOMPARE(ticks.at(0).at(0).toInt(), 1);
        QCOMPARE(ticks.at(1).at(0).toInt(), 0);
        QCOMPARE(list.items(),
                 (QStringList{QStringLiteral("Synodal"), QStringLiteral("King James")}));

        // The new items replace the old ones and start without ticks, although row 1 was ticked
        // before.
        list.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QCOMPARE(list.count(), 3);
        for (int row = 0; row < 3; ++row) {
            QVERIFY(!list.checked(row));
            // Without this flag the user could not change the tick, even though the program could.
            QVERIFY(list.item(row)->flags() & Qt::ItemIsUserCheckable);
        }
    }

    void clickableLabelClicks_data() {
        // The button is stored as a plain number and turned back into Qt's type in the test.
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releaseInside");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left click") << int(Qt::LeftButton) << true << 1;
        // The press is inside and the release outside, which is how a user takes back a click.
        QTest::newRow("dragged off") << int(Qt::LeftButton) << false << 0;
        QTest::newRow("right click") << int(Qt::RightButton) << true << 0;
    }
    void clickableLabelClicks() {
        QFETCH(int, button);
        QFETCH(bool, releaseInside);
        QFETCH(int, clicks);
        TClickableLabel label;
        label.setText(QStringLiteral("KJV Genesis 1; Public domain"));
        // The size is fixed because the points below depend on it: (12, 10) lies inside the 200 by
        // 20 label, (300, 10) to the right of it.
        label.resize(200, 20);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QSignalSpy clicked(&label, &TClickableLabel::clicked);
        const auto mouseButton = static_cast<Qt::MouseButton>(button);
        QTest::mousePress(&label, mouseButton, {}, QPoint(10, 10));
        // The release is two pixels away from the press, so a small movement inside the label must
        // still count as a click.
        QTest::mouseRelease(&label, mouseButton, {},
                            releaseInside ? QPoint(12, 10) : QPoint(300, 10));
        QCOMPARE(clicked.count(), clicks);
    }
};

// Widgets need a QApplication, which this macro creates, so the test needs a platform that can
// show windows.
QTEST_MAIN(UiTest)
#include "ui_test.moc"

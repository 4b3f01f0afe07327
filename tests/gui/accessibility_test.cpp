// What a screen reader hears: every control that takes the focus, in the main
// window and its dialogs, has an accessible name in the interface language.

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "dialogs/config_form.h"
#include "platform/html_view.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

// Names the place of a widget for a failure message, outermost parent first. An object without an
// object name appears by its class, so even an anonymous widget can be traced through its parents.
QString Describe(const QWidget* widget) {
    QStringList path;
    for (const QObject* object = widget; object; object = object->parent())
        path.prepend(object->objectName().isEmpty()
                         ? QString::fromLatin1(object->metaObject()->className())
                         : object->objectName());
    return path.join(u'/');
}

// An object with no accessible interface yields an empty string, so the callers count it as having
// no name or description.
QString AccessibleText(QObject* object, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(text) : QString();
}

// The focusable widgets of `window` that a screen reader would not name.
QStringList Unnamed(QWidget* window) {
    QStringList unnamed;
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // findChildren goes down through all levels and also finds widgets in child windows, such
        // as a dialog parented to the main window; comparing window() leaves those out. Visibility
        // isn't asked, so controls on pages not now in front are checked too.
        if (widget->focusPolicy() == Qt::NoFocus || widget->window() != window)
            continue;
        // Trimmed, so that a name made only of spaces counts as missing.
        if (AccessibleText(widget, QAccessible::Name).trimmed().isEmpty())
            unnamed << Describe(widget);
    }
    return unnamed;
}

// The tabs of every tab widget and tab bar of `window` without a name.
QStringList UnnamedTabs(QWidget* window) {
    QStringList unnamed;
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
        if (!face)
            continue;
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* tab = face->child(i);
            // The role is asked because an interface may have children that are not tabs. The
            // index printed on failure is the child's place in the interface.
            if (tab->role() == QAccessible::PageTab && tab->text(QAccessible::Name).isEmpty())
                unnamed << Describe(bar) + QStringLiteral("[%1]").arg(i);
        }
    }
    return unnamed;
}

} // namespace

// Every test starts a program and main window of its own, so a language switched or a chapter
// opened in one doesn't reach the next. The tests drive the window by commands and actions, then
// read the result through Qt's accessibility interfaces as a screen reader would.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlOfTheWindowHasAName() {
        // Declared before the form, so it is destroyed after it.
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        // A chapter is opened first, so that the reading pane has something to be named for.
        form->ProcessCommand("go tst 2 3 1 0");
        const QStringList unnamed = Unnamed(form.get());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        // The pages and lists also say what they hold.
        QStringList undescribed;
        // The same choice of widgets as in Unnamed, but narrowed to HTML views and lists, which
        // need a description besides their name.
        for (QWidget* widget : form->findChildren<QWidget*>())
            if ((qobject_cast<THtmlView*>(widget) || qobject_cast<QListWidget*>(widget)) &&
                widget->window() == form.get() && widget->focusPolicy() != Qt::NoFocus &&
                AccessibleText(widget, QAccessible::Description).isEmpty())
                undescribed << Describe(widget);
        QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(u'\n')));
        const QStringList tabs = UnnamedTabs(form.get());
        QVERIFY2(tabs.isEmpty(), qPrintable(tabs.join(u'\n')));
        // The side panel's tabs show pictures: they are named for their
        // pages, described by their hints, and pressed as tabs.
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(ui.MainPages->tabBar());
        QVERIFY(bar);
        // A page added to or taken from the side panel changes this count, and may move the Search
        // page from the index 2 used below.
        QCOMPARE(bar->childCount(), 7);
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* tab = bar->child(i);
            QCOMPARE(tab->role(), QAccessible::PageTab);
            // Tab and page share an index, so tab i must carry the accessible name of page i and
            // the hint of tab i.
            QCOMPARE(tab->text(QAccessible::Name), ui.MainPages->widget(i)->accessibleName());
            QCOMPARE(tab->text(QAccessible::Description), ui.MainPages->tabToolTip(i));
            QCOMPARE(bar->indexOfChild(tab), i);
            QVERIFY(tab->rect().isValid());
        }
        QCOMPARE(bar->child(2)->text(QAccessible::Name), QStringLiteral("Search"));
        // Pressed through the accessibility interface rather than by a mouse click: the action
        // must really turn the page, and the tab must then report itself selected.
        bar->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(ui.MainPages->currentWidget(), ui.SearchTab);
        QVERIFY(bar->child(2)->state().selected);
        QCOMPARE(AccessibleText(ui.BookLB, QAccessible::Name), QStringLiteral("Books"));
    }

    // In Russian the names are Russian.
    void namesFollowTheInterfaceLanguage() {
        Program program;
        // Copied before the form starts, since the test then looks for the language in the form's
        // menu. The macro must expand to a string literal, as it is joined to the path by the
        // compiler.
        QFile::copy(QStringLiteral(LECTORIX_SOURCE_DIR "/library/russian.lng"),
                    program.Folder() + "russian.lng");
        auto form = Start(program);
        // The chapter is opened before the language changes, so the names of a window already in
        // use have to follow.
        form->ProcessCommand("go tst 2 3 1 0");
        TMainFormUi& ui = form->Ui();
        QAction* russian = nullptr;
        // Matching without the first letter also finds the item if a mnemonic ampersand stands
        // after the R.
        for (QAction* item : ui.miLanguage->actions())
            if (item->text().contains(QStringLiteral("ussian"), Qt::CaseInsensitive))
                russian = item;
        QVERIFY(russian);
        russian->trigger();
        QCOMPARE(AccessibleText(ui.BookLB, QAccessible::Name), QStringLiteral("Книги"));
        // The line edit inside the combo box is a widget in its own right and needs its own name.
        QCOMPARE(AccessibleText(ui.SearchCB->lineEdit(), QAccessible::Name),
                 QStringLiteral("Слова для поиска"));
        // The name of the pane comes from the module and its passage, so it stays the same under a
        // Russian interface.
        QCOMPARE(AccessibleText(ui.Browser, QAccessible::Name), QStringLiteral("TB John 3"));
        QVERIFY(AccessibleText(ui.SearchBrowser, QAccessible::Description)
                    .startsWith(QStringLiteral("Найденные стихи")));
    }

    // The reading pane says what it shows, and keeps its text and caret.
    void theReadingPaneIsNamedForItsChapter() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go tst 2 3 1 0");
        QCOMPARE(AccessibleText(ui.Browser, QAccessible::Name), QStringLiteral("TB John 3"));
        // Going to another module, book and chapter must rename the pane, not only refill it.
        form->ProcessCommand("go alt 1 2 1 0");
        QCOMPARE(AccessibleText(ui.Browser, QAccessible::Name), QStringLiteral("AB Genesis 2"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(ui.Browser);
        // QVERIFY leaves the test on failure, so the text interface is used below only when there
        // is one.
        QVERIFY(face && face->textInterface());
        QVERIFY(face->textInterface()
                    ->text(0, face->textInterface()->characterCount())
                    .contains(QStringLiteral("Thus the heavens")));
    }

    void everyControlOfTheDialogsHasAName() {
        Program program;
        auto form = Start(program);
        QStringList unnamed;
        QStringList seen;
        // Each dialog, as it shows, is walked and closed.
        QTimer walk;
        // A modal dialog run by exec() keeps trigger() from returning until it closes. This timer
        // goes on firing in the dialog's own event loop, which is how the dialog gets inspected
        // and dismissed without a user.
        connect(&walk, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The timer can also fire while no dialog is up; that tick does nothing and the next
            // one looks again.
            if (!dialog)
                return;
            seen << dialog->objectName();
            unnamed << Unnamed(dialog) << UnnamedTabs(dialog);
            // Comes last, after the names are collected: closing the dialog lets trigger() return
            // and the loop go on to the next action.
            dialog->reject();
        });
        walk.start(0);
        TMainFormUi& ui = form->Ui();
        for (QAction* item :
             {ui.miOptions, ui.miCopyOptions, ui.miQuickNav, ui.miQuickSearch, ui.miFontConfig})
            item->trigger();
        walk.stop();
        // Without this, a run in which no dialog appeared would leave the list of unnamed controls
        // empty and pass.
        QVERIFY2(seen.size() >= 4, qPrintable(seen.join(u' ')));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

// Translation of a form from a language file: which components are visited,
// which property of each kind a Caption, Hint or Items value lands in, and what
// is left alone.

#include "ui/widgets.h"
#include "i18n/multi_language.h"
#include "i18n/translate_form_qt.h"
#include "support/gui_test_support.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

namespace {

// A form with one component of every kind the translation knows.
std::unique_ptr<QWidget> MakeForm() {
    // The unique_ptr owns the form, and everything made below ends up as its child, through the
    // layout, through a container or by a parent argument, so the raw pointers need no delete. The
    // order in which things are attached matters too: componentsAreTheNamedObjectsInOrder expects
    // the same sequence, so a component added here must be added at the same place there.
    auto form = std::make_unique<QWidget>();
    form->setObjectName(QStringLiteral("TestForm"));
    // This title is what the row "form caption equal to its key" expects to find untouched.
    form->setWindowTitle(QStringLiteral("design"));
    auto* layout = new QVBoxLayout(form.get());
    // The layout has a name and is a child object of the form, yet it is absent from the list in
    // componentsAreTheNamedObjectsInOrder: a name alone does not make an object a component.
    layout->setObjectName(QStringLiteral("FormLayout"));

    auto* label = new QLabel(QStringLiteral("label"));
    label->setObjectName(QStringLiteral("Label1"));
    // The tip is filled on purpose. The row with an empty Hint expects "", which proves something
    // only because the tip was not empty before.
    label->setToolTip(QStringLiteral("tip"));
    layout->addWidget(label);

    auto* button = new QPushButton(QStringLiteral("button"));
    button->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(button);

    auto* check = new QCheckBox(QStringLiteral("check"));
    check->setObjectName(QStringLiteral("Check1"));
    layout->addWidget(check);

    auto* group = new QGroupBox(QStringLiteral("group"));
    group->setObjectName(QStringLiteral("Group1"));
    layout->addWidget(group);

    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("Tabs1"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page1"));
    // addTab moves the page into the tab widget, which also keeps the page's caption and hint. The
    // page itself has neither, so a translation of Page1 has to reach its parent tabs.
    tabs->addTab(page, QStringLiteral("page"));
    tabs->setTabToolTip(0, QStringLiteral("page hint"));
    layout->addWidget(tabs);

    auto* bar = new QToolBar(QStringLiteral("bar"));
    bar->setObjectName(QStringLiteral("Bar1"));
    layout->addWidget(bar);

    // The form is the action's parent, since adding an action to a toolbar does not make the
    // toolbar its owner. Without a parent, findChild could not find it and nothing would delete
    // it.
    auto* action = new QAction(QStringLiteral("act"), form.get());
    action->setObjectName(QStringLiteral("Act1"));
    bar->addAction(action);

    auto* menu = new QMenu(QStringLiteral("menu"), form.get());
    menu->setObjectName(QStringLiteral("Menu1"));

    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("Combo1"));
    combo->addItems({QStringLiteral("x"), QStringLiteral("y")});
    // The second item is chosen so that a reset to the first can be seen: with index 0 here, the
    // rows that expect "0" would pass even if the choice were never touched.
    combo->setCurrentIndex(1);
    layout->addWidget(combo);

    // With no items its current index is -1, the starting point for the row "combo without a
    // choice keeps none".
    auto* emptyCombo = new QComboBox;
    emptyCombo->setObjectName(QStringLiteral("Combo2"));
    layout->addWidget(emptyCombo);

    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("List1"));
    list->addItems({QStringLiteral("x"), QStringLiteral("y")});
    list->setCurrentRow(1);
    layout->addWidget(list);

    auto* radio = new TRadioGroup(QStringLiteral("radio"));
    radio->setObjectName(QStringLiteral("Radio1"));
    radio->setItems({QStringLiteral("x"), QStringLiteral("y")});
    // Index 1 is the middle of the three new items in the radio rows, so a kept choice (1) differs
    // from a reset one (0).
    radio->setItemIndex(1);
    layout->addWidget(radio);

    auto* checks = new TCheckListBox;
    checks->setObjectName(QStringLiteral("Checks1"));
    checks->addItem(QStringLiteral("x"), true);
    layout->addWidget(checks);

    // This text stands for what a user has typed. The rows for Edit1.Caption and Edit1.Items check
    // that it survives both.
    auto* edit = new QLineEdit(QStringLiteral("typed"));
    edit->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(edit);

    auto* container = new QWidget; // unnamed: not a component, but its children are
    auto* nested = new QLabel(QStringLiteral("nested"), container);
    nested->setObjectName(QStringLiteral("Nested1"));
    layout->addWidget(container);

    // The label is an ordinary one except for the qt_ prefix of its name, and that prefix is what
    // has to keep it out of the translation.
    auto* internal = new QLabel(QStringLiteral("internal"));
    internal->setObjectName(QStringLiteral("qt_internal"));
    layout->addWidget(internal);

    // A dialog can be a child of the form and still be a window of its own. Dialog1 counts as a
    // component of the form, but the label inside it does not.
    auto* dialog = new QDialog(form.get());
    dialog->setObjectName(QStringLiteral("Dialog1"));
    auto* inside = new QLabel(QStringLiteral("inside"), dialog);
    inside->setObjectName(QStringLiteral("DialogLabel"));
    return form;
}

// Builds a language straight from lines, without a file. The text goes through Cp1251 into bytes,
// the form in which TMultiLanguage holds its lines, so the rows with Cyrillic values also check
// that TranslateForm decodes them again.
TMultiLanguage Language(const QStringList& lines) {
    TMultiLanguage language;
    for (const QString& line : lines) {
        const QByteArray bytes = Cp1251(line);
        language.Lines().emplace_back(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    return language;
}

// What a component shows, read straight from Qt.
QStringList Shown(QWidget* form, const QString& name, const QString& what) {
    // findChild looks at descendants and not at the form itself, so the form has to be answered
    // first. For it the argument what is not consulted: the window title is the one thing asked of
    // it.
    if (name == QLatin1String("TestForm"))
        return {form->windowTitle()};
    // The search goes through the whole object tree and not through FormComponents. That is how
    // the rows for qt_internal and DialogLabel can look at objects which the translation must
    // skip.
    QObject* object = form->findChild<QObject*>(name);
    // A missing object gives a marker that no row expects, so the comparison fails with a readable
    // value and no null pointer is used.
    if (!object)
        return {QStringLiteral("<missing>")};
    // Both values belong to the tab and not to the page, so the page is turned into its index
    // first. These two words are meant for pages: for another widget indexOf gives -1, and the
    // answer is an empty string.
    if (what == QLatin1String("tabText") || what == QLatin1String("tabToolTip")) {
        auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("Tabs1"));
        const int index = tabs->indexOf(static_cast<QWidget*>(object));
        return {what == QLatin1String("tabText") ? tabs->tabText(index) : tabs->tabToolTip(index)};
    }
    if (what == QLatin1String("toolTip")) {
        // A QAction is not a widget, so it must be taken out before the static_cast below, which
        // does no check of its own.
        if (auto* action = qobject_cast<QAction*>(object))
            return {action->toolTip()};
        return {static_cast<QWidget*>(object)->toolTip()};
    }
    // Menus and group boxes have a title property of their own. What remains, such as the toolbar,
    // shows its window title.
    if (what == QLatin1String("title")) {
        if (auto* menu = qobject_cast<QMenu*>(object))
            return {menu->title()};
        if (auto* group = qobject_cast<QGroupBox*>(object))
            return {group->title()};
        return {static_cast<QWidget*>(object)->windowTitle()};
    }
    // Push buttons and check boxes share the QAbstractButton branch. The last line takes the
    // object for a line edit without a check, so a row that asks for the text of another kind
    // needs a branch before it.
    if (what == QLatin1String("text")) {
        if (auto* action = qobject_cast<QAction*>(object))
            return {action->text()};
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            return {button->text()};
        if (auto* label = qobject_cast<QLabel*>(object))
            return {label->text()};
        return {qobject_cast<QLineEdit*>(object)->text()};
    }
    // TRadioGroup has to be asked for its own list, because its choices are not in an item view.
    // Checks1 is read through the QListWidget branch, which gives the texts without the ticks.
    if (what == QLatin1String("items")) {
        QStringList items;
        if (auto* combo = qobject_cast<QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
        } else if (auto* radio = qobject_cast<TRadioGroup*>(object)) {
            items = radio->items();
        } else if (auto* list = qobject_cast<QListWidget*>(object)) {
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
        }
        return items;
    }
    // The number is returned as text so that all rows can share one QStringList column; no choice
    // reads as "-1".
    if (what == QLatin1String("index")) {
        if (auto* combo = qobject_cast<QComboBox*>(object))
            return {QString::number(combo->currentIndex())};
        if (auto* radio = qobject_cast<TRadioGroup*>(object))
            return {QString::number(radio->itemIndex())};
        return {QString::number(qobject_cast<QListWidget*>(object)->currentRow())};
    }
    return {QStringLiteral("<unknown>")};
}

} // namespace

// The tests share no state: each builds its own form and language, so they can run alone or in any
// order.
class TranslateFormTest : public QObject {
    Q_OBJECT

private slots:
    // Each row holds one language line, the component to look at, the property to read through
    // Shown and the value expected there. Several rows name a property which the line must not
    // change, and those expect the value set in MakeForm.
    void translate_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("label caption, from the code page") << "TestForm.Label1.Caption = Привет"
                                                           << "Label1"
                                                           << "text" << QStringList{"Привет"};
        QTest::newRow("label hint") << "TestForm.Label1.Hint = Подсказка"
                                    << "Label1"
                                    << "toolTip" << QStringList{"Подсказка"};
        // A key with nothing after the equals sign is a value too: the tip goes from "tip" to ""
        // and is not left as it was.
        QTest::newRow("an empty hint is a hint") << "TestForm.Label1.Hint ="
                                                 << "Label1"
                                                 << "toolTip" << QStringList{""};
        QTest::newRow("label has no items") << "TestForm.Label1.Items = a, b"
                                            << "Label1"
                                            << "text" << QStringList{"label"};
        // The ampersand is Qt's mark for a mnemonic, and it must arrive neither doubled nor
        // removed.
        QTest::newRow("button caption shown as given") << "TestForm.Button1.Caption = &Open"
                                                       << "Button1"
                                                       << "text" << QStringList{"&Open"};
        QTest::newRow("check box caption") << "TestForm.Check1.Caption = Whole words"
                                           << "Check1"
                                           << "text" << QStringList{"Whole words"};
        QTest::newRow("group box caption") << "TestForm.Group1.Caption = Options"
                                           << "Group1"
                                           << "title" << QStringList{"Options"};
        QTest::newRow("page caption is its tab's text") << "TestForm.Page1.Caption = Словари"
                                                        << "Page1"
                                                        << "tabText" << QStringList{"Словари"};
        QTest::newRow("page hint is its tab's tip") << "TestForm.Page1.Hint = Dictionaries"
                                                    << "Page1"
                                                    << "tabToolTip" << QStringList{"Dictionaries"};
        // Same line as in the row above, seen from the other side: the hint must go to the tab and
        // must not be set on the page as well.
        QTest::newRow("page hint stays off the page") << "TestForm.Page1.Hint = Dictionaries"
                                                      << "Page1"
                                                      << "toolTip" << QStringList{""};
        QTest::newRow("toolbar caption") << "TestForm.Bar1.Caption = Operations"
                                         << "Bar1"
                                         << "title" << QStringList{"Operations"};
        QTest::newRow("action caption") << "TestForm.Act1.Caption = Copy"
                                        << "Act1"
                                        << "text" << QStringList{"Copy"};
        QTest::newRow("action hint") << "TestForm.Act1.Hint = Copy the text"
                                     << "Act1"
                                     << "toolTip" << QStringList{"Copy the text"};
        QTest::newRow("menu caption") << "TestForm.Menu1.Caption = &File"
                                      << "Menu1"
                                      << "title" << QStringList{"&File"};
        QTest::newRow("edit hint") << "TestForm.Edit1.Hint = Address"
                                   << "Edit1"
                                   << "toolTip" << QStringList{"Address"};
        QTest::newRow("edit has no caption") << "TestForm.Edit1.Caption = x"
                                             << "Edit1"
                                             << "text" << QStringList{"typed"};
        QTest::newRow("edit has no items") << "TestForm.Edit1.Items = x, y"
                                           << "Edit1"
                                           << "text" << QStringList{"typed"};
        // Split at the commas, the value gives "a", " b " and "c"; the blanks around each piece
        // are then dropped.
        QTest::newRow("combo items trimmed") << "TestForm.Combo1.Items = a, b ,c"
                                             << "Combo1"
                                             << "items" << QStringList{"a", "b", "c"};
        QTest::newRow("combo with a choice chooses the first") << "TestForm.Combo1.Items = a, b ,c"
                                                               << "Combo1"
                                                               << "index" << QStringList{"0"};
        // QComboBox selects its first item by itself when an empty box is filled, so -1 after the
        // change means that the old state was deliberately kept.
        QTest::newRow("combo without a choice keeps none") << "TestForm.Combo2.Items = a, b"
                                                           << "Combo2"
                                                           << "index" << QStringList{"-1"};
        QTest::newRow("one item without a separator") << "TestForm.Combo2.Items = Все книги"
                                                      << "Combo2"
                                                      << "items" << QStringList{"Все книги"};
        // An empty value clears the list, which had x and y. The result is no item at all, not one
        // item with an empty text.
        QTest::newRow("empty items") << "TestForm.List1.Items ="
                                     << "List1"
                                     << "items" << QStringList{};
        // Two separators in a row enclose an empty item, and it must stay: dropping it would move
        // q from row 2 to row 1. Compare the trailing separator in the Checks1 row, which adds no
        // item.
        QTest::newRow("empty middle item kept") << "TestForm.List1.Items = p,,q"
                                                << "List1"
                                                << "items" << QStringList{"p", "", "q"};
        QTest::newRow("list with a choice chooses the first") << "TestForm.List1.Items = p, q"
                                                              << "List1"
                                                              << "index" << QStringList{"0"};
        QTest::newRow("radio group items") << "TestForm.Radio1.Items = left, middle, right"
                                           << "Radio1"
                                           << "items" << QStringList{"left", "middle", "right"};
        // Unlike the combo and the list, which go back to the first item, a radio group stays at
        // its index: 1 before, 1 after.
        QTest::newRow("radio group keeps its choice")
            << "TestForm.Radio1.Items = left, middle, right"
            << "Radio1"
            << "index" << QStringList{"1"};
        QTest::newRow("radio group caption") << "TestForm.Radio1.Caption = Side"
                                             << "Radio1"
                                             << "title" << QStringList{"Side"};
        QTest::newRow("check list items, trailing separator")
            << "TestForm.Checks1.Items = one, two,"
            << "Checks1"
            << "items" << QStringList{"one", "two"};
        // A value that repeats its own key counts as not translated, so the text from the design
        // stays. The last row of this table asks the same of the form's title.
        QTest::newRow("value equal to its key is not applied")
            << "TestForm.Label1.Caption = TestForm.Label1.Caption"
            << "Label1"
            << "text" << QStringList{"label"};
        QTest::newRow("another form's key is not applied") << "OtherForm.Label1.Caption = other"
                                                           << "Label1"
                                                           << "text" << QStringList{"label"};
        QTest::newRow("inside an unnamed container") << "TestForm.Nested1.Caption = deep"
                                                     << "Nested1"
                                                     << "text" << QStringList{"deep"};
        QTest::newRow("Qt's own objects are left alone") << "TestForm.qt_internal.Caption = x"
                                                         << "qt_internal"
                                                         << "text" << QStringList{"internal"};
        // The dialog itself is among the form's components, but the walk must stop there, so this
        // key of TestForm finds nothing to change.
        QTest::newRow("a dialog's controls are its own") << "TestForm.DialogLabel.Caption = x"
                                                         << "DialogLabel"
                                                         << "text" << QStringList{"inside"};
        // A key with no component part between the form's name and Caption addresses the form's
        // own window title.
        QTest::newRow("form caption") << "TestForm.Caption = Заголовок"
                                      << "TestForm"
                                      << "title" << QStringList{"Заголовок"};
        QTest::newRow("form caption equal to its key") << "TestForm.Caption = TestForm.Caption"
                                                       << "TestForm"
                                                       << "title" << QStringList{"design"};
    }
    void translate() {
        QFETCH(QString, line);
        QFETCH(QString, component);
        QFETCH(QString, what);
        QFETCH(QStringList, expected);
        std::unique_ptr<QWidget> form = MakeForm();
        TMultiLanguage language = Language({line});
        TranslateForm(language, form.get());
        QCOMPARE(Shown(form.get(), component, what), expected);
    }

    // Different properties of one component must not get in each other's way, whatever the order
    // of their lines. When a key comes twice the first line wins: the title becomes "Where", and
    // "second, ignored" has no effect.
    void captionHintAndItemsTogether() {
        std::unique_ptr<QWidget> form = MakeForm();
        TMultiLanguage language = Language({
            QStringLiteral("TestForm.Radio1.Items = a, b, c"),
            QStringLiteral("TestForm.Radio1.Caption = Where"),
            QStringLiteral("TestForm.Radio1.Hint = Where to look"),
            QStringLiteral("TestForm.Radio1.Caption = second, ignored"),
        });
        TranslateForm(language, form.get());
        auto* radio = form->findChild<TRadioGroup*>(QStringLiteral("Radio1"));
        QCOMPARE(radio->title(), QStringLiteral("Where"));
        QCOMPARE(radio->toolTip(), QStringLiteral("Where to look"));
        QCOMPARE(radio->items(), (QStringList{"a", "b", "c"}));
    }

    void itemsFollowTheLanguageSeparator() {
        std::unique_ptr<QWidget> form = MakeForm();
        TMultiLanguage language = Language({QStringLiteral("TestForm.Combo1.Items = 1, 2; 3")});
        // The separator is changed after the lines are in place and before TranslateForm, so the
        // split has to happen during the translation. With ";" the value gives "1, 2" and "3"; a
        // comma would have given "1" and "2; 3".
        language.SetSeparator(";");
        TranslateForm(language, form.get());
        QCOMPARE(Shown(form.get(), QStringLiteral("Combo1"), QStringLiteral("items")),
                 (QStringList{"1, 2", "3"}));
    }

    // Replacing a list is not the user's choice: no change handler may run.
    void newItemsRunNoChangeHandler() {
        std::unique_ptr<QWidget> form = MakeForm();
        auto* combo = form->findChild<QComboBox*>(QStringLiteral("Combo1"));
        auto* list = form->findChild<QListWidget*>(QStringLiteral("List1"));
        auto* radio = form->findChild<TRadioGroup*>(QStringLiteral("Radio1"));
        // The spies are attached after MakeForm, whose own setCurrentIndex, setCurrentRow and
        // setItemIndex calls would otherwise be counted.
        QSignalSpy comboChanges(combo, &QComboBox::currentIndexChanged);
        QSignalSpy listChanges(list, &QListWidget::currentRowChanged);
        QSignalSpy radioChanges(radio, &TRadioGroup::itemIndexChanged);
        TMultiLanguage language = Language({QStringLiteral("TestForm.Combo1.Items = a, b"),
                                            QStringLiteral("TestForm.List1.Items = a, b"),
                                            QStringLiteral("TestForm.Radio1.Items = a")});
        TranslateForm(language, form.get());
        // Both indexes were 1 and are now 0, the radio group's because a single item is left. The
        // choice really moved, so the zero counts below show that the signals were held back and
        // not that there was nothing to report.
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(radio->itemIndex(), 0);
        QCOMPARE(comboChanges.count(), 0);
        QCOMPARE(listChanges.count(), 0);
        QCOMPARE(radioChanges.count(), 0);
    }

    // Fixes both the selection and the order. A parent comes before what it holds, as Tabs1 before
    // Page1, and the unnamed container is passed through to reach Nested1. The form itself, its
    // layout, qt_internal and DialogLabel must not appear.
    void componentsAreTheNamedObjectsInOrder() {
        std::unique_ptr<QWidget> form = MakeForm();
        QStringList names;
        for (QObject* component : FormComponents(form.get()))
            names << component->objectName();
        const QStringList expected = {"Label1", "Button1", "Check1", "Group1",  "Tabs1",  "Page1",
                                      "Bar1",   "Act1",    "Menu1",  "Combo1",  "Combo2", "List1",
                                      "Radio1", "Checks1", "Edit1",  "Nested1", "Dialog1"};
        QCOMPARE(names, expected);
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TranslateFormTest)
#include "translate_form_test.moc"

/*
 * Puts the texts of a language file on the widgets of a Qt form and reads them back as key and
 * text pairs. Both directions walk the list from FormComponents and build keys of the form
 * "Form.Component.Property" from object names, so renaming an object changes its keys. The Set
 * functions choose by widget type where a text goes and return false when the component has no
 * place for it; their reading counterparts test the types in the same order, and the two must stay
 * in step. Qt's own texts are handled apart, by InstallQtTranslation.
 */
#include "i18n/translate_form_qt.h"

#include "i18n/language_files.h"
#include "i18n/multi_language.h"
#include "platform/services.h"
#include "text/codepage.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTranslator>

#include <memory>
#include <string>

namespace {

// Lists the named descendants depth first, a parent before its children. A child without a name is
// not listed but is still searched, so named controls inside an unnamed container are found.
void CollectComponents(QObject* parent, QList<QObject*>& components) {
    for (QObject* child : parent->children()) {
        // Layouts only arrange; some of Qt's are named ("_layout").
        if (qobject_cast<QLayout*>(child))
            continue;
        const QString name = child->objectName();
        // Names with "qt_" are those Qt gives its internal widgets. They are left out of the list
        // but still descended into: the pages of a tab widget are reached through its internal
        // stacked widget, which has such a name.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            components << child;
        // A tab bar's scroll buttons and a dialog's controls are their own.
        if (qobject_cast<QTabBar*>(child) || qobject_cast<QDialog*>(child))
            continue;
        CollectComponents(child, components);
    }
}

// The tab widget that shows `component` as one of its pages, with the page's index.
QTabWidget* TabWidgetOfPage(const QObject* component, int& index) {
    // QTabWidget keeps its pages in an internal QStackedWidget, so a page is recognised by its
    // parent being a stack and its grandparent a tab widget. A page of a free-standing
    // QStackedWidget fails the second test and is treated as an ordinary widget.
    const auto* page = qobject_cast<const QWidget*>(component);
    if (!page)
        return nullptr;
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    if (!stack)
        return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (!tabs)
        return nullptr;
    index = tabs->indexOf(const_cast<QWidget*>(page));
    return index >= 0 ? tabs : nullptr;
}

// The writable "items" string-list property of a widget, or an invalid one.
QMetaProperty ItemsProperty(const QObject* component) {
    const QMetaObject* meta = component->metaObject();
    const int index = meta->indexOfProperty("items");
    if (index < 0)
        return {};
    QMetaProperty property = meta->property(index);
    // The type is checked too, so that a property that happens to be called "items" but holds
    // something else is neither read nor written as a string list.
    if (!property.isWritable() || property.metaType() != QMetaType::fromType<QStringList>())
        return {};
    return property;
}

} // namespace

QList<QObject*> FormComponents(QWidget* form) {
    QList<QObject*> components;
    if (form)
        CollectComponents(form, components);
    return components;
}

bool SetComponentCaption(QObject* component, const QString& text) {
    int page = -1;
    // The tab test comes first because a page can be of a type tested below: for a group box used
    // directly as a page, the caption is the text of its tab, not the title of the box.
    if (QTabWidget* tabs = TabWidgetOfPage(component, page)) {
        tabs->setTabText(page, text);
        return true;
    }
    if (auto* action = qobject_cast<QAction*>(component)) {
        action->setText(text);
        return true;
    }
    if (auto* menu = qobject_cast<QMenu*>(component)) {
        menu->setTitle(text);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        button->setText(text);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(component)) {
        label->setText(text);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(component)) {
        group->setTitle(text);
        return true;
    }
    // Both types show their window title as the caption. They share no nearer base than QWidget,
    // and the casts in the condition have proved that the component is one.
    if (qobject_cast<QToolBar*>(component) || qobject_cast<QDockWidget*>(component)) {
        static_cast<QWidget*>(component)->setWindowTitle(text);
        return true;
    }
    return false;
}

QString ComponentCaption(const QObject* component) {
    int page = -1;
    if (const QTabWidget* tabs = TabWidgetOfPage(component, page))
        return tabs->tabText(page);
    if (const auto* action = qobject_cast<const QAction*>(component))
        return action->text();
    if (const auto* menu = qobject_cast<const QMenu*>(component))
        return menu->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(component))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(component))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(component))
        return group->title();
    if (qobject_cast<const QToolBar*>(component) || qobject_cast<const QDockWidget*>(component))
        return static_cast<const QWidget*>(component)->windowTitle();
    return {};
}

bool SetComponentHint(QObject* component, const QString& text) {
    // A page's hint belongs to its tab: on the page itself it would also pop up
    // over every control of the page that has no hint of its own.
    int page = -1;
    if (QTabWidget* tabs = TabWidgetOfPage(component, page)) {
        tabs->setTabToolTip(page, text);
        return true;
    }
    if (auto* action = qobject_cast<QAction*>(component)) {
        action->setToolTip(text);
        return true;
    }
    // This has to stand before the QWidget test, as a QMenu is a widget too. The tool tip is kept
    // on the menu's action, which stands for the menu in a menu bar or a parent menu.
    if (auto* menu = qobject_cast<QMenu*>(component)) {
        menu->menuAction()->setToolTip(text);
        return true;
    }
    if (auto* widget = qobject_cast<QWidget*>(component)) {
        widget->setToolTip(text);
        return true;
    }
    return false;
}

QString ComponentHint(const QObject* component) {
    int page = -1;
    if (const QTabWidget* tabs = TabWidgetOfPage(component, page))
        return tabs->tabToolTip(page);
    // QAction::toolTip gives a tip derived from the action's text when none was set, so an action
    // with just a caption still reports a hint here, and FormTexts lists it.
    if (const auto* action = qobject_cast<const QAction*>(component))
        return action->toolTip();
    if (const auto* menu = qobject_cast<const QMenu*>(component))
        return menu->menuAction()->toolTip();
    if (const auto* widget = qobject_cast<const QWidget*>(component))
        return widget->toolTip();
    return {};
}

bool SetComponentAccessibleName(QObject* component, const QString& text) {
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget)
        return false;
    widget->setAccessibleName(text);
    // The line edit inside an editable combo box is a widget with an accessible name of its own,
    // so it is given the same one. lineEdit() is null for a combo box that is not editable.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(text);
    return true;
}

QString ComponentAccessibleName(const QObject* component) {
    const auto* widget = qobject_cast<const QWidget*>(component);
    return widget ? widget->accessibleName() : QString();
}

bool SetComponentAccessibleDescription(QObject* component, const QString& text) {
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget)
        return false;
    widget->setAccessibleDescription(text);
    return true;
}

QString ComponentAccessibleDescription(const QObject* component) {
    const auto* widget = qobject_cast<const QWidget*>(component);
    return widget ? widget->accessibleDescription() : QString();
}

bool SetComponentItems(QObject* component, const QStringList& items) {
    // Replacing a list is not a choice of the user: no change handler runs.
    if (QMetaProperty property = ItemsProperty(component); property.isValid()) {
        const QSignalBlocker blocker(component);
        property.write(component, items);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(component)) {
        const QSignalBlocker blocker(combo);
        // Has to be read before clear(), which resets the index to -1. The old position is not
        // kept: a box that stood on index 2 goes to 0, and one without a choice stays without.
        const bool hadChoice = combo->currentIndex() >= 0;
        combo->clear();
        combo->addItems(items);
        // Set explicitly in both cases, because adding items to an empty combo box can make the
        // first one current by itself.
        combo->setCurrentIndex(hadChoice && combo->count() > 0 ? 0 : -1);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(component)) {
        const QSignalBlocker blocker(list);
        // The same rule as for the combo box: a list with a current row goes to row 0, and one
        // without stays at -1, as it does when the new list is empty.
        const bool hadChoice = list->currentRow() >= 0;
        list->clear();
        list->addItems(items);
        list->setCurrentRow(hadChoice && list->count() > 0 ? 0 : -1);
        return true;
    }
    return false;
}

QString LanguageText(std::string_view text) {
    // QString::fromStdString reads UTF-8, while language texts are held in the system code page,
    // so they must be converted first or letters outside ASCII would come out wrong.
    return QString::fromStdString(LanguageTextToUtf8(text));
}

void TranslateForm(TMultiLanguage& language, QWidget* form) {
    if (!form)
        return;
    const std::string formName = platform::EncodeSystem(form->objectName());
    for (QObject* component : FormComponents(form)) {
        const std::string prefix = formName + "." + platform::EncodeSystem(component->objectName()) + ".";

        std::string key = prefix + "Caption";
        // Translate gives the key itself when neither the language nor its fallback has it, so an
        // equal value means there is no text and the component keeps what it shows. A key with an
        // empty value does count as found and clears the text. The other properties below follow
        // the same rule.
        std::string value = language.Translate(key);
        if (value != key)
            SetComponentCaption(component, LanguageText(value));

        key = prefix + "Hint";
        value = language.Translate(key);
        if (value != key)
            SetComponentHint(component, LanguageText(value));

        key = prefix + "AccessibleName";
        value = language.Translate(key);
        if (value != key)
            SetComponentAccessibleName(component, LanguageText(value));

        key = prefix + "AccessibleDescription";
        value = language.Translate(key);
        if (value != key)
            SetComponentAccessibleDescription(component, LanguageText(value));

        key = prefix + "Items";
        value = language.Translate(key);
        if (value != key) {
            QStringList items;
            // The text is split while still in the code page, the form in which the language's
            // separator is held, and each piece is converted afterwards. Empty pieces between
            // separators stay in the list, so the items after them keep their positions.
            for (const std::string& item : language.SplitItems(value))
                items << LanguageText(item);
            SetComponentItems(component, items);
        }
    }
    // FormComponents lists what is below the form but not the form itself, so its title is handled
    // here, under a key without a component name.
    const std::string key = formName + ".Caption";
    const std::string value = language.Translate(key);
    if (value != key)
        form->setWindowTitle(LanguageText(value));
}

// Collects the current texts under the keys TranslateForm would look up, leaving out those that
// are empty. The form must not be null.
QList<std::pair<QString, QString>> FormTexts(QWidget* form) {
    QList<std::pair<QString, QString>> texts;
    const QString formName = form->objectName();
    for (QObject* component : FormComponents(form)) {
        const QString prefix =
            formName + QLatin1Char('.') + component->objectName() + QLatin1Char('.');
        if (const QString caption = ComponentCaption(component); !caption.isEmpty())
            texts.append({prefix + QStringLiteral("Caption"), caption});
        if (const QString hint = ComponentHint(component); !hint.isEmpty())
            texts.append({prefix + QStringLiteral("Hint"), hint});
        if (const QString name = ComponentAccessibleName(component); !name.isEmpty())
            texts.append({prefix + QStringLiteral("AccessibleName"), name});
        if (const QString about = ComponentAccessibleDescription(component); !about.isEmpty())
            texts.append({prefix + QStringLiteral("AccessibleDescription"), about});
        QStringList items;
        // The same order as in SetComponentItems, so the items are read from the place where they
        // would be written.
        if (QMetaProperty property = ItemsProperty(component); property.isValid()) {
            items = property.read(component).toStringList();
        } else if (const auto* combo = qobject_cast<const QComboBox*>(component)) {
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
        } else if (const auto* list = qobject_cast<const QListWidget*>(component)) {
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
        }
        // The joined text suits the default separator ",": SplitItems cuts at the comma and trims
        // the blank, so "One, Two" gives back "One" and "Two".
        if (!items.isEmpty())
            texts.append({prefix + QStringLiteral("Items"), items.join(QStringLiteral(", "))});
    }
    // The title is added even when it is empty, so the result has at least this entry, and it
    // comes last.
    texts.append({formName + QStringLiteral(".Caption"), form->windowTitle()});
    return texts;
}

bool InstallQtTranslation(QObject* owner, const QString& languageCode) {
    const QString name = QStringLiteral("QtTranslation");
    // The translator of an earlier call is found by its object name among the direct children of
    // the owner, so calls must pass the same owner to replace it. It goes before the new one is
    // loaded: with an empty code or a failed load, Qt's built-in texts show again.
    if (auto* old = owner->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // The translator has a parent and a unique_ptr at once. On the early return the pointer
    // deletes it, which also takes it off the owner's children.
    auto translator = std::make_unique<QTranslator>(owner);
    translator->setObjectName(name);
    // The empty code is tested first, so no file is looked for then. For "de" the name to load is
    // "qtbase_de", in Qt's own translations folder.
    if (languageCode.isEmpty() ||
        !translator->load(QStringLiteral("qtbase_") + languageCode,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // installTranslator does not take ownership. After release() the owner's child list alone
    // keeps the translator and deletes it with the owner, unless a later call replaces it.
    QCoreApplication::installTranslator(translator.release());
    return true;
}

#pragma once

// Puts the texts of a language file on a form: the caption, hint and item list
// of every named component, addressed as "<form>.<component>.Caption", ".Hint"
// and ".Items", and the form's own caption as "<form>.Caption".

#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>
#include <utility>

class QObject;
class QWidget;
class TMultiLanguage;

// The components of `form`: every object below it with a name, in a
// depth-first walk of the children, actions and menus included. Left out are
// Qt's own parts: objects named "qt_...", layouts, and the insides of tab bars
// and of dialogs that the form owns.
QList<QObject*> FormComponents(QWidget* form);

// Sets a text property of one component, as the translation does. Caption is
// the text or title the component shows (for a page of a tab widget, its tab's
// text; for a toolbar or dock, its window title), Hint the tool tip (for a page
// of a tab widget, its tab's tip), Items the item list of a combo box, list box,
// or any widget with an "items" string-list property. False when the component
// has no such property; it is then left alone.
bool SetComponentCaption(QObject* component, const QString& text);
bool SetComponentHint(QObject* component, const QString& text);
bool SetComponentItems(QObject* component, const QStringList& items);

// The name a screen reader gives a widget (for a page of a tab widget, the
// page's; an editable combo box's edit field gets it too). Addressed as
// "<form>.<component>.AccessibleName".
bool SetComponentAccessibleName(QObject* component, const QString& text);
// What a screen reader says a widget is for: "<form>.<component>.AccessibleDescription".
bool SetComponentAccessibleDescription(QObject* component, const QString& text);

// Reads them back (empty when the component has no such property).
QString ComponentCaption(const QObject* component);
QString ComponentHint(const QObject* component);
QString ComponentAccessibleName(const QObject* component);
QString ComponentAccessibleDescription(const QObject* component);

// The texts `form` shows now, each under the key a language file gives it by:
// captions, hints, accessible names and item lists (joined with ", ") that
// are not empty, and
// the form's own caption. In component order.
QList<std::pair<QString, QString>> FormTexts(QWidget* form);

// A text of a language file as the window shows it (see LanguageTextToUtf8).
QString LanguageText(std::string_view text);

// Translates `form` (whose objectName is the form name) from `language`: for
// each component and each of Caption, Hint and Items, a key that the language
// has with a value other than the key itself is applied; Items values are
// split with language.SplitItems.
void TranslateForm(TMultiLanguage& language, QWidget* form);

// Puts Qt's own texts (the parts of its dialogs, standard buttons, edit menus)
// in the language `languageCode` ("ru", "en"; a language file's LanguageCode)
// by a translator owned by `owner`, in place of the one installed before for
// that owner. False, with Qt's texts in English, when Qt has no translation.
bool InstallQtTranslation(QObject* owner, const QString& languageCode);

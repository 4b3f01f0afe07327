// The bundled language files hold every text of both forms and every key the
// program looks up by name, and nothing for components that do not exist; the
// language changes at run time, and a bad file leaves the interface as it was.

#include "app/key_map.h"
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/memo_editor.h"
#include "dialogs/config_form.h"
#include "dialogs/config_form_ui.h"
#include "dialogs/font_dialog.h"
#include "i18n/language_files.h"
#include "i18n/multi_language.h"
#include "i18n/translate_form_qt.h"
#include "reference/comparison_page.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "ui/widgets.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {

const QString kLibrary = QStringLiteral(LECTORIX_SOURCE_DIR "/library/");

// Keys a file need not have: the favourite items' captions are module names
// the program puts there, and the hint of a web site item is its address, given
// only for the sites a language has.
bool Optional(const QString& key) {
    static const QRegularExpression optional(
        QStringLiteral("^MainForm\\.(miHot\\d\\.|(miSiteB|mi[1-5]|miSiteMission)\\.Hint$)"));
    return optional.match(key).hasMatch();
}

// The keys of the texts the forms show, without the optional ones. The font
// dialog's caption is the command's that opens it.
QStringList FormKeys() {
    QMainWindow main;
    TMainFormUi mainUi;
    mainUi.setupUi(&main);
    QDialog config;
    TConfigFormUi configUi;
    configUi.setupUi(&config);
    TFontDialog font(nullptr, true);
    QStringList keys;
    for (QWidget* form : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&config),
                          static_cast<QWidget*>(&font)})
        for (const auto& [key, text] : FormTexts(form))
            if (!Optional(key) && key != QStringLiteral("FontDialog.Caption"))
                keys << key;
    return keys;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The letter a Russian keyboard (ЙЦУКЕН) types on the key of each Latin
// letter: a mnemonic of one is pressed with the key of the other.
QChar LatinKeyOf(QChar letter) {
    static const QString russian = QStringLiteral("ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ");
    static const QString latin = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
    const qsizetype at = russian.indexOf(letter.toUpper());
    return at < 0 ? QChar() : latin[at];
}

// The commands the keyboard map gives to Alt with the key of `key`, whatever
// has the focus.
QStringList AltKeyCommands(QKeyCombination key) {
    QStringList commands;
    for (TFocusKind focus : {TFocusKind::ReadingPane, TFocusKind::HtmlPane, TFocusKind::MemoEditor,
                             TFocusKind::TextField, TFocusKind::HistoryList,
                             TFocusKind::BookmarkList, TFocusKind::Other}) {
        const TKeyRoute route = RouteKey(key, focus, TKeyState{});
        if (!route.Command.empty())
            commands << QString::fromLatin1(route.Command.data(), route.Command.size());
    }
    commands.removeDuplicates();
    return commands;
}

// Every text a widget of the dialog shows, its Qt parts included.
QStringList ShownTexts(QWidget* dialog) {
    QStringList texts;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
    }
    texts.removeAll(QString());
    return texts;
}

bool HasCyrillic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; });
}

QStringList BundledLanguages() {
    return QDir(kLibrary).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
}

QAction* LanguageItem(TMainForm& form, const QString& name) {
    for (QAction* item : form.Ui().miLanguage->actions())
        if (item->text() == name)
            return item;
    return nullptr;
}

QString CheckedLanguage(TMainForm& form) {
    for (QAction* item : form.Ui().miLanguage->actions())
        if (item->isChecked())
            return item->text();
    return QString();
}

// A program folder with both bundled language files in it.
void CopyLanguages(const Program& program) {
    for (const QString& file : BundledLanguages()) {
        QFile::remove(program.Folder() + file);
        QVERIFY(QFile::copy(kLibrary + file, program.Folder() + file));
    }
}

} // namespace

class LanguageFilesTest : public QObject {
    Q_OBJECT

private slots:
    // A Russian desktop: without a saved choice the program starts in Russian.
    void initTestCase() {
        qunsetenv("LANGUAGE");
        qunsetenv("LC_ALL");
        qputenv("LC_MESSAGES", "ru_RU.UTF-8");
    }

    void bundledFilesAreComplete_data() {
        QTest::addColumn<QString>("file");
        QVERIFY(BundledLanguages().contains(QStringLiteral("russian.lng")));
        QVERIFY(BundledLanguages().contains(QStringLiteral("english.lng")));
        for (const QString& file : BundledLanguages())
            QTest::newRow(qPrintable(file)) << file;
    }
    void bundledFilesAreComplete() {
        QFETCH(QString, file);
        const std::string path = (kLibrary + file).toStdString();
        QCOMPARE(QString::fromStdString(LanguageFileProblem(path)), QString());
        TMultiLanguage language;
        QCOMPARE(LoadLanguageFile(language, path), StringList{});

        StringList keys = FixedLanguageKeys();
        const QStringList formKeys = FormKeys();
        for (const QString& key : formKeys)
            keys.push_back(key.toStdString());
        QStringList missing;
        for (const auto& key : MissingKeys(language, keys))
            missing << QString::fromStdString(key);
        QVERIFY2(missing.isEmpty(), qPrintable(file + " lacks: " + missing.join(", ")));

        // Keys of the forms that match no text of them are left over from
        // components that are gone.
        const QSet<QString> known(formKeys.begin(), formKeys.end());
        QStringList stale;
        for (const auto& line : language.Lines()) {
            const QString key = QString::fromStdString(KeyPart(line));
            if ((key.startsWith("MainForm.") || key.startsWith("ConfigForm.") ||
                 key.startsWith("FontDialog.")) &&
                !known.contains(key) && !Optional(key))
                stale << key;
        }
        QVERIFY2(stale.isEmpty(), qPrintable(file + " has keys of no text: " + stale.join(", ")));
    }

    // Every MainForm key of a bundled file names a component of the main form.
    void mainFormKeysFindTheirComponents_data() { bundledFilesAreComplete_data(); }
    void mainFormKeysFindTheirComponents() {
        QFETCH(QString, file);
        QMainWindow main;
        TMainFormUi ui;
        ui.setupUi(&main);
        QSet<QString> names;
        for (const auto& [name, object] : ui.Components())
            names.insert(name);
        TMultiLanguage language;
        LoadLanguageFile(language, (kLibrary + file).toStdString());
        QVERIFY(language.Translate("MainForm.miFile.Caption") != "MainForm.miFile.Caption");
        QStringList lost;
        for (const auto& line : language.Lines()) {
            const QStringList parts = QString::fromStdString(KeyPart(line)).split(QLatin1Char('.'));
            if (parts.size() != 3 || parts[0] != QLatin1String("MainForm"))
                continue;
            if (!names.contains(parts[1]))
                lost << parts.join(QLatin1Char('.'));
        }
        QVERIFY2(lost.isEmpty(),
                 qPrintable(file + " has keys of no component: " + lost.join(", ")));
    }

    // What the command-line check calls the form keys are the texts of the
    // forms: the built-in English holds every one of them and nothing else.
    void builtInEnglishHoldsTheFormKeys() {
        QStringList engine;
        for (const std::string& key : FormLanguageKeys())
            engine << Q(key);
        QStringList forms = FormKeys();
        forms.sort();
        engine.sort();
        QCOMPARE(engine, forms);
        StringList fixed = FixedLanguageKeys();
        QCOMPARE(MissingKeys(const_cast<TMultiLanguage&>(BuiltInEnglish()), fixed), StringList{});
    }

    // No menu of the menu bar takes, with its mnemonic, a key that the
    // keyboard map gives to a command with Alt: neither the built-in captions
    // nor those of a bundled language (on a Russian keyboard, a Cyrillic
    // mnemonic is pressed with the key of a Latin letter as well).
    void menuMnemonicsLeaveTheAltKeysOfTheKeyMap_data() {
        QTest::addColumn<QString>("file"); // "": the built-in captions
        QTest::newRow("built-in") << QString();
        for (const QString& file : BundledLanguages())
            QTest::newRow(qPrintable(file)) << file;
    }
    void menuMnemonicsLeaveTheAltKeysOfTheKeyMap() {
        QFETCH(QString, file);
        QVERIFY(!AltKeyCommands(QKeyCombination(Qt::AltModifier, Qt::Key_F)).isEmpty());
        QMainWindow main;
        TMainFormUi ui;
        ui.setupUi(&main);
        if (!file.isEmpty()) {
            TMultiLanguage language;
            LoadLanguageFile(language, (kLibrary + file).toStdString());
            TranslateForm(language, &main);
        }
        const QList<QAction*> menus = main.menuBar()->actions();
        QVERIFY(menus.size() >= 5);
        QStringList collisions;
        for (QAction* menu : menus) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(menu->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(menu->text() + " has no mnemonic"));
            QList<QKeyCombination> keys = {mnemonic[0]};
            const QChar latin = LatinKeyOf(QChar(mnemonic[0].key() & 0xFFFF));
            if (!latin.isNull())
                keys << QKeyCombination(Qt::AltModifier, Qt::Key(latin.unicode()));
            for (QKeyCombination key : keys)
                if (const QStringList commands = AltKeyCommands(key); !commands.isEmpty())
                    collisions << menu->text() + " -> " + commands.join(", ");
        }
        QVERIFY2(collisions.isEmpty(), qPrintable(collisions.join("; ")));
    }

    // Alt+F under English runs the quick search of the keyboard map (its
    // dialog opens), not the File menu.
    void altFRunsTheQuickSearchUnderEnglish() {
        Program program;
        CopyLanguages(program);
        auto form = Start(program);
        LanguageItem(*form, QStringLiteral("English"))->trigger();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // Whatever the key opens is noted and closed again.
        QString opened;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            } else if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup->objectName();
                popup->close();
            }
        });
        watch.start(10);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!opened.isEmpty());
        QCOMPARE(opened, QStringLiteral("InputForm"));
    }

    // A file that lacks keys shows the built-in English texts for them, never
    // the keys, also after another language was in use.
    void missingKeysTakeTheBuiltInEnglish() {
        Program program;
        CopyLanguages(program);
        WriteFile(program.dir, "partial.lng",
                  "MainForm.miFile.Caption = &Datei\r\nStartSearch = Suchen\r\n");
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        LanguageItem(*form, QStringLiteral("Partial"))->trigger();
        QCOMPARE(CheckedLanguage(*form), QStringLiteral("Partial"));
        QCOMPARE(ui.miFile->title(), QStringLiteral("&Datei"));
        QCOMPARE(ui.miEdit->title(), QStringLiteral("&Edit"));
        QCOMPARE(Q(form->InterfaceLanguage.Translate("StartSearch")), QStringLiteral("Suchen"));
        QCOMPARE(ui.CBList->itemText(0), QStringLiteral("The whole Bible"));
        QCOMPARE(form->ConfigForm->windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(form->ConfigForm->Ui().CancelButton->text(), QStringLiteral("Cancel"));
        for (const char* key : {"CopyOptions.OKButton.Caption", "PublicDomainText",
                                "SearchWholeBible", "SoundNotFound"})
            QVERIFY2(form->InterfaceLanguage.Translate(key) != key, key);
        QCOMPARE(Q(form->InterfaceLanguage.Translate("SoundNotFound")),
                 QStringLiteral("There is no recording of this chapter"));
        // The file's own lines are what counts as present.
        QCOMPARE(MissingKeys(form->InterfaceLanguage, {"StartSearch", "StopSearch"}),
                 StringList{"StopSearch"});
    }

    // The font dialog's own texts follow the interface language; under English
    // nothing in it is Russian.
    void fontDialogTexts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("charsetLabel");
        QTest::addColumn<QString>("cyrillic");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English") << "english.lng" << "Colour..." << "Character set:" << "Cyrillic"
                                 << "Cancel";
        QTest::newRow("Russian") << "russian.lng" << "Цвет..." << "Набор символов:" << "Кириллица"
                                 << "Отмена";
        QTest::newRow("a file without them") << "" << "Colour..." << "Character set:"
                                             << "Cyrillic" << "Cancel";
    }
    void fontDialogTexts() {
        QFETCH(QString, file);
        QFETCH(QString, colour);
        QFETCH(QString, charsetLabel);
        QFETCH(QString, cyrillic);
        QFETCH(QString, cancel);
        TMultiLanguage language;
        language.SetFallback(&BuiltInEnglish());
        if (file.isEmpty())
            language.Lines() = {"StartSearch = Suchen"};
        else
            language.LoadIniFile((kLibrary + file).toStdString());
        TFontDialog dialog(nullptr, true);
        dialog.Translate(language);
        QCOMPARE(dialog.ColourButton->text(), colour);
        QCOMPARE(dialog.CharsetLabel->text(), charsetLabel);
        QCOMPARE(dialog.CharsetCB->count(), 10);
        const int item = dialog.CharsetCB->findData(204);
        QCOMPARE(dialog.CharsetCB->itemText(item), cyrillic);
        QCOMPARE(dialog.CharsetCB->itemData(0).toInt(), 0);
        QCOMPARE(dialog.CharsetCB->itemData(9).toInt(), 222);
        QCOMPARE(dialog.Buttons->button(QDialogButtonBox::Cancel)->text(), cancel);
        if (!file.startsWith(QStringLiteral("russian"))) {
            for (const QString& text : ShownTexts(&dialog))
                QVERIFY2(!HasCyrillic(text), qPrintable(text));
        }
    }

    // Qt's own parts of the font dialog (the captions of its lists) follow the
    // interface language as well.
    void qtPartsOfTheFontDialogFollowTheLanguage() {
        Program program;
        CopyLanguages(program);
        auto form = Start(program);
        auto labels = [&form] {
            TFontDialog dialog(form.get(), true);
            dialog.Translate(form->InterfaceLanguage);
            QStringList texts;
            for (QLabel* label : dialog.findChildren<QLabel*>())
                if (label->buddy()) // the captions of its lists, not the sample
                    texts << label->text();
            return texts;
        };
        QStringList russian = labels();
        QVERIFY(russian.size() > 1);
        for (const QString& text : russian)
            QVERIFY2(HasCyrillic(text), qPrintable(text));
        LanguageItem(*form, QStringLiteral("English"))->trigger();
        QStringList english = labels();
        QCOMPARE(english.size(), russian.size());
        for (const QString& text : english)
            QVERIFY2(!HasCyrillic(text), qPrintable(text));
    }

    // Russian at start-up, English from the menu and back: every place named
    // changes at once, the settings dialog included.
    void languageSwitchesAtRunTime() {
        Program program;
        CopyLanguages(program);
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        TConfigFormUi& dialog = form->ConfigForm->Ui();
        QCOMPARE(CheckedLanguage(*form), QStringLiteral("Russian"));
        QCOMPARE(ui.miFile->title(), QStringLiteral("&Файл"));

        QAction* english = LanguageItem(*form, QStringLiteral("English"));
        QVERIFY(english);
        english->trigger();
        QCOMPARE(CheckedLanguage(*form), QStringLiteral("English"));
        QCOMPARE(form->LanguageName, std::string("English"));
        QCOMPARE(ui.miFile->title(), QStringLiteral("F&ile"));
        QCOMPARE(ui.FindButton->text(), QStringLiteral("Find"));
        QCOMPARE(ui.CBList->itemText(0), QStringLiteral("The whole Bible"));
        QVERIFY(ui.BooksCB->itemText(0).contains(QStringLiteral("Bible translations")));
        QCOMPARE(form->ConfigForm->windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(dialog.CancelButton->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.HotCB1->itemText(0), QStringLiteral("(none)"));

        LanguageItem(*form, QStringLiteral("Russian"))->trigger();
        QCOMPARE(ui.miFile->title(), QStringLiteral("&Файл"));
        QCOMPARE(ui.FindButton->text(), QStringLiteral("Найти"));
        QCOMPARE(ui.CBList->itemText(0), QStringLiteral("Вся Библия"));
        QVERIFY(ui.BooksCB->itemText(0).contains(QStringLiteral("Переводы Библии")));
        QCOMPARE(dialog.CancelButton->text(), QStringLiteral("Отмена"));
        QCOMPARE(dialog.HotCB1->itemText(0), QStringLiteral("(не выбран)"));
        form->close();

        auto again = Start(program);
        QCOMPARE(CheckedLanguage(*again), QStringLiteral("Russian"));
    }

    // The reasons the note editor gives are in the interface language.
    void noteFileReasonsFollowTheLanguage() {
        Program program;
        CopyLanguages(program);
        auto form = Start(program);
        const QString missing = program.Folder() + "no such note.rtf";
        QString error;
        QVERIFY(!form->MemoEditor->LoadFile(missing, &error));
        QCOMPARE(error, QStringLiteral("файла нет"));
        LanguageItem(*form, QStringLiteral("English"))->trigger();
        QVERIFY(!form->MemoEditor->LoadFile(missing, &error));
        QCOMPARE(error, QStringLiteral("the file does not exist"));
    }

    // On a first run the comparison list is made with every Bible; switching
    // the language runs discovery again, which adds none of them a second time.
    void languageSwitchesLeaveTheComparisonListAlone() {
        Program program;
        CopyLanguages(program);
        auto form = Start(program);
        const StringList bibles = form->Library.BibleNames;
        QCOMPARE(bibles.size(), size_t(2));
        QCOMPARE(ReadComparisonList(form->UserFolder, bibles), bibles);
        const std::string path = form->UserFolder + "bibles_paral_view.ini";
        for (const char* language : {"English", "Russian", "English"}) {
            LanguageItem(*form, QString::fromLatin1(language))->trigger();
            StringList lines;
            QVERIFY(ReadLines(path, lines));
            QCOMPARE(lines, bibles);
        }
    }

    // A file that cannot serve is not offered in the Language menu; one that
    // could at start-up and no longer can is refused with a message and a line
    // in the error log, and the interface and the check mark stay with the
    // language in use.
    void badLanguageFilesChangeNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted after start-up")
            << QByteArray("<deleted>") << QStringLiteral("Файл языка Zz.lng не найден или не читается.");
        QTest::newRow("emptied after start-up")
            << QByteArray() << QStringLiteral("В файле языка Zz.lng нет текстов.");
        QTest::newRow("UTF-8 after start-up")
            << QStringLiteral("MainForm.miFile.Caption = &Fichier é\r\n").toUtf8()
            << QStringLiteral("Файл языка Zz.lng записан в UTF-8 без метки порядка байтов: "
                              "сохраните его в UTF-8 с меткой (BOM) или в Windows-1251.");
    }
    void badLanguageFilesChangeNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        Program program;
        CopyLanguages(program);
        WriteFile(program.dir, "zz.lng", "StartSearch = Go\r\n");
        auto form = Start(program);
        QAction* item = LanguageItem(*form, QStringLiteral("Zz"));
        QVERIFY(item);
        if (content == "<deleted>")
            QVERIFY(QFile::remove(program.Folder() + "zz.lng"));
        else
            WriteFile(program.dir, "zz.lng", content);
        form->ErrorLog.Clear();
        program.messages.clear();
        item->trigger();
        QCOMPARE(form->Ui().miFile->title(), QStringLiteral("&Файл"));
        QCOMPARE(form->ConfigForm->windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(CheckedLanguage(*form), QStringLiteral("Russian"));
        QCOMPARE(form->LanguageName, std::string("Russian"));
        QCOMPARE(form->ErrorLog.Lines().size(), size_t(1));
        QCOMPARE(program.messages, QStringList{message});

        // At the next start it is not offered at all.
        form->close();
        if (content == "<deleted>")
            return;
        auto again = Start(program);
        QVERIFY(!LanguageItem(*again, QStringLiteral("Zz")));
        QVERIFY(LanguageItem(*again, QStringLiteral("English")));
        QCOMPARE(CheckedLanguage(*again), QStringLiteral("Russian"));
    }

    // Under a Spanish locale a first start is in Spanish, Qt's own texts
    // included. No text of the forms is English (unless the Spanish one is the
    // same word), a key, or a character reference the window failed to turn
    // into its letter; the texts set in code are Spanish as well.
    void spanishInterfaceShowsNoEnglish() {
        const QByteArray messages = qgetenv("LC_MESSAGES");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "es_ES.UTF-8");
        Program program;
        CopyLanguages(program);
        auto form = Start(program);
        qputenv("LC_MESSAGES", messages);
        qunsetenv("LANG");
        QCOMPARE(CheckedLanguage(*form), QStringLiteral("Spanish"));

        TMultiLanguage spanish;
        QCOMPARE(LoadLanguageFile(spanish, (kLibrary + "spanish.lng").toStdString()), StringList{});
        TMultiLanguage& english = const_cast<TMultiLanguage&>(BuiltInEnglish());
        TFontDialog font(form.get(), true);
        font.Translate(form->InterfaceLanguage);
        QStringList wrong;
        for (QWidget* shown :
             {static_cast<QWidget*>(form.get()), static_cast<QWidget*>(form->ConfigForm.get()),
              static_cast<QWidget*>(&font)})
            for (const auto& [key, text] : FormTexts(shown)) {
                if (Optional(key))
                    continue;
                const std::string bytes = key.toStdString();
                const QString englishText = LanguageText(english.Translate(bytes));
                if (text == key || text.contains(QStringLiteral("&#")) ||
                    (text == englishText && englishText != key &&
                     englishText != LanguageText(spanish.Translate(bytes))))
                    wrong << key + " = " + text;
            }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));

        TMainFormUi& ui = form->Ui();
        QCOMPARE(ui.miFile->title(), QStringLiteral("&Archivo"));
        QCOMPARE(ui.miEdit->title(), QStringLiteral("&Edición"));
        QCOMPARE(ui.CBList->itemText(0), QStringLiteral("Toda la Biblia"));
        QVERIFY(ui.BooksCB->itemText(0).contains(QStringLiteral("Traducciones de la Biblia")));
        QCOMPARE(ui.FindButton->text(), QStringLiteral("Buscar"));
        QVERIFY2(
            ui.CopyButton->toolTip().startsWith(QStringLiteral("Copiar el texto seleccionado (")),
            qPrintable(ui.CopyButton->toolTip()));
        QCOMPARE(form->ConfigForm->windowTitle(), QStringLiteral("Configuración"));
        QCOMPARE(form->ConfigForm->Ui().HotCB1->itemText(0), QStringLiteral("(ninguno)"));
        QString error;
        QVERIFY(!form->MemoEditor->LoadFile(program.Folder() + "no such note.rtf", &error));
        QCOMPARE(error, QStringLiteral("el archivo no existe"));
        // Qt's standard buttons come from its Spanish translation.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        const QString cancel = box.button(QDialogButtonBox::Cancel)->text().remove('&');
        QVERIFY2(cancel == QStringLiteral("Cancelar"), qPrintable(cancel));
    }

    // A usable file with nothing the forms know is taken: everything shows
    // the built-in English.
    void aFileWithoutKnownKeysShowsEnglish() {
        Program program;
        CopyLanguages(program);
        WriteFile(program.dir, "zz.lng",
                  "MainForm.NoSuchThing.Caption = x\r\nConfigForm.Gone.Items = a, b\r\n");
        auto form = Start(program);
        LanguageItem(*form, QStringLiteral("Zz"))->trigger();
        QCOMPARE(CheckedLanguage(*form), QStringLiteral("Zz"));
        QCOMPARE(form->Ui().miFile->title(), QStringLiteral("F&ile"));
        QCOMPARE(form->ConfigForm->windowTitle(), QStringLiteral("Settings"));
    }
};

QTEST_MAIN(LanguageFilesTest)
#include "language_files_test.moc"

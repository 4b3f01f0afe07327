// The bundled language files hold every text of both forms and every key the
// program looks up by name, and nothing for components that do not exist; the
// language changes at run time, and a bad file leaves the interface as it was.

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "dialogs/config_form.h"
#include "dialogs/config_form_ui.h"
#include "i18n/language_files.h"
#include "i18n/multi_language.h"
#include "i18n/translate_form_qt.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "ui/widgets.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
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

// The keys of the texts both forms show, without the optional ones.
QStringList FormKeys() {
    QMainWindow main;
    TMainFormUi mainUi;
    mainUi.setupUi(&main);
    QDialog config;
    TConfigFormUi configUi;
    configUi.setupUi(&config);
    QStringList keys;
    for (QWidget* form : {static_cast<QWidget*>(&main), static_cast<QWidget*>(&config)})
        for (const auto& [key, text] : FormTexts(form))
            if (!Optional(key))
                keys << key;
    return keys;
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
        language.LoadIniFile(path);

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
            if ((key.startsWith("MainForm.") || key.startsWith("ConfigForm.")) &&
                !known.contains(key) && !Optional(key))
                stale << key;
        }
        QVERIFY2(stale.isEmpty(), qPrintable(file + " has keys of no text: " + stale.join(", ")));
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
        QCOMPARE(ui.miFile->title(), QStringLiteral("&File"));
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

    // A file that cannot serve is refused with a line in the error log; the
    // interface and the check mark stay with the language in use.
    void badLanguageFilesChangeNothing_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("remove");
        QTest::newRow("deleted after start-up") << QByteArray() << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("UTF-8")
            << QStringLiteral("MainForm.miFile.Caption = &Fichier é\r\n").toUtf8() << false;
        QTest::newRow("keys of no component")
            << QByteArray("MainForm.NoSuchThing.Caption = x\r\nConfigForm.Gone.Items = a, b\r\n")
            << false;
    }
    void badLanguageFilesChangeNothing() {
        QFETCH(QByteArray, content);
        QFETCH(bool, remove);
        Program program;
        CopyLanguages(program);
        WriteFile(program.dir, "zz.lng", content);
        auto form = Start(program);
        if (remove)
            QVERIFY(QFile::remove(program.Folder() + "zz.lng"));
        form->ErrorLog.Clear();
        LanguageItem(*form, QStringLiteral("Zz"))->trigger();
        QCOMPARE(form->Ui().miFile->title(), QStringLiteral("&Файл"));
        QCOMPARE(form->ConfigForm->windowTitle(), QStringLiteral("Настройки"));
        if (content.contains("NoSuchThing")) {
            // A usable file, only with nothing the forms know: it is taken.
            QCOMPARE(CheckedLanguage(*form), QStringLiteral("Zz"));
            return;
        }
        QCOMPARE(CheckedLanguage(*form), QStringLiteral("Russian"));
        QCOMPARE(form->LanguageName, std::string("Russian"));
        QCOMPARE(form->ErrorLog.Lines().size(), size_t(1));
    }
};

QTEST_MAIN(LanguageFilesTest)
#include "language_files_test.moc"

// The installer's window speaks the interface language it is given: the
// texts of the Russian language file (Windows-1251) or of the Spanish one
// (UTF-8) with that file, English without one or with a file that is not there.
#include "install/install_form.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

class InstallFormTest : public QObject {
    Q_OBJECT

private slots:
    void textsFollowTheLanguageFile_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("install");
        QTest::addColumn<QString>("module");
        QTest::newRow("russian") << LECTORIX_SOURCE_DIR "/library/russian.lng"
                                 << QStringLiteral(u"Установка и удаление модулей")
                                 << QStringLiteral(u"Установить") << QStringLiteral(u"Модуль");
        QTest::newRow("spanish, in UTF-8")
            << LECTORIX_SOURCE_DIR "/library/spanish.lng"
            << QStringLiteral(u"Instalar o quitar módulos") << QStringLiteral(u"Instalar")
            << QStringLiteral(u"Módulo");
        QTest::newRow("none") << QString() << "Install or remove modules"
                              << "Install"
                              << "Module";
        QTest::newRow("missing") << "/nonexistent/russian.lng"
                                 << "Install or remove modules"
                                 << "Install"
                                 << "Module";
    }
    void textsFollowTheLanguageFile() {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QFETCH(QString, install);
        QFETCH(QString, module);
        QTemporaryDir sword, folder;
        TInstallForm form(TInstallOptions{}, {sword.path().toStdString() + "/"},
                          folder.path().toStdString(), std::string(), language.toStdString());
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.InstallButton->text(), install);
        QCOMPARE(form.ModulesTable->horizontalHeaderItem(0)->text(), module);
        if (language.endsWith("russian.lng") && QFile::exists(language)) {
            QCOMPARE(form.RemoveButton->text(), QStringLiteral(u"Удалить"));
            QCOMPARE(form.CloseButton->text(), QStringLiteral(u"Закрыть"));
        }
    }
    // A copy of the program that keeps its users' files in its own users/
    // folder: the window started with --to leaves it as it is.
    void aGivenFolderLeavesTheProgramFolderAlone() {
        QTemporaryDir program, data;
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("users")));
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        const std::string folder = program.path().toStdString() + "/";
        QCOMPARE(InstallerSettingsFile("/elsewhere/modules", folder), std::string());
        QVERIFY(QDir(program.path() + QStringLiteral("/users"))
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                    .isEmpty());
        const std::string settings = InstallerSettingsFile({}, folder);
        QVERIFY2(settings.rfind(folder + "users/", 0) == 0, settings.c_str());
        QVERIFY(settings.size() > 12 &&
                settings.compare(settings.size() - 12, 12, "lectorix.ini") == 0);
        qputenv("XDG_DATA_HOME", oldData);
    }
};

QTEST_MAIN(InstallFormTest)
#include "install_form_test.moc"

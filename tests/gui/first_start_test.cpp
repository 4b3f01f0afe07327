// A first start as a user of the desktop makes it: the interface language
// from the locale, Qt's own texts in that language, and an installed program
// that finds its data from where it is and keeps the user's data in the
// user's folder.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/shell/user_files.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "text/string_procs.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLibrary = QStringLiteral(LECTORIX_SOURCE_DIR "/library/");

// The locale variables of messages, set for the life of the object and then
// put back as they were.
class TLocale {
public:
    TLocale(const QByteArray& language, const QByteArray& lang) {
        for (const char* name : kNames)
            saved_ << (qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        language.isEmpty() ? qunsetenv("LANGUAGE") : qputenv("LANGUAGE", language);
        qputenv("LANG", lang);
    }
    ~TLocale() {
        for (int i = 0; i < 4; ++i)
            saved_[i].isNull() ? qunsetenv(kNames[i]) : qputenv(kNames[i], saved_[i]);
    }
    TLocale(const TLocale&) = delete;
    TLocale& operator=(const TLocale&) = delete;

private:
    static constexpr const char* kNames[4] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    QList<QByteArray> saved_;
};

void CopyLanguages(const Program& program) {
    for (const QString& file : QDir(kLibrary).entryList({QStringLiteral("*.lng")}, QDir::Files)) {
        QFile::remove(program.Folder() + file);
        QVERIFY(QFile::copy(kLibrary + file, program.Folder() + file));
    }
}

QString CheckedLanguage(TMainForm& form) {
    for (QAction* item : form.Ui().miLanguage->actions())
        if (item->isChecked())
            return item->text();
    return QString();
}

QAction* LanguageItem(TMainForm& form, const QString& name) {
    for (QAction* item : form.Ui().miLanguage->actions())
        if (item->text() == name)
            return item;
    return nullptr;
}

// Texts that Qt itself gives: the edit menu of a text box and a standard
// button made now.
QStringList QtTexts() {
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    texts << box.button(QDialogButtonBox::Cancel)->text();
    return texts;
}

bool AllCyrillic(const QStringList& texts) {
    for (const QString& text : texts)
        if (!std::any_of(text.begin(), text.end(),
                         [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; }))
            return false;
    return !texts.isEmpty();
}

bool NoneCyrillic(const QStringList& texts) {
    for (const QString& text : texts)
        if (std::any_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() >= 0x400 && c.unicode() <= 0x4FF; }))
            return false;
    return !texts.isEmpty();
}

// Places `source` at `target` as a file of its own (a link would lead the
// program back to where it was built).
bool PlaceProgram(const QString& source, const QString& target) {
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    return QFile::copy(source, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

struct TRun {
    int status = -1;
    QString output;
    QString errors;
};

// The program started as the desktop starts it, without a program folder,
// quitting at its first page.
TRun RunInstalled(const QString& program, const QString& dataHome, const QString& dataDirs) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LECTORIX_PROGRAM_FOLDER"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataDirs);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--measure-startup")});
    TRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.errors = QStringLiteral("did not end");
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString UserName() {
    return QString::fromStdString(SafeFileName(CurrentUserName()));
}

} // namespace

class FirstStartTest : public QObject {
    Q_OBJECT

private slots:
    // With nothing saved the locale decides; a language without a file is
    // English, and so is the C locale.
    void languageFromTheLocale_data() {
        QTest::addColumn<QByteArray>("languageList");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English desktop") << QByteArray() << QByteArray("en_US.UTF-8") << "English";
        QTest::newRow("Russian desktop") << QByteArray() << QByteArray("ru_RU.UTF-8") << "Russian";
        QTest::newRow("German desktop, no German file")
            << QByteArray() << QByteArray("de_DE.UTF-8") << "English";
        QTest::newRow("C locale") << QByteArray() << QByteArray("C.UTF-8") << "English";
        QTest::newRow("LANGUAGE list: the first with a file")
            << QByteArray("de:ru") << QByteArray("en_US.UTF-8") << "Russian";
    }
    void languageFromTheLocale() {
        QFETCH(QByteArray, languageList);
        QFETCH(QByteArray, lang);
        QFETCH(QString, expected);
        TLocale locale(languageList, lang);
        Program program;
        CopyLanguages(program);
        auto form = Start(program);
        QCOMPARE(CheckedLanguage(*form), expected);
        QCOMPARE(form->Ui().miFile->title(),
                 expected == "Russian" ? QStringLiteral("&Файл") : QStringLiteral("F&ile"));
        const QStringList qt = QtTexts();
        QVERIFY2(expected == "Russian" ? AllCyrillic(qt) : NoneCyrillic(qt),
                 qPrintable(qt.join(" | ")));
        form->close();

        // The choice is kept: another desktop language later changes nothing.
        TLocale other(QByteArray(), expected == "Russian" ? "en_US.UTF-8" : "ru_RU.UTF-8");
        auto again = Start(program);
        QCOMPARE(CheckedLanguage(*again), expected);
    }

    // A choice saved by an earlier version (or made in the menu) wins.
    void savedChoiceWins() {
        TLocale locale(QByteArray(), "ru_RU.UTF-8");
        Program program;
        CopyLanguages(program);
        WriteFile(program.dir, "users/" + UserName() + "/lectorix.ini",
                  "LastLanguageFile = English\r\n");
        auto form = Start(program);
        QCOMPARE(CheckedLanguage(*form), QStringLiteral("English"));
        QVERIFY(NoneCyrillic(QtTexts()));
    }

    // Switching the language switches Qt's texts too, in what is made after
    // and in a standard button that exists already.
    void qtTextsFollowTheLanguageAtRunTime() {
        TLocale locale(QByteArray(), "en_US.UTF-8");
        Program program;
        CopyLanguages(program);
        auto form = Start(program);
        QDialogButtonBox existing(QDialogButtonBox::Cancel);
        const QString englishCancel = existing.button(QDialogButtonBox::Cancel)->text();
        QVERIFY(NoneCyrillic(QtTexts()));

        LanguageItem(*form, QStringLiteral("Russian"))->trigger();
        QVERIFY2(AllCyrillic(QtTexts()), qPrintable(QtTexts().join(" | ")));
        QVERIFY(AllCyrillic({existing.button(QDialogButtonBox::Cancel)->text()}));

        LanguageItem(*form, QStringLiteral("English"))->trigger();
        QVERIFY(NoneCyrillic(QtTexts()));
        QCOMPARE(existing.button(QDialogButtonBox::Cancel)->text(), englishCancel);
    }

    // PREFIX/bin/lectorix with its data in PREFIX/share/lectorix: found from
    // where the program is, also after the prefix moved; the user's data goes
    // to $XDG_DATA_HOME (made when missing), nothing into the prefix.
    void installedProgramFindsItsData() {
        QTemporaryDir root;
        const QString prefix = root.filePath("prefix");
        QVERIFY(QDir().mkpath(prefix + "/bin"));
        QVERIFY(PlaceProgram(QStringLiteral(LECTORIX_PROGRAM), prefix + "/bin/lectorix"));
        WriteBible(root, "prefix/share/lectorix/tst", "Test Bible", "TB");
        WriteFile(root, "prefix/share/lectorix/english.lng", "LanguageCode = en\r\n");
        QVERIFY(QDir().mkpath(root.filePath("empty")));
        const QString userFolder = "/lectorix/" + UserName();

        const TRun first = RunInstalled(prefix + "/bin/lectorix", root.filePath("home/data"),
                                        root.filePath("empty"));
        QCOMPARE(first.status, 0);
        QVERIFY2(first.output.contains("startup_ms"), qPrintable(first.output));
        QVERIFY2(!first.errors.contains("No modules"), qPrintable(first.errors));
        QVERIFY(QFileInfo(root.filePath("home/data") + userFolder).isDir());
        QVERIFY(!QFileInfo::exists(prefix + "/share/lectorix/users"));
        QVERIFY(!QFileInfo::exists(prefix + "/bin/users"));

        QVERIFY(QDir().rename(prefix, root.filePath("moved")));
        const TRun moved = RunInstalled(root.filePath("moved/bin/lectorix"),
                                        root.filePath("home/data"), root.filePath("empty"));
        QCOMPARE(moved.status, 0);
        QVERIFY2(!moved.errors.contains("No modules"), qPrintable(moved.errors));
        QVERIFY(!QFileInfo::exists(root.filePath("moved/share/lectorix/users")));

        // Only the programs in the prefix: the data of $XDG_DATA_DIRS.
        QVERIFY(QDir().rename(root.filePath("moved/share"), root.filePath("system")));
        const TRun system =
            RunInstalled(root.filePath("moved/bin/lectorix"), root.filePath("home/data"),
                         root.filePath("empty") + ":" + root.filePath("system"));
        QCOMPARE(system.status, 0);
        QVERIFY2(!system.errors.contains("No modules"), qPrintable(system.errors));
        QVERIFY(!QFileInfo::exists(root.filePath("system/lectorix/users")));
    }

    // A user data folder that cannot be written: a clear line, a normal end,
    // and the files in it as they were.
    void unwritableDataHome() {
        QTemporaryDir root;
        const QString prefix = root.filePath("prefix");
        QVERIFY(QDir().mkpath(prefix + "/bin"));
        QVERIFY(PlaceProgram(QStringLiteral(LECTORIX_PROGRAM), prefix + "/bin/lectorix"));
        WriteBible(root, "prefix/share/lectorix/tst", "Test Bible", "TB");
        WriteFile(root, "prefix/share/lectorix/english.lng", "LanguageCode = en\r\n");
        const QString settings = WriteFile(root, "data/lectorix/" + UserName() + "/lectorix.ini",
                                           "LastLanguageFile = English\r\nKeep = this\r\n");
        const QString locked = root.filePath("data/lectorix/" + UserName());
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
        const auto restore =
            qScopeGuard([&] { ::chmod(QFile::encodeName(locked).constData(), 0755); });
        const TRun run = RunInstalled(prefix + "/bin/lectorix", root.filePath("data"), root.path());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.errors.contains(locked + "/ cannot be written"), qPrintable(run.errors));
        QCOMPARE(ReadAll(settings), QByteArray("LastLanguageFile = English\r\nKeep = this\r\n"));
        QVERIFY(!QFileInfo::exists(prefix + "/share/lectorix/users"));
    }
};

QTEST_MAIN(FirstStartTest)
#include "first_start_test.moc"

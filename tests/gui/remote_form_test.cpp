// The installer's window on remote repositories, against a repository served
// on 127.0.0.1 by the test's own server: it asks once before going online and
// keeps a yes, lists the catalogue with versions, installs a module, sees and
// installs its newer version, and removes it; the window answers meanwhile.
#include "install/remote_form.h"
#include "platform/services.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The build must define LECTORIX_SOURCE_DIR; the converter and the helper scripts are found under
// it.
const QString kSource = QStringLiteral(LECTORIX_SOURCE_DIR);

TInstallOptions Options() {
    TInstallOptions options;
    options.Converter = (kSource + "/src/install/sword_import.py").toStdString();
    return options;
}

// True only if the program ended within 60 seconds with exit code 0; one that cannot be started
// also gives false.
bool Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

// A repository of the Bible Tiny (version 1.2) and the lexicon TinyLex.
bool MakeRepository(const QString& root) {
    const QString maker = kSource + "/tests/support/make_sword_module.py";
    if (!Run("/usr/bin/python3", {maker, root, "Tiny"}) ||
        !Run("/usr/bin/python3", {maker, root, "TinyLex", "lexicon"}))
        return false;
    // Only the loose conf file gets the version line here; SetVersion packs it into the archive.
    QFile conf(root + "/mods.d/tiny.conf");
    return conf.open(QIODevice::Append) && conf.write("Version=1.2\n") > 0;
}

// Rewrites the version of Tiny and packs mods.d again, so the conf file and the archive agree. If
// the old version is not found, the text stays as it is and the result is still true.
bool SetVersion(const QString& root, const QByteArray& from, const QByteArray& to) {
    QFile conf(root + "/mods.d/tiny.conf");
    if (!conf.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = conf.readAll().replace("Version=" + from, "Version=" + to);
    conf.close();
    // The file is closed inside the condition, before tar runs, so that buffered text is on disk
    // when it is packed. With -C the paths in the archive start at mods.d.
    return conf.open(QIODevice::WriteOnly | QIODevice::Truncate) && conf.write(text) > 0 &&
           (conf.close(), Run("tar", {"-C", root, "-czf", root + "/mods.d.tar.gz", "mods.d"}));
}

// Finds the row by the module name kept as user data in column 0, so row order does not matter.
// "(no row)" keeps a missing module apart from an empty cell; the cell asked for must exist.
QString CellText(const QTableWidget* table, const QString& module, int column) {
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->data(Qt::UserRole).toString() == module)
            return table->item(row, column)->text();
    return QStringLiteral("(no row)");
}

// An unknown module ticks nothing, and the next button click then acts as with no row ticked.
void Tick(QTableWidget* table, const QString& module) {
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->data(Qt::UserRole).toString() == module)
            table->item(row, 0)->setCheckState(Qt::Checked);
}

} // namespace

// The repository, its server and the message hook are set up once and shared by the tests, so a
// test that changes the repository must put it back.
class RemoteFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(MakeRepository(repo_.path()));
        // The version stays 1.2; the call is made for its other effect, packing the conf files
        // with the version line in them.
        QVERIFY(SetVersion(repo_.path(), "1.2", "1.2"));
        server_.start("/usr/bin/python3",
                      {kSource + "/tests/support/repository_server.py", repo_.path()});
        QVERIFY(server_.waitForStarted());
        // The server's first output line is its port number, so the address can be built only once
        // that line has arrived.
        QVERIFY(server_.waitForReadyRead(30000));
        url_ = "http://127.0.0.1:" + QString::fromUtf8(server_.readLine()).trimmed();
        // Every message box is answered with answer_ and its text recorded, so no dialog stops the
        // run and the tests can count the questions.
        platform::SetMessageHook([this](const QString&, const QString& text, platform::Buttons) {
            asked_ << text;
            return answer_;
        });
    }
    void cleanupTestCase() {
        // The hook captures this object, so it is removed before the object goes.
        platform::SetMessageHook({});
        server_.closeWriteChannel();
        server_.waitForFinished(10000);
    }

    void asksOnceBeforeGoingOnline() {
        QTemporaryDir folder, config;
        const std::string settings = config.filePath("lectorix-install.ini").toStdString();
        TRemoteForm form(Options(), folder.path().toStdString(), settings,
                         {{"Here", url_.toStdString()}});
        QCOMPARE(form.RepositoryUrl(), url_.toStdString());
        QSignalSpy done(&form, &TRemoteForm::WorkDone);

        asked_.clear();
        answer_ = platform::Answer::No;
        form.RefreshButtonClick();
        QCOMPARE(asked_.size(), 1);
        QVERIFY(asked_.front().contains("Go online?"));
        // After a no, no work may have started and the table stays empty.
        QVERIFY(!form.Busy());
        QCOMPARE(form.ModulesTable->rowCount(), 0);

        answer_ = platform::Answer::Yes;
        form.RefreshButtonClick();
        // A no is not remembered, so the second click asks again, making two. The question comes
        // within the click itself, before any waiting.
        QCOMPARE(asked_.size(), 2);
        QVERIFY(done.wait(30000));
        QCOMPARE(form.ModulesTable->rowCount(), 2);
        QVERIFY(QSettings(QString::fromStdString(settings), QSettings::IniFormat)
                    .value("Remote/GoOnline")
                    .toBool());

        // Kept: neither this window nor a later one asks again.
        form.RefreshButtonClick();
        QVERIFY(done.wait(30000));
        TRemoteForm later(Options(), folder.path().toStdString(), settings,
                          {{"Here", url_.toStdString()}});
        QSignalSpy laterDone(&later, &TRemoteForm::WorkDone);
        later.RefreshButtonClick();
        QVERIFY(laterDone.wait(30000));
        // Still two after two more refreshes, the last by a second window that shares nothing with
        // the first but the folder and the settings file.
        QCOMPARE(asked_.size(), 2);
        QCOMPARE(later.ModulesTable->rowCount(), 2);
    }

    void installsUpdatesAndRemoves() {
        QTemporaryDir folder, config;
        const std::string settings = config.filePath("lectorix-install.ini").toStdString();
        // The settings folder is new, so this window asks about going online again and needs a
        // yes.
        answer_ = platform::Answer::Yes;
        TRemoteForm form(Options(), folder.path().toStdString(), settings, {});
        // An address typed in the box.
        form.RepositoryBox->setEditText(url_ + "/");
        // The address is returned as typed, with its final slash, and the refresh has to work with
        // it.
        QCOMPARE(form.RepositoryUrl(), (url_ + "/").toStdString());
        QSignalSpy done(&form, &TRemoteForm::WorkDone);
        form.RefreshButtonClick();
        QVERIFY(done.wait(30000));
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 1), QString("Bible"));
        // Column 4 holds the version offered, column 5 the one installed and column 6 the state.
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 4), QString("1.2"));
        QCOMPARE(CellText(form.ModulesTable, "TinyLex", 1), QString("lexicon"));
        QCOMPARE(CellText(form.ModulesTable, "TinyLex", 6), QString("can be installed"));

        Tick(form.ModulesTable, "Tiny");
        form.InstallButtonClick();
        // Checked before the event loop runs again, while the installation is certain to be
        // unfinished.
        QVERIFY(form.Busy());
        QVERIFY(form.CancelButton->isEnabled());
        QVERIFY(!form.InstallButton->isEnabled());
        QVERIFY(done.wait(30000));
        QVERIFY(!form.Busy());
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 5), QString("1.2"));
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 6), QString("installed here"));
        QVERIFY(QFile::exists(folder.filePath("tiny/lectorix.ini")));

        // Versions must be compared part by part: 1.10 is newer than 1.2 because 10 is greater
        // than 2, though as text or as a decimal number it would be smaller.
        QVERIFY(SetVersion(repo_.path(), "1.2", "1.10"));
        form.RefreshButtonClick();
        QVERIFY(done.wait(30000));
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 4), QString("1.10"));
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 6),
                 QString("a newer version can be installed"));
        form.UpdateButtonClick(); // none ticked: every module with a newer version
        QVERIFY(done.wait(30000));
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 5), QString("1.10"));
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 6), QString("installed here"));
        // Restores the shared repository to the version the tests start from.
        QVERIFY(SetVersion(repo_.path(), "1.10", "1.2"));

        Tick(form.ModulesTable, "Tiny");
        form.RemoveButtonClick();
        // Removal is finished when the click returns, so nothing is waited for. The row stays,
        // since the module can be installed again; only its installed version is emptied.
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 5), QString());
        QCOMPARE(CellText(form.ModulesTable, "Tiny", 6), QString("can be installed"));
        QVERIFY(!QFile::exists(folder.filePath("tiny")));
    }

private:
    // Declared before the server process, so the process is destroyed before the folder it serves.
    QTemporaryDir repo_;
    QProcess server_;
    QString url_;
    QStringList asked_;
    platform::Answer answer_ = platform::Answer::Yes;
};

QTEST_MAIN(RemoteFormTest)
#include "remote_form_test.moc"

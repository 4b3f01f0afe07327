/*
 * Qt tests for the platform services: message boxes, opening targets through the desktop, links
 * that need consent, CD-ROM mount points, fonts, the program folder and code pages. A slot ending
 * in _data fills a table, and the slot of the same name runs once per row, fetching the columns by
 * name. Hooks or a URL handler stand between most tests and the real desktop and record what
 * passes through. Hooks, environment, current folder, URL handlers and the system code page belong
 * to the whole process, so what a test changes is put back before the next row runs.
 */
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "text/codepage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>

// QTest columns hold QVariant values, so both enums must be declared as metatypes before the first
// addColumn or QFETCH that names them.
Q_DECLARE_METATYPE(platform::Buttons)
Q_DECLARE_METATYPE(platform::Answer)

using platform::Answer;
using platform::Buttons;

// Receives what the desktop would open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // Called by name through the meta-object system, because setUrlHandler gets the string "open".
    // It must therefore stay a slot, and renaming it means changing that string too.
    void open(const QUrl& url) { urls << url; }
};

class ServicesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void messageHookAnswers_data();
    void messageHookAnswers();
    void messageBoxKeys_data();
    void messageBoxKeys();

    void shellHookRecords();
    void shellOpensUrlsAndFiles_data();
    void shellOpensUrlsAndFiles();
    void linksAskBeforeLeaving_data();
    void linksAskBeforeLeaving();

    void cdRomRoots();
    void registerFont_data();
    void registerFont();
    void programFolder_data();
    void programFolder();
    void codePages_data();
    void codePages();
};

// QTest calls this after each row, even a failed one. The hooks capture local variables of the
// test by reference, so one left installed would write to dead variables. The tests that expect a
// real message box or a real desktop call also need the hooks gone.
void ServicesTest::cleanup() {
    platform::SetMessageHook(nullptr);
    platform::SetShellHook(nullptr);
    qunsetenv("LECTORIX_PROGRAM_FOLDER");
}

void ServicesTest::messageHookAnswers_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("ok") << Buttons::Ok << Answer::Ok;
    QTest::newRow("ok cancel") << Buttons::OkCancel << Answer::Cancel;
    QTest::newRow("yes no") << Buttons::YesNo << Answer::Yes;
}

void ServicesTest::messageHookAnswers() {
    QFETCH(Buttons, buttons);
    QFETCH(Answer, answer);
    QStringList seen;
    // Starting at Ok cannot hide a hook that was not called: the comparison of the recorded
    // caption and text would already fail.
    Buttons seenButtons = Buttons::Ok;
    platform::SetMessageHook([&](const QString& caption, const QString& text, Buttons b) {
        seen << caption << text;
        seenButtons = b;
        return answer;
    });
    QCOMPARE(platform::ShowMessage(nullptr, "Лекториум", "Удалить закладку?", buttons), answer);
    QCOMPARE(seen, (QStringList{"Лекториум", "Удалить закладку?"}));
    QCOMPARE(seenButtons, buttons);
}

void ServicesTest::messageBoxKeys_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<Answer>("answer");
    // With a single button, Esc counts as pressing it, so the answer is Ok and not Cancel.
    QTest::newRow("ok, Esc") << Buttons::Ok << int(Qt::Key_Escape) << Answer::Ok;
    QTest::newRow("ok cancel, Esc") << Buttons::OkCancel << int(Qt::Key_Escape) << Answer::Cancel;
    QTest::newRow("ok cancel, Enter") << Buttons::OkCancel << int(Qt::Key_Return) << Answer::Ok;
    QTest::newRow("yes no, Esc") << Buttons::YesNo << int(Qt::Key_Escape) << Answer::No;
    QTest::newRow("yes no, Enter") << Buttons::YesNo << int(Qt::Key_Return) << Answer::Yes;
}

void ServicesTest::messageBoxKeys() {
    QFETCH(Buttons, buttons);
    QFETCH(int, key);
    QFETCH(Answer, answer);
    QString shownText;
    QString shownTitle;
    // The timer is queued first because ShowMessage does not return until the box is answered. It
    // fires inside the box's own event loop, finds the box as the active modal widget and presses
    // the key that closes it.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shownTitle = box->windowTitle();
        shownText = box->text();
        QTest::keyClick(box, Qt::Key(key));
    });
    // The tags must arrive in the box exactly as passed, neither stripped nor escaped.
    QCOMPARE(platform::ShowMessage(nullptr, "Caption", "<b>not markup</b>", buttons), answer);
    QCOMPARE(shownTitle, QStringLiteral("Caption"));
    QCOMPARE(shownText, QStringLiteral("<b>not markup</b>"));
}

void ServicesTest::shellHookRecords() {
    QStringList seen;
    // Returning false shows that the hook's result becomes the result of OpenWithShell. The
    // targets must reach the hook untouched: the space is not percent-encoded and the backslash is
    // not turned into a slash.
    platform::SetShellHook([&](const QString& target) {
        seen << target;
        return false;
    });
    QVERIFY(!platform::OpenWithShell("http://example.org/a b"));
    QVERIFY(!platform::OpenWithShell("Books\\read me.txt"));
    QCOMPARE(seen, (QStringList{"http://example.org/a b", "Books\\read me.txt"}));
}

void ServicesTest::shellOpensUrlsAndFiles_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("expected"); // URL, or with "file:" the file under the folder
    QTest::newRow("web") << "https://example.org/search?q=a+b#x"
                         << "https"
                         << "https://example.org/search?q=a+b#x";
    QTest::newRow("plain web") << "http://example.org/"
                               << "http"
                               << "http://example.org/";
    QTest::newRow("mail") << "mailto:someone@example.org"
                          << "mailto"
                          << "mailto:someone@example.org";
    // The file on disk is "Help/Read me.txt", so the backslash has to be taken as a separator and
    // both names matched regardless of case.
    QTest::newRow("file, other case") << "help\\READ ME.txt"
                                      << "file"
                                      << "file:Help/Read me.txt";
}

void ServicesTest::shellOpensUrlsAndFiles() {
    QFETCH(QString, target);
    QFETCH(QString, scheme);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    WriteFile(dir, "Help/Read me.txt", "text");
    UrlRecorder recorder;
    // While this handler is set, QDesktopServices passes URLs of the scheme to the recorder
    // instead of starting a browser, mail program or file viewer.
    QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    const QString previous = QDir::currentPath();
    // The file row gives a relative target, which is looked up from the current folder.
    QDir::setCurrent(dir.path());
    const bool opened = platform::OpenWithShell(target);
    // Folder and handler are put back before the first check, since a failing QVERIFY returns at
    // once and would leave the handler pointing at a destroyed recorder.
    QDir::setCurrent(previous);
    QDesktopServices::unsetUrlHandler(scheme);

    QVERIFY(opened);
    QCOMPARE(recorder.urls.size(), 1);
    // mid(5) drops "file:", so "file:Help/Read me.txt" becomes the path of "Help/Read me.txt" in
    // the temporary folder.
    if (expected.startsWith("file:"))
        QCOMPARE(recorder.urls[0], QUrl::fromLocalFile(dir.filePath(expected.mid(5))));
    else
        QCOMPARE(recorder.urls[0], QUrl(expected));
}

void ServicesTest::linksAskBeforeLeaving_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("asked"); // else refused with a logged line
    QTest::newRow("web") << "https://example.org/a?b=c" << true;
    // The scheme is recognised in any case, and the link is later expected in its original
    // spelling.
    QTest::newRow("plain web") << "HTTP://example.org/" << true;
    QTest::newRow("mail with a file") << "mailto:x@example.org?attach=/etc/passwd" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("vnc") << "vnc://host.example/" << false;
    QTest::newRow("desktop file") << "/usr/share/applications/x.desktop" << false;
    // Three slashes leave the host empty, so a web scheme alone is not enough to be asked about.
    QTest::newRow("web without host") << "http:///etc/passwd" << false;
    QTest::newRow("empty mail") << "mailto:" << false;
}

void ServicesTest::linksAskBeforeLeaving() {
    QFETCH(QString, target);
    QFETCH(bool, asked);
    QStringList opened, questions;
    // The message hook reads this variable by reference, so assigning Ok further down changes its
    // reply without installing a new hook.
    Answer answer = Answer::Cancel;
    // The hook reports success, so a false result from OpenLinkAfterAsking can come only from the
    // refusal or the Cancel answer.
    platform::SetShellHook([&](const QString& link) {
        opened << link;
        return true;
    });
    platform::SetMessageHook([&](const QString& caption, const QString& text, Buttons buttons) {
        questions << caption + "|" + text;
        // On failure QCOMPARE executes a bare return, which does not fit a lambda returning
        // Answer. The inner lambda returns nothing and gives it a place to do so.
        [&] { QCOMPARE(buttons, Buttons::OkCancel); }();
        return answer;
    });
    // This must come before the call. It also makes the warning compulsory: QTest fails the row if
    // no matching message appears.
    if (!asked)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened"));
    QVERIFY(!platform::OpenLinkAfterAsking(nullptr, target, "Open it?"));
    QVERIFY(opened.isEmpty());
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (!asked)
        return;
    // The question does not contain the link, so the link is added after a blank line and the user
    // sees what would open.
    QCOMPARE(questions[0], "WWW|Open it?\n\n" + target);

    answer = Answer::Ok;
    // Here the question already contains the link, so the text is expected back with nothing
    // added.
    QVERIFY(platform::OpenLinkAfterAsking(nullptr, target, "Go to " + target + "?"));
    QCOMPARE(questions[1], "WWW|Go to " + target + "?");
    QCOMPARE(opened, QStringList{target});
}

// The file system type decides, not the device: iso9660 on a loop device counts, vfat on /dev/sr3
// does not. Octal escapes are decoded, so \040 becomes a space (4 * 8 = 32), \011 a tab and \134 a
// backslash. Five lines match but the repeated disc is listed once, leaving four roots, each
// ending in one slash. The order ignores case: "user" precedes "Zeta", which plain byte order
// would reverse.
void ServicesTest::cdRomRoots() {
    QTemporaryDir dir;
    const QString table = WriteFile(dir, "mounts",
                                    "sysfs /sys sysfs rw,nosuid 0 0\n"
                                    "/dev/sda1 / ext4 rw,relatime 0 0\n"
                                    "/dev/sr0 /media/user/Bible\\040Disc iso9660 ro,nosuid 0 0\n"
                                    "/dev/sr1 /media/Zeta udf ro 0 0\n"
                                    "/dev/loop0 /mnt/a\\011tab\\134back iso9660 ro 0 0\n"
                                    "\n"
                                    "broken line\n"
                                    "/dev/sr2\t/media/alpha/\tiso9660\tro 0 0\n"
                                    "/dev/sr3 /media/cdrom vfat rw 0 0\n"
                                    "/dev/sr0 /media/user/Bible\\040Disc iso9660 ro,nosuid 0 0");
    QCOMPARE(platform::CdRomRoots(table), (QStringList{"/media/alpha/", "/media/user/Bible Disc/",
                                                       "/media/Zeta/", "/mnt/a\ttab\\back/"}));
    // A table that cannot be found gives an empty list, the same as one without discs.
    QCOMPARE(platform::CdRomRoots(dir.filePath("missing")), QStringList());
}

void ServicesTest::registerFont_data() {
    QTest::addColumn<QString>("source"); // file copied in as "Fonts/Face.TTF"; empty: none
    QTest::addColumn<bool>("registered");
    QTest::newRow("missing") << "" << false;
    QTest::newRow("not a font") << LECTORIX_SOURCE_DIR "/README.md" << false;
    QTest::newRow("font, name in other case")
        << "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" << true;
}

void ServicesTest::registerFont() {
    QFETCH(QString, source);
    QFETCH(bool, registered);
    if (!source.isEmpty() && !QFile::exists(source))
        QSKIP("no font file on this machine");
    QTemporaryDir dir;
    // QFile::copy does not create folders, so this one has to exist first. In the row without a
    // source it stays empty.
    QDir(dir.path()).mkdir("Fonts");
    if (!source.isEmpty())
        QVERIFY(QFile::copy(source, dir.filePath("Fonts/Face.TTF")));
    // The path is asked for in lower case while the disk has "Fonts/Face.TTF", so success depends
    // on a lookup that ignores case.
    QCOMPARE(platform::RegisterFont(dir.filePath("fonts/face.ttf")), registered);
}

void ServicesTest::programFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected"); // "<app>" stands for the executable's folder
    QTest::newRow("option") << QStringList{"lectorix", "--program-folder", "/opt/lib"} << ""
                            << "/opt/lib/";
    QTest::newRow("option with =") << QStringList{"lectorix", "--program-folder=/opt/lib/"} << ""
                                   << "/opt/lib/";
    QTest::newRow("option before environment")
        << QStringList{"lectorix", "--program-folder", "/opt/a"} << "/opt/b"
        << "/opt/a/";
    QTest::newRow("environment") << QStringList{"lectorix"} << "/opt/b"
                                 << "/opt/b/";
    // The option is the last argument with nothing after it, so it is passed over and the
    // environment decides.
    QTest::newRow("option without folder")
        << QStringList{"lectorix", "--program-folder"} << "/opt/b"
        << "/opt/b/";
    // The path is made absolute and "data/.." is folded away, giving "lib" under the current
    // folder with one closing slash.
    QTest::newRow("relative") << QStringList{"lectorix", "--program-folder=data/../lib"} << ""
                              << QDir::currentPath() + "/lib/";
    QTest::newRow("default") << QStringList{"lectorix"} << ""
                             << "<app>";
}

void ServicesTest::programFolder() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, expected);
    if (!environment.isEmpty())
        qputenv("LECTORIX_PROGRAM_FOLDER", environment.toLocal8Bit());
    else
        qputenv("LECTORIX_PROGRAM_FOLDER", ""); // set but empty counts as not set
    if (expected == "<app>")
        expected = QCoreApplication::applicationDirPath() + '/';
    // No data folder of this machine has a say (an installed copy would be found).
    QTemporaryDir dataDirs;
    // qgetenv returns an empty array both for an unset and for an empty variable, so this flag is
    // needed to restore the right one of the two.
    const bool hadDataDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    const QByteArray oldDataDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDirs.path()));
    // A guard is used because a failing QCOMPARE returns early. Being declared after dataDirs, it
    // runs before that folder is deleted.
    const auto restore = qScopeGuard([&] {
        hadDataDirs ? qputenv("XDG_DATA_DIRS", oldDataDirs) : qunsetenv("XDG_DATA_DIRS");
    });
    QCOMPARE(platform::ProgramFolder(arguments), expected);
}

void ServicesTest::codePages_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A hex escape takes in every hex digit that follows, so a letter from A to F or a digit
    // straight after one would change the byte. Here a space, a backslash or the closing quote
    // ends each escape.
    QTest::newRow("1251") << 1251 << QByteArray("\xC1\xEE\xE3 \xA8") << QStringLiteral("Бог Ё");
    QTest::newRow("1253") << 1253 << QByteArray("\xCB\xFC\xE3\xEF\xF2") << QStringLiteral("Λόγος");
    // Byte 80 tells this code page from Latin-1, where it is a control character and not the euro
    // sign.
    QTest::newRow("1252") << 1252 << QByteArray("caf\xE9 \x80") << QStringLiteral("café €");
    QTest::newRow("1255") << 1255 << QByteArray("\xE0\xE1") << QStringLiteral("אב");
}

void ServicesTest::codePages() {
    QFETCH(int, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::string raw(bytes.constData(), static_cast<size_t>(bytes.size()));
    QCOMPARE(platform::Decode(raw, codePage), text);
    QCOMPARE(platform::Encode(text, codePage), raw);
    // U+4E2D exists in none of the four code pages, and one such character becomes exactly one
    // question mark.
    QCOMPARE(platform::Encode(QStringLiteral("a\u4E2Db"), codePage), std::string("a?b"));
    // The program's own 8-bit text is the same conversion in the system code page.
    const int system = SystemCodePage();
    SetSystemCodePage(codePage);
    // The setting outlives the test, so the guard restores it even when one of the comparisons
    // below returns early.
    const auto restore = qScopeGuard([system] { SetSystemCodePage(system); });
    QCOMPARE(platform::DecodeSystem(raw), text);
    QCOMPARE(platform::EncodeSystem(text), raw);

    // Every byte the code page defines comes back unchanged.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const QString decoded = platform::Decode(one, codePage);
        // A byte that decodes to the replacement character has no meaning in the code page and
        // cannot be turned back, so it is left out.
        if (decoded != QString(QChar(0xFFFD)))
            QCOMPARE(platform::Encode(decoded, codePage), one);
    }
}

// QTEST_MAIN creates the application object that the message boxes need. The moc output is
// included here because the Q_OBJECT classes are declared in this source and not in a header.
QTEST_MAIN(ServicesTest)
#include "services_test.moc"

// Module discovery over module folders built in a temporary folder.

#include "app/shell/error_report.h"
#include "app/shell/module_discovery.h"
#include "i18n/multi_language.h"
#include "support/gui_test_support.h"
#include "text/codepage.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Runs module discovery on real files and checks the library it fills, the list files it rewrites
// and the errors it logs. A test builds an Installation, adds modules through short description
// strings, writes any list files of an earlier run, and calls Discover, which passes the temporary
// folders to DiscoverModules. What carries over from one Discover call to the next is the state on
// disk and the log, because each call starts with an empty library. Library text is mostly
// Windows-1251 bytes, so the helpers convert it to QString before comparing.
QString Q(const std::string& text) {
    return QString::fromStdString(ToUtf8(text, 1251));
}

QStringList Q(const StringList& list) {
    QStringList result;
    for (const std::string& item : list)
        result << Q(item);
    return result;
}

// The reverse of Q. The size is passed explicitly, so a zero byte inside the text would not cut
// the string short.
std::string Bytes(const QString& text) {
    const QByteArray bytes = Cp1251(text);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Builds the smallest descriptor these tests need. BookQty = 0 means no chapter files have to
// exist beside it. The short name is the first three letters in upper case, so "King James" gives
// "KIN". All three values go into one arg call, so a percent sign in the name is not taken for a
// later placeholder.
QByteArray Descriptor(const QString& name, bool bible) {
    return Cp1251(QStringLiteral("BibleName = %1\r\nBibleShortName = %2\r\nBible = %3\r\n"
                                 "BookQty = 0\r\n")
                      .arg(name, name.left(3).toUpper(), bible ? "Y" : "N"));
}

// A missing or unreadable file gives the same empty result as an empty one. Tests that must tell
// these apart also ask QFile::exists.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The four-digit codes of the log lines ("Error 0004: ...").
QStringList Codes(const TErrorLog& log) {
    QStringList codes;
    // Takes the second word of each line and drops the colon, so "Error 0004: ..." yields "0004".
    // Order and repeats are kept, which lets a test check how often an error was logged as well as
    // which one.
    for (const std::string& line : log.Lines())
        codes << Q(line).section(' ', 1, 1).remove(':');
    return codes;
}

// One program installation: program folder, second path, user folder and
// two CD-ROM roots, all under a temporary folder.
struct Installation {
    QTemporaryDir dir;
    // Collects errors over the whole life of the installation, so codes compared after a second
    // Discover may include those of the first.
    TErrorLog log;
    TMultiLanguage language;
    StringList progress;
    // How many of the folders cd1 and cd2 are handed to discovery as mounted discs. Input reads it
    // on each call, so it has to be set before Discover. The constructor makes two such folders,
    // so values from 0 to 2 make sense.
    int cdRoots = 2;

    Installation() {
        // Errors are expected in several tests. They are checked through Lines and need not
        // clutter the test output.
        log.EchoToStandardError = false;
        // These captions appear in the expected results: the first three become headings in the
        // books box and "All" becomes the first dictionary filter item.
        language.Lines() = {"StrBibleTranslations = Bibles", "StrBooks = Books",
                            "StrCommentaries = Comments", "StrAllDictionaries = All"};
        // All five folders exist but are empty at first. Subfolders such as Commentaries or
        // Modules appear once a test writes a file into them.
        for (const char* folder : {"program", "second", "user", "cd1", "cd2"})
            QDir().mkpath(dir.filePath(folder));
    }

    // The trailing slash is part of the contract here: the paths in the expected log lines are
    // this string with the rest of the path put straight after it.
    std::string Folder(const QString& name) const { return dir.filePath(name).toStdString() + "/"; }

    // "P|folder|Name|B": location P program folder, S second path, C
    // commentaries, D1/D2 a CD's Modules folder, D1C/D2C its commentaries; B
    // a Bible, b a book.
    void Add(const QString& description) {
        const QStringList parts = description.split('|');
        static const QMap<QString, QString> locations = {{"P", "program/"},
                                                         {"S", "second/"},
                                                         {"SC", "second/Commentaries/"},
                                                         {"C", "program/Commentaries/"},
                                                         {"D1", "cd1/Modules/"},
                                                         {"D2", "cd2/Modules/"},
                                                         {"D1C", "cd1/Modules/Commentaries/"},
                                                         {"D2C", "cd2/Modules/Commentaries/"}};
        // A location code that is not in the map gives an empty string, so the module would land
        // directly in the temporary folder, where discovery does not look, without any message.
        // All four parts must be present, as they are indexed unchecked. For example
        // "C|mhcc|Concise|b" writes program/Commentaries/mhcc/lectorix.ini with Bible = N.
        WriteFile(dir, locations.value(parts[0]) + parts[1] + "/lectorix.ini",
                  Descriptor(parts[2], parts[3] == "B"));
    }

    // The result points to this installation's language and log, and its callback holds this, so
    // the installation must stay alive and in place for as long as the input is used.
    TDiscoveryInput Input() {
        TDiscoveryInput input;
        input.ProgramFolder = Folder("program");
        input.SecondPath = Folder("second");
        input.UserFolder = Folder("user");
        for (int i = 1; i <= cdRoots; ++i)
            input.CdRomRoots.push_back(Folder(QStringLiteral("cd%1").arg(i)));
        input.Language = &language;
        input.Log = &log;
        // Keeps the texts in order, so a test can look for a particular module's message and also
        // check which text came last.
        input.SetProgressText = [this](const std::string& text) { progress.push_back(text); };
        return input;
    }

    // Starts from an empty library each time, like a fresh program start on the same folders. To
    // see what a second discovery does to an already filled library, call DiscoverModules
    // directly, as the dictionaries test does.
    TModuleLibrary Discover() {
        TModuleLibrary library;
        DiscoverModules(library, Input());
        return library;
    }
};

// The form of one ModuleEntries line: module name, separator, then the lower-cased path word of
// its folder.
QString Entry(const QString& name, const QString& path) {
    return name + " $$$ " + path;
}

// Builds the expected heading with the program's own function, so the comparisons do not depend on
// its decoration. The decoration itself is checked in booksCBLayout.
QString Heading(const QString& text) {
    return Q(BooksCBHeading(Bytes(text)));
}

// Every entry before the boundary is a listed Bible or book, every later one
// the commentary at the same place of CommentaryNames.
void VerifyEntryBlocks(const TModuleLibrary& library) {
    // With "King James", "Concise" and a BibleAndBookCount of 1, entry 0 must be a known Bible or
    // book and entry 1 must equal CommentaryNames[0]. A failed check leaves this helper only; the
    // calling test goes on but is already marked as failed.
    const QStringList entries = Q(library.ModuleEntries);
    const QStringList listed = Q(library.BibleNames) + Q(library.BookNames);
    const QStringList commentaries = Q(library.CommentaryNames);
    // Short names and charsets are parallel to ModuleEntries and are looked up by the same index,
    // so a module left out must be missing from all three.
    QCOMPARE(library.ModuleShortNames.size(), library.ModuleEntries.size());
    QCOMPARE(library.ModuleCharsets.size(), library.ModuleEntries.size());
    QVERIFY(library.BibleAndBookCount() <= entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QString name = entries[i].section(" $$$ ", 0, 0);
        if (i < library.BibleAndBookCount())
            QVERIFY2(listed.contains(name), qPrintable(entries[i]));
        else
            QCOMPARE(name, commentaries.value(i - library.BibleAndBookCount()));
    }
}

} // namespace

// QtTest calls each private slot as one test. A slot with a matching _data slot runs once per row
// of that table. Each test builds its own Installation, so rows share no files and may run in any
// order.
class ModuleDiscoveryTest : public QObject {
    Q_OBJECT

private slots:
    void lists_data();
    void lists();
    void folderNamesOutsideAscii();
    void codePagesOfModuleText();
    void booksCBLayout();
    void activation_data();
    void activation();
    void comparisonList_data();
    void comparisonList();
    void comparisonListAcrossRediscovery_data();
    void comparisonListAcrossRediscovery();
    void dictionaries_data();
    void dictionaries();
    void brokenDescriptor_data();
    void brokenDescriptor();
    void namelessAndOversizedDescriptors();
    void unusableSecondFolder_data();
    void unusableSecondFolder();
    void readOnlyListFilesKept();
};

// Each row gives the modules on disk, the number of mounted discs and the full expected lists. The
// entries follow the scan order of the folders, while the Bible and book names are sorted by name.
// The commentary list ends with a separator line and the Bible names, so a Bible can be chosen
// there too.
void ModuleDiscoveryTest::lists_data() {
    QTest::addColumn<QStringList>("modules");
    QTest::addColumn<int>("cdRoots");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("bibles");
    QTest::addColumn<QStringList>("books");
    QTest::addColumn<QStringList>("commentaryNames");
    QTest::addColumn<QStringList>("commentaryPaths");
    QTest::addColumn<QStringList>("codes");

    // The folders sort as alpha, beta, Zeta regardless of case, and that order numbers the
    // entries. The names are sorted on their own, so Alpha Bible comes first in the Bible list
    // although its entry is the last.
    QTest::newRow("folders in case-insensitive order, names sorted")
        << QStringList{"P|Zeta|Alpha Bible|B", "P|beta|Zulu Book|b", "P|alpha|Omega Bible|B"} << 0
        << QStringList{Entry("Omega Bible", "alpha"), Entry("Zulu Book", "beta"),
                       Entry("Alpha Bible", "zeta")}
        << QStringList{"Alpha Bible", "Omega Bible"} << QStringList{"Zulu Book"}
        << QStringList{"---------", "Alpha Bible", "Omega Bible"} << QStringList{} << QStringList{};
    // The folders kjv and kjv2 differ, so the name alone is what rejects the second King James.
    // The module web from the same path still gets in.
    QTest::newRow("same name in the second path left out")
        << QStringList{"P|kjv|King James|B", "S|kjv2|King James|B", "S|web|World|B"} << 0
        << QStringList{Entry("King James", "kjv"), Entry("World", "web")}
        << QStringList{"King James", "World"} << QStringList{}
        << QStringList{"---------", "King James", "World"} << QStringList{} << QStringList{};
    // The reverse case: the names differ, but KJV and kjv give the same path word, which has to
    // identify one module.
    QTest::newRow("same folder in the second path left out")
        << QStringList{"P|kjv|King James|B", "S|KJV|Other Bible|B"} << 1
        << QStringList{Entry("King James", "kjv")} << QStringList{"King James"} << QStringList{}
        << QStringList{"---------", "King James"} << QStringList{} << QStringList{};
    // One module is a Bible and the other a book, so a name must be unique across both kinds. The
    // folder scanned first, "one", wins.
    QTest::newRow("names differing in case: second one left out")
        << QStringList{"P|one|Study Bible|B", "P|two|STUDY bible|b"} << 1
        << QStringList{Entry("Study Bible", "one")} << QStringList{"Study Bible"} << QStringList{}
        << QStringList{"---------", "Study Bible"} << QStringList{} << QStringList{};
    QTest::newRow("Cyrillic names differing in case")
        << QStringList{QString::fromUtf8("P|a|Синодальный|B"),
                       QString::fromUtf8("P|b|СИНОДАЛЬНЫЙ|B")}
        << 1 << QStringList{Entry(QString::fromUtf8("Синодальный"), "a")}
        << QStringList{QString::fromUtf8("Синодальный")} << QStringList{}
        << QStringList{"---------", QString::fromUtf8("Синодальный")} << QStringList{}
        << QStringList{};
    // Being in the Commentaries folder decides the kind, so Concise stays out of the Bible list
    // despite Bible = Y. The commentary in "dup" loses its name to the Bible King James. The two
    // that remain are in folder order, gill before mhcc, not in name order.
    QTest::newRow("commentaries after the Bibles whatever their descriptor says")
        << QStringList{"C|mhcc|Concise|B", "C|gill|Exposition|b", "P|kjv|King James|B",
                       "C|dup|King James|B"}
        << 1
        << QStringList{Entry("King James", "kjv"), Entry("Exposition", "gill"),
                       Entry("Concise", "mhcc")}
        << QStringList{"King James"} << QStringList{}
        << QStringList{"Exposition", "Concise", "---------", "King James"}
        << QStringList{"gill", "mhcc"} << QStringList{};
    QTest::newRow("commentaries of the second path after the program folder's")
        << QStringList{"SC|tdavid|Treasury|b", "P|kjv|King James|B", "C|mhcc|Concise|b"} << 0
        << QStringList{Entry("King James", "kjv"), Entry("Concise", "mhcc"),
                       Entry("Treasury", "tdavid")}
        << QStringList{"King James"} << QStringList{}
        << QStringList{"Concise", "Treasury", "---------", "King James"}
        << QStringList{"mhcc", "tdavid"} << QStringList{};
    // With no installed Bible or book, the disc modules must still go in front of the commentary
    // Concise. Within one disc the folders are sorted, so a comes before z.
    QTest::newRow("CD only: first module at index 0, block order kept")
        << QStringList{"D1|z|Zed|B", "D1|a|Apple|b", "C|mhcc|Concise|b"} << 1
        << QStringList{Entry("Apple", "a"), Entry("Zed", "z"), Entry("Concise", "mhcc")}
        << QStringList{"Zed"} << QStringList{"Apple"} << QStringList{"Concise", "---------", "Zed"}
        << QStringList{"mhcc"} << QStringList{};
    // The two disc modules go in after kjv and before mhcc, while the disc's own commentary goes
    // to the very end. Discs are taken in root order: rst on cd1 precedes aaa on cd2, although aaa
    // sorts first.
    QTest::newRow("CD modules at the end of the Bible and book block")
        << QStringList{"P|kjv|King James|B", "C|mhcc|Concise|b", "D1|rst|Synodal|B",
                       "D2|aaa|Atlas|b", "D1C|cdc|CD Notes|b"}
        << 2
        << QStringList{Entry("King James", "kjv"), Entry("Synodal", "rst"), Entry("Atlas", "aaa"),
                       Entry("Concise", "mhcc"), Entry("CD Notes", "cdc")}
        << QStringList{"King James", "Synodal"} << QStringList{"Atlas"}
        << QStringList{"Concise", "CD Notes", "---------", "King James", "Synodal"}
        << QStringList{"mhcc", "cdc"} << QStringList{};
    QTest::newRow("CD copy of an installed module left out")
        << QStringList{"P|kjv|King James|B", "D1|KJV|king james|B"} << 1
        << QStringList{Entry("King James", "kjv")} << QStringList{"King James"} << QStringList{}
        << QStringList{"---------", "King James"} << QStringList{} << QStringList{};
    // Leaving out kjv1611 must not stop the scan of that disc: web after it is still added, and at
    // index 1, before the commentary.
    QTest::newRow("CD module named like an installed one in another folder left out")
        << QStringList{"P|kjv|King James|B", "C|mhcc|Concise|b", "D1|kjv1611|King James|B",
                       "D1|web|World|B"}
        << 1
        << QStringList{Entry("King James", "kjv"), Entry("World", "web"), Entry("Concise", "mhcc")}
        << QStringList{"King James", "World"} << QStringList{}
        << QStringList{"Concise", "---------", "King James", "World"} << QStringList{"mhcc"}
        << QStringList{};
    QTest::newRow("no disc mounted: nothing reported, CD folders not scanned")
        << QStringList{"P|kjv|King James|B", "D1|rst|Synodal|B"} << 0
        << QStringList{Entry("King James", "kjv")} << QStringList{"King James"} << QStringList{}
        << QStringList{"---------", "King James"} << QStringList{} << QStringList{};
}

void ModuleDiscoveryTest::lists() {
    QFETCH(QStringList, modules);
    QFETCH(int, cdRoots);
    Installation installation;
    installation.cdRoots = cdRoots;
    for (const QString& module : modules)
        installation.Add(module);

    const TModuleLibrary library = installation.Discover();

    // QTEST compares with the named column of the current row and names that row on failure.
    QTEST(Q(library.ModuleEntries), "entries");
    QTEST(Q(library.BibleNames), "bibles");
    QTEST(Q(library.BookNames), "books");
    QTEST(Q(library.CommentaryNames), "commentaryNames");
    QTEST(Q(library.CommentaryPaths), "commentaryPaths");
    QTEST(Codes(installation.log), "codes");
    VerifyEntryBlocks(library);
    // The commentary box shows the same lines as CommentaryNames, separator and Bible names
    // included.
    QCOMPARE(library.CommentsCBItems, library.CommentaryNames);
}

// Folder names are UTF-8: their path words are lower-cased and told apart as
// such, not as Windows-1251 bytes ("с" D1 81 and "у" D1 83 are a case pair there).
void ModuleDiscoveryTest::folderNamesOutsideAscii() {
    Installation installation;
    installation.cdRoots = 1;
    installation.Add(QString::fromUtf8("P|Сила|Power|B"));
    installation.Add(QString::fromUtf8("P|уила|Other|B"));
    installation.Add(QString::fromUtf8("S|СИЛА|Copy|B")); // the same path word: left out
    const TModuleLibrary library = installation.Discover();
    // Compared as raw bytes, without Q, because the path word stays UTF-8 and would be garbled if
    // read as Windows-1251. The names are plain ASCII for the same reason.
    QCOMPARE(library.ModuleEntries, (StringList{"Power $$$ сила", "Other $$$ уила"}));
}

// Fills the library by hand, as the lookup needs nothing but the entries and the charsets at the
// same indexes. The second argument of both functions is the charset from the settings, used when
// a module has none of its own.
void ModuleDiscoveryTest::codePagesOfModuleText() {
    TModuleLibrary library;
    library.ModuleEntries = {"Biblia $$$ esp", "Синодальный $$$ синодальный", "Notes $$$ mhcc"};
    library.ModuleCharsets = {0, 204, -1};
    // The module's own charset 0 wins: the passed 238 would have given 1250, as the mhcc case
    // below shows.
    QCOMPARE(library.CodePageOfCommand("go esp 1 1 1 0 $$$Gn 1:1", 238), 1252);
    // The folder word of a command is matched without regard to case, outside ASCII too.
    QCOMPARE(library.CodePageOfCommand("go СИНОДАЛЬНЫЙ 1 1", 0), 1251);
    // Charset -1: the settings' charset.
    QCOMPARE(library.CodePageOfCommand("go Commentaries\\mhcc 1 1", 238), 1250);
    // An unknown folder, and in the next check a command that is not "go", belong to no module.
    // They get the system code page even though a settings charset is passed.
    QCOMPARE(library.CodePageOfCommand("go gone 1 1", 0), SystemCodePage());
    QCOMPARE(library.CodePageOfCommand("file /esp/a.htm $$$/esp/a.htm", 0), SystemCodePage());
    // Here the lookup is by module name. The whole name has to match: "Bibli" is a mere beginning
    // of "Biblia" and falls back to the system code page.
    QCOMPARE(library.CodePageOfName("Biblia", 204), 1252);
    QCOMPARE(library.CodePageOfName("Bibli", 204), SystemCodePage());
}

void ModuleDiscoveryTest::booksCBLayout() {
    Installation installation;
    installation.cdRoots = 1;
    for (const char* module : {"P|kjv|King James|B", "P|web|World|B", "P|apoc|Apocrypha|b",
                               "C|mhcc|Concise|b", "D1|cdb|CD Book|b"})
        installation.Add(module);
    // The tilde marks World as switched off, so it is missing from the box below although it is
    // still installed.
    WriteFile(installation.dir, "user/bibles_checked.ini", "World~\r\n");

    const TModuleLibrary library = installation.Discover();

    // Under each heading the modules are in name order, whichever place they come from: CD Book
    // from the disc follows Apocrypha from the program folder.
    QCOMPARE(Q(library.BooksCBItems),
             (QStringList{Heading("Bibles"), "King James", Heading("Books"), "Apocrypha", "CD Book",
                          Heading("Comments"), "Concise"}));
    // Checks the raw bytes, since the box text is Windows-1251. IsBooksCBHeading has to tell such
    // a line from a module name, and an empty line must not count as a heading.
    QCOMPARE(library.BooksCBItems.front().substr(0, 4), std::string("\x97\x97\x97 "));
    QVERIFY(IsBooksCBHeading(library.BooksCBItems.front()));
    QVERIFY(!IsBooksCBHeading("King James"));
    QVERIFY(!IsBooksCBHeading(""));
    QVERIFY(!installation.progress.empty());
    // The last text must be empty, so that no module name stays on display after discovery has
    // ended.
    QCOMPARE(installation.progress.back(), std::string());
    QVERIFY(std::find(installation.progress.begin(), installation.progress.end(),
                      "Initializing books...(CD Book)") != installation.progress.end());
}

// Each row gives the list file before discovery, the modules then shown in the box and the file as
// discovery rewrites it. A star after the name means shown, a tilde means hidden. The installed
// modules are Alpha and Beta in each row.
void ModuleDiscoveryTest::activation_data() {
    QTest::addColumn<bool>("bible");
    QTest::addColumn<QByteArray>("fileBefore"); // "<none>": no file
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("fileAfter");

    QTest::newRow("no file: every Bible new and shown")
        << true << QByteArray("<none>") << QStringList{"Alpha", "Beta"}
        << QByteArray("Alpha*\r\nBeta*\r\n");
    QTest::newRow("tilde keeps a Bible out of the box")
        << true << QByteArray("Alpha~\r\nBeta*\r\n") << QStringList{"Beta"}
        << QByteArray("Alpha~\r\nBeta*\r\n");
    // Alpha without a marker matches neither "Alpha*" nor "Alpha~", so it is treated as new:
    // shown, and written back with a star.
    QTest::newRow("line without marker replaced by a star line")
        << true << QByteArray("Alpha\r\nBeta~\r\n") << QStringList{"Alpha"}
        << QByteArray("Alpha*\r\nBeta~\r\n");
    // "alpha~" is not a line for Alpha, so hiding does not carry over and the old line disappears.
    // The missing line end after "Beta~" must not lose that last line.
    QTest::newRow("marker line differing in case counts as new")
        << true << QByteArray("alpha~\r\nBeta~") << QStringList{"Alpha"}
        << QByteArray("Alpha*\r\nBeta~\r\n");
    QTest::newRow("lines of removed modules dropped, file order follows the names")
        << true << QByteArray("Gone*\r\nBeta~\r\nAlpha*\r\n") << QStringList{"Alpha"}
        << QByteArray("Alpha*\r\nBeta~\r\n");
    // The box follows the lines of the file, so a repeated line repeats the item in this run. The
    // rewritten file has one line per module, which ends the repetition at the next run.
    QTest::newRow("two star lines show the module twice, written once")
        << true << QByteArray("Alpha*\r\nAlpha*\r\nBeta~\r\n") << QStringList{"Alpha", "Alpha"}
        << QByteArray("Alpha*\r\nBeta~\r\n");
    QTest::newRow("books: tilde and new book")
        << false << QByteArray("Alpha~\r\n") << QStringList{"Beta"}
        << QByteArray("Alpha~\r\nBeta*\r\n");
}

void ModuleDiscoveryTest::activation() {
    QFETCH(bool, bible);
    QFETCH(QByteArray, fileBefore);
    const QString fileName = bible ? "bibles_checked.ini" : "books_checked.ini";
    const QString otherName = bible ? "books_checked.ini" : "bibles_checked.ini";
    Installation installation;
    // Beta is added first, so the expected order Alpha, Beta cannot come from the order of
    // creation.
    installation.Add(QStringLiteral("P|b|Beta|%1").arg(bible ? "B" : "b"));
    installation.Add(QStringLiteral("P|a|Alpha|%1").arg(bible ? "B" : "b"));
    if (fileBefore != "<none>")
        WriteFile(installation.dir, "user/" + fileName, fileBefore);

    const TModuleLibrary library = installation.Discover();

    const QStringList items = Q(library.BooksCBItems);
    // Cuts out the items between this heading and the next one. With Bibles at index 0 and Books
    // at index 3, from is 1 and the length is 2. The headings themselves stay out of the
    // comparison.
    const int from = items.indexOf(Heading(bible ? "Bibles" : "Books")) + 1;
    const int to = items.indexOf(Heading(bible ? "Books" : "Comments"));
    QTEST(items.mid(from, to - from), "shown");
    // Hiding a module affects the box alone; the name list still holds both.
    QCOMPARE(Q(bible ? library.BibleNames : library.BookNames), (QStringList{"Alpha", "Beta"}));
    QTEST(ReadAll(installation.dir.filePath("user/" + fileName)), "fileAfter");
    QCOMPARE(ReadAll(installation.dir.filePath("user/" + otherName)), QByteArray());
    // ReadAll cannot tell an empty file from a missing one, so this check proves that the list of
    // the other kind was written, though empty.
    QVERIFY(QFile::exists(installation.dir.filePath("user/" + otherName)));
}

// A Bible counts as new when the list of the last run does not name it, and new Bibles are added
// to the comparison list. The rows vary that list, its file name and the comparison list itself.
void ModuleDiscoveryTest::comparisonList_data() {
    QTest::addColumn<QByteArray>("parallelBefore"); // "<none>": no file
    QTest::addColumn<QString>("allFileName");
    QTest::addColumn<QByteArray>("allBefore"); // "<none>": no file
    QTest::addColumn<QByteArray>("parallelAfter");

    QTest::newRow("new Bible appended") << QByteArray("Old\r\n") << "bibles_all.ini"
                                        << QByteArray("Old\r\n") << QByteArray("Old\r\nNew\r\n");
    QTest::newRow("list file written at close with capital B")
        << QByteArray("Old\r\n") << "Bibles_all.ini" << QByteArray("Old\r\n")
        << QByteArray("Old\r\nNew\r\n");
    // Plain appending would give "OldNew"; the existing last line has to be ended first.
    QTest::newRow("last line without line end kept apart")
        << QByteArray("Old") << "bibles_all.ini" << QByteArray("Old\r\n")
        << QByteArray("Old\r\nNew\r\n");
    // Without a list of the last run both Bibles are new, and they are added in name order, New
    // before Old.
    QTest::newRow("no list of the last run: every Bible is new")
        << QByteArray("") << "bibles_all.ini" << QByteArray("<none>")
        << QByteArray("New\r\nOld\r\n");
    QTest::newRow("no comparison list: not created")
        << QByteArray("<none>") << "bibles_all.ini" << QByteArray("Old\r\n")
        << QByteArray("<none>");
}

void ModuleDiscoveryTest::comparisonList() {
    QFETCH(QByteArray, parallelBefore);
    QFETCH(QString, allFileName);
    QFETCH(QByteArray, allBefore);
    QFETCH(QByteArray, parallelAfter);
    Installation installation;
    installation.Add("P|old|Old|B");
    installation.Add("P|new|New|B");
    // A book must never reach the comparison list, so it appears in none of the expected results.
    installation.Add("P|book|Some Book|b");
    const QString parallel = installation.dir.filePath("user/bibles_paral_view.ini");
    if (parallelBefore != "<none>")
        WriteFile(installation.dir, "user/bibles_paral_view.ini", parallelBefore);
    if (allBefore != "<none>")
        WriteFile(installation.dir, "user/" + allFileName, allBefore);

    const TModuleLibrary library = installation.Discover();
    QCOMPARE(QFile::exists(parallel), parallelAfter != "<none>");
    if (parallelAfter == "<none>")
        return;
    QCOMPARE(ReadAll(parallel), parallelAfter);

    // At close the Bibles of this run become the list of the last run.
    QFile::remove(installation.dir.filePath("user/" + allFileName));
    // Imitates the program's close. The earlier list was removed first, so that one list is left,
    // whatever its spelling. Both Bibles are now known, and the next discovery must leave the
    // comparison as it is.
    QVERIFY(WriteLines(installation.Folder("user") + "Bibles_all.ini", library.BibleNames));
    installation.Discover();
    QCOMPARE(ReadAll(parallel), parallelAfter);
}

// Discovery runs again in one session (a language change, an install) before
// the list of the last run's Bibles is written at close: a new Bible still
// joins the comparison once, and not again after the user took it out.
void ModuleDiscoveryTest::comparisonListAcrossRediscovery_data() {
    QTest::addColumn<QString>("allFileName"); // "": no list of the last run
    QTest::addColumn<QByteArray>("parallelBefore");
    QTest::addColumn<QByteArray>("parallelAfter");
    QTest::newRow("list of the last run as written at close")
        << "Bibles_all.ini" << QByteArray("Old\r\n") << QByteArray("Old\r\nNew\r\n");
    QTest::newRow("list of the last run in lower case")
        << "bibles_all.ini" << QByteArray("Old\r\n") << QByteArray("Old\r\nNew\r\n");
    QTest::newRow("no list of the last run")
        << "" << QByteArray("") << QByteArray("New\r\nOld\r\n");
    QTest::newRow("new Bible already in the comparison")
        << "Bibles_all.ini" << QByteArray("New\r\nOld\r\n") << QByteArray("New\r\nOld\r\n");
}

void ModuleDiscoveryTest::comparisonListAcrossRediscovery() {
    QFETCH(QString, allFileName);
    QFETCH(QByteArray, parallelBefore);
    QFETCH(QByteArray, parallelAfter);
    Installation installation;
    installation.Add("P|old|Old|B");
    installation.Add("P|new|New|B");
    const QString parallel = installation.dir.filePath("user/bibles_paral_view.ini");
    WriteFile(installation.dir, "user/bibles_paral_view.ini", parallelBefore);
    if (!allFileName.isEmpty())
        WriteFile(installation.dir, "user/" + allFileName, "Old\r\n");

    // The first run adds New; the second and third must find it already recorded and add nothing,
    // although no close happened in between.
    for (int run = 0; run < 3; ++run) {
        installation.Discover();
        QCOMPARE(ReadAll(parallel), parallelAfter);
    }
    // One list of the last run, under the name it had.
    QStringList lists = QDir(installation.dir.filePath("user"))
                            .entryList({QStringLiteral("*_all.ini")}, QDir::Files);
    // This holds for the row without a list too, so discovery itself has to record the Bibles it
    // has seen. Two files differing only in the capital B would make the size 2.
    QCOMPARE(lists.size(), 1);
    if (!allFileName.isEmpty())
        QCOMPARE(lists.front(), allFileName);

    // Taken out by the user in the settings dialog, it stays out.
    WriteFile(installation.dir, "user/bibles_paral_view.ini", "Old\r\n");
    // New is installed but no longer in the comparison. It stays out because it was recorded as
    // seen in the runs above, not because of anything in the comparison file.
    installation.Discover();
    QCOMPARE(ReadAll(parallel), QByteArray("Old\r\n"));

    // A new Bible installed in the session joins once.
    installation.Add("P|third|Third|B");
    installation.Discover();
    // The second call checks that Third is not appended again. New remains absent throughout.
    installation.Discover();
    QCOMPARE(ReadAll(parallel), QByteArray("Old\r\nThird\r\n"));
}

void ModuleDiscoveryTest::dictionaries_data() {
    // name:ok | name:broken | name:noarticles | name:nowords
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QStringList>("codes");

    QStringList twelve;
    QStringList firstTen{"All"};
    // Counts down so that the files are created in reverse order. Inserting at index 1 puts each
    // name right after "All", so the expected list still ends up as d01 to d10.
    for (int i = 12; i >= 1; --i) {
        twelve << QStringLiteral("d%1:ok").arg(i, 2, 10, QChar('0'));
        if (i <= 10)
            firstTen.insert(1, QStringLiteral("Dictionary d%1").arg(i, 2, 10, QChar('0')));
    }
    // d11 and d12 are both over the limit, yet the error is logged once, not once per dictionary
    // left out.
    QTest::newRow("at most ten, in name order, error 26 once")
        << twelve << firstTen << QStringList{"0026"};

    QStringList elevenOneBroken;
    QStringList tenLoaded{"All"};
    for (int i = 1; i <= 11; ++i) {
        const QString name = QStringLiteral("d%1").arg(i, 2, 10, QChar('0'));
        elevenOneBroken << name + (i == 5 ? ":broken" : ":ok");
        if (i != 5)
            tenLoaded << "Dictionary " + name;
    }
    // Eleven files with d05 broken leave exactly ten usable ones, up to d11. If the broken one
    // used up a place, d11 would be missing and error 0026 would be logged as well.
    QTest::newRow("a dictionary that fails to load does not take a place, with its error")
        << elevenOneBroken << tenLoaded << QStringList{"0012"};
    QTest::newRow("missing article file: left out with its error, no blank line")
        << QStringList{"Naves:ok", "empty:noarticles", "Easton:ok"}
        << QStringList{"All", "Dictionary Easton", "Dictionary Naves"} << QStringList{"0012"};
    QTest::newRow("index without words: left out with its error, no blank line")
        << QStringList{"Naves:ok", "bare:nowords", "Easton:ok"}
        << QStringList{"All", "Dictionary Easton", "Dictionary Naves"} << QStringList{"0012"};
    // Extra would sort before Naves, so the expected order shows that each path is sorted on its
    // own and the program folder comes first.
    QTest::newRow("the second path's dictionaries after the program folder's")
        << QStringList{"second:Extra:ok", "Naves:ok"}
        << QStringList{"All", "Dictionary Naves", "Dictionary Extra"} << QStringList{};
    QTest::newRow("upper-case extension, other files ignored")
        << QStringList{"BIG.IDX:ok", "notes.txt:ok"} << QStringList{"All", "Dictionary BIG"}
        << QStringList{};
}

void ModuleDiscoveryTest::dictionaries() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, filter);
    Installation installation;
    installation.cdRoots = 1;
    for (QString file : files) {
        // "second:" before a file puts it in the second path's dictionaries.
        const QString folder =
            file.startsWith("second:") ? "second/Dictionaries/" : "program/Dictionaries/";
        // The prefix has to go before the sections are read, because it contains the same colon:
        // otherwise "second" would be taken for the name. The loop variable is a copy for that
        // reason.
        if (file.startsWith("second:"))
            file.remove(0, 7);
        const QString name = file.section(':', 0, 0);
        const QString kind = file.section(':', 1, 1);
        // A name with a dot is used as the index file name as it stands; any other gets ".idx". So
        // "BIG.IDX:ok" writes BIG.IDX with the title "Dictionary BIG" and the article file
        // BIG.htm.
        const QString base = name.contains('.') ? name.section('.', 0, 0) : name;
        const QString index = name.contains('.') ? name : name + ".idx";
        const QString offset = kind == "broken" ? "x1" : "0";
        // The index holds a title line, then pairs of a word and its offset in the article file.
        // "x1" is not a number and makes the index unusable, while "nowords" stops after the
        // title.
        WriteFile(installation.dir, folder + index,
                  Cp1251("Dictionary " + base + "\r\n" +
                         (kind == "nowords" ? QString() : "word\r\n" + offset + "\r\n")));
        if (kind != "noarticles")
            WriteFile(installation.dir, folder + base + ".htm", "<p>text</p>");
    }

    const TModuleLibrary library = installation.Discover();

    QTEST(Q(library.DictionaryFilterItems), "filter");
    // The filter has one item more than there are dictionaries, the leading "All". A dictionary
    // that was left out must therefore vanish from both lists, or the positions would shift.
    QCOMPARE(library.Dictionaries.size() + 1, library.DictionaryFilterItems.size());
    QTEST(Codes(installation.log), "codes");
    // The single word starts at offset 0 and has no successor, so its article is the whole file.
    if (!library.Dictionaries.empty() && !library.Dictionaries.front()->Name().empty())
        QCOMPARE(library.Dictionaries.front()->GetArticle("word"), std::string("<p>text</p>"));
    if (Codes(installation.log).contains("0026"))
        QVERIFY(Q(installation.log.Lines().front()).endsWith("(10)"));
    // The error names the dictionary left out and why.
    if (Codes(installation.log).contains("0012"))
        QVERIFY2(QRegularExpression("\\.idx: (the index|no article file)")
                     .match(Q(installation.log.Lines().front()))
                     .hasMatch(),
                 qPrintable(Q(installation.log.Lines().front())));

    // A second run replaces the dictionaries instead of adding to them.
    TModuleLibrary again;
    DiscoverModules(again, installation.Input());
    DiscoverModules(again, installation.Input());
    QTEST(Q(again.DictionaryFilterItems), "filter");
}

// The same fault is placed in each kind of location, since a bad descriptor has to be reported
// with its full path wherever it is found.
void ModuleDiscoveryTest::brokenDescriptor_data() {
    QTest::addColumn<QString>("broken"); // location|folder
    QTest::addColumn<QString>("reported");

    QTest::newRow("program folder") << "P|bad"
                                    << "program/bad/lectorix.ini";
    QTest::newRow("second path") << "S|bad"
                                 << "second/bad/lectorix.ini";
    QTest::newRow("commentaries") << "C|bad"
                                  << "program/Commentaries/bad/lectorix.ini";
    QTest::newRow("CD-ROM") << "D1|bad"
                            << "cd1/Modules/bad/lectorix.ini";
}

void ModuleDiscoveryTest::brokenDescriptor() {
    QFETCH(QString, broken);
    QFETCH(QString, reported);
    Installation installation;
    installation.cdRoots = 1;
    installation.Add("P|kjv|King James|B");
    installation.Add("C|mhcc|Concise|b");
    // The description lacks name and kind, so they are added here, and Add first writes a valid
    // descriptor.
    installation.Add(broken + "|Broken|B");
    const QString descriptor = installation.dir.filePath(reported);
    QFile file(descriptor);
    // Appending keeps the valid lines, so the word "many" in place of a number is the one thing
    // wrong. The file is closed before discovery, so that the added line is on disk when it is
    // read.
    QVERIFY(file.open(QIODevice::Append));
    file.write("BookQty = many\r\n");
    file.close();

    const TModuleLibrary library = installation.Discover();

    QCOMPARE(Q(library.ModuleEntries),
             (QStringList{Entry("King James", "kjv"), Entry("Concise", "mhcc")}));
    // Exactly one line: the bad module is skipped and reported once, and the good modules around
    // it are still found.
    QCOMPARE(Codes(installation.log), QStringList{"0004"});
    QVERIFY2(Q(installation.log.Lines().front()).endsWith("(" + descriptor + ")"),
             installation.log.Lines().front().c_str());
}

void ModuleDiscoveryTest::unusableSecondFolder_data() {
    QTest::addColumn<QString>("second"); // what stands at the second path
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << ""
                             << "does not exist";
    QTest::newRow("a file") << "file"
                            << "is not a folder";
}

// A second module folder that cannot be listed is named in one log line; the
// modules of the program folder are found as usual.
void ModuleDiscoveryTest::unusableSecondFolder() {
    QFETCH(QString, second);
    QFETCH(QString, problem);
    Installation installation;
    installation.Add("P|kjv|King James|B");
    // The constructor made this folder, so it has to be taken away first. In the "missing" row
    // nothing replaces it; in the other row a plain file takes its place.
    QVERIFY(QDir(installation.dir.filePath("second")).removeRecursively());
    if (second == "file")
        WriteFile(installation.dir, "second", "not a folder");

    const TModuleLibrary library = installation.Discover();

    QCOMPARE(Q(library.ModuleEntries), QStringList{Entry("King James", "kjv")});
    QCOMPARE(Codes(installation.log), QStringList{"0006"});
    const QString line = Q(installation.log.Lines().front());
    // The line must name the folder as it was passed in, trailing slash included, and say which of
    // the two problems it is.
    QVERIFY2(line.contains(Q(installation.Folder("second"))) && line.contains(problem),
             qPrintable(line));
}

// A descriptor without a name is left out like a broken one; numbers past what a
// book can hold are capped and the module is named in the log.
void ModuleDiscoveryTest::namelessAndOversizedDescriptors() {
    Installation installation;
    installation.Add("P|kjv|King James|B");
    WriteFile(installation.dir, "program/empty/lectorix.ini", "");
    WriteFile(installation.dir, "program/nameless/lectorix.ini",
              "BibleName =\r\nBookQty = 1\r\nPathName = a.htm\r\nChapterQty = 3\r\n");
    // The module stays usable with a capped chapter count. The file a.htm is not created, so being
    // listed does not depend on the chapter file being there.
    WriteFile(installation.dir, "program/huge/lectorix.ini",
              "BibleName = Huge\r\nBookQty = 1\r\nPathName = a.htm\r\nChapterQty = 100000000\r\n");

    const TModuleLibrary library = installation.Discover();

    QCOMPARE(Q(library.ModuleEntries),
             (QStringList{Entry("Huge", "huge"), Entry("King James", "kjv")}));
    const QStringList lines = Q(installation.log.Lines());
    // The errors come in folder order: empty, huge, nameless. This check also ensures that there
    // are three lines before they are indexed below.
    QCOMPARE(Codes(installation.log), (QStringList{"0004", "0004", "0004"}));
    QVERIFY2(lines[0].endsWith("(" + installation.dir.filePath("program/empty/lectorix.ini") + ")"),
             qPrintable(lines[0]));
    // A capped number is reported with the key and the value as written, so the text is looked for
    // inside the line rather than at its end as for the dropped modules.
    QVERIFY2(lines[1].contains(installation.dir.filePath("program/huge/lectorix.ini")) &&
                 lines[1].contains("ChapterQty = 100000000"),
             qPrintable(lines[1]));
    QVERIFY2(
        lines[2].endsWith("(" + installation.dir.filePath("program/nameless/lectorix.ini") + ")"),
        qPrintable(lines[2]));
}

// Also for the superuser, who could write them: the permission bits decide.
void ModuleDiscoveryTest::readOnlyListFilesKept() {
    Installation installation;
    installation.Add("P|old|Old|B");
    installation.Add("P|new|New|B");
    // Makes New a new Bible, so discovery has something to add to both files. Without it the
    // comparison list would have no reason to change and the test would prove less.
    WriteFile(installation.dir, "user/bibles_all.ini", "Old\r\n");
    const QStringList files = {"bibles_checked.ini", "bibles_paral_view.ini"};
    for (const QString& name : files) {
        const QString path = WriteFile(installation.dir, "user/" + name, "Old*\r\n");
        // Mode 0444 takes the write bits from owner, group and others.
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0444) == 0);
    }

    const TModuleLibrary library = installation.Discover();

    // Index 0 is the Bibles heading. New is shown although its star line could not be saved.
    QCOMPARE(Q(library.BooksCBItems).mid(1, 2), (QStringList{"New", "Old"})); // still listed
    for (const QString& name : files)
        QCOMPARE(ReadAll(installation.dir.filePath("user/" + name)), QByteArray("Old*\r\n"));
    // Leaving a read-only list file alone is expected behaviour and must not be logged as an
    // error.
    QVERIFY(installation.log.Lines().empty());
}

// Creates a main function without a GUI application, as these tests need no widgets. The class
// with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be included
// after the class.
QTEST_GUILESS_MAIN(ModuleDiscoveryTest)
#include "module_discovery_test.moc"

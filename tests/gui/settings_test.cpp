/*
 * Checks how settings, saved tabs, user lists, the module list and toolbar layouts are written to
 * disk and read back, and what becomes of them when a file is damaged, absent or locked. A typical
 * test saves the values of Changed() into its own temporary folder, then compares the raw bytes
 * with ChangedFile() or loads the file again and compares fields. Changed() and ChangedFile()
 * describe the same values twice, so an edit to one needs the same edit to the other. Window
 * geometry is stored in units that do not depend on the screen, which is why SaveSettings and
 * LoadSettings are given a screen size.
 */
#include "app/error_report.h"
#include "app/settings.h"
#include "app/tab_info.h"
#include "file_size_limit.h"
#include "support/gui_test_support.h"
#include "text/errors.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string S(const QString& text) {
    return text.toStdString();
}

// Decodes as UTF-8. Bytes that are not valid UTF-8 do not survive this, so tests that care about
// exact 8-bit text compare QByteArray instead.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList Q(const StringList& list) {
    QStringList out;
    for (const std::string& item : list)
        out << Q(item);
    return out;
}

StringList L(const QStringList& list) {
    StringList out;
    for (const QString& item : list)
        out.push_back(S(item));
    return out;
}

// A file that cannot be opened gives "<missing>" and not an empty array. A comparison with
// QByteArray() therefore also proves that the file exists.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Builds expected file content: each line ends in CR LF, the last one too, and an empty list gives
// no bytes at all. The text goes through Latin-1, so anything outside it must be added as raw
// bytes by the caller.
QByteArray CrLf(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// Mode 0444 takes the write bit from everyone. A failing QVERIFY in a helper marks the test as
// failed but returns only from the helper; the calling test runs on.
void MakeReadOnly(const QString& path) {
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0444) == 0);
}

// Mode 0555 keeps the folder listable but lets no entry be created, renamed or removed in it. That
// includes the clean-up of a QTemporaryDir, so a test that locks a folder has to restore its mode
// before the folder object is destroyed.
void MakeReadOnlyFolder(const QString& path) {
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0555) == 0);
}

// Both tab strings have to be in the exact form a tab writes itself, because
// savedTabsRestoredWithLineNumbers compares SaveToString() with them after a load.
const std::string kRst = "Synodal Translation ||| go rststrong 43 3 16 0 bttNormal";
const std::string kKjv = "King James ||| go kjv 1 1 1 0 bttTranslate $$$ RST";

// A value other than the default for every key. Geometry for a 1024 x 768 screen.
TSettings Changed() {
    // A key left at its default here would make roundTrip blind to a save or load that forgets it.
    // A new setting therefore needs a line here, with a value that differs from its default.
    TSettings s;
    s.MainFormWidth = 800;
    s.MainFormHeight = 600;
    s.MainFormLeft = 100;
    s.MainFormTop = 50;
    s.MainPagesWidth = 300;
    s.SearchOptionsPanelVisible = true;
    s.MainPagesAlign = TAlign::Left;
    s.MainPagesVisible = false;
    s.DefFontName = "Arial Cyr";
    s.DefFontSize = 14;
    // Colours hold red in the lowest byte, while the file writes red first: 0xABCDEF has red EF,
    // green CD and blue AB and is saved as #efcdab.
    s.DefFontColor = 0xABCDEF;
    s.Charset = 0;
    s.RefFontName = "Courier New";
    s.RefFontSize = 10;
    s.RefFontColor = 0x0000FF;
    s.DefBackground = 0xEEFFFF;
    s.DefHotSpotColor = 0x008000;
    // This colour is kept as text and not as a TColor, so it is written exactly as it stands,
    // upper case included.
    s.SelTextColor = "#00AA00";
    s.Address[0] = kRst;
    s.Address[1] = kKjv;
    // Must match the number of Address entries filled above, since it decides how many of them are
    // saved.
    s.AddressCount = 2;
    s.LastTab = 1;
    s.HrefUnderline = true;
    s.Options.CopyVerseNumbers = false;
    s.Options.CopyFontParams = true;
    s.Options.AddReference = false;
    s.Options.AddReferenceRadio = 2;
    s.Options.AddLineBreaks = false;
    s.Options.AddModuleName = true;
    s.Options.HotKeyChoice = 1;
    s.Options.MinimizeToTray = true;
    s.LastAddress = "go kjv 1 1 1 0 bttTranslate $$$ RST";
    s.LastLanguageFile = "English";
    // The folder name is in 8-bit bytes that are not valid UTF-8, so the round trip shows that the
    // path is kept byte for byte.
    s.Options.SecondPath = "/media/\xcc\xee\xe4\xf3\xeb\xe8/";
    s.MainFormFontName = "Tahoma";
    s.MainFormFontSize = 10;
    s.MainFormFontCharset = 0;
    s.SaveDirectory = "/tmp/saved/";
    s.Options.VersesPerPage = "3";
    s.MarkedVerseColor = 0xCCEEDD;
    s.Options.LimitTextWidth = false;
    s.NightScheme = true;
    return s;
}

// The file Changed() gives on a 1024 x 768 screen, not maximised.
QByteArray ChangedFile() {
    // Kept apart from the lists below because its 8-bit bytes would be lost on the way through
    // QString. The list is cut in two around it, so that the key stays in its place in the file.
    QByteArray secondPath = "SecondPath = /media/\xcc\xee\xe4\xf3\xeb\xe8/\r\n";
    return CrLf({
               "MainFormWidth = 20000",
               "MainFormHeight = 170625",
               "MainFormLeft = 2500",
               "MainFormTop = 14218",
               "MainFormMaximized = 0",
               "MainPagesWidth = 85312",
               "SearchOptionsPanelVisible = 1",
               "MainPagesAlign = alLeft",
               "MainPagesVisible = 0",
               "DefFontName = Arial Cyr",
               "DefFontSize = 14",
               "DefFontColor = #efcdab",
               "Charset = 0",
               "RefFontName = Courier New",
               "RefFontSize = 10",
               "RefFontColor = #ff0000",
               "DefBackground = #ffffee",
               "DefHotSpotColor = #008000",
               "SelTextColor = #00AA00",
               "Address0 = " + Q(kRst),
               "Address1 = " + Q(kKjv),
               "LastTab = 1",
               "HrefUnderline = 1",
               "CopyOptionsCopyVerseNumbers = 0",
               "CopyOptionsCopyFontParams = 1",
               "CopyOptionsAddReference = 0",
               "CopyOptionsAddReferenceRadio = 2",
               "CopyOptionsAddLineBreaks = 0",
               "CopyOptionsAddModuleName = 1",
               "ConfigFormHotKeyChoiceItemIndex = 1",
               "MinimizeToTray = 1",
               "LastAddress = go kjv 1 1 1 0 bttTranslate $$$ RST",
               "LastLanguageFile = English",
           }) +
           secondPath +
           CrLf({
               "MainFormFontName = Tahoma",
               "MainFormFontSize = 10",
               "MainFormFontCharset = 0",
               "SaveDirectory = /tmp/saved/",
               "VersesPerPage = 3",
               "MarkedVerseColor = #ddeecc",
               "LimitTextWidth = 0",
               "NightScheme = 1",
           });
}

using FieldMap = std::map<QString, std::function<QString(const TSettings&)>>;

// Some fields as text, by key name, for checking which keys a load read.
const FieldMap& Fields() {
    // Each key is spelled as in the file, since badValueTakesItsDefault uses the same name to find
    // the line to damage and to pick the field to check. Built once, at the first call, and never
    // changed.
    static const FieldMap fields = {
        {"LastLanguageFile", [](const TSettings& t) { return Q(t.LastLanguageFile); }},
        {"MainFormWidth", [](const TSettings& t) { return QString::number(t.MainFormWidth); }},
        {"MainFormHeight", [](const TSettings& t) { return QString::number(t.MainFormHeight); }},
        {"MainPagesWidth", [](const TSettings& t) { return QString::number(t.MainPagesWidth); }},
        {"MainPagesAlign", [](const TSettings& t) { return Q(AlignToText(t.MainPagesAlign)); }},
        {"MainFormFontName", [](const TSettings& t) { return Q(t.MainFormFontName); }},
        {"MainFormFontSize",
         [](const TSettings& t) { return QString::number(t.MainFormFontSize); }},
        {"DefFontName", [](const TSettings& t) { return Q(t.DefFontName); }},
        {"DefFontSize", [](const TSettings& t) { return QString::number(t.DefFontSize); }},
        {"RefFontSize", [](const TSettings& t) { return QString::number(t.RefFontSize); }},
        {"DefFontColor", [](const TSettings& t) { return QString::number(t.DefFontColor); }},
        {"DefBackground", [](const TSettings& t) { return QString::number(t.DefBackground); }},
        {"RefFontColor", [](const TSettings& t) { return QString::number(t.RefFontColor); }},
        {"CopyOptionsAddReferenceRadio",
         [](const TSettings& t) { return QString::number(t.Options.AddReferenceRadio); }},
        {"SecondPath", [](const TSettings& t) { return Q(t.Options.SecondPath); }},
        {"LastTab", [](const TSettings& t) { return QString::number(t.LastTab); }},
        {"Address0", [](const TSettings& t) { return Q(t.Address[0]); }},
        {"SelTextColor", [](const TSettings& t) { return Q(t.SelTextColor); }},
        {"MinimizeToTray",
         [](const TSettings& t) { return QString::number(t.Options.MinimizeToTray); }},
        {"CopyOptionsAddReference",
         [](const TSettings& t) { return QString::number(t.Options.AddReference); }},
        {"CopyOptionsAddLineBreaks",
         [](const TSettings& t) { return QString::number(t.Options.AddLineBreaks); }},
        {"CopyOptionsAddModuleName",
         [](const TSettings& t) { return QString::number(t.Options.AddModuleName); }},
        {"VersesPerPage", [](const TSettings& t) { return Q(t.Options.VersesPerPage); }},
        {"MarkedVerseColor",
         [](const TSettings& t) { return QString::number(t.MarkedVerseColor); }},
        {"LimitTextWidth",
         [](const TSettings& t) { return QString::number(t.Options.LimitTextWidth); }},
        {"NightScheme", [](const TSettings& t) { return QString::number(t.NightScheme); }},
    };
    return fields;
}

// The names come in the map's sorted order, not in the order of the file.
QStringList FieldNames() {
    QStringList names;
    for (const auto& [name, field] : Fields())
        names << name;
    return names;
}

// An unknown name gives a marker text and not an exception. Two lookups of the same unknown name
// are equal, so a misspelt key does not show up in a comparison of two settings.
QString Field(const TSettings& s, const QString& name) {
    const auto it = Fields().find(name);
    return it == Fields().end() ? "<no such field " + name + ">" : it->second(s);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot named with _data
// first, to supply the rows for the slot of the same name. The tests build their files in
// temporary folders of their own, so none relies on what another left behind.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void units_data();
    void units();
    void geometryThroughTheFile();
    void maximizedWritesNoGeometry();
    void saveWritesEveryKeyInOrder();
    void saveReplacesTheWholeFile();
    void roundTrip_data();
    void roundTrip();
    void defaults_data();
    void defaults();
    void badValueTakesItsDefault_data();
    void badValueTakesItsDefault();
    void yesNoAndColourValues();
    void savedTabsRestoredWithLineNumbers();
    void readOnlySettingsFileUntouched();
    void historyKeptBetweenRuns_data();
    void historyKeptBetweenRuns();
    void listFilesRoundTrip();
    void readOnlyListFilesUntouched();
    void moduleListWrittenEmpty();
    void userFolder_data();
    void userFolder();
    void userFolderChoice_data();
    void userFolderChoice();
    void failedWriteKeepsTheOldFileAndIsReported();
    void readOnlyFolderKeepsItsFiles();
    void toolbarLayouts();
    void toolbarLayoutErrors();
};

// The first column has to name a function in the map of units(). The rows fix three rules: results
// are cut toward zero and not rounded, a result too large for int stops at the largest int, and a
// screen size of zero or less gives 0.
void SettingsTest::units_data() {
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("expected");
    QTest::newRow("width 800 on 1024") << "ToUnitsX" << 800 << 1024 << 20000;
    QTest::newRow("height 600 on 768") << "ToUnitsY" << 600 << 768 << 170625;
    QTest::newRow("left 100 on 1024") << "ToUnitsX" << 100 << 1024 << 2500;
    // 50 * 218400 / 768 is 14218.75, and the fraction is dropped.
    QTest::newRow("top 50 on 768, truncated") << "ToUnitsY" << 50 << 768 << 14218;
    // The pane's width is scaled with the vertical factor: 300 * 218400 / 768 = 85312.5, cut to
    // 85312. Horizontal scaling would give 7500, so changing the factor would misread existing
    // files.
    QTest::newRow("pane 300 on 768") << "ToUnitsY" << 300 << 768 << 85312;
    QTest::newRow("width back on 1280") << "FromUnitsX" << 20000 << 1280 << 1000;
    QTest::newRow("height back on 1024") << "FromUnitsY" << 170625 << 1024 << 800;
    QTest::newRow("left back on 1280") << "FromUnitsX" << 2500 << 1280 << 125;
    // The loss adds up over the two steps: 14218 * 1024 / 218400 is 66.66, which gives 66.
    QTest::newRow("top back on 1024, truncated") << "FromUnitsY" << 14218 << 1024 << 66;
    QTest::newRow("negative left truncates toward zero") << "ToUnitsX" << -7 << 1024 << -175;
    // Truncation and rounding down differ below zero: -14218.75 becomes -14218 here, where
    // rounding down would give -14219.
    QTest::newRow("negative top truncates toward zero") << "ToUnitsY" << -50 << 768 << -14218;
    QTest::newRow("negative units back") << "FromUnitsY" << -14218 << 1024 << -66;
    // 2000000000 * 1080 is about 2.16e12 and does not fit in 32 bits, so the product has to be
    // formed in a wider type before the division by 218400.
    QTest::newRow("no 32-bit overflow") << "FromUnitsY" << 2000000000 << 1080 << 9890109;
    // 100000 * 218400 / 1 is 21840000000, beyond the range of int, so the result is held at
    // 2147483647.
    QTest::newRow("too large for int") << "ToUnitsY" << 100000 << 1 << 2147483647;
    QTest::newRow("zero screen width") << "ToUnitsX" << 800 << 0 << 0;
    QTest::newRow("negative screen height") << "ToUnitsY" << 600 << -768 << 0;
    QTest::newRow("zero screen back") << "FromUnitsX" << 20000 << 0 << 0;
}

void SettingsTest::units() {
    QFETCH(QString, function);
    QFETCH(int, value);
    QFETCH(int, screen);
    QFETCH(int, expected);
    const std::map<QString, int (*)(int, int)> functions = {
        {"ToUnitsX", ToUnitsX},
        {"ToUnitsY", ToUnitsY},
        {"FromUnitsX", FromUnitsX},
        {"FromUnitsY", FromUnitsY},
    };
    // A function name missing from the map makes at() throw, so a misspelt row cannot pass
    // unnoticed.
    QCOMPARE(functions.at(function)(value, screen), expected);
}

// Saves on a 1024 x 768 screen and loads on 1280 x 1024, so the window should keep its share of
// the screen: 800 of 1024 pixels becomes 1000 of 1280. The top goes from 50 to 14218 units and
// comes back as 66, because both steps truncate.
void SettingsTest::geometryThroughTheFile() {
    QTemporaryDir dir;
    const std::string file = S(dir.filePath("lectorix.ini"));
    QVERIFY(SaveSettings(Changed(), file, 1024, 768, false));
    TSettings loaded;
    LoadSettings(loaded, file, 1280, 1024, nullptr, "Line");
    QCOMPARE(loaded.MainFormWidth, 1000);
    QCOMPARE(loaded.MainFormHeight, 800);
    QCOMPARE(loaded.MainFormLeft, 125);
    QCOMPARE(loaded.MainFormTop, 66);
    QCOMPARE(loaded.MainPagesWidth, 399); // 85312 * 1024 / 218400
    QVERIFY(!loaded.MainFormMaximized);
}

// The position and size of a maximised window say nothing about its normal state, so those keys
// are left out. The pane width does not depend on that and is still written.
void SettingsTest::maximizedWritesNoGeometry() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lectorix.ini");
    QVERIFY(SaveSettings(Changed(), S(path), 1024, 768, true));
    // Splitting at the line feed leaves the carriage return at the end of each piece, hence the \r
    // in the expected lines.
    const QList<QByteArray> lines = ReadAll(path).split('\n');
    QCOMPARE(lines.value(0), QByteArray("[Main]\r"));
    QCOMPARE(lines.value(1), QByteArray("MainFormMaximized = 1\r"));
    QCOMPARE(lines.value(2), QByteArray("MainPagesWidth = 85312\r"));
    QVERIFY(!ReadAll(path).contains("MainFormWidth"));
    QVERIFY(!ReadAll(path).contains("MainFormLeft"));

    TSettings loaded;
    LoadSettings(loaded, S(path), 1024, 768, nullptr, "Line");
    QVERIFY(loaded.MainFormMaximized);
    QCOMPARE(loaded.MainFormWidth, 0); // opens maximised and centred
    QCOMPARE(loaded.MainFormHeight, 0);
}

void SettingsTest::saveWritesEveryKeyInOrder() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lectorix.ini");
    TSettings s = Changed();
    s.Address[2] = "beyond the strip"; // only AddressCount keys are written
    QVERIFY(SaveSettings(s, S(path), 1024, 768, false));
    QCOMPARE(ReadAll(path), ChangedFile());
}

// Starts with a file holding a key the program does not write and an address beyond AddressCount.
// Both must be gone afterwards, which shows that a save does not merge with the old content. The
// folder listing shows that no other visible file is left beside it.
void SettingsTest::saveReplacesTheWholeFile() {
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, "lectorix.ini", "Stale = 1\r\nAddress5 = old ||| go kjv 1 1 1 0\r\n");
    QVERIFY(SaveSettings(Changed(), S(path), 1024, 768, false));
    QCOMPARE(ReadAll(path), ChangedFile());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"lectorix.ini"});
}

void SettingsTest::roundTrip_data() {
    QTest::addColumn<bool>("changed");
    QTest::newRow("defaults") << false;
    QTest::newRow("every key changed") << true;
}

// Compares whole TSettings objects and not chosen fields, so a field that is saved but not loaded,
// or the reverse, is caught without a check of its own.
void SettingsTest::roundTrip() {
    QFETCH(bool, changed);
    QTemporaryDir dir;
    const std::string file = S(dir.filePath("lectorix.ini"));
    // On a screen of 25600 x 218400 pixels a unit is a pixel: nothing is lost.
    const TSettings saved = changed ? Changed() : TSettings{};
    QVERIFY(SaveSettings(saved, file, 25600, 218400, false));
    TSettings loaded;
    LoadSettings(loaded, file, 25600, 218400, nullptr, "Line");
    if (changed) {
        const std::array<int, 10> lines{20, 21, -1, -1, -1, -1, -1, -1, -1, -1};
        QCOMPARE(loaded.AddressLine, lines);
    }
    // The line numbers are facts about the file just read and not settings. They are evened out
    // here, or the full comparison below would fail on them.
    loaded.AddressLine = saved.AddressLine;
    QVERIFY(loaded == saved);
}

void SettingsTest::defaults_data() {
    QTest::addColumn<QByteArray>("content"); // "<none>": no file
    QTest::newRow("no file") << QByteArray("<none>");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("toolbar sections only")
        << QByteArray("[MainToolbar]\r\nRev = 2000\r\nVisible = 0\r\n");
    // Key names are matched with their exact case, so these two lines count as unknown and change
    // nothing. yesNoAndColourValues shows that the value of MainPagesAlign, in contrast, may have
    // any case.
    QTest::newRow("keys with other case") << QByteArray("deffontsize = 20\r\nLASTTAB = 3\r\n");
}

void SettingsTest::defaults() {
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("lectorix.ini");
    if (content != "<none>")
        WriteFile(dir, "lectorix.ini", content);
    // Loading starts from changed values on purpose: a key absent from the file must be set back
    // to its default, not left as the caller had it.
    TSettings loaded = Changed();
    LoadSettings(loaded, S(path), 1024, 768, nullptr, "Line");
    QVERIFY(loaded == TSettings{});
    QCOMPARE(Q(loaded.DefFontName), QString("Times New Roman"));
    QCOMPARE(loaded.DefHotSpotColor, TColor(0xFF0000));
    // Files of before these keys: a light verse mark, lines of a readable length.
    QCOMPARE(loaded.MarkedVerseColor, HTMLToColor("#FFF2B3"));
    QVERIFY(loaded.Options.LimitTextWidth);
    QCOMPARE(Q(loaded.SaveDirectory), Q(DefaultSaveDirectory()));
    // The slash at the end is part of the rule for this folder.
    QVERIFY(loaded.SaveDirectory.ends_with('/'));
}

// The key of a row must also be listed in Fields(); without that the fall back to the default
// would go unchecked and only the log line would be compared.
void SettingsTest::badValueTakesItsDefault_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("MainFormWidth") << "MainFormWidth" << QByteArray("20000x");
    QTest::newRow("MainPagesWidth") << "MainPagesWidth" << QByteArray("");
    QTest::newRow("MainFormFontSize") << "MainFormFontSize" << QByteArray("9.5");
    // The digits are fine but the number does not fit in a 32-bit int.
    QTest::newRow("LastTab") << "LastTab" << QByteArray("99999999999");
    QTest::newRow("CopyOptionsAddReferenceRadio")
        << "CopyOptionsAddReferenceRadio" << QByteArray("two");
    QTest::newRow("colour with a bad digit") << "DefFontColor" << QByteArray("#12345g");
    QTest::newRow("colour by name") << "DefBackground" << QByteArray("white");
    QTest::newRow("long value quoted short") << "RefFontColor" << QByteArray(100, 'r');
    // 300000 units are 300000 * 768 / 218400 = 1054 pixels, more than the 1024 the screen is wide.
    // The limit thus applies to the converted width, not to the units.
    QTest::newRow("pane wider than the screen") << "MainPagesWidth" << QByteArray("300000");
    QTest::newRow("pane of negative width") << "MainPagesWidth" << QByteArray("-5");
    QTest::newRow("side neither left nor right") << "MainPagesAlign" << QByteArray("alTop");
    QTest::newRow("font size too small") << "DefFontSize" << QByteArray("0");
    QTest::newRow("font size too large") << "RefFontSize" << QByteArray("5000");
    // The value is text that may also be a colour name, such as DarkRed in yesNoAndColourValues,
    // so it is the characters > and < that make this one bad.
    QTest::newRow("found text colour with markup") << "SelTextColor" << QByteArray("red><b");
    QTest::newRow("marked verse colour by name") << "MarkedVerseColor" << QByteArray("yellow");
}

// Saves a good file, replaces the value of one key and loads it again. That key must take its
// default, the other fields must keep the file's values, and the log must hold exactly one line
// quoting the bad entry.
void SettingsTest::badValueTakesItsDefault() {
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("lectorix.ini");
    QVERIFY(SaveSettings(Changed(), S(path), 1024, 768, false));
    // The good file is loaded for reference because Changed() itself would not match: a pane of
    // 300 pixels is saved as 85312 units and comes back as 299 on the same screen.
    TSettings expected;
    LoadSettings(expected, S(path), 1024, 768, nullptr, "Line");

    QByteArray content = ReadAll(path);
    const QByteArray line = key.toLatin1() + " = ";
    // Points just behind "key = ". The value runs from there to the carriage return, which stays
    // in place so that the following lines keep their form.
    const qsizetype at = content.indexOf(line) + line.size();
    content.replace(at, content.indexOf('\r', at) - at, value);
    WriteFile(dir, "lectorix.ini", content);
    TErrorLog log;
    log.EchoToStandardError = false;
    TSettings loaded;
    LoadSettings(loaded, S(path), 1024, 768, &log, "Line");

    // Every other key keeps the file's value.
    for (const QString& field : FieldNames()) {
        if (field == key)
            QCOMPARE(Field(loaded, field), Field(TSettings{}, field));
        else
            QCOMPARE(Field(loaded, field), Field(expected, field));
    }
    // The log quotes at most 40 characters of a value and marks the cut with three dots; the row
    // with 100 letters exercises this.
    const QString quoted = value.size() > 40 ? value.left(40) + "..." : value;
    QCOMPARE(Q(log.Lines()),
             QStringList{"Error 0004: Ini file error(" + key + " = " + quoted + ")"});
}

// A switch is on only for the exact text "1"; "yes" and "01" both read as off. Colour digits may
// mix upper and lower case, and #a0B0c0 becomes 0xC0B0A0 because red is the lowest byte.
void SettingsTest::yesNoAndColourValues() {
    QTemporaryDir dir;
    const QString path = WriteFile(
        dir, "lectorix.ini",
        CrLf({"HrefUnderline = yes", "MinimizeToTray = 1", "SearchOptionsPanelVisible = 01",
              "CopyOptionsCopyVerseNumbers = 0", "MainPagesAlign = ALLEFT",
              "DefFontColor = #a0B0c0", "SelTextColor = DarkRed"}));
    TSettings loaded;
    LoadSettings(loaded, S(path), 1024, 768, nullptr, "Line");
    QVERIFY(!loaded.HrefUnderline);
    QVERIFY(loaded.Options.MinimizeToTray);
    QVERIFY(!loaded.SearchOptionsPanelVisible);
    QVERIFY(!loaded.Options.CopyVerseNumbers);
    QVERIFY(loaded.MainPagesAlign == TAlign::Left);
    QCOMPARE(loaded.DefFontColor, TColor(0xC0B0A0));
    QCOMPARE(Q(loaded.SelTextColor), QString("DarkRed"));
}

// Mixes good, damaged, empty and out-of-order addresses. The numbers at the right are file lines,
// counted from 1 with the blank line included, and both the log and AddressLine depend on them.
void SettingsTest::savedTabsRestoredWithLineNumbers() {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "lectorix.ini",
                                   CrLf({"LastTab = 1",                              // 1
                                         "Address0 = " + Q(kRst),                    // 2
                                         "Address1 = garbage",                       // 3
                                         "",                                         // 4
                                         "Address3 = King James ||| go kjv 1 x 1 0", // 5
                                         "Address4 = " + Q(kKjv),                    // 6
                                         "Address2 =",                               // 7
                                         "SelTextColor = #00ff00"}));                // 8
    TErrorLog log;
    log.EchoToStandardError = false;
    TTabTable tabs(nullptr, nullptr);
    TSettings loaded;
    // The word before the line number in messages comes from the caller, so a translated one such
    // as "Zeile" must turn up in the log unchanged.
    LoadSettings(loaded, S(path), 1024, 768, &log, "Zeile", &tabs);

    QCOMPARE(Q(log.Lines()), QStringList({"Error 0004: Ini file error(Zeile 3)",
                                          "Error 0004: Ini file error(Zeile 5)"}));
    const std::array<int, 10> lines{2, 3, 7, 5, 6, -1, -1, -1, -1, -1};
    QCOMPARE(loaded.AddressLine, lines);
    QCOMPARE(loaded.AddressCount, 5);
    QCOMPARE(Q(tabs[0].SaveToString()), Q(kRst));
    QCOMPARE(Q(tabs[4].SaveToString()), Q(kKjv));
    // Tabs 1 and 3 were damaged, tab 2 had an empty value, which is no error, and tab 5 has no
    // key. All four end up empty, while tab 4 behind them is restored in its own place.
    for (int i : {1, 2, 3, 5})
        QVERIFY(tabs[i].IsEmpty());
    // A damaged tab costs nothing after it.
    QCOMPARE(Q(loaded.SelTextColor), QString("#00ff00"));
}

// A read-only settings file is a request to leave it alone, so both writers, the one for keys and
// the one for toolbar sections, must refuse and return false.
void SettingsTest::readOnlySettingsFileUntouched() {
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "lectorix.ini", "Kept = 1\r\n");
    MakeReadOnly(path);
    QVERIFY(IsReadOnlyFile(S(path)));
    QVERIFY(!SaveSettings(Changed(), S(path), 1024, 768, false));
    TToolbarLayout layout;
    layout.name = "MainToolbar";
    QVERIFY(!AppendToolbarLayouts(S(path), {layout}));
    QCOMPARE(ReadAll(path), QByteArray("Kept = 1\r\n"));

    // A folder that does not exist cannot take the file.
    QVERIFY(!SaveSettings(Changed(), S(dir.filePath("missing/lectorix.ini")), 1024, 768, false));
}

// An entry is dropped when it starts with "file", in lower case and with no blank before it, and
// also contains "***". "filex***" shows that no blank is needed after the word, while " file x
// ***" and "File x ***" stay.
void SettingsTest::historyKeptBetweenRuns_data() {
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("search page dropped")
        << QStringList{"go kjv 1 1 1 0 $$$KJV Gen 1", "file c:\\res.htm ***rst $$$hits",
                       "file c:\\a.htm $$$ a.htm"}
        << QStringList{"go kjv 1 1 1 0 $$$KJV Gen 1", "file c:\\a.htm $$$ a.htm"};
    QTest::newRow("*** outside a file command stays")
        << QStringList{"go kjv 1 1 1 0 $$$***", " file x ***", "File x ***"}
        << QStringList{"go kjv 1 1 1 0 $$$***", " file x ***", "File x ***"};
    QTest::newRow("every entry a search page")
        << QStringList{"file ***", "filex***"} << QStringList();
}

void SettingsTest::historyKeptBetweenRuns() {
    QFETCH(QStringList, history);
    QFETCH(QStringList, kept);
    QCOMPARE(Q(HistoryToKeep(L(history))), kept);

    QTemporaryDir dir;
    const std::string folder = S(dir.path() + "/");
    const TListsWritten written = SaveUserLists(folder, L(history), {}, {});
    QVERIFY(written.History && written.Bookmarks && written.Memos);
    // When no entry is kept the file must still be written, empty: ReadAll would give "<missing>"
    // for an absent one.
    QCOMPARE(ReadAll(dir.filePath("lectorix_history.ini")), CrLf(kept));
}

// History and bookmarks come back in the order given, but memos come back sorted by byte value.
// Equal memos are both kept, and so are bookmarks that share a caption.
void SettingsTest::listFilesRoundTrip() {
    QTemporaryDir dir;
    const std::string folder = S(dir.path() + "/");
    StringList history = {"go b 1 1 1 0 $$$two", "", "go a 1 1 1 0 $$$one"};
    StringList bookmarks = {"go a 2 2 2 0 $$$mark", "go a 1 1 1 0 $$$mark"};
    StringList memos = {"b $$$x", "\xc0 $$$cyrillic", "B $$$upper", "a $$$y", "b $$$x"};
    SaveUserLists(folder, history, bookmarks, memos);

    // The lists start with an entry that must vanish, which shows that loading replaces a list and
    // does not add to it.
    StringList h{"stale"}, b{"stale"}, m{"stale"};
    LoadUserLists(folder, h, b, m);
    QCOMPARE(Q(h), Q(history)); // newest first, empty entries kept
    QCOMPARE(Q(b), Q(bookmarks));
    // Byte order: upper case before lower case, high bytes last.
    const StringList sorted = {"B $$$upper", "a $$$y", "b $$$x", "b $$$x", "\xc0 $$$cyrillic"};
    QCOMPARE(Q(m), Q(sorted));
    // The memo with the high byte sorts last of five, so its index is 4. The search depends on the
    // raw byte, not on a decoded character.
    QCOMPARE(FindByPrefix(m, "\xc0 $$$"), 4);

    QTemporaryDir empty;
    // The lists still hold the entries loaded above. With no files in the folder they have to be
    // emptied, not left alone.
    LoadUserLists(S(empty.path() + "/"), h, b, m);
    QVERIFY(h.empty() && b.empty() && m.empty());
}

// The three list files are handled one by one: two locked files do not stop the history from being
// written, and the result reports each file separately.
void SettingsTest::readOnlyListFilesUntouched() {
    QTemporaryDir dir;
    const std::string folder = S(dir.path() + "/");
    const QString bookmarks = WriteFile(dir, "lectorix_bookmarks.ini", "old mark\r\n");
    const QString memos = WriteFile(dir, "lectorix_memos.ini", "old memo\r\n");
    MakeReadOnly(bookmarks);
    MakeReadOnly(memos);
    const TListsWritten written = SaveUserLists(folder, {"go new"}, {"new mark"}, {"new memo"});
    QVERIFY(written.History);
    QVERIFY(!written.Bookmarks);
    QVERIFY(!written.Memos);
    QCOMPARE(ReadAll(dir.filePath("lectorix_history.ini")), QByteArray("go new\r\n"));
    QCOMPARE(ReadAll(bookmarks), QByteArray("old mark\r\n"));
    QCOMPARE(ReadAll(memos), QByteArray("old memo\r\n"));
}

void SettingsTest::moduleListWrittenEmpty() {
    QTemporaryDir dir;
    const std::string folder = S(dir.path() + "/");
    const QString path = WriteFile(dir, "lectorix_list.ini", "[Old]\r\nPath = x\r\n");
    // Old sections are not kept: the file is cut to nothing, yet it must still exist, as ReadAll
    // tells the two cases apart.
    QVERIFY(SaveModuleList(folder));
    QCOMPARE(ReadAll(path), QByteArray());

    // The content has to be put back before the file is locked, since the save above emptied it.
    WriteFile(dir, "lectorix_list.ini", "[Old]\r\n");
    MakeReadOnly(path);
    QVERIFY(!SaveModuleList(folder));
    QCOMPARE(ReadAll(path), QByteArray("[Old]\r\n"));
}

// A user name becomes one folder name. Colons and slashes turn into blanks, repeated blanks shrink
// to one, and a name with nothing left becomes "default": "a::b" gives "a b", and "//" gives
// "default". Without the change a slash would create nested folders.
void SettingsTest::userFolder_data() {
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("folder");
    QTest::newRow("plain") << QByteArray("anna") << QByteArray("users/anna/");
    QTest::newRow("colon and slash become blanks")
        << QByteArray("dom:anna/x") << QByteArray("users/dom anna x/");
    QTest::newRow("doubled blanks collapse") << QByteArray("a::b") << QByteArray("users/a b/");
    QTest::newRow("nothing left") << QByteArray("//") << QByteArray("users/default/");
    QTest::newRow("8-bit name") << QByteArray("\xc0\xed\xed\xe0")
                                << QByteArray("users/\xc0\xed\xed\xe0/");
}

void SettingsTest::userFolder() {
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, folder);
    QTemporaryDir dir;
    const std::string program = S(dir.path() + "/");
    QVERIFY(QDir(dir.path()).mkdir("users")); // a program folder that keeps its users' data
    const std::string expected = program + folder.toStdString();
    const std::string found = UserFolderFor(program, user.toStdString());
    QCOMPARE(QByteArray::fromStdString(found), QByteArray::fromStdString(expected));
    struct stat info {};
    // Asks the system directly with the raw bytes, because the row with an 8-bit name is out of
    // reach for Qt's file classes.
    QVERIFY(stat(expected.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    // An existing folder is used again.
    QCOMPARE(QByteArray::fromStdString(UserFolderFor(program, user.toStdString())),
             QByteArray::fromStdString(expected));
    // Qt cannot name folders whose names are not UTF-8; remove them here.
    std::filesystem::remove_all(program + "users");
}

// The fallback column tells whether the folder is expected under XDG_DATA_HOME instead of under
// the program folder. It also tells whether the chosen folder is writable, since the one row
// without a fallback is the one with a locked user folder.
void SettingsTest::userFolderChoice_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("fallback");
    QTest::newRow("program folder under a file") << "file" << true;
    QTest::newRow("read-only program folder") << "read-only program" << true;
    QTest::newRow("read-only user folder is still the user's") << "read-only user" << false;
}

// Whoever runs the test: the permission bits decide, also for the superuser.
void SettingsTest::userFolderChoice() {
    QFETCH(QString, how);
    QFETCH(bool, fallback);
    QTemporaryDir dir;
    QTemporaryDir data;
    // The variable belongs to the whole process, so its old value is saved here and put back by
    // the guard below. Pointing it at a temporary folder keeps the test out of the real user's
    // data.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString locked = how == "read-only user" ? dir.filePath("users/anna") : dir.path();
    // Declared after the two temporary folders, so it runs before they are destroyed, also when a
    // check fails and returns early. The folder needs its write permission back by then, or its
    // content could not be removed.
    const auto restore = qScopeGuard([&] {
        chmod(QFile::encodeName(locked).constData(), 0755);
        if (oldData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
    });

    std::string program = S(dir.path() + "/");
    // The program path then leads through a plain file, and no folder can be created beneath that.
    if (how == "file")
        program = S(WriteFile(dir, "program", "not a folder") + "/");
    // The user's folder has to be created before it is locked.
    if (how == "read-only user")
        QVERIFY(QDir().mkpath(locked));
    if (how != "file")
        MakeReadOnlyFolder(locked);

    const std::string expected =
        fallback ? S(data.path()) + "/lectorix/anna/" : S(dir.path()) + "/users/anna/";
    QCOMPARE(Q(UserFolderFor(program, "anna")), Q(expected));
    QVERIFY(QFileInfo(Q(expected)).isDir());
    QCOMPARE(IsWritableFolder(expected), fallback);
    // The choice must leave no trace: a "users" folder here would mean that the read-only mode had
    // been ignored.
    if (how == "read-only program")
        QVERIFY(!QFileInfo::exists(dir.filePath("users")));
}

// A write that breaks off halfway must not cost the user the old history. The other two lists are
// small enough to fit and must still be saved.
void SettingsTest::failedWriteKeepsTheOldFileAndIsReported() {
    QTemporaryDir dir;
    const std::string folder = S(dir.path() + "/");
    const QByteArray old = "go old 1 1 1 0 $$$old\r\n";
    const QString history = WriteFile(dir, "lectorix_history.ini", old);
    // A file size limit stands in for a full disk.
    StringList big(1000, "go kjv 1 1 1 0 $$$KJV Genesis 1:1 and some more text");
    TErrorLog log;
    log.EchoToStandardError = false;
    TListsWritten written;
    {
        // The limit is confined to this block so that it covers the save and not the checks that
        // follow.
        const FileSizeLimit limit(4096);
        written = SaveUserLists(folder, big, {"mark"}, {}, &log);
    }
    QVERIFY(!written.History);
    QVERIFY(written.Bookmarks);
    QCOMPARE(ReadAll(history), old);
    // Hidden files are listed too, so a half-written temporary file would be noticed. The memo
    // file appears although its list was empty.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"lectorix_bookmarks.ini", "lectorix_history.ini", "lectorix_memos.ini"}));
    QCOMPARE(log.Lines().size(), size_t(1));
    // Only the start is compared, because the text after the path is the reason for the failure
    // and is not fixed here.
    QVERIFY(Q(log.Lines().front())
                .startsWith("Error 0016: The new content could not be written; the old file is "
                            "kept(" +
                            history + ": "));
}

// A locked folder protects both the files in it and the names not yet there: saving over
// lectorix.ini and creating bibles_checked.ini both report Kept, and SaveSettings returns false.
void SettingsTest::readOnlyFolderKeepsItsFiles() {
    QTemporaryDir dir;
    const QString settings = WriteFile(dir, "lectorix.ini", "Kept = 1\r\n");
    MakeReadOnlyFolder(dir.path());
    // Unlocks the folder before the QTemporaryDir above is destroyed, since guards and objects go
    // in reverse order of declaration.
    const auto restore =
        qScopeGuard([&] { chmod(QFile::encodeName(dir.path()).constData(), 0755); });
    TErrorLog log;
    QCOMPARE(SaveUserFile(S(settings), {"New = 1"}, &log), TUserFileSave::Kept);
    QCOMPARE(SaveUserFile(S(dir.filePath("bibles_checked.ini")), {"A*"}, &log),
             TUserFileSave::Kept);
    QVERIFY(!SaveSettings(Changed(), S(settings), 1024, 768, false, &log));
    QCOMPARE(ReadAll(settings), QByteArray("Kept = 1\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lectorix.ini"});
    QVERIFY(log.Lines().empty()); // kept on purpose, not a failure
}

// The toolbar sections live behind the settings keys in the same file. SaveSettings has to come
// first, because it replaces the whole file and would take the sections with it.
void SettingsTest::toolbarLayouts() {
    QTemporaryDir dir;
    const QString path = dir.filePath("lectorix.ini");
    QVERIFY(SaveSettings(Changed(), S(path), 1024, 768, false));
    const std::vector<TToolbarLayout> layouts = {
        {"MainToolbar", true, "TopDock", "TopDock", 0, 1, 10, 20},
        {"SearchToolbar", false, "", "LeftDock", 2, 3, -40, 50},
    };
    QVERIFY(AppendToolbarLayouts(S(path), layouts));
    QVERIFY(ReadAll(path).startsWith(ChangedFile()));
    // Empty text and negative numbers are written as they are: the second toolbar has an empty
    // DockedTo and a FloatLeft of -40, and both must read back equal below.
    QVERIFY(ReadAll(path).endsWith(
        CrLf({"[SearchToolbar]", "Rev = 2000", "Visible = 0", "DockedTo = ", "LastDock = LeftDock",
              "DockRow = 2", "DockPos = 3", "FloatLeft = -40", "FloatTop = 50"})));

    TErrorLog log;
    log.EchoToStandardError = false;
    // A toolbar without a section is left out of the result and is not an error, so the log stays
    // empty.
    QVERIFY(ReadToolbarLayouts(S(path), {"MainToolbar", "MissingToolbar", "SearchToolbar"}, &log) ==
            layouts);
    QVERIFY(log.Lines().empty());

    // Writing again replaces the sections instead of adding more.
    std::vector<TToolbarLayout> moved = layouts;
    moved[0].dockRow = 5;
    QVERIFY(AppendToolbarLayouts(S(path), moved));
    QVERIFY(ReadToolbarLayouts(S(path), {"MainToolbar", "SearchToolbar"}, &log) == moved);
    QCOMPARE(ReadAll(path).count("[MainToolbar]"), 1);

    // The settings keys read the same with the sections behind them.
    TSettings loaded;
    LoadSettings(loaded, S(path), 25600, 218400, nullptr, "Line");
    TSettings plain;
    QVERIFY(SaveSettings(Changed(), S(dir.filePath("plain.ini")), 1024, 768, false));
    LoadSettings(plain, S(dir.filePath("plain.ini")), 25600, 218400, nullptr, "Line");
    QVERIFY(loaded == plain);
}

// A section with another Rev than 2000 is passed over. "First" lacks its row, position and float
// keys and is still accepted, while neither "Bad", with a word for a number, nor "Last" behind it
// is returned.
void SettingsTest::toolbarLayoutErrors() {
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, "lectorix.ini",
                  CrLf({"[OldToolbar]", "Rev = 1999", "Visible = 0", "[First]", "Rev = 2000",
                        "Visible = 0", "DockedTo = Middle", "LastDock = RightDock", "[Bad]",
                        "Rev = 2000", "DockRow = two", "[Last]", "Rev = 2000"}));
    TErrorLog log;
    log.EchoToStandardError = false;
    const std::vector<TToolbarLayout> layouts =
        ReadToolbarLayouts(S(path), {"OldToolbar", "First", "Bad", "Last"}, &log);
    QCOMPARE(layouts.size(), std::size_t(1));
    QCOMPARE(Q(layouts[0].name), QString("First"));
    QVERIFY(!layouts[0].visible);
    // A side the window does not have is read as the top, as it is placed.
    QCOMPARE(Q(layouts[0].dockedTo), QString("TopDock"));
    QCOMPARE(Q(layouts[0].lastDock), QString("RightDock"));
    // The single message names the file and not the section or key. The old revision and the
    // unknown side "Middle" add no line of their own.
    QCOMPARE(Q(log.Lines()), QStringList{"Error 0004: Ini file error(" + path + ")"});
}

// Starts a QCoreApplication only, so the tests run without a display and must not create widgets.
// The class is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"

/*
 * Checks the record behind one tab (TBibleTabInfo) and the fixed row of such records (TTabTable)
 * without opening a window. Commands go in as text, and many tests compare the whole record
 * through one dump string, so a field that changes by accident fails the row as well. Both types
 * read the module lists through pointers, and some tests change the lists after the record was
 * made to see the effect. The strip test follows the start-up order: LoadSaved() with empty lists,
 * then the lists are filled, then Rebind(), then BuildStrip().
 */
#include "app/shell/error_report.h"
#include "app/shell/tab_info.h"
#include "text/errors.h"

#include <QStringList>
#include <QtTest>

namespace {

// Each entry is a module's name, the separator and its path word. The position is the module index
// that Dump() prints: "go kjv" finds the second entry and gives index=1. Inserting or moving an
// entry therefore changes the expected strings of many rows.
const StringList kEntries = {
    "Synodal Translation $$$ rststrong",
    "King James $$$ kjv",
    "Matthew Henry $$$ Commentaries\\mhcc",
    "Nameless $$$ nameless",
};
// Runs parallel to kEntries, so index 1 is King James there and KJV here. The empty last one is
// needed by the buildStrip row of a module that has no short name.
const StringList kShortNames = {"RST", "KJV", "MHC", ""};

std::string S(const QString& text) {
    return text.toStdString();
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QStringList Q(const StringList& list) {
    QStringList out;
    for (const std::string& item : list)
        out << Q(item);
    return out;
}

// Everything a tab holds, for comparing two records in one go.
QString Dump(const TBibleTabInfo& tab) {
    // Each arg() fills the lowest marker still open, so the calls have to stay in the order of the
    // markers. A path or name in the test data must not hold a percent sign followed by a digit,
    // because a later call would fill that one too.
    return QString("index=%1 kind=%2 state=%3 path=%4 numbers=%5,%6,%7,%8 name=%9 items=%10 "
                   "scroll=%11")
        .arg(tab.ModuleIndex())
        .arg(static_cast<int>(tab.Kind()))
        .arg(static_cast<int>(tab.State()))
        .arg(Q(tab.Path()))
        .arg(tab.Book())
        .arg(tab.Chapter())
        .arg(tab.FromVerse())
        .arg(tab.ToVerse())
        .arg(Q(tab.ModuleName()))
        .arg(Q(tab.Translations()).join("|"))
        .arg(tab.ScrollPosition());
}

// Slots past the end of `values` stay empty strings, and values past SlotCount are ignored, so a
// row lists just the slots it cares about.
std::array<std::string, TTabTable::SlotCount> Saved(const QStringList& values) {
    std::array<std::string, TTabTable::SlotCount> saved;
    for (int i = 0; i < values.size() && i < TTabTable::SlotCount; ++i)
        saved[static_cast<std::size_t>(i)] = S(values[i]);
    return saved;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the test of the same name, which then runs once per row; its QFETCH names must match the column
// names.
class TabInfoTest : public QObject {
    Q_OBJECT

private slots:
    void newRecordIsEmpty();
    void setCommand_data();
    void setCommand();
    void getCommand_data();
    void getCommand();
    void badNumberLeavesTheRecord_data();
    void badNumberLeavesTheRecord();
    void assignCopiesPlaceButNotNameOrScroll_data();
    void assignCopiesPlaceButNotNameOrScroll();
    void clearKeepsNamePathAndNumbers();
    void moduleNames_data();
    void moduleNames();
    void bindModule_data();
    void bindModule();
    void loadFromString_data();
    void loadFromString();
    void loadFromStringWithoutSeparatorChangesNothing();
    void saveToString_data();
    void saveToString();
    void tableLoadSavedReportsUnreadableTabs();
    void buildStrip_data();
    void buildStrip();
    void chooseCurrentTab_data();
    void chooseCurrentTab();
    void removeTab_data();
    void removeTab();
};

void TabInfoTest::newRecordIsEmpty() {
    TBibleTabInfo tab(&kEntries, &kShortNames);
    // The four numbers are book, chapter, first verse and last verse. A new record starts at
    // 1,1,0,0, while a "go" command without numbers gives 1,1,1,0, so the first verse tells the
    // two apart.
    QCOMPARE(Dump(tab), QString("index=-1 kind=0 state=0 path= numbers=1,1,0,0 name= items= "
                                "scroll=0"));
    QVERIFY(tab.IsEmpty());
    QCOMPARE(Q(tab.GetCommand()), QString());
    QCOMPARE(Q(tab.SaveToString()), QString());
}

// Each row runs two commands on the same record, so the expected dump also shows what the second
// command leaves alone.
void TabInfoTest::setCommand_data() {
    QTest::addColumn<QString>("before"); // command given first ("" for a new tab)
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");

    QTest::newRow("go with state word")
        << ""
        << "go rststrong 43 3 16 0 bttNormal"
        << "index=0 kind=1 state=1 path=rststrong numbers=43,3,16,0 name= items= scroll=0";
    // Missing numbers are filled from 1,1,1,0 by position: the 2 is the book, then chapter 1,
    // first verse 1 and last verse 0. The path x is in no entry, so the index stays -1, yet the
    // command is accepted.
    QTest::newRow("go x 2 takes defaults")
        << ""
        << "go x 2"
        << "index=-1 kind=1 state=1 path=x numbers=2,1,1,0 name= items= scroll=0";
    QTest::newRow("go with the path only")
        << ""
        << "go kjv"
        << "index=1 kind=1 state=1 path=kjv numbers=1,1,1,0 name= items= scroll=0";
    QTest::newRow("path with a backslash")
        << ""
        << "go Commentaries\\mhcc 40 1 0 0"
        << "index=2 kind=1 state=1 path=Commentaries\\mhcc numbers=40,1,0,0 name= items= scroll=0";
    // The entry's path is kjv, and KJV does not match it. The place is still taken over; just the
    // index stays unbound.
    QTest::newRow("path compared with case")
        << ""
        << "go KJV 1 1 1 0"
        << "index=-1 kind=1 state=1 path=KJV numbers=1,1,1,0 name= items= scroll=0";
    // Index 1 comes from the first command. An unknown path replaces path and numbers but not the
    // index, so afterwards the index can point to another module than the path does.
    QTest::newRow("unknown path keeps the index")
        << "go kjv 1 1 1 0"
        << "go nowhere 5 6 7 8"
        << "index=1 kind=1 state=1 path=nowhere numbers=5,6,7,8 name= items= scroll=0";
    QTest::newRow("translate with one item")
        << ""
        << "go kjv 1 1 1 0 bttTranslate $$$ Synodal Translation"
        << "index=1 kind=1 state=2 path=kjv numbers=1,1,1,0 name= items=Synodal Translation "
           "scroll=0";
    // Items are split at the $$$ marks and not at blanks, so "B C" remains one item.
    QTest::newRow("translate with two items")
        << ""
        << "go kjv 1 1 1 0 bttTranslate $$$ A $$$ B C"
        << "index=1 kind=1 state=2 path=kjv numbers=1,1,1,0 name= items=A|B C scroll=0";
    QTest::newRow("translate without items")
        << ""
        << "go kjv 1 2 3 4 bttTranslate"
        << "index=1 kind=1 state=2 path=kjv numbers=1,2,3,4 name= items= scroll=0";
    // A missing state word means "leave the state alone" on a translate tab, whereas a new tab
    // becomes normal, as the "go x 2" row shows. The index, path and numbers still follow the new
    // command.
    QTest::newRow("translate tab keeps state and items without a state word")
        << "go kjv 1 1 1 0 bttTranslate $$$ A"
        << "go rststrong 2 3 4 5"
        << "index=0 kind=1 state=2 path=rststrong numbers=2,3,4,5 name= items=A scroll=0";
    // An unknown state word is treated like a missing one: no error, and the tab stays a translate
    // tab with its item.
    QTest::newRow("translate tab keeps state with another word")
        << "go kjv 1 1 1 0 bttTranslate $$$ A"
        << "go kjv 2 3 4 5 bttOther"
        << "index=1 kind=1 state=2 path=kjv numbers=2,3,4,5 name= items=A scroll=0";
    QTest::newRow("bttNormal leaves translate and drops the items")
        << "go kjv 1 1 1 0 bttTranslate $$$ A"
        << "go kjv 5 1 1 0 bttNormal"
        << "index=1 kind=1 state=1 path=kjv numbers=5,1,1,0 name= items= scroll=0";
    QTest::newRow("translate again replaces the items")
        << "go kjv 1 1 1 0 bttTranslate $$$ A $$$ B"
        << "go kjv 1 1 1 0 bttTranslate $$$ C"
        << "index=1 kind=1 state=2 path=kjv numbers=1,1,1,0 name= items=C scroll=0";
    // The path is the text between the keyword and the $$$ mark, without the blank before the
    // mark. The numbers keep their earlier values, because a file command carries none.
    QTest::newRow("file written by GetCommand")
        << ""
        << "file c:\\a.htm $$$ c:\\a.htm"
        << "index=-1 kind=2 state=0 path=c:\\a.htm numbers=1,1,0,0 name= items= scroll=0";
    QTest::newRow("file without $$$ has no path")
        << ""
        << "file c:\\a.htm"
        << "index=-1 kind=2 state=0 path= numbers=1,1,0,0 name= items= scroll=0";
    // No blank follows the $$$ here, and the path comes out empty, just as it does without any
    // $$$. Two rows below, where the mark has its blanks, a path is read.
    QTest::newRow("file of search hits")
        << ""
        << "file c:\\res.htm ***rst $$$hits"
        << "index=-1 kind=2 state=0 path= numbers=1,1,0,0 name= items= scroll=0";
    QTest::newRow("file with $$$ before ***")
        << ""
        << "file c:\\res.htm $$$ hits ***rst"
        << "index=-1 kind=2 state=0 path=c:\\res.htm numbers=1,1,0,0 name= items= scroll=0";
    // The path ends where *** begins and keeps the blank in front of it. That is why the expected
    // text has two blanks before "numbers"; removing one would break the row.
    QTest::newRow("file with *** before $$$")
        << ""
        << "file c:\\r.htm ***x $$$ y"
        << "index=-1 kind=2 state=0 path=c:\\r.htm  numbers=1,1,0,0 name= items= scroll=0";
    // Index, state and numbers are still those of the "go" command; just kind and path were
    // replaced.
    QTest::newRow("file keeps the state of the tab")
        << "go kjv 2 2 2 2"
        << "file c:\\a.htm $$$ c:\\a.htm"
        << "index=1 kind=2 state=1 path=c:\\a.htm numbers=2,2,2,2 name= items= scroll=0";
    // An unknown keyword resets the kind to 0 and nothing else, so the tab counts as empty
    // although its old path, numbers and state are still there.
    QTest::newRow("other keyword empties the tab only")
        << "go kjv 4 5 6 7"
        << "showword abc"
        << "index=1 kind=0 state=1 path=kjv numbers=4,5,6,7 name= items= scroll=0";
    QTest::newRow("keyword compared with case")
        << "go kjv 4 5 6 7"
        << "Go kjv 1 1 1 1"
        << "index=1 kind=0 state=1 path=kjv numbers=4,5,6,7 name= items= scroll=0";
    QTest::newRow("blank command empties the tab")
        << "go kjv 4 5 6 7"
        << "   "
        << "index=1 kind=0 state=1 path=kjv numbers=4,5,6,7 name= items= scroll=0";
    // An empty string is no command at all and returns without a change, while a string of blanks,
    // as in the row above, empties the tab. The rows with an empty `before` rely on this to start
    // from a new record.
    QTest::newRow("empty command changes nothing")
        << "go kjv 4 5 6 7"
        << ""
        << "index=1 kind=1 state=1 path=kjv numbers=4,5,6,7 name= items= scroll=0";
}

void TabInfoTest::setCommand() {
    QFETCH(QString, before);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    TBibleTabInfo tab(&kEntries, &kShortNames);
    tab.SetCommand(S(before));
    tab.SetCommand(S(command));
    QCOMPARE(Dump(tab), expected);
}

void TabInfoTest::getCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal") << "go rststrong 43 3 16 0 bttNormal"
                            << "go rststrong 43 3 16 0 bttNormal";
    // The written command is complete: defaults are spelled out and the state word is added, so
    // "go x 2" becomes "go x 2 1 1 0 bttNormal".
    QTest::newRow("no state word") << "go x 2"
                                   << "go x 2 1 1 0 bttNormal";
    QTest::newRow("translate, no items") << "go kjv 1 1 1 0 bttTranslate"
                                         << "go kjv 1 1 1 0 bttTranslate";
    QTest::newRow("translate, one item") << "go kjv 1 1 1 0 bttTranslate $$$ RST"
                                         << "go kjv 1 1 1 0 bttTranslate $$$ RST";
    // The two blanks before the state word do not count as an empty word between them, and a
    // single blank is written back.
    QTest::newRow("translate, two items") << "go kjv 1 1 1 0  bttTranslate $$$ A B $$$ C"
                                          << "go kjv 1 1 1 0 bttTranslate $$$ A B $$$ C";
    QTest::newRow("file") << "file c:\\a.htm $$$ c:\\a.htm"
                          << "file c:\\a.htm $$$ c:\\a.htm";
    QTest::newRow("none") << "showword abc"
                          << "";
}

void TabInfoTest::getCommand() {
    QFETCH(QString, command);
    QFETCH(QString, expected);
    TBibleTabInfo tab(&kEntries, &kShortNames);
    tab.SetCommand(S(command));
    QCOMPARE(Q(tab.GetCommand()), expected);

    // What GetCommand writes reads back into the same record.
    TBibleTabInfo copy(&kEntries, &kShortNames);
    // A file command has no state word, so the state is carried over by hand before the command is
    // read back. Otherwise a file tab with a state other than 0 could not match its copy.
    copy.SetState(tab.State());
    copy.SetCommand(tab.GetCommand());
    // An empty tab writes an empty command, which holds none of its fields, so there is nothing to
    // compare.
    if (tab.Kind() != TabKind::None)
        QCOMPARE(Dump(copy), Dump(tab));
}

// The rows fail at different depths: at the first number, at the last one after three good ones,
// at a state word standing in the chapter's place, and at the missing path word.
void TabInfoTest::badNumberLeavesTheRecord_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("book") << "go kjv x";
    QTest::newRow("last verse") << "go kjv 1 2 3 4x";
    QTest::newRow("state word where a number belongs") << "go kjv 1 bttTranslate $$$ A";
    QTest::newRow("no path word") << "go";
}

void TabInfoTest::badNumberLeavesTheRecord() {
    QFETCH(QString, command);
    TBibleTabInfo tab(&kEntries, &kShortNames);
    // The starting record has an index, a path, three non-zero numbers, a translate state and an
    // item, so a field changed before the exception shows up in the second dump.
    tab.SetCommand("go rststrong 43 3 16 0 bttTranslate $$$ A");
    const QString before = Dump(tab);
    QVERIFY_THROWS_EXCEPTION(EConvertError, tab.SetCommand(S(command)));
    QCOMPARE(Dump(tab), before);
}

void TabInfoTest::assignCopiesPlaceButNotNameOrScroll_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    // State and items travel together: the translate tab brings its item along, and in the next
    // row a normal tab wipes out the item that the target had. Name and scroll stay those of the
    // target.
    QTest::newRow("translate onto normal")
        << "go rststrong 1 2 3 0 bttTranslate $$$ KJV"
        << "go kjv 9 9 9 9 bttNormal"
        << "index=0 kind=1 state=2 path=rststrong numbers=1,2,3,0 name=Target items=KJV "
           "scroll=7";
    QTest::newRow("normal onto translate")
        << "go kjv 4 5 6 0 bttNormal"
        << "go rststrong 1 1 1 0 bttTranslate $$$ A"
        << "index=1 kind=1 state=1 path=kjv numbers=4,5,6,0 name=Target items= scroll=7";
    QTest::newRow("onto an empty tab")
        << "go kjv 4 5 6 0"
        << ""
        << "index=1 kind=1 state=1 path=kjv numbers=4,5,6,0 name=Target items= scroll=7";
}

void TabInfoTest::assignCopiesPlaceButNotNameOrScroll() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    TBibleTabInfo from(&kEntries, &kShortNames);
    // The two records get different names and scroll positions, 250 against 7, so copying either
    // by mistake would show in the dump.
    from.SetCommand(S(source));
    from.SetModuleName("Source");
    from.SetScrollPosition(250);
    TBibleTabInfo to(&kEntries, &kShortNames);
    to.SetCommand(S(target));
    to.SetModuleName("Target");
    to.SetScrollPosition(7);

    to.Assign(from);
    QCOMPARE(Dump(to), expected);
    // The commands agree although the names differ, because a command holds the place and not the
    // module's name.
    QCOMPARE(Q(to.GetCommand()), Q(from.GetCommand()));
}

// Clear() resets index, kind, state, items and scroll, but leaves name, path and numbers. This
// differs from the reset in tableLoadSavedReportsUnreadableTabs, which also brings those back to
// the values of a new tab.
void TabInfoTest::clearKeepsNamePathAndNumbers() {
    TBibleTabInfo tab(&kEntries, &kShortNames);
    tab.SetModuleName("Gone Bible");
    tab.SetCommand("go kjv 4 5 6 7 bttTranslate $$$ A");
    tab.SetScrollPosition(33);
    QVERIFY(!tab.IsEmpty());
    tab.Clear();
    QVERIFY(tab.IsEmpty());
    QCOMPARE(Dump(tab),
             QString("index=-1 kind=0 state=0 path=kjv numbers=4,5,6,7 name=Gone Bible items= "
                     "scroll=0"));
    // Both texts are empty although path and numbers are still stored, so an emptied tab does not
    // come back when the saved text is read again.
    QCOMPARE(Q(tab.GetCommand()), QString());
    QCOMPARE(Q(tab.SaveToString()), QString());
}

void TabInfoTest::moduleNames_data() {
    QTest::addColumn<int>("entryCount");
    QTest::addColumn<int>("shortCount");
    QTest::addColumn<int>("index"); // -1: unbound
    QTest::addColumn<QString>("moduleName");
    QTest::addColumn<QString>("shortName");
    QTest::newRow("bound") << 4 << 4 << 1 << "King James"
                           << "KJV";
    // An unbound tab still has a module name, the remembered one. There is no such fallback for
    // the short name, so that call throws.
    QTest::newRow("unbound") << 4 << 4 << -1 << "Remembered"
                             << "!Module index = -1 Modules count = 4";
    // The index stays 2 while the entries are cut to one, so the module name fails and the short
    // name, read from its own list, still works. The row after this one turns the two lists round.
    // The count in the message is that of the list being read.
    QTest::newRow("index beyond the modules")
        << 1 << 4 << 2 << "!Module index = 2 Modules count = 1"
        << "MHC";
    QTest::newRow("index beyond the short names") << 4 << 2 << 2 << "Matthew Henry"
                                                  << "!Module index = 2 Modules count = 2";
    QTest::newRow("no lists") << 0 << 0 << -1 << "Remembered"
                              << "!Module index = -1 Modules count = 0";
}

void TabInfoTest::moduleNames() {
    QFETCH(int, entryCount);
    QFETCH(int, shortCount);
    QFETCH(int, index);
    QFETCH(QString, moduleName);
    QFETCH(QString, shortName);
    StringList entries = kEntries;
    StringList shortNames = kShortNames;
    // The record keeps pointers to these local lists, which is how resizing them below reaches it.
    // They are declared before it so that they outlive it.
    TBibleTabInfo tab(&entries, &shortNames);
    tab.SetModuleName("Remembered");
    // Binding comes before the lists are cut. BindModule() turns an index outside the list into
    // -1, so in the other order an index beyond the modules could never be set up.
    if (index >= 0)
        tab.BindModule(index);
    entries.resize(static_cast<std::size_t>(entryCount));
    shortNames.resize(static_cast<std::size_t>(shortCount));

    // A leading '!' marks the expected message of ELectorix with code 2.
    auto result = [](auto&& get) {
        // The exception is turned into text so that one column can hold either a name or a
        // failure. An error with another code gets a '?' instead and does not match the row.
        try {
            return Q(get());
        } catch (const ELectorix& e) {
            return QString("%1%2").arg(e.Code() == errUnknown ? "!" : "?", e.what());
        }
    };
    QCOMPARE(result([&] { return tab.GetModuleName(); }), moduleName);
    QCOMPARE(result([&] { return tab.GetShortName(); }), shortName);
}

void TabInfoTest::bindModule_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("boundIndex");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << 0 << "Synodal Translation";
    QTest::newRow("last") << 3 << 3 << "Nameless";
    // An index outside the list, below zero or equal to its size, unbinds the tab and sets the
    // name to "undefined". The remembered name is set first in the test to show that it is
    // overwritten.
    QTest::newRow("negative") << -5 << -1 << "undefined";
    QTest::newRow("one past the end") << 4 << -1 << "undefined";
}

void TabInfoTest::bindModule() {
    QFETCH(int, index);
    QFETCH(int, boundIndex);
    QFETCH(QString, name);
    TBibleTabInfo tab(&kEntries, &kShortNames);
    tab.SetModuleName("Remembered");
    tab.BindModule(index);
    QCOMPARE(tab.ModuleIndex(), boundIndex);
    QCOMPARE(Q(tab.ModuleName()), name);
    QCOMPARE(Q(tab.GetModuleName()), name);
}

// A false result does not mean an untouched record. Without a separator nothing changes, but in
// the later rows the name has already been taken, and the file row has read kind and path as well.
void TabInfoTest::loadFromString_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal tab")
        << "Synodal Translation ||| go rststrong 43 3 16 0 bttNormal" << true
        << "index=0 kind=1 state=1 path=rststrong numbers=43,3,16,0 name=Synodal Translation "
           "items= scroll=0";
    QTest::newRow("translate tab with one item")
        << "King James ||| go kjv 1 1 1 0 bttTranslate $$$ RST" << true
        << "index=1 kind=1 state=2 path=kjv numbers=1,1,1,0 name=King James items=RST scroll=0";
    // A module that is not in the list still loads. The index is -1, and the name is kept, so the
    // tab can be bound once the module is listed.
    QTest::newRow("module not listed")
        << "Gone Bible ||| go gone 1 1 1 0 bttNormal" << true
        << "index=-1 kind=1 state=1 path=gone numbers=1,1,1,0 name=Gone Bible items= scroll=0";
    QTest::newRow("no separator") << "Synodal Translation go rststrong 43 3 16 0" << false
                                  << "index=-1 kind=0 state=0 path= numbers=1,1,0,0 name= "
                                     "items= scroll=0";
    // The blanks belong to the separator; ||| without them does not split the text.
    QTest::newRow("separator without blanks")
        << "Synodal|||go rststrong 1 1 1 0" << false
        << "index=-1 kind=0 state=0 path= numbers=1,1,0,0 name= items= scroll=0";
    QTest::newRow("no command") << "Synodal ||| " << false
                                << "index=-1 kind=0 state=0 path= numbers=1,1,0,0 "
                                   "name=Synodal items= scroll=0";
    QTest::newRow("unknown command")
        << "Mod ||| showword x" << false
        << "index=-1 kind=0 state=0 path= numbers=1,1,0,0 name=Mod items= scroll=0";
    // The text is split at the first separator: the name is "A" and the command is "B ||| go kjv 1
    // 1 1 0", whose keyword B is unknown.
    QTest::newRow("second separator belongs to the command")
        << "A ||| B ||| go kjv 1 1 1 0" << false
        << "index=-1 kind=0 state=0 path= numbers=1,1,0,0 name=A items= scroll=0";
    // Kind and path are read, but the state stays 0 and the result is false.
    QTest::newRow("file tab has no state")
        << "Mod ||| file c:\\a.htm $$$ c:\\a.htm" << false
        << "index=-1 kind=2 state=0 path=c:\\a.htm numbers=1,1,0,0 name=Mod items= scroll=0";
}

void TabInfoTest::loadFromString() {
    QFETCH(QString, saved);
    QFETCH(bool, loaded);
    QFETCH(QString, expected);
    TBibleTabInfo tab(&kEntries, &kShortNames);
    QCOMPARE(tab.LoadFromString(S(saved)), loaded);
    QCOMPARE(Dump(tab), expected);
    // The loadable rows are written in full, with four numbers and a state word, so saving must
    // return exactly the same text.
    if (loaded)
        QCOMPARE(Q(tab.SaveToString()), saved);
}

// The table above tries this on a new record; here the record is full, so the test shows that its
// old content survives.
void TabInfoTest::loadFromStringWithoutSeparatorChangesNothing() {
    TBibleTabInfo tab(&kEntries, &kShortNames);
    tab.LoadFromString("King James ||| go kjv 2 3 4 5 bttTranslate $$$ RST");
    const QString before = Dump(tab);
    QVERIFY(!tab.LoadFromString("Synodal Translation go rststrong 43 3 16 0"));
    QCOMPARE(Dump(tab), before);
}

void TabInfoTest::saveToString_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("bind"); // -2: leave unbound
    QTest::addColumn<QString>("expected");
    QTest::newRow("bound: the module's name")
        << "go kjv 1 2 3 0" << 1 << "King James ||| go kjv 1 2 3 0 bttNormal";
    QTest::newRow("unbound: the remembered name")
        << "go gone 1 2 3 0" << -2 << "Remembered ||| go gone 1 2 3 0 bttNormal";
    // Here -1 really is passed to BindModule(), which replaces the remembered name by "undefined".
    // With -2 the call is left out and the name stays.
    QTest::newRow("bound to nothing")
        << "go gone 1 2 3 0" << -1 << "undefined ||| go gone 1 2 3 0 bttNormal";
    // The tab has a remembered name but no command, and nothing is saved for it.
    QTest::newRow("empty tab") << "showword x" << -2 << "";
}

void TabInfoTest::saveToString() {
    QFETCH(QString, command);
    QFETCH(int, bind);
    QFETCH(QString, expected);
    TBibleTabInfo tab(&kEntries, &kShortNames);
    tab.SetModuleName("Remembered");
    tab.SetCommand(S(command));
    if (bind != -2)
        tab.BindModule(bind);
    QCOMPARE(Q(tab.SaveToString()), expected);
}

void TabInfoTest::tableLoadSavedReportsUnreadableTabs() {
    TErrorLog log;
    // The three errors below are expected, so they are kept off the standard error output.
    log.EchoToStandardError = false;
    TTabTable tabs(&kEntries, &kShortNames);
    tabs[2].LoadFromString("Old ||| go kjv 9 9 9 9"); // replaced by the saved value
    // Slots 0 and 5 are good, 1 is empty, 2 has no separator, 3 has a word where the chapter
    // belongs, and 4 has an unknown keyword. The remaining slots are filled up with empty strings
    // by Saved().
    const auto saved = Saved({
        "Synodal Translation ||| go rststrong 43 3 16 0 bttNormal",
        "",
        "no separator here",
        "Mod ||| go kjv 1 x",
        "Mod ||| showword x",
        "King James ||| go kjv 1 1 1 0 bttTranslate $$$ RST",
    });
    // Parallel to the slots: the line each value was read from, or -1 where there is none. Slots
    // 2, 3 and 4 are unreadable, so the log must name 13, 14 and 15; the empty slot 1 is not an
    // error.
    const std::array<int, TTabTable::SlotCount> lines{11, -1, 13, 14, 15, 16, -1, -1, -1, -1};
    tabs.LoadSaved(saved, lines, &log, "Line");

    QCOMPARE(Q(log.Lines()), QStringList({"Error 0004: Ini file error(Line 13)",
                                          "Error 0004: Ini file error(Line 14)",
                                          "Error 0004: Ini file error(Line 15)"}));
    QCOMPARE(Q(tabs[0].SaveToString()), Q(saved[0]));
    QCOMPARE(Q(tabs[5].SaveToString()), Q(saved[5]));
    for (int i : {1, 2, 3, 4, 6})
        QVERIFY2(tabs[i].IsEmpty(), qPrintable(QString::number(i)));
    // The tab with a damaged number is left as a new tab, not half read.
    QCOMPARE(Dump(tabs[3]), Dump(TBibleTabInfo(&kEntries, &kShortNames)));
    // The tab held "Old" before loading. Its name, path and numbers must be gone as well, which
    // checking IsEmpty() alone would not show.
    QCOMPARE(Dump(tabs[2]), Dump(TBibleTabInfo(&kEntries, &kShortNames)));
}

void TabInfoTest::buildStrip_data() {
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<bool>("modules");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("slotStrings"); // SaveToString of the ten slots afterwards
    QTest::addColumn<QStringList>("errors");

    const QString rst = "Synodal Translation ||| go rststrong 43 3 16 0 bttNormal";
    const QString kjv = "King James ||| go kjv 1 2 3 0 bttNormal";
    // Fills the expected list up with empty strings to SlotCount, because the test compares the
    // whole table and so also sees tabs left behind in later slots.
    auto tenSlots = [](std::initializer_list<QString> first) {
        QStringList out(first);
        while (out.size() < TTabTable::SlotCount)
            out << QString();
        return out;
    };

    // The tabs are in slots 0 and 4. The gap is closed, so they end up in slots 0 and 1, the same
    // positions as their captions.
    QTest::newRow("Address4 after three empty ends up second")
        << QStringList{rst, "", "", "", kjv} << true << QStringList{"RST", "KJV"}
        << tenSlots({rst, kjv}) << QStringList();
    // The dropped tab is reported as code 12 with its remembered name, and the tab behind it moves
    // up to slot 0.
    QTest::newRow("tab of a missing module is dropped")
        << QStringList{"Gone Bible ||| go gone 1 1 1 0 bttNormal", kjv} << true
        << QStringList{"KJV"} << tenSlots({kjv}) << QStringList{"12 Gone Bible"};
    // This module is listed, but without a short name there is no caption for its tab, so it is
    // dropped with the same code as a missing one.
    QTest::newRow("module without a short name")
        << QStringList{"Nameless ||| go nameless 1 1 1 0 bttNormal", rst} << true
        << QStringList{"RST"} << tenSlots({rst}) << QStringList{"12 Nameless"};
    QTest::newRow("translate tab moves with its items")
        << QStringList{"", "", "",
                       "Synodal Translation ||| go rststrong 1 1 1 0 bttTranslate "
                       "$$$ KJV $$$ MHC"}
        << true << QStringList{"RST"}
        << tenSlots({"Synodal Translation ||| go rststrong 1 1 1 0 bttTranslate $$$ KJV $$$ MHC"})
        << QStringList();
    // The name leads to index 1 and the caption KJV. The path word is not corrected: oldkjv is
    // saved again as it was.
    QTest::newRow("bound by name although the path word changed")
        << QStringList{"", "", "King James ||| go oldkjv 1 1 1 0 bttNormal"} << true
        << QStringList{"KJV"} << tenSlots({"King James ||| go oldkjv 1 1 1 0 bttNormal"})
        << QStringList();
    // Unreadable, so it is no tab: moving it along the strip would read back
    // "go  1 1 1 0", which is no command either.
    QTest::newRow("tab without a path word dropped")
        << QStringList{"", "King James ||| go", kjv} << true << QStringList{"KJV"}
        << tenSlots({kjv}) << QStringList();
    QTest::newRow("ten tabs") << QStringList{rst, kjv, rst, kjv, rst, kjv, rst, kjv, rst, kjv}
                              << true << QStringList{"RST", "KJV", "RST", "KJV", "RST",
                                                     "KJV", "RST", "KJV", "RST", "KJV"}
                              << QStringList{rst, kjv, rst, kjv, rst, kjv, rst, kjv, rst, kjv}
                              << QStringList();
    QTest::newRow("nothing saved")
        << QStringList() << true << QStringList() << tenSlots({}) << QStringList();
    // With no modules there is one error, code 22 with an empty detail, instead of one for each
    // tab, and the table ends up empty.
    QTest::newRow("no modules") << QStringList{rst, kjv} << false << QStringList() << tenSlots({})
                                << QStringList{"22 "};
}

void TabInfoTest::buildStrip() {
    QFETCH(QStringList, saved);
    QFETCH(bool, modules);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, slotStrings);
    QFETCH(QStringList, errors);

    // At start-up the tabs are read before module discovery fills the lists.
    StringList entries;
    StringList shortNames;
    TTabTable tabs(&entries, &shortNames);
    // No log is passed, so a tab that cannot be read leaves no trace in the errors compared below;
    // those come from the strip alone.
    tabs.LoadSaved(Saved(saved), {}, nullptr, "Line");
    if (modules) {
        // The lists are filled in place, since the table holds pointers to these two objects.
        entries = kEntries;
        shortNames = kShortNames;
    }
    // The tabs were read against empty lists and so have index -1. Rebind() has to run after the
    // lists are filled and before BuildStrip(), which needs the short names of bound tabs.
    tabs.Rebind();
    const TTabStrip strip = tabs.BuildStrip();

    QCOMPARE(Q(strip.Captions), captions);
    QStringList savedSlots;
    for (int i = 0; i < TTabTable::SlotCount; ++i)
        savedSlots << (tabs[i].IsEmpty() ? QString() : Q(tabs[i].SaveToString()));
    QCOMPARE(savedSlots, slotStrings);
    QStringList reported;
    for (const auto& [code, detail] : strip.Errors)
        reported << QString("%1 %2").arg(code).arg(Q(detail));
    QCOMPARE(reported, errors);
    // Caption i and slot i must be the same tab, so that a position on the strip can be used as a
    // slot number.
    for (int i = 0; i < captions.size(); ++i)
        QCOMPARE(Q(tabs[i].GetShortName()), captions[i]);
}

void TabInfoTest::chooseCurrentTab_data() {
    QTest::addColumn<QString>("third"); // command of the third tab
    QTest::addColumn<int>("currentTab");
    QTest::addColumn<QString>("lastAddress");
    QTest::addColumn<int>("expected");
    // The third command has no state word while the last address has one. They can still be equal,
    // because the written form of a tab's command includes the state word.
    const QString third = "go kjv 3 1 1 0";
    const QString second = "go kjv 2 1 1 0 bttNormal";
    // The order of choice is the current tab if it holds the last address, else the first tab that
    // does, else tab 0.
    QTest::newRow("current tab has the last address") << third << 1 << second << 1;
    QTest::newRow("last address in another tab") << third << 0 << second << 1;
    QTest::newRow("LastTab beyond the tabs, address found") << third << 7 << second << 1;
    QTest::newRow("LastTab beyond the tabs, address unknown")
        << third << 7 << "go kjv 9 9 9 9 bttNormal" << 0;
    // Slot 3 holds this address but lies beyond the three tabs, so it is not found. The result is
    // 0, although the current tab 1 is a valid one.
    QTest::newRow("address only beyond the tabs") << third << 1 << "go kjv 4 1 1 0 bttNormal" << 0;
    QTest::newRow("negative LastTab") << third << -1 << "go kjv 3 1 1 0 bttNormal" << 2;
    // Tabs 1 and 2 hold the same command. The current tab 2 wins over the earlier match; in the
    // next row the current tab holds another one, and the first match is taken.
    QTest::newRow("current tab holds the address too") << "go kjv 2 1 1 0" << 2 << second << 2;
    QTest::newRow("same command twice: the first") << "go kjv 2 1 1 0" << 0 << second << 1;
}

void TabInfoTest::chooseCurrentTab() {
    QFETCH(QString, third);
    QFETCH(int, currentTab);
    QFETCH(QString, lastAddress);
    QFETCH(int, expected);
    TTabTable tabs(&kEntries, &kShortNames);
    tabs[0].SetCommand("go kjv 1 1 1 0");
    tabs[1].SetCommand("go kjv 2 1 1 0");
    tabs[2].SetCommand(S(third));
    tabs[3].SetCommand("go kjv 4 1 1 0"); // beyond the three tabs on the strip
    QCOMPARE(tabs.ChooseCurrentTab(currentTab, S(lastAddress), 3), expected);
}

void TabInfoTest::removeTab_data() {
    QTest::addColumn<int>("tabCount");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("books"); // Book of the first tabCount slots afterwards, "-" empty
    QTest::newRow("first of four") << 4 << 0 << "2 3 4 -";
    QTest::newRow("middle of four") << 4 << 1 << "1 3 4 -";
    QTest::newRow("last of four") << 4 << 3 << "1 2 3 -";
    // Removing the last remaining tab does nothing, so a strip with one tab keeps it.
    QTest::newRow("only tab stays") << 1 << 0 << "1";
    // With two tabs the valid indexes are 0 and 1; index 2 changes nothing.
    QTest::newRow("index beyond the tabs") << 2 << 2 << "1 2";
}

void TabInfoTest::removeTab() {
    QFETCH(int, tabCount);
    QFETCH(int, index);
    QFETCH(QString, books);
    TTabTable tabs(&kEntries, &kShortNames);
    // arg() replaces both %1 marks at once, so tab 0 gets book 1 and item T1, tab 1 gets book 2
    // and T2. Book and item can then be checked against each other after the move.
    for (int i = 0; i < tabCount; ++i)
        tabs[i].SetCommand(S(QString("go kjv %1 1 1 0 bttTranslate $$$ T%1").arg(i + 1)));
    tabs.RemoveTab(index, tabCount);
    QStringList result;
    for (int i = 0; i < tabCount; ++i) {
        if (tabs[i].IsEmpty()) {
            result << "-";
            continue;
        }
        result << QString::number(tabs[i].Book());
        // The translation items travel with their tab.
        QCOMPARE(Q(tabs[i].Translations()), QStringList{QString("T%1").arg(tabs[i].Book())});
    }
    QCOMPARE(result.join(' '), books);
    // The slot freed at the end must lose its items too. Otherwise they would reappear when a
    // later "go" without a state word leaves the old state alone.
    if (tabCount > 1 && index < tabCount)
        QVERIFY(tabs[tabCount - 1].Translations().empty());
}

// No widget is created here, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TabInfoTest)
#include "tab_info_test.moc"

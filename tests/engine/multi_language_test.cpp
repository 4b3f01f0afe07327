/*
 * Checks a text of "key = value" lines: looking keys up, falling back to another text, reading by
 * section, changing values, loading, saving and splitting lists. Most tests fill the lines
 * directly and then compare both the value and LastLine, the 1-based number of the line where the
 * last lookup found its key, or -1 when the text itself had none. That number is state shared
 * between calls, so it has to be read right after the lookup it belongs to.
 */
#include "i18n/language_files.h"
#include "i18n/multi_language.h"
#include "test_support.h"
#include "text/errors.h"
#include "text/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Fills the text through the reference that Lines() returns, so no file is involved and no file
// name is set.
TMultiLanguage WithLines(StringList lines) {
    TMultiLanguage ml;
    ml.Lines() = std::move(lines);
    return ml;
}

} // namespace

TEST(MultiLanguage, LookupFindsTheFirstKeyAndJoinsContinuationLines) {
    TMultiLanguage ml = WithLines({
        "; language file",  // 1
        "Title = A",        // 2
        "   = B",           // 3
        "=C",               // 4
        "Empty=",           // 5
        "X = first",        // 6
        "X = second",       // 7
        "Sum = y = z",      // 8
        " Padded = Value ", // 9
        "Long = one",       // 10
        "= two",            // 11
        "= three",          // 12
    });
    struct Case {
        const char* key;
        const char* value;
        int line;
    };
    const Case cases[] = {
        {"Title", "A B", 2}, {"Empty", "", 5},       {"X", "first", 6},
        {"Sum", "y = z", 8}, {"Padded", "Value", 9}, {"Long", "one two three", 10},
        {"title", "", -1},   {"Missing", "", -1},
    };
    for (const auto& c : cases) {
        // Translate answers an unknown key with the key itself, whereas ReadValue answers with the
        // default it is given.
        const std::string notFound = c.line < 0 ? c.key : "";
        EXPECT_EQ(ml.Translate(c.key), c.line < 0 ? notFound : c.value) << c.key;
        EXPECT_EQ(ml.LastLine(), c.line) << c.key;
        EXPECT_EQ(ml.ReadValue(c.key, "dflt"), c.line < 0 ? "dflt" : c.value) << c.key;
        EXPECT_EQ(ml.LastLine(), c.line) << c.key;
    }
}

TEST(MultiLanguage, LookupInAnEmptyText) {
    TMultiLanguage ml;
    EXPECT_EQ(ml.LastLine(), -1);
    EXPECT_EQ(ml.Translate("Caption"), "Caption");
    EXPECT_EQ(ml.ReadValue("Caption", ""), "");
    EXPECT_EQ(ml.LastLine(), -1);
}

// A key the text lacks takes the fallback's value; LastLine tells the text's
// own lines from the fallback's, so that missing keys are still found.
TEST(MultiLanguage, MissingKeysTakeTheFallback) {
    TMultiLanguage english;
    english.Lines() = {"Both = English both", "OnlyEnglish = English only", "= and more"};
    TMultiLanguage language;
    language.Lines() = {"Both = eigen", "Own = eigen allein"};
    // The fallback is handed over by address; english is declared before language and so outlives
    // it.
    language.SetFallback(&english);

    const struct {
        const char* Key;
        const char* Translated;
        const char* Read; // ReadValue with the default "default"
        int LastLine;
    } cases[] = {
        {"Both", "eigen", "eigen", 1},
        {"Own", "eigen allein", "eigen allein", 2},
        {"OnlyEnglish", "English only and more", "English only and more", -1},
        {"Nowhere", "Nowhere", "default", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(language.Translate(c.Key), c.Translated) << c.Key;
        EXPECT_EQ(language.LastLine(), c.LastLine) << c.Key;
        EXPECT_EQ(language.ReadValue(c.Key, "default"), c.Read) << c.Key;
    }
    // OnlyEnglish counts as missing although Translate has an answer for it, because that answer
    // comes from the fallback and not from the text's own lines.
    EXPECT_EQ(MissingKeys(language, {"Both", "OnlyEnglish", "Nowhere"}),
              (StringList{"OnlyEnglish", "Nowhere"}));
}

// The built-in English answers every key a language file is checked for.
TEST(MultiLanguage, BuiltInEnglishHoldsTheFixedAndTheFormKeys) {
    // With no lines of its own, this text can get a translation only from the fallback.
    TMultiLanguage empty;
    empty.SetFallback(&BuiltInEnglish());
    EXPECT_EQ(empty.Translate("SoundNotFound"), "There is no recording of this chapter");
    EXPECT_EQ(empty.Translate("CopyOptions.OKButton.Caption"), "OK");
    // An unknown key comes back unchanged, so a result that differs from the key shows that the
    // English text holds it. A built-in value spelled like its key would fail here.
    for (const StringList* keys : {&FixedLanguageKeys(), &FormLanguageKeys()})
        for (const std::string& key : *keys)
            EXPECT_NE(empty.Translate(key), key);
    // Keeps the loop above from passing just because the list of form keys is empty or cut short.
    EXPECT_GT(FormLanguageKeys().size(), 200u);
    EXPECT_FALSE(IsOptionalLanguageKey("MainForm.miFile.Caption"));
    EXPECT_TRUE(IsOptionalLanguageKey("MainForm.mi1.Hint"));
    EXPECT_TRUE(IsOptionalLanguageKey("MainForm.miHot3.Caption"));
}

TEST(MultiLanguage, SetValueRewritesTheFirstLineOnlyOrAppends) {
    TMultiLanguage ml = WithLines({"X = old", "= more", "X = second", "Y=1"});
    // True means that an existing line was rewritten, false that a line was appended. The
    // continuation "= more" is left in place, so X then reads "new more".
    EXPECT_TRUE(ml.SetValue("X", "new"));
    EXPECT_FALSE(ml.SetValue("Z", "added"));
    EXPECT_FALSE(ml.SetValue("x", "lower"));
    EXPECT_EQ(ml.Lines(),
              (StringList{"X = new", "= more", "X = second", "Y=1", "Z = added", "x = lower"}));
    EXPECT_EQ(ml.Translate("X"), "new more");
    EXPECT_TRUE(ml.SetValue("Y", ""));
    // Index 3 counts from 0, unlike LastLine. "Y=1" is rewritten with spaces around the sign, even
    // for an empty value.
    EXPECT_EQ(ml.Lines()[3], "Y = ");
}

TEST(MultiLanguage, SectionValueIsLookedForOnlyInsideItsSection) {
    // The first Key belongs to no section, so no row expects its value. The line " [not a header]
    // = x" starts with a space and does not end Main, which is why Only is still found after it.
    const TMultiLanguage ml = WithLines({
        "Key = before any section",
        "[Other]",
        "Key = other",
        "  [Main]  ",
        "Name = main name",
        "= continued",
        " [not a header] = x",
        "Only = here",
        "[Next]",
        "Later = next",
        "[Last]",
    });
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Main", "Name", "main name continued"},
        {"Main", "Only", "here"},
        {"Main", "Later", "dflt"}, // stops at [Next]
        {"Main", "Key", "dflt"},
        {"Other", "Key", "other"},
        // Headers are found trimmed, but only a line starting with '[' ends a section.
        {"Other", "Name", "main name continued"},
        {"Next", "Later", "next"},
        {"Last", "Key", "dflt"},
        {"Missing", "Key", "dflt"},
        {"main", "Name", "dflt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ml.ReadSectionValue(c.section, c.key, "dflt"), c.value)
            << c.section << "/" << c.key;
}

TEST(MultiLanguage, SectionLookupLeavesLastLineAlone) {
    TMultiLanguage ml = WithLines({"[S]", "A = 1", "B = 2"});
    ml.Translate("B");
    EXPECT_EQ(ml.ReadSectionValue("S", "A", ""), "1");
    EXPECT_EQ(ml.LastLine(), 3);
}

TEST(MultiLanguage, LoadSaveAndReloadKeepTheLines) {
    TempDir dir;
    // The text mixes three line ends: \r\n, \n and a final \r. It is written as Lang.lng but
    // loaded as lang.LNG, so the file has to be found whatever the case of its name.
    const std::string path =
        dir.Write("Lang.lng", "Caption = Lectorix\r\n" + Cp1251("Поиск = Искать") + "\nEnd=\r");
    TMultiLanguage ml;
    ml.LoadIniFile(dir.Path() + "lang.LNG");
    EXPECT_EQ(ml.FileName(), dir.Path() + "lang.LNG");
    EXPECT_EQ(ml.Lines(), (StringList{"Caption = Lectorix", Cp1251("Поиск = Искать"), "End="}));
    EXPECT_EQ(ml.Translate(Cp1251("Поиск")), Cp1251("Искать"));

    ml.SetValue("Caption", "Other");
    ASSERT_TRUE(ml.Save());
    std::string bytes;
    // Reads the file under its original spelling: Save must have written to it, not to a second
    // file named lang.LNG. Every line now ends in \r\n, and the Cp1251 bytes are unchanged.
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, CrLf({"Caption = Other", Cp1251("Поиск = Искать"), "End="}));

    TMultiLanguage again;
    again.LoadIniFile(path);
    EXPECT_EQ(again.Lines(), ml.Lines());
}

TEST(MultiLanguage, MissingFileKeepsTheLinesButTakesTheName) {
    TempDir dir;
    TMultiLanguage ml = WithLines({"A = 1"});
    ml.LoadIniFile(dir.Path() + "new.ini");
    EXPECT_EQ(ml.FileName(), dir.Path() + "new.ini");
    EXPECT_EQ(ml.Lines(), StringList{"A = 1"});

    // Saving then creates the file under the new name.
    ASSERT_TRUE(ml.Save());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.Path() + "new.ini", bytes));
    EXPECT_EQ(bytes, "A = 1\r\n");

    // Loading from a folder that does not exist does not throw; the failure shows only when Save
    // returns false.
    TMultiLanguage nowhere = WithLines({"A = 1"});
    nowhere.LoadIniFile(dir.Path() + "no/such/folder.ini");
    EXPECT_FALSE(nowhere.Save());
}

TEST(MultiLanguage, UnreadableFileEmptiesTheLinesAndThrows) {
    // A file that exists and cannot be read by any user, root included: the
    // process's memory file fails at offset 0, where nothing is mapped.
    const std::string path = "/proc/self/mem";
    // Starts with a line so that the emptying can be seen after the exception.
    TMultiLanguage ml = WithLines({"B = 2"});
    try {
        ml.LoadIniFile(path);
        ADD_FAILURE() << "no exception";
    } catch (const EGeneralError& e) {
        EXPECT_EQ(std::string(e.what()), "TMultiLanguage.LoadIniFile: Error loading file " + path);
    }
    EXPECT_TRUE(ml.Lines().empty());
}

TEST(MultiLanguage, SplitItemsTrimsPiecesAndDropsOnlyAnEmptyTail) {
    struct Case {
        const char* separator;
        const char* text;
        StringList items;
    };
    // Only the last piece is dropped when it is empty after trimming: "," splits into two empty
    // pieces and keeps the first, while "a,,b" keeps its middle one. The separator is matched as a
    // whole, so with "::" the single colon in "b:c" stays.
    const Case cases[] = {
        {",", "a, b ,c", {"a", "b", "c"}},
        {",", "a,,b", {"a", "", "b"}},
        {",", "a, b,", {"a", "b"}},
        {",", "a, b,  ", {"a", "b"}},
        {",", ",a", {"", "a"}},
        {",", ",", {""}},
        {",", "", {}},
        {",", "   ", {}},
        {",", " single item ", {"single item"}},
        {"|", "one, two | three", {"one, two", "three"}},
        {"::", "a::b:c:: ", {"a", "b:c"}},
    };
    for (const auto& c : cases) {
        TMultiLanguage ml;
        ml.SetSeparator(c.separator);
        EXPECT_EQ(ml.SplitItems(c.text), c.items) << "'" << c.text << "' at " << c.separator;
    }
    EXPECT_EQ(TMultiLanguage().Separator(), ",");
}

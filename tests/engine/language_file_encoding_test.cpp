// Language files in Windows-1251 and in UTF-8 with a byte-order mark: how
// each is read, what a damaged UTF-8 file keeps, and which files can serve.

#include "i18n/language_files.h"
#include "i18n/locale_language.h"
#include "i18n/multi_language.h"
#include "test_support.h"
#include "text/files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// The UTF-8 text the window shows for `key`.
std::string Shown(TMultiLanguage& language, const std::string& key) {
    return LanguageTextToUtf8(language.Translate(key));
}

} // namespace

// A file with the mark is read as UTF-8, whatever script it holds: letters the
// system code page has become its bytes, the others references that come back
// as their letters; an '&' of the text stays an '&', also before "#65;".
TEST(LanguageFileEncoding, AFileWithTheMarkIsReadAsUtf8) {
    TempDir dir;
    const std::string path =
        dir.Write("es.lng", kBom + "MainForm.miFile.Caption = &Archivo\r\n"
                                   "Verse = Versículo ñ ¿Qué? «Dios» Θεός 🙂\r\n"
                                   "Cyrillic = Выбор\r\n"
                                   "Literal = a &#65; b &amp; c\r\n"
                                   "Long = primera\r\n= segunda\r\n");
    TMultiLanguage language;
    EXPECT_EQ(LoadLanguageFile(language, path), StringList{});
    EXPECT_EQ(language.Translate("MainForm.miFile.Caption"), "&Archivo"); // the mark is gone
    EXPECT_EQ(Shown(language, "Verse"), "Versículo ñ ¿Qué? «Dios» Θεός 🙂");
    EXPECT_EQ(language.Translate("Cyrillic"), "\xC2\xfb\xe1\xee\xf0"); // in Windows-1251
    EXPECT_EQ(Shown(language, "Literal"), "a &#65; b &amp; c");
    EXPECT_EQ(Shown(language, "Long"), "primera segunda");
    EXPECT_EQ(LanguageFileProblem(path), "");
}

// A Windows-1251 file keeps its bytes: the lines are those of the file.
TEST(LanguageFileEncoding, AWindows1251FileKeepsItsBytes) {
    TempDir dir;
    const std::string bytes =
        "Choice = \xC2\xfb\xe1\xee\xf0 \xAB\xE9\xBB\r\nSign = &#1047; \xA9\r\n";
    const std::string path = dir.Write("ru.lng", bytes);
    TMultiLanguage language;
    EXPECT_EQ(LoadLanguageFile(language, path), StringList{});
    StringList lines;
    ASSERT_TRUE(ReadLines(path, lines));
    EXPECT_EQ(language.Lines(), lines);
    EXPECT_EQ(Shown(language, "Choice"), "Выбор «й»");
    EXPECT_EQ(LanguageFileProblem(path), "");
}

// Bytes that are not UTF-8 show as U+FFFD, one each, with a line that names
// the file and the line; every other text of the file is there as written.
TEST(LanguageFileEncoding, BadUtf8BecomesTheReplacementCharacter) {
    struct Case {
        const char* what;
        std::string before, bad, after;
        size_t count; // the bytes of `bad` that start no character
    };
    const Case cases[] = {
        {"an overlong slash", "a", "\xC0\xAF", "b", 2},
        {"a lone surrogate", "x", "\xED\xA0\x80", "y", 3},
        {"beyond U+10FFFF", "", "\xF4\x90\x80\x80", "!", 4},
        {"a cut sequence at the end", "caf", "\xC3", "", 1},
        {"a cut sequence inside", "", "\xE2\x82", " euro", 2},
        {"a stray continuation byte", "", "\x80", "ok é", 1},
        {"Windows-1251 in a UTF-8 file", "", "\xC2\xfb\xe1\xee\xf0", "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path =
            dir.Write("bad.lng", kBom + "First = Versículo\r\nBad = " + c.before + c.bad + c.after +
                                     "\r\nLast = ñ\r\n");
        TMultiLanguage language;
        const StringList problems = LoadLanguageFile(language, path);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0], path + ": line 2: " + std::to_string(c.count) +
                                   (c.count == 1 ? " byte that is" : " bytes that are") +
                                   " not UTF-8, shown as U+FFFD");
        std::string replaced;
        for (size_t i = 0; i < c.count; ++i)
            replaced += "\uFFFD";
        EXPECT_EQ(Shown(language, "Bad"), c.before + replaced + c.after);
        EXPECT_EQ(Shown(language, "First"), "Versículo");
        EXPECT_EQ(Shown(language, "Last"), "ñ");
        EXPECT_EQ(LanguageFileProblem(path), "");
    }
}

// A mark that starts a later line (two files put together) is left out with a
// line, so that the key after it is still found; in either encoding.
TEST(LanguageFileEncoding, AMarkInTheMiddleIsLeftOut) {
    for (const std::string& first : {kBom + "A = año", std::string("A = \xE0\xE1")}) {
        SCOPED_TRACE(first);
        TempDir dir;
        const std::string path = dir.Write("two.lng", first + "\r\n" + kBom +
                                                          "B = b\r\nC = c \xEF\xBB\xBF"
                                                          "d\r\n");
        TMultiLanguage language;
        EXPECT_EQ(LoadLanguageFile(language, path),
                  StringList{path + ": line 2: a byte-order mark in the middle of the file, "
                                    "left out"});
        EXPECT_EQ(language.Translate("B"), "b");
        EXPECT_EQ(language.LastLine(), 2);
        EXPECT_EQ(language.Translate("A").empty(), false);
    }
}

// UTF-8 without the mark is refused, with a reason that says how to write it;
// the mark alone does not make a file of texts.
TEST(LanguageFileEncoding, WhichFilesCanServe) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* key; // LanguageFileProblemKey; "" when the file can serve
    };
    const Case cases[] = {
        {"marked.lng", kBom + "StartSearch = Buscar ahora\r\n", ""},
        {"marked-ascii.lng", kBom + "StartSearch = Go\r\n", ""},
        {"unmarked.lng", "StartSearch = Búsqueda\r\n", "LanguageFileInUtf8"},
        {"mark-only.lng", kBom, "LanguageFileEmpty"},
        {"mark-no-values.lng", kBom + "just words\r\n", "LanguageFileEmpty"},
        {"cp1251.lng", "StartSearch = \xCD\xE0\xE9\xF2\xE8\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write(c.name, c.bytes);
        EXPECT_EQ(LanguageFileProblemKey(path), c.key);
        EXPECT_EQ(LanguageFileProblem(path).empty(), *c.key == '\0');
    }
    EXPECT_NE(LanguageFileProblem(dir.Path() + "unmarked.lng").find("byte-order mark"),
              std::string::npos);
}

// The bundled Spanish file is offered with its code, and a Spanish locale
// chooses it at a first start, as a Russian one chooses Russian.
TEST(LanguageFileEncoding, ASpanishLocaleChoosesTheBundledSpanishFile) {
    const std::vector<TLanguageFile> files = LanguageFilesOf(LECTORIX_SOURCE_DIR "/library/");
    bool listed = false;
    for (const TLanguageFile& file : files)
        listed = listed || (file.Name == "Spanish" && file.Code == "es");
    EXPECT_TRUE(listed);
    struct Case {
        TLocaleEnvironment environment;
        const char* expected;
    };
    const Case cases[] = {
        {{"", "", "", "es_ES.UTF-8"}, "Spanish"},      {{"", "", "", "es_MX.UTF-8"}, "Spanish"},
        {{"", "", "es_AR", "en_US.UTF-8"}, "Spanish"}, {{"", "", "", "ru_RU.UTF-8"}, "Russian"},
        {{"", "", "", "de_DE.UTF-8"}, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.LcMessages + "|" + c.environment.Lang);
        EXPECT_EQ(LanguageForLocale(c.environment, files), c.expected);
    }
}

/*
 * Checks how the language file for a first start is chosen from the locale variables.
 * LocaleLanguages turns the four variables into a list of lower-case codes in order of preference,
 * LanguageFilesOf lists the usable files of a folder with their codes, and LanguageForLocale
 * brings the two together and returns a file name. When nothing matches, the answer is "English",
 * even if no such file is listed.
 */
#include "i18n/locale_language.h"

#include "test_support.h"

#include <gtest/gtest.h>

TEST(LocaleLanguage, LocaleLanguagesAsGettextReadsThem) {
    struct Case {
        TLocaleEnvironment environment; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        StringList expected;
    };
    // The first variable set among LC_ALL, LC_MESSAGES and LANG gives the locale, without its part
    // after '.' or '@'. The codes of LANGUAGE go before it, and empty entries and "C" are dropped:
    // "ru::C" with en_US gives ru, en_us.
    const std::vector<Case> cases = {
        {{"", "", "", ""}, {}},
        {{"", "", "", "ru_RU.UTF-8"}, {"ru_ru"}},
        {{"", "", "", "en_US.UTF-8"}, {"en_us"}},
        {{"", "", "de_DE@euro", "ru_RU.UTF-8"}, {"de_de"}},
        {{"", "fr_FR.UTF-8", "de_DE", "ru_RU.UTF-8"}, {"fr_fr"}},
        {{"uk:ru_RU", "", "", "en_GB.UTF-8"}, {"uk", "ru_ru", "en_gb"}},
        {{"ru::C", "", "", "en_US"}, {"ru", "en_us"}},
        // Under the C locale LANGUAGE is not looked at, as gettext does.
        {{"ru", "", "", "C.UTF-8"}, {}},
        {{"ru", "POSIX", "", "ru_RU.UTF-8"}, {}},
        {{"ru", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.Language + "|" + c.environment.LcAll + "|" +
                     c.environment.LcMessages + "|" + c.environment.Lang);
        EXPECT_EQ(LocaleLanguages(c.environment), c.expected);
    }
}

TEST(LocaleLanguage, FileForTheLocale) {
    const std::vector<TLanguageFile> bundled = {{"English", "en"}, {"Russian", "ru"}};
    // The full code goes before the bare language: pt_BR takes "Brazilian", while pt_PT has no
    // file of its own and falls back to "pt". The blanks around " ru " must not prevent a match.
    const std::vector<TLanguageFile> more = {
        {"Brazilian", "pt_BR"}, {"English", "en"}, {"Portuguese", "pt"}, {"Russian", " ru "}};
    struct Case {
        TLocaleEnvironment environment;
        // A pointer to one of the two lists above, so that the rows share them without copying.
        const std::vector<TLanguageFile>* files;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{"", "", "", "ru_RU.UTF-8"}, &bundled, "Russian"},
        {{"", "", "", "ru_UA.UTF-8"}, &bundled, "Russian"},
        {{"", "", "", "en_US.UTF-8"}, &bundled, "English"},
        {{"", "", "", "de_DE.UTF-8"}, &bundled, "English"}, // no German file
        {{"", "", "", ""}, &bundled, "English"},
        {{"", "", "", "C"}, &bundled, "English"},
        {{"", "en_US.UTF-8", "", "ru_RU.UTF-8"}, &bundled, "English"},
        {{"de:ru", "", "", "en_US.UTF-8"}, &bundled, "Russian"}, // the first with a file
        {{"", "", "", "pt_BR.UTF-8"}, &more, "Brazilian"},
        {{"", "", "", "pt_PT.UTF-8"}, &more, "Portuguese"},
        {{"", "", "", "ru_RU"}, &more, "Russian"}, // the code as the file writes it
        {{"", "", "", "fr_FR"}, &more, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.Language + "|" + c.environment.LcAll + "|" + c.environment.Lang);
        EXPECT_EQ(LanguageForLocale(c.environment, *c.files), c.expected);
    }
    // Without an English file: the texts built into the program.
    EXPECT_EQ(LanguageForLocale({"", "", "", "de_DE"}, {{"Russian", "ru"}}), "English");
    // A file without a code is not matched by its name: "Russian" with an empty code is passed
    // over even for a Russian locale.
    EXPECT_EQ(LanguageForLocale({"", "", "", "ru_RU"}, {{"Russian", ""}}), "English");
}

// Six files are written and three are listed. empty.lng holds no texts, utf8.lng is UTF-8 without
// the mark, and notes.txt has another extension. A file without a code, such as zz.lng, is still
// listed.
TEST(LocaleLanguage, LanguageFilesOfAFolder) {
    TempDir dir;
    dir.Write("russian.lng", "LanguageCode = ru\r\nStartSearch = x\r\n");
    dir.Write("English.lng", "StartSearch = Go\r\nLanguageCode = en\r\n");
    dir.Write("zz.lng", "StartSearch = Go\r\n"); // no code
    dir.Write("empty.lng", "");                  // cannot serve
    dir.Write("utf8.lng", "LanguageCode = fr\r\nStartSearch = \xC3\xA9t\xC3\xA9\r\n");
    dir.Write("notes.txt", "LanguageCode = de\r\n");
    const std::vector<TLanguageFile> files = LanguageFilesOf(dir.Path());
    ASSERT_EQ(files.size(), 3u);
    // The names come from the file names with a capital first letter, and the list is in name
    // order, though russian.lng was written first.
    EXPECT_EQ(files[0].Name, "English");
    EXPECT_EQ(files[0].Code, "en");
    EXPECT_EQ(files[1].Name, "Russian");
    EXPECT_EQ(files[1].Code, "ru");
    EXPECT_EQ(files[2].Name, "Zz");
    EXPECT_EQ(files[2].Code, "");
    // A folder that does not exist gives an empty list and no exception.
    EXPECT_TRUE(LanguageFilesOf(dir.Path() + "missing/").empty());
}

/*
 * Runs the tool's commands inside the test process, through RunCli with string streams for its two
 * outputs, and compares status, output and error text with what is expected. Many tests build a
 * Library, two small modules in a temporary folder that must outlive the calls reading it, and
 * pass its paths as arguments; the partial chapter tests read a module from the source tree
 * instead. In these tests status 0 means an answer, 1 bad data or a request that cannot be met,
 * and 2 wrong usage. One test starts the built program through a shell, so that a real process and
 * its exit status are covered too.
 */
#include "cli/cli.h"
#include "module/module_recode.h"
#include "test_support.h"
#include "version.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace {

// RunTool fills this by position, so the order of the fields must stay status, output, errors.
struct Result {
    int status;
    std::string out, err;
};

// The arguments start with the command, without a program name, so an empty list means that no
// command was given. Each call gets fresh streams: nothing of an earlier run is left in the
// result.
Result RunTool(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Two small modules made the way other translations are: one in Windows-1251,
// one in Windows-1252, with a Strong's text in the second.
struct Library {
    // Names are appended to Path() directly, so it has to end with a slash. The folder is declared
    // first because the constructor writes the modules into it.
    TempDir dir;
    std::string russian, latin;
    Library() {
        russian = dir.Path() + "RST";
        // PathName says 43_John.htm while the file is written as 43_john.htm, so reading this
        // module also proves that file names are found whatever their case.
        dir.Write(
            "RST/lectorix.ini",
            CrLf({"BibleName = " + Cp1251("Синодальный перевод"), "BibleShortName = RST",
                  "ChapterSign = <h4>", "VerseSign = <p>", "DesiredFontCharset = 204",
                  "BookQty = 1", "PathName = 43_John.htm", "FullName = " + Cp1251("От Иоанна"),
                  "ShortName = " + Cp1251("Ин. Ин Иоан"), "ChapterQty = 3"}));
        // The tests count on this shape: chapters 1 and 2 hold one verse each and chapter 3 holds
        // three, so 3:4 and 4:1 are the first places past the end.
        dir.Write("RST/43_john.htm",
                  CrLf({"<h2>" + Cp1251("От Иоанна") + "</h2>", "<h4>1</h4>",
                        "<p>1 " + Cp1251("В начале было Слово"), "<h4>2</h4>", "<p>1 x",
                        "<h4>3</h4>", "<p>1 " + Cp1251("Между фарисеями"),
                        "<p>2 " + Cp1251("Он пришел"), "<p>3 " + Cp1251("Иисус сказал ему")}));
        latin = dir.Path() + "lsg";
        // There is no BibleShortName here, and the search links name the module by its folder,
        // lsg. The short names Gen and Gn are what the tests type as references.
        dir.Write("lsg/lectorix.ini",
                  CrLf({"BibleName = Louis Segond", "ChapterSign = <h4>", "VerseSign = <p>",
                        "DesiredFontCharset = 0", "StrongNumbers = Y", "BookQty = 1",
                        "PathName = gen.htm", "FullName = Gen\xE8se", "ShortName = Gen. Gen Gn",
                        "ChapterQty = 1"}));
        // The a of "créa" is written \x61 because a hex escape takes in every hex digit after it:
        // \xE9a would be read as one number too large for a char. The numbers 7225 and 430 stand
        // bare after their words, and one verse also carries a tag and an entity for the plain
        // text output to resolve.
        dir.Write("lsg/gen.htm", CrLf({"Gen\xE8se", "<h4>1</h4>",
                                       "<p>1 Au commencement 7225, Dieu 430 cr\xE9\x61 <i>les</i> "
                                       "cieux &amp; la terre.",
                                       "<p>2 La terre \xE9tait informe"}));
    }
};

} // namespace

// References are typed in UTF-8 and matched against names stored in the module's 8-bit code page,
// in any case: "ин" finds "Ин" and "GEN" finds "Gen". What is printed is UTF-8 again.
TEST(Cli, ShowsReferencesInTheModulesOwnCodePage) {
    Library lib;
    // The heading joins two neighbouring verses with a comma, so 3:2-3 comes back as 3:2,3.
    Result r = RunTool({"show", lib.russian, "ин 3:2-3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "От Иоанна 3:2,3\n2 Он пришел\n3 Иисус сказал ему\n");

    // Without a verse the whole chapter is printed and the heading names no verses. Taking out a
    // Strong's number takes its leading space too, "commencement 7225," becoming "commencement,",
    // while tags vanish and &amp; becomes a plain ampersand.
    r = RunTool({"show", lib.latin, "GEN 1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Genèse 1\n1 Au commencement, Dieu créa les cieux & la terre.\n"
                     "2 La terre était informe\n");

    // Kept, the numbers follow the words' punctuation.
    r = RunTool({"show", lib.latin, "Gn 1:1", "--strong"});
    EXPECT_EQ(r.out, "Genèse 1:1\n1 Au commencement, 7225 Dieu 430 créa les cieux & la terre.\n");

    // Here book and chapter are given by number, both counted from 1, and no name is looked up.
    r = RunTool({"chapter", lib.russian, "1", "1"});
    EXPECT_EQ(r.out, "От Иоанна 1\n1 В начале было Слово\n");

    // After the module's own names, the English ones: the book at its place.
    for (const char* typed : {"Genesis 1:2", "GEN 1:2", "First Book of Moses 1:2", "Gn 1:2"}) {
        r = RunTool({"show", lib.latin, typed});
        // "First Book of Moses" is the one spelling here that is not known, so nothing may reach
        // standard output for it; the other three lead to the same verse.
        EXPECT_EQ(r.out, typed[0] == 'F' ? "" : "Genèse 1:2\n2 La terre était informe\n")
            << typed << r.err;
    }
    // A module of one book has no John at John's place.
    r = RunTool({"show", lib.russian, "JHN 3:2"});
    // The module does hold John, but as its first book and under Russian names. An English name is
    // turned into a place in the order of books, and this module ends before that place.
    EXPECT_EQ(r.err, "lectorix-cli: Синодальный перевод has no book John.\n");
}

TEST(Cli, SearchPrintsAResultPageAsTheSearchPageShowsIt) {
    Library lib;
    // The word is typed in lower case and still finds "Dieu"; the page shows the query as typed
    // and the hit as the text has it.
    Result r = RunTool({"search", lib.latin, "dieu", "--page", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The page is HTML, so &amp; stays an entity here, unlike in the output of show. The link is a
    // go command with book 1, chapter 1, verse 1 and 0 for no last verse.
    EXPECT_EQ(r.out, "<b>\"<font face=\"\">dieu</font>\"</b> (1) <p>\n"
                     "<font size=-1>1.</font> <a href=\"go lsg 1 1 1 0\">Gen.1:1</a> <font "
                     "face=\"\">Au commencement, <font color=#FF0000>Dieu</font> créa les cieux "
                     "&amp; la terre.</font><br>\n"
                     "<a name=\"endofsearchresults\"><p>1-1 <br><p>\n");

    // One result fills one page, so page 2 is an error with the number of results in it, not an
    // empty page.
    r = RunTool({"search", lib.latin, "dieu", "--page", "2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lectorix-cli: there is no page 2 of 1 results\n");
}

TEST(Cli, InfoListsDescriptorAndBooks) {
    Library lib;
    Result r = RunTool({"info", lib.russian});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("BibleName: Синодальный перевод\n"), std::string::npos);
    // A book's line holds its number, file, chapter count, full name and short names, parted by
    // tabs. The file name is the descriptor's spelling, 43_John.htm, not the one on disk.
    EXPECT_NE(r.out.find("1\t43_John.htm\t3\tОт Иоанна\tИн. Ин Иоан\n"), std::string::npos);
}

TEST(Cli, BadInputGetsOneLineAndStatusOne) {
    Library lib;
    // This makes a folder that exists but has no descriptor, which must be told apart from a
    // folder that does not exist.
    lib.dir.Write("empty/readme.txt", "");
    lib.dir.Write("broken/lectorix.ini", CrLf({"BookQty = lots"}));
    // The first line of the index is the dictionary's name, which the message about the missing
    // article "beta" repeats. The articles are in the .htm file with the same base name.
    lib.dir.Write("dict/words.idx", CrLf({"Words", "alpha", "0"}));
    lib.dir.Write("dict/words.htm", "<h4>alpha</h4>first letter");
    struct Case {
        std::vector<std::string> args;
        // A part of the expected error; the loop below checks the prefix and the single line for
        // every case.
        std::string message;
    } cases[] = {
        {{"show", lib.dir.Path() + "nowhere", "Jn 3:16"}, "no such module folder"},
        {{"show", lib.dir.Path() + "empty", "Jn 3:16"}, "no module descriptor"},
        {{"info", lib.dir.Path() + "broken"}, "'lots' is not a valid integer value"},
        {{"show", lib.russian, "Мф 5:1"}, "There is no book \"Мф\" in Синодальный перевод."},
        {{"show", lib.russian, "Ин"}, "\"Ин\" is not a reference"},
        {{"show", lib.russian, "Ин 4:1"}, "От Иоанна has no chapter 4 (its chapters are 1-3)."},
        {{"show", lib.russian, "Ин 3:4"}, "От Иоанна 3 has no verse 4 (its verses are 1-3)."},
        {{"show", lib.russian, "Ин 3:2-9"}, "has no verse 9"},
        {{"show", lib.russian, "Matthew 5:1"}, "Синодальный перевод has no book Matthew."},
        {{"show", lib.latin, "Jo 1:1"}, "\"Jo\" could be Joshua, Job, Joel, Jonah, John"},
        {{"show", lib.russian, "Ин 3:3-1"}, "reversed"},
        {{"chapter", lib.russian, "2", "1"}, "book 2 is outside the module (1-1)"},
        {{"chapter", lib.russian, "one", "1"}, "not a book number"},
        {{"article", lib.dir.Path() + "dict/words.idx", "beta"}, "no article for 'beta' in Words"},
        {{"article", lib.dir.Path() + "dict/none.idx", "alpha"}, "no such dictionary index"},
    };
    for (const auto& c : cases) {
        Result r = RunTool(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first line end must also be the last character. An empty error text would give npos
        // on both sides, but the message check above already fails for it.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err; // exactly one line
        // Searching backwards from position 0 can match at the very start alone, so this reads as
        // "begins with".
        EXPECT_EQ(r.err.rfind("lectorix-cli: ", 0), 0u) << r.err;
    }
    // The entry is found whatever the case of the word typed.
    Result ok = RunTool({"article", lib.dir.Path() + "dict/words.idx", "ALPHA"});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "<h4>alpha</h4>first letter\n"); // the heading stays: case differs
}

// The bundled language files are complete; a file without the keys looked up
// by name or without texts of the forms lists them, and one that is no
// language file at all is refused.
TEST(Cli, LanguageChecksAFileForTheFixedAndTheFormKeys) {
    for (const char* name : {"english.lng", "russian.lng", "spanish.lng"}) {
        Result r = RunTool({"language", std::string(LECTORIX_SOURCE_DIR) + "/library/" + name});
        EXPECT_EQ(r.status, 0) << name << r.out << r.err;
        EXPECT_EQ(r.err, "") << name;
    }
    TempDir dir;
    // Two keys are present and the rest are left out, so the list of missing keys must skip these
    // and name others.
    dir.Write("short.lng", CrLf({"Choice = " + Cp1251("Выбор"), "Line = Line"}));
    Result r = RunTool({"language", dir.Path() + "short.lng"});
    EXPECT_EQ(r.status, 1);
    // The missing keys go to standard output, one to a line. The line end in the searched text
    // makes sure that the whole key is matched and not the start of a longer one.
    EXPECT_NE(r.out.find("missing: FileNotFound\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("missing: Choice"), std::string::npos);
    // The texts of the forms' components are checked as well, optional ones not.
    EXPECT_NE(r.out.find("missing: MainForm.miFile.Caption\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing: FontDialog.CharsetCB.Items\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("missing: MainForm.mi1.Hint"), std::string::npos);
    EXPECT_NE(r.out.find(" form keys present\n"), std::string::npos) << r.out;
    // Giving one form key its text must take just that key off the list: miFile is gone and miEdit
    // is still missing.
    dir.Write("forms.lng", CrLf({"Choice = x", "MainForm.miFile.Caption = &File"}));
    r = RunTool({"language", dir.Path() + "forms.lng"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("missing: MainForm.miFile.Caption"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("missing: MainForm.miEdit.Caption\n"), std::string::npos) << r.out;

    // This file is UTF-8 without the mark at its start, and it is refused with an error that names
    // the encoding.
    dir.Write("utf8.lng", "Choice = Выбор\r\n");
    r = RunTool({"language", dir.Path() + "utf8.lng"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("UTF-8"), std::string::npos) << r.err;
    // A file marked UTF-8 is checked; its bytes that are not UTF-8 are told.
    dir.Write("marked.lng", "\xEF\xBB\xBF"
                            "Choice = Elecci\xC3\xB3n\r\nLine = l\xC3nea\r\n");
    // The literal above is split after the mark because the C of "Choice" is a hex digit and would
    // be taken into the escape \xBF.
    r = RunTool({"language", dir.Path() + "marked.lng"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("missing: Choice"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("missing: Line"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "lectorix-cli: " + dir.Path() +
                         "marked.lng: line 2: 1 byte that is not UTF-8, shown as U+FFFD\n");
    r = RunTool({"language", dir.Path() + "none.lng"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing or cannot be read"), std::string::npos) << r.err;
}

TEST(Cli, WrongUsagePrintsUsageWithStatusTwo) {
    // The cases are no command, an unknown one, too few arguments, none, too many, and an option
    // that the command does not take.
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate"},
                                               {"show", "x"},
                                               {"info"},
                                               {"info", "a", "b"},
                                               {"info", "x", "--strong"}}) {
        Result r = RunTool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("usage: lectorix-cli", 0), 0u);
    }
}

// Asked for, the usage and the version go to standard output with status 0;
// either one among other arguments is refused in one line.
TEST(Cli, HelpAndVersionAnswerAloneOnStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        Result r = RunTool({help});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out.rfind("usage: lectorix-cli", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
    Result r = RunTool({"--version"});
    EXPECT_EQ(r.status, 0);
    // The version joins the text as a neighbouring string literal, so LECTORIX_VERSION has to be a
    // quoted string.
    EXPECT_EQ(r.out, "lectorix-cli " LECTORIX_VERSION "\n");
    EXPECT_EQ(r.err, "");
    // The option is refused both in front of other arguments and after them, and with nothing on
    // standard output.
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"--version", "show"},
                                               {"show", "library/kjv", "Jn 3:16", "--version"},
                                               {"info", "--help"}}) {
        r = RunTool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("takes no other arguments"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST(Cli, TheBinaryReportsErrorsWithoutCrashing) {
    TempDir dir;
    // The pipe carries standard output alone, so the errors are sent there as well. The quotes
    // keep the shell from splitting the reference at its space.
    std::string command = std::string(LECTORIX_CLI) + " show " + dir.Path() + " 'Jn 3:16' 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 512> buffer{};
    std::string output;
    // A line longer than the buffer arrives in pieces that are joined again, so the buffer's size
    // does not limit the output.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    int status = pclose(pipe);
    // A process ended by a signal has no exit status and fails here, before the status is
    // compared.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output, "lectorix-cli: no module descriptor (lectorix.ini) in " + dir.Path() + "\n");
}

// A partial module (tests/data/partial: John 3 holds verses 16 and 17): search
// hits are named by the numbers the verses show.
TEST(Cli, SearchNamesAPartialChapterByTheNumbersItShows) {
    const std::string module = std::string(LECTORIX_SOURCE_DIR) + "/tests/data/partial";
    const Result r = RunTool({"search", module, "послал"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The hit is the second verse in the file, but it must be named 3:17 and not 3:2. The rest of
    // the verse and the count line are left open.
    EXPECT_TRUE(r.out.starts_with("Ин.3:17\tИбо не послал")) << r.out;
}

// The same module: a typed reference names the verses by the numbers they show.
TEST(Cli, ShowReadsTheVersesOfAPartialChapterByTheirNumbers) {
    const std::string module = std::string(LECTORIX_SOURCE_DIR) + "/tests/data/partial";
    const std::string v16 = "16 Ибо так возлюбил Бог мир";
    const std::string v17 = "17 Ибо не послал Бог";
    struct Case {
        std::string reference, heading;
        std::vector<std::string> verses;
    } cases[] = {
        {"Ин 3:17", "От Иоанна 3:17\n", {v17}},
        {"Ин 3:16", "От Иоанна 3:16\n", {v16}},
        {"Ин 3:16-17", "От Иоанна 3:16,17\n", {v16, v17}},
        {"Ин 3", "От Иоанна 3\n", {v16, v17}},
    };
    for (const Case& c : cases) {
        const Result r = RunTool({"show", module, c.reference});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with(c.heading)) << r.out;
        // This position walks through the output: it starts behind the heading, each verse must
        // begin where it stands, and it then moves past that line's end. Reaching the end of the
        // output proves that no further verse was printed. If a line end is missing, npos + 1 puts
        // it back to 0 and the last check fails.
        size_t at = c.heading.size();
        for (const std::string& verse : c.verses) {
            EXPECT_EQ(r.out.compare(at, verse.size(), verse), 0) << c.reference << "\n" << r.out;
            at = r.out.find('\n', at) + 1;
        }
        EXPECT_EQ(at, r.out.size()) << c.reference << "\n" << r.out;
    }
    // Verse 1 is refused although the chapter has a first verse, since the shown numbers count.
    // One end outside the chapter, as in 16-18, refuses the whole range.
    for (const char* missing : {"Ин 3:1", "Ин 3:16-18"}) {
        const Result r = RunTool({"show", module, missing});
        EXPECT_EQ(r.status, 1) << missing;
        EXPECT_NE(r.err.find("(its verses are 16-17)"), std::string::npos) << r.err;
    }
}

// The reading pane's page: the chapter laid into the page template in UTF-8,
// the one verse gone to marked (by its position: the partial chapter's 17 is
// its second verse), Strong's numbers as links only when asked for.
TEST(Cli, PagePrintsTheReadingPanesPage) {
    const std::string partial = std::string(LECTORIX_SOURCE_DIR) + "/tests/data/partial";
    // The anchor carries the verse's position, 2, while the link and its text carry the number
    // shown, 17.
    const std::string marked = "<a name=\"2\"><span style=\"background-color: #FFF2B3\">"
                               "<a href=\"verse 17\">17</a>";
    struct Case {
        std::string reference;
        bool marksSecond;
    } cases[] = {
        {"Ин 3:17", true},     {"Ин 3:16", false}, // the page starts there anyway
        {"Ин 3:16-17", false}, {"Ин 3", false},
    };
    for (const Case& c : cases) {
        const Result r = RunTool({"page", partial, c.reference});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.starts_with("<title>От Иоанна 3")) << r.out;
        // Verse 16 is on the page for every reference here, also for 3:17: the verses asked for
        // never shorten the chapter.
        EXPECT_NE(r.out.find("<a href=\"verse 16\">16</a> <font face=\"Times New Roman\">Ибо так"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find(marked) != std::string::npos, c.marksSecond) << c.reference;
        // Looking for the colour by itself makes sure that, where no mark is expected, no other
        // verse has one either.
        EXPECT_EQ(r.out.find("background-color") != std::string::npos, c.marksSecond);
        EXPECT_NE(r.out.find("#endofchapterNMFHJAHSTDGF123"), std::string::npos);
    }

    Library lib;
    const Result plain = RunTool({"page", lib.latin, "Gn 1"});
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_NE(plain.out.find("Au commencement, Dieu cr\xC3\xA9"), std::string::npos) << plain.out;
    const Result strong = RunTool({"page", lib.latin, "Gn 1", "--strong"});
    EXPECT_NE(strong.out.find("<a href=s7225>7225</a>"), std::string::npos) << strong.out;

    // A missing chapter, a missing verse and a text that is no reference: each must fail before
    // any part of the page is printed.
    for (const char* bad : {"Ин 4", "Ин 3:1", "nothing"}) {
        const Result r = RunTool({"page", partial, bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(RunTool({"page", partial}).status, 2);
}

// Accents ignored: "etait" and "crea" find "était" and "créa", in a module of
// one 8-bit code page and in the same module made UTF-8; the page marks the
// letters as they stand.
TEST(Cli, SearchIgnoresAccentsWhenAsked) {
    Library lib;
    const std::string utf8 = lib.dir.Path() + "lsg8";
    // The loop below reads the recoded copy, so the test stops here if it could not be made.
    ASSERT_TRUE(RecodeModuleToUtf8(lib.latin + "/lectorix.ini", utf8));
    for (const std::string& module : {lib.latin, utf8}) {
        Result r = RunTool({"search", module, "etait"});
        EXPECT_EQ(r.out, "0 verses found\n") << module;
        // With --any one of the words is enough: "créa" stands in verse 1 alone and "était" in
        // verse 2 alone, so two hits prove that both words matched. The capitals show that case is
        // ignored together with the accents.
        r = RunTool({"search", module, "ETAIT crea", "--any", "--ignore-accents"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "Gen.1:1\tAu commencement, Dieu créa les cieux & la terre.\n"
                         "Gen.1:2\tLa terre était informe\n2 verses found\n")
            << module;
        r = RunTool({"search", module, "etait", "--ignore-accents", "--page", "1"});
        EXPECT_NE(r.out.find("La terre <font color=#FF0000>était</font> informe"),
                  std::string::npos)
            << module << r.out;
    }
}

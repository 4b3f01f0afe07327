// The command-line tool on dictionaries and lexicons: word, dsearch, strong.
#include "cli/cli.h"
#include "reference/dict.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Result {
    int status;
    std::string out, err;
};

// The caller gives the whole command line, command and folder included; each run has streams of
// its own.
Result RunCliWith(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// The two literals are joined by the compiler, so LECTORIX_SOURCE_DIR has to be a string literal.
const std::string kLibrary = LECTORIX_SOURCE_DIR "/library";

// A program folder with two dictionaries and a Hebrew lexicon only.
struct Folder {
    TempDir dir;
    // Grace and grace differ only in case, so a lookup finds holders in both dictionaries. For
    // --dict, a is number 0 and b number 1. The Russian texts of b are stored in Windows-1251,
    // while arguments and output are UTF-8. There is no Greek lexicon, which the "no lexicon" case
    // relies on.
    Folder() {
        WriteDictionary(dir, "Dictionaries/a", "Bible Words",
                        {{"Grace", "<h4>Grace</h4>Unmerited <b>favour</b>"},
                         {"Law", "Given by Moses; see <a href=\"Jn 1:17\">Jn 1:17</a>"}});
        dir.Write("Dictionaries/a.rht", "More at the library\r\n");
        WriteDictionary(dir, "Dictionaries/b", Cp1251("Словарь"),
                        {{Cp1251("Благодать"), Cp1251("дар; grace")}, {"grace", "favour shown"}});
        WriteDictionary(dir, "Strongs/hebrew", "Hebrew", {{"00430", "God; plural of 0433"}});
    }
    std::string Path() const { return dir.Path(); }
};

} // namespace

TEST(CliDict, WordLocatesListsHoldersAndShowsTheFirstArticle) {
    Folder f;
    // GRAC is matched as the start of a headword in any case. Both dictionaries are listed, but
    // only the article of the first is printed, without its h4 heading and with the .rht text as a
    // last paragraph.
    Result r = RunCliWith({"word", f.Path(), "GRAC"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Grace\nin: Bible Words\nin: Словарь\nUnmerited <b>favour</b>\n"
                     "<p><font size=-1>More at the library</font>\n");
    // b has no .rht file, so nothing follows the article.
    r = RunCliWith({"word", f.Path(), "благ"});
    EXPECT_EQ(r.out, "Благодать\nin: Словарь\nдар; grace\n");

    r = RunCliWith({"word", kLibrary, "aaro"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the start is compared, as the rest depends on the library's text.
    EXPECT_EQ(r.out.rfind("AARON\nin: Nave's Topical Bible\n", 0), 0u) << r.out.substr(0, 80);
}

TEST(CliDict, DsearchListsMatchingArticlesWithTheSearchPageOptions) {
    Folder f;
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // With no options all words must stand in one article, as whole words and in any case: favour
    // is in Grace and moses in Law, so together they find nothing, while --any finds three
    // articles. In the --dict 1 row the entry grace is not listed, as its own text is just "favour
    // shown".
    const Case cases[] = {
        {{"favour"}, "Grace\tBible Words\ngrace\tСловарь\n2 articles found\n"},
        {{"FAVOUR", "--case"}, "0 articles found\n"},
        {{"favour moses", "--any"},
         "Grace\tBible Words\nLaw\tBible Words\ngrace\tСловарь\n3 articles found\n"},
        {{"favour moses"}, "0 articles found\n"},
        {{"fav"}, "0 articles found\n"},
        {{"fav", "--parts"}, "Grace\tBible Words\ngrace\tСловарь\n2 articles found\n"},
        {{"by moses", "--phrase"}, "Law\tBible Words\n1 articles found\n"},
        {{"moses by", "--phrase"}, "0 articles found\n"},
        {{"href"}, "0 articles found\n"}, // markup is not searched
        {{"grace", "--dict", "1"}, "Благодать\tСловарь\n1 articles found\n"},
        {{"дар"}, "Благодать\tСловарь\n1 articles found\n"},
        // The stress mark and the accent are left out: "fa\u0301vour" and "fávour" find
        // "favour" in both dictionaries, though Windows-1251 has neither mark.
        {{"fa\xCC\x81vour", "--ignore-accents"},
         "Grace\tBible Words\ngrace\tСловарь\n2 articles found\n"},
        {{"FÁVOUR", "--ignore-accents"}, "Grace\tBible Words\ngrace\tСловарь\n2 articles found\n"},
        {{"fávour"}, "0 articles found\n"},
        {{"да\xCC\x81р", "--ignore-accents"}, "Благодать\tСловарь\n1 articles found\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"dsearch", f.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = RunCliWith(args);
        EXPECT_EQ(r.status, 0) << c.args[0] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }

    // The headword is not part of its article: only Satan's article names Abaddon.
    const Result naves = RunCliWith({"dsearch", kLibrary, "Abaddon"});
    EXPECT_EQ(naves.status, 0);
    EXPECT_EQ(naves.out, "SATAN\tNave's Topical Bible\n1 articles found\n");
}

TEST(CliDict, StrongShowsTheArticleOfAHebrewOrGreekNumber) {
    // A leading zero selects the Hebrew lexicon: 0430 is the Hebrew number 430, and 430 the Greek
    // one. Links in the articles keep to this form, s0433 against s303.
    Result r = RunCliWith({"strong", kLibrary, "0430"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Plural of <a href=s0433>0433</a> ;"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<p><font size=-1>Strong's Hebrew Lexicon</font>\n"), std::string::npos);
    r = RunCliWith({"strong", kLibrary, "430"});
    EXPECT_NE(r.out.find("<a href=s303>303</a>"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Strong's Greek Lexicon"), std::string::npos);
    r = RunCliWith({"strong", kLibrary, "0"}); // number 0 is looked up in the Hebrew lexicon
    EXPECT_EQ(r.status, 1);
    // The typed 0 is printed as 00, with the zero of the Hebrew numbers in front.
    EXPECT_NE(r.err.find("no article for 00 in Strong's Hebrew Lexicon"), std::string::npos);
}

TEST(CliDict, BadInputGetsOneLineAndStatusOne) {
    Folder f;
    TempDir empty;
    // The rows stop at different stages: the folder, its dictionaries, the query, the number. A
    // query of blanks and punctuation counts as empty, and 430 fails because it asks for the Greek
    // lexicon, which Folder does not have.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"word", f.Path() + "nowhere", "x"}, "no such program folder"},
        {{"word", empty.Path(), "x"}, "no dictionaries in"},
        {{"word", f.Path(), "  "}, "empty word"},
        {{"dsearch", f.Path(), " ;?"}, "empty query"},
        {{"dsearch", f.Path(), "x", "--dict", "2"}, "no dictionary number 2 (0-1)"},
        {{"dsearch", f.Path(), "x", "--dict", "one"}, "no dictionary number one"},
        {{"strong", f.Path(), "4x"}, "not a Strong's number: '4x'"},
        {{"strong", f.Path(), "-5"}, "not a Strong's number"},
        {{"strong", f.Path(), "0999"}, "no article for 0999 in Hebrew"},
        {{"strong", f.Path(), "430"}, "no lexicon"},
    };
    for (const auto& c : cases) {
        const Result r = RunCliWith(c.args);
        EXPECT_EQ(r.status, 1) << c.args[0] << " " << c.args.back();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The first line end must be the last character, so there is exactly one line. For an
        // empty text both sides would be npos; the message check above is what rules that out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // Too few arguments, too many and an unknown option are wrong usage, status 2, even though the
    // folder is a good one.
    for (std::vector<std::string> args :
         std::vector<std::vector<std::string>>{{"word", f.Path()},
                                               {"strong", f.Path(), "1", "2"},
                                               {"dsearch", f.Path(), "x", "--all"},
                                               {"dsearch", f.Path()}}) {
        EXPECT_EQ(RunCliWith(args).status, 2) << args[0];
    }
}

TEST(CliDict, AWesternLexiconReadsInTheCodePageItDeclares) {
    TempDir dir;
    // Passed for the two Western dictionaries only; the Russian one is given none and is expected
    // to read as Windows-1251.
    const std::string declaration = CodePageDeclaration(1252);
    WriteDictionary(dir, "Strongs/hebrew", "Western Hebrew",
                    {{"00430", Cp1252("<h4>00430</h4><b>'elôhîym</b>; plural of 0433")}},
                    declaration);
    WriteDictionary(dir, "Dictionaries/west", "Western",
                    {{"ELOHIM", Cp1252("<b>'elôhîym</b>, the name of God")}}, declaration);
    // This text has no declaration of its own and is still expected with its ç, in the code page
    // of its dictionary.
    dir.Write("Dictionaries/west.rht", Cp1252("Lexique français\r\n"));
    WriteDictionary(dir, "Dictionaries/zrussian", Cp1251("Словарь"),
                    {{"ELOHIM", Cp1251("Элохим")}});

    Result r = RunCliWith({"strong", dir.Path(), "0430"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "<b>'elôhîym</b>; plural of <a href=s0433>0433</a> \n"
                     "<p><font size=-1>Western Hebrew</font>\n");

    r = RunCliWith({"word", dir.Path(), "elohim"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ELOHIM\nin: Western\nin: Словарь\n<b>'elôhîym</b>, the name of God\n"
                     "<p><font size=-1>Lexique français</font>\n");

    // The article command takes one dictionary by its .idx file and prints the article alone,
    // without the .rht paragraph.
    r = RunCliWith({"article", dir.Path() + "Dictionaries/west.idx", "elohim"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "<b>'elôhîym</b>, the name of God\n");

    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // In Windows-1252 ô is byte F4 and î byte EE; Windows-1251 has ф and о there. So elфhоym would
    // match the Western entry if its bytes were read in the wrong code page, and 0 articles shows
    // that they are not.
    const Case cases[] = {
        {{"elôhîym"}, "ELOHIM\tWestern\n1 articles found\n"},
        {{"ELÔHÎYM"}, "ELOHIM\tWestern\n1 articles found\n"},
        {{"Элохим"}, "ELOHIM\tСловарь\n1 articles found\n"},
        // As Windows-1251 reads those bytes: not in the Western dictionary.
        {{"elфhоym"}, "0 articles found\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"dsearch", dir.Path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        r = RunCliWith(args);
        EXPECT_EQ(r.status, 0) << c.args[0] << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
}

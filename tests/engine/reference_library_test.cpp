// The bundled commentaries, cross-references and translations read through the
// reference pages, and the command-line tool's commands on them.
#include "cli/cli.h"
#include "i18n/multi_language.h"
#include "module/bible.h"
#include "reference/commentary_page.h"
#include "reference/xref_page.h"
#include "test_support.h"
#include "text/links_parser.h"
#include "text/string_procs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

namespace {

// Checks the data shipped in the library folder together with the code that reads it, so a changed
// data file can fail a test here just as a changed parser can. The cross-reference tests walk the
// raw files entry by entry, then compare built pages with the lists in those files; the commentary
// tests check where a page opens and whether its links parse. The command tests go through RunTool
// and judge exit status, output and error text. The path ends in a slash because folder names are
// appended to it directly.
const std::string kLibrary = LECTORIX_SOURCE_DIR "/library/";

// The verse count of every chapter of a module, from its book files.
std::map<std::pair<int, int>, int> VerseCounts(const TBible& bible) {
    // Keys are book and chapter, both counted from 1. A chapter without verse lines gets no entry,
    // so a lookup must allow for a missing key.
    std::map<std::pair<int, int>, int> counts;
    for (int b = 1; b <= bible.BookQty; ++b) {
        StringList lines;
        ReadLines(bible.BookFilePath(b), lines);
        int chapter = 0;
        for (const std::string& line : lines) {
            // With position 0, rfind can match only at the start of the line, which makes this a
            // prefix test. With the signs <h4> and <p>, one <h4> line followed by two <p> lines
            // gives chapter 1 a count of 2.
            if (line.rfind(bible.ChapterSign, 0) == 0)
                ++chapter;
            else if (line.rfind(bible.VerseSign, 0) == 0)
                ++counts[{b, chapter}];
        }
    }
    return counts;
}

// In the tests below, status 0 is success, 1 a request that cannot be met and 2 a wrongly formed
// command line.
struct Result {
    int status;
    std::string out, err;
};

// Runs the tool inside the test process with string streams for its output. The arguments start
// with the command; there is no program name before it.
Result RunTool(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Text without a newline comes back whole, since find then gives npos.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

} // namespace

TEST(BundledCrossReferences, EveryReferenceOpensAVerseOfTheKjv) {
    TBible kjv;
    kjv.LoadIniFile(kLibrary + "kjv/lectorix.ini");
    const auto counts = VerseCounts(kjv);
    int files = 0, verses = 0, references = 0;
    for (int book = 1; book <= 66; ++book) {
        // A book without a file is only skipped here; the count of 66 after the loop is what turns
        // the gap into a failure.
        const std::string file = FindCrossReferenceFile(kLibrary + "TSK", book);
        if (file.empty())
            continue;
        ++files;
        StringList lines;
        ASSERT_TRUE(ReadLines(file, lines));
        int chapter = 0;
        for (const std::string& line : lines) {
            if (line.front() == '[') {
                // stoi stops at the first character that is no digit, so "[3]" is cut to "3]" and
                // gives 3.
                chapter = std::stoi(line.substr(1));
                continue;
            }
            // stoi throws on a key that does not begin with a number, which fails the test.
            const int verse = std::stoi(KeyPart(line));
            ASSERT_GE(verse, 1) << line;
            // at() throws when the KJV has no verses under this chapter, so a wrong chapter header
            // also fails the test.
            ASSERT_LE(verse, counts.at({book, chapter})) << file << " " << line;
            ++verses;
            const std::string list = ValuePart(line);
            StringList parsed;
            ASSERT_NO_THROW(ParseReferences(list, parsed)) << line;
            // One semicolon must mean two references: "Ge 1:2-4; Jn 1:1" has to parse into 2. An
            // entry dropped, merged or split by the parser breaks the equality.
            ASSERT_EQ(parsed.size(),
                      static_cast<size_t>(std::count(list.begin(), list.end(), ';')) + 1)
                << line;
            for (const std::string& reference : parsed) {
                int b, c, f, t;
                ASSERT_TRUE(TBible::ParseEnglishPassage(reference, b, c, f, t)) << reference;
                auto count = counts.find({b, c});
                ASSERT_NE(count, counts.end()) << reference;
                ASSERT_GE(f, 1) << reference;
                // For a range such as 2-4 this checks 4; where the end is not above the start, it
                // checks the start.
                ASSERT_LE(std::max(f, t), count->second) << reference;
                ++references;
            }
        }
    }
    EXPECT_EQ(files, 66);
    // These are floors, not exact totals: they stop the loops from passing on files that yield
    // almost nothing.
    EXPECT_GT(verses, 4000);
    EXPECT_GT(references, 15000);
}

TEST(BundledCrossReferences, ShowEveryListedReferenceInEachTranslation) {
    for (const char* folder : {"kjv", "web", "rv1909"}) {
        TBible bible;
        bible.LoadIniFile(kLibrary + folder + "/lectorix.ini");
        for (const auto& [book, chapter, verse] :
             {std::tuple{43, 3, 16}, std::tuple{19, 23, 1}, std::tuple{1, 1, 2}}) {
            TMultiLanguage file;
            // Reads the expected list straight from the file, with the chapter as section and the
            // verse as key, independently of the page builder.
            file.LoadIniFile(FindCrossReferenceFile(kLibrary + "TSK", book));
            StringList listed;
            ParseReferences(
                file.ReadSectionValue(std::to_string(chapter), std::to_string(verse), ""), listed);
            TCrossReferencePage page =
                BuildCrossReferencePage(bible, kLibrary + "TSK", book, chapter, verse);
            ASSERT_TRUE(page.HasFile);
            // Without this, two empty lists would satisfy the size comparison that follows.
            EXPECT_GE(listed.size(), 3u);
            EXPECT_EQ(page.References.size(), listed.size()) << folder << " " << book;
            for (const TCrossReference& reference : page.References)
                EXPECT_FALSE(reference.Text.empty()) << folder << " " << reference.Label;
        }
    }
}

TEST(BundledCommentaries, OpenAtTheVerseBeingRead) {
    TBible kjv, commentary;
    kjv.LoadIniFile(kLibrary + "kjv/lectorix.ini");
    struct Case {
        const char* folder;
        int book, chapter, verse;
        const char* anchor;
        const char* begins;
    };
    // The anchor is that of the last comment at or before the verse: verse 7 opens at 6, verse 16
    // at 1. The tdavid text lacks a leading 5 because its heading already names the verse.
    for (const Case& c : {Case{"tdavid", 19, 23, 5, "5", "<b>EXPOSITION</b><br><b>Verse 5.</b>"},
                          Case{"mhcc", 43, 3, 16, "1", "1 <b>Chapter 3</b>"},
                          Case{"scofield", 1, 1, 7, "6", "6 <b>firmament</b>"}}) {
        commentary.LoadIniFile(kLibrary + "Commentaries/" + c.folder + "/lectorix.ini");
        TCommentaryPage page =
            BuildCommentaryPage(kjv, c.book, c.chapter, commentary, true, c.verse);
        EXPECT_EQ(page.ScrollAnchor, c.anchor) << c.folder;
        auto piece = std::find_if(page.Pieces.begin(), page.Pieces.end(),
                                  [&](const auto& p) { return p.Anchor == page.ScrollAnchor; });
        // Has to end the test on failure, because piece is dereferenced next.
        ASSERT_NE(piece, page.Pieces.end());
        EXPECT_EQ(piece->Text.rfind(c.begins, 0), 0u) << piece->Text.substr(0, 80);
    }
}

TEST(BundledCommentaries, LinksOpenTheirPassagesInTheKjv) {
    TBible kjv;
    kjv.LoadIniFile(kLibrary + "kjv/lectorix.ini");
    // Captures the target of links written in lower case with href as their only attribute.
    const std::regex link("<a href=\"([^\"]*)\">");
    for (const char* file : {"scofield/01_gen.htm", "mhcc/23_isa.htm", "tdavid/19_psa.htm"}) {
        std::string text;
        ASSERT_TRUE(ReadFileBytes(kLibrary + "Commentaries/" + file, text));
        int links = 0;
        // The matches point into text, which must stay unchanged during the loop. A default-built
        // iterator marks the end.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link);
             it != std::sregex_iterator(); ++it) {
            StringList references;
            ParseReferences((*it)[1].str(), references);
            ASSERT_EQ(references.size(), 1u) << (*it)[1];
            int book, chapter, from, to;
            EXPECT_TRUE(kjv.ParsePassage(references.front(), book, chapter, from, to))
                << references.front();
            ++links;
        }
        // Keeps a pattern that matches nothing from passing unnoticed.
        EXPECT_GT(links, 50) << file;
    }
}

TEST(ReferenceCommands, ShowTheBundledPages) {
    Result r = RunTool({"xref", kLibrary, "kjv", "John 3:16"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Matt.10:6\tBut go rather to the lost sheep of the house of Israel.\n"),
              std::string::npos)
        << r.out;

    r = RunTool({"compare", kLibrary, "John 3:16-17"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Without --modules the output is grouped by translation, with both verses of one before the
    // next begins.
    const std::string lines[] = {"KJV John3:16",    "KJV John3:17", "RV1909 Juan3:16",
                                 "RV1909 Juan3:17", "WEB John3:16", "WEB John3:17"};
    std::istringstream out(r.out);
    std::string line;
    for (const std::string& label : lines) {
        ASSERT_TRUE(std::getline(out, line));
        EXPECT_EQ(line.substr(0, line.find('\t')), label);
    }
    EXPECT_NE(r.out.find("RV1909 Juan3:16\tPorque de tal manera amó Dios al mundo"),
              std::string::npos);

    // The Spanish abbreviation is understood, and the rows follow the order given to --modules.
    // Comparing the whole output also rules out extra rows.
    r = RunTool({"compare", kLibrary, "Sal 23:1", "--modules", "rv1909,kjv"});
    EXPECT_EQ(r.out, "RV1909 Sal23:1\tSalmo de David. JEHOVÁ es mi pastor; nada me faltará.\n"
                     "KJV Ps.23:1\tA Psalm of David. The LORD is my shepherd; I shall not want.\n");

    // The tool prints plain text: the bold tags of the piece are gone and its <br> has become a
    // line break.
    r = RunTool({"comment", kLibrary, "tdavid", "Ps 23:5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("EXPOSITION\nVerse 5. \"Thou preparest a table", 0), 0u)
        << FirstLine(r.out);
}

TEST(ReferenceCommands, ReportBadInput) {
    TempDir empty;
    // This library has a module but no TSK folder, so xref gets past the module and the passage
    // and stops at the missing cross-reference file.
    empty.Write("kjv/lectorix.ini", "BibleName = K\r\nBookQty = 1\r\nPathName = a.htm\r\n"
                                    "FullName = Genesis\r\nShortName = Gen\r\nChapterQty = 1\r\n");
    // Each case pairs the arguments with a part of the expected error text.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"xref", kLibrary, "nosuch", "John 3:16"}, "no such module folder"},
        {{"xref", kLibrary, "kjv", "Xyz 3:16"}, "There is no book \"Xyz\" in King James Version."},
        {{"xref", kLibrary, "kjv", "John 30:1"}, "chapter past the end of John"},
        {{"xref", empty.Path(), "kjv", "Gen 1:1"}, "no cross-reference file for Genesis"},
        {{"compare", kLibrary, "John 3:16", "--modules", "kjv,nosuch"}, "no module nosuch"},
        {{"compare", empty.Path() + "none", "John 3:16"}, "no such program folder"},
        {{"comment", kLibrary, "tdavid", "Gen 1:1"}, "Treasury of David has nothing on Genesis 1"},
        {{"comment", kLibrary, "scofield", "Gen 6:2"}, "no comment on or before Genesis 6:2"},
        {{"comment", kLibrary, "nosuch", "Gen 1:1"}, "no such module folder"},
    };
    for (const auto& [args, message] : cases) {
        Result r = RunTool(args);
        EXPECT_EQ(r.status, 1) << args[0] << " " << args.back();
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    // These lack the passage or carry an unknown option, so they count as wrong usage, unlike the
    // well-formed requests above that end with 1.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"xref", kLibrary, "kjv"},
                                               {"compare", kLibrary},
                                               {"compare", kLibrary, "Jn 1:1", "--bogus"},
                                               {"comment", kLibrary, "mhcc"}})
        EXPECT_EQ(RunTool(args).status, 2) << args[0];
}

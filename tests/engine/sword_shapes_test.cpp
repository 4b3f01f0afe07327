// SWORD modules of every shape the installer meets, made by SWORD's own tools
// (osis2mod, tei2mod, imp2ld, imp2gbs) from the small sources in
// tests/install/sword: each is listed, converted and read back, and every
// entry reads as SWORD's own plain text of it.

#include "cli/cli.h"
#include "cli/cli_support.h"
#include "install/install_cli.h"
#include "install/module_installer.h"
#include "install/sword_modules.h"
#include "module/bible.h"
#include "module/reference_reading.h"
#include "plain_search.h"
#include "reference/commentary_page.h"
#include "reference/dict.h"
#include "test_support.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/string_procs.h"
#include "text/utf8_case.h"

#include <gtest/gtest.h>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

namespace {

const std::string kSource = LECTORIX_SOURCE_DIR;
const std::string kFixtures = kSource + "/tests/install/sword/";

TInstallOptions Options() {
    TInstallOptions options;
    options.Converter = kSource + "/src/install/sword_import.py";
    return options;
}

void RunTool(const std::string& command) {
    ASSERT_EQ(std::system((command + " > /dev/null 2>&1").c_str()), 0) << command;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

// Words and nothing else: markup and the layout of lines are the readers' own.
// SWORD's plain text marks emphasis with a '*' on each side.
std::string Squeezed(const std::string& text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    out = Replaced(out, " * ", " ");
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, " *") == 0)
        out.resize(out.size() - 2);
    return out;
}

std::string Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCli(args, out, err), 0) << err.str();
    return out.str();
}

struct TShape {
    std::string Name;
    std::string Conf; // after the name line; DataPath is added
    std::string Tool; // the command that writes the data into DATA (FOLDER: its folder)
    std::string Data; // the data path below the SWORD folder
    TSwordKind Kind;
    std::string ReadAs = {}; // the driver the files were written for, when the conf says another
    std::string Lang = "en";
};

const TShape kShapes[] = {
    {"ChapterBlocks", "ModDrv=zText\nSourceType=OSIS\nBlockType=CHAPTER\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "bible.osis.xml -z z -b 3", "modules/texts/ztext/chapter/",
     TSwordKind::Bible},
    {"BookBlocks", "ModDrv=zText\nSourceType=OSIS\nBlockType=BOOK\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "bible.osis.xml -z z -b 4", "modules/texts/ztext/book/",
     TSwordKind::Bible},
    {"RawBible", "ModDrv=RawText\nSourceType=OSIS\n",
     "osis2mod DATA " + kFixtures + "bible.osis.xml", "modules/texts/rawtext/raw/",
     TSwordKind::Bible},
    // Books beyond the 66, footnotes and cross-reference notes.
    {"Deuterocanon",
     "ModDrv=zText\nSourceType=OSIS\nBlockType=BOOK\nCompressType=ZIP\nVersification=NRSVA\n"
     "GlobalOptionFilter=OSISFootnotes\nGlobalOptionFilter=OSISScripref\n"
     "GlobalOptionFilter=OSISHeadings\n",
     "osis2mod DATA " + kFixtures + "deuterocanon.osis.xml -z z -b 4 -v NRSVA",
     "modules/texts/ztext/deuterocanon/", TSwordKind::Bible},
    {"NewTestament", "ModDrv=zText\nSourceType=OSIS\nBlockType=BOOK\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "nt.osis.xml -z z -b 4", "modules/texts/ztext/nt/",
     TSwordKind::Bible},
    {"BookNotes", "ModDrv=zCom\nSourceType=OSIS\nBlockType=BOOK\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "commentary.osis.xml -z z -b 4", "modules/comments/zcom/notes/",
     TSwordKind::Commentary},
    // Declared with the wide index, written with the narrow one, as Debian's
    // Matthew Henry: read as the files are.
    {"WideDeclared", "ModDrv=zCom4\nSourceType=OSIS\nBlockType=CHAPTER\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "commentary.osis.xml -z z -b 3", "modules/comments/zcom/wide/",
     TSwordKind::Commentary, "zCom"},
    {"PsalmNotes", "ModDrv=zCom\nSourceType=OSIS\nBlockType=CHAPTER\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "psalms.osis.xml -z z -b 3", "modules/comments/zcom/psalms/",
     TSwordKind::Commentary},
    // No SourceType, as Debian's Strong's Hebrew lexicon: its TEI is seen.
    {"TeiLexicon", "ModDrv=RawLD4\nFeature=HebrewDef\n",
     "tei2mod FOLDER " + kFixtures + "lexicon.tei.xml", "modules/lexdict/rawld4/lex/dict",
     TSwordKind::Lexicon},
    {"Topics", "ModDrv=RawLD\n", "imp2ld " + kFixtures + "dictionary.imp -o DATA",
     "modules/lexdict/rawld/topics/dict", TSwordKind::Dictionary},
};

std::string ConfOf(const TShape& shape, bool asWritten) {
    const std::string conf = asWritten && !shape.ReadAs.empty()
                                 ? Replaced(shape.Conf, "ModDrv=" + shape.ReadAs + "4\n",
                                            "ModDrv=" + shape.ReadAs + "\n")
                                 : shape.Conf;
    return "[" + shape.Name + "]\nDataPath=./" + shape.Data + "\n" + conf + "Lang=" + shape.Lang +
           "\nEncoding=UTF-8\nDescription=" + shape.Name + "\n";
}

void MakeShape(const TempDir& root, const TShape& shape) {
    const std::string data = root.Path() + shape.Data;
    std::filesystem::create_directories(shape.Data.back() == '/'
                                            ? std::filesystem::path(data)
                                            : std::filesystem::path(data).parent_path());
    RunTool(Replaced(Replaced(shape.Tool, "DATA", data), "FOLDER",
                     std::filesystem::path(data).parent_path().string()));
    root.Write("mods.d/" + shape.Name + ".conf", ConfOf(shape, false));
}

// SWORD's plain text loses the blank between some words ("Godcreated") and
// the readers of this program put one between others ("sabbath. (1-3)"):
// words are compared without blanks where they differ.
// Quotation marks, which SWORD's plain text leaves out where the source marks
// a quotation, and non-breaking blanks go the same way.
std::string Blankless(const std::string& text) {
    std::string out = Replaced(Replaced(text, "\u00a0", ""), " ", "");
    return Replaced(Replaced(out, "\u201c", ""), "\u201d", "");
}

// What SWORD's plain text shows that no reader of this program does: Strong's
// numbers standing alone ("<H2416>"), a dictionary's headword before its
// article ("AARON.", its letters' case aside), emphasis marks ("*").
std::string WithoutSwordMarks(std::string text, const std::string& key) {
    text = std::regex_replace(text, std::regex(" ?<[HG][0-9]+>"), "");
    // A lexicon's references: H0175, G427; the program shows 0175 and 427.
    text = std::regex_replace(text, std::regex("\\b[HG]([0-9]+)"), "$1");
    text = Replaced(text, "*", "");
    const auto sameLetters = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    if (!key.empty() && text.size() >= key.size() &&
        std::equal(key.begin(), key.end(), text.begin(), sameLetters)) {
        text.erase(0, key.size());
        if (!text.empty() && text[0] == '.')
            text.erase(0, 1);
        if (!text.empty() && text[0] == ' ')
            text.erase(0, 1);
    }
    return text;
}

// Every entry of each module as SWORD reads it (in `manager`) against the
// module installed in `target`: a verse's words are the same, a comment or
// an article holds them. The first few that differ are named.
void CompareWithSword(sword::SWMgr& manager, const std::string& target,
                      const std::vector<TSwordModule>& modules,
                      const std::vector<TInstallOutcome>& outcomes) {
    for (size_t m = 0; m < modules.size(); ++m) {
        const TSwordModule& module = modules[m];
        if (!outcomes[m].Done)
            continue;
        sword::SWModule* source = manager.getModule(module.Name.c_str());
        ASSERT_NE(source, nullptr) << module.Name;
        const std::string& installed = outcomes[m].Message;
        TDict dictionary;
        if (module.Kind == TSwordKind::Dictionary || module.Kind == TSwordKind::Lexicon) {
            ASSERT_TRUE(dictionary.LoadDictionary(installed + ".idx", installed + ".htm"));
        }
        int compared = 0, differing = 0;
        for (source->setPosition(sword::TOP); !source->popError(); source->increment()) {
            const std::string key = source->getKeyText();
            const std::string expected =
                WithoutSwordMarks(Squeezed(source->renderText().c_str()), key);
            if (expected.empty())
                continue;
            std::string shown;
            bool same = false;
            if (module.Kind == TSwordKind::Bible) {
                const std::string text = Cli({"show", installed, key});
                // "Book c:v", then "v words".
                shown = Squeezed(text.substr(text.find('\n') + 1));
                shown = shown.substr(shown.find(' ') + 1);
                same = shown == expected || Blankless(shown) == Blankless(expected);
            } else if (module.Kind == TSwordKind::Commentary) {
                shown = Squeezed(Cli({"comment", target,
                                      std::filesystem::path(installed).filename().string(), key}));
                same = Blankless(shown).find(Blankless(expected)) != std::string::npos;
            } else {
                shown = Squeezed(PlainText(dictionary.GetArticle(key), dictionary.CodePage()));
                same = Blankless(shown).find(Blankless(expected)) != std::string::npos;
            }
            ++compared;
            if (!same && ++differing <= 3)
                ADD_FAILURE() << module.Name << " " << key << "\n  SWORD: " << expected
                              << "\n  shown: " << shown;
        }
        EXPECT_GT(compared, 0) << module.Name;
        EXPECT_EQ(differing, 0) << module.Name << ": " << differing << " of " << compared
                                << " entries differ";
    }
}

} // namespace

TEST(SwordShapes, EveryEntryReadsAsSwordReadsIt) {
    TempDir sword, target;
    for (const TShape& shape : kShapes)
        MakeShape(sword, shape);
    const std::vector<TSwordModule> modules = ListSwordModules({sword.Path()});
    ASSERT_EQ(modules.size(), std::size(kShapes));
    for (const TSwordModule& module : modules) {
        const auto shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                        [&](const TShape& s) { return s.Name == module.Name; });
        ASSERT_NE(shape, std::end(kShapes));
        EXPECT_EQ(module.Kind, shape->Kind) << module.Name;
        EXPECT_TRUE(module.Convertible()) << module.Name << ": " << module.Problem;
    }
    TModuleFolder folder(target.Path());
    const std::vector<TInstallOutcome> outcomes = folder.Install(modules, Options());
    for (const TInstallOutcome& outcome : outcomes)
        ASSERT_TRUE(outcome.Done) << outcome.Name << ": " << outcome.Message;
    // The Hebrew lexicon went where the Strong's pane reads it.
    EXPECT_TRUE(std::filesystem::exists(target.Path() + "Strongs/hebrew.idx"));

    // SWORD's own plain text of each entry, each module read with the driver
    // its files were written for.
    TempDir reference;
    std::filesystem::create_directory_symlink(sword.Path() + "modules", reference.Path() + "modules");
    for (const TShape& shape : kShapes)
        reference.Write("mods.d/" + shape.Name + ".conf", ConfOf(shape, true));
    sword::SWMgr manager(reference.Path().c_str(), true,
                         new sword::MarkupFilterMgr(sword::FMT_PLAIN), false, false);
    CompareWithSword(manager, target.Path(), modules, outcomes);
}

// A Bible with books beyond the 66 and notes: the books follow Revelation
// under the names the reference readers know, and the notes are a commentary
// beside it that the commentary pane shows at their verses, in those books too.
TEST(SwordShapes, BooksBeyondTheSixtySixAndNotesAreKept) {
    TempDir sword, target;
    const TShape& shape = *std::find_if(std::begin(kShapes), std::end(kShapes),
                                        [](const TShape& s) { return s.Name == "Deuterocanon"; });
    MakeShape(sword, shape);
    const std::vector<TSwordModule> modules = ListSwordModules({sword.Path()});
    ASSERT_EQ(modules.size(), 1u);
    // Said before it converts: what it cannot carry, and not the notes it carries.
    EXPECT_EQ(ListLine(modules[0]), "Deuterocanon\tBible\ten\tyes; left out: section headings");
    std::ostringstream out, err;
    ASSERT_EQ(RunInstallCli({"--batch", "Deuterocanon", "--to", target.Path(), "--sword",
                             sword.Path()},
                            Options(), out, err),
              0)
        << err.str();
    const size_t said = err.str().find("Deuterocanon: left out: section headings\n");
    ASSERT_NE(said, std::string::npos) << err.str();
    EXPECT_LT(said, err.str().find("[1/1] Deuterocanon")) << err.str();
    TModuleFolder folder(target.Path());

    TBible bible, notes;
    bible.LoadIniFile(target.Path() + "deuterocanon/lectorix.ini");
    EXPECT_TRUE(bible.Apocrypha);
    ASSERT_EQ(bible.BookQty, 69);
    EXPECT_EQ(bible.FullName[67], "Tobit");
    const struct {
        const char* typed;
        int book, chapter, verse;
        const char* words;
    } readings[] = {
        {"Tob 1:1", 67, 1, 1, "This book of the words of Tobit"},
        {"Sirach 2:1", 68, 2, 1, "My son, if you come to serve the Lord"},
        {"Ecclesiasticus 2:1", 68, 2, 1, "My son"},
        {"1 Maccabees 1:1", 69, 1, 1, "After Alexander son of Philip"},
        {"Matt 1:1", 40, 1, 1, "The book of the genealogy"},
    };
    for (const auto& r : readings) {
        const TReferenceReading reading = ReadReference(bible, r.typed);
        ASSERT_TRUE(reading.Found()) << r.typed;
        EXPECT_EQ((std::vector<int>{reading.Book, reading.Chapter, reading.FromVerse}),
                  (std::vector<int>{r.book, r.chapter, r.verse}))
            << r.typed;
        bible.OpenChapter(reading.Book, reading.Chapter);
        EXPECT_NE(bible.Verses[static_cast<size_t>(r.verse - 1)].find(r.words), std::string::npos)
            << r.typed;
    }

    notes.LoadIniFile(target.Path() + "Commentaries/deuterocanon-notes/lectorix.ini");
    EXPECT_EQ(notes.BibleName, "Deuterocanon notes");
    const struct {
        int book, chapter, verse;
        const char* note;
    } placed[] = {
        {1, 1, 1, "<i>a</i> Or, beginning when God began to create"},
        {67, 1, 2, "<i>b</i> Or, Shalmaneser"},
        {68, 2, 1, "<i>c</i> <a href=\"Jas 1:2\">James 1:2</a>"},
    };
    for (const auto& p : placed) {
        const TCommentaryPage page =
            BuildCommentaryPage(bible, p.book, p.chapter, notes, true, p.verse);
        EXPECT_TRUE(page.HasChapter) << p.book;
        EXPECT_EQ(page.ScrollAnchor, std::to_string(p.verse)) << p.book;
        ASSERT_EQ(page.Pieces.size(), 1u) << p.book;
        EXPECT_TRUE(page.Pieces[0].Text.ends_with(p.note)) << page.Pieces[0].Text;
    }

    // The notes go with their Bible.
    EXPECT_TRUE(folder.Remove("Deuterocanon").Done);
    EXPECT_FALSE(std::filesystem::exists(target.Path() + "Commentaries/deuterocanon-notes"));
}

// A general book has no verses and no words to look up: it is listed, with
// the reason, and not converted.
TEST(SwordShapes, AGeneralBookIsRefusedWithItsReason) {
    TempDir sword, target;
    std::filesystem::create_directories(sword.Path() + "modules/genbook/rawgenbook/gb");
    RunTool("imp2gbs " + kFixtures + "genbook.imp -o " + sword.Path() +
            "modules/genbook/rawgenbook/gb/gb");
    sword.Write("mods.d/gb.conf",
                "[Gb]\nDataPath=./modules/genbook/rawgenbook/gb/gb\nModDrv=RawGenBook\n");
    const std::vector<TSwordModule> modules = ListSwordModules({sword.Path()});
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(ListLine(modules[0]),
              "Gb\tother\ten\tno: a general book: it has no chapters and verses to convert");
    const auto outcomes = TModuleFolder(target.Path()).Install(modules, Options());
    EXPECT_FALSE(outcomes[0].Done);
    EXPECT_EQ(outcomes[0].Message, modules[0].Problem);
}

// A developer's check over the modules of a real SWORD folder (Debian's
// packages, say): LECTORIX_COMPARE_SWORD=/usr/share/sword. Each module that
// is listed as installable is converted and compared entry by entry.
TEST(SwordShapes, ModulesOfAGivenSwordFolder) {
    const char* root = std::getenv("LECTORIX_COMPARE_SWORD");
    if (!root || !*root)
        GTEST_SKIP() << "LECTORIX_COMPARE_SWORD names no SWORD folder";
    TempDir target;
    const std::vector<TSwordModule> modules = ListSwordModules({WithTrailingSlash(root)});
    const std::vector<TInstallOutcome> outcomes =
        TModuleFolder(target.Path()).Install(modules, Options());
    for (size_t m = 0; m < modules.size(); ++m)
        EXPECT_TRUE(outcomes[m].Done) << modules[m].Name << ": " << outcomes[m].Message;
    TSwordFolder folder(root, modules, new sword::MarkupFilterMgr(sword::FMT_PLAIN));
    CompareWithSword(folder.Manager(), target.Path(), modules, outcomes);
}

namespace {

// Bibles in languages whose letters no 8-bit code page holds: polytonic Greek
// (Windows-1253 has no breathings) and Chinese (no code page at all).
const TShape kLanguageShapes[] = {
    {"Greek",
     "ModDrv=zText\nSourceType=OSIS\nBlockType=BOOK\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "greek.osis.xml -z z -b 4",
     "modules/texts/ztext/greek/",
     TSwordKind::Bible,
     {},
     "grc"},
    {"Chinese",
     "ModDrv=zText\nSourceType=OSIS\nBlockType=BOOK\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "chinese.osis.xml -z z -b 4",
     "modules/texts/ztext/chinese/",
     TSwordKind::Bible,
     {},
     "zh-Hans"},
    {"English", "ModDrv=zText\nSourceType=OSIS\nBlockType=BOOK\nCompressType=ZIP\n",
     "osis2mod DATA " + kFixtures + "english.osis.xml -z z -b 4", "modules/texts/ztext/english/",
     TSwordKind::Bible},
};

const TShape& LanguageShape(const std::string& name) {
    return *std::find_if(std::begin(kLanguageShapes), std::end(kLanguageShapes),
                         [&](const TShape& s) { return s.Name == name; });
}

std::string FileText(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes, read_limits::BookFile)) << path;
    return bytes;
}

int InstallCli(const std::vector<std::string>& args, std::string* errors = nullptr) {
    std::ostringstream out, err;
    const int status = RunInstallCli(args, Options(), out, err);
    if (errors)
        *errors = err.str();
    EXPECT_EQ(status, 0) << err.str();
    return status;
}

} // namespace

// Text whose letters no 8-bit code page holds is installed as a UTF-8 module
// without being asked: every letter is itself, not a character reference, and
// the search finds the words by the Unicode rules.
TEST(SwordShapes, ALanguageBeyondItsCodePageIsInstalledAsUtf8) {
    TempDir sword, target;
    MakeShape(sword, LanguageShape("Greek"));
    MakeShape(sword, LanguageShape("Chinese"));
    const std::vector<TSwordModule> modules = ListSwordModules({sword.Path()});
    ASSERT_EQ(modules.size(), 2u);
    for (const TSwordModule& module : modules)
        EXPECT_EQ(ListLine(module), module.Name + "\tBible\t" + module.Language + "\tyes");
    // Chinese has no 8-bit code page; the Greek one lacks the breathings,
    // which only the text shows.
    EXPECT_EQ(modules[0].CodePage, kUtf8CodePage) << modules[0].Name;
    EXPECT_EQ(modules[1].CodePage, 1253) << modules[1].Name;
    ASSERT_EQ(
        InstallCli({"--batch", "Greek", "Chinese", "--to", target.Path(), "--sword", sword.Path()}),
        0);

    constexpr std::uint8_t parts = sfPartsOfWords, nocase = sfIgnoreCase, plain = sfIgnoreAccents;
    const struct {
        const char* module;
        const char* language;
        const char* verse1;
        const char* query;
        std::uint8_t flags;
        std::vector<int> verses;
    } cases[] = {
        {"Greek", "grc", "Ἐν ἀρχῇ ἦν ὁ λόγος", "ἀρχῇ", 0, {1, 2}},
        {"Greek", "grc", "Ἐν ἀρχῇ ἦν ὁ λόγος", "θεὸς", 0, {1}},
        {"Greek", "grc", "Ἐν ἀρχῇ ἦν ὁ λόγος", "λογος", plain, {1}},
        {"Greek", "grc", "Ἐν ἀρχῇ ἦν ὁ λόγος", "λογος", plain | nocase, {1, 14}},
        {"Greek", "grc", "Ἐν ἀρχῇ ἦν ὁ λόγος", "ΛΌΓΟΣ", nocase, {1, 14}},
        {"Greek", "grc", "Ἐν ἀρχῇ ἦν ὁ λόγος", "λογος", 0, {}},
        {"Chinese", "zh-Hans", "太初有道，道与神同在", "太初", parts, {1, 2}},
        {"Chinese", "zh-Hans", "太初有道，道与神同在", "生命", parts, {4}},
    };
    for (const auto& c : cases) {
        const std::string folder = target.Path() + Utf8LowerCase(c.module) + "/";
        TBible bible;
        bible.LoadIniFile(folder + "lectorix.ini");
        EXPECT_TRUE(bible.Utf8Text) << c.module;
        EXPECT_EQ(bible.TextCodePage(), kUtf8CodePage) << c.module;
        EXPECT_EQ(bible.Language, c.language);
        // The font's character set stays that of the language's code page.
        EXPECT_EQ(bible.DesiredFontCharset, bible.Language == "grc" ? 161 : 1);
        // The New Testament alone: John is its fourth book.
        const std::string book = FileText(bible.BookFilePath(4));
        EXPECT_EQ(book.find("&#"), std::string::npos) << book;
        EXPECT_EQ(ValidUtf8(book), book);
        bible.OpenChapter(4, 1);
        ASSERT_FALSE(bible.Verses.empty()) << c.module;
        EXPECT_NE(bible.Verses[0].find(c.verse1), std::string::npos) << bible.Verses[0];

        TBookSet books;
        books.set();
        const PlainHits hits = EngineSearch(bible, c.query, c.flags, books);
        std::vector<int> verses;
        for (const auto& [b, chapter, verse] : hits)
            verses.push_back(verse);
        EXPECT_EQ(verses, c.verses) << c.query << " " << int(c.flags);
        EXPECT_EQ(hits, PlainSearch(bible, c.query, c.flags, books)) << c.query;
    }
}

// --utf8 makes a UTF-8 module of a Bible, commentary or dictionary its code
// page holds: the same text as its 8-bit install, decoded.
TEST(SwordShapes, Utf8InstallHoldsTheTextOfThe8BitOne) {
    TempDir sword, eight, utf8;
    MakeShape(sword, LanguageShape("English"));
    for (const TShape& shape : kShapes)
        if (shape.Name == "Topics" || shape.Name == "BookNotes")
            MakeShape(sword, shape);
    const std::vector<std::string> roots = {"--sword", sword.Path()};
    ASSERT_EQ(InstallCli({"--batch", "English", "BookNotes", "Topics", "--to", eight.Path(),
                          roots[0], roots[1]}),
              0);
    std::string errors;
    ASSERT_EQ(InstallCli({"--batch", "English", "BookNotes", "Topics", "--utf8", "--to",
                          utf8.Path(), roots[0], roots[1]},
                         &errors),
              0);
    EXPECT_EQ(errors.find("not UTF-8"), std::string::npos) << errors;
    // The dictionary too: its index and articles are UTF-8 and read the same.
    TDict topics, recodedTopics;
    ASSERT_TRUE(topics.LoadDictionary(eight.Path() + "Dictionaries/topics.idx",
                                      eight.Path() + "Dictionaries/topics.htm"));
    ASSERT_TRUE(recodedTopics.LoadDictionary(utf8.Path() + "Dictionaries/topics.idx",
                                             utf8.Path() + "Dictionaries/topics.htm"));
    EXPECT_EQ(topics.DeclaredCodePage(), 1252); // English words, English letters
    EXPECT_EQ(topics.IndexCodePage(), 1251);
    EXPECT_EQ(recodedTopics.CodePage(), kUtf8CodePage);
    EXPECT_EQ(recodedTopics.IndexCodePage(), kUtf8CodePage);
    ASSERT_EQ(recodedTopics.Words().size(), topics.Words().size());
    for (const auto& entry : topics.Words())
        EXPECT_EQ(recodedTopics.GetArticle(entry.word),
                  ToUtf8(topics.GetArticle(entry.word), topics.CodePage()))
            << entry.word;

    TBible original, recoded;
    original.LoadIniFile(eight.Path() + "english/lectorix.ini");
    recoded.LoadIniFile(utf8.Path() + "english/lectorix.ini");
    EXPECT_FALSE(original.Utf8Text);
    EXPECT_EQ(original.TextCodePage(), 1252);
    EXPECT_TRUE(recoded.Utf8Text);
    EXPECT_EQ(recoded.BookQty, original.BookQty);
    const std::string eightBit = FileText(original.BookFilePath(4));
    EXPECT_EQ(eightBit.find("&#"), std::string::npos) << eightBit;
    EXPECT_NE(eightBit.find("\x93I <i>am</i>"), std::string::npos) << eightBit;
    EXPECT_EQ(FileText(recoded.BookFilePath(4)), ToUtf8(eightBit, 1252));
    recoded.OpenChapter(4, 1);
    ASSERT_EQ(recoded.Verses.size(), 23u);
    EXPECT_NE(recoded.Verses[22].find("wilderness\u2014make"), std::string::npos);
    EXPECT_NE(recoded.Verses[22].find("Esa\u00efas"), std::string::npos);

    TBible notes, recodedNotes;
    notes.LoadIniFile(eight.Path() + "Commentaries/booknotes/lectorix.ini");
    recodedNotes.LoadIniFile(utf8.Path() + "Commentaries/booknotes/lectorix.ini");
    EXPECT_FALSE(notes.Utf8Text);
    EXPECT_TRUE(recodedNotes.Utf8Text);
    ASSERT_EQ(recodedNotes.BookQty, 66);
    ASSERT_EQ(notes.BookQty, 66);
    for (int book = 1; book <= notes.BookQty; ++book)
        EXPECT_EQ(FileText(recodedNotes.BookFilePath(book)),
                  ToUtf8(FileText(notes.BookFilePath(book)), 1252))
            << book;
}

// A dictionary whose words Windows-1251, the index's code page, cannot write
// is installed as a UTF-8 dictionary: its words are found in any case and
// without accents, and its articles keep their letters.
TEST(SwordShapes, AGreekDictionaryIsInstalledAsUtf8) {
    TempDir sword, target;
    MakeShape(sword, {"GreekWords",
                      "ModDrv=RawLD\n",
                      "imp2ld " + kFixtures + "greek.imp -o DATA",
                      "modules/lexdict/rawld/greekwords/dict",
                      TSwordKind::Dictionary,
                      {},
                      "grc"});
    const std::vector<TSwordModule> modules = ListSwordModules({sword.Path()});
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(ListLine(modules[0]), "GreekWords\tdictionary\tgrc\tyes");
    EXPECT_EQ(modules[0].CodePage, kUtf8CodePage);
    ASSERT_EQ(InstallCli({"--batch", "GreekWords", "--to", target.Path(), "--sword", sword.Path()}),
              0);

    const std::string index = target.Path() + "Dictionaries/greekwords.idx";
    const std::string articles = target.Path() + "Dictionaries/greekwords.htm";
    const std::string htm = FileText(articles);
    EXPECT_EQ(htm.rfind(CodePageDeclaration(kUtf8CodePage), 0), 0u) << htm;
    EXPECT_EQ(htm.find("&#"), std::string::npos) << htm;
    EXPECT_EQ(ValidUtf8(htm), htm);
    EXPECT_EQ(ValidUtf8(FileText(index)), FileText(index));
    TDict dict;
    ASSERT_TRUE(dict.LoadDictionary(index, articles));
    EXPECT_EQ(dict.CodePage(), kUtf8CodePage);
    EXPECT_EQ(dict.IndexCodePage(), kUtf8CodePage);
    EXPECT_EQ(dict.Name(), "GreekWords");
    ASSERT_EQ(dict.Words().size(), 3u);
    const struct {
        const char* typed;
        const char* article;
    } cases[] = {
        {"Λόγος", "Word, speech: ἐν ἀρχῇ ἦν ὁ λόγος."},
        {"λόγος", "Word, speech: ἐν ἀρχῇ ἦν ὁ λόγος."},
        {"ΛΟΓΟΣ", "Word, speech: ἐν ἀρχῇ ἦν ὁ λόγος."},
        {"λογος", "Word, speech: ἐν ἀρχῇ ἦν ὁ λόγος."},
        {"αρχη", "A beginning, the first place."},
        {"θεος", "God: καὶ θεὸς ἦν ὁ λόγος."},
        {"σοφία", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Squeezed(dict.GetArticle(c.typed)), c.article) << c.typed;
}

// SWORD modules of every shape the installer meets, made by SWORD's own tools
// (osis2mod, tei2mod, imp2ld, imp2gbs) from the small sources in
// tests/install/sword: each is listed, converted and read back, and every
// entry reads as SWORD's own plain text of it.

#include "cli/cli.h"
#include "cli/cli_support.h"
#include "install/install_cli.h"
#include "install/module_installer.h"
#include "install/sword_modules.h"
#include "reference/dict.h"
#include "test_support.h"
#include "text/string_procs.h"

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
    return "[" + shape.Name + "]\nDataPath=./" + shape.Data + "\n" + conf +
           "Lang=en\nEncoding=UTF-8\nDescription=" + shape.Name + "\n";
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

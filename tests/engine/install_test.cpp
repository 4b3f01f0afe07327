// The module installer: reading SWORD configurations and module files, the
// code page a language needs, converting a small SWORD Bible made for the test
// and removing it again, refusing damaged modules; and the names the chapter
// recordings are looked for under.

#include "install/install_cli.h"
#include "install/module_installer.h"
#include "install/process.h"
#include "install/sword_conf.h"
#include "install/sword_modules.h"
#include "module/bible.h"
#include "module/chapter_audio.h"
#include "reference/dict.h"
#include "test_support.h"
#include "text/codepage.h"
#include "text/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kSource = LECTORIX_SOURCE_DIR;

// Points at the converter script in the source tree, so the tests do not depend on an installed
// copy.
TInstallOptions Options() {
    TInstallOptions options;
    options.Converter = kSource + "/src/install/sword_import.py";
    return options;
}

// A SWORD folder holding the raw-text Bible `name` of the helper script.
void MakeSwordBible(const std::string& root, const std::string& name) {
    MakeSwordModule(root, name);
}

// A SWORD folder holding the English Hebrew lexicon `name` of the helper script.
void MakeSwordLexicon(const std::string& root, const std::string& name) {
    MakeSwordModule(root, name + " lexicon");
}

// The lexicon of the helper script alone in a SWORD folder, as listed.
std::vector<TSwordModule> TinyLexiconAlone(const TempDir& sword) {
    MakeSwordLexicon(sword.Path(), "TinyLex");
    return ListSwordModules({sword.Path()});
}

// A converter that is the shell script `script` (written into `tools`).
TInstallOptions ShellConverter(const TempDir& tools, const std::string& script) {
    TInstallOptions options;
    options.Python = "/bin/sh";
    options.Converter = tools.Write("convert.sh", script);
    return options;
}

// Directory iteration has no defined order, so the names are sorted to make them comparable.
// Subfolders are listed but not entered.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ChapterAudio, NamesInTheOrderTheyAreTried) {
    // The older pair of formats, wav and mp3, is tried with three and then two digits before the
    // other three formats get their turn with three digits and then two.
    const std::vector<std::string> bookOneChapterFive = {
        "Sounds\\01\\005.wav", "Sounds\\01\\005.mp3",  "Sounds\\01\\05.wav",   "Sounds\\01\\05.mp3",
        "Sounds\\01\\005.ogg", "Sounds\\01\\005.opus", "Sounds\\01\\005.flac", "Sounds\\01\\05.ogg",
        "Sounds\\01\\05.opus", "Sounds\\01\\05.flac"};
    EXPECT_EQ(RecordingNames("", 1, 5), bookOneChapterFive);

    // The digits are a minimum width: chapter 5 becomes 005 and 05, while 120 and 1234 stay whole.
    // The two forms then coincide, but the list still has ten names. A slash at the end of the
    // directory is dropped and the parts are joined with backslashes.
    struct {
        std::string directory;
        int book, chapter;
        std::string first, third;
    } cases[] = {
        {"", 19, 120, "Sounds\\19\\120.wav", "Sounds\\19\\120.wav"},
        {"Audio\\RST", 1, 1, "Audio\\RST\\01\\001.wav", "Audio\\RST\\01\\01.wav"},
        {"Audio/RST/", 66, 22, "Audio/RST\\66\\022.wav", "Audio/RST\\66\\22.wav"},
        {"", 5, 1234, "Sounds\\05\\1234.wav", "Sounds\\05\\1234.wav"},
    };
    for (const auto& c : cases) {
        const auto names = RecordingNames(c.directory, c.book, c.chapter);
        ASSERT_EQ(names.size(), 10u);
        EXPECT_EQ(names[0], c.first) << c.directory << ' ' << c.chapter;
        EXPECT_EQ(names[2], c.third) << c.directory << ' ' << c.chapter;
        // The default folder name must stand at the very start when no directory is given and must
        // not appear at all when one is.
        for (const std::string& name : names)
            EXPECT_EQ(name.find("Sounds"), c.directory.empty() ? 0 : std::string::npos) << name;
    }
}

TEST(ChapterAudio, FirstExistingNameWins) {
    // 05.mp3 wins over 005.ogg because both widths of mp3 come before ogg. 005.opus is sixth in
    // the order and 05.flac tenth. A chapter without padding, 5.mp3, is not among the names tried.
    struct {
        std::vector<std::string> present;
        std::string found;
    } cases[] = {
        {{"Sounds\\01\\05.mp3"}, "Sounds\\01\\05.mp3"},
        {{"Sounds\\01\\05.mp3", "Sounds\\01\\005.ogg"}, "Sounds\\01\\05.mp3"},
        {{"Sounds\\01\\05.flac", "Sounds\\01\\005.opus"}, "Sounds\\01\\005.opus"},
        {{"Sounds\\01\\5.mp3"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // The callback answers with the path of an existing file or an empty string, and the
        // search stops at the first name that gives a path.
        const std::string found = FindRecording("", 1, 5, [&](const std::string& name) {
            return std::find(c.present.begin(), c.present.end(), name) != c.present.end()
                       ? name
                       : std::string();
        });
        EXPECT_EQ(found, c.found);
    }
}

TEST(SwordConf, ReadsNameValuesContinuationsAndRepeatedKeys) {
    // The text mixes both kinds of line end. Blanks around the equals sign are dropped, and a line
    // without one is ignored rather than refused. A backslash joins the next line directly,
    // without its leading blanks, which gives "First linesecond line".
    TSwordConf conf;
    ASSERT_TRUE(ParseSwordConf("# a comment\n\n[KJV]\r\nDataPath=./modules/texts/ztext/kjv/\r\n"
                               "Description = King James\nAbout=First line\\\n  second line\n"
                               "Feature=StrongsNumbers\nFeature=GreekDef\nno equals sign\n"
                               "UnknownKey=kept\n",
                               conf));
    EXPECT_EQ(conf.Name, "KJV");
    EXPECT_EQ(conf.Value("DataPath"), "./modules/texts/ztext/kjv/");
    EXPECT_EQ(conf.Value("Description"), "King James");
    EXPECT_EQ(conf.Value("About"), "First linesecond line");
    // A repeated key keeps all its values in file order.
    EXPECT_EQ(conf.Values("Feature"), (std::vector<std::string>{"StrongsNumbers", "GreekDef"}));
    EXPECT_EQ(conf.Value("UnknownKey"), "kept");
    EXPECT_EQ(conf.Value("Missing"), "");
    // Without a section name in brackets the text is not a module, even if it has valid keys.
    EXPECT_FALSE(ParseSwordConf("DataPath=./x\n", conf));
    EXPECT_FALSE(ParseSwordConf("", conf));
}

TEST(SwordModules, CodePageOfALanguage) {
    // Only the part before - or _ decides, in any case of letters. The result 0 means that no code
    // page is offered for the language.
    const std::pair<const char*, int> cases[] = {
        {"en", 1252},   {"EN-us", 1252}, {"pt_BR", 1252}, {"ru", 1251}, {"uk", 1251},
        {"grc", 1253},  {"he", 1255},    {"hbo", 1255},   {"cs", 1250}, {"tr", 1254},
        {"zh-Hans", 0}, {"ja", 0},       {"", 0},         {"hi", 0},
    };
    for (const auto& [language, page] : cases)
        EXPECT_EQ(CodePageForLanguage(language), page) << language;
}

TEST(SwordModules, ReasonsAModuleCannotBeConverted) {
    struct {
        std::string conf;
        TSwordKind kind;
        std::string reason; // a part of the reason; empty: convertible
    } cases[] = {
        {"[Gb]\nModDrv=RawGenBook\nDataPath=./modules/genbook/gb\n", TSwordKind::Other,
         "general book"},
        {"[Locked]\nModDrv=zText\nCipherKey=\nDataPath=./modules/texts/ztext/locked/\n",
         TSwordKind::Bible, "unlock key"},
        {"[Gone]\nModDrv=RawText\nDataPath=./modules/texts/rawtext/gone/\n", TSwordKind::Bible,
         "SWORD finds no text in it"},
        {"[Dict]\nModDrv=RawLD\nLang=de\nDataPath=./modules/lexdict/rawld/dict/dict\n",
         TSwordKind::Dictionary, "SWORD finds no text in it"}, // not its language
        {"[Lex]\nModDrv=RawLD4\nFeature=GreekDef\nDataPath=./modules/lexdict/rawld4/lex/lex\n",
         TSwordKind::Lexicon, "SWORD finds no text in it"},
        {"[Odd]\nModDrv=Unheard\n", TSwordKind::Other, "driver Unheard"},
        {"no name here\n", TSwordKind::Other, "names no module"},
    };
    for (const auto& c : cases) {
        // Each alone in a SWORD folder, listed as the installer lists it.
        TempDir root;
        root.Write("mods.d/x.conf", c.conf);
        const std::vector<TSwordModule> modules = ListSwordModules({root.Path()});
        ASSERT_EQ(modules.size(), 1u) << c.conf;
        const TSwordModule& module = modules[0];
        EXPECT_EQ(module.Kind, c.kind) << c.conf;
        EXPECT_NE(module.Problem.find(c.reason), std::string::npos)
            << c.conf << " -> " << module.Problem;
        EXPECT_NE(ListLine(module).find("\tno: "), std::string::npos);
        // No path of the machine in what the user reads.
        EXPECT_EQ(module.Problem.find(root.Path()), std::string::npos) << module.Problem;
    }
}

// What a conversion leaves out, as the configuration's filters announce it.
// A Bible's OSIS footnotes and cross-reference notes are carried and not listed.
TEST(SwordModules, WhatAConversionLeavesOut) {
    using Words = std::vector<std::string>;
    const struct {
        const char* conf;
        TSwordKind kind;
        Words leftOut;
    } cases[] = {
        {"[KJV]\nSourceType=OSIS\nFeature=StrongsNumbers\nGlobalOptionFilter=OSISStrongs\n"
         "GlobalOptionFilter=OSISFootnotes\nGlobalOptionFilter=OSISScripref\n"
         "GlobalOptionFilter=OSISHeadings\nGlobalOptionFilter=OSISRedLetterWords\n",
         TSwordKind::Bible,
         {"section headings", "the red letters of the words of Jesus"}},
        {"[engWEB2015eb]\nSourceType=OSIS\nGlobalOptionFilter=OSISStrongs\n", TSwordKind::Bible,
         {"Strong's numbers"}},
        {"[Greek]\nSourceType=OSIS\nGlobalOptionFilter=OSISMorph\nGlobalOptionFilter=OSISLemma\n"
         "GlobalOptionFilter=OSISVariants\nGlobalOptionFilter=OSISXlit\nFeature=Images\n",
         TSwordKind::Bible,
         {"morphology codes", "the lemmas of the original words", "variant readings",
          "transliterations", "pictures"}},
        {"[Old]\nSourceType=ThML\nGlobalOptionFilter=ThMLFootnotes\n"
         "GlobalOptionFilter=ThMLScripref\nGlobalOptionFilter=ThMLStrongs\n",
         TSwordKind::Bible,
         {"its ThML markup (only its words are kept)", "Strong's numbers", "footnotes",
          "cross-reference notes"}},
        {"[Notes]\nSourceType=OSIS\nGlobalOptionFilter=OSISScripref\n"
         "GlobalOptionFilter=OSISStrongs\nGlobalOptionFilter=OSISFootnotes\n"
         "GlobalOptionFilter=OSISHeadings\n",
         TSwordKind::Commentary,
         {"Strong's numbers", "footnotes"}},
        {"[Lex]\nFeature=HebrewDef\n", TSwordKind::Lexicon, {}},
    };
    for (const auto& c : cases) {
        TSwordConf conf;
        ASSERT_TRUE(ParseSwordConf(c.conf, conf));
        EXPECT_EQ(LeftOutOf(conf, c.kind), c.leftOut) << c.conf;
    }
}

TEST(SwordModules, IndexesThatPointOutsideTheirData) {
    // Entries: offset (4 bytes), size (2 bytes).
    const std::string good("\0\0\0\0\x05\0\x05\0\0\0\x03\0", 12);
    EXPECT_EQ(CheckIndex(good, 6, 2, 8), "");
    EXPECT_NE(CheckIndex(good, 6, 2, 7), "");               // the second runs past the end
    // Ten bytes are one entry of six and a remainder of four.
    EXPECT_NE(CheckIndex(good.substr(0, 10), 6, 2, 8), ""); // cut short
    // The offset is 64 in data of length 0, which would fail if the size were not 0.
    const std::string empty("\x40\0\0\0\0\0", 6);           // empty entries point nowhere
    EXPECT_EQ(CheckIndex(empty, 6, 2, 0), "");
    // Verse entries of a compressed text: block (4), offset (4), size (2).
    const std::string verse("\x02\0\0\0\0\0\0\0\x09\0", 10);
    EXPECT_EQ(CheckBlockIndex(verse, 10, 3), "");
    EXPECT_NE(CheckBlockIndex(verse, 10, 2), "");
}

// Each test gets its own SWORD folder and its own empty target, so what one test installs or
// damages does not reach another.
class Installer : public ::testing::Test {
protected:
    void SetUp() override {
        MakeSwordBible(sword_.Path(), "Tiny");
        // The listing records size and problems as they are at this moment. Later changes to the
        // files do not show in modules_.
        modules_ = ListSwordModules({sword_.Path()});
        ASSERT_EQ(modules_.size(), 1u);
    }
    TempDir sword_, target_;
    std::vector<TSwordModule> modules_;
};

TEST_F(Installer, ConvertsASwordBibleThatTheEngineReads) {
    const TSwordModule& tiny = modules_[0];
    EXPECT_EQ(ListLine(tiny), "Tiny\tBible\ten\tyes");
    EXPECT_GT(tiny.Size, 0u);

    int started = 0, parts = 0;
    TInstallEvents events;
    events.ModuleStarted = [&](int, int, const std::string&) { ++started; };
    events.PartDone = [&](const std::string&, int, int) { ++parts; };
    TModuleFolder folder(target_.Path());
    // Install reports through one outcome for each module. On success its message is the folder
    // the module went to, named in small letters.
    const auto outcomes = folder.Install(modules_, Options(), events);
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].Done) << outcomes[0].Message;
    EXPECT_EQ(outcomes[0].Message, target_.Path() + "tiny");
    EXPECT_EQ(started, 1);
    // Only some progress is required; the number of parts is left to the converter.
    EXPECT_GT(parts, 0);
    // Nothing but the module and the list of what was installed.
    EXPECT_EQ(Entries(target_.Path()), (std::vector<std::string>{kInstalledListName, "tiny"}));

    // Reads the result with the program's own Bible class, so the check covers what a reader gets
    // and not just the files that were written.
    TBible bible;
    bible.LoadIniFile(target_.Path() + "tiny/lectorix.ini");
    EXPECT_EQ(bible.BibleName, "A test Bible");
    EXPECT_TRUE(bible.StrongNumbers);
    bible.OpenChapter(1, 1);
    // Stops the test here if the chapter is too short, because the next lines index into the
    // verses.
    ASSERT_GE(bible.Verses.size(), 3u);
    EXPECT_NE(bible.Verses[0].find("In the beginning"), std::string::npos) << bible.Verses[0];
    EXPECT_NE(bible.Verses[0].find("7225"), std::string::npos) << bible.Verses[0];
    bible.OpenChapter(43, 3);
    // Verses are stored from 0, so verse 16 is at index 15 and needs at least 16 entries.
    ASSERT_GE(bible.Verses.size(), 16u);
    EXPECT_NE(bible.Verses[15].find("so loved the world"), std::string::npos);

    // Installed once only; then removed, with nothing left behind.
    const auto again = folder.Install(modules_, Options());
    // The second attempt is refused with a reason, and the listing still holds a single entry.
    EXPECT_FALSE(again[0].Done);
    EXPECT_NE(again[0].Message.find("already installed"), std::string::npos);
    ASSERT_EQ(folder.Installed().size(), 1u);
    EXPECT_EQ(folder.Installed()[0].Path, "tiny");
    // Removal goes by the folder name shown in Path. The file with the list stays behind without
    // entries, and removing the same module again fails.
    const TInstallOutcome removed = folder.Remove("tiny");
    EXPECT_TRUE(removed.Done) << removed.Message;
    EXPECT_TRUE(folder.Installed().empty());
    EXPECT_EQ(Entries(target_.Path()), (std::vector<std::string>{kInstalledListName}));
    EXPECT_FALSE(folder.Remove("tiny").Done);
}

// An English lexicon is listed in Windows-1252, but its transliterations hold
// a letter that code page lacks (ĕ): it is written as a UTF-8 dictionary,
// declared in front of its articles, every letter itself.
TEST(InstallerDictionaries, AWesternLexiconDeclaresItsCodePage) {
    TempDir sword, target;
    MakeSwordLexicon(sword.Path(), "TinyLex");
    const std::vector<TSwordModule> modules = ListSwordModules({sword.Path()});
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(ListLine(modules[0]), "TinyLex\tlexicon\ten\tyes");
    EXPECT_EQ(modules[0].CodePage, 1252);

    TModuleFolder folder(target.Path());
    const auto outcomes = folder.Install(modules, Options());
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].Done) << outcomes[0].Message;
    TDict lexicon;
    const std::string base = target.Path() + "Strongs/hebrew";
    ASSERT_TRUE(lexicon.LoadDictionary(base + ".idx", base + ".htm"));
    EXPECT_EQ(lexicon.Name(), "A test lexicon");
    EXPECT_EQ(lexicon.DeclaredCodePage(), kUtf8CodePage);
    EXPECT_EQ(lexicon.IndexCodePage(), kUtf8CodePage);
    // The heading is removed, the letters read as they were.
    EXPECT_EQ(lexicon.GetArticle("00430"), "\r\n'elôhîym plural of 0433; God\r\n");
    EXPECT_EQ(lexicon.GetArticle("00433"), "\r\n'ĕlôahh a deity\r\n");
}

// The first Hebrew lexicon goes where the Strong's pane reads it; another one
// stands beside it with the dictionaries.
TEST(InstallerDictionaries, ASecondStrongsLexiconStandsBeside) {
    TempDir sword, target;
    MakeSwordLexicon(sword.Path(), "FirstLex");
    MakeSwordLexicon(sword.Path(), "SecondLex");
    const std::vector<TSwordModule> modules = ListSwordModules({sword.Path()});
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].StrongsLexicon, "hebrew");
    const auto outcomes = TModuleFolder(target.Path()).Install(modules, Options());
    ASSERT_TRUE(outcomes[0].Done && outcomes[1].Done) << outcomes[1].Message;
    EXPECT_EQ(outcomes[0].Message, target.Path() + "Strongs/hebrew");
    EXPECT_EQ(outcomes[1].Message, target.Path() + "Dictionaries/secondlex");

    // A new version of the second, staged alone (and so in Strongs/), takes
    // the old one's place, not the first one's.
    TempDir staging;
    TModuleFolder stage(staging.Path());
    ASSERT_TRUE(stage.Install({modules[1]}, Options())[0].Done);
    const TInstallOutcome adopted = TModuleFolder(target.Path()).Adopt(stage, "SecondLex");
    ASSERT_TRUE(adopted.Done) << adopted.Message;
    EXPECT_EQ(adopted.Message, target.Path() + "Dictionaries/secondlex");
    std::vector<std::string> paths;
    for (const TInstalledModule& m : TModuleFolder(target.Path()).Installed())
        paths.push_back(m.Name + " " + m.Path);
    EXPECT_EQ(paths, (std::vector<std::string>{"FirstLex Strongs/hebrew",
                                               "SecondLex Dictionaries/secondlex"}));
    EXPECT_TRUE(fs::exists(target.Path() + "Strongs/hebrew.idx"));
}

TEST_F(Installer, RefusesDamagedModulesAndLeavesNothingBehind) {
    // The data file cut short: the index points past its end.
    const std::string data = modules_[0].DataPath + "ot";
    // Ten bytes are left, fewer than the index refers to. The folder has to be listed again,
    // because the problem is found while listing.
    fs::resize_file(data, 10);
    const std::vector<TSwordModule> damaged = ListSwordModules({sword_.Path()});
    EXPECT_NE(damaged[0].Problem.find("beyond the end"), std::string::npos) << damaged[0].Problem;

    TModuleFolder folder(target_.Path());
    auto outcomes = folder.Install(damaged, Options());
    EXPECT_FALSE(outcomes[0].Done);
    // The problem found by the listing is passed on word for word, and the target stays untouched:
    // not even the list of installed modules is made.
    EXPECT_EQ(outcomes[0].Message, damaged[0].Problem);
    EXPECT_TRUE(Entries(target_.Path()).empty());

    // Files the listing could not see fail in the converter: the module is
    // refused with the converter's reason, and nothing is left.
    fs::remove(data);
    fs::remove(modules_[0].DataPath + "ot.vss");
    fs::resize_file(modules_[0].DataPath + "nt", 0);
    outcomes = folder.Install(modules_, Options());
    EXPECT_FALSE(outcomes[0].Done);
    EXPECT_FALSE(outcomes[0].Message.empty());
    EXPECT_TRUE(Entries(target_.Path()).empty());

    // A folder that cannot be made.
    target_.Write("file", "x");
    // "file" is an ordinary file, so no folder can be made beneath it.
    TModuleFolder nowhere(target_.Path() + "file/modules");
    outcomes = nowhere.Install(modules_, Options());
    EXPECT_FALSE(outcomes[0].Done);
    EXPECT_NE(outcomes[0].Message.find("cannot make the folder"), std::string::npos);
}

TEST_F(Installer, CommandLine) {
    // The rows run in order on one target folder, so they cannot be rearranged: removing Tiny
    // fails with status 1 before it is installed and succeeds after. Status 2 stands for a wrong
    // command line, such as two actions at once or a missing --to. The name is accepted as "tiny"
    // as well.
    struct {
        std::vector<std::string> args;
        int status;
        std::string out, err; // parts of what is printed
    } cases[] = {
        {{"--list", "--sword", sword_.Path()}, 0, "Tiny\tBible\ten\tyes\n", ""},
        {{"--batch", "Nothing", "--to", target_.Path(), "--sword", sword_.Path()},
         1,
         "",
         "Nothing: no SWORD module of that name is installed"},
        {{"--batch", "--to", target_.Path()}, 2, "", "usage"},
        {{"--batch", "Tiny"}, 2, "", "usage"},
        {{"--list", "--remove"}, 2, "", "usage"},
        {{"--remove", "Tiny", "--to", target_.Path()}, 1, "", "not installed"},
        {{"--batch", "tiny", "--to", target_.Path(), "--sword", sword_.Path()},
         0,
         "Tiny: installed in",
         ""},
        {{"--installed", "--to", target_.Path()}, 0, "Tiny\tBible\ttiny\n", ""},
        {{"--remove", "Tiny", "--to", target_.Path()}, 0, "Tiny: removed", ""},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunInstallCli(c.args, Options(), out, err), c.status) << err.str();
        // Only a part of the output is looked for, so a row with an empty part puts no condition
        // on that stream.
        EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
}

TEST(InstallLock, OneInstallerAtATime) {
    TempDir runtime;
    // The value is copied before setenv, which may invalidate the pointer. After that the pointer
    // serves only to tell whether the variable was set at all.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    // A private runtime folder keeps the test apart from an installer that is really running on
    // the machine.
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    {
        // The lock also holds between two objects of one process. Both go at the end of the block,
        // and that alone must free it for the next one.
        TInstallLock first, second;
        std::string error;
        EXPECT_TRUE(first.Acquire(error)) << error;
        EXPECT_FALSE(second.Acquire(error));
        EXPECT_NE(error.find("another lectorix-install is running"), std::string::npos);
    }
    TInstallLock afterwards;
    std::string error;
    EXPECT_TRUE(afterwards.Acquire(error)) << error;
    // The checks above use EXPECT, which carries on after a failure, so the environment is
    // restored for the tests that follow in either case.
    if (old)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

namespace {

// Sets (or with nullptr unsets) an environment variable for the life of the object.
class EnvValue {
public:
    EnvValue(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvValue() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

int ModeOf(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// Whether the process `pid` runs (a zombie nobody reaps does not).
bool Runs(pid_t pid) {
    std::string stat;
    if (!ReadFileBytes("/proc/" + std::to_string(pid) + "/stat", stat))
        return false;
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
}

// The configuration of the test Bible "Tiny" in `root` with another DataPath.
void SetDataPath(const std::string& root, const std::string& dataPath) {
    std::string conf;
    ASSERT_TRUE(ReadFileBytes(root + "mods.d/tiny.conf", conf));
    const size_t at = conf.find("DataPath=");
    ASSERT_NE(at, std::string::npos);
    conf.replace(at, conf.find('\n', at) - at, "DataPath=" + dataPath);
    ASSERT_TRUE(WriteFileBytes(root + "mods.d/tiny.conf", conf));
}

} // namespace

// A module's data lies inside its SWORD folder: a DataPath from the root, with
// "..", or through a link that leads out is refused before any conversion.
TEST_F(Installer, DataPathsStayInsideTheirSwordFolder) {
    TempDir outside;
    fs::copy(sword_.Path() + "modules", outside.Path() + "modules", fs::copy_options::recursive);
    fs::create_directory_symlink(outside.Path() + "modules", sword_.Path() + "elsewhere");
    const std::string relativeOut = fs::path(outside.Path() + "modules/texts/rawtext/tiny/")
                                        .lexically_relative(sword_.Path())
                                        .string();
    const std::string original = "./modules/texts/rawtext/tiny/";
    for (const std::string& path : {outside.Path() + "modules/texts/rawtext/tiny/", relativeOut,
                                    std::string("./modules/../../../../../../../..") +
                                        outside.Path() + "modules/texts/rawtext/tiny/",
                                    std::string("./elsewhere/texts/rawtext/tiny/")}) {
        SetDataPath(sword_.Path(), path);
        const std::vector<TSwordModule> modules = ListSwordModules({sword_.Path()});
        ASSERT_EQ(modules.size(), 1u);
        EXPECT_NE(modules[0].Problem.find("leads outside its SWORD folder"), std::string::npos)
            << path << " -> " << modules[0].Problem;
        const auto outcomes = TModuleFolder(target_.Path()).Install(modules, Options());
        EXPECT_FALSE(outcomes[0].Done) << path;
    }
    // The converter keeps to the folder too, whatever it is asked.
    SetDataPath(sword_.Path(), relativeOut);
    const auto outcomes = TModuleFolder(target_.Path()).Install(modules_, Options());
    EXPECT_FALSE(outcomes[0].Done) << outcomes[0].Message;
    EXPECT_TRUE(Entries(target_.Path()).empty());
    SetDataPath(sword_.Path(), original);
    EXPECT_TRUE(ListSwordModules({sword_.Path()})[0].Convertible());
}

// A module named like an option is converted like any other, and so are the
// others of the batch.
TEST_F(Installer, NamesAreNotReadAsOptions) {
    std::string conf;
    ASSERT_TRUE(ReadFileBytes(sword_.Path() + "mods.d/tiny.conf", conf));
    conf.replace(conf.find("[Tiny]"), 6, "[--help]");
    ASSERT_TRUE(WriteFileBytes(sword_.Path() + "mods.d/help.conf", conf));
    const std::vector<TSwordModule> modules = ListSwordModules({sword_.Path()});
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].Name, "--help");
    const auto outcomes = TModuleFolder(target_.Path()).Install(modules, Options());
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_TRUE(outcomes[0].Done) << outcomes[0].Message;
    EXPECT_TRUE(outcomes[1].Done) << outcomes[1].Message;
}

// What the converter says names none of its scratch files.
TEST(InstallerDictionaries, ReasonsNameNoScratchFiles) {
    TempDir sword, target, tools;
    const std::vector<TSwordModule> modules = TinyLexiconAlone(sword);
    ASSERT_EQ(modules.size(), 1u);
    for (const std::string& script :
         {std::string("echo \"@failed $5\tcannot open ${2#--out=}x/y.idx\"\n"),
          std::string("echo \"No such file: '/tmp/lectorix-sword-ab12/mods.d/x.conf'\" >&2\n"
                      "exit 1\n")}) {
        const auto outcomes =
            TModuleFolder(target.Path()).Install(modules, ShellConverter(tools, script));
        EXPECT_FALSE(outcomes[0].Done);
        EXPECT_NE(outcomes[0].Message.find("a temporary file"), std::string::npos)
            << outcomes[0].Message;
        EXPECT_EQ(outcomes[0].Message.find("lectorix-"), std::string::npos) << outcomes[0].Message;
    }
}

// A converter that reports a dictionary done whose articles are all empty has
// installed nothing.
TEST(InstallerDictionaries, AnEmptyConversionIsNotInstalled) {
    TempDir sword, target, tools;
    const std::vector<TSwordModule> modules = TinyLexiconAlone(sword);
    ASSERT_EQ(modules.size(), 1u);
    // convert --out=DIR --sword=ROOT -- NAME KIND CODEPAGE DEST
    const TInstallOptions options = ShellConverter(tools, "out=${2#--out=}\n"
                                                  "mkdir -p \"$(dirname \"$out$8\")\"\n"
                                                  "printf 'Empty\\r\\nword\\r\\n0\\r\\n' > "
                                                  "\"$out$8.idx\"\n"
                                                  "printf ' \\r\\n' > \"$out$8.htm\"\n"
                                                  "echo \"@done $5\"\n");
    TModuleFolder folder(target.Path());
    const auto outcomes = folder.Install(modules, options);
    EXPECT_FALSE(outcomes[0].Done);
    EXPECT_NE(outcomes[0].Message.find("holds no article"), std::string::npos)
        << outcomes[0].Message;
    EXPECT_TRUE(folder.Installed().empty());
    EXPECT_FALSE(fs::exists(target.Path() + "Strongs/hebrew.idx"));
}

// Without a runtime folder of the user's, the lock goes to a folder only the
// user can write; a shared or planted one is never used.
TEST(InstallLock, LivesInAFolderOfTheUsersOwn) {
    TempDir home, temp, shared, planted;
    fs::permissions(shared.Path(), fs::perms::all); // 0777: anyone may write
    EnvValue runtime("XDG_RUNTIME_DIR", shared.Path().c_str());
    EnvValue cache("XDG_CACHE_HOME", nullptr);
    EnvValue homeValue("HOME", home.Path().c_str());
    EnvValue tmpdir("TMPDIR", temp.Path().c_str());

    const std::string own = home.Path() + ".cache/lectorix/lectorix-install.lock";
    EXPECT_EQ(TInstallLock::LockFile(), own);
    EXPECT_EQ(ModeOf(home.Path() + ".cache/lectorix"), 0700);
    {
        TInstallLock lock;
        std::string error;
        EXPECT_TRUE(lock.Acquire(error)) << error;
    }

    // A link in its place is not followed: the temporary folder's own one.
    fs::remove_all(home.Path() + ".cache/lectorix");
    fs::create_directory_symlink(planted.Path(), home.Path() + ".cache/lectorix");
    const std::string fallback =
        temp.Path() + "lectorix-" + std::to_string(geteuid()) + "/lectorix-install.lock";
    EXPECT_EQ(TInstallLock::LockFile(), fallback);
    EXPECT_EQ(ModeOf(temp.Path() + "lectorix-" + std::to_string(geteuid())), 0700);

    // Another user's folder (made as the superuser) or a link there: no lock.
    fs::remove_all(temp.Path() + "lectorix-" + std::to_string(geteuid()));
    fs::create_directory_symlink(planted.Path(),
                                 temp.Path() + "lectorix-" + std::to_string(geteuid()));
    EXPECT_EQ(TInstallLock::LockFile(), "");
    TInstallLock lock;
    std::string error;
    EXPECT_FALSE(lock.Acquire(error));
    EXPECT_NE(error.find("no folder of this user's own"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(planted.Path()));
    if (geteuid() == 0) {
        fs::remove(temp.Path() + "lectorix-" + std::to_string(geteuid()));
        const std::string theirs = temp.Path() + "lectorix-0";
        ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_EQ(TInstallLock::LockFile(), "");
    }
}

// The scratch folders of killed runs go at the next run; those of a run that
// still works stay.
TEST_F(Installer, ScratchFoldersOfKilledRunsAreRemoved) {
    const std::string stale =
        target_.Path() + ".lectorix-install-" + std::to_string(EndedProcess()) + "-AbC123/";
    const std::string running =
        target_.Path() + ".lectorix-install-" + std::to_string(getppid()) + "-XyZ789/";
    fs::create_directories(stale + "tiny");
    fs::create_directories(running);
    TempDir victim;
    victim.Write("keep", "precious");
    fs::create_directory_symlink(victim.Path(), stale + "link");

    const auto outcomes = TModuleFolder(target_.Path()).Install(modules_, Options());
    ASSERT_TRUE(outcomes[0].Done) << outcomes[0].Message;
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::is_directory(running));
    EXPECT_TRUE(fs::exists(victim.Path() + "keep"));
    EXPECT_EQ(Entries(target_.Path()),
              (std::vector<std::string>{fs::path(running).parent_path().filename().string(),
                                        kInstalledListName, "tiny"}));
}

// A helper does not outlive the installer that runs it.
TEST(RunProcessTest, TheHelperEndsWithTheInstaller) {
    TempDir dir;
    const std::string pidFile = dir.Path() + "pid";
    const pid_t installer = fork();
    ASSERT_GE(installer, 0);
    if (installer == 0) {
        std::string errors;
        RunProcess(
            {"/bin/sh", "-c",
             "echo $$ > " + pidFile + ".new && mv " + pidFile + ".new " + pidFile +
                 " && exec sleep 600"},
            [](const std::string&) {}, errors);
        _exit(0);
    }
    std::string text;
    for (int i = 0; i < 6000 && !ReadFileBytes(pidFile, text); ++i)
        usleep(10000);
    ASSERT_FALSE(text.empty());
    const pid_t helper = static_cast<pid_t>(std::stol(text));
    EXPECT_TRUE(Runs(helper));
    kill(installer, SIGKILL);
    waitpid(installer, nullptr, 0);
    for (int i = 0; i < 6000 && Runs(helper); ++i)
        usleep(10000);
    EXPECT_FALSE(Runs(helper));
    if (Runs(helper))
        kill(helper, SIGKILL);
}

/*
 * Prints cross-references, parallel translations and commentary text for a typed reference. Each
 * command checks the program folder, loads the module that the reference is parsed against,
 * refuses a chapter beyond the book's last, and has a page builder collect the content. The
 * results are then reduced to plain text in the code page of the module or row they came from.
 */
#include "cli/reference_commands.h"

#include "cli/cli_support.h"
#include "module/bible.h"
#include "reference/commentary_page.h"
#include "reference/comparison_page.h"
#include "reference/xref_page.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "text/string_procs.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace {

std::string ModuleFolder(const std::string& programFolder, const std::string& name) {
    return WithTrailingSlash(programFolder) + name;
}

// The folder names of the Bibles of a program folder, by their names.
StringList BibleFolders(const std::string& programFolder) {
    std::vector<std::pair<std::string, std::string>> bibles; // name, folder
    std::error_code ec;
    // One object is reused for every descriptor, so the name and folder are stored before the next
    // one is loaded.
    TBible bible;
    // With `ec`, a folder that cannot be opened gives an empty list instead of an exception, and
    // compare then reports that there is no Bible.
    for (const auto& entry : std::filesystem::directory_iterator(programFolder, ec)) {
        const std::string folder = entry.path().filename().string();
        const std::string descriptor = entry.path().string() + "/lectorix.ini";
        if (!entry.is_directory(ec) || !FileExists(descriptor))
            continue;
        try {
            bible.LoadIniFile(descriptor);
        } catch (const EngineError&) {
            // A descriptor that cannot be read only drops its own folder from the list.
            continue;
        }
        if (bible.Bible)
            bibles.emplace_back(bible.BibleName, folder);
    }
    // The order matters beyond display: compare takes the first folder as its reading module when
    // no --modules is given.
    std::sort(bibles.begin(), bibles.end(),
              [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    StringList folders;
    for (auto& found : bibles)
        folders.push_back(std::move(found.second));
    return folders;
}

StringList SplitNames(const std::string& text) {
    StringList names;
    size_t start = 0;
    // The test is <= so that a trailing comma is noticed: for "a," the start reaches 2, the text's
    // size, and the empty name found there is refused. For "a,b" the start ends at 4, past the
    // size of 3.
    while (start <= text.size()) {
        size_t comma = std::min(text.find(',', start), text.size());
        std::string name = Trim(std::string_view(text).substr(start, comma - start));
        Require(!name.empty(), "empty module name in --modules " + text);
        names.push_back(std::move(name));
        start = comma + 1;
    }
    return names;
}

void RequireProgramFolder(const std::string& folder) {
    Require(DirectoryExists(folder), "no such program folder: " + folder);
}

} // namespace

int CrossReferencesCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 4)
        throw UsageError{};
    RequireProgramFolder(args[1]);
    TBible bible;
    LoadModule(bible, ModuleFolder(args[1], args[2]));
    int book, chapter, from, to;
    ParseReference(bible, args[3], book, chapter, from, to);
    // ChapterQty is indexed by the parsed book, so this has to follow ParseReference.
    Require(chapter <= bible.ChapterQty[book],
            "chapter past the end of " + Utf8(bible, bible.FullName[book]));
    // The typed verse is the number the page shows; one that no verse shows
    // is read as a position (past the end: the last verse).
    int position = from, end = to;
    // The call works on copies because it rewrites its arguments; `from` keeps the typed number
    // whenever a verse shows it.
    if (bible.TypedVerses(book, chapter, position, end) == 0)
        from = position;
    const std::string folder = WithTrailingSlash(args[1]) + "TSK";
    const TCrossReferencePage page = BuildCrossReferencePage(bible, folder, book, chapter, from);
    Require(page.HasFile,
            "no cross-reference file for " + Utf8(bible, bible.FullName[book]) + " in " + folder);
    for (const TCrossReference& reference : page.References)
        out << Utf8(bible, reference.Label) << '\t'
            << PlainText(reference.Text, bible.TextCodePage()) << '\n';
    return 0;
}

int CompareCommand(const std::vector<std::string>& args, std::ostream& out) {
    std::vector<std::string> positional;
    StringList modules;
    for (size_t i = 1; i < args.size(); ++i) {
        // A --modules without a following value fails this test and is refused by the next branch
        // as an unknown option.
        if (args[i] == "--modules" && i + 1 < args.size())
            modules = SplitNames(args[++i]);
        else if (args[i].rfind("--", 0) == 0)
            throw UsageError{};
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 2)
        throw UsageError{};
    const std::string& programFolder = positional[0];
    RequireProgramFolder(programFolder);
    if (modules.empty())
        modules = BibleFolders(programFolder);
    Require(!modules.empty(), "no Bible in " + programFolder);
    // Names are checked before anything is loaded, because the `load` callback below can only
    // answer false and would not name the module at fault.
    for (const std::string& name : modules)
        Require(FileExists(ModuleFolder(programFolder, name) + "/lectorix.ini"),
                "no module " + name + " in " + programFolder);

    TBible reading, translation;
    // The first module is the reading one: the reference is parsed with its book names and the
    // verses are numbered by it.
    LoadModule(reading, ModuleFolder(programFolder, modules.front()));
    int book, chapter, from, to;
    ParseReference(reading, positional[1], book, chapter, from, to);
    Require(chapter <= reading.ChapterQty[book],
            "chapter past the end of " + Utf8(reading, reading.FullName[book]));
    reading.OpenChapter(book, chapter);
    int first = from, last = to;
    if (reading.TypedVerses(book, chapter, first, last) == 0)
        from = first, to = last;
    TComparisonOptions options;
    // No verse means the whole chapter, whose VerseCount is known since OpenChapter. Verses 16-18
    // give 3, and a single verse, with `to` at 0, gives 1.
    options.VersesPerPage = from == 0 ? reading.VerseCount : (to >= from ? to - from + 1 : 1);
    // A `from` of 0 stands for no verse, so the place is raised to verse 1.
    TComparisonPlace place{book, chapter, std::max(from, 1)};
    const StringList names(modules.begin() + 1, modules.end());
    auto load = [&](const std::string& name, TBible& module) {
        const std::string descriptor = ModuleFolder(programFolder, name) + "/lectorix.ini";
        // Resolved paths are compared, so the reading module is recognised even when it is named
        // again in another spelling, and it is not loaded a second time.
        if (ResolvePath(descriptor) == ResolvePath(reading.IniFile))
            return false;
        try {
            module.LoadIniFile(descriptor);
            return true;
        } catch (const EngineError&) {
            return false;
        }
    };
    const TComparisonPage page =
        BuildComparisonPage(reading, translation, place, names, load, options);
    // Rows may come from modules in different code pages, so each is converted with its own.
    for (const auto& block : page.Blocks)
        for (const TComparisonRow& row : block)
            out << ToUtf8(row.ShortName + " " + row.Passage, row.CodePage) << '\t'
                << PlainText(row.Text, row.CodePage) << '\n';
    return 0;
}

int CommentCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 4)
        throw UsageError{};
    RequireProgramFolder(args[1]);
    TBible commentary;
    LoadModule(commentary, WithTrailingSlash(args[1]) + "Commentaries/" + args[2]);
    int book, chapter, from, to;
    ParseReference(commentary, args[3], book, chapter, from, to);
    Require(chapter <= commentary.ChapterQty[book],
            "chapter past the end of " + Utf8(commentary, commentary.FullName[book]));
    // The commentary fills both module arguments, as no separate Bible is loaded; the reference
    // was likewise parsed against the commentary's own books.
    const TCommentaryPage page =
        BuildCommentaryPage(commentary, book, chapter, commentary, true, from);
    const std::string place = Utf8(commentary, commentary.FullPassageText(book, chapter, from, 0));
    // A page for another book or chapter counts as nothing found, so its text is not printed under
    // the wrong reference.
    Require(!page.Pieces.empty() && page.Book == book && page.Chapter == chapter,
            Utf8(commentary, commentary.BibleName) + " has nothing on " + place);
    auto piece =
        std::find_if(page.Pieces.begin(), page.Pieces.end(),
                     [&](const TCommentaryPiece& p) { return p.Anchor == page.ScrollAnchor; });
    // The anchor is tested for being empty because an empty one would match a piece that has no
    // anchor. This check must also come before `piece` is dereferenced.
    Require(!page.ScrollAnchor.empty() && piece != page.Pieces.end(),
            Utf8(commentary, commentary.BibleName) + " has no comment on or before " + place);
    std::string text = piece->Text;
    // Breaks become newlines before PlainText reduces the markup, which keeps the comment's lines
    // apart. The change is made on a copy, since the page is const.
    ReplaceText(text, "<br>", "\n", true);
    out << PlainText(text, commentary.TextCodePage()) << '\n';
    return 0;
}

// A module descriptor (lectorix.ini) as it may come with a downloaded module:
// loaded, then every book's names and numbers used as the program uses them.

#include "fuzz_support.h"
#include "module/bible.h"
#include "text/errors.h"

#include <cstdlib>
#include <filesystem>

// Writes the input bytes as a descriptor, loads it, and walks every book through paths, passage
// texts, numbering conversions and reference parsing. A descriptor refused with EngineError is a
// normal end; any other exception escapes, and a broken range aborts, so the fuzzer records both.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFolder() + "Module/lectorix.ini";
    // A static initialiser runs once per process, so later inputs only rewrite the file.
    static const bool folder = [] {
        std::filesystem::create_directories(ScratchFolder() + "Module");
        return true;
    }();
    (void)folder;
    WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    TBible bible;
    try {
        bible.LoadIniFile(path);
    } catch (const EngineError&) {
        return 0;
    }
    if (bible.BibleName.empty() || bible.BookQty < 0 || bible.BookQty > TBible::MaxBooks)
        std::abort();
    (void)bible.EnglishOrder();
    (void)bible.TextCodePage();
    // Books count from 1, so a descriptor with BookQty 0 skips the loop.
    for (int book = 1; book <= bible.BookQty; ++book) {
        const int chapters = bible.ChapterQty[book];
        // Zero chapters is accepted, so the calls below also get chapter 0.
        if (chapters < 0 || chapters > TBible::MaxChapters)
            std::abort();
        (void)bible.BookFilePath(book);
        (void)bible.ShortPassageText(book, chapters, 1, 2);
        (void)bible.FullPassageText(book, chapters, 0, 0);
        int b, c, v;
        if (bible.ModuleToRussian(book, chapters, 1, b, c, v))
            (void)bible.RussianToModule(b, c, v, b, c, v);
        (void)bible.ModuleToEnglish(book, chapters, 1, b, c, v);
        int from, to;
        (void)bible.ParsePassage(bible.FirstShortName[book] + " 1:1", b, c, from, to);
    }
    return 0;
}

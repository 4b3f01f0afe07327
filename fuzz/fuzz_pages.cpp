// The commentary page and the comparison of translations, built from two
// modules whose books share one fuzzed book file each, and the comparison list
// file. Input parts (cut at NUL): the book file of the module being read, the
// book file of the commentary or translation, descriptor lines of each,
// numbers "book chapter verse versesPerPage flags", the comparison list file.
// Flags: bit 0 the second module is a commentary, bit 1 Strong's numbers shown,
// bit 2 both are the same module.

#include "fuzz_support.h"
#include "module/bible.h"
#include "reference/commentary_page.h"
#include "reference/comparison_page.h"
#include "text/errors.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    std::vector<int> n = NumbersIn(parts[4]);
    n.resize(std::max<std::size_t>(n.size(), 5), 1);
    const int flags = n[4];

    const std::string readingIni =
        WriteFuzzModule(ScratchFolder() + "reading/", "Reading",
                        parts.Count() > 1 ? parts[0] : kSmallBook, parts[2], 66);
    const std::string otherIni =
        WriteFuzzModule(ScratchFolder() + "other/", "Other",
                        parts.Count() > 1 ? parts[1] : kSmallBook, parts[3], 66);
    TBible reading, other;
    try {
        reading.LoadIniFile(readingIni);
        other.LoadIniFile(otherIni);
    } catch (const EngineError&) {
        return 0;
    }

    TBible& source = (flags & 4) ? reading : other;
    const TCommentaryPage page = BuildCommentaryPage(reading, n[0], n[1], source, flags & 1, n[2]);
    if (!page.ScrollAnchor.empty() &&
        std::none_of(page.Pieces.begin(), page.Pieces.end(), [&](const TCommentaryPiece& piece) {
            return piece.Anchor == page.ScrollAnchor;
        }))
        std::abort(); // the page scrolls to an anchor it has
    if ((flags & 1) && !page.HasChapter && !page.Pieces.empty())
        std::abort(); // a commentary shows no other chapter than the one asked for

    const std::string user = ScratchFolder() + "user/";
    std::filesystem::create_directories(user);
    WriteWholeFile(user + "bibles_paral_view.ini", parts[5]);
    const StringList names = ReadComparisonList(user, {"Other", "Reading", "Missing"});
    auto load = [&](const std::string& name, TBible& module) {
        if (name != "Other")
            return false;
        try {
            module.LoadIniFile(otherIni);
            return true;
        } catch (const EngineError&) {
            return false;
        }
    };
    TComparisonPlace place{n[0], n[1], n[2]};
    TComparisonOptions options;
    options.VersesPerPage = n[3];
    options.ShowStrongNumbers = flags & 2;
    TBible translation;
    try {
        const TComparisonPage comparison =
            BuildComparisonPage(reading, translation, place, names, load, options);
        if (comparison.Blocks.empty() || place.FirstVerse < 1)
            std::abort();
    } catch (const EngineError&) {
    }
    return 0;
}

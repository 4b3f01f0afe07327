// The settings file with its saved tabs, and the per-user list files: read,
// written back and read again; the page colours of the settings on a palette,
// every text colour readable. Input parts (cut at NUL): the settings file,
// the history, bookmark and memo files, numbers "screenWidth screenHeight",
// the palette's colour texts "base text link".

#include "app/shell/error_report.h"
#include "app/shell/page_colours.h"
#include "app/shell/settings.h"
#include "app/shell/tab_info.h"
#include "fuzz_support.h"
#include "reference/comparison_page.h"
#include "text/errors.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// Both lists are handed to the tab tables by address and run in parallel: the third entry,
// "Reina-Valera", goes with the third short name, "RV".
const StringList kEntries = {"King James $$$ kjv", "World English $$$ web",
                             "Reina-Valera $$$ rv1909"};
const StringList kShortNames = {"KJV", "WEB", "RV"};

// Both the fuzzed file and the file saved from it pass through here, so what SaveSettings writes
// meets the same tab checks as the input.
void ReadSettings(TSettings& settings, TTabTable& tabs, const std::string& file, int width,
                  int height, TErrorLog& log) {
    LoadSettings(settings, file, width, height, &log, "line", &tabs);
    tabs.Rebind();
    const TTabStrip strip = tabs.BuildStrip();
    const int tabCount = static_cast<int>(strip.Captions.size());
    const int current = tabs.ChooseCurrentTab(settings.LastTab, settings.LastAddress, tabCount);
    // With no tabs at all, index 0 is still accepted; with three, 0 to 2.
    if (current < 0 || current >= std::max(tabCount, 1))
        std::abort();
    (void)tabs.SaveStrings(tabCount);
    // Skipped for a single tab, so the table is never asked to give up its last one.
    if (tabCount > 1)
        tabs.RemoveTab(current, tabCount);
    try {
        (void)ComparisonVerseCount(settings.Options.VersesPerPage);
    } catch (const EConvertError&) {
    }
}

// The page colours of `s` on the palette of the words of `palette` (colour
// texts; others leave the bundled colour): every text and link colour keeps a
// readable contrast with the background, the reading pane's also with the
// verse gone to.
void CheckPageColours(const TSettings& s, std::string_view palette) {
    TPaletteRoles roles{{255, 255, 255}, {0, 0, 0}, {0, 0, 255}};
    std::vector<std::string> words;
    for (std::size_t at = 0; at < palette.size();) {
        const std::size_t end = std::min(palette.find(' ', at), palette.size());
        words.emplace_back(palette.substr(at, end - at));
        at = end + 1;
    }
    TRgb* role[] = {&roles.Base, &roles.Text, &roles.Link};
    for (std::size_t i = 0; i < words.size() && i < 3; ++i)
        if (const auto colour = RgbFromText(words[i]))
            *role[i] = *colour;
    const TPageColours stored{RgbFromColor(s.DefBackground),
                              RgbFromColor(s.DefFontColor),
                              RgbFromColor(s.RefFontColor),
                              RgbFromColor(s.DefHotSpotColor),
                              RgbFromText(s.SelTextColor).value_or(TRgb{255, 0, 0}),
                              RgbFromColor(s.MarkedVerseColor)};
    for (const TPageColours& page :
         {ReadablePageColours(DesktopPageColours(roles, stored)), ReadablePageColours(stored)}) {
        if (LowestContrast(page.Background, PageInks(page)) < kReadableContrast ||
            LowestContrast(page.MarkedVerse, {page.Text, page.Link, page.FoundText}) <
                kReadableContrast)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    const std::string user = ScratchFolder() + "user/";
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    WriteWholeFile(user + "lectorix.ini", parts[0]);
    WriteWholeFile(user + "lectorix_history.ini", parts[1]);
    WriteWholeFile(user + "lectorix_bookmarks.ini", parts[2]);
    WriteWholeFile(user + "lectorix_memos.ini", parts[3]);
    std::vector<int> n = NumbersIn(parts[4]);
    n.resize(std::max<std::size_t>(n.size(), 2), 0);

    TErrorLog log;
    log.EchoToStandardError = false;
    TSettings settings;
    TTabTable tabs(&kEntries, &kShortNames);
    ReadSettings(settings, tabs, user + "lectorix.ini", n[0], n[1], log);
    settings.AddressCount = std::clamp(settings.AddressCount, 0, TTabTable::SlotCount);
    if (!SaveSettings(settings, user + "again.ini", n[0], n[1], settings.MainFormMaximized, &log))
        std::abort(); // the folder is writable
    TSettings again;
    TTabTable againTabs(&kEntries, &kShortNames);
    ReadSettings(again, againTabs, user + "again.ini", n[0], n[1], log);
    CheckPageColours(again, parts[5]);

    StringList history, bookmarks, memos;
    LoadUserLists(user, history, bookmarks, memos);
    if (!std::is_sorted(memos.begin(), memos.end()) || history.size() > kMaxHistoryEntries)
        std::abort();
    const TListsWritten written = SaveUserLists(user, history, bookmarks, memos, &log);
    if (!written.History || !written.Bookmarks || !written.Memos)
        std::abort();
    StringList history2, bookmarks2, memos2;
    LoadUserLists(user, history2, bookmarks2, memos2);
    if (history2 != HistoryToKeep(history) || bookmarks2 != bookmarks || memos2 != memos)
        std::abort(); // what is written reads back the same
    return 0;
}

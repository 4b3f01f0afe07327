// The toolbar layouts of the settings file: read from a fuzzed file, written
// back in place of their sections, and read again unchanged. Input parts (cut
// at NUL): the settings file, one more toolbar name.

#include "app/shell/error_report.h"
#include "app/shell/settings.h"
#include "fuzz_support.h"

#include "text/files.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    const std::string file = ScratchFolder() + "toolbars.ini";
    WriteWholeFile(file, parts[0]);
    StringList names = {"MainToolBar", "NavigationToolBar", "SearchToolBar"};
    if (parts.Count() > 1)
        names.emplace_back(parts[1]);

    TErrorLog log;
    log.EchoToStandardError = false;
    std::vector<TToolbarLayout> layouts = ReadToolbarLayouts(file, names, &log);
    if (layouts.size() > names.size())
        std::abort();
    // Sides are read as the names the window writes.
    for (const auto& layout : layouts)
        for (const std::string* side : {&layout.dockedTo, &layout.lastDock})
            if (*side != "" && *side != "TopDock" && *side != "BottomDock" && *side != "LeftDock" &&
                *side != "RightDock")
                std::abort();
    const bool plainNames = parts[1].find_first_of("[]=\r\n") == std::string_view::npos &&
                            Trim(std::string(parts[1])) == parts[1];
    if (!log.Lines().empty() || !plainNames)
        return 0;
    // The window writes a layout for each of its toolbars: the one read, else
    // where it stands (here one made from the input).
    std::vector<TToolbarLayout> written;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto read = std::find_if(layouts.begin(), layouts.end(),
                                       [&](const TToolbarLayout& l) { return l.name == names[i]; });
        TToolbarLayout layout;
        if (read != layouts.end()) {
            layout = *read;
        } else {
            layout.name = names[i];
            layout.visible = size % 2 == 0;
            layout.dockedTo = i % 2 ? "" : "LeftDock";
            layout.lastDock = "BottomDock";
            layout.dockRow = static_cast<int>(size % 7);
            layout.floatLeft = -static_cast<int>(i);
        }
        written.push_back(layout);
    }
    // A name given twice has one section: the first layout of that name.
    std::vector<TToolbarLayout> expected = written;
    for (auto& layout : expected)
        for (const auto& first : written)
            if (first.name == layout.name) {
                layout = first;
                break;
            }
    if (!AppendToolbarLayouts(file, written, &log))
        std::abort(); // the scratch file is writable
    if (ReadToolbarLayouts(file, names, &log) != expected || !log.Lines().empty())
        std::abort(); // what is written reads back the same
    // And writing it again changes nothing.
    std::string once, twice;
    ReadFileBytes(file, once);
    if (!AppendToolbarLayouts(file, written, &log) || !ReadFileBytes(file, twice) || once != twice)
        std::abort();
    return 0;
}

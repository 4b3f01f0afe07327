// The toolbar layouts of the settings file: read from a fuzzed file, written
// back in place of their sections, and read again unchanged. Input parts (cut
// at NUL): the settings file, one more toolbar name.

#include "app/error_report.h"
#include "app/settings.h"
#include "fuzz_support.h"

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
    // The window writes only the names of its sides (a damaged value read here
    // is never written back as it stands).
    auto side = [](std::string& name) {
        for (const char* known : {"", "TopDock", "BottomDock", "LeftDock", "RightDock"})
            if (name == known)
                return;
        name = "TopDock";
    };
    for (auto& layout : layouts) {
        side(layout.dockedTo);
        side(layout.lastDock);
    }
    const bool plainNames = parts[1].find_first_of("[]=\r\n") == std::string_view::npos &&
                            Trim(std::string(parts[1])) == parts[1];
    if (!log.Lines().empty() || !plainNames)
        return 0;
    if (!AppendToolbarLayouts(file, layouts, &log))
        std::abort(); // the scratch file is writable
    if (ReadToolbarLayouts(file, names, &log) != layouts)
        std::abort(); // what is written reads back the same
    return 0;
}

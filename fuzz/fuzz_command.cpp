// Command strings from pages, links, tabs and bookmarks as the reading pane
// reads them: no crash, a path word taken as plain never leads elsewhere, and
// every place written reads back the same.

#include "app/shell/command_string.h"
#include "fuzz_support.h"
#include "text/errors.h"

#include <cstdlib>

namespace {

void ExpectReadsBack(const std::string& path, int book, int chapter, int from, int to) {
    const TCommand read = ParseCommand(FormatGoCommand(path, book, chapter, from, to));
    if (read.Kind != TCommandKind::Go || read.Path != path || read.Book != book ||
        read.Chapter != chapter || read.From != from || read.To != to || !read.NamesVerse)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TCommand read;
    try {
        read = ParseCommand(text);
    } catch (const EConvertError&) {
        return 0;
    }
    if (read.Kind == TCommandKind::Go) {
        if (read.PlainPath &&
            (read.Path.empty() || read.Path == "." || read.Path == ".." ||
             read.Path.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos))
            std::abort();
        if (!read.Path.empty())
            ExpectReadsBack(read.Path, read.Book, read.Chapter, read.From, read.To);
    }
    // Any numbers, under the path word of a module.
    const std::vector<int> numbers = NumbersIn(text);
    auto at = [&](size_t i) { return i < numbers.size() ? numbers[i] : 0; };
    ExpectReadsBack("kjv", at(0), at(1), at(2), at(3));
    return 0;
}

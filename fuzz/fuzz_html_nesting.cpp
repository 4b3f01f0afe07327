// The nesting limit of pages on their way to the view. Input: one byte of
// limits (elements 1 to 16, tables 1 to 4, list items 1 to 4), then the page;
// the input's length sets the limit of table cells (1 to 32).
// What comes out nests within the limits (an empty anchor one level past them
// at most), is left as it is by a second pass, and is the same whether the
// page is read as bytes or as wide characters.

#include "fuzz_support.h"
#include "text/html_nesting.h"

#include <cstdio>
#include <cstdlib>

#define CHECK(holds) Check(holds, __LINE__)

namespace {

void Check(bool holds, int line) {
    if (holds)
        return;
    std::fprintf(stderr, "fuzz_html_nesting.cpp:%d: check failed\n", line);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const TNestingLimits limits{1 + (data[0] & 15), 1 + ((data[0] >> 4) & 3),
                                1 + ((data[0] >> 6) & 3), 1 + static_cast<int>(size & 31)};
    const std::string_view html(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string out;
    const bool changed = LimitHtmlNesting(html, out, limits);
    const std::string_view shown = changed ? std::string_view(out) : html;
    const TNestingDepth depth = HtmlNestingDepth(shown);
    CHECK(depth.Elements <= limits.Elements + 1);
    CHECK(depth.Tables <= limits.Tables);
    CHECK(depth.ListItems <= limits.ListItems);
    CHECK(depth.TableCells <= limits.TableCells);
    std::string again;
    CHECK(!LimitHtmlNesting(shown, again, limits));

    // Bytes read as Latin-1 characters.
    const auto widen = [](std::string_view bytes) {
        std::u16string text;
        for (const char c : bytes)
            text += static_cast<char16_t>(static_cast<unsigned char>(c));
        return text;
    };
    std::u16string wideOut;
    CHECK(LimitHtmlNesting(widen(html), wideOut, limits) == changed);
    if (changed)
        CHECK(wideOut == widen(out));

    // The default limits, on the page as it stands.
    std::string full;
    if (LimitHtmlNesting(html, full)) {
        const TNestingDepth fullDepth = HtmlNestingDepth(full);
        CHECK(fullDepth.Elements <= TNestingLimits{}.Elements + 1 &&
              fullDepth.Tables <= TNestingLimits{}.Tables &&
              fullDepth.ListItems <= TNestingLimits{}.ListItems &&
              fullDepth.TableCells <= TNestingLimits{}.TableCells);
    }
    return 0;
}

// The rich-text reader on arbitrary bytes, and the writer on what it read: the
// reader must end on every input, and text it read must come back whole when
// written and read again. Every paragraph of a table is in a cell the table
// has, and the column edges rise.

#include "fuzz_support.h"
#include "text/rtf.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TRtfDocument document = ReadRtf(bytes);
    const TRtfDocument again = ReadRtf(WriteRtf(document, 1251));
    if (again.PlainText() != document.PlainText() ||
        again.Paragraphs.size() != document.Paragraphs.size())
        std::abort();
    for (const TRtfTable& table : document.Tables)
        for (size_t i = 0; i < table.CellRight.size(); ++i)
            if (table.CellRight[i] <= (i == 0 ? 0 : table.CellRight[i - 1]))
                std::abort();
    for (const TRtfParagraph& paragraph : document.Paragraphs) {
        if (paragraph.Table < 0)
            continue;
        if (static_cast<size_t>(paragraph.Table) >= document.Tables.size())
            std::abort();
        const TRtfTable& table = document.Tables[static_cast<size_t>(paragraph.Table)];
        if (paragraph.Row < 0 || paragraph.Row >= table.Rows || paragraph.Cell < 0 ||
            static_cast<size_t>(paragraph.Cell) >= table.CellRight.size())
            std::abort();
    }
    return 0;
}

// The rich-text reader on arbitrary bytes, and the writer on what it read: the
// reader must end on every input, and text it read must come back whole when
// written and read again.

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
    return 0;
}

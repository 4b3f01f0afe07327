// UTF-8 text through the code-page conversions, on arbitrary bytes. Input
// parts (cut at NUL): a text; a second one read as Windows-1253.

#include "fuzz_support.h"
#include "text/codepage.h"
#include "text/markup_text.h"
#include "text/unicode_fold.h"

#include <cstdlib>

namespace {

bool WellFormed(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        const size_t length = Utf8SequenceLength(text, i, c);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    const std::string_view text = parts[0], greek = parts[1];
    const std::string valid = ToUtf8(text, kUtf8CodePage);
    // Well-formed text stays as it is; anything else becomes well-formed, once.
    if (!WellFormed(valid) || ToUtf8(valid, kUtf8CodePage) != valid ||
        FromUtf8(text, kUtf8CodePage) != valid || (WellFormed(text) && valid != text))
        std::abort();
    // UTF-8 to an 8-bit page and back keeps every character of the text
    // (tags aside): those the page lacks as references.
    const std::string recoded = RecodeHtml(valid, kUtf8CodePage, 1253);
    if (valid.find('<') == std::string::npos &&
        DecodeCharacterReferences(RecodeHtml(recoded, 1253, kUtf8CodePage), kUtf8CodePage) !=
            DecodeCharacterReferences(valid, kUtf8CodePage))
        std::abort();
    if (!WellFormed(RecodeHtml(greek, 1253, kUtf8CodePage)) ||
        !WellFormed(MarkupFreeText(valid, kUtf8CodePage)))
        std::abort();
    // Folding gives well-formed text and a source for every byte, in order.
    unsigned char words[256];
    for (int c = 0; c < 256; ++c)
        words[c] = static_cast<unsigned char>(c);
    for (int mode = 0; mode < 8; ++mode) {
        TTextFolder folder(mode & 4 ? 1253 : kUtf8CodePage, words, mode & 1, mode & 2);
        const std::string_view input = mode & 4 ? greek : text;
        std::string folded;
        std::vector<size_t> sources;
        folder.Append(input, mode & 1, folded, &sources);
        if (!WellFormed(folded) || sources.size() != folded.size())
            std::abort();
        for (size_t i = 0; i < sources.size(); ++i)
            if (sources[i] >= input.size() || (i > 0 && sources[i] < sources[i - 1]))
                std::abort();
    }
    return 0;
}

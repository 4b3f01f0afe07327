// The UTF-8 case folding of file and folder names on arbitrary bytes. Input
// parts (cut at NUL): two texts.

#include "fuzz_support.h"
#include "text/utf8_case.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    const std::string_view a = parts[0], b = parts[1];
    const std::string lowered = Utf8LowerCase(a);
    if (Utf8LowerCase(lowered) != lowered)
        std::abort(); // lower-casing twice changes nothing more
    if (!Utf8SameText(a, lowered) || Utf8CompareText(a, lowered) != 0)
        std::abort();
    const int ab = Utf8CompareText(a, b), ba = Utf8CompareText(b, a);
    if ((ab < 0) != (ba > 0) || (ab == 0) != Utf8SameText(a, b))
        std::abort();
    return 0;
}

#include "text/utf8_case.h"

#include "text/codepage.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace {

// The Unicode case tables of the C library are those of a UTF-8 locale; the
// program's own locale may be "C", whose tables know only ASCII.
locale_t Utf8Locale() {
    static const locale_t locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr)))
                return l;
        return locale_t(nullptr);
    }();
    return locale;
}

char32_t LowerCodePoint(char32_t c) {
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    const locale_t locale = Utf8Locale();
    if (!locale)
        return c;
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
}

} // namespace

std::string Utf8LowerCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        const size_t length = Utf8SequenceLength(text, i, c);
        if (length == 0) {
            out += text[i++];
            continue;
        }
        AppendUtf8(out, LowerCodePoint(c));
        i += length;
    }
    return out;
}

int Utf8CompareText(std::string_view a, std::string_view b) {
    return Utf8LowerCase(a).compare(Utf8LowerCase(b));
}

bool Utf8SameText(std::string_view a, std::string_view b) {
    return Utf8CompareText(a, b) == 0;
}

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

// The length of the well-formed UTF-8 sequence at `i` and its code point; 0
// when the bytes there do not form one (overlong forms and surrogates count as
// malformed).
size_t DecodeAt(std::string_view s, size_t i, char32_t& c) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t length;
    char32_t minimum;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, c = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string Utf8LowerCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        const size_t length = DecodeAt(text, i, c);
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

/*
 * Converts text between 8-bit code pages and UTF-8 and changes letter case, both by table lookup.
 * Table() turns a code page number into a set of maps, which case mapping, comparison and
 * conversion index by byte. Text leaving an 8-bit page goes from byte to code point and then
 * through AppendUtf8(); text entering one is decoded first and looked up in a map that
 * ReverseTable() builds anew for each conversion. UTF-8 has no byte-to-character map, so
 * conversions branch off for it before they touch one. The state that can change is the system
 * code page, which the Ansi functions read on each call.
 */
#include "text/codepage.h"

#include "text/codepage_tables.h"

#include <array>
#include <unordered_map>

namespace {

int g_systemCodePage = 1251;

// UTF-8 seen byte by byte: ASCII letters change case, every byte above ASCII is
// part of a longer character and stays.
struct TUtf8Table {
    unsigned char lower[256];
    unsigned char upper[256];
    // `table` points into the arrays of this same object, so a copy would still refer to the
    // original's arrays. The null stands where a byte-to-character map would be: code that reads
    // `unicode` must rule out UTF-8 first.
    codepage_data::CodePageTable table{kUtf8CodePage, nullptr, lower, upper};
    TUtf8Table() {
        for (int b = 0; b < 256; ++b) {
            lower[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            upper[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
        }
    }
};

// Gives a table for any number: an unknown code page falls back to 1252, and to the first table if
// 1252 is absent. A caller that must tell a known page from a fallback asks IsKnownCodePage().
const codepage_data::CodePageTable& Table(int codePage) {
    if (codePage == kUtf8CodePage) {
        // Built at the first call and kept until the program ends, so the reference handed out
        // stays valid.
        static const TUtf8Table utf8;
        return utf8.table;
    }
    for (int i = 0; i < codepage_data::kTableCount; ++i)
        if (codepage_data::kTables[i].codePage == codePage)
            return codepage_data::kTables[i];
    for (int i = 0; i < codepage_data::kTableCount; ++i)
        if (codepage_data::kTables[i].codePage == 1252)
            return codepage_data::kTables[i];
    return codepage_data::kTables[0];
}

} // namespace

// The size of the code point picks the length; its bits are spread over a lead byte and
// continuation bytes of six bits each. U+0416 takes two bytes: 0x416 >> 6 is 0x10, which gives
// 0xD0, and the low six bits, 0x16, give 0x96.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

// Decodes one UTF-8 sequence at `i`; malformed input yields U+FFFD for one byte.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    int extra = b0 < 0x80             ? 0
                : (b0 & 0xE0) == 0xC0 ? 1
                : (b0 & 0xF0) == 0xE0 ? 2
                : (b0 & 0xF8) == 0xF0 ? 3
                                      : -1;
    // The last byte of the sequence, s[i + extra], must lie inside the text. The test for -1 comes
    // first because the sum is unsigned.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The shift leaves the payload bits of the lead byte: 0x1F for one extra byte, 0x0F for two,
    // 0x07 for three.
    char32_t c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // The bytes after the lead are looked at again: E2 82 41 gives U+FFFD for E2, another
            // for 82, then 'A'. NextValidCodePoint() makes one U+FFFD of the first two.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

} // namespace

// `i` must be below s.size(). `c` serves as the accumulator while decoding, so its value counts
// only when the result is not 0.
size_t Utf8SequenceLength(std::string_view s, size_t i, char32_t& c) {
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
    // The minimum for each length catches overlong forms: C1 81 decodes to 0x41, which is below
    // 0x80.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

char32_t NextValidCodePoint(std::string_view s, size_t& i) {
    char32_t c;
    const size_t length = Utf8SequenceLength(s, i, c);
    if (length == 0) {
        // A malformed sequence is its lead byte and the continuation bytes after it.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        return 0xFFFD;
    }
    i += length;
    return c;
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        const size_t length = Utf8SequenceLength(text, i, c);
        if (length != 0) {
            out.append(text, i, length);
            i += length;
        } else {
            // Called for its step over the malformed bytes. The replacement takes three bytes, so
            // the result can be longer than the input.
            NextValidCodePoint(text, i);
            AppendUtf8(out, 0xFFFD);
        }
    }
    return out;
}

int SystemCodePage() {
    return g_systemCodePage;
}

void SetSystemCodePage(int codePage) {
    g_systemCodePage = codePage;
}

bool IsKnownCodePage(int codePage) {
    if (codePage == kUtf8CodePage)
        return true;
    for (int i = 0; i < codepage_data::kTableCount; ++i)
        if (codepage_data::kTables[i].codePage == codePage)
            return true;
    return false;
}

int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0:
    case 1:
        return 1252;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 1252;
    }
}

unsigned char LowerChar(unsigned char c, int codePage) {
    return Table(codePage).lower[c];
}

unsigned char UpperChar(unsigned char c, int codePage) {
    return Table(codePage).upper[c];
}

namespace {

// The cast to unsigned char matters where char is signed: bytes from 0x80 up would otherwise be
// negative indexes.
std::string MapBytes(std::string_view text, const unsigned char* map) {
    std::string out(text);
    for (char& ch : out)
        ch = static_cast<char>(map[static_cast<unsigned char>(ch)]);
    return out;
}

} // namespace

std::string LowerCase(std::string_view text, int codePage) {
    return MapBytes(text, Table(codePage).lower);
}

std::string UpperCase(std::string_view text, int codePage) {
    return MapBytes(text, Table(codePage).upper);
}

std::string AnsiLowerCase(std::string_view text) {
    return LowerCase(text, g_systemCodePage);
}

std::string AnsiUpperCase(std::string_view text) {
    return UpperCase(text, g_systemCodePage);
}

// Orders by the values of the lowered bytes, not by alphabet: in 1251 "ё" (0xB8) sorts before "а"
// (0xE0). When one text begins the other, the shorter comes first.
int AnsiCompareText(std::string_view a, std::string_view b) {
    const unsigned char* map = Table(g_systemCodePage).lower;
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int ca = map[static_cast<unsigned char>(a[i])];
        int cb = map[static_cast<unsigned char>(b[i])];
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

std::string ToUtf8(std::string_view text, int codePage) {
    if (codePage == kUtf8CodePage)
        return ValidUtf8(text);
    // Each entry is one UTF-16 unit taken as a whole code point, so a byte becomes at most three
    // bytes of UTF-8.
    const char16_t* map = Table(codePage).unicode;
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char ch : text)
        AppendUtf8(out, map[static_cast<unsigned char>(ch)]);
    return out;
}

namespace {

// The byte of each character above ASCII that the code page holds.
std::unordered_map<char32_t, char> ReverseTable(int codePage) {
    const char16_t* map = Table(codePage).unicode;
    std::unordered_map<char32_t, char> reverse;
    // Counting down lets the lowest byte win when several stand for the same character, as later
    // assignments overwrite earlier ones. U+FFFD gets no entry, and ASCII is left to the callers.
    for (int b = 255; b >= 0x80; --b)
        if (map[b] != 0xFFFD)
            reverse[map[b]] = static_cast<char>(b);
    return reverse;
}

} // namespace

std::string RecodeHtml(std::string_view text, int fromCodePage, int toCodePage) {
    if (fromCodePage == toCodePage)
        return std::string(text);
    if (toCodePage == kUtf8CodePage)
        return ToUtf8(text, fromCodePage);
    const auto reverse = ReverseTable(toCodePage);
    std::string out;
    out.reserve(text.size());
    // U+0410 going to 1252 becomes "&#1040;". The U+FFFD of an undefined byte or a malformed
    // sequence has no entry in `reverse` either and becomes "&#65533;".
    auto put = [&](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
            return;
        }
        auto it = reverse.find(c);
        if (it != reverse.end())
            out += it->second;
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    };
    if (fromCodePage == kUtf8CodePage) {
        for (size_t i = 0; i < text.size();)
            put(NextValidCodePoint(text, i));
        return out;
    }
    const char16_t* map = Table(fromCodePage).unicode;
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        put(b < 0x80 ? b : map[b]);
    }
    return out;
}

std::string FromUtf8(std::string_view utf8, int codePage) {
    if (codePage == kUtf8CodePage)
        return ValidUtf8(utf8);
    const auto reverse = ReverseTable(codePage);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodePoint(utf8, i);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        auto it = reverse.find(c);
        // The U+FFFD of malformed input also ends here as '?', since the reverse table has no
        // entry for it.
        out += it != reverse.end() ? it->second : '?';
    }
    return out;
}

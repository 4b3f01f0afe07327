#include "text/codepage.h"

#include "text/codepage_tables.h"

#include <array>
#include <unordered_map>

namespace {

int g_systemCodePage = 1251;

const codepage_data::CodePageTable& Table(int codePage) {
    for (int i = 0; i < codepage_data::kTableCount; ++i)
        if (codepage_data::kTables[i].codePage == codePage)
            return codepage_data::kTables[i];
    for (int i = 0; i < codepage_data::kTableCount; ++i)
        if (codepage_data::kTables[i].codePage == 1252)
            return codepage_data::kTables[i];
    return codepage_data::kTables[0];
}

} // namespace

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
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

} // namespace

int SystemCodePage() {
    return g_systemCodePage;
}

void SetSystemCodePage(int codePage) {
    g_systemCodePage = codePage;
}

bool IsKnownCodePage(int codePage) {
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
    for (int b = 255; b >= 0x80; --b)
        if (map[b] != 0xFFFD)
            reverse[map[b]] = static_cast<char>(b);
    return reverse;
}

} // namespace

std::string RecodeHtml(std::string_view text, int fromCodePage, int toCodePage) {
    if (fromCodePage == toCodePage)
        return std::string(text);
    const char16_t* map = Table(fromCodePage).unicode;
    const auto reverse = ReverseTable(toCodePage);
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        if (static_cast<unsigned char>(ch) < 0x80) {
            out += ch;
            continue;
        }
        const char32_t c = map[static_cast<unsigned char>(ch)];
        auto it = reverse.find(c);
        if (it != reverse.end())
            out += it->second;
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
    return out;
}

std::string FromUtf8(std::string_view utf8, int codePage) {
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
        out += it != reverse.end() ? it->second : '?';
    }
    return out;
}

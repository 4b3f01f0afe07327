#pragma once

// Single-byte Windows code pages. All text inside the engine is bytes in one of
// these code pages; conversion to UTF-8 happens only at the program's edges.
// UTF-8 itself takes part as one more code page, kUtf8CodePage: the text of a
// module whose descriptor says "Encoding = UTF-8" goes through the same
// functions as 8-bit text. Its case mapping by byte touches ASCII only.

#include <string>
#include <string_view>

// The code page of settings, list files, language files and dictionaries
// (Windows-1251 unless changed at start-up).
inline constexpr int kUtf8CodePage = 65001;

int SystemCodePage();
void SetSystemCodePage(int codePage);

// Whether the engine has the tables of a code page (874, 1250-1258, UTF-8).
bool IsKnownCodePage(int codePage);

// The code page of a module text in character set `charset`
// (DesiredFontCharset of a descriptor; -1 is resolved by the caller).
int CodePageOfCharset(int charset);

// Case mapping of one byte / a text in a code page; the length never changes.
unsigned char LowerChar(unsigned char c, int codePage);
unsigned char UpperChar(unsigned char c, int codePage);
std::string LowerCase(std::string_view text, int codePage);
std::string UpperCase(std::string_view text, int codePage);

// The same in the system code page.
std::string AnsiLowerCase(std::string_view text);
std::string AnsiUpperCase(std::string_view text);

// Case-insensitive comparison in the system code page (<0, 0, >0).
int AnsiCompareText(std::string_view a, std::string_view b);
bool AnsiSameText(std::string_view a, std::string_view b);

// Conversions at the edges. Bytes a code page leaves undefined become U+FFFD;
// characters a code page cannot hold become '?'. For UTF-8 both keep the text
// and make each malformed sequence (overlong forms, surrogates, cut or stray
// bytes) one U+FFFD.
std::string ToUtf8(std::string_view text, int codePage);
std::string FromUtf8(std::string_view utf8, int codePage);
void AppendUtf8(std::string& out, char32_t codePoint);

// The length of the well-formed UTF-8 sequence at s[i] and its code point in
// `c`; 0 where the bytes there form none (overlong forms and surrogates count
// as malformed).
size_t Utf8SequenceLength(std::string_view s, size_t i, char32_t& c);
// The code point at s[i], moving `i` past it; U+FFFD for a malformed sequence,
// which takes its lead byte and the continuation bytes right after it.
char32_t NextValidCodePoint(std::string_view s, size_t& i);
// `text` with each malformed sequence made U+FFFD.
std::string ValidUtf8(std::string_view text);

// Text of one code page written in another for an HTML page: characters the
// second lacks become character references ("&#1040;"); markup, being ASCII,
// is kept.
std::string RecodeHtml(std::string_view text, int fromCodePage, int toCodePage);

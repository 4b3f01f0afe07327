#pragma once

// Single-byte Windows code pages. All text inside the engine is bytes in one of
// these code pages; conversion to UTF-8 happens only at the program's edges.

#include <string>
#include <string_view>

// The code page of settings, list files, language files and dictionaries
// (Windows-1251 unless changed at start-up).
int SystemCodePage();
void SetSystemCodePage(int codePage);

// Whether the engine has the tables of a code page (874, 1250-1258).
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
// characters a code page cannot hold become '?'.
std::string ToUtf8(std::string_view text, int codePage);
std::string FromUtf8(std::string_view utf8, int codePage);
void AppendUtf8(std::string& out, char32_t codePoint);

// Text of one code page written in another for an HTML page: characters the
// second lacks become character references ("&#1040;"); markup, being ASCII,
// is kept.
std::string RecodeHtml(std::string_view text, int fromCodePage, int toCodePage);

#pragma once

#include <string>
#include <string_view>

// Reads a 32-bit decimal integer as the settings and module files write it:
// leading blanks, an optional sign and digits. Anything else throws
// EConvertError("'text' is not a valid integer value").
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);

// a + b, held within the range of int instead of overflowing.
int SaturatingAdd(int a, int b);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A message format that comes from outside the program (a language file), cut
// at its first "%s": "%%" stands for "%" and every other "%" sequence stays as
// it is, so that nothing is ever read that was not given. A format without
// "%s" keeps its value after the text, a space between.
struct TMessageFormat {
    std::string Before;
    std::string After;
};
TMessageFormat SplitMessageFormat(std::string_view format);

// The format with `text` in its place.
std::string FormatText(std::string_view format, std::string_view text);

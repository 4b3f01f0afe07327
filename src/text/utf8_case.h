#pragma once

// Letter case of UTF-8 text: the names of files and folders on Linux, which
// module path words and the case-insensitive file lookup are made from.
// Each well-formed code point is lower-cased on its own with the C library's
// Unicode tables; bytes that are not well-formed UTF-8 stay as they are, so a
// name in another encoding keeps its bytes (only its ASCII letters change).

#include <string>
#include <string_view>

std::string Utf8LowerCase(std::string_view text);

// Comparison without regard to case (<0, 0, >0): the byte order of the
// lower-cased texts.
int Utf8CompareText(std::string_view a, std::string_view b);
bool Utf8SameText(std::string_view a, std::string_view b);

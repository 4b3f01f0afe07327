#pragma once

// Reading of scripture references typed by the user or found in module texts
// ("Ин 3:16-18; 4:1, 5", "Jn 3.16").

#include "text/files.h"

#include <string_view>

// Splits a free-form list of references into book names, numbers and the
// delimiters ',', '-', '.', ':', ';'; appends the tokens to `tokens`.
void TokenizeReference(std::string_view text, StringList& tokens);

// Splits a free-form list of references into single references "Book C:V" or
// "Book C:V1-V2". Clears `result` first. A number that cannot be read throws
// EConvertError; the references read before it stay in `result`.
void ParseReferences(std::string_view text, StringList& result);

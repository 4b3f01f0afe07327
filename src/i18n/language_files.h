#pragma once

// What a language file must hold besides the texts of the forms, and whether
// a file can serve as one at all.

#include "text/files.h"

#include <string>

class TMultiLanguage;

// The keys the program looks up by name: message texts, captions set in code,
// the search ranges, the module list headings and the error texts.
const StringList& FixedLanguageKeys();

// The keys of `keys` that `language` has no line for, in the order given.
StringList MissingKeys(TMultiLanguage& language, const StringList& keys);

// Why the file at `path` cannot be used as a language file, or "" when it can:
// it is missing or unreadable, holds no "key = value" line, or is UTF-8 text
// (language files are in Windows-1251).
std::string LanguageFileProblem(const std::string& path);

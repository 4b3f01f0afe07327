#pragma once

// What a language file must hold besides the texts of the forms, and whether
// a file can serve as one at all.

#include "text/files.h"

#include <string>

class TMultiLanguage;

// The keys the program looks up by name: message texts, captions set in code,
// the search ranges, the module list headings and the error texts.
const StringList& FixedLanguageKeys();

// The English texts built into the program (the bundled English language
// file as it was at build time): what a key that a language file lacks shows.
const TMultiLanguage& BuiltInEnglish();

// The keys of the forms' components (captions, hints, item lists, form
// captions) a language file gives texts for: those of the built-in English
// that are not fixed keys, without the optional ones, in the English file's
// order.
const StringList& FormLanguageKeys();

// Keys a language file need not have: the favourite items' captions are module
// names the program puts there, and the hint of a web site item is its
// address, given only for the sites a language has.
bool IsOptionalLanguageKey(const std::string& key);

// The keys of `keys` that `language` has no line for, in the order given.
StringList MissingKeys(TMultiLanguage& language, const StringList& keys);

// Why the file at `path` cannot be used as a language file, or "" when it can:
// it is missing or unreadable, holds no "key = value" line, or is UTF-8 text
// (language files are in Windows-1251).
std::string LanguageFileProblem(const std::string& path);

// The same as a language key whose text says so to the user ("" when the file
// can be used): LanguageFileMissing, LanguageFileInUtf8 or LanguageFileEmpty.
// Each text has a %s for the file's name.
std::string LanguageFileProblemKey(const std::string& path);

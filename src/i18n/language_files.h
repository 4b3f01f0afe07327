#pragma once

// What a language file must hold besides the texts of the forms, and whether
// a file can serve as one at all.

#include "text/files.h"

#include <string>
#include <string_view>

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

// A language file is written in Windows-1251 (the system code page), or in
// UTF-8: a file whose first three bytes are the UTF-8 byte-order mark
// (EF BB BF) declares itself UTF-8. UTF-8 text without the mark is not read,
// as it cannot be told from 8-bit text for sure.
//
// The texts of a UTF-8 file are held as all the program's texts are, 8-bit in
// the system code page: a character the code page lacks is a numeric
// character reference ("&#241;"), as in the notes of the user's lists. They
// mix with the other texts and show right on HTML pages; LanguageTextToUtf8
// gives the window their characters.

// Reads the language file at `path` into `language`, as LoadIniFile does, and
// returns what was wrong with its text, one line each for standard error or
// the error log: bytes that are not UTF-8 in a UTF-8 file (they become
// U+FFFD) and byte-order marks that start a later line (they are dropped,
// the line is read without). Everything else of the file is used.
StringList LoadLanguageFile(TMultiLanguage& language, const std::string& path);

// A text of a language file (or of the built-in English) as UTF-8.
std::string LanguageTextToUtf8(std::string_view text);

// Why the file at `path` cannot be used as a language file, or "" when it can:
// it is missing or unreadable, holds no "key = value" line, or is UTF-8 text
// that does not start with the byte-order mark.
std::string LanguageFileProblem(const std::string& path);

// The same as a language key whose text says so to the user ("" when the file
// can be used): LanguageFileMissing, LanguageFileInUtf8 or LanguageFileEmpty.
// Each text has a %s for the file's name.
std::string LanguageFileProblemKey(const std::string& path);

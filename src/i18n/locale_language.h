#pragma once

// The interface language a first start takes from the desktop's locale.

#include "text/files.h"

#include <string>
#include <vector>

// The locale variables that name the language of messages, as they are set
// (empty when unset).
struct TLocaleEnvironment {
    std::string Language;   // LANGUAGE: a colon-separated list, most wanted first
    std::string LcAll;      // LC_ALL
    std::string LcMessages; // LC_MESSAGES
    std::string Lang;       // LANG

    // The values of this process's environment.
    static TLocaleEnvironment Current();
};

// The languages the locale asks for, most wanted first, read as gettext reads
// them: the locale of messages is the first set of LC_ALL, LC_MESSAGES and
// LANG; under the "C" or "POSIX" locale (or none) nothing is asked for, else
// the entries of LANGUAGE come first, then that locale. Each entry is
// "ll_CC" or "ll" in lower case, without code set or modifier ("ru_RU.UTF-8"
// gives "ru_ru").
StringList LocaleLanguages(const TLocaleEnvironment& environment);

// A language file of the program: its name as the Language menu shows it
// ("Russian") and its LanguageCode ("ru"; empty when it has none).
struct TLanguageFile {
    std::string Name;
    std::string Code;
};

// The name of the language the locale asks for among `files`: the first entry
// of LocaleLanguages that a file's code names, by language and country
// ("pt_br") or by language alone ("ru" for "ru_ua"); else the English file
// (code "en"); else "English", the texts built into the program.
std::string LanguageForLocale(const TLocaleEnvironment& environment,
                              const std::vector<TLanguageFile>& files);

// The usable language files (*.lng) of a folder with their codes, in the order
// of their names without regard to case. A name is the file's name without
// ".lng", its first letter capitalised.
std::vector<TLanguageFile> LanguageFilesOf(const std::string& folder);

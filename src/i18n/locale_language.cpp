/*
 * Picks the interface language that the locale variables ask for. LocaleLanguages turns a snapshot
 * of the variables into an ordered list of lower-case codes, LanguageFilesOf gathers the usable
 * language files of a folder, and LanguageForLocale matches one list against the other. Codes on
 * both sides go through Lower, so "pt-BR" in a file and "pt_BR.UTF-8" in a variable meet as
 * "pt_br". The matching works on the values passed in; TLocaleEnvironment::Current is what reads
 * the environment.
 */
#include "i18n/locale_language.h"

#include "i18n/language_files.h"
#include "i18n/multi_language.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Lower case, '-' read as '_' ("pt-BR" -> "pt_br").
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::replace(text.begin(), text.end(), '-', '_');
    return text;
}

// "ru_RU.UTF-8@euro" -> "ru_ru"; "" for an entry that names no language.
std::string LanguageOfLocale(std::string_view locale) {
    // Without a '.' or '@' the search gives npos and substr keeps the whole text. "C.UTF-8" is cut
    // to "c", so it too counts as naming no language.
    const std::string language = Lower(std::string(locale.substr(0, locale.find_first_of(".@"))));
    if (language == "c" || language == "posix")
        return {};
    return language;
}

} // namespace

TLocaleEnvironment TLocaleEnvironment::Current() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

StringList LocaleLanguages(const TLocaleEnvironment& environment) {
    std::string locale = environment.LcAll;
    if (locale.empty())
        locale = environment.LcMessages;
    if (locale.empty())
        locale = environment.Lang;
    const std::string own = LanguageOfLocale(locale);
    StringList languages;
    if (own.empty())
        return languages;
    size_t start = 0;
    const std::string& list = environment.Language;
    while (start < list.size()) {
        // The last entry has no colon after it, so its end is capped at the list's size; start
        // then becomes size + 1 and the loop ends. "de::fr" gives "de", "" and "fr", and the empty
        // entry is dropped.
        const size_t colon = std::min(list.find(':', start), list.size());
        const std::string entry = LanguageOfLocale(list.substr(start, colon - start));
        if (!entry.empty())
            languages.push_back(entry);
        start = colon + 1;
    }
    languages.push_back(own);
    return languages;
}

std::string LanguageForLocale(const TLocaleEnvironment& environment,
                              const std::vector<TLanguageFile>& files) {
    auto named = [&files](const std::string& code) -> const TLanguageFile* {
        for (const TLanguageFile& file : files)
            if (!file.Code.empty() && Lower(Trim(file.Code)) == code)
                return &file;
        return nullptr;
    };
    for (const std::string& wanted : LocaleLanguages(environment)) {
        if (const TLanguageFile* file = named(wanted))
            return file->Name;
        // The bare language is tried before the next wanted entry: with "pt_br" and then "es"
        // wanted, a file with code "pt" wins over one with code "es".
        if (const size_t underscore = wanted.find('_'); underscore != std::string::npos)
            if (const TLanguageFile* file = named(wanted.substr(0, underscore)))
                return file->Name;
    }
    if (const TLanguageFile* english = named("en"))
        return english->Name;
    return "English";
}

std::vector<TLanguageFile> LanguageFilesOf(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<TLanguageFile> files;
    std::error_code ec;
    const std::string root = WithTrailingSlash(ResolvePath(folder));
    // With the error_code forms a missing or unreadable folder does not throw: the loop ends, and
    // the files gathered so far are returned.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".lng") != 0)
            continue;
        if (!LanguageFileProblem(root + name).empty())
            continue;
        TMultiLanguage language;
        try {
            LoadLanguageFile(language, root + name);
        } catch (const std::exception&) {
            continue;
        }
        files.push_back({CapitalizeFirst(name.substr(0, name.size() - 4)),
                         Trim(language.ReadValue("LanguageCode", ""))});
    }
    std::sort(files.begin(), files.end(), [](const TLanguageFile& a, const TLanguageFile& b) {
        return AnsiCompareText(a.Name, b.Name) < 0;
    });
    return files;
}

/*
 * Checks that a file can serve as a language file before loading it, then lists the fixed keys it
 * lacks and counts those present.
 */
#include "cli/language_command.h"

#include "cli/cli_support.h"
#include "i18n/language_files.h"
#include "i18n/multi_language.h"

#include <ostream>

int LanguageCommand(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2)
        throw UsageError{};
    const std::string& path = args[1];
    const std::string problem = LanguageFileProblem(path);
    Require(problem.empty(), path + " cannot be used as a language file: " + problem);
    TMultiLanguage language;
    language.LoadIniFile(path);
    const StringList& keys = FixedLanguageKeys();
    const StringList missing = MissingKeys(language, keys);
    for (const auto& key : missing)
        out << "missing: " << key << '\n';
    out << keys.size() - missing.size() << " of " << keys.size() << " fixed keys present\n";
    // A complete file gives exit status 0; a single missing key is enough for 1.
    return missing.empty() ? 0 : 1;
}

/*
 * Checks a language file and lists the keys it lacks. A file that cannot be used stops the command
 * before loading; otherwise the load's complaints go to `err` and the key report to `out`.
 */
#include "cli/language_command.h"

#include "cli/cli_support.h"
#include "i18n/language_files.h"
#include "i18n/multi_language.h"

#include <ostream>
#include <utility>

int LanguageCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2)
        throw UsageError{};
    const std::string& path = args[1];
    const std::string problem = LanguageFileProblem(path);
    Require(problem.empty(), path + " cannot be used as a language file: " + problem);
    TMultiLanguage language;
    for (const std::string& line : LoadLanguageFile(language, path))
        err << "lectorix-cli: " << line << '\n';
    // The keys looked up by name, then those of the forms' components.
    bool complete = true;
    // Both key sets go through the same report: 120 keys with 3 missing print "117 of 120".
    for (const auto& [keys, kind] : {std::pair{&FixedLanguageKeys(), "fixed"},
                                     std::pair{&FormLanguageKeys(), "form"}}) {
        const StringList missing = MissingKeys(language, *keys);
        for (const auto& key : missing)
            out << "missing: " << key << '\n';
        out << keys->size() - missing.size() << " of " << keys->size() << ' ' << kind
            << " keys present\n";
        complete = complete && missing.empty();
    }
    // Complaints from the load do not affect the exit code; only missing keys do.
    return complete ? 0 : 1;
}

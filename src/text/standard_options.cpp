/*
 * Answers the first help or version switch it meets; a returned number is the exit status, an
 * empty optional leaves the arguments to the caller.
 */
#include "text/standard_options.h"

#include "version.h"

std::optional<int> AnswerStandardOption(const std::vector<std::string>& args,
                                        std::string_view program, std::string_view usage,
                                        std::ostream& out, std::ostream& err) {
    for (const std::string& a : args) {
        const bool help = a == "--help" || a == "-h";
        if (!help && a != "--version")
            continue;
        // The count includes `a` itself, so `args` must come without the program's own name.
        if (args.size() > 1) {
            err << program << ": " << a << " takes no other arguments (try " << program << ' ' << a
                << " alone)\n";
            return 2;
        }
        if (help)
            out << usage;
        else
            out << program << ' ' << LECTORIX_VERSION << '\n';
        return 0;
    }
    return std::nullopt;
}

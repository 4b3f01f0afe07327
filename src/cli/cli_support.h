#pragma once

// What the commands of the command-line tool share: how they fail (wrong
// usage: the usage text is printed; bad input: a one-line message), and the
// words of the search commands.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct UsageError {};
struct InputError {
    std::string message;
};

inline void Require(bool condition, const std::string& message) {
    if (!condition)
        throw InputError{message};
}

// The words of a search command: QUERY's folder and text, the option bits of
// the search page (all words, whole words, any case, any order by default)
// and the value of its one option with a value.
struct TSearchArgs {
    std::vector<std::string> Positional;
    std::uint8_t Flags = 0;
    std::string Value;
};

// Reads args[1..]: --any, --case, --parts, --phrase, --order when
// `orderOption`, and `valueOption` followed by its value. Throws UsageError
// for another option or other than two positional words.
TSearchArgs ReadSearchArgs(const std::vector<std::string>& args, bool orderOption,
                           std::string_view valueOption);

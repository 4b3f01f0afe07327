/*
 * Turns the words of a search command into option bits, one optional value and exactly two
 * positional words, refusing anything else as wrong usage.
 */
#include "cli/cli_support.h"

#include "module/bible.h"

TSearchArgs ReadSearchArgs(const std::vector<std::string>& args, bool orderOption,
                           std::string_view valueOption) {
    TSearchArgs read;
    std::uint8_t flags = sfAllWords | sfAnyOrder | sfIgnoreCase;
    // Starts at 1 because args[0] is the command's own name.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A value option standing last has no value to take, so it falls through to the "--" test
        // and is refused as unknown.
        if (a == "--any")
            flags &= ~sfAllWords;
        else if (a == "--order" && orderOption)
            flags &= ~sfAnyOrder;
        else if (a == "--case")
            flags &= ~sfIgnoreCase;
        else if (a == "--parts")
            flags |= sfPartsOfWords;
        else if (a == "--phrase")
            flags |= sfExactPhrase;
        else if (a == "--ignore-accents")
            flags |= sfIgnoreAccents;
        else if (a == valueOption && i + 1 < args.size())
            read.Value = args[++i];
        else if (a.rfind("--", 0) == 0)
            throw UsageError{};
        else
            read.Positional.push_back(a);
    }
    if (read.Positional.size() != 2)
        throw UsageError{};
    // An exact phrase is always matched as whole words.
    if (flags & sfExactPhrase)
        flags &= ~sfPartsOfWords;
    read.Flags = flags;
    return read;
}

#pragma once

// A SWORD module's configuration file (mods.d/*.conf): the module's name in
// brackets on the first line that has one, then "Key=Value" lines. A value
// whose line ends in a backslash goes on on the next line; keys may repeat
// (Feature, GlobalOptionFilter). Lines that are neither are skipped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TSwordConf {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Entries;

    // The first value of `key` (keys compared exactly), or "".
    std::string Value(std::string_view key) const;
    // Every value of `key`, in file order.
    std::vector<std::string> Values(std::string_view key) const;
};

// False when the text names no module.
bool ParseSwordConf(std::string_view text, TSwordConf& conf);

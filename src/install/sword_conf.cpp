/*
 * Turns the text of a configuration into a name and an ordered list of key and value pairs, in one
 * pass over the lines. Two flags carry state from line to line: whether the bracketed name has
 * been found, before which entries are passed over, and whether the last value goes on. The
 * lookups scan the list from the front, so repeated keys keep their order.
 */
#include "install/sword_conf.h"

#include "text/files.h"
#include "text/string_procs.h"

std::string TSwordConf::Value(std::string_view key) const {
    for (const auto& [k, v] : Entries)
        if (k == key)
            return v;
    return {};
}

std::vector<std::string> TSwordConf::Values(std::string_view key) const {
    std::vector<std::string> values;
    for (const auto& [k, v] : Entries)
        if (k == key)
            values.push_back(v);
    return values;
}

bool ParseSwordConf(std::string_view text, TSwordConf& conf) {
    conf = TSwordConf{};
    bool named = false;
    bool continued = false; // the last value ended in a backslash
    ForEachLine(text, [&](size_t begin, size_t end) {
        const std::string_view line = text.substr(begin, end - begin);
        if (continued) {
            // The flag is set only together with a new or extended entry, so there is a last entry
            // to add to.
            std::string& value = conf.Entries.back().second;
            std::string more = Trim(line);
            continued = !more.empty() && more.back() == '\\';
            if (continued)
                more.pop_back();
            // A blank before the backslash survives while the next line loses its indent: "one \"
            // and "  two" give "one two".
            value += more;
            return;
        }
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#')
            return;
        if (!named) {
            if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.size() > 2) {
                conf.Name = Trim(std::string_view(trimmed).substr(1, trimmed.size() - 2));
                named = !conf.Name.empty();
            }
            return;
        }
        const size_t equals = trimmed.find('=');
        if (equals == std::string::npos || equals == 0)
            return;
        std::string value = Trim(std::string_view(trimmed).substr(equals + 1));
        continued = !value.empty() && value.back() == '\\';
        if (continued)
            value.pop_back();
        conf.Entries.emplace_back(Trim(std::string_view(trimmed).substr(0, equals)), value);
    });
    return named;
}

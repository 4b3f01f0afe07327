// --help and --version, which every program of Lectorix answers alike.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// When --help (-h) or --version is among `args`: alone, the usage or
// "PROGRAM VERSION" on `out` and status 0; with other arguments, one line on
// `err` and status 2. No value when neither is there.
std::optional<int> AnswerStandardOption(const std::vector<std::string>& args,
                                        std::string_view program, std::string_view usage,
                                        std::ostream& out, std::ostream& err);

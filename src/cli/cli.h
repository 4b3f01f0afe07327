#pragma once

// The command-line tool: reads modules and dictionaries with the engine and
// prints UTF-8 text. Returns the process exit status: 0 done, 1 bad input
// (with a one-line message on `err`), 2 wrong usage (with the usage on `err`).

#include <iosfwd>
#include <string>
#include <vector>

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

#pragma once

// The command-line tool's copy command: the plain text that copying verses puts
// on the clipboard, with the copy options of the program.

#include <iosfwd>
#include <string>
#include <vector>

// copy FOLDER REFERENCE [--no-numbers] [--reference none|each|short|full]
// [--no-line-breaks] [--module-name]; `strong` keeps Strong's numbers.
int CopyCommand(const std::vector<std::string>& args, bool strong, std::ostream& out);

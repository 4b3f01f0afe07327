#pragma once

// lectorix-cli language FILE: whether FILE can serve as a language file and
// which of the keys the program looks up by name it lacks; what is wrong in
// its text (bytes that are not UTF-8) goes to `err`, a line each.

#include <iosfwd>
#include <string>
#include <vector>

int LanguageCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

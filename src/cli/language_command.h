#pragma once

// lectorix-cli language FILE: whether FILE can serve as a language file and
// which of the keys the program looks up by name it lacks.

#include <iosfwd>
#include <string>
#include <vector>

int LanguageCommand(const std::vector<std::string>& args, std::ostream& out);

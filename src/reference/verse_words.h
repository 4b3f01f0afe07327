#pragma once

// The words of a verse line as the reference panes show them.

#include <string>

// `line` without its leading verse number (handed back in `number` when given)
// and, when `withoutStrong`, without Strong's numbers.
std::string VerseWords(std::string line, bool withoutStrong, std::string* number = nullptr);

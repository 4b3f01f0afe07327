#pragma once

// A module made UTF-8: the same module with its text in UTF-8, for scripts
// and languages that no 8-bit code page holds.

#include <string>

// Writes the module of the descriptor `iniFile` into `toFolder` (made when
// missing) with its descriptor and book files in UTF-8 and "Encoding = UTF-8"
// in the descriptor; the other files of its folder are copied as they are.
// Character references stay references. A module that is UTF-8 already is
// copied. False, with the reason in `error`, when something cannot be read
// or written.
bool RecodeModuleToUtf8(const std::string& iniFile, const std::string& toFolder,
                        std::string* error = nullptr);

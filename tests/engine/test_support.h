#pragma once

// Helpers shared by the engine tests: temporary folders and files, and
// Windows-1251 text written as UTF-8 literals.

#include "text/codepage.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text in Windows-1251 from a UTF-8 literal ("быт" -> bytes of 1251).
inline std::string Cp1251(std::string_view utf8) {
    return FromUtf8(utf8, 1251);
}

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Folder path ending in '/'.
    const std::string& Path() const { return path_; }
    // Writes `bytes` to the file `name` (relative, '/' separated; folders made as needed)
    // and returns its full path.
    std::string Write(const std::string& name, std::string_view bytes) const;

private:
    std::string path_;
};

// Joins lines with CR LF after each.
std::string CrLf(std::initializer_list<std::string_view> lines);

// A dictionary's entries: (word, article) in index order.
using DictArticles = std::vector<std::pair<std::string, std::string>>;

// Writes `base`.idx (the name line, then word and offset lines) and `base`.htm
// (the articles laid end to end, after `head`) under `dir`; returns the index path.
std::string WriteDictionary(const TempDir& dir, const std::string& base, const std::string& name,
                            const DictArticles& articles, std::string_view head = {});

// Text in Windows-1252 from a UTF-8 literal ("'elôhîym" -> bytes of 1252).
inline std::string Cp1252(std::string_view utf8) {
    return FromUtf8(utf8, 1252);
}

// Makes the SWORD module of tests/support/make_sword_module.py in the SWORD
// folder `root`: `arguments` are the module's name and, for a lexicon,
// "lexicon". A failure of the script fails the test.
void MakeSwordModule(const std::string& root, const std::string& arguments);

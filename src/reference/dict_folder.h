#pragma once

// The dictionaries of a program folder: the index files of its folder
// "Dictionaries", loading them into the dictionary table, the related-material
// line shown under every article, and the two Strong's lexicons.

#include "reference/dict_words.h"
#include "text/files.h"

#include <functional>
#include <string>
#include <string_view>

inline constexpr size_t kMaxDictionaries = 10;

// Full paths of the "*.idx" files of `folder`, in the order Windows lists them
// (names compared without regard to case).
StringList DictionaryIndexFiles(const std::string& folder);

// Loads the index files of `folder` into `table`, at most `limit` of them.
// `loaded` is called after each. A dictionary that does not open (its article
// file is missing, its index holds no words or cannot be read) is left out and
// `problem` is told the index file and why; `problem` also hears of a
// dictionary kept with a code page declaration it cannot read. False when
// index files were left over because the table was full.
using TDictProblem = std::function<void(const std::string& indexFile, const std::string& reason)>;
bool LoadDictionaryFolder(const std::string& folder, size_t limit, TDictTable& table,
                          const std::function<void(const TDict&)>& loaded = nullptr,
                          const TDictProblem& problem = nullptr);

// The related-material lines of the dictionary named `name`: for every index
// file of `folder` whose first line is that name, the first line R of the
// ".rht" file of the same base name, as "<p><font size=-1>" R "</font>".
// The lines are in the code page of the dictionary's articles.
StringList RelatedMaterialLines(const std::string& folder, std::string_view name);

// The first line of a text file; false when it cannot be read.
bool ReadFirstLine(const std::string& path, std::string& line);

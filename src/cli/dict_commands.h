#pragma once

// The commands of the command-line tool on the dictionaries and lexicons of a
// program folder: word, dsearch and strong.

#include <iosfwd>
#include <string>
#include <vector>

// word FOLDER WORD: the word located as the dictionary pane locates a typed
// word, the names of the dictionaries that hold it, then the first one's article.
int WordCommand(const std::vector<std::string>& args, std::ostream& out);
// dsearch FOLDER QUERY [--any --case --parts --phrase --dict N]: the matching
// articles as "word<TAB>dictionary name", then "N articles found". With
// `lexicons` (--strong) the Strong's lexicons are searched, not the dictionaries.
int DictionarySearchCommand(const std::vector<std::string>& args, bool lexicons,
                            std::ostream& out);
// strong FOLDER NUMBER: the lexicon page of a Strong's number (0430 Hebrew, 430 Greek).
int StrongCommand(const std::vector<std::string>& args, std::ostream& out);

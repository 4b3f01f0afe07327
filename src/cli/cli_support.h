#pragma once

// What the commands of the command-line tool share: how they fail (wrong
// usage: the usage text is printed; bad input: a one-line message), the words
// of the search commands, modules loaded and references read with the user's
// words, and module text for the terminal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBible;

struct UsageError {};
struct InputError {
    std::string message;
};

inline void Require(bool condition, const std::string& message) {
    if (!condition)
        throw InputError{message};
}

// The words of a search command: QUERY's folder and text, the option bits of
// the search page (all words, whole words, any case, any order by default)
// and the value of its one option with a value.
struct TSearchArgs {
    std::vector<std::string> Positional;
    std::uint8_t Flags = 0;
    std::string Value;
};

// Reads args[1..]: --any, --case, --parts, --phrase, --order when
// `orderOption`, and `valueOption` followed by its value. Throws UsageError
// for another option or other than two positional words.
TSearchArgs ReadSearchArgs(const std::vector<std::string>& args, bool orderOption,
                           std::string_view valueOption);

// Module text as a terminal shows it: tags dropped, entities decoded, UTF-8.
std::string PlainText(std::string_view html, int codePage);

// Loads the module of `folder`; bad input throws InputError.
void LoadModule(TBible& bible, const std::string& folder);

// A reference typed in UTF-8 ("John 3:16-18", "1 Cor 13:4") read with the
// module's book names, then the English ones: book, chapter position
// (ChapterZero counted in), verses (0 when absent). Bad input throws
// InputError with the reason the window gives; with `checkPlace` also a
// chapter or verse the book does not have.
void ParseReference(const TBible& bible, const std::string& text, int& book, int& chapter,
                    int& from, int& to, bool checkPlace = false);

// The verses of a typed reference (numbers the page shows, 0 for none) made
// positions of the chapter `bible` holds (TBible::TypedVerses); a number that
// no verse shows throws InputError "verse N is outside <where> (16-17)".
void TypedVersePositions(const TBible& bible, int& from, int& to, const std::string& where);

// Text of the module's code page in UTF-8.
std::string Utf8(const TBible& bible, std::string_view text);

#pragma once

// What the commands of the command-line tool share: modules loaded and
// references read with the user's words, module text for the terminal.

#include <string>
#include <string_view>

class TBible;

// Module text as a terminal shows it: tags dropped, entities decoded, UTF-8.
std::string PlainText(std::string_view html, int codePage);

// Loads the module of `folder`; bad input throws InputError.
void LoadModule(TBible& bible, const std::string& folder);

// A reference typed in UTF-8 ("John 3:16-18") read with the module's book
// names: book, chapter position (ChapterZero counted in), verses (0 when
// absent). Bad input throws InputError.
void ParseReference(const TBible& bible, const std::string& text, int& book, int& chapter,
                    int& from, int& to);

// Text of the module's code page in UTF-8.
std::string Utf8(const TBible& bible, std::string_view text);

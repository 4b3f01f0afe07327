#pragma once

// Stateless routines that cut, search, rewrite and mark up 8-bit text.
// Positions are 1-based; 0 means "not found". Casing follows the system code page.

#include "text/files.h"

#include <cstdint>
#include <string>
#include <string_view>

// Removes every character with a code of 32 or less from both ends.
std::string Trim(std::string_view text);
std::string_view TrimmedView(std::string_view text);

std::string FirstWord(std::string_view text);
void CutFirstWord(std::string& text, std::string& word);
std::string KeyPart(std::string_view line);
std::string ValuePart(std::string_view line);
std::string TextAfterSeparator(std::string_view text);

int LastPos(std::string_view needle, std::string_view text);
bool ReplaceText(std::string& text, std::string_view find, std::string_view replacement, bool all);
// With `wordChars` (256 entries, a space for every character that is not part
// of a word, as TBible::CharClass), only occurrences that stand as whole words
// are marked. Case is folded in `codePage` (0: the system code page).
bool MarkOccurrences(std::string& text, std::string_view word, std::string_view before,
                     std::string_view after, bool caseSensitive,
                     const unsigned char* wordChars = nullptr, int codePage = 0);
int FindByPrefix(const StringList& sorted, std::string_view key);

std::string LeadingNumber(std::string_view text);
void CutLeadingNumber(std::string& text, std::string& number);
std::string DeleteStrongNumbers(std::string_view text);
// DeleteStrongNumbers(text) appended to `out`.
void AppendWithoutStrongNumbers(std::string_view text, std::string& out);
std::string StrongNumbersToLinks(std::string_view text, bool small);
// Verse text keeps a word's Strong's numbers after the word and before its
// punctuation ("earth 776."); shown with the numbers, the text reads better with
// the punctuation on the word: "earth. 776".
std::string StrongNumbersAfterPunctuation(std::string_view text);
std::string ZeroPad4(int number);

bool SplitPassageText(std::string_view text, std::string& bookName, int& chapter, int& fromVerse,
                      int& toVerse);

// The default tag filter of module text: bold, italic, underline, headings.
inline constexpr std::string_view kDefaultHTMLFilter =
    "<b></b><i></i><u></u><h1></h1><h2></h2><h3></h3><h4></h4><h5></h5><h6></h6>";
std::string FilterHTML(std::string_view text, std::string_view filter);
int VerseAtPosition(std::string_view pageHtml, int first, int position);

// Colours: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;
int HexDigitValue(char c);
TColor HTMLToColor(std::string_view colourText);
std::string ColorToHTML(TColor colour);

enum class TAlign { Left, Right };
TAlign AlignFromText(std::string_view text);
std::string AlignToText(TAlign align);

std::string CurrentUserName();
std::string TempFolder();
std::string WindowsFolder();
std::string SafeFileName(std::string_view text);
std::string CapitalizeFirst(std::string_view text);
std::string LoadTextFile(std::string_view path);

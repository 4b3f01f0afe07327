#pragma once

// Strong's numbers: how a number is written, read and looked up in the two
// lexicons, and the page that shows its article with the numbers in it as links.
//
// Hebrew and Greek numbers overlap, so a Hebrew number is written with a
// leading zero: 0430 is Hebrew 430, 430 is Greek 430. The lexicons are keyed by
// five-digit numbers with leading zeros.

#include "reference/dict.h"
#include "text/files.h"

#include <string>
#include <string_view>

// The lexicon key: the number with leading zeros to five digits (a longer
// number is not cut).
std::string StrongKey(int number);

// Reads a typed or clicked number: the trimmed text, all decimal digits
// (leading zeros allowed) within the range of int. `hebrew` tells whether it
// begins with "0". False when it is not a number.
bool ReadStrongNumber(std::string_view text, int& number, bool& hebrew);

// How the list of numbers shown names a number: decimal, with "0" in front
// for a Hebrew one.
std::string StrongListEntry(int number, bool hebrew);

// Whether a number is looked up in the Hebrew lexicon: a Hebrew number and 0
// are; the others are Greek.
bool InHebrewLexicon(int number, bool hebrew);

// Every run of digits in the text of `html` (not in its tags or character
// references) becomes a link "<a href=sD>D</a> " to that number's article.
std::string StrongNumbersToLinksInHtml(std::string_view html);

// The lines of the page that shows an article: the article with its numbers
// as links, then the lexicon's name in small print.
StringList StrongArticlePage(std::string_view article, std::string_view lexiconName);

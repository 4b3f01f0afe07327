#pragma once

// What the pages of the reference panes share.

#include <string>

class TBible;

// `line` without its leading verse number (handed back in `number` when given)
// and, when `withoutStrong`, without Strong's numbers.
std::string VerseWords(std::string line, bool withoutStrong, std::string* number = nullptr);

// Reads a chapter into `bible`; false when it cannot be read.
bool TryOpenChapter(TBible& bible, int book, int chapter);

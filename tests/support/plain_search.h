#pragma once

// A plain, literal reading of the search rules: every verse record of every
// book is cut from the file, read without its marker, number and markup,
// normalised and tested on its own, with no whole-book test and no shortcuts. The engine's search
// must give the same hits; tests and the search fuzzer compare the two.

#include "module/bible.h"

#include <tuple>
#include <vector>

using PlainHits = std::vector<std::tuple<int, int, int>>; // book, chapter, verse

PlainHits PlainSearch(const TBible& bible, const std::string& query, std::uint8_t flags,
                      const TBookSet& books);

// The hits of the engine's own search (TBible::Search) for the same question.
PlainHits EngineSearch(TBible& bible, const std::string& query, std::uint8_t flags,
                       const TBookSet& books);

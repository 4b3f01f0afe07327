#pragma once

// The small list files of the per-user folder that say which modules are
// switched on and which ones sit on the favourite keys Ctrl+1 ... Ctrl+0.

#include "text/files.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int kFavouriteCount = 10;

// The favourites in key order (Ctrl+1 ... Ctrl+9, Ctrl+0): the first ten lines
// of the favourites file; a line beyond its end reads as empty, lines after
// the tenth are not used.
std::array<std::string, kFavouriteCount> FavouritesFromLines(const StringList& lines);

// One line per module, in the order of `names`: the name followed by "*" when
// it is switched on or "~" when it is off. `active` runs parallel to `names`;
// a missing entry counts as off.
StringList ActivationLines(const StringList& names, const std::vector<bool>& active);

/*
 * Matches list lines to keys and modules purely by position, so both inputs must keep their order.
 */
#include "module/module_lists.h"

std::array<std::string, kFavouriteCount> FavouritesFromLines(const StringList& lines) {
    std::array<std::string, kFavouriteCount> favourites;
    for (size_t i = 0; i < favourites.size() && i < lines.size(); ++i)
        favourites[i] = lines[i];
    return favourites;
}

StringList ActivationLines(const StringList& names, const std::vector<bool>& active) {
    StringList lines;
    lines.reserve(names.size());
    // The bounds test must come first, since reading `active` past its end is undefined.
    for (size_t i = 0; i < names.size(); ++i)
        lines.push_back(names[i] + (i < active.size() && active[i] ? "*" : "~"));
    return lines;
}

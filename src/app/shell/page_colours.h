#pragma once

// The colours of the HTML pages: their background, the text and links drawn
// on it, found words and the background of the verse gone to. They come from
// the user's settings, from the desktop's palette where the user chose none,
// or from the night scheme; whatever their source, every text and link colour
// is shown at a readable contrast with the background it stands on.

#include "text/string_procs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TRgb {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    bool operator==(const TRgb&) const = default;
};

// "#rrggbb", lower-case.
std::string RgbToText(TRgb colour);
// A colour text "#" and six hexadecimal digits; nothing for anything else.
std::optional<TRgb> RgbFromText(const std::string& text);
// To and from the settings' colours (red in the lowest byte).
TRgb RgbFromColor(TColor colour);
TColor ColorFromRgb(TRgb colour);

// The relative luminance of a colour (0 black .. 1 white) and the contrast
// ratio of two colours (1 .. 21), as the accessibility guidelines define them.
double RelativeLuminance(TRgb colour);
double ContrastRatio(TRgb a, TRgb b);

// The contrast body text needs; the night scheme keeps more.
inline constexpr double kReadableContrast = 4.5;
inline constexpr double kNightContrast = 7.0;

// `amount` (0..1) of `to` mixed into `from`, channel by channel.
TRgb Mix(TRgb from, TRgb to, double amount);

// The colour nearest to `colour` that keeps `ratio` with every colour of
// `against`: `colour` itself when it does, else `colour` mixed with as little
// white or black as it takes (the one that needs less). When no mix reaches
// the ratio, the one that comes closest.
TRgb NearestReadable(TRgb colour, const std::vector<TRgb>& against,
                     double ratio = kReadableContrast);

// The lowest contrast of `colour` with the colours of `against` (21 for none).
double LowestContrast(TRgb colour, const std::vector<TRgb>& against);

struct TPageColours {
    TRgb Background;
    TRgb Text;          // the reading pane's text
    TRgb ReferenceText; // the text of the search, dictionary and other study panes
    TRgb Link;          // links, verse numbers, Strong's numbers, references
    TRgb FoundText;     // found words and memos
    TRgb MarkedVerse;   // the background of the verse gone to

    bool operator==(const TPageColours&) const = default;
};

// The colours of a fresh settings file.
TPageColours BundledPageColours();
// Warm light text on a near-black page, every pair above kNightContrast.
TPageColours NightPageColours();

// The roles of the desktop's palette the pages take.
struct TPaletteRoles {
    TRgb Base;
    TRgb Text;
    TRgb Link;
};

// The page on the desktop's palette: each colour of `stored` that is still the
// bundled one is none the user chose and follows the palette (the background
// its Base, the text its Text, links its Link; found words keep their hue and
// the verse gone to is the bundled tint laid over Base); the others stay.
TPageColours DesktopPageColours(const TPaletteRoles& palette, const TPageColours& stored);

// `colours` as they are shown: every text and link colour made readable on
// the background (NearestReadable), then the background of the verse gone to
// made readable under them.
TPageColours ReadablePageColours(const TPageColours& colours, double ratio = kReadableContrast);

// The text and link colours the page draws on `colours.Background`.
std::vector<TRgb> PageInks(const TPageColours& colours);

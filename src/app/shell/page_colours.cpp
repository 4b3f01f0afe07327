#include "app/shell/page_colours.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

constexpr TRgb kWhite{255, 255, 255};
constexpr TRgb kBlack{0, 0, 0};
// The tint of the verse gone to: laid over white at kMarkAmount it gives the
// bundled #fff2b3.
constexpr TRgb kMarkTint{255, 211, 0};
constexpr double kMarkAmount = 76.0 / 255.0;

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The least amount of `to` mixed into `colour` that reaches `ratio` with all
// of `against`, or nothing when even `to` itself does not.
std::optional<double> AmountNeeded(TRgb colour, TRgb to, const std::vector<TRgb>& against,
                                   double ratio) {
    if (LowestContrast(to, against) < ratio)
        return std::nullopt;
    // Mixing towards white or black moves the luminance one way only, so the
    // contrast with each colour first falls and then rises: for one colour the
    // amounts that reach the ratio end the range, and halving finds where they
    // begin. With several, the mix found is checked and raised until it holds.
    double low = 0;
    double high = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        if (LowestContrast(Mix(colour, to, middle), against) >= ratio)
            high = middle;
        else
            low = middle;
    }
    // The rounding of the channels may leave the mix just short.
    for (double amount = high; amount < 1; amount = std::min(1.0, amount + 1.0 / 255))
        if (LowestContrast(Mix(colour, to, amount), against) >= ratio)
            return amount;
    return 1.0;
}

} // namespace

std::string RgbToText(TRgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.Red, colour.Green, colour.Blue);
    return text;
}

std::optional<TRgb> RgbFromText(const std::string& text) {
    if (text.size() != 7 || text[0] != '#' ||
        !std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
        return std::nullopt;
    return RgbFromColor(HTMLToColor(text));
}

TRgb RgbFromColor(TColor colour) {
    return {static_cast<std::uint8_t>(colour & 0xFF),
            static_cast<std::uint8_t>((colour >> 8) & 0xFF),
            static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

TColor ColorFromRgb(TRgb colour) {
    return static_cast<TColor>(colour.Red) | static_cast<TColor>(colour.Green) << 8 |
           static_cast<TColor>(colour.Blue) << 16;
}

double RelativeLuminance(TRgb colour) {
    return 0.2126 * Linear(colour.Red) + 0.7152 * Linear(colour.Green) +
           0.0722 * Linear(colour.Blue);
}

double ContrastRatio(TRgb a, TRgb b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TRgb Mix(TRgb from, TRgb to, double amount) {
    amount = std::clamp(amount, 0.0, 1.0);
    auto channel = [amount](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * amount));
    };
    return {channel(from.Red, to.Red), channel(from.Green, to.Green), channel(from.Blue, to.Blue)};
}

double LowestContrast(TRgb colour, const std::vector<TRgb>& against) {
    double lowest = 21;
    for (TRgb other : against)
        lowest = std::min(lowest, ContrastRatio(colour, other));
    return lowest;
}

TRgb NearestReadable(TRgb colour, const std::vector<TRgb>& against, double ratio) {
    if (LowestContrast(colour, against) >= ratio)
        return colour;
    const std::optional<double> lighter = AmountNeeded(colour, kWhite, against, ratio);
    const std::optional<double> darker = AmountNeeded(colour, kBlack, against, ratio);
    if (lighter && (!darker || *lighter <= *darker))
        return Mix(colour, kWhite, *lighter);
    if (darker)
        return Mix(colour, kBlack, *darker);
    return LowestContrast(kWhite, against) >= LowestContrast(kBlack, against) ? kWhite : kBlack;
}

TPageColours BundledPageColours() {
    return {.Background = kWhite,
            .Text = kBlack,
            .ReferenceText = kBlack,
            .Link = {0, 0, 255},
            .FoundText = {255, 0, 0},
            .MarkedVerse = {255, 242, 179}};
}

TPageColours NightPageColours() {
    return {.Background = {22, 19, 15},
            .Text = {236, 223, 200},
            .ReferenceText = {236, 223, 200},
            .Link = {240, 184, 105},
            .FoundText = {255, 168, 136},
            .MarkedVerse = {43, 36, 26}};
}

TPageColours DesktopPageColours(const TPaletteRoles& palette, const TPageColours& stored) {
    const TPageColours bundled = BundledPageColours();
    auto follow = [](TRgb own, TRgb fresh, TRgb desktop) { return own == fresh ? desktop : own; };
    TPageColours page;
    page.Background = follow(stored.Background, bundled.Background, palette.Base);
    page.Text = follow(stored.Text, bundled.Text, palette.Text);
    page.ReferenceText = follow(stored.ReferenceText, bundled.ReferenceText, palette.Text);
    page.Link = follow(stored.Link, bundled.Link, palette.Link);
    // Found words stand out by their hue; ReadablePageColours lightens or
    // darkens them for the background.
    page.FoundText = stored.FoundText;
    page.MarkedVerse = follow(stored.MarkedVerse, bundled.MarkedVerse,
                              Mix(page.Background, kMarkTint, kMarkAmount));
    return page;
}

std::vector<TRgb> PageInks(const TPageColours& colours) {
    return {colours.Text, colours.ReferenceText, colours.Link, colours.FoundText};
}

TPageColours ReadablePageColours(const TPageColours& colours, double ratio) {
    TPageColours page = colours;
    // The reading pane's inks stand on the verse gone to as well, where that
    // leaves them readable on the page.
    const std::vector<TRgb> grounds{page.Background, page.MarkedVerse};
    for (TRgb* ink : {&page.Text, &page.Link, &page.FoundText}) {
        const TRgb onBoth = NearestReadable(*ink, grounds, ratio);
        *ink = LowestContrast(onBoth, grounds) >= ratio
                   ? onBoth
                   : NearestReadable(*ink, {page.Background}, ratio);
    }
    page.ReferenceText = NearestReadable(page.ReferenceText, {page.Background}, ratio);
    // The verse gone to is a background of the reading pane's text, links and
    // found words; where it cannot keep the ratio with all of them, the page's
    // own background, which does, takes its place.
    const std::vector<TRgb> verseInks{page.Text, page.Link, page.FoundText};
    page.MarkedVerse = NearestReadable(page.MarkedVerse, verseInks, ratio);
    if (LowestContrast(page.MarkedVerse, verseInks) < ratio)
        page.MarkedVerse = page.Background;
    return page;
}

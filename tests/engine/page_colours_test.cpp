// The page colours: contrast ratios, the nearest readable colour, pages on the
// desktop's palette and the night scheme.
#include "app/shell/page_colours.h"

#include <gtest/gtest.h>

namespace {

TRgb C(const char* text) {
    return RgbFromText(text).value();
}

// Every text and link colour of a page against its background, and the
// reading pane's inks against the verse gone to.
void ExpectReadable(const TPageColours& page, double ratio, const std::string& what) {
    for (TRgb ink : PageInks(page))
        EXPECT_GE(ContrastRatio(ink, page.Background), ratio)
            << what << ": " << RgbToText(ink) << " on " << RgbToText(page.Background);
    for (TRgb ink : {page.Text, page.Link, page.FoundText})
        EXPECT_GE(ContrastRatio(ink, page.MarkedVerse), ratio)
            << what << ": " << RgbToText(ink) << " on the verse gone to "
            << RgbToText(page.MarkedVerse);
}

} // namespace

TEST(PageColours, ContrastRatios) {
    struct Case {
        const char* a;
        const char* b;
        double ratio;
    } cases[] = {
        {"#000000", "#ffffff", 21.0},  {"#ffffff", "#000000", 21.0}, {"#777777", "#777777", 1.0},
        {"#ff0000", "#ffffff", 4.0},   {"#0000ff", "#ffffff", 8.59}, {"#0000ff", "#202020", 1.90},
        {"#e0e0e0", "#202020", 12.34},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(C(c.a), C(c.b)), c.ratio, 0.01) << c.a << " on " << c.b;
}

TEST(PageColours, ColourTexts) {
    EXPECT_EQ(RgbFromText("#A0b0C0"), (TRgb{0xa0, 0xb0, 0xc0}));
    EXPECT_EQ(RgbToText(TRgb{0xa0, 0x0b, 0xff}), "#a00bff");
    for (const char* bad : {"", "not a colour", "#12345", "#1234567", "#gg0000", "123456 ", "red"})
        EXPECT_FALSE(RgbFromText(bad)) << bad;
}

// A colour short of the ratio is lightened or darkened no further than it
// takes; one that reaches it stays.
TEST(PageColours, NearestReadableColour) {
    struct Case {
        const char* colour;
        const char* background;
        bool lighter; // which way it has to go
    } cases[] = {
        {"#0000ff", "#202020", true}, {"#ff0000", "#ffffff", false}, {"#808080", "#808080", false},
        {"#202020", "#202020", true}, {"#ffff00", "#ffffff", false}, {"#2a82da", "#2a2a2a", true},
    };
    for (const Case& c : cases) {
        const TRgb background = C(c.background);
        const TRgb shown = NearestReadable(C(c.colour), {background});
        const double ratio = ContrastRatio(shown, background);
        EXPECT_GE(ratio, kReadableContrast) << c.colour << " on " << c.background;
        EXPECT_LT(ratio, kReadableContrast + 0.4) << c.colour << " went too far";
        EXPECT_EQ(RelativeLuminance(shown) > RelativeLuminance(C(c.colour)), c.lighter)
            << c.colour << " on " << c.background << " gave " << RgbToText(shown);
    }
    for (const char* readable : {"#000000", "#0000ff", "#e00000"})
        EXPECT_EQ(NearestReadable(C(readable), {C("#ffffff")}), C(readable));
    // Against several backgrounds at once.
    const std::vector<TRgb> both{C("#ffffff"), C("#fff2b3")};
    EXPECT_GE(LowestContrast(NearestReadable(C("#ff0000"), both), both), kReadableContrast);
}

TEST(PageColours, BundledColoursAreShownReadable) {
    const TPageColours bundled = BundledPageColours();
    // Red found words on white fall just short; the rest has room to spare.
    EXPECT_LT(ContrastRatio(bundled.FoundText, bundled.Background), kReadableContrast);
    EXPECT_GT(ContrastRatio(bundled.Link, bundled.Background), 8.5);

    const TPageColours shown = ReadablePageColours(bundled);
    ExpectReadable(shown, kReadableContrast, "bundled");
    EXPECT_EQ(shown.Background, bundled.Background);
    EXPECT_EQ(shown.Text, bundled.Text);
    EXPECT_EQ(shown.Link, bundled.Link);
    EXPECT_EQ(shown.MarkedVerse, bundled.MarkedVerse);
    EXPECT_GT(shown.FoundText.Red, 180); // still red
    EXPECT_EQ(shown.FoundText.Green, shown.FoundText.Blue);

    // A light desktop with the bundled roles keeps the bundled page.
    EXPECT_EQ(DesktopPageColours({C("#ffffff"), C("#000000"), C("#0000ff")}, bundled), bundled);
}

TEST(PageColours, PagesFollowADarkPalette) {
    const TPaletteRoles palettes[] = {
        {C("#2a2a2a"), C("#ffffff"), C("#2a82da")}, // a darker scheme
        {C("#1e1e1e"), C("#dcdcdc"), C("#0000ff")}, // keeping the light scheme's link
        {C("#000000"), C("#ffffff"), C("#ffff00")},
    };
    for (const TPaletteRoles& palette : palettes) {
        const std::string what = "on " + RgbToText(palette.Base);
        const TPageColours page =
            ReadablePageColours(DesktopPageColours(palette, BundledPageColours()));
        EXPECT_EQ(page.Background, palette.Base) << what;
        EXPECT_EQ(page.Text, palette.Text) << what;
        ExpectReadable(page, kReadableContrast, what);
        // The verse gone to stands out from the page without going light.
        EXPECT_NE(page.MarkedVerse, page.Background) << what;
        EXPECT_LT(RelativeLuminance(page.MarkedVerse), 0.2) << what;
    }
}

// Text and base of the same colour, or so close that nothing is read.
TEST(PageColours, APaletteWithoutContrast) {
    for (const char* both : {"#808080", "#ffffff", "#000000", "#3c3c3c"}) {
        const TPageColours page = ReadablePageColours(
            DesktopPageColours({C(both), C(both), C(both)}, BundledPageColours()));
        EXPECT_EQ(page.Background, C(both));
        ExpectReadable(page, kReadableContrast, std::string("text and base ") + both);
    }
}

// Colours the user chose stay, shown readable; on a dark desktop those left
// at the bundled colours follow its palette.
TEST(PageColours, StoredPairs) {
    const TPaletteRoles dark{C("#2a2a2a"), C("#ffffff"), C("#2a82da")};
    const TPaletteRoles light{C("#ffffff"), C("#000000"), C("#0000ff")};
    struct Case {
        const char* background;
        const char* text;
        const char* link;
        const char* found;
        bool linkChanged;
    } cases[] = {
        {"#202020", "#e0e0e0", "#0000ff", "#ff0000", true}, // a page made dark by hand
        {"#ffffe0", "#000000", "#0000ff", "#ff0000", false},
        {"#ffffff", "#000000", "#ffff00", "#00ff00", true},
        {"#000080", "#ffffff", "#00ffff", "#ffff00", false},
        {"#ff0000", "#ff0000", "#ff0000", "#ff0000", true},
    };
    for (const TPaletteRoles& palette : {dark, light})
        for (const Case& c : cases) {
            const std::string what = std::string(c.text) + ", " + c.link + " on " + c.background;
            TPageColours stored = BundledPageColours();
            stored.Background = C(c.background);
            stored.Text = stored.ReferenceText = C(c.text);
            stored.Link = C(c.link);
            stored.FoundText = C(c.found);
            const TPageColours page = ReadablePageColours(DesktopPageColours(palette, stored));
            ExpectReadable(page, kReadableContrast, what);
            if (palette.Base == light.Base) {
                EXPECT_EQ(page.Background, stored.Background) << what;
                if (ContrastRatio(stored.Text, stored.Background) >= kReadableContrast) {
                    EXPECT_EQ(page.Text, stored.Text) << what;
                }
                EXPECT_EQ(page.Link != stored.Link, c.linkChanged) << what;
            }
        }
}

// A chosen background with the palette's text: the text is made readable on it.
TEST(PageColours, AChosenBackgroundOnADarkDesktop) {
    TPageColours stored = BundledPageColours();
    stored.Background = C("#fffff0");
    const TPageColours page =
        ReadablePageColours(DesktopPageColours({C("#2a2a2a"), C("#ffffff"), C("#2a82da")}, stored));
    EXPECT_EQ(page.Background, C("#fffff0"));
    EXPECT_LT(RelativeLuminance(page.Text), 0.2);
    ExpectReadable(page, kReadableContrast, "light page on a dark desktop");
}

TEST(PageColours, NightScheme) {
    const TPageColours night = NightPageColours();
    ExpectReadable(night, kNightContrast, "night");
    EXPECT_EQ(ReadablePageColours(night, kNightContrast), night);
    EXPECT_LT(RelativeLuminance(night.Background), 0.01);
    // Warm: more red than blue in the text.
    EXPECT_GT(night.Text.Red, night.Text.Blue + 20);
}

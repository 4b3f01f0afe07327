/*
 * Works out how large a printed page appears in the preview box and where it sits. ZoomFactor
 * turns a mode into a factor, LayoutPreview turns the factor into panel sizes and offsets, and the
 * two click functions give the next free factor and scroll position. Nothing is kept between
 * calls: the caller passes the free factor in again.
 */
#include "app/shell/preview_zoom.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRoom = 20; // pixels of background around the page

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

// A resolution of 0 or less gives 0 inches, which ZoomFactor answers with 1.0 in the fit modes.
double Inches(int pixels, int dpi) {
    return dpi > 0 ? static_cast<double>(pixels) / dpi : 0.0;
}

// The offset that centres `size` in `room` when there is enough of it.
int Offset(int room, int size) {
    // Room 800 and size 600 give 100. Room 620 leaves exactly kRoom, so the fixed margin of 10 is
    // used.
    return room - size > kRoom ? (room - size) / 2 : kRoom / 2;
}

} // namespace

double ZoomFactor(int mode, double remembered, int clientWidth, int clientHeight, int screenDpi,
                  const TPreviewPage& page) {
    static constexpr double kFixed[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    const double heightInches = Inches(page.Height, page.DpiY);
    const double widthInches = Inches(page.Width, page.DpiX);
    switch (mode) {
    case zmFitHeight:
        // With a client height of 980, 96 dpi and a page 11 inches high, (980 - 20) / 96 = 10
        // inches are free and the factor is about 0.91.
        if (screenDpi > 0 && heightInches > 0)
            return (clientHeight - kRoom) / static_cast<double>(screenDpi) / heightInches;
        return 1.0;
    case zmFitWidth:
        if (screenDpi > 0 && widthInches > 0)
            return (clientWidth - kRoom) / static_cast<double>(screenDpi) / widthInches;
        return 1.0;
    case zmFree:
        return remembered;
    default:
        // Modes 3 to 11 become indexes 0 to 8, so mode 6 gives 1.0. The 9 must match the length of
        // kFixed.
        if (mode >= zmQuarter && mode < zmQuarter + 9)
            return kFixed[mode - zmQuarter];
        return 1.0;
    }
}

TPreviewLayout LayoutPreview(int mode, double remembered, int clientWidth, int clientHeight,
                             int screenDpi, const TPreviewPage& page) {
    TPreviewLayout layout;
    layout.Factor = ZoomFactor(mode, remembered, clientWidth, clientHeight, screenDpi, page);
    // A panel is at least one pixel long, even when the factor or the page's size in inches comes
    // out as zero.
    layout.PageHeight =
        std::max(1, Round(screenDpi * layout.Factor * Inches(page.Height, page.DpiY)));
    layout.PageWidth =
        std::max(1, Round(screenDpi * layout.Factor * Inches(page.Width, page.DpiX)));
    layout.ContainHeight = std::max(layout.PageHeight + kRoom, clientHeight - 1);
    layout.ContainWidth = std::max(layout.PageWidth + kRoom, clientWidth - 1);
    layout.PageTop = Offset(layout.ContainHeight, layout.PageHeight);
    layout.PageLeft = Offset(layout.ContainWidth, layout.PageWidth);
    layout.ScrollBars =
        clientWidth < layout.PageWidth + kRoom || clientHeight < layout.PageHeight + kRoom;
    return layout;
}

double ZoomAfterClick(double factor, bool enlarge) {
    // The limit is tested before the step, so 19 still grows to 28.5 and then stays there.
    if (enlarge)
        return factor < 20 ? factor * 1.5 : factor;
    return factor > 0.1 ? factor / 1.5 : factor;
}

int ScrollAfterZoom(int newSize, int click, int oldSize, int boxSize) {
    if (oldSize <= 0)
        return 0;
    // A click at 200 on a page of 1000 that grew to 1500 now lies at 300. In a box of 400 the
    // position is 300 - 200 = 100. Clicks near the start give negative values.
    return Round(newSize * (static_cast<double>(click) / oldSize)) - boxSize / 2;
}

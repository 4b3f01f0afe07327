#pragma once

// The arithmetic of the print preview: the zoom factor of each zoom mode, where
// the page and its background go in the preview box, and the zoom of a click.
// Plain numbers, no widgets.

// Zoom modes: fit the page's height, fit its width, the free factor, and the
// fixed factors 0.25 to 4.0. Other values count as 1.0.
enum TZoomMode : int {
    zmFitHeight = 0,
    zmFitWidth = 1,
    zmFree = 2,
    zmQuarter = 3, // 0.25, then 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0 and 4.0 up to mode 11
};

// A rendered page: its size in printer pixels and the printer's resolution.
struct TPreviewPage {
    int Width = 0;
    int Height = 0;
    int DpiX = 1;
    int DpiY = 1;
};

// Where things go in a preview box of the given client size.
struct TPreviewLayout {
    double Factor = 1.0; // the zoom factor used, remembered as the free factor
    int PageWidth = 0;   // the page panel, in screen pixels
    int PageHeight = 0;
    int ContainWidth = 0; // the background panel the page sits on
    int ContainHeight = 0;
    int PageLeft = 0; // the page's place on that panel
    int PageTop = 0;
    bool ScrollBars = false; // both scroll bars shown
};

// The zoom factor of `mode`; `remembered` is the free factor.
double ZoomFactor(int mode, double remembered, int clientWidth, int clientHeight, int screenDpi,
                  const TPreviewPage& page);

TPreviewLayout LayoutPreview(int mode, double remembered, int clientWidth, int clientHeight,
                             int screenDpi, const TPreviewPage& page);

// The free factor after a click: 1.5 times larger (left button) unless it is 20
// or more, 1.5 times smaller (right button) unless it is 0.1 or less.
double ZoomAfterClick(double factor, bool enlarge);

// The scroll position that keeps a clicked point under the box's centre: the
// click at `click` on a page `oldSize` long, which is now `newSize` long, in a
// box `boxSize` long.
int ScrollAfterZoom(int newSize, int click, int oldSize, int boxSize);

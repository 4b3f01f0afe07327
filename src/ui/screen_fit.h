#pragma once

// Keeps dialogs on the screen they open on: a dialog larger than the screen's
// free area (a big font, a high scale factor, a small screen) is made smaller,
// its content scrolls, and it is centred on that area with its title bar in
// reach.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// The geometry (without frame) a window of `size` at `current` takes on the
// free `area` of its screen, `frame` being the window manager's frame around
// it. A window that fits where it is stays there; one that does not, or with
// `centre`, is centred on the area, and its size is limited to the area.
QRect FittedGeometry(const QSize& size, const QRect& current, const QMargins& frame,
                     const QRect& area, bool centre);

// Fits the top-level `window` to the free area of the screen it opens on (its
// parent's, else the one under it). A window whose smallest size exceeds the
// area gets a scroll area around its content; a main window, around the pages
// of its tab widgets.
void FitToScreen(QWidget* window, bool centre = false);

// From now on every dialog of the application is fitted when it is shown.
void FitDialogsToScreen();

#pragma once

// The toolbars of a main window and their layout as the settings file keeps it
// (one TToolbarLayout per toolbar): the side a toolbar is docked on, its row
// there and its place in the row, or its place on the screen when it floats.
//
// Values written: DockedTo and LastDock are "TopDock", "BottomDock", "LeftDock"
// or "RightDock"; DockedTo is empty while the toolbar floats and LastDock names
// the side it came from. DockRow counts the rows of a side from the window's
// edge inwards, from 0; DockPos is the toolbar's place in its row, from 0.
// FloatLeft and FloatTop are the screen position of the floating toolbar (kept
// from before while it is docked).

#include "app/shell/settings.h"

#include <vector>

class QMainWindow;
class QToolBar;

// The toolbars placed in `window`'s toolbar areas, in the order of the areas.
std::vector<QToolBar*> WindowToolbars(const QMainWindow& window);

// The layout of every toolbar of `window`; float positions of docked toolbars
// come from `previous` (by name), else 0.
std::vector<TToolbarLayout> ToolbarLayoutsOf(const QMainWindow& window,
                                             const std::vector<TToolbarLayout>& previous);

// Places the toolbars of `window` as `layouts` say; a toolbar without a layout
// keeps its side, row and order among the others. Unknown side names count as
// the top side.
void ApplyToolbarLayouts(QMainWindow& window, const std::vector<TToolbarLayout>& layouts);

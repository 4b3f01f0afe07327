#pragma once

// The program's icon: a closed book with a ribbon, at the usual sizes, from the
// SVG file that is also installed for the desktop (data/icons).

#include <QIcon>

#include <functional>

class QPainter;

QIcon ProgramIcon();

// A picture the program draws itself, designed `designSize` pixels square:
// `draw` paints it at every size a tool bar or tab needs, also on a screen of
// twice the density.
QIcon DrawnIcon(qreal designSize, const std::function<void(QPainter&)>& draw);

#pragma once

// Icons drawn from an SVG file of the program's resources in the colour of the
// text they stand beside: "currentColor" in the file is the ink. They are drawn
// at whatever size and pixel ratio they are asked for, so they stay sharp on
// any screen.

#include <QColor>
#include <QIcon>
#include <QString>

// The icon of `resource` (":/icons/..."), or a null icon if there is none.
QIcon InkIcon(const QString& resource, const QColor& ink);

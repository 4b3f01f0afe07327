#pragma once

// The program's icon: a closed book with a ribbon, at the usual sizes, from the
// SVG file that is also installed for the desktop (data/icons).

#include <QIcon>

QIcon ProgramIcon();

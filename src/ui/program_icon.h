#pragma once

// The program's icon: a closed book with a ribbon, drawn at the usual sizes so
// that it needs no image file.

#include <QIcon>

QIcon ProgramIcon();

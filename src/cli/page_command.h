#pragma once

// The command-line tool's page command: the page the reading pane shows for a
// reference, as HTML.

#include <iosfwd>
#include <string>
#include <vector>

// page FOLDER REFERENCE; `strong` shows Strong's numbers as the window's
// switch does.
int PageCommand(const std::vector<std::string>& args, bool strong, std::ostream& out);

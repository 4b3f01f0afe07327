#pragma once

// Runs a helper program and reads what it reports, line by line.

#include <functional>
#include <string>
#include <vector>

// Runs `argv` (argv[0] a path) and calls `onLine` with each line it writes to
// standard output, as it comes. Its last lines on standard error end up in
// `errors`. Returns its exit status; -1 when it could not be started or was
// killed, with the reason in `errors`.
int RunProcess(const std::vector<std::string>& argv,
               const std::function<void(const std::string& line)>& onLine, std::string& errors);

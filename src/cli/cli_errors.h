#pragma once

// How the commands of the command-line tool fail: wrong usage (the usage text
// is printed) or bad input (a one-line message).

#include <string>

struct UsageError {};
struct InputError {
    std::string message;
};

inline void Require(bool condition, const std::string& message) {
    if (!condition)
        throw InputError{message};
}

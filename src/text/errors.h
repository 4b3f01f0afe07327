#pragma once

// Exceptions of the engine. Every error carries the message the user or the
// error log gets; callers catch `EngineError` to handle all of them.

#include <stdexcept>
#include <string>

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A general failure with a message of its own ("Passage not found", ...).
class EGeneralError : public EngineError {
public:
    using EngineError::EngineError;
};

// A text that should be a number is not one: "'%s' is not a valid integer value".
class EConvertError : public EngineError {
public:
    using EngineError::EngineError;
};

// A file could not be opened or read.
class EFileError : public EngineError {
public:
    using EngineError::EngineError;
};

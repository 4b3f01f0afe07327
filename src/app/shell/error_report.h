#pragma once

// The program's error codes, its exception and the error log.

#include "text/files.h"

#include <functional>
#include <stdexcept>
#include <string>

class TMultiLanguage;

// An error of the program with one of the codes below.
class ELectorix : public std::runtime_error {
public:
    explicit ELectorix(int code, const std::string& message = std::string())
        : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// Error codes.
enum : int {
    errUnknown = 2,
    errIniFile = 4,
    errFileNotFound = 6,
    errNoCdDrive = 8,
    errModuleFile = 12,
    errUserConfig = 16,
    errPassage = 18,
    errNoModules = 22,
    errCdRom = 24,
    errTooManyDicts = 26,
};

// A "go" command whose path word names no installed module: code 6 with the
// path word, a backslash and "lectorix.ini" as message.
class EModuleNotFound : public ELectorix {
public:
    explicit EModuleNotFound(const std::string& path)
        : ELectorix(errFileNotFound, path + "\\lectorix.ini"), path_(path) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The English text of a code ("Unknown" for codes without one).
std::string ErrorCodeText(int code);

// The last 30 error lines, oldest first. Texts come from the interface
// language (key: the code in four digits) with the English text as default.
// Every report is also written as one line to standard error.
class TErrorLog {
public:
    static constexpr size_t MaxLines = 30;

    explicit TErrorLog(TMultiLanguage* language = nullptr) : language_(language) {}
    void SetLanguage(TMultiLanguage* language) { language_ = language; }

    void Report(int code, const std::string& detail = std::string());
    // A line that is no error of a code (a setting the system cannot honour).
    void ReportText(const std::string& line);
    const StringList& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // Called after every report (the main window restores the normal cursor).
    std::function<void()> OnReport;
    // Whether reports are echoed to standard error (on by default).
    bool EchoToStandardError = true;

private:
    TMultiLanguage* language_;
    StringList lines_;
};

/*
 * Builds error lines from codes and keeps the latest in a bounded list. Report composes the text,
 * in the interface language when one is set and otherwise in English. It then goes through
 * ReportText, so storing, echoing and notifying work the same for both.
 */
#include "app/shell/error_report.h"

#include "i18n/language_files.h"
#include "i18n/multi_language.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <cstdio>

std::string ErrorCodeText(int code) {
    switch (code) {
    case errIniFile:
        return "Ini file error";
    case errFileNotFound:
    case 14:
        return "File not found";
    case errNoCdDrive:
        return "No CD drive installed";
    case errModuleFile:
        return "Module file not found or corrupted";
    case errUserConfig:
        return "The new content could not be written; the old file is kept";
    case errPassage:
        return "Wrong passage number or file";
    case errNoModules:
        return "No modules found.";
    case errCdRom:
        return "CD-ROM error";
    case errTooManyDicts:
        return "Can't load so many dicts";
    default:
        return "Unknown";
    }
}

void TErrorLog::Report(int code, const std::string& detail) {
    const std::string key = ZeroPad4(code);
    std::string text =
        language_ ? language_->ReadValue(key, ErrorCodeText(code)) : ErrorCodeText(code);
    if (!detail.empty())
        text += "(" + detail + ")";
    const std::string word = language_ ? language_->ReadValue("ProgramError", "Error") : "Error";
    // Without a language, code 6 with detail "a.ini" becomes "Error 0006: File not found(a.ini)".
    ReportText(word + " " + key + ": " + text);
}

void TErrorLog::ReportText(const std::string& text) {
    std::string line = text;
    // A CR LF inside the text would spread one report over two lines.
    ReplaceText(line, "\r\n", " ", true);
    lines_.push_back(line);
    while (lines_.size() > MaxLines)
        lines_.erase(lines_.begin());
    if (EchoToStandardError)
        std::fprintf(stderr, "lectorix: %s\n", LanguageTextToUtf8(line).c_str());
    // Called last, so the handler already finds the new line in Lines().
    if (OnReport)
        OnReport();
}

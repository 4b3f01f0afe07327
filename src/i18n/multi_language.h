#pragma once

// A text of "key = value" lines held in memory: language files, the settings
// file and cross-reference files. A value may go on over following lines that
// start with "=" as a word of its own ("= more text").

#include "text/files.h"

#include <string>
#include <string_view>

class TMultiLanguage {
public:
    // Remembers `fileName`; when the file exists, its lines replace Lines.
    // A file that exists but cannot be read leaves Lines empty and throws
    // EGeneralError.
    void LoadIniFile(const std::string& fileName);
    // Writes Lines to FileName, each followed by CR LF; false on failure.
    bool Save() const;

    // Rewrites the first line with this key as "key = value" and returns true;
    // appends such a line and returns false when there is none.
    bool SetValue(const std::string& key, const std::string& value);

    // The value of the first line with this key, else that of the fallback,
    // else the key itself. Sets LastLine.
    std::string Translate(const std::string& key);
    // The value of the first line with this key, else that of the fallback,
    // else `defaultValue`. Sets LastLine.
    std::string ReadValue(const std::string& key, const std::string& defaultValue);

    // Lines that answer for the keys this text lacks (for an interface
    // language, the built-in English texts); not owned, may be null. LastLine
    // counts only the lines of this text.
    void SetFallback(const TMultiLanguage* fallback) { FFallback = fallback; }
    // The value of `key` among the lines after "[section]", up to the next
    // line starting with '['; `defaultValue` when not there.
    std::string ReadSectionValue(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const;
    // The same value as its lines give it: the value of the key's line, then
    // that of each continuation line; empty when not there.
    StringList ReadSectionValueLines(const std::string& section, const std::string& key) const;

    StringList& Lines() { return FLines; }
    const StringList& Lines() const { return FLines; }
    const std::string& FileName() const { return FFileName; }
    const std::string& Separator() const { return FSeparator; }
    void SetSeparator(std::string separator) { FSeparator = std::move(separator); }
    // 1-based line of the last Translate/ReadValue hit; -1 when that found nothing.
    int LastLine() const { return FLastLine; }

    // Splits an item-list translation at Separator. Every piece followed by a
    // separator is kept, trimmed, even when empty; the piece after the last
    // separator only when it is not empty: "a, b ,c" -> a,b,c; "a,,b" -> a,"",b;
    // "a, b," -> a,b; "" -> no items.
    StringList SplitItems(std::string_view text) const;

private:
    // Index of the first line whose key is `key`, starting at `from`; Lines().size() when none.
    std::size_t FindKey(std::string_view key, std::size_t from) const;
    // The value of line `index` joined with its continuation lines.
    std::string ValueAt(std::size_t index) const;
    // Index of the line of `key` in "[section]"; Lines().size() when none.
    std::size_t FindSectionKey(const std::string& section, const std::string& key) const;
    std::string Lookup(const std::string& key, const std::string& notFound);

    StringList FLines;
    std::string FFileName;
    std::string FSeparator = ",";
    int FLastLine = -1;
    const TMultiLanguage* FFallback = nullptr;
};

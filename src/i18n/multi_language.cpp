/*
 * Keeps a text as raw lines and answers each query by scanning them, so there is no index to keep
 * in step when a caller edits Lines(). FindKey and FindSectionKey give a line index, with the
 * number of lines meaning "not found", and ValueAt turns a valid index into a value. Translate and
 * ReadValue go through Lookup, which also asks the fallback; the section readers look at this text
 * alone.
 */
#include "i18n/multi_language.h"

#include "text/convert.h"
#include "text/errors.h"
#include "text/string_procs.h"

namespace {

// KeyPart and Trim give a piece of the line, so a line that does not contain
// the text cannot match; the search spares building a string for most lines.
bool KeyIs(std::string_view line, std::string_view key) {
    return (key.empty() || line.find(key) != std::string_view::npos) && KeyPart(line) == key;
}

bool TrimmedIs(std::string_view line, std::string_view text) {
    return (text.empty() || line.find(text) != std::string_view::npos) && Trim(line) == text;
}

} // namespace

void TMultiLanguage::LoadIniFile(const std::string& fileName) {
    FFileName = fileName;
    if (!FileExists(fileName))
        return;
    FLines.clear();
    if (!ReadLines(fileName, FLines)) {
        FLines.clear();
        throw EGeneralError(
            Format("TMultiLanguage.LoadIniFile: Error loading file %s", fileName.c_str()));
    }
}

bool TMultiLanguage::Save() const {
    return WriteLines(FFileName, FLines);
}

std::size_t TMultiLanguage::FindKey(std::string_view key, std::size_t from) const {
    for (std::size_t i = from; i < FLines.size(); ++i) {
        if (KeyIs(FLines[i], key))
            return i;
    }
    return FLines.size();
}

std::string TMultiLanguage::ValueAt(std::size_t index) const {
    std::string value = ValuePart(FLines[index]);
    // A line belongs to the value as long as its first word is a lone "=": "k = a" followed by "=
    // b" gives "a b". The first line that starts otherwise ends the value. The index must be that
    // of an existing line.
    for (std::size_t j = index + 1; j < FLines.size() && FirstWord(FLines[j]) == "="; ++j) {
        value += ' ';
        value += ValuePart(FLines[j]);
    }
    return value;
}

std::string TMultiLanguage::Lookup(const std::string& key, const std::string& notFound) {
    FLastLine = -1;
    const std::size_t i = FindKey(key, 0);
    if (i == FLines.size()) {
        // The fallback is searched with FindKey, not Lookup, so its own fallback is not asked and
        // two texts that name each other cannot loop. A text set as its own fallback has already
        // been searched above.
        if (FFallback && FFallback != this) {
            const std::size_t j = FFallback->FindKey(key, 0);
            if (j != FFallback->FLines.size())
                return FFallback->ValueAt(j);
        }
        return notFound;
    }
    FLastLine = static_cast<int>(i) + 1;
    return ValueAt(i);
}

std::string TMultiLanguage::Translate(const std::string& key) {
    return Lookup(key, key);
}

std::string TMultiLanguage::ReadValue(const std::string& key, const std::string& defaultValue) {
    return Lookup(key, defaultValue);
}

std::size_t TMultiLanguage::FindSectionKey(const std::string& section,
                                           const std::string& key) const {
    const std::string header = "[" + section + "]";
    std::size_t i = 0;
    while (i < FLines.size() && !TrimmedIs(FLines[i], header))
        ++i;
    if (i == FLines.size())
        return i;
    for (++i; i < FLines.size(); ++i) {
        // The next line that starts with '[' ends the search, so a key that stands only in a later
        // section counts as missing, even if that section repeats the same header.
        if (KeyIs(FLines[i], key))
            return i;
        if (!FLines[i].empty() && FLines[i][0] == '[')
            break;
    }
    return FLines.size();
}

std::string TMultiLanguage::ReadSectionValue(const std::string& section, const std::string& key,
                                             const std::string& defaultValue) const {
    const std::size_t i = FindSectionKey(section, key);
    return i == FLines.size() ? defaultValue : ValueAt(i);
}

StringList TMultiLanguage::ReadSectionValueLines(const std::string& section,
                                                 const std::string& key) const {
    StringList values;
    const std::size_t i = FindSectionKey(section, key);
    if (i == FLines.size())
        return values;
    values.push_back(ValuePart(FLines[i]));
    for (std::size_t j = i + 1; j < FLines.size() && FirstWord(FLines[j]) == "="; ++j)
        values.push_back(ValuePart(FLines[j]));
    return values;
}

bool TMultiLanguage::SetValue(const std::string& key, const std::string& value) {
    std::string line = key + " = " + value;
    const std::size_t i = FindKey(key, 0);
    if (i == FLines.size()) {
        FLines.push_back(std::move(line));
        return false;
    }
    FLines[i] = std::move(line);
    return true;
}

StringList TMultiLanguage::SplitItems(std::string_view text) const {
    StringList items;
    // An empty separator would be found at position 0 and remove nothing, so the loop would never
    // end. The whole text is one item then.
    if (!FSeparator.empty()) {
        std::size_t p;
        // For "a, b ,c" the passes take "a" and " b ", trimmed to "b", and leave "c" for the code
        // after the loop. Only the view's start moves; the caller's text stays as it is.
        while ((p = text.find(FSeparator)) != std::string_view::npos) {
            items.push_back(Trim(text.substr(0, p)));
            text.remove_prefix(p + FSeparator.size());
        }
    }
    std::string rest = Trim(text);
    if (!rest.empty())
        items.push_back(std::move(rest));
    return items;
}

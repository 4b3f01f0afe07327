// Key-value files (language files, the settings file, cross-reference files):
// loaded, every kind of lookup made with keys and sections taken from the file
// itself, a value changed, and the lines saved and read back unchanged. As a
// language file: judged, read in its encoding (Windows-1251, or UTF-8 after a
// byte-order mark), checked for the fixed and the form keys, and every value
// used as a message format; as the fallback of another file, and with the
// built-in English behind it.

#include "fuzz_support.h"
#include "i18n/language_files.h"
#include "i18n/locale_language.h"
#include "i18n/multi_language.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/string_procs.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = ScratchFolder() + "file.lng";
    WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    const bool usable = LanguageFileProblem(path).empty();
    if (usable != LanguageFileProblemKey(path).empty())
        std::abort(); // both tell the same
    TMultiLanguage file;
    try {
        file.LoadIniFile(path);
    } catch (const EngineError&) {
        if (usable)
            std::abort(); // judged usable, yet it cannot be read
        return 0;
    }
    // Read as a language file: the same lines, in 8-bit text only the marks
    // that start a line gone; a UTF-8 file's texts, written out as UTF-8 with
    // the mark again, read back to the same lines without a complaint.
    {
        TMultiLanguage language;
        const StringList problems = LoadLanguageFile(language, path);
        const StringList& read = language.Lines();
        if (read.size() != file.Lines().size() || problems.size() > 2 * read.size())
            std::abort();
        const std::string_view mark = "\xEF\xBB\xBF";
        const bool utf8 = !read.empty() && file.Lines()[0].rfind(mark, 0) == 0;
        std::string text(mark);
        bool markAtStart = false;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const std::string& raw = file.Lines()[i];
            if (!utf8 && read[i] != (raw.rfind(mark, 0) == 0 ? raw.substr(mark.size()) : raw))
                std::abort();
            const std::string shown = LanguageTextToUtf8(read[i]);
            markAtStart = markAtStart || shown.rfind(mark, 0) == 0;
            text += shown + "\r\n";
        }
        if (utf8 && !markAtStart) {
            WriteWholeFile(path, text);
            TMultiLanguage again;
            if (!LoadLanguageFile(again, path).empty() || again.Lines() != read)
                std::abort();
            WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
        }
    }
    (void)MissingKeys(file, FixedLanguageKeys());
    (void)MissingKeys(file, FormLanguageKeys());
    const StringList lines = file.Lines();
    // As the one language file of a folder under a locale taken from its first
    // lines: the locale's language is that file, or English when it names none.
    {
        const std::vector<TLanguageFile> files = LanguageFilesOf(ScratchFolder());
        if (files.size() != (usable ? 1u : 0u))
            std::abort();
        const auto line = [&lines](std::size_t i) { return i < lines.size() ? lines[i] : ""; };
        const TLocaleEnvironment locale{line(0), line(1), line(2), line(3)};
        const std::string chosen = LanguageForLocale(locale, files);
        if (chosen != "English" && (files.empty() || chosen != files.front().Name))
            std::abort();
        for (const std::string& language : LocaleLanguages(locale))
            if (language.empty() || language.find_first_of(".@") != std::string::npos)
                std::abort();
        if (usable && !files.front().Code.empty() &&
            LanguageForLocale({"", "", "", files.front().Code + ".UTF-8"}, files) !=
                files.front().Name &&
            files.front().Code.find_first_of(".@:") == std::string::npos &&
            AnsiCompareText(files.front().Code, "C") != 0 &&
            AnsiCompareText(files.front().Code, "POSIX") != 0)
            std::abort(); // a locale named by the file's code takes the file
    }
    // Behind the built-in English, a key of its own is still found first; as
    // the fallback of an empty text, every key reads as in the file itself.
    {
        TMultiLanguage withEnglish = file;
        withEnglish.SetFallback(&BuiltInEnglish());
        TMultiLanguage empty;
        empty.SetFallback(&file);
        for (std::size_t i = 0; i < lines.size() && i < 16; ++i) {
            const std::string key = KeyPart(lines[i]);
            const std::string own = file.Translate(key);
            if (withEnglish.Translate(key) != own || empty.Translate(key) != own ||
                empty.LastLine() != -1)
                std::abort();
        }
    }
    std::string section;
    for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
        const std::string key = KeyPart(lines[i]);
        if (!key.empty() && key.front() == '[' && key.back() == ']')
            section = key.substr(1, key.size() - 2);
        const std::string value = file.Translate(key);
        if (file.LastLine() < 1 || file.LastLine() > static_cast<int>(i) + 1)
            std::abort(); // the first line with the key wins
        (void)file.ReadValue(key + "x", "default");
        (void)file.ReadSectionValue(section, key, "default");
        (void)file.SplitItems(value);
        // A format only loses its "%s" and "%%" marks, or gains one space.
        const std::string message = FormatText(value, "");
        if (message.size() > value.size() + 1)
            std::abort();
    }
    file.SetSeparator(lines.empty() ? std::string() : FirstWord(lines.front()));
    if (!lines.empty())
        (void)file.SplitItems(lines.back());

    (void)file.SetValue("Fuzz.Key", "value = with = signs");
    const StringList changed = file.Lines();
    if (!file.Save())
        std::abort();
    TMultiLanguage again;
    again.LoadIniFile(path);
    if (again.Lines() != changed)
        std::abort();
    return 0;
}

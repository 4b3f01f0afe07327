/*
 * Loads interface language files, tells why a file cannot serve, and lists the keys a language may
 * be checked for. LoadLanguageFile brings the lines of a marked UTF-8 file to the stored form in
 * the system code page, and LanguageTextToUtf8 leads back from it. The problem checks read the
 * file from disk again and do not look at a loaded language. The English text built into the
 * program supplies the form keys: its own keys less the fixed and the optional ones. The key lists
 * and the English are made on first use and then shared.
 */
#include "i18n/language_files.h"

#include "i18n/multi_language.h"
#include "text/codepage.h"
#include "text/markup_text.h"
#include "text/string_procs.h"

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <set>

// The size comes separately, so the text needs no zero at its end.
extern const unsigned char kBuiltInEnglish[];
extern const std::size_t kBuiltInEnglish_size;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool StartsWithByteOrderMark(std::string_view text) {
    // A text shorter than the mark is cut to its own length and simply compares unequal.
    return text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

// Reads UTF-8 by the C library's strict decoder, which takes no overlong
// forms, surrogates or code points beyond U+10FFFF.
class TUtf8Reader {
public:
    // The target names its byte order, so iconv writes no mark of its own and WellFormed can put
    // the bytes together in a fixed order. A failed open gives -1, which must not be closed.
    TUtf8Reader() : decoder_(iconv_open("UTF-32LE", "UTF-8")) {}
    ~TUtf8Reader() {
        if (decoder_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(decoder_);
    }
    // A copy would close the same decoder twice.
    TUtf8Reader(const TUtf8Reader&) = delete;
    TUtf8Reader& operator=(const TUtf8Reader&) = delete;

    // `text` with every byte that is not part of a well-formed sequence
    // replaced by U+FFFD; `bad` counts those bytes.
    std::string WellFormed(std::string_view text, size_t& bad) {
        std::string out;
        out.reserve(text.size());
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        // Each round either converts some input or drops one bad byte, so the loop ends.
        while (inLeft > 0) {
            // Room for 64 code points of four bytes. A line of 100 characters takes two rounds,
            // the first ending in E2BIG.
            char units[256];
            char* to = units;
            size_t toLeft = sizeof units;
            // Without a decoder (never on glibc) every byte is a bad one.
            const bool open = decoder_ != reinterpret_cast<iconv_t>(-1);
            // iconv moves both pointers and lowers both counts, also when it stops at an error.
            const size_t done = open ? iconv(decoder_, &in, &inLeft, &to, &toLeft) : 0;
            const int error = !open ? EILSEQ : done == static_cast<size_t>(-1) ? errno : 0;
            // What was converted before an error is kept, so this comes before the error is looked
            // at. The bytes 10 04 00 00 give 0x410, the Cyrillic capital A.
            for (const char* unit = units; unit + 4 <= to; unit += 4) {
                const auto* b = reinterpret_cast<const unsigned char*>(unit);
                AppendUtf8(out, static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 |
                                                      static_cast<char32_t>(b[3]) << 24));
            }
            // Only the buffer was full; the next input byte is not a bad one.
            if (error == E2BIG)
                continue;
            // Only one byte is dropped, so a good character right after it survives: 41 FF 42
            // gives A, U+FFFD, B and one bad byte. A sequence cut off at the end, such as E2 82,
            // counts as two.
            if (inLeft > 0) { // EILSEQ or EINVAL: one bad byte, then on
                AppendUtf8(out, 0xFFFD);
                ++bad;
                ++in;
                --inLeft;
                // Puts the decoder back to its initial state before it goes on after the error.
                if (open)
                    iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t decoder_;
};

// Valid UTF-8 with at least one character beyond ASCII. Cyrillic text in
// Windows-1251 is almost never valid UTF-8: its letters are lead bytes
// followed by other letters rather than by continuation bytes.
bool LooksLikeUtf8(const std::string& bytes) {
    bool beyondAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t length = 1;
        // The lead byte gives the length. Continuation bytes without a lead, C0, C1 and bytes from
        // F5 up match no range and end the check with false.
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4;
        else if (c >= 0x80)
            return false;
        // A sequence cut off by the end of the text is not valid, and the loop below must not read
        // past it.
        if (i + length > bytes.size())
            return false;
        // A continuation byte has 10 as its top bits. In Windows-1251 the Russian word for "yes"
        // is C4 E0: C4 asks for one such byte, E0 is none, and the answer is false.
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        beyondAscii = beyondAscii || length > 1;
        i += length;
    }
    // Plain ASCII gives false, as it reads the same in either encoding.
    return beyondAscii;
}

} // namespace

const StringList& FixedLanguageKeys() {
    // FormLanguageKeys leaves these keys out of its own list, so a key added here moves from that
    // list to this one. The spelling must be that of the language file.
    static const StringList keys = {
        "CopyOptions.CopyVerseNumbers.Caption",
        "CopyOptions.CopyFontParams.Caption",
        "CopyOptions.AddReference.Caption",
        "CopyOptions.AddLineBreaks.Caption",
        "CopyOptions.AddModuleName.Caption",
        "CopyOptions.OKButton.Caption",
        "CopyOptions.CancelButton.Caption",
        "CopyOptionsAddReference_ShortAtBeginning",
        "CopyOptionsAddReference_ShortAtEnd",
        "CopyOptionsAddReference_FullAtEnd",
        "MoreOptions",
        "LessOptions",
        "StartSearch",
        "StopSearch",
        "HelpFileName",
        "HelpFileNotFound",
        "InstallerRunning",
        "InstallerNotFound",
        "InstallerFailed",
        "InstallForm.Caption",
        "InstallForm.Intro",
        "InstallForm.FolderLabel",
        "InstallForm.ChangeFolderButton",
        "InstallForm.ModuleColumn",
        "InstallForm.KindColumn",
        "InstallForm.LanguageColumn",
        "InstallForm.SizeColumn",
        "InstallForm.StateColumn",
        "InstallForm.InstallButton",
        "InstallForm.RemoveButton",
        "InstallForm.CloseButton",
        "InstallForm.InstalledHere",
        "InstallForm.CanBeInstalled",
        "InstallForm.CannotBeInstalled",
        "InstallForm.TickToInstall",
        "InstallForm.Converting",
        "InstallForm.Installed",
        "InstallForm.NotInstalled",
        "InstallForm.SomeNotInstalled",
        "InstallForm.TickToRemove",
        "InstallForm.RemoveQuestion",
        "InstallForm.Removed",
        "InstallForm.NotRemoved",
        "InstallForm.FolderDialog",
        "InstallForm.SecondFolderSet",
        "InstallForm.SettingsNotChanged",
        "InstallForm.WaitForConversion",
        "InstallForm.RemoteButton",
        "RemoteForm.Caption",
        "RemoteForm.RepositoryLabel",
        "RemoteForm.RefreshButton",
        "RemoteForm.ModulesTable",
        "RemoteForm.ModuleColumn",
        "RemoteForm.KindColumn",
        "RemoteForm.LanguageColumn",
        "RemoteForm.SizeColumn",
        "RemoteForm.VersionColumn",
        "RemoteForm.InstalledColumn",
        "RemoteForm.StateColumn",
        "RemoteForm.Progress",
        "RemoteForm.Log",
        "RemoteForm.InstallButton",
        "RemoteForm.UpdateButton",
        "RemoteForm.RemoveButton",
        "RemoteForm.CancelButton",
        "RemoteForm.CloseButton",
        "RemoteForm.GoOnlineQuestion",
        "RemoteForm.Refreshing",
        "RemoteForm.NotRefreshed",
        "RemoteForm.Refreshed",
        "RemoteForm.NewerVersion",
        "RemoteForm.InstalledHere",
        "RemoteForm.CanBeInstalled",
        "RemoteForm.CannotBeInstalled",
        "RemoteForm.InstalledOtherwise",
        "RemoteForm.Updated",
        "RemoteForm.Installed",
        "RemoteForm.NotInstalled",
        "RemoteForm.SomeNotInstalled",
        "RemoteForm.TickToInstall",
        "RemoteForm.NothingToUpdate",
        "RemoteForm.TickToRemove",
        "RemoteForm.RemoveQuestion",
        "RemoteForm.Removed",
        "RemoteForm.NotRemoved",
        "RemoteForm.Cancelling",
        "PublicDomainText",
        "Line",
        "TranslateSign",
        "FontNotInstalled",
        "GoingOnline",
        "FileNotFound",
        "PassageNotFoundInThisBook",
        "ReferenceNotUnderstood",
        "ReferenceUnknownBook",
        "ReferenceSeveralBooks",
        "ReferenceBookNotInModule",
        "ReferenceNoSuchChapter",
        "ReferenceNoSuchVerse",
        "CommentaryHasNothing",
        "SoundNotFound",
        "SearchAllBooks",
        "SearchWholeBible",
        "SearchOT",
        "SearchNT",
        "SearchPT",
        "SearchHP",
        "SearchPR",
        "SearchGA",
        "SearchER",
        "SearchAP",
        "StrAllDictionaries",
        "StrBibleTranslations",
        "StrBooks",
        "StrCommentaries",
        "FoundInOneDictionary",
        "FoundInSeveralDictionaries",
        "AcceptDeleting",
        "DeleteBookmark",
        "DeleteAllBookmarks",
        "DeleteHistoryItem",
        "ClearHistory",
        "Choice",
        "Message_",
        "Restart",
        "CannotWriteFile",
        "AnotherRunNotAnswering",
        "ColourHardToRead",
        "FileCannotBeRead",
        "FileDoesNotExist",
        "FileIsBinaryDocument",
        "PrinterRefusedJob",
        "NoTrayHint",
        "NoStatusNotifierHint",
        "NoHotKeyHint",
        "HotKeyAsking",
        "MinimisedWithoutHotKey",
        "NoProgramToOpen",
        "ModuleNotInstalled",
        "CommentaryNotInstalled",
        "StrongNumberNotFound",
        "ProgramError",
        "LanguageFileMissing",
        "LanguageFileInUtf8",
        "LanguageFileEmpty",
        "LanguageCode",
        "0002",
        "0004",
        "0006",
        "0008",
        "0010",
        "0012",
        "0014",
        "0016",
        "0018",
        "0022",
        "0024",
        "0026",
    };
    return keys;
}

StringList MissingKeys(TMultiLanguage& language, const StringList& keys) {
    StringList missing;
    for (const auto& key : keys) {
        // The value is thrown away and LastLine decides: with an empty default, the value could
        // not tell an empty entry from a missing one. The call changes the language's last line,
        // so the parameter is not const.
        language.ReadValue(key, "");
        if (language.LastLine() < 0)
            missing.push_back(key);
    }
    return missing;
}

namespace {

enum class TFileProblem { None, Missing, Utf8, NoValues };

TFileProblem FileProblem(const std::string& path) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return TFileProblem::Missing;
    // Tested before the values, so an unmarked UTF-8 file is reported as such even if it has no
    // "=" at all. A file with the mark is accepted.
    if (!StartsWithByteOrderMark(bytes) && LooksLikeUtf8(bytes))
        return TFileProblem::Utf8;
    bool hasValue = false;
    ForEachLine(bytes, [&](size_t begin, size_t end) {
        // The search may run on past the line, so the position is held against the line's end: for
        // a line from 10 to 20 an "=" at 25 does not count. When none is found, npos is larger
        // than any end.
        hasValue = hasValue || bytes.find('=', begin) < end;
    });
    return hasValue ? TFileProblem::None : TFileProblem::NoValues;
}

} // namespace

StringList LoadLanguageFile(TMultiLanguage& language, const std::string& path) {
    language.LoadIniFile(path);
    StringList problems;
    StringList& lines = language.Lines();
    // A file that gave no lines adds no problem here; LanguageFileProblem is the one to tell why.
    if (lines.empty())
        return problems;
    // The first line decides for the whole file. The mark must go, or it would become part of the
    // first key.
    const bool utf8 = StartsWithByteOrderMark(lines[0]);
    if (utf8)
        lines[0].erase(0, kByteOrderMark.size());
    // Opened only for a UTF-8 file, and one decoder then serves all its lines.
    std::optional<TUtf8Reader> reader;
    if (utf8)
        reader.emplace();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        const std::string where = path + ": line " + std::to_string(i + 1) + ": ";
        // Looks only at the start of a line, where a mark lands when marked files are joined. This
        // is done for unmarked files too.
        if (i > 0 && StartsWithByteOrderMark(line)) {
            line.erase(0, kByteOrderMark.size());
            problems.push_back(where + "a byte-order mark in the middle of the file, left out");
        }
        // Lines of an unmarked file stay byte for byte as they are, being taken as already stored
        // text.
        if (!utf8)
            continue;
        size_t bad = 0;
        const std::string wellFormed = reader->WellFormed(line, bad);
        if (bad > 0)
            problems.push_back(where + std::to_string(bad) +
                               (bad == 1 ? " byte that is" : " bytes that are") +
                               " not UTF-8, shown as U+FFFD");
        // Bad bytes are replaced first, so the conversion gets well-formed UTF-8. The code page
        // must be the one LanguageTextToUtf8 uses to read the text back.
        line = NoteToStored(wellFormed, SystemCodePage());
    }
    return problems;
}

std::string LanguageTextToUtf8(std::string_view text) {
    return StoredNoteToUtf8(text, SystemCodePage());
}

std::string LanguageFileProblem(const std::string& path) {
    // Each problem has an English sentence here and a language key in LanguageFileProblemKey. A
    // new problem needs a case in both, or it falls through to the empty string that means none.
    switch (FileProblem(path)) {
    case TFileProblem::Missing:
        return "the file is missing or cannot be read";
    case TFileProblem::Utf8:
        return "the file is in UTF-8 without a byte-order mark (language files are in "
               "Windows-1251, or in UTF-8 with the mark)";
    case TFileProblem::NoValues:
        return "the file holds no \"key = value\" line";
    case TFileProblem::None:
        break;
    }
    return "";
}

std::string LanguageFileProblemKey(const std::string& path) {
    // The three keys also stand in FixedLanguageKeys, so a check of that list covers them.
    switch (FileProblem(path)) {
    case TFileProblem::Missing:
        return "LanguageFileMissing";
    case TFileProblem::Utf8:
        return "LanguageFileInUtf8";
    case TFileProblem::NoValues:
        return "LanguageFileEmpty";
    case TFileProblem::None:
        break;
    }
    return "";
}

const TMultiLanguage& BuiltInEnglish() {
    static const TMultiLanguage english = [] {
        TMultiLanguage language;
        // The lines go in directly, without LoadLanguageFile, so no mark is removed and nothing is
        // converted: the built-in text must already be in stored form.
        SplitLines(std::string_view(reinterpret_cast<const char*>(kBuiltInEnglish),
                                    kBuiltInEnglish_size),
                   language.Lines());
        return language;
    }();
    // Shared and const; MissingKeys, which changes the language it asks, needs a copy.
    return english;
}

bool IsOptionalLanguageKey(const std::string& key) {
    // The favourites' captions (MainForm.miHotN.*) and the site addresses
    // (MainForm.<site item>.Hint).
    const std::string_view form = "MainForm.";
    if (key.compare(0, form.size(), form) != 0)
        return false;
    const std::string_view rest = std::string_view(key).substr(form.size());
    // Takes exactly one digit and then the dot: "miHot3.Caption" is optional, "miHot12.Caption" is
    // not. The size test keeps rest[6] within the text.
    if (rest.size() > 6 && rest.substr(0, 5) == "miHot" && rest[5] >= '0' && rest[5] <= '9' &&
        rest[6] == '.')
        return true;
    // The length must fit exactly, 5 being that of ".Hint". So "mi1.Hint" with 3 + 5 = 8
    // characters matches, while "mi10.Hint" and "mi1.Caption" do not.
    for (const std::string_view site : {"miSiteB", "mi1", "mi2", "mi3", "mi4", "mi5",
                                        "miSiteMission"})
        if (rest.size() == site.size() + 5 && rest.substr(0, site.size()) == site &&
            rest.substr(site.size()) == ".Hint")
            return true;
    return false;
}

const StringList& FormLanguageKeys() {
    static const StringList keys = [] {
        const StringList& fixed = FixedLanguageKeys();
        const std::set<std::string> fixedSet(fixed.begin(), fixed.end());
        StringList formKeys;
        std::set<std::string> seen;
        for (const std::string& line : BuiltInEnglish().Lines()) {
            if (line.find('=') == std::string::npos || FirstWord(line) == "=")
                continue; // a continuation line
            std::string key = KeyPart(line);
            // The insert comes last, so only keys that pass the other tests are remembered. A
            // repeated key is listed once, at its first place, and the list keeps the order of the
            // English text.
            if (key.empty() || fixedSet.count(key) != 0 || IsOptionalLanguageKey(key) ||
                !seen.insert(key).second)
                continue;
            // The set holds its own copy, so the key can be moved from here.
            formKeys.push_back(std::move(key));
        }
        return formKeys;
    }();
    return keys;
}

#include "i18n/language_files.h"

#include "i18n/multi_language.h"
#include "text/string_procs.h"

#include <set>

extern const unsigned char kBuiltInEnglish[];
extern const std::size_t kBuiltInEnglish_size;

namespace {

// Valid UTF-8 with at least one character beyond ASCII. Cyrillic text in
// Windows-1251 is almost never valid UTF-8: its letters are lead bytes
// followed by other letters rather than by continuation bytes.
bool LooksLikeUtf8(const std::string& bytes) {
    bool beyondAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t length = 1;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4;
        else if (c >= 0x80)
            return false;
        if (i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        beyondAscii = beyondAscii || length > 1;
        i += length;
    }
    return beyondAscii;
}

} // namespace

const StringList& FixedLanguageKeys() {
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
        "InstallForm.CanBeInstalledLeavingOut",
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
        "RemoteForm.CanBeInstalledLeavingOut",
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
    if (LooksLikeUtf8(bytes))
        return TFileProblem::Utf8;
    bool hasValue = false;
    ForEachLine(bytes, [&](size_t begin, size_t end) {
        hasValue = hasValue || bytes.find('=', begin) < end;
    });
    return hasValue ? TFileProblem::None : TFileProblem::NoValues;
}

} // namespace

std::string LanguageFileProblem(const std::string& path) {
    switch (FileProblem(path)) {
    case TFileProblem::Missing:
        return "the file is missing or cannot be read";
    case TFileProblem::Utf8:
        return "the file is in UTF-8, not in Windows-1251";
    case TFileProblem::NoValues:
        return "the file holds no \"key = value\" line";
    case TFileProblem::None:
        break;
    }
    return "";
}

std::string LanguageFileProblemKey(const std::string& path) {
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
        SplitLines(std::string_view(reinterpret_cast<const char*>(kBuiltInEnglish),
                                    kBuiltInEnglish_size),
                   language.Lines());
        return language;
    }();
    return english;
}

bool IsOptionalLanguageKey(const std::string& key) {
    // The favourites' captions (MainForm.miHotN.*) and the site addresses
    // (MainForm.<site item>.Hint).
    const std::string_view form = "MainForm.";
    if (key.compare(0, form.size(), form) != 0)
        return false;
    const std::string_view rest = std::string_view(key).substr(form.size());
    if (rest.size() > 6 && rest.substr(0, 5) == "miHot" && rest[5] >= '0' && rest[5] <= '9' &&
        rest[6] == '.')
        return true;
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
            if (key.empty() || fixedSet.count(key) != 0 || IsOptionalLanguageKey(key) ||
                !seen.insert(key).second)
                continue;
            formKeys.push_back(std::move(key));
        }
        return formKeys;
    }();
    return keys;
}

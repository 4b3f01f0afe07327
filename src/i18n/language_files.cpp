#include "i18n/language_files.h"

#include "i18n/multi_language.h"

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
        "PublicDomainText",
        "Line",
        "GoingOnline",
        "FileNotFound",
        "PassageNotFoundInThisBook",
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
        "NoTrayHint",
        "NoProgramToOpen",
        "ModuleNotInstalled",
        "CommentaryNotInstalled",
        "StrongNumberNotFound",
        "ProgramError",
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

std::string LanguageFileProblem(const std::string& path) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return "the file is missing or cannot be read";
    if (LooksLikeUtf8(bytes))
        return "the file is in UTF-8, not in Windows-1251";
    bool hasValue = false;
    ForEachLine(bytes, [&](size_t begin, size_t end) {
        hasValue = hasValue || bytes.find('=', begin) < end;
    });
    if (!hasValue)
        return "the file holds no \"key = value\" line";
    return "";
}

#include "module/bible.h"

#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/string_procs.h"
#include "text/utf8_case.h"

#include <algorithm>
#include <unordered_map>

// TextCodePage reads this at each call, so a new value reaches every module with
// DesiredFontCharset -1 without a reload.
int TBible::SettingsCharset = 204;

namespace {

// Only "y" or "Y" counts as yes; "yes", "1" or "true" turn the flag off.
bool YesValue(const std::string& value) {
    return AnsiLowerCase(value) == "y";
}

bool IsUtf8Name(const std::string& value) {
    const std::string name = AnsiLowerCase(value);
    return name == "utf-8" || name == "utf8";
}

enum class Key {
    BibleName,
    BibleShortName,
    Copyright,
    Bible,
    OldTestament,
    NewTestament,
    Apocrypha,
    ChapterZero,
    EnglishPsalms,
    StrongNumbers,
    HTMLFilter,
    Alphabet,
    DesiredFontName,
    DesiredFontCharset,
    Encoding,
    Language,
    ChapterSign,
    VerseSign,
    BookQty,
    SoundDirectory,
    PathName,
    FullName,
    ShortName,
};

const std::unordered_map<std::string_view, Key>& DescriptorKeys() {
    static const std::unordered_map<std::string_view, Key> keys = {
        {"BibleName", Key::BibleName},
        {"BibleShortName", Key::BibleShortName},
        {"Copyright", Key::Copyright},
        {"Bible", Key::Bible},
        {"OldTestament", Key::OldTestament},
        {"NewTestament", Key::NewTestament},
        {"Apocrypha", Key::Apocrypha},
        {"ChapterZero", Key::ChapterZero},
        {"EnglishPsalms", Key::EnglishPsalms},
        {"StrongNumbers", Key::StrongNumbers},
        {"HTMLFilter", Key::HTMLFilter},
        {"Alphabet", Key::Alphabet},
        {"DesiredFontName", Key::DesiredFontName},
        {"DesiredFontCharset", Key::DesiredFontCharset},
        {"Encoding", Key::Encoding},
        {"Language", Key::Language},
        {"ChapterSign", Key::ChapterSign},
        {"VerseSign", Key::VerseSign},
        {"BookQty", Key::BookQty},
        {"SoundDirectory", Key::SoundDirectory},
        {"PathName", Key::PathName},
        {"FullName", Key::FullName},
        {"ShortName", Key::ShortName},
    };
    return keys;
}

} // namespace

TBible::TBible() {
    ResetDescriptor();
}

void TBible::ResetDescriptor() {
    BibleName.clear();
    BibleShortName.clear();
    Copyright.clear();
    Bible = true;
    OldTestament = true;
    NewTestament = true;
    Apocrypha = false;
    EnglishPsalms = false;
    StrongNumbers = false;
    BookQty = 0;
    ChapterSign.clear();
    VerseSign.clear();
    ChapterZero = false;
    DesiredFontName.clear();
    DesiredFontCharset = 204;
    Utf8Text = false;
    Language.clear();
    Alphabet = DefaultAlphabet;
    SoundDirectory.clear();
    HTMLFilter = kDefaultHTMLFilter;
    Filtered = true;
    Verses.clear();
    BookLines.clear();
    CurrentBook = 1;
    CurrentChapter = 1;
    StopFlag = false;
    ChapterQty.fill(0);
    DescriptorWarnings.clear();
    FViews.clear();
    for (auto* names : {&FullName, &ShortName, &FirstShortName, &PathName})
        for (auto& name : *names)
            name.clear();
}

void TBible::LoadIniFile(const std::string& path) {
    StringList lines;
    if (!ReadLines(path, lines, read_limits::Descriptor))
        throw EGeneralError("TBible.LoadIniFile: Error loading file " + path);

    ResetDescriptor();
    int counter = 0;
    // Books past the last place of the tables are left out rather than overwriting others.
    auto book = [&counter]() { return counter >= 1 && counter <= MaxBooks; };
    const auto& keys = DescriptorKeys();
    for (const std::string& line : lines) {
        std::string value = ValuePart(line);
        if (value.empty())
            continue;
        std::string key = KeyPart(line);
        auto it = keys.find(key);
        if (it == keys.end() || key == "ChapterQty") {
            if (book()) {
                FirstShortName[counter] = FirstWord(ShortName[counter]);
                if (key == "ChapterQty")
                    ChapterQty[counter] = StrToInt(value);
            }
            continue;
        }
        switch (it->second) {
        case Key::BibleName:
            BibleName = value;
            break;
        case Key::BibleShortName:
            BibleShortName = value;
            break;
        case Key::Copyright:
            Copyright = value;
            break;
        case Key::Bible:
            Bible = YesValue(value);
            break;
        case Key::OldTestament:
            OldTestament = YesValue(value);
            break;
        case Key::NewTestament:
            NewTestament = YesValue(value);
            break;
        case Key::Apocrypha:
            Apocrypha = YesValue(value);
            break;
        case Key::ChapterZero:
            ChapterZero = YesValue(value);
            break;
        case Key::EnglishPsalms:
            EnglishPsalms = YesValue(value);
            break;
        case Key::StrongNumbers:
            StrongNumbers = YesValue(value);
            break;
        case Key::HTMLFilter:
            SetHTMLFilter(value);
            break;
        case Key::Alphabet:
            Alphabet = value;
            break;
        case Key::DesiredFontName:
            DesiredFontName = value;
            break;
        case Key::DesiredFontCharset:
            DesiredFontCharset = StrToInt(value);
            break;
        case Key::Encoding:
            // A key of its own rather than a reserved DesiredFontCharset value:
            // the charset keeps meaning a font's character set, and readers that
            // do not know the key still find a charset there that they can use.
            Utf8Text = IsUtf8Name(value);
            if (!Utf8Text)
                DescriptorWarnings.push_back("Encoding = " + value +
                                             " is not known; the text is read as 8-bit");
            break;
        case Key::Language:
            Language = value;
            break;
        case Key::ChapterSign:
            ChapterSign = value;
            break;
        case Key::VerseSign:
            VerseSign = value;
            break;
        case Key::BookQty:
            BookQty = StrToInt(value);
            break;
        case Key::SoundDirectory:
            SoundDirectory = value;
            break;
        case Key::PathName:
            ++counter;
            if (book())
                PathName[counter] = value;
            break;
        case Key::FullName:
            if (book())
                FullName[counter] = value;
            break;
        case Key::ShortName:
            if (book())
                ShortName[counter] = value;
            break;
        }
    }
    // A module without a name cannot be listed, chosen or told apart from others.
    if (BibleName.empty())
        throw EGeneralError("TBible.LoadIniFile: No BibleName in " + path);
    CapDescriptorNumbers();
    if (Utf8Text && std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return ValidUtf8(line) != line;
        }))
        DescriptorWarnings.push_back("Encoding = UTF-8, but the descriptor holds bytes that are "
                                     "not UTF-8; they show as \xEF\xBF\xBD");

    IniFile = path;
    ModuleFolder = ExtractFilePath(path);
    std::string folder = ModuleFolder;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    // Folder names are UTF-8 on Linux: lower-casing them as the system code
    // page would garble every letter outside ASCII.
    ShortPath = Utf8LowerCase(ExtractFileName(folder));
    for (char& c : ModuleFolder)
        if (c == '\\')
            c = '/';

    Alphabet += "0123456789";
    CharClass.fill(' ');
    for (unsigned char c : Alphabet)
        CharClass[c] = c;
    // In UTF-8 text a byte above ASCII is part of a character, not one: whether
    // that character belongs to a word is for the search's Unicode rules.
    if (Utf8Text)
        for (int c = 0x80; c < 256; ++c)
            CharClass[c] = static_cast<unsigned char>(c);

    if (OnChangeModule)
        OnChangeModule(*this);
}

// Numbers past what the tables and a book can hold are brought back within
// them, each with a note: a stray "ChapterQty = 100000000" would otherwise make
// every chapter list that long.
void TBible::CapDescriptorNumbers() {
    // `book` 0: a module-wide key.
    auto cap = [this](int& value, int most, const char* key, int book) {
        // A negative count becomes 0. ChapterQty 20000 for book 3 becomes 10000, with the note
        // "ChapterQty = 20000 of book 3 is outside 0..10000; 10000 is used".
        const int capped = std::clamp(value, 0, most);
        if (capped == value)
            return;
        const std::string where = book == 0 ? std::string() : Format(" of book %d", book);
        DescriptorWarnings.push_back(Format("%s = %d%s is outside 0..%d; %d is used", key, value,
                                            where.c_str(), most, capped));
        value = capped;
    };
    // Tables have MaxBooks places; a larger count would point past them.
    cap(BookQty, MaxBooks, "BookQty", 0);
    // Runs over the whole table, not just up to BookQty, since a descriptor may list more books
    // than it announces.
    for (int book = 1; book <= MaxBooks; ++book)
        cap(ChapterQty[book], MaxChapters, "ChapterQty", book);
}

// Starts from the default each time, so a second call replaces the tags of the first and does not
// add to them.
void TBible::SetHTMLFilter(std::string_view tags) {
    HTMLFilter = kDefaultHTMLFilter;
    HTMLFilter += tags;
}

int TBible::TextCodePage() const {
    if (Utf8Text)
        return kUtf8CodePage;
    return CodePageOfCharset(DesiredFontCharset == -1 ? SettingsCharset : DesiredFontCharset);
}

std::string TBible::BookFilePath(int book) const {
    if (book < 1 || book > MaxBooks || !IsRelativeInside(PathName[book]))
        return {};
    // A book file is one of the module's own: not a link to a file elsewhere.
    std::string path = ModuleFolder + PathName[book];
    if (!IsInsideFolder(ModuleFolder, path))
        return {};
    return path;
}

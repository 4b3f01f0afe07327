/*
 * Moves the user's settings, history, bookmarks, memos and toolbar layouts between memory and text
 * files. LoadSettings starts from defaults and reads key by key, so one bad value costs only that
 * key. SettingsLines is its counterpart and has to use the same key names and units. Toolbar
 * layouts are sections merged into the lines a file already has, so when they share the settings
 * file they must be written after SaveSettings, which writes only its own lines.
 */
#include "app/shell/settings.h"

#include "app/shell/error_report.h"
#include "i18n/multi_language.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// Window sizes and places are stored as shares of the screen, with these numbers standing for its
// full width and height. On a screen 1920 wide, 960 pixels are saved as 12800 units, and a screen
// 1280 wide reads them back as 640.
constexpr int kUnitsX = 25600;
constexpr int kUnitsY = 218400;

// value * multiplier / divisor with a 64-bit intermediate, truncated toward
// zero and kept within int; 0 when the screen size involved is not positive.
int Scale(int value, int multiplier, int divisor) {
    if (multiplier <= 0 || divisor <= 0)
        return 0;
    // The product needs 64 bits: with kUnitsY it leaves the range of int from a value of 9833 on.
    // The clamp matters because the units come from a file that may hold any int.
    const long long scaled = static_cast<long long>(value) * multiplier / divisor;
    return static_cast<int>(std::clamp<long long>(scaled, INT_MIN, INT_MAX));
}

std::string LowerColor(TColor colour) {
    std::string text = ColorToHTML(colour);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

const char* Flag(bool value) {
    return value ? "1" : "0";
}

// Writes a user file; true when it was written.
bool WriteListFile(const std::string& path, const StringList& lines, TErrorLog* log) {
    return SaveUserFile(path, lines, log) == TUserFileSave::Written;
}

// "#" and six hexadecimal digits, as colours are written.
bool IsColourText(const std::string& text) {
    // The length is tested first, so begin() + 1 is valid. The cast is needed because isxdigit is
    // undefined for negative char values.
    return text.size() == 7 && text[0] == '#' &&
           std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// A colour as HTML names it ("red", "DarkBlue").
bool IsColourName(const std::string& text) {
    // Letters only, so the value cannot end the attribute it is written into. The word is not
    // looked up in any list of colour names.
    return !text.empty() && text.size() <= 24 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
}

// A value as it is quoted in a report: long values are cut.
std::string Quoted(const std::string& value) {
    constexpr std::size_t kMaxQuoted = 40;
    return value.size() <= kMaxQuoted ? value : value.substr(0, kMaxQuoted) + "...";
}

void ReadListFile(const std::string& path, StringList& lines) {
    // Cleared first, so a missing file leaves an empty list and not the caller's earlier entries.
    lines.clear();
    if (FileExists(path))
        ReadLines(path, lines);
}

} // namespace

int ToUnitsX(int px, int screenWidth) {
    return Scale(px, kUnitsX, screenWidth);
}

int ToUnitsY(int px, int screenHeight) {
    return Scale(px, kUnitsY, screenHeight);
}

int FromUnitsX(int units, int screenWidth) {
    return Scale(units, screenWidth, kUnitsX);
}

int FromUnitsY(int units, int screenHeight) {
    return Scale(units, screenHeight, kUnitsY);
}

// An empty HOME counts as unset, and the password entry of the effective user is asked next. With
// neither, the result is the root folder. It ends in a slash in each case, so a file name can be
// appended directly.
std::string DefaultSaveDirectory() {
    std::string home;
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0')
        home = h;
    else if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_dir != nullptr)
        home = pw->pw_dir;
    return home.empty() ? std::string("/") : WithTrailingSlash(home);
}

void LoadSettings(TSettings& settings, const std::string& file, int screenWidth, int screenHeight,
                  TErrorLog* log, const std::string& lineWord, TTabTable* tabs) {
    // Nothing the caller had in `settings` survives, so a key that is not in the file ends up at
    // its default and not at an older value.
    settings = TSettings{};
    TSettings& s = settings;
    TMultiLanguage ini;
    ini.LoadIniFile(file);
    auto text = [&](const char* key, const char* defaultValue) {
        return ini.ReadValue(key, defaultValue);
    };
    // A bad value costs that key only: it takes its default and is reported.
    auto bad = [&](const char* key, const std::string& value) {
        if (log)
            log->Report(errIniFile, std::string(key) + " = " + Quoted(value));
    };
    // A missing key yields the default text, which parses, so only a value that is present and
    // unusable is reported. "LastTab = abc" gives 0 and one report. The default must itself be a
    // number, as its conversion has no fallback.
    auto number = [&](const char* key, const char* defaultValue) {
        const std::string value = ini.ReadValue(key, defaultValue);
        int result = 0;
        if (TryStrToInt(value, result))
            return result;
        bad(key, value);
        return StrToInt(defaultValue);
    };
    // Only the exact text "1" is true. Anything else, such as "true" or "yes", is false and is not
    // reported.
    auto flag = [&](const char* key, const char* defaultValue) {
        return ini.ReadValue(key, defaultValue) == "1";
    };
    // A value that is no number is reported once by number(), whose default then passes the range
    // check here. A number outside kMinFontSize to kMaxFontSize is reported here.
    auto fontSize = [&](const char* key, const char* defaultValue) {
        const int size = number(key, defaultValue);
        if (size >= kMinFontSize && size <= kMaxFontSize)
            return size;
        bad(key, std::to_string(size));
        return StrToInt(defaultValue);
    };
    // Takes only "#" and six digits. Colour names are accepted for SelTextColor alone, which stays
    // a text and is never converted.
    auto colour = [&](const char* key, const char* defaultValue) {
        const std::string value = ini.ReadValue(key, defaultValue);
        if (IsColourText(value))
            return HTMLToColor(value);
        bad(key, value);
        return HTMLToColor(defaultValue);
    };

    s.LastLanguageFile = text("LastLanguageFile", "");

    s.MainFormWidth = FromUnitsX(number("MainFormWidth", "0"), screenWidth);
    s.MainFormHeight = FromUnitsY(number("MainFormHeight", "0"), screenHeight);
    s.MainFormLeft = FromUnitsX(number("MainFormLeft", "0"), screenWidth);
    s.MainFormTop = FromUnitsY(number("MainFormTop", "0"), screenHeight);
    s.MainFormMaximized = flag("MainFormMaximized", "0");
    // The raw units are kept for the check below. A small negative value can scale to 0 (-100
    // units on a screen 1080 high), and the report should quote the number as the file has it.
    const int pagesUnits = number("MainPagesWidth", "0");
    // This width is scaled by the screen's height, here and in SettingsLines. Changing one side
    // alone would give the panel another width after each restart.
    s.MainPagesWidth = FromUnitsY(pagesUnits, screenHeight);
    // The upper limit is tested only when the screen's width is known. A rejected width becomes 0,
    // the same as a missing key.
    if (pagesUnits < 0 || (screenWidth > 0 && s.MainPagesWidth > screenWidth)) {
        bad("MainPagesWidth", std::to_string(pagesUnits));
        s.MainPagesWidth = 0;
    }

    s.SearchOptionsPanelVisible = flag("SearchOptionsPanelVisible", "0");
    const std::string side = text("MainPagesAlign", "alRight");
    s.MainPagesAlign = AlignFromText(side);
    // A Right result from any text other than "alRight" means that the name was not recognised, so
    // it is reported. The setting stays at Right.
    if (s.MainPagesAlign == TAlign::Right && !AnsiSameText(side, "alRight"))
        bad("MainPagesAlign", side);
    s.MainPagesVisible = flag("MainPagesVisible", "1");

    s.MainFormFontName = text("MainFormFontName", "Arial");
    s.MainFormFontCharset = number("MainFormFontCharset", "204");
    s.MainFormFontSize = fontSize("MainFormFontSize", "9");

    s.DefFontName = text("DefFontName", "Times New Roman");
    s.DefFontSize = fontSize("DefFontSize", "12");
    s.DefFontColor = colour("DefFontColor", "#000000");
    s.Charset = number("Charset", "204");
    s.DefBackground = colour("DefBackground", "#FFFFFF");
    s.DefHotSpotColor = colour("DefHotSpotColor", "#0000FF");

    s.RefFontName = text("RefFontName", "Times New Roman");
    s.RefFontSize = fontSize("RefFontSize", "12");
    s.RefFontColor = colour("RefFontColor", "#000000");

    s.LastAddress = text("LastAddress", "");
    // Module paths are made by appending to this folder.
    s.Options.SecondPath = text("SecondPath", "");
    // An empty path means that there is no second folder and must stay empty: with a slash added
    // it would name the root folder.
    if (!s.Options.SecondPath.empty())
        s.Options.SecondPath = WithTrailingSlash(s.Options.SecondPath);
    s.LastTab = number("LastTab", "0");

    // LastLine() above 0 marks a key the file really has. The count follows the last such key, so
    // gaps are included: with only Address0 and Address3 present it is 4, and slots 1 and 2 hold
    // empty texts.
    for (int i = 0; i < TTabTable::SlotCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        s.Address[slot] = ini.ReadValue("Address" + std::to_string(i), "");
        s.AddressLine[slot] = ini.LastLine();
        if (ini.LastLine() > 0)
            s.AddressCount = i + 1;
    }
    // Called after the loop, because it takes all the slots together with their line numbers.
    if (tabs)
        tabs->LoadSaved(s.Address, s.AddressLine, log, lineWord);

    s.SaveDirectory = ini.ReadValue("SaveDirectory", DefaultSaveDirectory());
    // Put into pages as a colour attribute: a colour text or a colour's name.
    s.SelTextColor = text("SelTextColor", "#FF0000");
    // A bad value is replaced by the default text and not by a converted colour, since the pages
    // take this setting as it is written.
    if (!IsColourText(s.SelTextColor) && !IsColourName(s.SelTextColor)) {
        bad("SelTextColor", s.SelTextColor);
        s.SelTextColor = "#FF0000";
    }
    s.MarkedVerseColor = colour("MarkedVerseColor", "#FFF2B3");
    s.NightScheme = flag("NightScheme", "0");
    s.HrefUnderline = flag("HrefUnderline", "0");

    s.Options.CopyVerseNumbers = flag("CopyOptionsCopyVerseNumbers", "1");
    s.Options.CopyFontParams = flag("CopyOptionsCopyFontParams", "0");
    s.Options.AddReference = flag("CopyOptionsAddReference", "1");
    s.Options.AddReferenceRadio = number("CopyOptionsAddReferenceRadio", "1");
    s.Options.AddLineBreaks = flag("CopyOptionsAddLineBreaks", "1");
    s.Options.AddModuleName = flag("CopyOptionsAddModuleName", "0");
    s.Options.HotKeyChoice = number("ConfigFormHotKeyChoiceItemIndex", "0");
    s.Options.VersesPerPage = text("VersesPerPage", "1");
    s.Options.LimitTextWidth = flag("LimitTextWidth", "1");
    s.Options.MinimizeToTray = flag("MinimizeToTray", "0");
    s.MinimiseExplained = flag("MinimiseExplained", "0");
}

// Builds the lines without touching the disk. The maximized state comes from the parameter, not
// from settings.MainFormMaximized. Pixels are converted with the screen size given here, so it
// must be that of the screen the window was measured on.
StringList SettingsLines(const TSettings& settings, int screenWidth, int screenHeight,
                         bool maximized) {
    const TSettings& s = settings;
    StringList lines;
    auto put = [&](const std::string& key, const std::string& value) {
        lines.push_back(key + " = " + value);
    };
    auto putNumber = [&](const std::string& key, int value) { put(key, std::to_string(value)); };

    // The size and place of a maximized window are left out, so the next load finds 0 for all four
    // of them.
    if (maximized) {
        lines.push_back("[Main]");
        put("MainFormMaximized", "1");
    } else {
        putNumber("MainFormWidth", ToUnitsX(s.MainFormWidth, screenWidth));
        putNumber("MainFormHeight", ToUnitsY(s.MainFormHeight, screenHeight));
        putNumber("MainFormLeft", ToUnitsX(s.MainFormLeft, screenWidth));
        putNumber("MainFormTop", ToUnitsY(s.MainFormTop, screenHeight));
        put("MainFormMaximized", "0");
    }
    putNumber("MainPagesWidth", ToUnitsY(s.MainPagesWidth, screenHeight));
    put("SearchOptionsPanelVisible", Flag(s.SearchOptionsPanelVisible));
    put("MainPagesAlign", AlignToText(s.MainPagesAlign));
    put("MainPagesVisible", Flag(s.MainPagesVisible));
    put("DefFontName", s.DefFontName);
    putNumber("DefFontSize", s.DefFontSize);
    put("DefFontColor", LowerColor(s.DefFontColor));
    putNumber("Charset", s.Charset);
    put("RefFontName", s.RefFontName);
    putNumber("RefFontSize", s.RefFontSize);
    put("RefFontColor", LowerColor(s.RefFontColor));
    put("DefBackground", LowerColor(s.DefBackground));
    put("DefHotSpotColor", LowerColor(s.DefHotSpotColor));
    put("SelTextColor", s.SelTextColor);
    // The count is a plain field that a caller can set, so it is clamped before it indexes
    // Address. Empty slots below it are written too, which keeps later addresses at their own
    // numbers.
    const int addressCount = std::clamp(s.AddressCount, 0, TTabTable::SlotCount);
    for (int i = 0; i < addressCount; ++i)
        put("Address" + std::to_string(i), s.Address[static_cast<std::size_t>(i)]);
    putNumber("LastTab", s.LastTab);
    put("HrefUnderline", Flag(s.HrefUnderline));
    put("CopyOptionsCopyVerseNumbers", Flag(s.Options.CopyVerseNumbers));
    put("CopyOptionsCopyFontParams", Flag(s.Options.CopyFontParams));
    put("CopyOptionsAddReference", Flag(s.Options.AddReference));
    putNumber("CopyOptionsAddReferenceRadio", s.Options.AddReferenceRadio);
    put("CopyOptionsAddLineBreaks", Flag(s.Options.AddLineBreaks));
    put("CopyOptionsAddModuleName", Flag(s.Options.AddModuleName));
    putNumber("ConfigFormHotKeyChoiceItemIndex", s.Options.HotKeyChoice);
    put("MinimizeToTray", Flag(s.Options.MinimizeToTray));
    put("LastAddress", s.LastAddress);
    put("LastLanguageFile", s.LastLanguageFile);
    put("SecondPath", s.Options.SecondPath);
    put("MainFormFontName", s.MainFormFontName);
    putNumber("MainFormFontSize", s.MainFormFontSize);
    putNumber("MainFormFontCharset", s.MainFormFontCharset);
    put("SaveDirectory", s.SaveDirectory);
    put("VersesPerPage", s.Options.VersesPerPage);
    put("MarkedVerseColor", LowerColor(s.MarkedVerseColor));
    put("LimitTextWidth", Flag(s.Options.LimitTextWidth));
    // Written only once it is set. Without the key LoadSettings reads it as false, so the result
    // is the same.
    if (s.MinimiseExplained)
        put("MinimiseExplained", Flag(true));
    put("NightScheme", Flag(s.NightScheme));
    return lines;
}

bool SaveSettings(const TSettings& settings, const std::string& file, int screenWidth,
                  int screenHeight, bool maximized, TErrorLog* log) {
    return WriteListFile(file, SettingsLines(settings, screenWidth, screenHeight, maximized), log);
}

bool SaveModuleList(const std::string& userFolder, TErrorLog* log) {
    // The module list is never filled, so the file is always written empty.
    return WriteListFile(userFolder + "lectorix_list.ini", StringList(), log);
}

// All three lists are replaced, and one whose file does not exist comes back empty. Bookmarks and
// history keep the order of their files.
void LoadUserLists(const std::string& userFolder, StringList& history, StringList& bookmarks,
                   StringList& memos) {
    ReadListFile(userFolder + "lectorix_bookmarks.ini", bookmarks);
    ReadListFile(userFolder + "lectorix_memos.ini", memos);
    // The order is by bytes, so capital Latin letters come before small ones.
    std::stable_sort(memos.begin(), memos.end());
    ReadListFile(userFolder + "lectorix_history.ini", history);
    // Newest first: a longer file loses its oldest entries, as adding would.
    if (history.size() > kMaxHistoryEntries) {
        history.resize(kMaxHistoryEntries);
        // resize() keeps the memory of the longer list, so it is given back here.
        history.shrink_to_fit();
    }
}

StringList HistoryToKeep(const StringList& history) {
    StringList kept;
    kept.reserve(history.size());
    for (const std::string& entry : history) {
        // Both conditions must hold for an entry to be dropped: it starts with "file" and has
        // "***" somewhere in it. An entry with only one of them is kept. The caller's list is not
        // changed, so dropped entries last until the program ends.
        if (!(entry.starts_with("file") && entry.find("***") != std::string::npos))
            kept.push_back(entry);
    }
    return kept;
}

// Each file is attempted even when an earlier one failed, and the result tells which were written.
// History passes through HistoryToKeep first, while bookmarks and memos are written as given.
TListsWritten SaveUserLists(const std::string& userFolder, const StringList& history,
                            const StringList& bookmarks, const StringList& memos, TErrorLog* log) {
    TListsWritten written;
    written.History =
        WriteListFile(userFolder + "lectorix_history.ini", HistoryToKeep(history), log);
    written.Bookmarks = WriteListFile(userFolder + "lectorix_bookmarks.ini", bookmarks, log);
    written.Memos = WriteListFile(userFolder + "lectorix_memos.ini", memos, log);
    return written;
}

namespace {

// A side of the window as the layout writes it: empty (floating) or one of the
// four names; any other name counts as the top side.
std::string SideName(const std::string& name) {
    // The comparison is exact, so "leftdock" is an unknown name and becomes "TopDock".
    for (const char* side : {"", "TopDock", "BottomDock", "LeftDock", "RightDock"})
        if (name == side)
            return name;
    return "TopDock";
}

} // namespace

// The result follows the order of `names` but may be shorter, as toolbars without a usable section
// are left out. Match its entries by name, not by index.
std::vector<TToolbarLayout> ReadToolbarLayouts(const std::string& file, const StringList& names,
                                               TErrorLog* log) {
    std::vector<TToolbarLayout> layouts;
    // The try block surrounds the whole loop. An EngineError on one toolbar ends the reading: the
    // layouts already collected are returned, that toolbar and those after it are not, and the
    // file is reported once.
    try {
        TMultiLanguage ini;
        ini.LoadIniFile(file);
        for (const std::string& name : names) {
            // WithToolbarLayouts writes the same number, and the two must change together, or
            // saved layouts would be ignored at the next start. A missing section gives "" and is
            // skipped here as well.
            if (ini.ReadSectionValue(name, "Rev", "") != "2000")
                continue;
            auto value = [&](const char* key, const char* defaultValue) {
                return ini.ReadSectionValue(name, key, defaultValue);
            };
            TToolbarLayout layout;
            layout.name = name;
            layout.visible = value("Visible", "1") == "1";
            layout.dockedTo = SideName(value("DockedTo", ""));
            layout.lastDock = SideName(value("LastDock", ""));
            layout.dockRow = StrToInt(value("DockRow", "0"));
            layout.dockPos = StrToInt(value("DockPos", "0"));
            layout.floatLeft = StrToInt(value("FloatLeft", "0"));
            layout.floatTop = StrToInt(value("FloatTop", "0"));
            layouts.push_back(std::move(layout));
        }
    } catch (const EngineError&) {
        if (log)
            log->Report(errIniFile, file);
    }
    return layouts;
}

bool AppendToolbarLayouts(const std::string& file, const std::vector<TToolbarLayout>& layouts,
                          TErrorLog* log) {
    const bool exists = FileExists(file);
    // A read-only file is left alone and nothing is logged; the caller learns of it only from the
    // result.
    if (exists && IsReadOnlyFile(file))
        return false;
    StringList lines;
    // Going on after a failed read would write the layouts alone and lose everything else in the
    // file. A file that does not exist is different: it is created with just the layouts.
    if (exists && !ReadLines(file, lines))
        return false;
    return WriteListFile(file, WithToolbarLayouts(lines, layouts), log);
}

StringList WithToolbarLayouts(const StringList& lines, const std::vector<TToolbarLayout>& layouts) {
    // A heading matches when it equals a layout's name exactly, case included, apart from blanks
    // around the line.
    auto isReplaced = [&](const std::string& line) {
        const std::string trimmed = Trim(line);
        return std::any_of(layouts.begin(), layouts.end(), [&](const TToolbarLayout& layout) {
            return trimmed == "[" + layout.name + "]";
        });
    };
    StringList kept;
    kept.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isReplaced(lines[i])) {
            kept.push_back(lines[i]);
            continue;
        }
        // Stops on the last line of the section, so that the loop's own step lands on the next
        // heading and tests it too. With the heading at 4 and keys at 5 to 7, i ends at 7 and
        // continues at 8. Two replaced sections in a row are therefore both removed.
        while (i + 1 < lines.size() && !lines[i + 1].starts_with("["))
            ++i;
    }

    // The new sections go to the end. Keys belong to the heading above them, so sections placed
    // earlier would take in settings that stand under no heading.
    for (const TToolbarLayout& layout : layouts) {
        kept.push_back("[" + layout.name + "]");
        kept.push_back("Rev = 2000");
        kept.push_back(std::string("Visible = ") + Flag(layout.visible));
        kept.push_back("DockedTo = " + layout.dockedTo);
        kept.push_back("LastDock = " + layout.lastDock);
        kept.push_back("DockRow = " + std::to_string(layout.dockRow));
        kept.push_back("DockPos = " + std::to_string(layout.dockPos));
        kept.push_back("FloatLeft = " + std::to_string(layout.floatLeft));
        kept.push_back("FloatTop = " + std::to_string(layout.floatTop));
    }
    return kept;
}

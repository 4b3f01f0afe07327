#pragma once

// The per-user folder, the settings file "lectorix.ini" and the list files kept
// beside it. No widgets here: the main window copies the values to and from its
// controls.

#include "app/shell/config_options.h"
#include "app/shell/history.h"
#include "app/shell/tab_info.h"
#include "app/shell/user_files.h"
#include "text/files.h"
#include "text/string_procs.h"

#include <array>
#include <string>
#include <vector>

class TErrorLog;

// Window geometry is stored in units of 1/25600 of the screen width and
// 1/218400 of the screen height. Integer arithmetic truncating toward zero; a
// screen size of 0 or less gives 0.
int ToUnitsX(int px, int screenWidth);
int ToUnitsY(int px, int screenHeight);
int FromUnitsX(int units, int screenWidth);
int FromUnitsY(int units, int screenHeight);

// The folder the save dialog starts in when none was saved: the home folder.
std::string DefaultSaveDirectory();

// Every key of the settings file with its default. Geometry is in pixels.
struct TSettings {
    bool MainFormMaximized = false;
    int MainFormWidth = 0; // 0: no geometry saved, the window opens maximised
    int MainFormHeight = 0;
    int MainFormLeft = 0;
    int MainFormTop = 0;
    int MainPagesWidth = 0; // 0 keeps the design width
    bool SearchOptionsPanelVisible = false;
    TAlign MainPagesAlign = TAlign::Right;
    bool MainPagesVisible = true;
    std::string DefFontName = "Times New Roman";
    int DefFontSize = 12;
    TColor DefFontColor = 0x000000;
    int Charset = 204;
    std::string RefFontName = "Times New Roman";
    int RefFontSize = 12;
    TColor RefFontColor = 0x000000;
    TColor DefBackground = 0xFFFFFF;
    TColor DefHotSpotColor = 0xFF0000; // "#0000FF": blue sits in the high byte
    std::string SelTextColor = "#FF0000";
    // The background of the verse gone to ("MarkedVerseColor", "#FFF2B3").
    TColor MarkedVerseColor = 0xB3F2FF;
    // The pages in the night colours instead of the desktop's ("NightScheme").
    bool NightScheme = false;
    // The saved reading tabs "Address0".."Address9". AddressCount: how many keys
    // are written (the tabs on the strip); after loading, one past the last key
    // present. AddressLine: the 1-based line of each key read, -1 when missing.
    std::array<std::string, TTabTable::SlotCount> Address{};
    std::array<int, TTabTable::SlotCount> AddressLine{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int AddressCount = 0;
    int LastTab = 0;
    bool HrefUnderline = false;
    // What the settings dialog edits: copy options, hot key, tray, second
    // module folder, comparison verse count.
    TConfigOptions Options;
    std::string LastAddress;
    std::string LastLanguageFile;
    std::string MainFormFontName = "Arial";
    int MainFormFontSize = 9;
    int MainFormFontCharset = 204;
    std::string SaveDirectory = DefaultSaveDirectory();
    // The user has been told how to bring back a window that no hot key can
    // ("MinimiseExplained", written only once it has been said).
    bool MinimiseExplained = false;

    bool operator==(const TSettings&) const = default;
};

// Font sizes the panes and the window take, in points.
inline constexpr int kMinFontSize = 6;
inline constexpr int kMaxFontSize = 144;

// Reads the settings file (a missing file gives the defaults) into `settings`,
// converting geometry to pixels of the given screen. Every key is read: a
// number that is not an integer, a colour that is not "#" and six hex digits
// (the found-text colour may also be a colour name), a font size outside
// kMinFontSize..kMaxFontSize, a side other than "alLeft" or "alRight" and a
// right-hand pane wider than the screen take their default and are recorded
// in `log` as error 4 with "<key> = <value>".
// When `tabs` is given, the saved tabs are also restored into it, unreadable
// ones recorded in `log` as error 4 with "<lineWord> <line>". The list files are
// read by LoadUserLists and the toolbar layout by ReadToolbarLayouts.
void LoadSettings(TSettings& settings, const std::string& file, int screenWidth, int screenHeight,
                  TErrorLog* log, const std::string& lineWord, TTabTable* tabs = nullptr);

// Rewrites the settings file from scratch (SaveUserFile); when `maximized`, no
// geometry is written. False when nothing was written: the file or its folder is
// read-only, or the write failed (reported in `log`).
bool SaveSettings(const TSettings& settings, const std::string& file, int screenWidth,
                  int screenHeight, bool maximized, TErrorLog* log = nullptr);
// The lines SaveSettings writes.
StringList SettingsLines(const TSettings& settings, int screenWidth, int screenHeight,
                         bool maximized);

// The module list file "lectorix_list.ini" of `userFolder`; always written empty.
// False when it is kept or cannot be written.
bool SaveModuleList(const std::string& userFolder, TErrorLog* log = nullptr);

// History, bookmarks and memos of `userFolder`. A missing file gives an empty
// list; memos are sorted byte-wise ascending (the memo lookup relies on it); of
// a longer history the newest kMaxHistoryEntries are kept.
void LoadUserLists(const std::string& userFolder, StringList& history, StringList& bookmarks,
                   StringList& memos);

// Which list files were written.
struct TListsWritten {
    bool History = false;
    bool Bookmarks = false;
    bool Memos = false;
};

// The history as it is kept between runs: without pages of search hits
// (entries beginning with "file" and containing "***").
StringList HistoryToKeep(const StringList& history);

// Writes the three list files (the history through HistoryToKeep) with
// SaveUserFile: a read-only file keeps its content, a failed write is reported
// in `log`.
TListsWritten SaveUserLists(const std::string& userFolder, const StringList& history,
                            const StringList& bookmarks, const StringList& memos,
                            TErrorLog* log = nullptr);

// The layout of one toolbar, kept in a section named after it in the settings
// file.
struct TToolbarLayout {
    std::string name;
    bool visible = true;
    std::string dockedTo;
    std::string lastDock;
    int dockRow = 0;
    int dockPos = 0;
    int floatLeft = 0;
    int floatTop = 0;

    bool operator==(const TToolbarLayout&) const = default;
};

// The layouts of the named toolbars found in the file (sections with
// "Rev = 2000"), in the order of `names`. A damaged file or number ends the
// reading there and records error 4 with the file's path in `log`.
std::vector<TToolbarLayout> ReadToolbarLayouts(const std::string& file, const StringList& names,
                                               TErrorLog* log);

// Puts one section per layout at the end of the file, replacing sections of the
// same names. False when the file is kept or cannot be written (reported in `log`).
bool AppendToolbarLayouts(const std::string& file, const std::vector<TToolbarLayout>& layouts,
                          TErrorLog* log = nullptr);
// `lines` of a settings file with the sections of `layouts` put at the end,
// replacing sections of the same names.
StringList WithToolbarLayouts(const StringList& lines, const std::vector<TToolbarLayout>& layouts);

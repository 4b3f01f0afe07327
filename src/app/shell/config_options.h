#pragma once

// The option values of the settings dialog, as the settings file keeps them.
// Plain data without Qt: the settings object holds one, and the dialog edits
// it.

#include <string>

struct TConfigOptions {
    // How copied verses are put on the clipboard.
    bool CopyVerseNumbers = true;
    bool CopyFontParams = false;
    bool AddReference = true;
    int AddReferenceRadio = 1; // 0: short at each verse, 1: short at the end, 2: full
    bool AddLineBreaks = true;
    bool AddModuleName = false;
    int HotKeyChoice = 0; // 0: Win+B, 1: Ctrl+Alt+B
    bool MinimizeToTray = false;
    std::string SecondPath;          // the second module folder; ends in '/' when set
    std::string VersesPerPage = "1"; // verses per passage in the comparison view, as typed
    // The reading pane and the printout keep their lines to a readable length
    // instead of the whole width.
    bool LimitTextWidth = true;

    bool operator==(const TConfigOptions&) const = default;
};

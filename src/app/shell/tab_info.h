#pragma once

// The reading tabs: one record per tab of the strip below the reading pane, and
// the table of ten such records the main window keeps. No widgets here: the main
// window applies captions and selections to the strip.

#include "text/files.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TErrorLog;

enum class TabState : std::uint8_t { Unset = 0, bttNormal = 1, bttTranslate = 2 };
enum class TabKind : std::uint8_t { None = 0, Go = 1, File = 2 };

// One reading tab. The module lists are those of module discovery: entries
// "name $$$ path word" and the short names at the same indexes. The record only
// reads them; null pointers stand for empty lists.
class TBibleTabInfo {
public:
    explicit TBibleTabInfo(const StringList* moduleEntries = nullptr,
                           const StringList* moduleShortNames = nullptr);

    // Leaving bttTranslate empties Translations.
    void SetState(TabState state);
    // Reads a tab command ("go path book chapter from to [state word [$$$ items]]"
    // or "file path $$$ text"). An empty command changes nothing. A number word
    // that is not an integer, or a "go" without its path word, throws
    // EConvertError and leaves the record as it was.
    void SetCommand(const std::string& command);
    std::string GetCommand() const;
    // Takes the other tab's command and translations; not its ModuleName or
    // ScrollPosition.
    void Assign(const TBibleTabInfo& other);
    // Makes the tab empty; ModuleName, Path and the numbers stay.
    void Clear();
    bool IsEmpty() const { return FState == TabState::Unset || FKind == TabKind::None; }

    void SetModuleName(const std::string& name);
    // The bound module's name, or ModuleName when unbound. Throws ELectorix (2)
    // when the index lies beyond the module list.
    std::string GetModuleName() const;
    // The bound module's short name. Throws ELectorix (2) when unbound or beyond
    // the list of short names.
    std::string GetShortName() const;
    // Binds to module `index`; an index outside the list unbinds ("undefined").
    void BindModule(int index);

    // Reads a saved tab "module name ||| tab command". False, with nothing
    // changed, without " ||| "; otherwise whether the tab holds a place.
    bool LoadFromString(const std::string& text);
    // "module name ||| tab command", or "" for an empty tab.
    std::string SaveToString() const;

    int ModuleIndex() const { return FModuleIndex; }
    int Book() const { return FBook; }
    int Chapter() const { return FChapter; }
    int FromVerse() const { return FFromVerse; }
    int ToVerse() const { return FToVerse; }
    TabState State() const { return FState; }
    TabKind Kind() const { return FKind; }
    const std::string& Path() const { return FPath; }
    const std::string& ModuleName() const { return FModuleName; }
    const StringList& Translations() const { return FTranslations; }
    int ScrollPosition() const { return FScrollPosition; }
    void SetScrollPosition(int position) { FScrollPosition = position; }

private:
    int EntryCount() const;

    const StringList* FModuleEntries;
    const StringList* FModuleShortNames;
    int FModuleIndex = -1;
    int FBook = 1;
    int FChapter = 1;
    int FFromVerse = 0;
    int FToVerse = 0;
    TabState FState = TabState::Unset;
    std::string FPath;
    std::string FModuleName;
    StringList FTranslations;
    TabKind FKind = TabKind::None;
    int FScrollPosition = 0;
};

// The name part of a module entry "name $$$ path word".
std::string ModuleEntryName(const std::string& entry);

// What the strip should show after the saved tabs were bound: one caption per
// tab, and the errors to record (code and detail).
struct TTabStrip {
    StringList Captions;
    std::vector<std::pair<int, std::string>> Errors;
};

// The ten reading tabs. Slots 0..n-1 hold the n tabs of the strip.
class TTabTable {
public:
    static constexpr int SlotCount = 10;

    TTabTable(const StringList* moduleEntries, const StringList* moduleShortNames);

    TBibleTabInfo& operator[](int slot) { return FSlots[static_cast<std::size_t>(slot)]; }
    const TBibleTabInfo& operator[](int slot) const {
        return FSlots[static_cast<std::size_t>(slot)];
    }

    // Restores every slot from its saved string. A non-empty string that gives
    // no place records error 4 with "<lineWord> <line>", `lines` holding the
    // 1-based line of each key in the settings file.
    void LoadSaved(const std::array<std::string, SlotCount>& saved,
                   const std::array<int, SlotCount>& lines, TErrorLog* log,
                   const std::string& lineWord);
    // Binds every tab that holds a place to the first module of that name and
    // empties those whose module is not installed.
    void Rebind();
    // The captions of the strip: the short names of the tabs holding a place,
    // in slot order, the tabs moved up into the slots of the captions. Records
    // error 22 without modules and error 12 for tabs whose module is gone.
    TTabStrip BuildStrip();
    // The tab to show: `currentTab` when it is one of the `tabCount` tabs and its
    // command is `lastAddress`; else the first tab with that command, else 0.
    int ChooseCurrentTab(int currentTab, const std::string& lastAddress, int tabCount) const;
    // Closes tab `index` of `tabCount`: the later tabs move up one slot and the
    // last slot is emptied. The only tab is never closed.
    void RemoveTab(int index, int tabCount);
    // The saved strings of the first `tabCount` slots; the others stay empty.
    std::array<std::string, SlotCount> SaveStrings(int tabCount) const;

private:
    const StringList* FModuleEntries;
    const StringList* FModuleShortNames;
    std::array<TBibleTabInfo, SlotCount> FSlots;
};

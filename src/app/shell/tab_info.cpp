/*
 * Turns reading tabs into command strings and back, and keeps the ten slots packed at the front of
 * the table. A saved string is split into module name and command; the command supplies the place
 * and, through its path word, the index into the shared module lists. Those lists are held by
 * pointer, so they must outlive the tabs, and an index means something only for the list as it
 * stands now. After loading, Rebind has to run before BuildStrip, because a tab that holds a place
 * but has no module makes GetShortName throw.
 */
#include "app/shell/tab_info.h"

#include "app/shell/error_report.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/string_procs.h"

#include <algorithm>

namespace {

// The spaces belong to both separators: "a$$$b" is not split.
constexpr std::string_view kEntrySeparator = " $$$ ";
constexpr std::string_view kSavedSeparator = " ||| ";

// The text before 1-based position `position` (nothing before position 0 or 1).
std::string TextBefore(const std::string& text, std::size_t position) {
    // Position 0 needs the guard: subtracting 1 from an unsigned 0 would wrap to the largest value
    // and return the whole text.
    return text.substr(0, position > 0 ? position - 1 : 0);
}

std::string IndexError(int index, std::size_t count) {
    // The count is cast because %d expects an int, not a size_t.
    return Format("Module index = %d Modules count = %d", index, static_cast<int>(count));
}

} // namespace

// An entry without the separator is taken whole as the name; "Name $$$ word" gives "Name".
std::string ModuleEntryName(const std::string& entry) {
    const std::size_t p = entry.find(kEntrySeparator);
    return p == std::string::npos ? entry : entry.substr(0, p);
}

TBibleTabInfo::TBibleTabInfo(const StringList* moduleEntries, const StringList* moduleShortNames)
    : FModuleEntries(moduleEntries), FModuleShortNames(moduleShortNames) {}

int TBibleTabInfo::EntryCount() const {
    return FModuleEntries ? static_cast<int>(FModuleEntries->size()) : 0;
}

void TBibleTabInfo::SetState(TabState state) {
    // Setting bttTranslate again keeps the list; only a change to another state drops it.
    if (FState == TabState::bttTranslate && state != TabState::bttTranslate)
        FTranslations.clear();
    FState = state;
}

void TBibleTabInfo::SetCommand(const std::string& command) {
    if (command.empty())
        return;
    const std::string keyword = FirstWord(command);
    std::string rest = command;
    std::string word;
    CutFirstWord(rest, word);

    if (keyword == "go") {
        std::string path;
        CutFirstWord(rest, path);
        // A place needs its module: "go" alone (a damaged saved tab) is no
        // place, and its command would not read back.
        if (path.empty())
            throw EConvertError("'" + command + "' names no module");
        // Book, chapter, first and last verse; a missing word takes these values.
        int numbers[4] = {1, 1, 1, 0};
        // Missing words keep the values above, so "go word 3" gives 3, 1, 1, 0. The four words are
        // taken by position, so a state word placed earlier is read as a number and throws.
        for (int& number : numbers) {
            CutFirstWord(rest, word);
            if (!word.empty())
                number = StrToInt(word);
        }
        // Every number was read: only now does the record change.
        FKind = TabKind::Go;
        FPath = path;
        if (FModuleEntries) {
            // The path word must equal the part after the separator exactly, and the first such
            // entry wins. Without a match FModuleIndex keeps its earlier value, which is why
            // BuildStrip binds a moved tab itself.
            for (std::size_t i = 0; i < FModuleEntries->size(); ++i) {
                const std::string& entry = (*FModuleEntries)[i];
                const std::size_t p = entry.find(kEntrySeparator);
                if (p != std::string::npos &&
                    std::string_view(entry).substr(p + kEntrySeparator.size()) == FPath) {
                    FModuleIndex = static_cast<int>(i);
                    break;
                }
            }
        }
        FBook = numbers[0];
        FChapter = numbers[1];
        FFromVerse = numbers[2];
        FToVerse = numbers[3];

        const std::string stateWord = FirstWord(rest);
        if (stateWord == "bttTranslate") {
            FTranslations.clear();
            // Each pass stores the text between one separator and the next, or up to the end. In
            // "bttTranslate $$$ A $$$ B" the separators at 12 and 18 give "A" and "B".
            std::size_t p = rest.find(kEntrySeparator);
            while (p != std::string::npos) {
                const std::size_t start = p + kEntrySeparator.size();
                p = rest.find(kEntrySeparator, start);
                FTranslations.push_back(
                    rest.substr(start, p == std::string::npos ? std::string::npos : p - start));
            }
            FState = TabState::bttTranslate;
        } else if (stateWord == "bttNormal" || FState == TabState::Unset) {
            // Reached for bttNormal, or when the tab has no state yet. With a missing or unknown
            // state word, a tab already in bttTranslate keeps that state and its translations.
            SetState(TabState::bttNormal);
        }
    } else if (keyword == "file") {
        FKind = TabKind::File;
        // 1-based positions, 0 for " $$$ " not found.
        const std::size_t stars = rest.find("***");
        // The path ends at whichever comes first, the stars or the separator. For "x.htm***w $$$
        // t", a is 6 and p is 10, so five characters remain: "x.htm". Without a separator p is 0
        // and the path becomes empty.
        const std::size_t a = stars == std::string::npos ? rest.size() : stars + 1;
        const std::size_t found = rest.find(kEntrySeparator);
        const std::size_t p = found == std::string::npos ? 0 : found + 1;
        FPath = TextBefore(rest, p < a ? p : a);
    } else {
        FKind = TabKind::None;
    }
}

std::string TBibleTabInfo::GetCommand() const {
    switch (FKind) {
    case TabKind::Go: {
        // All four numbers and a state word are written even where SetCommand would supply
        // defaults, so equal places give equal strings; ChooseCurrentTab compares them as text.
        std::string command =
            Format("go %s %d %d %d %d", FPath.c_str(), FBook, FChapter, FFromVerse, FToVerse);
        if (FState == TabState::bttTranslate) {
            command += " bttTranslate";
            for (const std::string& item : FTranslations) {
                command += kEntrySeparator;
                command += item;
            }
        } else {
            command += " bttNormal";
        }
        return command;
    }
    case TabKind::File:
        // The path is repeated after the separator because SetCommand reads an empty path when no
        // separator is there.
        return "file " + FPath + std::string(kEntrySeparator) + FPath;
    case TabKind::None:
        break;
    }
    return {};
}

void TBibleTabInfo::Assign(const TBibleTabInfo& other) {
    // A tab of kind None yields an empty command, which SetCommand ignores, so the place held here
    // then stays and only the translations are replaced.
    SetCommand(other.GetCommand());
    // Copied directly because an item that itself contains the separator would come back from the
    // command split in two.
    FTranslations = other.FTranslations;
}

void TBibleTabInfo::Clear() {
    FTranslations.clear();
    // FModuleName is left alone on purpose of the later steps: BuildStrip reports a cleared tab by
    // that name.
    FModuleIndex = -1;
    SetState(TabState::Unset);
    FKind = TabKind::None;
    FScrollPosition = 0;
}

void TBibleTabInfo::SetModuleName(const std::string& name) {
    FModuleIndex = -1;
    FModuleName = name;
}

std::string TBibleTabInfo::GetModuleName() const {
    if (FModuleIndex < 0)
        return FModuleName;
    // The index can outlive a list that has since become shorter, so it is checked at each read.
    if (FModuleIndex >= EntryCount())
        throw ELectorix(errUnknown,
                        IndexError(FModuleIndex, static_cast<std::size_t>(EntryCount())));
    return ModuleEntryName((*FModuleEntries)[static_cast<std::size_t>(FModuleIndex)]);
}

std::string TBibleTabInfo::GetShortName() const {
    const std::size_t count = FModuleShortNames ? FModuleShortNames->size() : 0;
    if (FModuleIndex < 0 || static_cast<std::size_t>(FModuleIndex) >= count)
        throw ELectorix(errUnknown, IndexError(FModuleIndex, count));
    return (*FModuleShortNames)[static_cast<std::size_t>(FModuleIndex)];
}

void TBibleTabInfo::BindModule(int index) {
    if (index < 0 || index >= EntryCount())
        index = -1;
    FModuleIndex = index;
    // The name is stored along with the index so that it is still there once Clear has dropped the
    // index.
    FModuleName = index < 0 ? std::string("undefined")
                            : ModuleEntryName((*FModuleEntries)[static_cast<std::size_t>(index)]);
}

bool TBibleTabInfo::LoadFromString(const std::string& text) {
    const std::size_t p = text.find(kSavedSeparator);
    if (p == std::string::npos)
        return false;
    // Must come before SetCommand: it resets the index to -1 and would otherwise undo the binding
    // found through the path word.
    SetModuleName(text.substr(0, p));
    SetCommand(text.substr(p + kSavedSeparator.size()));
    return !IsEmpty();
}

std::string TBibleTabInfo::SaveToString() const {
    if (IsEmpty())
        return {};
    return GetModuleName() + std::string(kSavedSeparator) + GetCommand();
}

TTabTable::TTabTable(const StringList* moduleEntries, const StringList* moduleShortNames)
    : FModuleEntries(moduleEntries), FModuleShortNames(moduleShortNames) {
    // The array builds its slots with null lists, so each one is replaced by a tab that knows the
    // lists.
    for (TBibleTabInfo& slot : FSlots)
        slot = TBibleTabInfo(moduleEntries, moduleShortNames);
}

void TTabTable::LoadSaved(const std::array<std::string, SlotCount>& saved,
                          const std::array<int, SlotCount>& lines, TErrorLog* log,
                          const std::string& lineWord) {
    for (std::size_t i = 0; i < FSlots.size(); ++i) {
        TBibleTabInfo& slot = FSlots[i];
        slot = TBibleTabInfo(FModuleEntries, FModuleShortNames);
        bool loaded = false;
        try {
            loaded = slot.LoadFromString(saved[i]);
        } catch (const EConvertError&) {
            // A damaged number must not cost the other tabs (or the rest of the
            // settings): the tab counts as unreadable.
            slot = TBibleTabInfo(FModuleEntries, FModuleShortNames);
        }
        // An empty string is an unused slot, not an error.
        if (!loaded && !saved[i].empty() && log)
            log->Report(errIniFile, lineWord + " " + std::to_string(lines[i]));
    }
}

void TTabTable::Rebind() {
    for (TBibleTabInfo& slot : FSlots) {
        if (slot.IsEmpty())
            continue;
        // A tab bound through its path word is looked up by the name at that index in the present
        // list, an unbound one by its saved name.
        const std::string name = slot.GetModuleName();
        int found = -1;
        if (FModuleEntries) {
            for (std::size_t i = 0; i < FModuleEntries->size() && found < 0; ++i) {
                if (ModuleEntryName((*FModuleEntries)[i]) == name)
                    found = static_cast<int>(i);
            }
        }
        if (found >= 0)
            slot.BindModule(found);
        else
            slot.Clear();
    }
}

TTabStrip TTabTable::BuildStrip() {
    TTabStrip strip;
    if (!FModuleEntries || FModuleEntries->empty()) {
        strip.Errors.emplace_back(errNoModules, std::string());
        return strip;
    }
    for (std::size_t i = 0; i < FSlots.size(); ++i) {
        TBibleTabInfo& slot = FSlots[i];
        // GetShortName throws for an unbound tab, so every tab with a place must be bound by now.
        const std::string shortName = slot.IsEmpty() ? std::string() : slot.GetShortName();
        if (!shortName.empty()) {
            strip.Captions.push_back(shortName);
            const std::size_t target = strip.Captions.size() - 1;
            // Each slot passed adds at most one caption, so target never exceeds i and no
            // unvisited slot is overwritten. With slots 0 and 2 filled and 1 empty, slot 2 gives
            // the second caption and moves to slot 1.
            if (target < i) {
                FSlots[target].Assign(slot);
                // The caption is this module's: keep the moved tab bound to it even
                // when its command's path word names no listed module.
                FSlots[target].BindModule(slot.ModuleIndex());
                slot.Clear();
            }
        } else if (const std::string name = slot.GetModuleName(); !name.empty()) {
            // A slot emptied by Rebind still has its module name and ends up here; a slot that was
            // never used has none and is passed over.
            strip.Errors.emplace_back(errModuleFile, name);
        }
    }
    return strip;
}

int TTabTable::ChooseCurrentTab(int currentTab, const std::string& lastAddress,
                                int tabCount) const {
    // The limit keeps the loop inside the array when the caller counts more tabs than there are
    // slots.
    tabCount = std::min(tabCount, SlotCount);
    if (currentTab >= 0 && currentTab < tabCount &&
        FSlots[static_cast<std::size_t>(currentTab)].GetCommand() == lastAddress)
        return currentTab;
    for (int i = 0; i < tabCount; ++i) {
        if (FSlots[static_cast<std::size_t>(i)].GetCommand() == lastAddress)
            return i;
    }
    return 0;
}

void TTabTable::RemoveTab(int index, int tabCount) {
    tabCount = std::min(tabCount, SlotCount);
    if (tabCount < 2 || index < 0 || index >= tabCount)
        return;
    // Going upward reads each slot before it is overwritten. Removing 1 of 4 copies 2 to 1 and 3
    // to 2, then empties 3; scroll positions do not move along.
    for (int i = index; i < tabCount - 1; ++i)
        (*this)[i].Assign((*this)[i + 1]);
    (*this)[tabCount - 1].Clear();
}

std::array<std::string, TTabTable::SlotCount> TTabTable::SaveStrings(int tabCount) const {
    std::array<std::string, SlotCount> saved;
    // An empty tab within the count also saves as "", which LoadSaved takes back without an error.
    for (int i = 0; i < std::min(tabCount, SlotCount); ++i)
        saved[static_cast<std::size_t>(i)] = (*this)[i].SaveToString();
    return saved;
}

// The reading tabs of the main window: the strip under the reading pane.
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "platform/html_view.h"
#include "text/codepage.h"

#include <QAction>
#include <QComboBox>
#include <QTabBar>

// Binds the tabs to the modules again, builds the strip on the first call and shows the current
// tab. An index outside the strip falls back to 0.
void TMainForm::RebindTabs() {
    TabInfos.Rebind();
    BuildTabStrip();
    QTabBar* strip = ui_->BibleTabs;
    if (strip->count() == 0)
        return;
    if (CurrentTab < 0 || CurrentTab >= strip->count())
        CurrentTab = 0;
    // Signals are held back so that the change handler does not run from setCurrentIndex; the
    // direct call below runs it once, even when the index stays the same.
    strip->blockSignals(true);
    strip->setCurrentIndex(CurrentTab);
    strip->blockSignals(false);
    BibleTabsChange(CurrentTab);
}

// Runs once: later rebinding keeps the captions.
void TMainForm::BuildTabStrip() {
    if (tabStripBuilt_)
        return;
    tabStripBuilt_ = true;
    QTabBar* strip = ui_->BibleTabs;
    strip->blockSignals(true);
    while (strip->count() > 0)
        strip->removeTab(0);
    const TTabStrip built = TabInfos.BuildStrip();
    for (const auto& [code, detail] : built.Errors)
        ReportError(code, detail);
    // Caption i is the short name of the module slot i is bound to.
    for (size_t i = 0; i < built.Captions.size(); ++i) {
        // Captions are bytes in the code page of their own module, so each is converted with that
        // module's entry rather than one code page for the whole strip.
        const int module = TabInfos[static_cast<int>(i)].ModuleIndex();
        strip->addTab(QString::fromStdString(
            ToUtf8(built.Captions[i], Library.CodePageOfEntry(module, Settings.Charset))));
    }
    strip->blockSignals(false);

    if (strip->count() > 0) {
        // No slot gave a caption but modules exist: one tab with an empty caption is added and
        // made current before a module is opened, the first Bible if there is one, else the first
        // entry.
        CurrentTab = TabInfos.ChooseCurrentTab(CurrentTab, LastAddress, strip->count());
    } else if (!Library.ModuleEntries.empty()) {
        strip->blockSignals(true);
        strip->addTab(QString());
        strip->setCurrentIndex(0);
        strip->blockSignals(false);
        CurrentTab = 0;
        GoModuleName(Library.BibleNames.empty() ? ModuleEntryName(Library.ModuleEntries.front())
                                                : Library.BibleNames.front());
    }
    UpdateTabActions();
}

void TMainForm::BibleTabsChange(int index) {
    if (index < 0 || index >= TTabTable::SlotCount)
        return;
    // The position must be stored before ProcessCommand replaces the page, as the pane then no
    // longer has it.
    if (CurrentTab >= 0 && CurrentTab < TTabTable::SlotCount)
        TabInfos[CurrentTab].SetScrollPosition(ui_->Browser->Position());
    ProcessCommand(TabInfos[index].GetCommand());
    ui_->Browser->SetPosition(TabInfos[index].ScrollPosition());
    ui_->LinksCB->setVisible(false);
}

void TMainForm::ActNewWindowExecute() {
    QTabBar* strip = ui_->BibleTabs;
    // Needs a free slot and an existing tab to copy from; otherwise just the actions are
    // refreshed.
    if (strip->count() < TTabTable::SlotCount && strip->count() > 0) {
        if (CurrentTab >= 0 && CurrentTab < TTabTable::SlotCount)
            TabInfos[CurrentTab].SetScrollPosition(ui_->Browser->Position());
        strip->blockSignals(true);
        const int index = strip->addTab(strip->tabText(strip->currentIndex()));
        strip->setCurrentIndex(index);
        strip->blockSignals(false);
        // CurrentTab still names the tab being copied here, so it may change only after Assign.
        TabInfos[index].Assign(TabInfos[CurrentTab]);
        CurrentTab = index;
        ProcessCommand(TabInfos[index].GetCommand());
    }
    UpdateTabActions();
}

void TMainForm::ActCloseWindowExecute() {
    QTabBar* strip = ui_->BibleTabs;
    const int count = strip->count();
    if (count > 1) {
        const int closed = strip->currentIndex();
        // RemoveTab is given the count from before the removal, so it has to run with the old
        // numbering.
        TabInfos.RemoveTab(closed, count);
        // The other tabs move up with their captions: none of them runs again,
        // and showing the tab that takes the place is no move of the user's.
        strip->blockSignals(true);
        strip->removeTab(closed);
        // With three tabs, closing index 0 selects the new 0, while closing index 2 leaves two
        // tabs and selects 1.
        const int selected = closed < strip->count() ? closed : closed - 1;
        strip->setCurrentIndex(selected);
        strip->blockSignals(false);
        CurrentTab = selected;
        // CurrentTab is already the remaining tab when its command runs, and the page is loaded
        // before its stored scroll position is applied.
        RunWithoutHistory(TabInfos[selected].GetCommand());
        ui_->Browser->SetPosition(TabInfos[selected].ScrollPosition());
    }
    UpdateTabActions();
}

// New tabs stop at SlotCount, the size of the tab table, and the last tab cannot be closed. Called
// wherever the number of tabs may have changed.
void TMainForm::UpdateTabActions() {
    const int count = ui_->BibleTabs->count();
    ui_->ActNewWindow->setEnabled(count < TTabTable::SlotCount);
    ui_->ActCloseWindow->setEnabled(count > 1);
}

// The main window's toolbars: their layout kept in the settings file, and the
// View menu's check marks that follow their visibility.
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "app/toolbar_layout.h"

#include <QAction>
#include <QToolBar>

void TMainForm::RestoreToolbars(const std::string& settingsFile) {
    StringList names;
    for (const QToolBar* toolbar : WindowToolbars(*this))
        names.push_back(toolbar->objectName().toStdString());
    toolbarLayouts_ = ReadToolbarLayouts(settingsFile, names, &ErrorLog);
    ApplyToolbarLayouts(*this, toolbarLayouts_);
    SyncToolbarChecks();
}

// A toolbar hidden while the window is not shown reports no change of its
// visibility, so the marks are set from the toolbars themselves.
void TMainForm::SyncToolbarChecks() {
    ui_->miA->setChecked(!ui_->MainToolbar->isHidden());
    ui_->ActSearchWindow->setChecked(!ui_->SearchToolbar->isHidden());
}

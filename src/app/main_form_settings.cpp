// The main window's settings: read at start-up into the window, written at close.
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "app/toolbar_layout.h"
#include "i18n/language_files.h"
#include "i18n/locale_language.h"
#include "platform/tray_icon.h"
#include "text/codepage.h"
#include "text/data_folders.h"

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>

#include <cstdio>

namespace {

// Both loading and saving the settings hand this size on. Without a primary screen it is 1024 by
// 768, so neither ever works with an empty screen.
QSize ScreenSize() {
    const QScreen* screen = QApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

void TMainForm::LoadSettings() {
    UserFolder = UserFolderFor(ProgramFolder);
    const std::string file = UserFolder + "lectorix.ini";
    // Still the user's folder: read it, leave its files as they are.
    if (!IsWritableFolder(UserFolder))
        std::fprintf(stderr,
                     "lectorix: %s cannot be written: the changes of this run will not be saved\n",
                     UserFolder.c_str());
    else
        RemoveStaleTemporaryFiles(UserFolder); // left by a run killed while it saved
    // Kept there by an earlier version: read where it is, but the user is told.
    if (UserFolder.rfind(ProgramFolder, 0) == 0 && FileExists(ProgramFolder + "CMakeCache.txt"))
        std::fprintf(
            stderr,
            "lectorix: the user folder %s is inside the build folder, which takes it along "
            "when it is removed; move it to %slectorix/ to keep it apart\n",
            UserFolder.c_str(), UserDataHome().c_str());

    // The interface language comes first: its texts name what is reported below.
    TMultiLanguage saved;
    saved.LoadIniFile(file);
    LanguageName = saved.ReadValue("LastLanguageFile", "");
    const std::string language =
        !LanguageName.empty() && LanguageFileProblem(ProgramFolder + LanguageName + ".lng").empty()
            ? LanguageName
            : LanguageForLocale(TLocaleEnvironment::Current(), LanguageFilesOf(ProgramFolder));
    // What is wrong in the file is reported when the interface is translated.
    if (LanguageFileProblem(ProgramFolder + language + ".lng").empty())
        LoadLanguageFile(InterfaceLanguage, ProgramFolder + language + ".lng");

    const QSize screen = ScreenSize();
    try {
        ::LoadSettings(Settings, file, screen.width(), screen.height(), &ErrorLog,
                       InterfaceLanguage.Translate("Line"), &TabInfos);
    } catch (const std::exception& e) {
        HandleException(e);
    }
    // The lists are read whatever happened to the settings, so that the close
    // never writes empty lists over the user's.
    StringList history;
    LoadUserLists(UserFolder, history, BookmarkList, MemoList);
    History.Assign(std::move(history));
    LastAddress = Settings.LastAddress;
    CurrentTab = Settings.LastTab;
    if (Tray)
        Tray->SetMinimizeToTray(Settings.Options.MinimizeToTray);
    ui_->SearchOptionsPanel->setVisible(Settings.SearchOptionsPanelVisible);
    PaneLayout->ApplySettings();
    RestoreToolbars(file);
}

void TMainForm::SaveSettingsFile() {
    UserFolder = UserFolderFor(ProgramFolder);
    const std::string file = UserFolder + "lectorix.ini";
    const QSize screen = ScreenSize();
    const QRect normal = normalGeometry();
    Settings.MainFormWidth = normal.width();
    Settings.MainFormHeight = normal.height();
    Settings.MainFormLeft = normal.left();
    Settings.MainFormTop = normal.top();
    Settings.MainFormMaximized = isMaximized();
    PaneLayout->StoreLayout();
    Settings.SearchOptionsPanelVisible = !ui_->SearchOptionsPanel->isHidden();
    const int tabs = ui_->BibleTabs->count();
    Settings.AddressCount = tabs;
    Settings.Address = TabInfos.SaveStrings(tabs);
    Settings.LastTab = CurrentTab;
    const int selected = ui_->BibleTabs->currentIndex();
    if (selected >= 0 && selected < TTabTable::SlotCount)
        Settings.LastAddress = TabInfos[selected].GetCommand();
    Settings.LastLanguageFile = LanguageName;

    // The toolbar sections go into the same write: the file is never seen
    // without them.
    toolbarLayouts_ = ToolbarLayoutsOf(*this, toolbarLayouts_);
    UserFiles.Save(
        file,
        WithToolbarLayouts(SettingsLines(Settings, screen.width(), screen.height(), isMaximized()),
                           toolbarLayouts_),
        &ErrorLog);
}

void TMainForm::SaveHistory() {
    if (!UserFolder.empty())
        UserFiles.Save(UserFolder + "lectorix_history.ini", HistoryToKeep(History.Entries()), &ErrorLog);
}

void TMainForm::SaveBookmarks() {
    if (!UserFolder.empty())
        UserFiles.Save(UserFolder + "lectorix_bookmarks.ini", BookmarkList, &ErrorLog);
}

void TMainForm::SaveMemos() {
    if (!UserFolder.empty())
        UserFiles.Save(UserFolder + "lectorix_memos.ini", MemoList, &ErrorLog);
}

void TMainForm::SaveSettings() {
    SaveSettingsFile();
    SaveHistory();
    SaveBookmarks();
    SaveMemos();
    SaveModuleList(UserFolder, &ErrorLog);
}

#pragma once

// TConfigForm: the settings dialog. Five pages: copy options, favourite
// modules, other options, the modules switched on, and the translations to
// compare. It is made once and keeps its state between showings; the values it
// edits come in and go out as TConfigOptions, the list files it writes live in
// the per-user folder, and what it needs of the main window goes through
// TConfigHost.

#include "dialogs/config_form_ui.h"
#include "app/shell/config_options.h"
#include "platform/system_hot_key.h"
#include "text/files.h"

#include <QDialog>

#include <array>
#include <string>

class TMultiLanguage;

// The module lists the dialog shows, as module discovery built them.
struct TConfigModules {
    StringList BibleNames;
    StringList BookNames;
    StringList CommentaryNames;
    int CommentaryCount = 0; // the commentaries at the head of CommentaryNames
    StringList ActiveNames;  // the module choice box's entries: what is switched on
};

// What the dialog asks of the main window.
class TConfigHost {
public:
    virtual ~TConfigHost() = default;
    // Captions (module names, 8-bit) of the favourite items, k = 0 for Ctrl+1
    // ... 9 for Ctrl+0.
    virtual std::string FavouriteCaption(int k) const = 0;
    virtual void SetFavouriteCaption(int k, const std::string& name) = 0;
    // The study panes docked on the left (true) or right.
    virtual bool StudyPanesOnLeft() const = 0;
    virtual void DockStudyPanes(bool left) = 0;
    // The reading tabs: how many, the module each shows, and closing one.
    virtual int TabCount() const = 0;
    virtual std::string TabModuleName(int tab) const = 0;
    virtual void CloseTab(int tab) = 0;
    // The new content of the module choice box: headings and module names.
    virtual void SetModuleChoiceItems(const StringList& items) = 0;
    // Writes a list file of the per-user folder by the rules of user files: a
    // read-only file or folder is left alone. False when writing failed, with
    // the reason in `error`.
    virtual bool WriteUserList(const std::string& path, const StringList& lines,
                               std::string& error) = 0;
    // A module name for a widget, in the code page of its module.
    virtual QString ModuleText(const std::string& name) const = 0;
};

class TConfigForm : public QDialog {
    Q_OBJECT

public:
    enum Page { CopyOptionsPage = 0, FavoritesPage, OtherOptionsPage, ModulesPage, ComparisonPage };

    TConfigForm(TConfigHost& host, TMultiLanguage& language, std::string userFolder,
                QWidget* parent = nullptr);
    ~TConfigForm() override;

    TConfigFormUi& Ui() { return ui_; }
    // The per-user folder the list files are in (ends in '/').
    void SetUserFolder(std::string folder) { userFolder_ = std::move(folder); }

    // Fills the module lists (once, at creation) and reads the comparison list.
    void FormCreate(const TConfigModules& modules);

    // Whether the desktop has a notification area: without one the
    // minimise-to-tray option is shown disabled, with the text of
    // `reasonKey` beside it saying why.
    void SetTrayAvailable(bool available, std::string reasonKey = "NoTrayHint");
    // Whether a system-wide key can bring the window back: where none can,
    // the choice of key is not offered and a note says why.
    void SetHotKeyState(THotKeyState state) { hotKeyState_ = state; }

    // Shows the dialog modally on `page` with `options`; true when it was
    // accepted, and `options` then holds the values chosen (it is left alone
    // when the dialog is cancelled). The favourite captions and the list files
    // are written by accepting.
    bool Execute(Page page, TConfigOptions& options);

    // Rebuilds the ten favourite boxes from "Choice" and the modules switched on.
    void UpdateLIST();
    // Rebuilds the comparison list from its file (made when missing).
    void PageControl1Change();
    // Puts the copy options on their page, as a change of language does.
    void ShowCopyOptions(const TConfigOptions& options);
    // Each favourite box selects the entry equal to its menu item's caption.
    void SelectFavourites();
    // Accepting: writes the list files, rebuilds the module choice box, closes
    // the tabs of modules switched off. False when the dialog must stay open:
    // switching off the modules of every tab is refused, and then nothing is
    // written or changed.
    bool Accept();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString Lang(const std::string& key) const;
    std::string Heading(const std::string& key) const;
    void ListClickCheck(int row);
    // When no tab would keep its module, ticks the first tab's module again
    // and says so; true when it did.
    bool RefuseSwitchingOffEveryTab();
    QString KeptOnMessage(const std::string& module) const;
    void SelectPathButtonClick();
    void DeleteButtonClick();
    bool WriteList(const std::string& name, const StringList& lines);
    // The module names of the ticked rows of a list, in row order.
    StringList Ticked(const class TCheckListBox* list) const;
    std::string ModuleOfRow(const class TCheckListBox* list, int row) const;

    TConfigHost& host_;
    TMultiLanguage& language_;
    std::string userFolder_;
    TConfigFormUi ui_;
    TConfigModules modules_;
    StringList comparisonNames_; // the modules of the rows of List_
    // The module each favourite box is to show while its module is on.
    std::array<std::string, 10> wantedFavourites_;
    bool trayAvailable_ = true;
    std::string trayReason_ = "NoTrayHint";
    THotKeyState hotKeyState_ = THotKeyState::NoDesktop;
};

#pragma once

// The Help menu and the File menu's "install or remove modules": the manual,
// the three information boxes, the web sites whose addresses the language file
// gives (an item without one is hidden), and the module installer, after which
// the main window looks for new modules.

#include <QObject>
#include <QString>

#include <string>

class QAction;
class QTimer;
class TMainForm;

class THelpCommands : public QObject {
    Q_OBJECT

public:
    explicit THelpCommands(TMainForm& form);
    void Connect();

    // After every translation: each site item takes its address from the
    // language file's hint key (MainForm.<item>.Hint; a file without the key
    // keeps the address it had) and is shown only when it has one.
    void ShowSiteItems();

    void miHelpClick();
    void SiteClick(QAction* item);
    void miAboutClick();
    void miAboutTextClick();
    void miAboutMissionClick();
    void miAddMClick();

    // Whether the installer started from here still runs.
    bool InstallerRunning() const { return installerPid_ != 0; }
    // The installer's program: lectorix-install beside this program, else on
    // the search path; empty when there is none. Tests may set another.
    QString InstallerProgram() const;
    void SetInstallerProgram(const QString& program) { installerProgram_ = program; }

    // The file a help file name stands for: a relative name lies in the
    // program folder; '\' separates folders as '/' does.
    static std::string HelpFilePath(const std::string& programFolder,
                                    const std::string& helpFileName);
    // The help file that may be opened: `path` with its links followed, when
    // it is a regular HTML file (.htm, .html) of the program folder (by its
    // name, and with its links followed: inside the folder, or inside a folder
    // that an entry of the program folder links to); empty for any other file.
    static std::string HelpFileToOpen(const std::string& programFolder, const std::string& path);
    // The folder proposed for the modules the installer makes when the program
    // has no second module folder.
    static std::string ProposedModuleFolder();

private:
    void ShowInformation(QAction* item, const char16_t* russian, const char16_t* english);
    void InstallerFinished();

    TMainForm& form_;
    // The installer runs on its own (closing the program leaves it running);
    // its end is noticed by looking for its process now and then.
    qint64 installerPid_ = 0;
    QTimer* installerWatch_ = nullptr;
    QString installerProgram_;
};

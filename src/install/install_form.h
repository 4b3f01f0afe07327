#pragma once

// The installer's window: the SWORD modules of the system with their kind,
// language, size and whether they can be converted; the modules are converted
// into the chosen module folder with a progress bar, and modules installed
// there are removed again. The work itself is TModuleFolder's; a conversion
// runs on a thread of its own so that the window keeps answering.

#include "i18n/multi_language.h"
#include "install/module_installer.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QTableWidgetItem;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

class TInstallForm : public QWidget {
    Q_OBJECT

public:
    // `folder`: where modules go; `settingsFile`: the program's settings file
    // whose "SecondPath" is set to the folder when it has none (may be empty);
    // `languageFile`: the interface language file whose "InstallForm." texts
    // the window shows (none: English).
    TInstallForm(const TInstallOptions& options, const std::vector<std::string>& swordRoots,
                 const std::string& folder, const std::string& settingsFile,
                 const std::string& languageFile = {}, QWidget* parent = nullptr);
    ~TInstallForm() override;

    // Fills the list anew from the SWORD folders and the module folder.
    void FillModuleList();
    void InstallButtonClick();
    void RemoveButtonClick();
    void ChangeFolderButtonClick();
    // Opens the window on remote repositories (one, kept while this lives).
    void RemoteButtonClick();
    bool Busy() const { return worker_ != nullptr; }

    // The widgets, named for tests.
    QLineEdit* FolderEdit = nullptr;
    QPushButton* ChangeFolderButton = nullptr;
    QTableWidget* ModulesTable = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPlainTextEdit* LogView = nullptr;
    QPushButton* InstallButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* RemoteButton = nullptr;
    QPushButton* CloseButton = nullptr;
    class TRemoteForm* RemoteForm = nullptr;

signals:
    // A conversion or a removal has ended (the list is filled anew).
    void WorkDone();

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    QString T(const char* key, const char* english);
    std::vector<std::string> CheckedNames() const;
    void Log(const QString& line);
    void SetBusy(bool busy, bool remoteToo = true);
    void InstallDone(const std::vector<TInstallOutcome>& outcomes);
    void RememberFolder();

    TInstallOptions options_;
    std::vector<std::string> swordRoots_;
    std::string folder_;
    std::string settingsFile_;
    std::vector<TSwordModule> modules_;
    QThread* worker_ = nullptr;
    TMultiLanguage language_;
    std::string languageFile_;
};

// What both installer windows build their parts with.
namespace install_ui {
// UTF-8 bytes as text.
QString Local(const std::string& bytes);
// A table cell that can be selected, not edited.
QTableWidgetItem* Cell(const QString& text);
// The interface language file `file` (none or unreadable: English).
void LoadLanguage(TMultiLanguage& language, const std::string& file);
// The text "form.key" of the language, else `english`.
QString FormText(TMultiLanguage& language, const char* form, const char* key, const char* english);
// The read-only list of what was done, six lines high.
QPlainTextEdit* MakeLogView(QWidget* parent, const QString& name);
} // namespace install_ui

// Asks whether to remove `names` (modules installed in `folder`) and removes
// them, a line each to `log`; `text` gives the window's texts by key
// (TickToRemove, RemoveQuestion, Removed, NotRemoved). False when nothing
// was tried.
bool AskAndRemove(QWidget* window, const std::string& folder, const std::vector<std::string>& names,
                  const std::function<QString(const char*, const char*)>& text,
                  const std::function<void(const QString&)>& log);

// The program's settings file the window reads and sets "SecondPath" in: the
// user's, in the program folder's user folder where that keeps them; none
// when the folder is given (--to), and then nothing is made for the user.
std::string InstallerSettingsFile(const std::string& to, const std::string& programFolder);

// The "SecondPath" of a settings file ("" when none), and setting it in place
// of the old value (the file written whole or not at all).
std::string SecondPathOfSettings(const std::string& settingsFile);
bool SetSecondPathInSettings(const std::string& settingsFile, const std::string& folder,
                             std::string& error);

#pragma once

// The installer's window on remote SWORD repositories: a repository of SWORD's
// list (or an address typed), its catalogue fetched with Refresh, its modules
// with kind, language, size, version and whether they can be converted;
// modules ticked are installed, updated to a newer remote version or removed,
// with the progress of each download, which Cancel stops. The work runs on a
// thread of its own so that the window keeps answering. Before the first
// remote access the user is asked whether to go online; a yes is kept in
// the installer's settings file.

#include "i18n/multi_language.h"
#include "install/remote_repository.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

class TRemoteForm : public QWidget {
    Q_OBJECT

public:
    // `folder`: where modules go; `settingsFile`: the installer's own settings
    // (the answer to going online); `languageFile`: as TInstallForm's.
    TRemoteForm(const TInstallOptions& options, const std::string& folder,
                const std::string& settingsFile, const std::vector<TRepository>& repositories,
                const std::string& languageFile = {}, QWidget* parent = nullptr);
    ~TRemoteForm() override;

    void SetFolder(const std::string& folder);
    void RefreshButtonClick();
    void InstallButtonClick();
    void UpdateButtonClick();
    void RemoveButtonClick();
    void CancelButtonClick();
    bool Busy() const { return worker_ != nullptr; }
    // The address the repository box names.
    std::string RepositoryUrl() const;

    QComboBox* RepositoryBox = nullptr;
    QPushButton* RefreshButton = nullptr;
    QTableWidget* ModulesTable = nullptr;
    QLabel* StatusLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPlainTextEdit* LogView = nullptr;
    QPushButton* InstallButton = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* CloseButton = nullptr;

signals:
    // A refresh, an installation, an update or a removal has ended.
    void WorkDone();
    // Work has started or ended.
    void BusyChanged(bool busy);

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    QString T(const char* key, const char* english);
    bool MayGoOnline();
    void FillModuleList();
    std::vector<std::string> CheckedNames() const;
    void Log(const QString& line);
    void SetBusy(bool busy);
    TRemoteEvents Events();
    void Run(std::function<void()> work, std::function<void()> done);
    void Put(const std::vector<std::string>& names, bool update);
    void ShowOutcomes(const std::vector<TInstallOutcome>& outcomes, bool update);

    TInstallOptions options_;
    std::string folder_;
    std::string settingsFile_;
    std::unique_ptr<TRemoteRepository> repository_;
    QThread* worker_ = nullptr;
    TMultiLanguage language_;
};

// The installer's settings file: lectorix/lectorix-install.ini in the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config).
std::string InstallerSettingsFile();

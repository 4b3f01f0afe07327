/*
 * Shows the modules of a remote repository in a table, with what is installed in the local folder,
 * and lets the user install, update or remove the ticked ones. Refreshing, installing and updating
 * go through Run(), which does the slow part on a worker thread and hands the result back to the
 * window's thread. While worker_ is set the repository belongs to that thread, so the click
 * handlers return early and SetBusy() disables what would start more work. The worker passes its
 * progress and results on by calls queued to the form and by shared objects, and never touches a
 * widget itself. The table is rebuilt from the repository and the folder after each operation that
 * can change either.
 */
#include "install/remote_form.h"

#include "install/install_form.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "text/files.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// The order must match the header labels set in the constructor. ColumnCount is the number of
// columns, not a column.
enum Column {
    NameColumn,
    KindColumn,
    LanguageColumn,
    SizeColumn,
    VersionColumn,
    InstalledColumn,
    StateColumn,
    ColumnCount
};

constexpr const char* kOnlineKey = "Remote/GoOnline";

// Compared as Unicode text without regard to case, so "KJV" and "kjv" are the same module.
bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

using install_ui::Cell;
using install_ui::Local;

// XDG_CONFIG_HOME counts only when it is an absolute path; otherwise ".config" under HOME is used,
// as in "/home/user/.config/lectorix/lectorix-install.ini". With neither variable the result is
// empty, which MayGoOnline() takes as having nowhere to keep the answer.
std::string InstallerSettingsFile() {
    std::string config;
    if (const char* home = std::getenv("XDG_CONFIG_HOME"); home && *home == '/')
        config = home;
    else if (const char* user = std::getenv("HOME"); user && *user)
        config = std::string(user) + "/.config";
    return config.empty() ? std::string() : config + "/lectorix/lectorix-install.ini";
}

TRemoteForm::TRemoteForm(const TInstallOptions& options, const std::string& folder,
                         const std::string& settingsFile,
                         const std::vector<TRepository>& repositories,
                         const std::string& languageFile, QWidget* parent)
    : QWidget(parent, Qt::Window), options_(options), folder_(WithTrailingSlash(folder)),
      settingsFile_(settingsFile) {
    // Loaded before any widget is made, because every caption below is looked up through T().
    install_ui::LoadLanguage(language_, languageFile);
    setObjectName(QStringLiteral("RemoteForm"));
    setAccessibleName(QStringLiteral("RemoteForm"));
    setWindowTitle(T("Caption", "Modules from remote repositories"));
    resize(860, 580);
    auto* layout = new QVBoxLayout(this);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(T("RepositoryLabel", "Repository:"), this));
    RepositoryBox = new QComboBox(this);
    RepositoryBox->setObjectName(QStringLiteral("RepositoryBox"));
    RepositoryBox->setAccessibleName(T("RepositoryLabel", "Repository:"));
    RepositoryBox->setEditable(true);
    // An address typed by hand is used but not added to the list.
    RepositoryBox->setInsertPolicy(QComboBox::NoInsert);
    // The caption and address are shown together, and the bare address goes along as item data for
    // RepositoryUrl() to return.
    for (const TRepository& r : repositories)
        RepositoryBox->addItem(Local(r.Caption + " – " + r.Url), Local(r.Url));
    row->addWidget(RepositoryBox, 1);
    RefreshButton = new QPushButton(T("RefreshButton", "Refresh"), this);
    RefreshButton->setObjectName(QStringLiteral("RefreshButton"));
    row->addWidget(RefreshButton);
    layout->addLayout(row);

    ModulesTable = new QTableWidget(0, ColumnCount, this);
    ModulesTable->setObjectName(QStringLiteral("RemoteModulesTable"));
    ModulesTable->setAccessibleName(T("ModulesTable", "Modules of the repository"));
    ModulesTable->setHorizontalHeaderLabels(
        {T("ModuleColumn", "Module"), T("KindColumn", "Kind"), T("LanguageColumn", "Language"),
         T("SizeColumn", "Size"), T("VersionColumn", "Version"), T("InstalledColumn", "Installed"),
         T("StateColumn", "State")});
    ModulesTable->verticalHeader()->hide();
    ModulesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModulesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ModulesTable->horizontalHeader()->setSectionResizeMode(StateColumn, QHeaderView::Stretch);
    layout->addWidget(ModulesTable, 1);

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    layout->addWidget(StatusLabel);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("RemoteProgressBar"));
    ProgressBar->setAccessibleName(T("Progress", "Progress"));
    // A range of 0 to 1 is the bar at rest; Run() and Events() switch it to other ranges while
    // work goes on.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);
    LogView = install_ui::MakeLogView(this, QStringLiteral("RemoteLogView"));
    LogView->setAccessibleName(T("Log", "What was done"));
    layout->addWidget(LogView);

    auto* buttons = new QHBoxLayout;
    InstallButton = new QPushButton(T("InstallButton", "Install"), this);
    InstallButton->setObjectName(QStringLiteral("RemoteInstallButton"));
    UpdateButton = new QPushButton(T("UpdateButton", "Update"), this);
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    RemoveButton = new QPushButton(T("RemoveButton", "Remove"), this);
    RemoveButton->setObjectName(QStringLiteral("RemoteRemoveButton"));
    CancelButton = new QPushButton(T("CancelButton", "Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setEnabled(false);
    CloseButton = new QPushButton(T("CloseButton", "Close"), this);
    CloseButton->setObjectName(QStringLiteral("RemoteCloseButton"));
    for (QPushButton* b : {InstallButton, UpdateButton, RemoveButton, CancelButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    connect(RefreshButton, &QPushButton::clicked, this, &TRemoteForm::RefreshButtonClick);
    connect(InstallButton, &QPushButton::clicked, this, &TRemoteForm::InstallButtonClick);
    connect(UpdateButton, &QPushButton::clicked, this, &TRemoteForm::UpdateButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TRemoteForm::RemoveButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TRemoteForm::CancelButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because it touches the widgets made above. With no repository yet, Install,
    // Update and Remove start out disabled.
    SetBusy(false);
}

// The worker uses the repository through a plain pointer and posts calls to this form, so it must
// have ended before either goes away. Cancel() comes first to shorten the wait. repository_ is set
// whenever worker_ is, as each caller of Run() has made or checked it.
TRemoteForm::~TRemoteForm() {
    if (worker_) {
        repository_->Cancel();
        worker_->wait();
    }
}

QString TRemoteForm::T(const char* key, const char* english) {
    return install_ui::FormText(language_, "RemoteForm", key, english);
}

// What the table says about installed and newer modules depends on the folder, so the list is
// rebuilt from the catalogue already read, without going online.
void TRemoteForm::SetFolder(const std::string& folder) {
    folder_ = WithTrailingSlash(folder);
    FillModuleList();
}

// In an editable box the current index can stay on an entry while its text is being changed. The
// entry's address is therefore used only if the text still matches that entry; otherwise the text
// itself, trimmed, is the address.
std::string TRemoteForm::RepositoryUrl() const {
    const int index = RepositoryBox->currentIndex();
    const QString text = RepositoryBox->currentText().trimmed();
    if (index >= 0 && RepositoryBox->itemText(index) == text)
        return RepositoryBox->itemData(index).toString().toStdString();
    return text.toStdString();
}

// Remote access is asked for once: a yes is kept, a no asks again next time.
bool TRemoteForm::MayGoOnline() {
    QSettings settings(Local(settingsFile_), QSettings::IniFormat);
    // Without a settings file no yes can be kept, and the question comes up at each refresh,
    // install or update.
    if (!settingsFile_.empty() && settings.value(kOnlineKey).toBool())
        return true;
    const QString question =
        T("GoOnlineQuestion",
          "The installer is about to reach a remote repository over the Internet. Anyone watching "
          "the network can see that this computer fetches Bible modules: where that is a danger, "
          "answer No. Repositories other than CrossWire's are not reviewed by it and may hold "
          "modules of doubtful quality or content. Go online?");
    if (platform::ShowMessage(this, windowTitle(), question, platform::Buttons::YesNo) !=
        platform::Answer::Yes)
        return false;
    if (!settingsFile_.empty()) {
        QDir().mkpath(QFileInfo(Local(settingsFile_)).absolutePath());
        settings.setValue(kOnlineKey, true);
        // Writes the answer out at once instead of leaving it to a later moment.
        settings.sync();
    }
    return true;
}

void TRemoteForm::Log(const QString& line) {
    LogView->appendPlainText(line);
}

void TRemoteForm::SetBusy(bool busy) {
    // Install, Update and Remove need a catalogue with at least one module, since they work on the
    // ticked rows of the table.
    const bool listed = repository_ && !repository_->Modules().empty();
    RepositoryBox->setEnabled(!busy);
    RefreshButton->setEnabled(!busy);
    ModulesTable->setEnabled(!busy);
    for (QPushButton* b : {InstallButton, UpdateButton, RemoveButton})
        b->setEnabled(!busy && listed);
    // The one button that works the other way round: it is enabled only while there is something
    // to cancel.
    CancelButton->setEnabled(busy);
    emit BusyChanged(busy);
}

// `work` on a thread of its own (it may only touch the repository), then
// `done` on the window's.
void TRemoteForm::Run(std::function<void()> work, std::function<void()> done) {
    SetBusy(true);
    // An empty range makes the bar show activity without an amount, until the first byte counts
    // arrive.
    ProgressBar->setRange(0, 0);
    // Both functions are captured by copy, as Run() returns long before they are called.
    worker_ = QThread::create([this, work, done] {
        work();
        // The form lives in the window's thread, so this call is queued there and runs from its
        // event loop once work() has returned.
        QMetaObject::invokeMethod(this, [this, done] {
            // The call was posted from inside the thread, which may still be finishing; it has to
            // be over before it is deleted.
            worker_->wait();
            worker_->deleteLater();
            // Cleared before done(), so that the form no longer counts as working while the result
            // is shown, message boxes included.
            worker_ = nullptr;
            ProgressBar->setRange(0, 1);
            ProgressBar->setValue(1);
            StatusLabel->clear();
            done();
            // Follows done() so that the buttons are set by the state the operation left behind.
            // WorkDone comes last, when the form is ready for the next operation.
            SetBusy(false);
            emit WorkDone();
        });
    });
    worker_->start();
}

// Progress from the worker thread, shown on the window's.
TRemoteEvents TRemoteForm::Events() {
    TRemoteEvents events;
    // The text is copied into the queued call, because the reference may be gone by the time the
    // window's thread runs it.
    events.Status = [this](const std::string& what) {
        QMetaObject::invokeMethod(this, [this, what] { StatusLabel->setText(Local(what)); });
    };
    events.Bytes = [this](unsigned long done, unsigned long total) {
        QMetaObject::invokeMethod(this, [this, done, total] {
            // An unknown total leaves the bar as it is, and avoids dividing by zero.
            if (total == 0)
                return;
            ProgressBar->setRange(0, 1000);
            // Shown in thousandths: 300 of 1200 bytes gives 250. Counts beyond the total are held
            // at 1000, and scaling keeps large sizes within an int.
            ProgressBar->setValue(static_cast<int>(std::min(done, total) * 1000 / total));
        });
    };
    return events;
}

void TRemoteForm::RefreshButtonClick() {
    if (worker_)
        return;
    const std::string url = RepositoryUrl();
    // Kept in a local variable until the address is accepted and the user agrees to go online;
    // until then the old repository and its table stay as they are.
    auto repository = std::make_unique<TRemoteRepository>(url);
    if (repository->Url().empty()) {
        Log(Local(repository->Problem()));
        return;
    }
    if (!MayGoOnline())
        return;
    // Frees the previous repository, which is possible only because no worker is running. Its rows
    // go with it.
    repository_ = std::move(repository);
    ModulesTable->setRowCount(0);
    Log(T("Refreshing", "Reading the catalogue of %1...").arg(Local(repository_->Url())));
    // Shared by the two functions below: the worker writes it, and the window's thread reads it
    // only after waiting for the worker to end.
    auto problem = std::make_shared<std::string>();
    const TRemoteEvents events = Events();
    TRemoteRepository* r = repository_.get();
    Run([r, problem, events] { *problem = r->Refresh(events); },
        [this, problem] {
            if (!problem->empty())
                Log(T("NotRefreshed", "The catalogue was not read: %1").arg(Local(*problem)));
            else
                Log(T("Refreshed", "Modules in %1: %2")
                        .arg(Local(repository_->Url()))
                        .arg(repository_->Modules().size()));
            // Done after a failure too, so the table shows whatever the repository holds now.
            FillModuleList();
        });
}

void TRemoteForm::FillModuleList() {
    ModulesTable->setRowCount(0);
    if (!repository_)
        return;
    // Three sources are combined: the modules installed in the folder, the records of those that
    // came from a repository, and the names for which this repository has something newer.
    const std::vector<TInstalledModule> installed = TModuleFolder(folder_).Installed();
    const std::vector<TRemoteRecord> records = RemoteRecords(folder_);
    const std::vector<std::string> updatable = repository_->Updatable(folder_);
    const QLocale locale;
    for (const TRemoteModule& r : repository_->Modules()) {
        const TSwordModule& m = r.Module;
        const bool here =
            std::any_of(installed.begin(), installed.end(),
                        [&](const TInstalledModule& i) { return SameName(i.Name, m.Name); });
        const auto record =
            std::find_if(records.begin(), records.end(),
                         [&](const TRemoteRecord& i) { return SameName(i.Name, m.Name); });
        const bool newer = std::find(updatable.begin(), updatable.end(), m.Name) != updatable.end();
        // The first case that applies wins. A newer version comes before "installed here", and an
        // installed module is shown as such even if this repository's copy cannot be converted.
        const QString state =
            newer  ? T("NewerVersion", "a newer version can be installed")
            : here ? T("InstalledHere", "installed here")
            : m.Convertible()
                ? (m.LeftOut.empty() ? T("CanBeInstalled", "can be installed")
                                     : T("CanBeInstalledLeavingOut", "can be installed; left out: %1")
                                           .arg(Local(LeftOutList(m))))
                : T("CannotBeInstalled", "cannot be installed: %1").arg(Local(m.Problem));
        const int row = ModulesTable->rowCount();
        ModulesTable->insertRow(row);
        QString name = Local(m.Name);
        if (!m.Description.empty())
            name += QStringLiteral(" – ") + Local(m.Description);
        QTableWidgetItem* nameItem = Cell(name);
        // An installed module can be ticked even when it is not convertible, because Remove works
        // on ticks as well. Other rows get no check box.
        if (here || m.Convertible()) {
            nameItem->setFlags(nameItem->flags() | Qt::ItemIsUserCheckable);
            nameItem->setCheckState(Qt::Unchecked);
        }
        // The cell's text may include the description, so the bare name is kept beside it for
        // CheckedNames().
        nameItem->setData(Qt::UserRole, Local(m.Name));
        ModulesTable->setItem(row, NameColumn, nameItem);
        ModulesTable->setItem(row, KindColumn, Cell(Local(KindWord(m.Kind))));
        ModulesTable->setItem(row, LanguageColumn, Cell(Local(m.Language)));
        ModulesTable->setItem(
            row, SizeColumn,
            Cell(m.Size ? locale.formattedDataSize(static_cast<qint64>(m.Size)) : QString()));
        ModulesTable->setItem(row, VersionColumn, Cell(Local(r.Version)));
        // The recorded version is shown only if the module is still installed. A module that is
        // here without a record, so not known to come from a repository, gets a plain "yes".
        ModulesTable->setItem(row, InstalledColumn,
                              Cell(record != records.end() && here ? Local(record->Version)
                                   : here                          ? T("InstalledOtherwise", "yes")
                                                                   : QString()));
        ModulesTable->setItem(row, StateColumn, Cell(state));
    }
    ModulesTable->resizeColumnsToContents();
    ModulesTable->horizontalHeader()->setSectionResizeMode(StateColumn, QHeaderView::Stretch);
}

// Returns the names as the repository spells them, in table order. The handlers then narrow them
// down to those their own operation applies to.
std::vector<std::string> TRemoteForm::CheckedNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < ModulesTable->rowCount(); ++row) {
        const QTableWidgetItem* item = ModulesTable->item(row, NameColumn);
        if (item && (item->flags() & Qt::ItemIsUserCheckable) && item->checkState() == Qt::Checked)
            names.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    return names;
}

void TRemoteForm::ShowOutcomes(const std::vector<TInstallOutcome>& outcomes, bool update) {
    int failed = 0;
    for (const TInstallOutcome& o : outcomes) {
        if (o.Done)
            Log((update ? T("Updated", "%1: updated in %2") : T("Installed", "%1: installed in %2"))
                    .arg(Local(o.Name), Local(o.Message)));
        else
            Log(T("NotInstalled", "%1 was not installed: %2").arg(Local(o.Name), Local(o.Message)));
        failed += o.Done ? 0 : 1;
    }
    // Rebuilt before the message box opens, so the table behind it already shows the new state.
    // This also clears the ticks.
    FillModuleList();
    // After a cancel the unfinished modules are only logged, as the user already knows why they
    // are not there.
    if (failed > 0 && !(repository_ && repository_->Cancelled()))
        platform::ShowMessage(this, windowTitle(),
                              T("SomeNotInstalled", "Modules not installed: %1; the list below "
                                                    "the progress bar says why.")
                                  .arg(failed));
}

// Installs (or updates) the modules named on the worker thread.
void TRemoteForm::Put(const std::vector<std::string>& names, bool update) {
    if (!MayGoOnline())
        return;
    // Filled by the worker and read by the window's thread after it has ended, as with the
    // refresh.
    auto outcomes = std::make_shared<std::vector<TInstallOutcome>>();
    const TRemoteEvents events = Events();
    TRemoteRepository* r = repository_.get();
    // The folder and options are copied so that the worker reads no member of the form;
    // SetFolder() then has no effect on an operation already started.
    const std::string folder = folder_;
    const TInstallOptions options = options_;
    Run(
        [=] {
            *outcomes = update ? r->Update(names, folder, options, events)
                               : r->Install(names, folder, options, events);
        },
        [this, outcomes, update] { ShowOutcomes(*outcomes, update); });
}

void TRemoteForm::InstallButtonClick() {
    if (worker_ || !repository_)
        return;
    // Read afresh from the folder, not taken from the table. Ticked modules that are already
    // installed are left out here: they are for Update or Remove.
    const std::vector<TInstalledModule> installed = TModuleFolder(folder_).Installed();
    std::vector<std::string> names;
    for (const std::string& name : CheckedNames())
        if (std::none_of(installed.begin(), installed.end(),
                         [&](const TInstalledModule& m) { return SameName(m.Name, name); }))
            names.push_back(name);
    if (names.empty()) {
        Log(T("TickToInstall", "Tick the modules to install first."));
        return;
    }
    Put(names, false);
}

void TRemoteForm::UpdateButtonClick() {
    if (worker_ || !repository_)
        return;
    const std::vector<std::string> updatable = repository_->Updatable(folder_);
    std::vector<std::string> names;
    for (const std::string& name : CheckedNames())
        if (std::find(updatable.begin(), updatable.end(), name) != updatable.end())
            names.push_back(name);
    if (names.empty())
        names = updatable; // none ticked: all that have a newer version
    if (names.empty()) {
        Log(T("NothingToUpdate", "No module here has a newer version in this repository."));
        return;
    }
    Put(names, true);
}

void TRemoteForm::RemoveButtonClick() {
    if (worker_)
        return;
    // The ticks carry the repository's spelling, while removal is given the name as it is listed
    // in the folder, so each is looked up without regard to case.
    const std::vector<TInstalledModule> installed = TModuleFolder(folder_).Installed();
    std::vector<std::string> names;
    for (const std::string& name : CheckedNames())
        for (const TInstalledModule& m : installed)
            if (SameName(m.Name, name))
                names.push_back(m.Name);
    // Runs on the window's thread, not through Run(). The two functions passed in give it this
    // form's translations and its log.
    if (!AskAndRemove(
            this, folder_, names,
            [this](const char* key, const char* english) { return T(key, english); },
            [this](const QString& line) { Log(line); }))
        return;
    FillModuleList();
    // Run() is not involved here, so the signal has to be sent from this place.
    emit WorkDone();
}

void TRemoteForm::CancelButtonClick() {
    if (!worker_ || !repository_)
        return;
    // Only asks the worker to stop. The form stays busy until the worker returns and Run()
    // finishes the operation in the usual way.
    repository_->Cancel();
    Log(T("Cancelling", "Cancelling..."));
}

void TRemoteForm::closeEvent(QCloseEvent* event) {
    // Closing during work cancels the work but keeps the window open; once the worker has ended,
    // the user can close it again.
    if (worker_) {
        CancelButtonClick();
        event->ignore();
        return;
    }
    event->accept();
}

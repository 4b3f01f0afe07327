/*
 * Shows the SWORD modules of this computer together with those installed in the module folder, and
 * converts or removes the ticked ones. FillModuleList joins both lists into the table; the buttons
 * read the ticks back through CheckedNames, do their work and fill the table anew. A conversion
 * runs in a worker thread that posts its progress and its end to the window's thread. worker_ is
 * set from the start of that thread until InstallDone, and the button handlers and closeEvent test
 * it. The remote window works on the same folder, so SetBusy lets one of the two block the other.
 */
#include "install/install_form.h"

#include "app/shell/user_files.h"
#include "i18n/language_files.h"
#include "install/remote_form.h"
#include "platform/services.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/string_procs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// The order has to match the header labels in the constructor. ColumnCount stays last, as it gives
// the number of columns.
enum Column { NameColumn, KindColumn, LanguageColumn, SizeColumn, StateColumn, ColumnCount };

} // namespace

namespace install_ui {

// Takes the bytes as UTF-8. Bytes that are not valid UTF-8 become replacement characters, so such
// a name does not survive the way back through toStdString in CheckedNames.
QString Local(const std::string& bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A cell that can be selected but not edited. It belongs to nobody until setItem hands it to the
// table.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// Problems in single lines are only reported and the rest of the file is used. After an exception
// the lines already read are dropped, so the window is not half translated. With no lines FormText
// falls back on its English texts.
void LoadLanguage(TMultiLanguage& language, const std::string& file) {
    if (file.empty())
        return;
    try {
        for (const std::string& problem : LoadLanguageFile(language, file))
            std::fprintf(stderr, "lectorix-install: %s\n", problem.c_str());
    } catch (const std::exception&) {
        language.Lines().clear(); // an unreadable file: English
    }
}

// A text of the interface language, else the English one.
QString FormText(TMultiLanguage& language, const char* form, const char* key, const char* english) {
    // Form "InstallForm" and key "Caption" look up "InstallForm.Caption". The English text is the
    // default for a missing key and takes the same way through the conversion to UTF-8.
    return QString::fromStdString(
        LanguageTextToUtf8(language.ReadValue(std::string(form) + '.' + key, english)));
}

QPlainTextEdit* MakeLogView(QWidget* parent, const QString& name) {
    auto* log = new QPlainTextEdit(parent);
    log->setObjectName(name);
    log->setReadOnly(true);
    // The oldest lines drop out at the top once there are more than 1000, so a long session does
    // not grow without limit.
    log->setMaximumBlockCount(1000);
    // Six lines of text high, measured in the widget's own font.
    log->setFixedHeight(6 * log->fontMetrics().lineSpacing());
    return log;
}

} // namespace install_ui

using install_ui::Cell;
using install_ui::Local;

// An empty result covers several cases alike: no file name, a file that cannot be read, no such
// key, or a key without a value. RememberFolder treats them all as "no second folder yet".
std::string SecondPathOfSettings(const std::string& settingsFile) {
    StringList lines;
    if (settingsFile.empty() || !ReadLines(settingsFile, lines))
        return {};
    // The first matching line counts, the same one SetSecondPathInSettings replaces.
    for (const std::string& line : lines)
        if (Trim(KeyPart(line)) == "SecondPath")
            return Trim(ValuePart(line));
    return {};
}

// RememberFolder takes an empty file name to mean that there are no settings to touch.
std::string InstallerSettingsFile(const std::string& to, const std::string& programFolder) {
    // With --to the window neither reads nor changes the program's settings,
    // so it has no reason to make the user's folder in the program folder.
    return to.empty() ? UserFolderFor(programFolder) + "lectorix.ini" : std::string();
}

// Reads the whole file, changes one line and writes everything back, so the other settings keep
// their text and order. False, with the reason in `error`, when writing fails.
bool SetSecondPathInSettings(const std::string& settingsFile, const std::string& folder,
                             std::string& error) {
    StringList lines;
    ReadLines(settingsFile, lines);
    // The folder "/data/mods" gives the line "SecondPath = /data/mods/".
    const std::string line = "SecondPath = " + WithTrailingSlash(folder);
    auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return Trim(KeyPart(l)) == "SecondPath";
    });
    // An existing line is replaced where it stands; a missing one is added at the end.
    if (found != lines.end())
        *found = line;
    else
        lines.push_back(line);
    return WriteLines(settingsFile, lines, &error);
}

// The texts and the log come in as functions, so this needs nothing of a particular form beyond a
// window to ask over. True means the removal was tried, even if modules failed, and the caller
// should refresh its list. False means nothing was touched: no names, or the user did not say yes.
bool AskAndRemove(QWidget* window, const std::string& folder, const std::vector<std::string>& names,
                  const std::function<QString(const char*, const char*)>& text,
                  const std::function<void(const QString&)>& log) {
    if (names.empty()) {
        log(text("TickToRemove", "Tick modules installed here to remove them."));
        return false;
    }
    QStringList shown;
    for (const std::string& name : names)
        shown << Local(name);
    // Both values go into one call of arg, which fills %1 and %2 together. A "%2" inside a module
    // name is therefore not taken for a place to fill.
    if (platform::ShowMessage(window, window->windowTitle(),
                              text("RemoveQuestion", "Remove %1 from %2?")
                                  .arg(shown.join(QStringLiteral(", ")), Local(folder)),
                              platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    TModuleFolder modules(folder);
    for (const std::string& name : names) {
        const TInstallOutcome outcome = modules.Remove(name);
        log(outcome.Done
                ? text("Removed", "%1: removed %2").arg(Local(name), Local(outcome.Message))
                : text("NotRemoved", "%1 was not removed: %2")
                      .arg(Local(name), Local(outcome.Message)));
    }
    return true;
}

// Builds the widgets and fills the table at once, so the SWORD folders and the module folder are
// read before the window is shown.
TInstallForm::TInstallForm(const TInstallOptions& options,
                           const std::vector<std::string>& swordRoots, const std::string& folder,
                           const std::string& settingsFile, const std::string& languageFile,
                           QWidget* parent)
    : QWidget(parent), options_(options), swordRoots_(swordRoots),
      folder_(WithTrailingSlash(folder)), settingsFile_(settingsFile), languageFile_(languageFile) {
    // Has to come before the first T, since the texts are fetched once, while the widgets are
    // built.
    install_ui::LoadLanguage(language_, languageFile);
    setObjectName(QStringLiteral("InstallForm"));
    setWindowTitle(T("Caption", "Install or remove modules"));
    resize(820, 560);
    auto* layout = new QVBoxLayout(this);

    auto* intro = new QLabel(
        T("Intro", "The SWORD modules installed on this computer. Tick those to install and "
                   "press Install; tick modules installed here and press Remove to take them "
                   "away again."),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(T("FolderLabel", "Module folder:"), this));
    FolderEdit = new QLineEdit(Local(folder_), this);
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    // The folder changes only through the button, which keeps this text and folder_ the same.
    FolderEdit->setReadOnly(true);
    folderRow->addWidget(FolderEdit, 1);
    ChangeFolderButton = new QPushButton(T("ChangeFolderButton", "Change..."), this);
    ChangeFolderButton->setObjectName(QStringLiteral("ChangeFolderButton"));
    folderRow->addWidget(ChangeFolderButton);
    layout->addLayout(folderRow);

    ModulesTable = new QTableWidget(0, ColumnCount, this);
    ModulesTable->setObjectName(QStringLiteral("ModulesTable"));
    ModulesTable->setHorizontalHeaderLabels({T("ModuleColumn", "Module"), T("KindColumn", "Kind"),
                                             T("LanguageColumn", "Language"),
                                             T("SizeColumn", "Size"), T("StateColumn", "State")});
    ModulesTable->verticalHeader()->hide();
    ModulesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModulesTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ModulesTable->horizontalHeader()->setSectionResizeMode(StateColumn, QHeaderView::Stretch);
    layout->addWidget(ModulesTable, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // A range of 0 to 1 at value 0 is an empty bar. With 0 to 0 Qt would show a busy indicator
    // instead.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);

    LogView = install_ui::MakeLogView(this, QStringLiteral("LogView"));
    layout->addWidget(LogView);

    auto* buttons = new QHBoxLayout;
    InstallButton = new QPushButton(T("InstallButton", "Install"), this);
    InstallButton->setObjectName(QStringLiteral("InstallButton"));
    RemoveButton = new QPushButton(T("RemoveButton", "Remove"), this);
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    CloseButton = new QPushButton(T("CloseButton", "Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    RemoteButton = new QPushButton(T("RemoteButton", "Remote repositories..."), this);
    RemoteButton->setObjectName(QStringLiteral("RemoteButton"));
    buttons->addWidget(InstallButton);
    buttons->addWidget(RemoveButton);
    buttons->addWidget(RemoteButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    connect(InstallButton, &QPushButton::clicked, this, &TInstallForm::InstallButtonClick);
    connect(RemoveButton, &QPushButton::clicked, this, &TInstallForm::RemoveButtonClick);
    connect(ChangeFolderButton, &QPushButton::clicked, this,
            &TInstallForm::ChangeFolderButtonClick);
    connect(RemoteButton, &QPushButton::clicked, this, &TInstallForm::RemoteButtonClick);
    // Close goes through closeEvent too, so the button cannot get round the wait for a running
    // conversion.
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Comes last because it needs the finished table.
    FillModuleList();
}

// The worker's function uses this object, so the object has to outlive it. Calls the worker has
// posted but that have not run yet are dropped by Qt together with the object.
TInstallForm::~TInstallForm() {
    if (worker_)
        worker_->wait();
}

QString TInstallForm::T(const char* key, const char* english) {
    return install_ui::FormText(language_, "InstallForm", key, english);
}

// Reads both lists from disk again and rebuilds the rows, so all ticks are lost. SWORD's modules
// come first, then those found only in the module folder. modules_ is replaced as well, so nothing
// may keep a pointer into it across this call.
void TInstallForm::FillModuleList() {
    modules_ = ListSwordModules(swordRoots_);
    const std::vector<TInstalledModule> installed = TModuleFolder(folder_).Installed();
    std::set<std::string> installedNames;
    for (const TInstalledModule& m : installed)
        installedNames.insert(m.Name);

    ModulesTable->setRowCount(0);
    auto addRow = [this](const QString& name, const QString& kind, const QString& language,
                         const QString& size, const QString& state, bool checkable) {
        const int row = ModulesTable->rowCount();
        ModulesTable->insertRow(row);
        QTableWidgetItem* nameItem = Cell(name);
        if (checkable) {
            nameItem->setFlags(nameItem->flags() | Qt::ItemIsUserCheckable);
            nameItem->setCheckState(Qt::Unchecked);
        } else {
            // Without ItemIsEnabled the name is greyed and has no box to tick; the other cells of
            // the row stay as they are.
            nameItem->setFlags(Qt::ItemIsSelectable);
        }
        ModulesTable->setItem(row, NameColumn, nameItem);
        ModulesTable->setItem(row, KindColumn, Cell(kind));
        ModulesTable->setItem(row, LanguageColumn, Cell(language));
        ModulesTable->setItem(row, SizeColumn, Cell(size));
        ModulesTable->setItem(row, StateColumn, Cell(state));
    };
    const QLocale locale;
    for (const TSwordModule& m : modules_) {
        const bool here = installedNames.count(m.Name) > 0;
        // "Installed here" is tested first, so an installed module that can no longer be converted
        // still gets a box and can be removed.
        QString state =
            here ? T("InstalledHere", "installed here")
            : m.Convertible()
                ? T("CanBeInstalled", "can be installed")
                : T("CannotBeInstalled", "cannot be installed: %1").arg(Local(m.Problem));
        QString name = Local(m.Name);
        if (!m.Description.empty())
            name += QStringLiteral(" – ") + Local(m.Description);
        // A size of 0 leaves the cell empty.
        addRow(name, Local(KindWord(m.Kind)), Local(m.Language),
               m.Size ? locale.formattedDataSize(static_cast<qint64>(m.Size)) : QString(), state,
               here || m.Convertible());
        // The shown text may have the description behind the name, so the bare name is stored
        // beside it for CheckedNames. addRow appends, so the new row is the last one.
        ModulesTable->item(ModulesTable->rowCount() - 1, NameColumn)
            ->setData(Qt::UserRole, Local(m.Name));
    }
    // Installed here, but SWORD no longer has them: they can still be removed.
    for (const TInstalledModule& m : installed) {
        if (std::any_of(modules_.begin(), modules_.end(),
                        [&](const TSwordModule& s) { return s.Name == m.Name; }))
            continue;
        addRow(Local(m.Name), Local(m.Kind), QString(), QString(),
               T("InstalledHere", "installed here"), true);
        ModulesTable->item(ModulesTable->rowCount() - 1, NameColumn)
            ->setData(Qt::UserRole, Local(m.Name));
    }
    ModulesTable->resizeColumnsToContents();
    ModulesTable->horizontalHeader()->setSectionResizeMode(StateColumn, QHeaderView::Stretch);
}

// The ticked names in table order, installed or not. Each button picks out the ones it can work
// on.
std::vector<std::string> TInstallForm::CheckedNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < ModulesTable->rowCount(); ++row) {
        const QTableWidgetItem* item = ModulesTable->item(row, NameColumn);
        // An item without a box reports Qt::Unchecked, so rows that cannot be ticked are never
        // counted.
        if (item && item->checkState() == Qt::Checked)
            names.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
    return names;
}

void TInstallForm::Log(const QString& line) {
    LogView->appendPlainText(line);
}

// `remoteToo` is false when the remote window itself reports that it is busy; otherwise it would
// be disabled by its own work. CloseButton is left enabled, and closeEvent then tells the user to
// wait.
void TInstallForm::SetBusy(bool busy, bool remoteToo) {
    for (QWidget* w : {static_cast<QWidget*>(InstallButton), static_cast<QWidget*>(RemoveButton),
                       static_cast<QWidget*>(ChangeFolderButton),
                       static_cast<QWidget*>(ModulesTable), static_cast<QWidget*>(RemoteButton)})
        w->setEnabled(!busy);
    // One of the two windows works on the folder at a time.
    if (RemoteForm && remoteToo)
        RemoteForm->setEnabled(!busy);
}

void TInstallForm::InstallButtonClick() {
    if (worker_)
        return;
    // Read afresh, so a module installed since the table was filled is not converted a second
    // time.
    const std::vector<TInstalledModule> installed = TModuleFolder(folder_).Installed();
    std::vector<TSwordModule> chosen;
    for (const std::string& name : CheckedNames()) {
        const bool here = std::any_of(installed.begin(), installed.end(),
                                      [&](const TInstalledModule& m) { return m.Name == name; });
        const auto found = std::find_if(modules_.begin(), modules_.end(),
                                        [&](const TSwordModule& m) { return m.Name == name; });
        // Ticked modules that are already here are meant for Remove and passed over. A name that
        // SWORD no longer has is not found in modules_.
        if (!here && found != modules_.end())
            chosen.push_back(*found);
    }
    if (chosen.empty()) {
        Log(T("TickToInstall", "Tick the modules to install first."));
        return;
    }
    // Done only when there is something to install, so pressing the button with nothing ticked
    // leaves the settings alone.
    RememberFolder();
    SetBusy(true);
    // Each module gets 100 steps: for 3 modules the bar runs from 0 to 300, and the second starts
    // at 100.
    ProgressBar->setRange(0, static_cast<int>(chosen.size()) * 100);
    ProgressBar->setValue(0);

    // Events come from the worker thread; the window is changed on its own.
    TInstallEvents events;
    // The values are captured by copy, because the posted call runs after this function has
    // returned and its `name` reference may be gone.
    events.ModuleStarted = [this](int step, int steps, const std::string& name) {
        QMetaObject::invokeMethod(this, [this, step, steps, name] {
            Log(T("Converting", "Converting %1 (%2 of %3)...")
                    .arg(Local(name))
                    .arg(step)
                    .arg(steps));
            ProgressBar->setValue((step - 1) * 100);
        });
    };
    events.PartDone = [this](const std::string&, int part, int parts) {
        QMetaObject::invokeMethod(this, [this, part, parts] {
            // The whole division finds where the current module starts: at 150 the base is 100,
            // and part 3 of 4 sets 175. The limit of 99 matters because the last part would
            // otherwise reach 200, and the next event would take that for the following module's
            // start. std::max avoids a division by zero.
            const int base = ProgressBar->value() / 100 * 100;
            ProgressBar->setValue(base + std::min(99, part * 100 / std::max(1, parts)));
        });
    };
    // The thread works on copies of the folder, the choice and the options, so it does not read
    // fields the window's thread may change.
    TModuleFolder folder(folder_);
    const TInstallOptions options = options_;
    worker_ = QThread::create([this, folder, chosen, options, events]() mutable {
        std::vector<TInstallOutcome> outcomes = folder.Install(chosen, options, events);
        // The last thing the thread does. InstallDone then runs in the window's thread, where it
        // may touch widgets.
        QMetaObject::invokeMethod(this, [this, outcomes] { InstallDone(outcomes); });
    });
    worker_->start();
}

void TInstallForm::InstallDone(const std::vector<TInstallOutcome>& outcomes) {
    // The worker posts this call just before it ends and may still be running; a QThread must not
    // be deleted before it has finished.
    worker_->wait();
    worker_->deleteLater();
    // Lets the buttons and closeEvent work again, so it comes before the window is enabled.
    worker_ = nullptr;
    int failed = 0;
    for (const TInstallOutcome& outcome : outcomes) {
        if (outcome.Done)
            Log(T("Installed", "%1: installed in %2")
                    .arg(Local(outcome.Name), Local(outcome.Message)));
        else
            Log(T("NotInstalled", "%1 was not installed: %2")
                    .arg(Local(outcome.Name), Local(outcome.Message)));
        failed += outcome.Done ? 0 : 1;
    }
    // Fills the bar even when modules failed, or when the last part left it at 99.
    ProgressBar->setValue(ProgressBar->maximum());
    SetBusy(false);
    // Shows the new states and clears the ticks, including those of modules that failed.
    FillModuleList();
    if (failed > 0)
        platform::ShowMessage(this, windowTitle(),
                              T("SomeNotInstalled", "Modules not installed: %1; the list below the "
                                                    "progress bar says why.")
                                  .arg(failed));
    // Sent after failures too, so a listener cannot take it to mean that something was installed.
    emit WorkDone();
}

// Removes in the window's own thread, without a worker. Ticked modules that are not installed here
// are left out before the question is asked.
void TInstallForm::RemoveButtonClick() {
    if (worker_)
        return;
    const std::vector<TInstalledModule> installed = TModuleFolder(folder_).Installed();
    std::vector<std::string> names;
    for (const std::string& name : CheckedNames())
        if (std::any_of(installed.begin(), installed.end(),
                        [&](const TInstalledModule& m) { return m.Name == name; }))
            names.push_back(name);
    // False means the folder is unchanged, so there is neither a new list nor a signal.
    if (!AskAndRemove(
            this, folder_, names,
            [this](const char* key, const char* english) { return T(key, english); },
            [this](const QString& line) { Log(line); }))
        return;
    FillModuleList();
    emit WorkDone();
}

void TInstallForm::ChangeFolderButtonClick() {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, T("FolderDialog", "Module folder"), FolderEdit->text());
    // An empty string means the dialog was cancelled.
    if (chosen.isEmpty())
        return;
    // encodeName gives the bytes the file system uses, as folder_ is used for file access and not
    // only for display. The settings are not changed here; that waits until an installation starts
    // or the remote window is opened.
    folder_ = WithTrailingSlash(QFile::encodeName(chosen).toStdString());
    FolderEdit->setText(Local(folder_));
    // Which modules count as installed depends on the folder.
    FillModuleList();
}

void TInstallForm::RemoteButtonClick() {
    // Made at the first press and kept, so the connections below are made only once.
    if (!RemoteForm) {
        RemoteForm = new TRemoteForm(options_, folder_, InstallerSettingsFile(),
                                     StandardRepositories(), languageFile_, this);
        // What it installs shows here too, and the program hears of it.
        connect(RemoteForm, &TRemoteForm::WorkDone, this, [this] {
            FillModuleList();
            emit WorkDone();
        });
        connect(RemoteForm, &TRemoteForm::BusyChanged, this,
                [this](bool busy) { SetBusy(busy, false); });
    }
    RememberFolder();
    // Passed at each opening, because the folder may have changed since the remote window was
    // made.
    RemoteForm->SetFolder(folder_);
    RemoteForm->show();
    RemoteForm->raise();
}

// The program reads modules from its second module folder: a folder proposed
// here becomes it when the program has none.
void TInstallForm::RememberFolder() {
    // A second folder the program already has is never replaced. After one success this test also
    // ends the later calls.
    if (settingsFile_.empty() || !SecondPathOfSettings(settingsFile_).empty())
        return;
    std::string error;
    // A failure is only logged, with what the user can do by hand; the work that follows goes on.
    if (SetSecondPathInSettings(settingsFile_, folder_, error))
        Log(T("SecondFolderSet", "%1 is now the program's second module folder.")
                .arg(Local(folder_)));
    else
        Log(T("SettingsNotChanged", "The program's settings could not be changed (%1); choose %2 "
                                    "as the second module folder in its settings.")
                .arg(Local(error), Local(folder_)));
}

// Keeps the window open while either window is converting. The worker posts its results to this
// object, and the remote window was opened from it.
void TInstallForm::closeEvent(QCloseEvent* event) {
    if (worker_ || (RemoteForm && RemoteForm->Busy())) {
        Log(T("WaitForConversion", "Wait until the conversion ends."));
        event->ignore();
        return;
    }
    event->accept();
}

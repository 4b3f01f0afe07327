// lectorix-install: turns SWORD modules into modules of Lectorix and removes
// them again; a window, or the command line (install_cli.h).
#include "app/shell/user_files.h"
#include "install/install_cli.h"
#include "install/install_form.h"
#include "platform/services.h"
#include "platform/single_instance.h"
#include "text/data_folders.h"
#include "text/files.h"

#include <QApplication>
#include <QDir>

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The converter lies beside this program in a build folder, and in the
// installed tree at the same place relative to it as in any other prefix.
TInstallOptions Options() {
    TInstallOptions options;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    std::filesystem::path converter = folder / "sword_import.py";
    if (!std::filesystem::is_regular_file(converter, error))
        converter =
            (folder / LECTORIX_CONVERTER_FROM_BINDIR / "sword_import.py").lexically_normal();
    options.Converter = converter.string();
    return options;
}

// The window's folder: --to, else the program's second module folder, else a
// folder of the user's data that the window proposes.
std::string TargetFolder(const std::string& given, const std::string& settingsFile) {
    if (!given.empty())
        return given;
    const std::string second = SecondPathOfSettings(settingsFile);
    if (!second.empty())
        return second;
    return ProposedModuleFolder();
}

// The program run on the same user folder as this installer's program folder,
// if one runs, reads its modules anew.
void TellTheProgram() {
    TSingleInstance::TellModulesChanged(QFile::decodeName(QByteArray::fromStdString(UserFolderFor(
        QFile::encodeName(platform::ProgramFolder(QCoreApplication::arguments())).toStdString()))));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (IsInstallCommand(args)) {
        const int status = RunInstallCli(args, Options(), std::cout, std::cerr);
        // Whatever came of it, some modules may have changed.
        if (std::any_of(args.begin(), args.end(), [](const std::string& a) {
                return a == "--batch" || a == "--remove" || a == "--update";
            })) {
            QCoreApplication core(argc, argv);
            TellTheProgram();
        }
        return status;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lectorix-install"));
    std::string to;
    std::string language;
    std::vector<std::string> roots;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--to")
            to = args[++i];
        else if (args[i] == "--language")
            language = args[++i];
        else if (args[i] == "--sword")
            roots.push_back(WithTrailingSlash(args[++i]));
    }
    if (roots.empty())
        roots = DefaultSwordRoots();

    TInstallLock lock;
    std::string lockError;
    if (!lock.Acquire(lockError)) {
        platform::ShowMessage(nullptr, QStringLiteral("lectorix-install"),
                              QString::fromStdString(lockError));
        return 1;
    }
    const std::string programFolder =
        QFile::encodeName(platform::ProgramFolder(QApplication::arguments())).toStdString();
    const std::string settingsFile = InstallerSettingsFile(to, programFolder);
    TInstallForm form(Options(), roots, TargetFolder(to, settingsFile), settingsFile, language);
    QObject::connect(&form, &TInstallForm::WorkDone, &form, TellTheProgram);
    form.show();
    return app.exec();
}

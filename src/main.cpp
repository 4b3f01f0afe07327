// The program's entry: the application object, the main window and the
// windows that live as long as it, and the message loop.
#include "app/main_form.h"
#include "app/shell/user_files.h"
#include "platform/single_instance.h"
#include "platform/services.h"
#include "platform/termination.h"
#include "text/standard_options.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: lectorix [--program-folder DIR]\n"
    "       lectorix --help | --version\n"
    "Opens the window for reading and studying the Bible on the modules of the program\n"
    "folder: DIR, else $LECTORIX_PROGRAM_FOLDER, else the program's own data. A second\n"
    "start on the same user folder brings the running window to the front.\n"
    "--measure-startup: print the time to the first page and the memory in use, and quit;\n"
    "  with --measure-memory as well, print the own pages (Private_Dirty) 3 s later first.\n";

// Reports what an event handler throws instead of letting it through the
// event loop.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    TMainForm* MainForm = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            if (MainForm)
                MainForm->HandleException(e);
        } catch (...) {
            if (MainForm)
                MainForm->ReportError(errUnknown);
        }
        return false;
    }
};

// Resident memory of this process in KiB (Linux), 0 when unknown.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The pages of this process and of its children that are its own: the sum of
// Private_Dirty over their memory maps.
long PrivateDirtyKiB(const std::string& pid = "self") {
    long kib = 0;
    std::ifstream rollup("/proc/" + pid + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line))
        if (line.rfind("Private_Dirty:", 0) == 0)
            kib += std::stol(line.substr(14));
    std::ifstream children("/proc/" + pid + "/task/" +
                           (pid == "self" ? std::to_string(getpid()) : pid) + "/children");
    for (std::string child; children >> child;)
        kib += PrivateDirtyKiB(child);
    return kib;
}

} // namespace

int main(int argc, char** argv) {
    // Answered before anything of the window exists: no display is needed.
    if (const std::optional<int> status =
            AnswerStandardOption(std::vector<std::string>(argv + 1, argv + argc), "lectorix",
                                 kUsage, std::cout, std::cerr))
        return *status;
    QElapsedTimer clock;
    clock.start();
    TApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lectorix"));
    // The desktop entry's name, by which the desktop matches the window to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lectorix.Lectorix"));
    // No application display name: under X11 Qt would append it to every
    // window title, and the titles are the language file's own.

    const QString programFolder = platform::ProgramFolder(QApplication::arguments());
    // --measure-startup: report the time to the first page shown and the
    // memory in use then, and quit (used by bench/startup.sh); such a run
    // neither hands over nor holds the user folder.
    const bool measuring = QApplication::arguments().contains(QStringLiteral("--measure-startup"));

    // One run per user folder: a later start hands its command line to the
    // running one and ends here.
    TSingleInstance instance(
        QFile::decodeName(QByteArray::fromStdString(UserFolderFor(programFolder.toStdString()))));
    TSingleInstance::TRole role = TSingleInstance::TRole::Alone;
    if (!measuring) {
        role = instance.Start(QApplication::arguments().mid(1));
        if (role == TSingleInstance::TRole::HandedOver)
            return 0;
        if (role == TSingleInstance::TRole::Alone)
            std::fprintf(stderr, "lectorix: no private runtime folder: another start on this "
                                 "user folder will not find this one\n");
    }

    // From here on a request to end waits until the start-up is done.
    platform::TTerminationNotifier termination;
    TMainForm form(programFolder);
    app.MainForm = &form;
    QObject::connect(&instance, &TSingleInstance::RequestReceived, &form,
                     [&form](const QStringList& arguments) {
                         // The module installer's news, not a start of the program.
                         if (arguments == QStringList{TSingleInstance::kModulesChanged})
                             form.DiscoverModules();
                         else
                             form.ShowForAnotherStart(arguments);
                     });
    form.FormCreate();
    form.show();
    form.EndWithSystem(termination);
    if (role == TSingleInstance::TRole::Unreachable)
        QTimer::singleShot(0, &form, [&form] { form.WarnOfAnotherRun(); });
    if (measuring) {
        QTimer::singleShot(0, &form, [&] {
            std::printf("startup_ms %lld\nrss_kib %ld\n", static_cast<long long>(clock.elapsed()),
                        ResidentKiB());
            std::fflush(stdout);
            // --measure-memory: the own pages once the window has been up for 3 s.
            if (!QApplication::arguments().contains(QStringLiteral("--measure-memory"))) {
                QApplication::quit();
                return;
            }
            QTimer::singleShot(3000, &form, [] {
                std::printf("private_dirty_kib %ld\n", PrivateDirtyKiB());
                QApplication::quit();
            });
        });
    }
    const int status = QApplication::exec();
    app.MainForm = nullptr;
    return status;
}

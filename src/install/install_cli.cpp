/*
 * Runs the installer's work from the command line: results go to `out`, progress and failures to
 * `err`. RunInstallCli lets the standard options answer first, then ParseCommand turns the
 * arguments into one checked TCommand, and its verb picks the path. The listings run at once,
 * while installing, updating and removing first take the installer's lock. Batch converts modules
 * of this computer; RemoteCommand does everything that names a repository and has to fetch the
 * catalogue before it can list or find a module. One failed module does not stop the others, but
 * it turns the exit status to 1.
 */
#include "install/install_cli.h"

#include "install/remote_repository.h"
#include "text/codepage.h"
#include "text/files.h"
#include "text/standard_options.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace {

// Shown for wrong usage and handed to AnswerStandardOption. The combinations listed here are those
// ParseCommand accepts, so the two have to change together.
constexpr const char* kUsage =
    "usage: lectorix-install [--to FOLDER] [--language FILE]   (the window)\n"
    "       lectorix-install --list\n"
    "       lectorix-install --batch NAME... [--utf8] --to FOLDER\n"
    "       lectorix-install --batch --library --to FOLDER\n"
    "       lectorix-install --remove NAME... --to FOLDER\n"
    "       lectorix-install --installed --to FOLDER\n"
    "       lectorix-install --repository URL --list\n"
    "       lectorix-install --repository URL --batch NAME... --to FOLDER\n"
    "       lectorix-install --repository URL --update [NAME...] --to FOLDER\n"
    "       lectorix-install --help | --version\n"
    "Any of them may add --sword DIR (repeated) to read those SWORD folders instead of\n"
    "$SWORD_PATH, ~/.sword, /usr/local/share/sword and /usr/share/sword.\n"
    "--utf8 (with --batch or --update): Bibles and commentaries are written in UTF-8\n"
    "whatever their language (without it, those whose letters no 8-bit code page holds are).\n"
    "--language FILE: the window's texts come from that interface language file\n"
    "(the program passes its own); English without it.\n"
    "--repository URL: a remote SWORD repository's root (http://host/path, ftp://...);\n"
    "its --list adds the remote version, --update installs the newer versions of the\n"
    "modules installed from repositories in FOLDER.\n";

// Thrown by ParseCommand for arguments that make no valid command. It carries nothing, because the
// answer is the same for each mistake: the usage text and status 2.
struct TUsage {};

// The arguments sorted by meaning. Once ParseCommand has returned it the combination is valid, so
// Batch and RemoteCommand use To and Names without checking them again.
struct TCommand {
    // Holds --update as well. It is empty until a verb is read, which is how a second verb is
    // noticed.
    std::string Verb; // --list, --batch, --remove, --installed
    std::vector<std::string> Names;
    std::string To;
    bool Library = false;
    bool Utf8 = false; // --utf8
    // As typed; empty means the default folders, see Roots.
    std::vector<std::string> SwordRoots;
    // Not empty makes the command a remote one, with rules of its own in ParseCommand.
    std::string Repository;
};

// Collects the arguments in one pass and judges the combination only afterwards, so their order is
// free: "--to DIR --batch NAME" means the same as "--batch NAME --to DIR". Throws TUsage for
// whatever does not fit.
TCommand ParseCommand(const std::vector<std::string>& args) {
    TCommand command;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--list" || a == "--batch" || a == "--remove" || a == "--installed" ||
            a == "--update") {
            // A second verb is refused, even the same one again.
            if (!command.Verb.empty())
                throw TUsage{};
            command.Verb = a;
        } else if (a == "--to" || a == "--sword" || a == "--repository") {
            // An empty value is refused, so the checks below can take an empty To or Repository to
            // mean that the option was not given. Each --sword adds a folder, while a repeated
            // --to or --repository replaces the earlier value. The ++i steps over the value, which
            // would otherwise be read as an argument of its own.
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw TUsage{};
            (a == "--to"           ? command.To
             : a == "--repository" ? command.Repository
                                   : command.SwordRoots.emplace_back()) = args[++i];
        } else if (a == "--library") {
            command.Library = true;
        } else if (a == "--utf8") {
            command.Utf8 = true;
        } else if (!a.empty() && a[0] == '-') {
            throw TUsage{};
        } else {
            command.Names.push_back(a);
        }
    }
    const std::string& v = command.Verb;
    // --update exists only for repositories, so it comes this way even without one, to be refused
    // by the next test.
    if (!command.Repository.empty() || v == "--update") {
        const bool folder = !command.To.empty(), names = !command.Names.empty();
        // Three remote forms are left: --list with neither folder nor names, --batch with both,
        // and --update with a folder and names if wanted.
        if (command.Repository.empty() || !command.SwordRoots.empty() || command.Library ||
            (command.Utf8 && v == "--list") ||
            !((v == "--list" && !folder && !names) || (v == "--batch" && folder && names) ||
              (v == "--update" && folder)))
            throw TUsage{};
        // Returned here because the local rules below would refuse --update, for which they expect
        // no folder.
        return command;
    }
    const bool needsFolder = v == "--batch" || v == "--remove" || v == "--installed";
    const bool takesNames = v == "--batch" || v == "--remove";
    // Comparing the two truth values refuses a folder that is not wanted as well as a missing one:
    // "--list --to DIR" fails, and so does "--remove NAME" alone. --library stands in place of
    // names, so it goes with --batch and no names, and --utf8 does not go with it.
    if (v.empty() || needsFolder != !command.To.empty() ||
        (!takesNames && !command.Names.empty()) ||
        (command.Library && (v != "--batch" || !command.Names.empty())) ||
        (command.Utf8 && (v != "--batch" || command.Library)) ||
        (takesNames && !command.Library && command.Names.empty()))
        throw TUsage{};
    return command;
}

// The folders given with --sword, in their order, replace the default ones altogether; they are
// not added to them.
std::vector<std::string> Roots(const TCommand& command) {
    if (command.SwordRoots.empty())
        return DefaultSwordRoots();
    std::vector<std::string> roots;
    for (const std::string& root : command.SwordRoots)
        roots.push_back(WithTrailingSlash(root));
    return roots;
}

// An exact match anywhere in the list wins over an earlier module that only AnsiSameText accepts,
// hence the two passes. The pointer leads into `modules` and is good only as long as that vector
// is unchanged.
const TSwordModule* FindModule(const std::vector<TSwordModule>& modules, const std::string& name) {
    for (const TSwordModule& m : modules)
        if (m.Name == name)
            return &m;
    for (const TSwordModule& m : modules)
        if (AnsiSameText(m.Name, name))
            return &m;
    return nullptr;
}

// What the conversion of a module will not carry.
void SayBeforeConverting(const TSwordModule& module, std::ostream& err) {
    if (!module.Convertible())
        return;
    if (!module.LeftOut.empty())
        err << "lectorix-install: " << module.Name << ": left out: " << LeftOutList(module) << '\n';
}

// Installs from the SWORD folders of this computer. RunInstallCli calls it with the lock held.
int Batch(const TCommand& command, const TInstallOptions& options, std::ostream& out,
          std::ostream& err) {
    TModuleFolder folder(command.To);
    TInstallEvents events;
    events.ModuleStarted = [&](int step, int steps, const std::string& name) {
        // Progress goes to `err`, so `out` holds only results for a script to read. The flush
        // shows the line before the conversion that follows it.
        err << "[" << step << '/' << steps << "] " << name << '\n' << std::flush;
    };
    if (command.Library) {
        const std::vector<std::string> roots = Roots(command);
        if (roots.empty()) {
            err << "lectorix-install: no SWORD folder found\n";
            return 1;
        }
        // The library is built from the first root alone; the others are not read. An empty string
        // means success.
        const std::string problem = folder.RegenerateLibrary(roots.front(), options, events);
        if (!problem.empty()) {
            err << "lectorix-install: " << problem << '\n';
            return 1;
        }
        out << "library written to " << folder.Folder() << '\n';
        return 0;
    }
    const std::vector<TSwordModule> available = ListSwordModules(Roots(command));
    std::vector<TSwordModule> chosen;
    int status = 0;
    for (const std::string& name : command.Names) {
        if (const TSwordModule* module = FindModule(available, name)) {
            chosen.push_back(*module);
        } else {
            err << "lectorix-install: " << name << ": no SWORD module of that name is installed\n";
            // An unknown name does not stop the rest, yet the status stays 1 even when all the
            // others succeed.
            status = 1;
        }
    }
    // What cannot be carried is said before the conversion starts.
    for (const TSwordModule& module : chosen)
        SayBeforeConverting(module, err);
    for (const TInstallOutcome& outcome : folder.Install(chosen, options, events)) {
        // Message has two meanings: with Done it says where the module went, otherwise why it
        // failed.
        if (outcome.Done) {
            out << outcome.Name << ": installed in " << outcome.Message << '\n';
        } else {
            err << "lectorix-install: " << outcome.Name << ": " << outcome.Message << '\n';
            status = 1;
        }
    }
    return status;
}

// The commands on a remote repository: its catalogue is fetched first. The
// installer's lock is held for all but --list.
int RemoteCommand(const TCommand& command, const TInstallOptions& options, std::ostream& out,
                  std::ostream& err) {
    TRemoteRepository repository(command.Repository);
    if (const std::string problem = repository.Refresh(); !problem.empty()) {
        err << "lectorix-install: " << problem << '\n';
        return 1;
    }
    if (command.Verb == "--list") {
        // The version is a fifth column after the four of ListLine.
        for (const TRemoteModule& module : repository.Modules())
            out << ListLine(module.Module) << '\t' << module.Version << '\n';
        return 0;
    }
    // Names the catalogue lacks are passed over here, as Install and Update get the full list of
    // names. --update without names announces nothing at this point.
    for (const std::string& name : command.Names)
        if (const TRemoteModule* module = repository.Find(name))
            SayBeforeConverting(module->Module, err);
    TRemoteEvents events;
    events.Status = [&](const std::string& what) { err << what << '\n' << std::flush; };
    const bool update = command.Verb == "--update";
    const std::vector<TInstallOutcome> outcomes =
        update ? repository.Update(command.Names, command.To, options, events)
               : repository.Install(command.Names, command.To, options, events);
    // An update that finds nothing newer is a success, with status 0.
    if (update && outcomes.empty())
        out << "nothing to update in " << WithTrailingSlash(command.To) << '\n';
    int status = 0;
    for (const TInstallOutcome& outcome : outcomes) {
        if (outcome.Done) {
            const TRemoteModule* module = repository.Find(outcome.Name);
            out << outcome.Name << ": " << (update ? "updated" : "installed") << " in "
                << outcome.Message << " (version " << (module ? module->Version : "?") << ")\n";
        } else {
            err << "lectorix-install: " << outcome.Name << ": " << outcome.Message << '\n';
            status = 1;
        }
    }
    return status;
}

std::string LeftOutNote(const TSwordModule& module) {
    return module.LeftOut.empty() ? std::string() : "; left out: " + LeftOutList(module);
}

} // namespace

// The last column starts with "yes" or "no: ". A convertible module that loses parts reads "yes;
// left out: ..." there.
std::string ListLine(const TSwordModule& module) {
    return module.Name + '\t' + KindWord(module.Kind) + '\t' + module.Language + '\t' +
           (module.Convertible() ? "yes" + LeftOutNote(module) : "no: " + module.Problem);
}

// One such word anywhere is enough; whether the arguments fit together is left to ParseCommand. A
// new verb has to be added in both places.
bool IsInstallCommand(const std::vector<std::string>& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& a) {
        return a == "--list" || a == "--batch" || a == "--remove" || a == "--installed" ||
               a == "--update" || a == "--help" || a == "-h" || a == "--version";
    });
}

int RunInstallCli(const std::vector<std::string>& args, const TInstallOptions& options,
                  std::ostream& out, std::ostream& err) {
    // Has to come before ParseCommand, which would refuse --help and --version as unknown options.
    if (const std::optional<int> status =
            AnswerStandardOption(args, "lectorix-install", kUsage, out, err))
        return *status;
    TCommand command;
    try {
        command = ParseCommand(args);
    } catch (const TUsage&) {
        err << kUsage;
        return 2;
    }
    const bool remote = !command.Repository.empty();
    // Listing only reads, so it goes before the lock and works while another installer holds it.
    if (remote && command.Verb == "--list")
        return RemoteCommand(command, options, out, err);
    if (command.Verb == "--list") {
        for (const TSwordModule& module : ListSwordModules(Roots(command)))
            out << ListLine(module) << '\n';
        return 0;
    }
    if (command.Verb == "--installed") {
        for (const TInstalledModule& module : TModuleFolder(command.To).Installed())
            out << module.Name << '\t' << module.Kind << '\t' << module.Path << '\n';
        return 0;
    }
    TInstallLock lock;
    std::string lockError;
    if (!lock.Acquire(lockError)) {
        err << "lectorix-install: " << lockError << '\n';
        return 1;
    }
    TInstallOptions converting = options;
    // The flag can only switch UTF-8 on; without it the caller's choice stands.
    converting.Utf8 = options.Utf8 || command.Utf8;
    if (remote)
        return RemoteCommand(command, converting, out, err);
    if (command.Verb == "--batch")
        return Batch(command, converting, out, err);
    // Only --remove gets this far: the other local verbs have returned above, and --update comes
    // with a repository.
    int status = 0;
    TModuleFolder folder(command.To);
    for (const std::string& name : command.Names) {
        const TInstallOutcome outcome = folder.Remove(name);
        if (outcome.Done) {
            out << name << ": removed " << outcome.Message << '\n';
        } else {
            err << "lectorix-install: " << name << ": " << outcome.Message << '\n';
            status = 1;
        }
    }
    return status;
}

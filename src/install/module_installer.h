#pragma once

// Installing SWORD modules into a module folder of this program, and removing
// them again. Modules are converted into a temporary folder inside the target
// folder and renamed into place only when the engine opens them, so that a
// failure leaves nothing half-written. The modules installed are listed in
// the folder's "installed-modules.txt"; only those can be removed.

#include "install/sword_modules.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kInstalledListName = "installed-modules.txt";

struct TInstallOptions {
    std::string Python = "/usr/bin/python3";
    std::string Converter; // sword_import.py
    // Bibles and commentaries are written in UTF-8 whatever their language.
    bool Utf8 = false;
};

// Progress: a module starts (step of steps), and a part of it (a book) is done.
struct TInstallEvents {
    std::function<void(int step, int steps, const std::string& name)> ModuleStarted;
    std::function<void(const std::string& name, int part, int parts)> PartDone;
};

struct TInstallOutcome {
    std::string Name;
    bool Done = false;
    std::string Message; // the path where it went, or why it did not
};

struct TInstalledModule {
    std::string Name; // the SWORD module's name
    std::string Kind; // KindWord
    std::string Path; // relative to the folder; a dictionary's without .idx/.htm
};

// Where a module goes in a module folder: "kjv", "Commentaries/mhcc",
// "Dictionaries/naves" (the .idx and .htm pair).
std::string DestinationOf(const TSwordModule& module);

class TModuleFolder {
public:
    explicit TModuleFolder(const std::string& folder);
    const std::string& Folder() const { return folder_; }

    std::vector<TInstalledModule> Installed() const;

    // Converts and installs `modules`, one outcome each in the same order.
    std::vector<TInstallOutcome> Install(const std::vector<TSwordModule>& modules,
                                         const TInstallOptions& options,
                                         const TInstallEvents& events = {});
    // Removes a module this installer put here.
    TInstallOutcome Remove(const std::string& name);
    // Moves the module `name` installed in `staging` (a folder on the same
    // file system) here, in place of the one of that name installed here.
    TInstallOutcome Adopt(const TModuleFolder& staging, const std::string& name);

    // Builds the bundled module library from `swordRoot` and puts each of its
    // parts in place of the old one. Returns "" or the reason it failed.
    std::string RegenerateLibrary(const std::string& swordRoot, const TInstallOptions& options,
                                  const TInstallEvents& events = {});

private:
    bool WriteInstalled(const std::vector<TInstalledModule>& modules, std::string& error) const;
    std::string folder_; // ends in '/'
};

// One installer at a time per user: held while it lives. The lock file is in
// $XDG_RUNTIME_DIR, else in "lectorix" of the user's cache folder, else in
// "lectorix-<uid>" of the temporary folder; each only when it is a folder (not
// a link) of the user's that no one else can write. LockFile() is empty when
// there is none.
class TInstallLock {
public:
    TInstallLock() = default;
    ~TInstallLock();
    TInstallLock(const TInstallLock&) = delete;
    TInstallLock& operator=(const TInstallLock&) = delete;
    // False, with a message for the user, when another installer holds it.
    bool Acquire(std::string& error);
    static std::string LockFile();

private:
    int fd_ = -1;
};

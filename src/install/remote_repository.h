#pragma once

// Modules from a remote SWORD repository: its catalogue is read, the modules
// chosen are downloaded with SWORD's installer (InstallMgr) into a SWORD
// folder of their own, and from there converted and installed as modules of
// the system are (TModuleFolder). Nothing is installed from a download that
// broke off or was cancelled. The version of each module installed from a
// repository is kept in the module folder's "remote-modules.txt"
// ("name TAB version TAB repository" lines), so that newer ones can be told.

#include "install/module_installer.h"
#include "install/repository_formats.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kRemoteListName = "remote-modules.txt";

// The repositories SWORD's installer knows on this machine: the sources of
// its InstallMgr.conf and of a master repository list it fetched before, in
// ~/.sword/InstallMgr/ (or `folder`); CrossWire's when there are none.
std::vector<TRepository> StandardRepositories(const std::string& folder = {});

struct TRemoteModule {
    TSwordModule Module; // Problem: why it cannot be converted, as far as its configuration tells
    std::string Version; // "1.0" when the configuration gives none, as SWORD takes it
};

struct TRemoteRecord {
    std::string Name, Version, Repository;
};
std::vector<TRemoteRecord> RemoteRecords(const std::string& folder);

// Whether version `remote` is later than `installed` (SWORD's reading of
// versions: numbers between dots).
bool NewerVersion(const std::string& remote, const std::string& installed);

// Progress of a download: what is fetched, and bytes done of a total (0 when
// not known).
struct TRemoteEvents {
    std::function<void(const std::string& what)> Status;
    std::function<void(unsigned long done, unsigned long total)> Bytes;
};

class TRemoteRepository {
public:
    explicit TRemoteRepository(const std::string& url);
    ~TRemoteRepository();
    TRemoteRepository(const TRemoteRepository&) = delete;
    TRemoteRepository& operator=(const TRemoteRepository&) = delete;

    // The address as given back ("http://host/path"); "" when it is none, and
    // then Problem() says why.
    const std::string& Url() const { return url_; }
    const std::string& Problem() const { return problem_; }

    // Fetches the catalogue anew. Returns "" or why it could not.
    std::string Refresh(const TRemoteEvents& events = {});
    const std::vector<TRemoteModule>& Modules() const { return modules_; }
    const TRemoteModule* Find(const std::string& name) const;

    // Downloads, converts and installs the modules named (one outcome each).
    std::vector<TInstallOutcome> Install(const std::vector<std::string>& names,
                                         const std::string& folder, const TInstallOptions& options,
                                         const TRemoteEvents& events = {},
                                         const TInstallEvents& installEvents = {});
    // Puts the newer version of each module of `folder` that was installed
    // from a repository and whose version here is older (`names`: only those;
    // empty: all). A module is replaced only when its new version installed.
    std::vector<TInstallOutcome> Update(const std::vector<std::string>& names,
                                        const std::string& folder, const TInstallOptions& options,
                                        const TRemoteEvents& events = {},
                                        const TInstallEvents& installEvents = {});
    // The modules of `folder` that Update would replace.
    std::vector<std::string> Updatable(const std::string& folder) const;

    // Stops the download under way (from any thread); what it fetched is dropped.
    void Cancel() { cancelled_ = true; }
    bool Cancelled() const { return cancelled_; }

private:
    struct TImpl;
    std::string Download(const TRemoteModule& module, const std::string& root,
                         const TRemoteEvents& events);
    std::vector<TInstallOutcome> Put(const std::vector<std::string>& names,
                                     const std::string& folder, const TInstallOptions& options,
                                     const TRemoteEvents& events,
                                     const TInstallEvents& installEvents, bool update);
    std::string url_, problem_;
    TRepositoryUrl address_;
    std::vector<TRemoteModule> modules_;
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<TImpl> impl_;
};

/*
 * Fetches the catalogue and modules of a SWORD repository over curl and installs the modules in a
 * module folder. Refresh fills a scratch folder with the catalogue's configurations and builds
 * modules_ from them, so until it has run no name can be found. Install and Update both end in
 * Put, which looks a name up with Find, has Download fetch it into a folder of its own and hands
 * the result to TModuleFolder. The transports and the reporter of one operation share a
 * TTransferState: through it the cancel flag reaches curl, and the reason of a failure comes back.
 */
#include "install/remote_repository.h"

#include "install/sword_conf.h"
#include "text/files.h"
#include "text/utf8_case.h"

#include <curl/curl.h>
#include <curlhttpt.h>
#include <filemgr.h>
#include <installmgr.h>
#include <remotetrans.h>
#include <swmgr.h>
#include <swversion.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Also the uid of the InstallSource, so that the source's name and its folder agree.
constexpr const char* kShadow = "repository"; // the catalogue's SWORD folder in the scratch folder

// A folder of its own in the temporary folder, removed with all it holds.
std::string MakeTemporaryFolder() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "lectorix-repository-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's of pattern, which is the folder's path
    // afterwards. An empty string means failure, and Refresh then takes the reason from errno.
    return mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

// Ignores case, so that "KJV" and "kjv" are one module for the version records and the catalogue's
// duplicate check.
bool SameName(const std::string& a, const std::string& b) {
    return Utf8LowerCase(a) == Utf8LowerCase(b);
}

// A name a server lists in a folder that may become a file name here: no
// path, nothing that leaves the folder.
bool PlainEntryName(std::string name) {
    // A listed folder may end in a slash, so one is dropped before judging: "texts/" passes as
    // "texts", "../" becomes ".." and is refused, "a/b" still holds a slash and is refused too.
    if (!name.empty() && name.back() == '/')
        name.pop_back();
    // The percent sign is refused along with the slashes because "%2F" is a slash once decoded;
    // "?" and "#" would end the path of an address.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\%?&#:") == std::string::npos;
}

// Holds pointers to the caller's events and the repository's cancel flag, and is itself held by
// reference, so it must outlive the transports and the reporter. A transfer that succeeds leaves
// Failure as it was.
struct TTransferState {
    const TRemoteEvents* Events = nullptr;
    const std::atomic<bool>* Cancelled = nullptr;
    std::string Failure; // why the last transfer failed
};

// curl takes any result other than the number of bytes it handed over as a write error and ends
// the transfer, so a short fwrite on a full disk is noticed.
size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// The length is passed on because curl's data do not end in a NUL.
size_t WriteToBuffer(char* data, size_t size, size_t count, void* buffer) {
    static_cast<sword::SWBuf*>(buffer)->append(data, static_cast<long>(size * count));
    return size * count;
}

// curl calls this again and again during a transfer, also while no data arrive, and a result other
// than 0 aborts it. That is how Cancel, called from another thread, stops a running download.
int Progress(void* state, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t) {
    const auto* s = static_cast<const TTransferState*>(state);
    if (s->Events && s->Events->Bytes)
        s->Events->Bytes(static_cast<unsigned long>(done), static_cast<unsigned long>(total));
    return *s->Cancelled ? 1 : 0;
}

// SWORD's transports with their transfers done here: failures with curl's
// reason, a cancel that stops a transfer at once, and folder listings whose
// names cannot lead outside the folder they are copied to.
template <class Base>
class TTransport : public Base {
public:
    TTransport(const char* server, sword::StatusReporter* reporter, TTransferState& state)
        : Base(server, reporter), state_(state) {}

    // Fetches one address into destBuf when there is one, else into the file destPath; returns 0
    // or -1. On -1 the callers ask the cancel flag first and then read Failure.
    char getURL(const char* destPath, const char* sourceURL, sword::SWBuf* destBuf) override {
        // Asked before the file is opened, so that after a cancel no further file is created or
        // emptied.
        if (*state_.Cancelled)
            return -1;
        std::FILE* file = nullptr;
        if (!destBuf && !(file = std::fopen(destPath, "wb"))) {
            state_.Failure = std::string("cannot write ") + destPath + ": " + std::strerror(errno);
            return -1;
        }
        CURL* curl = curl_easy_init();
        // Starts empty so that the message below can tell whether curl wrote a reason of its own;
        // otherwise the general text for the result code is used. It must live as long as the curl
        // handle may write to it.
        char error[CURL_ERROR_SIZE] = "";
        curl_easy_setopt(curl, CURLOPT_URL, sourceURL);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        // Without this the error page of an HTTP 404 would be stored as if it were the file
        // wanted.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        // Keeps curl from using signals for its timeouts, which does not go with transfers running
        // on a worker thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,sftp");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp,sftp");
        // Limits the connecting only; a slow but living download may take as long as it needs.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, this->timeoutMillis);
        // A server that stops sending for a minute has gone.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, destBuf ? WriteToBuffer : WriteToFile);
        // Has to match the function chosen above, since each casts this pointer back without a
        // check.
        curl_easy_setopt(curl, CURLOPT_WRITEDATA,
                         destBuf ? static_cast<void*>(destBuf) : static_cast<void*>(file));
        // Progress is off by default in curl, and Progress would then not be called: no byte
        // counts and no cancel during a transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state_);
        const CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        // Closing flushes what is still buffered and can fail on a full disk, so success is judged
        // only after it.
        const bool written = !file || std::fclose(file) == 0;
        if (result == CURLE_OK && written)
            return 0;
        // Part of a file must not stay behind, where it could pass for a whole one.
        if (file)
            std::remove(destPath);
        // The cancel is asked first because curl reports an aborted transfer as an error too.
        state_.Failure =
            *state_.Cancelled ? std::string("cancelled")
            : result != CURLE_OK
                ? std::string(*error ? error : curl_easy_strerror(result)) + " (" + sourceURL + ")"
                : std::string("cannot write ") + destPath;
        return -1;
    }

    // An entry with a refused name is left out and the others are still copied.
    std::vector<sword::DirEntry> getDirList(const char* dirURL) override {
        std::vector<sword::DirEntry> entries = Base::getDirList(dirURL);
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const sword::DirEntry& entry) {
                                         return !PlainEntryName(entry.name.c_str());
                                     }),
                      entries.end());
        return entries;
    }

private:
    TTransferState& state_;
};

class TReporter : public sword::StatusReporter {
public:
    explicit TReporter(const TTransferState& state) : state_(state) {}
    void preStatus(long, long, const char* message) override {
        // A caller need not set Status, and calling an empty std::function would throw.
        if (state_.Events->Status && message)
            state_.Events->Status(message);
    }
    void update(unsigned long, unsigned long) override {} // reported by the transfer itself

private:
    const TTransferState& state_;
};

// SWORD's installer over those transports. The user has been asked before
// the first remote access, by the window (the command line names the
// repository itself).
class TInstaller : public sword::InstallMgr {
public:
    // The folder becomes InstallMgr's private folder, so its working files go to the scratch
    // folder.
    TInstaller(const std::string& folder, TReporter& reporter, TTransferState& state)
        : sword::InstallMgr(folder.c_str(), &reporter), state_(state) {}
    // InstallMgr refuses remote access as long as this is false.
    bool isUserDisclaimerConfirmed() const override { return true; }

protected:
    sword::RemoteTransport* createFTPTransport(const char* host,
                                               sword::StatusReporter* reporter) override {
        // RemoteTransport itself will do as the base, since the template supplies the getURL that
        // does the transfer.
        return Configured(new TTransport<sword::RemoteTransport>(host, reporter, state_));
    }
    sword::RemoteTransport* createHTTPTransport(const char* host,
                                                sword::StatusReporter* reporter) override {
        return Configured(new TTransport<sword::CURLHTTPTransport>(host, reporter, state_));
    }

private:
    // Hands the installer's timeout to the transport, where getURL reads it as timeoutMillis.
    sword::RemoteTransport* Configured(sword::RemoteTransport* made) {
        made->setTimeoutMillis(getTimeoutMillis());
        return made;
    }
    TTransferState& state_;
};

std::string ReadText(const std::string& path) {
    std::string text;
    ReadFileBytes(path, text, read_limits::SwordConf);
    return text;
}

} // namespace

// Keeps SWORD's types out of the header and owns the scratch folder, which exists from the first
// Refresh until the repository object goes. Downloads only counts up, so no two downloads of one
// object share a folder name.
struct TRemoteRepository::TImpl {
    std::string Private; // the scratch folder: SWORD's installer's own, the catalogue below it
    int Downloads = 0;
    ~TImpl() {
        // Private is empty when no Refresh has made the folder; the error code keeps remove_all
        // from throwing out of a destructor.
        if (!Private.empty()) {
            std::error_code ignored;
            fs::remove_all(Private, ignored);
        }
    }
    std::string Shadow() const { return Private + kShadow + "/"; }
    // localShadow must be the folder Refresh fills, because InstallMgr reads a module's
    // configuration there when it installs it.
    sword::InstallSource Source(const TRepositoryUrl& url) const {
        sword::InstallSource source(url.Type.c_str());
        source.caption = RepositoryUrlText(url).c_str();
        source.source = url.Host.c_str();
        source.directory = url.Directory.c_str();
        source.uid = kShadow;
        source.localShadow = Shadow().c_str();
        return source;
    }
};

std::vector<TRepository> StandardRepositories(const std::string& folder) {
    std::string at = folder;
    // With neither a folder nor HOME the path stays empty, no file is read and the list is
    // CrossWire's alone.
    if (at.empty())
        if (const char* home = std::getenv("HOME"); home && *home)
            at = std::string(home) + "/.sword/InstallMgr";
    std::vector<TRepository> list;
    // A repository named in both files is kept once, by its address, with the caption of
    // InstallMgr.conf, which is read first.
    for (const char* name : {"InstallMgr.conf", "masterRepoList.conf"}) {
        if (at.empty())
            break;
        std::string text;
        if (!ReadFileBytes(WithTrailingSlash(at) + name, text, read_limits::SwordConf))
            continue;
        for (TRepository& repository : ParseRepositoryList(text))
            if (std::none_of(list.begin(), list.end(),
                             [&](const TRepository& r) { return r.Url == repository.Url; }))
                list.push_back(std::move(repository));
    }
    if (list.empty())
        list.push_back(CrossWireRepository());
    return list;
}

std::vector<TRemoteRecord> RemoteRecords(const std::string& folder) {
    std::vector<TRemoteRecord> records;
    StringList lines;
    if (!ReadLines(WithTrailingSlash(folder) + kRemoteListName, lines))
        return records;
    for (const std::string& line : lines) {
        const size_t tab1 = line.find('\t');
        // A missing first tab is passed on as it is, because npos + 1 would be 0 and start the
        // search anew. For "KJV", tab, "2.10", tab and an address, the tabs are at 3 and 8, and
        // the version is the 4 characters from 4.
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 != std::string::npos && tab1 > 0)
            records.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1),
                               line.substr(tab2 + 1)});
    }
    return records;
}

namespace {

// Notes the version a module was installed in, forgetting the modules no
// longer installed in the folder.
bool WriteRemoteRecord(const std::string& folder, const TRemoteRecord& record, std::string& error) {
    // Read after the installation, so it shows the folder as it is now. The module's earlier line
    // is left out and the new one added at the end, which keeps one line per module.
    const std::vector<TInstalledModule> installed = TModuleFolder(folder).Installed();
    StringList lines;
    for (const TRemoteRecord& r : RemoteRecords(folder))
        if (!SameName(r.Name, record.Name) &&
            std::any_of(installed.begin(), installed.end(),
                        [&](const TInstalledModule& m) { return SameName(m.Name, r.Name); }))
            lines.push_back(r.Name + '\t' + r.Version + '\t' + r.Repository);
    lines.push_back(record.Name + '\t' + record.Version + '\t' + record.Repository);
    return WriteLines(WithTrailingSlash(folder) + kRemoteListName, lines, &error);
}

} // namespace

// Compares number by number: "1.10" is newer than "1.9", though a comparison of the texts would
// say the opposite. Equal versions are not newer.
bool NewerVersion(const std::string& remote, const std::string& installed) {
    return sword::SWVersion(remote.c_str()) > sword::SWVersion(installed.c_str());
}

TRemoteRepository::TRemoteRepository(const std::string& url) : impl_(std::make_unique<TImpl>()) {
    if (ParseRepositoryUrl(url, address_, problem_))
        url_ = RepositoryUrlText(address_);
}

// Defined here because the unique_ptr needs the whole TImpl, which the header only declares.
TRemoteRepository::~TRemoteRepository() = default;

// The pointer leads into modules_ and holds only until a Refresh clears that list; null when no
// name matches, even without regard to case.
const TRemoteModule* TRemoteRepository::Find(const std::string& name) const {
    for (const TRemoteModule& m : modules_)
        if (m.Module.Name == name)
            return &m;
    for (const TRemoteModule& m : modules_)
        if (SameName(m.Module.Name, name))
            return &m;
    return nullptr;
}

std::string TRemoteRepository::Refresh(const TRemoteEvents& events) {
    if (url_.empty())
        return problem_;
    cancelled_ = false;
    // Made once and kept for later refreshes and downloads; after a failure Private is empty, so
    // the next Refresh tries again.
    if (impl_->Private.empty() && (impl_->Private = MakeTemporaryFolder()).empty())
        return std::string("cannot make a temporary folder: ") + std::strerror(errno);
    const std::string shadow = impl_->Shadow();
    // Emptied first, so that modules the repository has since dropped do not stay listed. Only the
    // error of create_directories counts, as it overwrites that of the removal.
    std::error_code error;
    fs::remove_all(shadow, error);
    fs::create_directories(shadow + "mods.d", error);
    if (error)
        return "cannot write in " + impl_->Private + ": " + error.message();

    // The order of these three matters: they are destroyed in reverse, so the state outlives the
    // reporter and the installer that refer to it.
    TTransferState state{&events, &cancelled_, {}};
    TReporter reporter(state);
    TInstaller installer(impl_->Private, reporter, state);
    sword::InstallSource source = impl_->Source(address_);
    if (events.Status)
        events.Status("mods.d.tar.gz");
    const std::string archive = impl_->Private + "mods.d.tar.gz";
    // An archive that arrives but cannot be read ends the refresh; the folder mods.d is tried only
    // when the archive could not be fetched.
    if (installer.remoteCopy(&source, "mods.d.tar.gz", archive.c_str()) == 0) {
        std::string bytes;
        std::vector<TCatalogueEntry> entries;
        std::string problem = ReadFileBytes(archive, bytes, read_limits::Index)
                                  ? ReadCatalogue(bytes, entries)
                                  : "it cannot be read";
        if (!problem.empty())
            return "the catalogue mods.d.tar.gz of " + url_ + " cannot be read: " + problem;
        // ReadCatalogue lets through only names like "mods.d/x.conf" without a further slash, so
        // each file lands in the folder made above.
        for (const TCatalogueEntry& entry : entries) {
            std::string writeError;
            if (!WriteFileBytes(shadow + entry.Name, entry.Text, &writeError))
                return "cannot write the catalogue: " + writeError;
        }
    } else {
        if (cancelled_)
            return "cancelled";
        // No archive: the configurations one by one, as SWORD's installer
        // takes them then.
        const std::string first = state.Failure;
        // The "true" asks for a folder instead of a file, and ".conf" limits it to names with that
        // ending. The message gives the reason kept from the archive, as these transfers may
        // overwrite Failure.
        if (installer.remoteCopy(&source, "mods.d", (shadow + "mods.d").c_str(), true, ".conf") !=
                0 ||
            cancelled_)
            return cancelled_ ? std::string("cancelled")
                              : "cannot read the catalogue of " + url_ + ": " + first;
    }

    // Cleared only now that a catalogue has come, so an attempt that failed leaves the list as it
    // was.
    modules_.clear();
    std::vector<fs::path> confs;
    for (fs::directory_iterator it(shadow + "mods.d", error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == ".conf")
            confs.push_back(it->path());
    // A folder is listed in no fixed order; sorting settles which of two files for the same module
    // is kept, namely the first by path.
    std::sort(confs.begin(), confs.end());
    for (const fs::path& file : confs) {
        const std::string text = ReadText(file.string());
        TRemoteModule remote{ReadSwordModule(shadow, file.string(), text), "1.0"};
        // The data is not here yet: only what the configuration says counts
        // now; the files are judged when they have come.
        if (remote.Module.Problem.find("missing") != std::string::npos)
            remote.Module.Problem.clear();
        TSwordConf conf;
        if (ParseSwordConf(text, conf)) {
            if (!conf.Value("Version").empty())
                remote.Version = conf.Value("Version");
            const std::string size = conf.Value("InstallSize");
            std::uintmax_t bytes = 0;
            // Without leading digits from_chars reports an error, and the size ReadSwordModule
            // gave stays.
            if (std::from_chars(size.data(), size.data() + size.size(), bytes).ec == std::errc())
                remote.Module.Size = bytes;
        }
        if (std::none_of(modules_.begin(), modules_.end(), [&](const TRemoteModule& m) {
                return SameName(m.Module.Name, remote.Module.Name);
            }))
            modules_.push_back(std::move(remote));
    }
    // Sorted without regard to case: "abp" comes before "KJV", which plain byte order would turn
    // round.
    std::sort(modules_.begin(), modules_.end(), [](const TRemoteModule& a, const TRemoteModule& b) {
        return Utf8LowerCase(a.Module.Name) < Utf8LowerCase(b.Module.Name);
    });
    return {};
}

// Fetches one module into root, a SWORD folder of its own, and returns "" or the reason. What a
// broken download leaves there is removed by Put.
std::string TRemoteRepository::Download(const TRemoteModule& module, const std::string& root,
                                        const TRemoteEvents& events) {
    std::error_code error;
    fs::create_directories(root + "mods.d", error);
    if (error)
        return "cannot write in " + root + ": " + error.message();
    TTransferState state{&events, &cancelled_, {}};
    TReporter reporter(state);
    TInstaller installer(impl_->Private, reporter, state);
    sword::InstallSource source = impl_->Source(address_);
    // The last argument keeps SWMgr from adding the modules of the user's home folder to those of
    // root.
    sword::SWMgr destination(root.c_str(), true, nullptr, false, false);
    const int status =
        installer.installModule(&destination, nullptr, module.Module.Name.c_str(), &source);
    // Asked before the status, so that a cancelled transfer is not reported as a failed one; a
    // cancel just after the last byte counts too.
    if (cancelled_)
        return "cancelled";
    if (status != 0)
        return "the download from " + url_ + " failed" +
               (state.Failure.empty() ? std::string() : ": " + state.Failure);
    return {};
}

// A module needs a version record, so one installed by other means is not listed. With "2.9"
// recorded and "2.10" in the catalogue it is.
std::vector<std::string> TRemoteRepository::Updatable(const std::string& folder) const {
    std::vector<std::string> names;
    const std::vector<TRemoteRecord> records = RemoteRecords(folder);
    for (const TInstalledModule& m : TModuleFolder(folder).Installed()) {
        const auto record =
            std::find_if(records.begin(), records.end(),
                         [&](const TRemoteRecord& r) { return SameName(r.Name, m.Name); });
        const TRemoteModule* remote = Find(m.Name);
        if (record != records.end() && remote && NewerVersion(remote->Version, record->Version))
            names.push_back(m.Name);
    }
    return names;
}

std::vector<TInstallOutcome> TRemoteRepository::Install(const std::vector<std::string>& names,
                                                        const std::string& folder,
                                                        const TInstallOptions& options,
                                                        const TRemoteEvents& events,
                                                        const TInstallEvents& installEvents) {
    return Put(names, folder, options, events, installEvents, false);
}

std::vector<TInstallOutcome> TRemoteRepository::Update(const std::vector<std::string>& names,
                                                       const std::string& folder,
                                                       const TInstallOptions& options,
                                                       const TRemoteEvents& events,
                                                       const TInstallEvents& installEvents) {
    // Names without a newer version drop out here and get no outcome.
    std::vector<std::string> chosen;
    for (const std::string& name : Updatable(folder))
        if (names.empty() || std::any_of(names.begin(), names.end(),
                                         [&](const std::string& n) { return SameName(n, name); }))
            chosen.push_back(name);
    return Put(chosen, folder, options, events, installEvents, true);
}

// Gives one outcome for each name, in the order given; a failure ends the work on that module
// only.
std::vector<TInstallOutcome>
TRemoteRepository::Put(const std::vector<std::string>& names, const std::string& folder,
                       const TInstallOptions& options, const TRemoteEvents& events,
                       const TInstallEvents& installEvents, bool update) {
    cancelled_ = false;
    const std::string target = WithTrailingSlash(folder);
    std::vector<TInstallOutcome> outcomes;
    for (const std::string& name : names) {
        TInstallOutcome& outcome = outcomes.emplace_back();
        outcome.Name = name;
        const TRemoteModule* remote = Find(name);
        // After a cancel the remaining names still get their outcome, but nothing more is
        // downloaded.
        if (cancelled_) {
            outcome.Message = "cancelled";
            continue;
        }
        if (!remote) {
            outcome.Message = "no module of that name in " + url_;
            continue;
        }
        outcome.Name = remote->Module.Name;
        if (!remote->Module.Convertible()) {
            outcome.Message = remote->Module.Problem;
            continue;
        }
        if (events.Status)
            events.Status(remote->Module.Name);
        const std::string root =
            impl_->Private + "download-" + std::to_string(++impl_->Downloads) + "/";
        std::string problem = Download(*remote, root, events);
        std::vector<TSwordModule> local;
        if (problem.empty()) {
            // Judged anew from the files that came, since Refresh could go by the configuration
            // only.
            for (TSwordModule& m : ListSwordModules({root}))
                if (m.Name == remote->Module.Name)
                    local.push_back(std::move(m));
            if (local.empty())
                problem = "the download holds no module " + remote->Module.Name;
            else if (!local.front().Convertible())
                problem = "the download cannot be read (" + local.front().Problem +
                          "); was it cut short?";
        }
        if (problem.empty()) {
            if (!update) {
                outcome = TModuleFolder(target).Install(local, options, installEvents).front();
            } else {
                // Installed beside the old version first, which it replaces
                // only when it is whole.
                std::string staging =
                    target + ".lectorix-install-" + std::to_string(getpid()) + "-update-XXXXXX";
                // Made inside the target folder, so a target that cannot be written shows before
                // anything is converted.
                if (!mkdtemp(staging.data())) {
                    problem = "cannot write in " + target + ": " + std::strerror(errno);
                } else {
                    TModuleFolder stage(staging);
                    outcome = stage.Install(local, options, installEvents).front();
                    // When the new version did not install, Adopt is not called: the old one
                    // stays, and the outcome says why.
                    if (outcome.Done)
                        outcome = TModuleFolder(target).Adopt(stage, outcome.Name);
                    std::error_code ignored;
                    fs::remove_all(staging, ignored);
                }
            }
        }
        std::error_code ignored;
        // Only now can the download go, because the modules in local are read from it.
        fs::remove_all(root, ignored);
        if (!problem.empty()) {
            outcome.Done = false;
            outcome.Message = problem;
            continue;
        }
        // Noted only after success. A record that cannot be written does not undo the
        // installation: Done stays true and the message says so.
        if (outcome.Done) {
            std::string error;
            if (!WriteRemoteRecord(target, {outcome.Name, remote->Version, url_}, error))
                outcome.Message += " (its version could not be noted: " + error + ")";
        }
    }
    return outcomes;
}

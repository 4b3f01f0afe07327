#include "app/shell/user_files.h"

#include "app/shell/error_report.h"
#include "text/data_folders.h"
#include "text/string_procs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Some write bit set and the system lets this process write: the superuser
// passes the second test whatever the bits say.
bool MayWrite(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

// Makes `folder` and its missing parents unless the nearest folder that exists
// is read-only; whether the folder is there now. The folder itself is made
// for its user alone.
bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    const fs::path path = fs::path(folder).lexically_normal();
    const fs::path leaf = path.has_filename() ? path : path.parent_path();
    fs::path existing = leaf;
    while (existing.has_parent_path() && !fs::exists(existing, ec))
        existing = existing.parent_path();
    if (!fs::is_directory(leaf, ec) && IsWritableFolder(existing.string())) {
        fs::create_directories(leaf.parent_path(), ec);
        ::mkdir(leaf.c_str(), 0700);
    }
    return fs::is_directory(leaf, ec);
}

// A folder that is this user's own: a folder, not a link to one, owned by the
// user the program runs as.
bool OwnFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace

std::string UserFolderFor(const std::string& programFolder) {
    return UserFolderFor(programFolder, CurrentUserName());
}

std::string UserFolderFor(const std::string& programFolder, const std::string& userName) {
    std::string user = SafeFileName(userName);
    if (user.empty())
        user = "default";
    auto inDataHome = [&user] {
        const std::string own = WithTrailingSlash(ResolvePath(UserDataHome() + "lectorix/" + user));
        MakeFolder(own);
        return own;
    };
    // A build folder, an install prefix or a system folder keeps no user's data.
    if (!UserFolderInProgramFolder(programFolder, user))
        return inDataHome();
    const std::string candidate =
        WithTrailingSlash(ResolvePath(WithTrailingSlash(programFolder) + "users/" + user));
    if (MakeFolder(candidate)) {
        // A folder someone else made (or a link to one) in a shared program
        // folder would hand that person the user's settings and files.
        if (OwnFolder(candidate))
            return candidate;
        static std::set<std::string> told; // once a run: the folder is asked for often
        if (told.insert(candidate).second)
            std::fprintf(
                stderr,
                "lectorix: %s is not a folder of this user's own: the user's files are kept "
                "in the user's data folder instead\n",
                candidate.c_str());
    }
    return inDataHome();
}

bool IsReadOnlyFile(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    struct stat info {};
    if (::stat(resolved.c_str(), &info) != 0)
        return false;
    return !MayWrite(resolved);
}

bool IsWritableFolder(const std::string& folder) {
    const std::string resolved = ResolvePath(folder);
    std::error_code ec;
    return fs::is_directory(resolved, ec) && MayWrite(resolved);
}

std::string WhyNotWritable(const std::string& path) {
    if (FileExists(path) && IsReadOnlyFile(path))
        return "the file is read-only";
    const std::string folder = ExtractFilePath(ResolvePath(path));
    if (DirectoryExists(folder) && !IsWritableFolder(folder))
        return "the folder cannot be written";
    return std::string();
}

namespace {

// Why the folder of `path` cannot take a new file; empty when it can.
std::string WhyNotWritableFolder(const std::string& path) {
    const std::string folder = ExtractFilePath(ResolvePath(path));
    return DirectoryExists(folder) && !IsWritableFolder(folder) ? "the folder cannot be written"
                                                                : std::string();
}

// Whether `path` must be left as it is (SaveUserFile).
bool KeptFile(const std::string& path) {
    if (FileExists(path) && IsReadOnlyFile(path))
        return true;
    const std::string folder = ExtractFilePath(ResolvePath(path));
    return DirectoryExists(folder) && !IsWritableFolder(folder);
}

// Writes a user file whole. A link in its place is written through only when
// the user made it; a link of someone else's is replaced by a file of the
// user's. A new file is for the user alone.
bool WriteUserFileBytes(const std::string& path, const std::string& bytes, std::string* error) {
    const std::string resolved = ResolvePath(path);
    struct stat link {};
    const bool exists = ::lstat(resolved.c_str(), &link) == 0;
    if (exists && (!S_ISLNK(link.st_mode) || link.st_uid == ::geteuid()))
        return WriteFileBytes(resolved, bytes, error);
    if (!exists) {
        if (!WriteFileBytes(resolved, bytes, error))
            return false;
        ::chmod(resolved.c_str(), 0600);
        return true;
    }
    // Named as the writer names its temporary files, so that a run killed here
    // leaves nothing the next start does not remove.
    const size_t slash = resolved.find_last_of('/');
    const std::string replacement = resolved.substr(0, slash + 1) + "." +
                                    resolved.substr(slash + 1) + ".tmp" +
                                    std::to_string(::getpid()) + "-999999999";
    ::unlink(replacement.c_str());
    if (!WriteFileBytes(replacement, bytes, error))
        return false;
    if (::chmod(replacement.c_str(), 0600) != 0 ||
        ::rename(replacement.c_str(), resolved.c_str()) != 0) {
        if (error)
            *error = std::strerror(errno);
        ::unlink(replacement.c_str());
        return false;
    }
    std::fprintf(stderr, "lectorix: %s was a link of another user's: it is replaced by a file\n",
                 resolved.c_str());
    return true;
}

// Whether the file at `path` is a link someone other than the user made.
bool ForeignLink(const std::string& path) {
    struct stat link {};
    return ::lstat(ResolvePath(path).c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
           link.st_uid != ::geteuid();
}

TUserFileSave WriteUserBytes(const std::string& path, const std::string& bytes, TErrorLog* log,
                             std::string* reason = nullptr) {
    // What a link of someone else's points to is not the user's to keep.
    if (ForeignLink(path) ? !WhyNotWritableFolder(path).empty() : KeptFile(path))
        return TUserFileSave::Kept;
    std::string error;
    if (WriteUserFileBytes(path, bytes, &error))
        return TUserFileSave::Written;
    if (log)
        log->Report(errUserConfig, path + ": " + error);
    if (reason)
        *reason = error;
    return TUserFileSave::Failed;
}

} // namespace

TUserFileSave SaveUserFile(const std::string& path, const StringList& lines, TErrorLog* log) {
    return WriteUserBytes(path, LinesBytes(lines), log);
}

TUserFileSave TUserFiles::Save(const std::string& path, const StringList& lines, TErrorLog* log) {
    const std::string bytes = LinesBytes(lines);
    const std::size_t hash = std::hash<std::string>{}(bytes);
    const auto last = written_.find(path);
    if (last != written_.end() && last->second == hash && FileExists(path))
        return TUserFileSave::Written;
    std::string reason;
    const TUserFileSave result = WriteUserBytes(path, bytes, log, &reason);
    if (result == TUserFileSave::Written) {
        written_[path] = hash;
        failed_.erase(path);
    } else {
        written_.erase(path);
        if (result == TUserFileSave::Failed)
            failed_[path] = reason;
    }
    return result;
}

StringList TUserFiles::Failed() const {
    StringList files;
    for (const auto& [path, reason] : failed_)
        files.push_back(path + ": " + reason);
    return files;
}

/*
 * Chooses the folder that holds a user's data and writes text files without replacing protected
 * ones. The folder is tried in order: the user's data home when the program folder is no place for
 * user data, else a folder beside the program, else one under WindowsFolder(). Both ways of saving
 * go through WriteUserBytes, which tests for read-only targets before it writes. TUserFiles adds
 * memory per path: the hash of the last bytes written, which spares repeated writes, and the
 * reason of a failed one.
 */
#include "app/user_files.h"

#include "app/error_report.h"
#include "text/data_folders.h"
#include "text/string_procs.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Some write bit set and the system lets this process write: the superuser
// passes the second test whatever the bits say.
bool MayWrite(const std::string& path) {
    struct stat info {};
    // Mode 0444 & 0222 is 0, so such a path counts as unwritable even for the superuser; 0644 &
    // 0222 is 0200 and leaves the decision to access().
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

// Makes `folder` and its missing parents unless the nearest folder that exists
// is read-only; whether the folder is there now.
bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    fs::path existing = folder;
    // Climbs to the nearest ancestor that is there: for /a/b/c with just /a present it stops at
    // /a, whose write permission then decides.
    while (existing.has_parent_path() && !fs::exists(existing, ec))
        existing = existing.parent_path();
    if (!fs::is_directory(folder, ec) && IsWritableFolder(existing.string()))
        fs::create_directories(folder, ec);
    // Errors collected in `ec` are not examined; this last look at the disk alone decides the
    // result.
    return fs::is_directory(folder, ec);
}

} // namespace

std::string UserFolderFor(const std::string& programFolder) {
    return UserFolderFor(programFolder, CurrentUserName());
}

std::string UserFolderFor(const std::string& programFolder, const std::string& userName) {
    std::string user = SafeFileName(userName);
    // Without a name the paths below would end at the folder shared by the users.
    if (user.empty())
        user = "default";
    // A build folder, an install prefix or a system folder keeps no user's data.
    if (!UserFolderInProgramFolder(programFolder, user)) {
        // The path is returned even when the folder could not be made, so a caller cannot take its
        // existence for granted.
        const std::string own = WithTrailingSlash(ResolvePath(UserDataHome() + "lectorix/" + user));
        MakeFolder(own);
        return own;
    }
    const std::string candidate =
        WithTrailingSlash(ResolvePath(WithTrailingSlash(programFolder) + "users/" + user));
    // Success means the folder exists, not that it is writable: one already there passes whatever
    // its permissions.
    if (MakeFolder(candidate))
        return candidate;
    const std::string fallback =
        WithTrailingSlash(ResolvePath(WindowsFolder() + "lectorix/" + user));
    MakeFolder(fallback);
    return fallback;
}

bool IsReadOnlyFile(const std::string& path) {
    const std::string resolved = ResolvePath(path);
    struct stat info {};
    // MayWrite is false for a missing file as well, so absence is sorted out first: a file not yet
    // created is not read-only.
    if (::stat(resolved.c_str(), &info) != 0)
        return false;
    return !MayWrite(resolved);
}

bool IsWritableFolder(const std::string& folder) {
    const std::string resolved = ResolvePath(folder);
    std::error_code ec;
    // The folder test is needed because MayWrite would accept a plain file too.
    return fs::is_directory(resolved, ec) && MayWrite(resolved);
}

std::string WhyNotWritable(const std::string& path) {
    // These two tests mirror KeptFile; change them together, or the reason given will no longer
    // match what saving does. An empty result means neither test found an obstacle.
    if (FileExists(path) && IsReadOnlyFile(path))
        return "the file is read-only";
    const std::string folder = ExtractFilePath(ResolvePath(path));
    if (DirectoryExists(folder) && !IsWritableFolder(folder))
        return "the folder cannot be written";
    return std::string();
}

namespace {

// Whether `path` must be left as it is (SaveUserFile).
bool KeptFile(const std::string& path) {
    if (FileExists(path) && IsReadOnlyFile(path))
        return true;
    const std::string folder = ExtractFilePath(ResolvePath(path));
    // A missing folder is no ground for keeping the file: the write is then attempted and reports
    // its own failure.
    return DirectoryExists(folder) && !IsWritableFolder(folder);
}

TUserFileSave WriteUserBytes(const std::string& path, const std::string& bytes, TErrorLog* log,
                             std::string* reason = nullptr) {
    // Kept returns before `log` and `reason` are touched, so a protected file is not reported as
    // an error.
    if (KeptFile(path))
        return TUserFileSave::Kept;
    std::string error;
    if (WriteFileBytes(path, bytes, &error))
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
    // The hash alone is not enough: a file deleted since the last save must be written again
    // although its content is unchanged.
    if (last != written_.end() && last->second == hash && FileExists(path))
        return TUserFileSave::Written;
    std::string reason;
    const TUserFileSave result = WriteUserBytes(path, bytes, log, &reason);
    if (result == TUserFileSave::Written) {
        written_[path] = hash;
        failed_.erase(path);
    } else {
        // Forgetting the hash makes the next save attempt a real write even for the same bytes.
        // Kept leaves an earlier entry in `failed_` as it was; a successful write removes it.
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

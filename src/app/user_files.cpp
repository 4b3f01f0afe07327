/*
 * Chooses a user's own folder and guards the writing of user files. The folder below the program's
 * is tried first, then one under WindowsFolder; the first is taken once it exists, even if it is
 * read-only. Saving checks the file and its folder for write permission before it writes, so a
 * read-only target ends as Kept and is not logged as a failure.
 */
#include "app/user_files.h"

#include "app/error_report.h"
#include "text/string_procs.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Some write bit set and the system lets this process write: the superuser
// passes the second test whatever the bits say.
bool MayWrite(const std::string& path) {
    struct stat info {};
    // A file of mode 0444 fails the bit test even for the superuser; another user's file of mode
    // 0644 passes it but normally fails access.
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

// Makes `folder` and its missing parents unless the nearest folder that exists
// is read-only; whether the folder is there now.
bool MakeFolder(const std::string& folder) {
    std::error_code ec;
    fs::path existing = folder;
    while (existing.has_parent_path() && !fs::exists(existing, ec))
        existing = existing.parent_path();
    if (!fs::is_directory(folder, ec) && IsWritableFolder(existing.string()))
        fs::create_directories(folder, ec);
    // Asked again rather than taken from create_directories, which returns false when it made
    // nothing new.
    return fs::is_directory(folder, ec);
}

} // namespace

std::string UserFolderFor(const std::string& programFolder) {
    return UserFolderFor(programFolder, CurrentUserName());
}

std::string UserFolderFor(const std::string& programFolder, const std::string& userName) {
    std::string user = SafeFileName(userName);
    // An empty name would make the common users folder itself this user's folder.
    if (user.empty())
        user = "default";
    const std::string candidate =
        WithTrailingSlash(ResolvePath(WithTrailingSlash(programFolder) + "users/" + user));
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
    // A file that is missing or cannot be examined does not count as read-only.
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

TUserFileSave SaveUserFile(const std::string& path, const StringList& lines, TErrorLog* log) {
    if (FileExists(path) && IsReadOnlyFile(path))
        return TUserFileSave::Kept;
    const std::string folder = ExtractFilePath(ResolvePath(path));
    // A folder that does not exist passes this test, and the result of WriteLines then decides
    // between Written and Failed.
    if (DirectoryExists(folder) && !IsWritableFolder(folder))
        return TUserFileSave::Kept;
    std::string error;
    if (WriteLines(path, lines, &error))
        return TUserFileSave::Written;
    if (log)
        log->Report(errUserConfig, path + ": " + error);
    return TUserFileSave::Failed;
}

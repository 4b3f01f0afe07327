/*
 * Decides which folder the program reads its data from and where a user's files belong, by joining
 * paths and looking at the disk, without creating anything. ChooseProgramFolder() builds a list of
 * candidates, and HoldsProgramData() tests them in order. Folders carry a trailing slash, because
 * names are joined to them by plain appending.
 */
#include "text/data_folders.h"

#include "text/string_procs.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string Normal(const std::string& folder) {
    return WithTrailingSlash(fs::path(folder).lexically_normal().string());
}

} // namespace

bool HoldsProgramData(const std::string& folder) {
    std::error_code ec;
    const fs::path root = ResolvePath(folder);
    if (folder.empty() || !IsFolder(root))
        return false;
    // A folder that cannot be listed, or an error midway, ends the scan as "no data". The type
    // checks have an error code of their own, so one unreadable entry does not stop the search.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const fs::path& path = it->path();
        if (path.extension() == ".lng" && it->is_regular_file(typeError))
            return true;
        if (it->is_directory(typeError) && fs::is_regular_file(path / "lectorix.ini", typeError))
            return true;
    }
    return false;
}

StringList DataDirs(const char* dataDirs) {
    StringList folders;
    const std::string value = dataDirs != nullptr ? dataDirs : "";
    size_t start = 0;
    // `<=` also handles an empty entry at the end. "/a::b:/c" gives "/a/" and "/c/".
    while (start <= value.size()) {
        const size_t colon = std::min(value.find(':', start), value.size());
        const std::string entry = value.substr(start, colon - start);
        if (!entry.empty() && entry.front() == '/')
            folders.push_back(WithTrailingSlash(entry));
        start = colon + 1;
    }
    if (folders.empty())
        folders = {"/usr/local/share/", "/usr/share/"};
    return folders;
}

std::string ChooseProgramFolder(const std::string& given, const std::string& environment,
                                const std::string& executableFolder, const StringList& dataDirs) {
    // An explicit choice is not tested for data; the same holds for the environment's value.
    if (!given.empty())
        return WithTrailingSlash(given);
    if (!environment.empty())
        return WithTrailingSlash(environment);
    const std::string own = Normal(executableFolder);
    // For "/opt/x/bin/" the second candidate is "/opt/x/share/lectorix/".
    StringList candidates{own, Normal(own + "../share/lectorix/")};
    for (const std::string& folder : dataDirs)
        candidates.push_back(Normal(folder + "lectorix/"));
    for (const std::string& folder : candidates)
        if (HoldsProgramData(folder))
            return folder;
    return own;
}

bool KeepsUsersData(const std::string& programFolder) {
    const std::string folder = WithTrailingSlash(programFolder);
    return DirectoryExists(folder + "users") && !FileExists(folder + "CMakeCache.txt");
}

bool UserFolderInProgramFolder(const std::string& programFolder, const std::string& user) {
    // An existing folder of this user wins even in a build folder, which KeepsUsersData() refuses.
    return DirectoryExists(WithTrailingSlash(programFolder) + "users/" + user) ||
           KeepsUsersData(programFolder);
}

std::string UserDataHome() {
    return WindowsFolder();
}

std::string ProposedModuleFolder() {
    return UserDataHome() + "lectorix/modules/";
}

/*
 * Turns a module's path word or a relative file name into the full path of an existing file, or ""
 * when there is none. Names are checked before any folder is touched, so a search joins only names
 * that stay inside a folder. The folders are then tried in a fixed order, and the discs come last,
 * because their roots are fetched by a callback.
 */
#include "app/shell/module_lookup.h"

#include "text/files.h"

#include <algorithm>
#include <utility>

namespace {

std::string Slashed(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return slashed;
}

} // namespace

TModuleLookup::TModuleLookup(std::string programFolder, std::string secondFolder,
                             TDiscRoots discRoots)
    : programFolder_(std::move(programFolder)), secondFolder_(Slashed(secondFolder)),
      discRoots_(std::move(discRoots)) {}

std::string TModuleLookup::Descriptor(std::string_view pathWord) const {
    if (!IsPlainName(pathWord))
        return {};
    return Search(std::string(pathWord) + "/lectorix.ini", {true, true});
}

std::string TModuleLookup::File(std::string_view relativeName) const {
    return Find(relativeName, {false, true});
}

std::string TModuleLookup::FileInFolders(std::string_view relativeName) const {
    return Find(relativeName, {true, false});
}

std::string TModuleLookup::Find(std::string_view relativeName, TPlaces places) const {
    if (!IsRelativeInside(relativeName))
        return {};
    return Search(Slashed(relativeName), places);
}

std::string TModuleLookup::Search(const std::string& relative, TPlaces places) const {
    // The order is the priority: the first folder that has the file wins, so a copy in the program
    // folder hides one in the second folder.
    std::vector<std::string> folders{programFolder_, secondFolder_};
    if (places.Commentaries)
        folders.push_back(programFolder_ + "Commentaries/");
    // An empty folder is skipped, since joining the name to it would look in the working
    // directory.
    for (const std::string& folder : folders)
        if (!folder.empty() && FileExists(folder + relative))
            return ResolvePath(folder + relative);
    if (!places.Discs || !discRoots_)
        return {};
    // No disc mounted is the usual state: the module is simply not found.
    std::string found;
    // There is no early return, so a later disc replaces the find of an earlier one. On a single
    // disc the modules folder goes before its commentaries. Each root must already end in a
    // separator.
    for (const std::string& root : discRoots_()) {
        const std::string modules = root + "Modules/";
        if (FileExists(modules + relative))
            found = ResolvePath(modules + relative);
        else if (places.Commentaries && FileExists(modules + "Commentaries/" + relative))
            found = ResolvePath(modules + "Commentaries/" + relative);
    }
    return found;
}

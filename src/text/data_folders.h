#pragma once

// Where the program finds its data and where a user's data is kept, by the
// XDG base directory rules: plain decisions on paths and the environment's
// values, so that every program of the package decides alike.

#include "text/files.h"

#include <string>

// Whether `folder` holds the program's data: a language file (*.lng) or a
// module, a subfolder with a module descriptor.
bool HoldsProgramData(const std::string& folder);

// The folders of $XDG_DATA_DIRS (`dataDirs`, as the variable reads), each
// ending in '/': relative entries are left out, and an empty or unset value
// means /usr/local/share/ and /usr/share/.
StringList DataDirs(const char* dataDirs);

// The program folder, ending in '/': `given` (--program-folder), else
// `environment` (LECTORIX_PROGRAM_FOLDER), else the first of these that holds
// the program's data: the executable's folder (a build folder, or a copy of the
// program with its data beside it), PREFIX/share/lectorix/ of an executable in
// PREFIX/bin/ (so a moved prefix works), each of `dataDirs` with lectorix/;
// else the executable's folder. Paths are taken as they are (not made
// absolute); `executableFolder` is absolute.
std::string ChooseProgramFolder(const std::string& given, const std::string& environment,
                                const std::string& executableFolder, const StringList& dataDirs);

// Whether the program folder is where its users' data is kept: it holds a
// users/ folder and is no build folder (no CMakeCache.txt): a copy of the
// program someone set up to keep its users' data beside it. A build folder,
// an install prefix or a system folder is not: its users' data goes to the
// user's own data folder, where removing the build or upgrading the package
// never reaches it.
bool KeepsUsersData(const std::string& programFolder);

// Whether the user folder of `user` (a safe file name) is users/<user>/ of the
// program folder: that folder exists (data kept there before is read, never
// moved) or the program folder keeps its users' data (KeepsUsersData). Else it
// is lectorix/<user>/ in the user's data folder (UserDataHome()). Nothing is
// made or checked for writing.
bool UserFolderInProgramFolder(const std::string& programFolder, const std::string& user);

// The user's data folder ($XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share/), ending in '/'.
std::string UserDataHome();

// The folder the module installer proposes for the modules it installs when
// the program has no second module folder: lectorix/modules/ in the user's
// data folder.
std::string ProposedModuleFolder();

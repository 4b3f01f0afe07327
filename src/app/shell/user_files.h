#pragma once

// The per-user folder and the rules every file in it is written by: whole or
// not at all, and never over what the user made read-only.

#include "text/files.h"

#include <cstddef>
#include <map>
#include <string>

class TErrorLog;

// The per-user folder: "users/<user>/" in the program folder when it exists
// there, or when the program folder keeps its users' data (KeepsUsersData) and
// the folder can be made there, and it is the user's own (a folder, not a
// link, owned by the user); else "lectorix/<user>/" in the user's data folder,
// $XDG_DATA_HOME (made when missing; a folder of someone else's is told on
// standard error). A folder is made for the user alone (0700). An existing
// folder of the user's is the user's even when it cannot be written: its files
// are read and left as they are. <user> is the login name made safe for a file
// name ("default" when nothing of it is left).
std::string UserFolderFor(const std::string& programFolder);
std::string UserFolderFor(const std::string& programFolder, const std::string& userName);

// Whether an existing file must be left alone: it cannot be written, or none of
// its permission bits allows writing (which also holds for the superuser).
bool IsReadOnlyFile(const std::string& path);

// Whether files can be made and replaced in an existing folder, by the same
// rule: it can be written and some permission bit allows it.
bool IsWritableFolder(const std::string& folder);

// Why a file the user chose must not be written: it exists and is read-only, or
// its folder is read-only (by the rules above); empty when it may be written.
std::string WhyNotWritable(const std::string& path);

enum class TUserFileSave {
    Written,
    Kept,   // the file or its folder is read-only: left untouched on purpose
    Failed, // reported in the log; the file keeps its old content
};

// Replaces a user file by `lines` (WriteLines) unless it must be kept: the file
// exists and is read-only, or its folder exists and is read-only. A new file is
// the user's alone (0600); a link in the file's place is written through only
// when the user made it, a link of someone else's is replaced by a file. A
// failed write is reported in `log` as error 16 with the path and the reason.
TUserFileSave SaveUserFile(const std::string& path, const StringList& lines, TErrorLog* log);

// The user files of one run. A file is written whole (SaveUserFile) unless its
// content is what this run last wrote there and the file is still there, so
// that saving often costs nothing when nothing changed. Remembers which files
// could not be written.
class TUserFiles {
public:
    TUserFileSave Save(const std::string& path, const StringList& lines, TErrorLog* log);

    // The files whose last write failed, each with the reason ("path: reason").
    StringList Failed() const;

private:
    std::map<std::string, std::size_t> written_; // path -> hash of the bytes written
    std::map<std::string, std::string> failed_;  // path -> reason
};

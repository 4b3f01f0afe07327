#pragma once

// File access for 8-bit text files authored on systems whose file names
// ignore letter case.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using StringList = std::vector<std::string>;

// The path to open for `path`: backslashes become slashes, and where a
// component does not exist with that exact case, the entry of its folder whose
// name matches without regard to case (as UTF-8) is taken. From the first
// component that matches nothing on, the path is kept as given.
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view path);      // a regular file, after ResolvePath
bool DirectoryExists(std::string_view path); // a folder, after ResolvePath

// The most a whole-file read takes from one kind of file: far above what real
// files of that kind reach, so that only a runaway or sparse file is refused.
struct TReadLimit {
    const char* Kind; // named in the line logged when a file is refused
    std::uint64_t Bytes;
};

namespace read_limits {
// The largest real ones: a book file of 12 MB (a commentary on the Psalms), a
// dictionary index of 130 KB, a picture of 64 KB, a SWORD configuration of
// 150 KB and a SWORD index of a few MB. Dictionary articles are read by their
// offsets, each within its own limit (TDict).
inline constexpr TReadLimit Picture{"page picture", 64ull << 20};
inline constexpr TReadLimit StyleSheet{"style sheet", 4ull << 20};
inline constexpr TReadLimit BookFile{"book file", 128ull << 20};
inline constexpr TReadLimit Page{"page", 128ull << 20};
inline constexpr TReadLimit Descriptor{"module descriptor", 4ull << 20};
inline constexpr TReadLimit SwordConf{"SWORD configuration", 4ull << 20};
inline constexpr TReadLimit Index{"index", 64ull << 20};
// Settings, lists, language files and whatever else has no limit of its own.
inline constexpr TReadLimit Other{"file", 256ull << 20};
} // namespace read_limits

// Whole file as bytes; false when it cannot be opened or read. Only a regular
// file is read (a device, a named pipe or a socket is not, and opening one never
// waits), and only up to the limit: a larger file is refused with a line to the
// file log (see SetFileLog).
bool ReadFileBytes(std::string_view path, std::string& bytes,
                   TReadLimit limit = read_limits::Other);

// An open regular file for reading ("rb"), opened as ReadFileBytes opens it;
// nullptr when the path names anything else or cannot be opened.
std::FILE* OpenRegularFile(std::string_view path);

// Where refused files are reported, one line each (without a line end);
// standard error when none is set. Returns the previous one.
using TFileLog = std::function<void(const std::string& line)>;
TFileLog SetFileLog(TFileLog log);

// Whether `name` is a path that stays below the folder it is taken in: relative,
// without "." or ".." components or a drive letter, in slashes or backslashes.
bool IsRelativeInside(std::string_view name);

// Whether `name` is a single entry of a folder: not empty, no slash or
// backslash, not "." or "..".
bool IsPlainName(std::string_view name);

// Whether `path`, with links and ".." followed as the file system has them, lies
// inside `folder` (or is that folder). Parts that do not exist yet count as
// written.
bool IsInsideFolder(std::string_view folder, std::string_view path);

// Calls f(begin, end) for each line of `text`, the line end left out. Lines end
// at CR LF, LF or CR; a last line without a line end counts, and a line end at
// the very end does not start another line.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
    const char* data = text.data();
    const size_t size = text.size();
    size_t start = 0;
    while (start < size) {
        const void* lf = std::memchr(data + start, '\n', size - start);
        size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
        if (const void* cr = std::memchr(data + start, '\r', end - start))
            end = static_cast<size_t>(static_cast<const char*>(cr) - data);
        f(start, end);
        start = end + 1;
        if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
            ++start;
    }
}

// The lines of `text` (see ForEachLine).
StringList SplitLines(std::string_view text);
void SplitLines(std::string_view text, StringList& lines);

// Reads a text file into lines; false when it cannot be opened or read
// (ReadFileBytes).
bool ReadLines(std::string_view path, StringList& lines, TReadLimit limit = read_limits::Other);

// Replaces the whole content of a file: the bytes go to a new file beside it,
// which then takes its name, so that a failed write (a full disk, say) leaves
// the old content as it was. A symbolic link keeps pointing where it did and its
// target gets the content; an existing file keeps its permission bits and owner.
// False on failure, with the reason in `error` when given.
bool WriteFileBytes(std::string_view path, std::string_view bytes, std::string* error = nullptr);

// Writes every line followed by CR LF, whole or not at all (WriteFileBytes).
// The lines joined, each ended with CR LF, as list files store them.
std::string LinesBytes(const StringList& lines);
bool WriteLines(std::string_view path, const StringList& lines, std::string* error = nullptr);

// The process that owns a temporary file WriteFileBytes makes beside its target
// (".<name>.tmp<pid>-<n>"); 0 when `name` is not one.
long TemporaryFileOwner(std::string_view name);

// Removes the temporary files of WriteFileBytes in `folder` whose process is
// gone (killed while it wrote). This process counts as gone: call it before the
// process writes into `folder`. A process id taken again by another running
// process keeps its files until a later call. Returns how many were removed.
int RemoveStaleTemporaryFiles(std::string_view folder);

// The folder part of a path including its trailing slash ("" when none).
std::string ExtractFilePath(std::string_view path);
// The last component of a path.
std::string ExtractFileName(std::string_view path);
// Adds a trailing slash when missing.
std::string WithTrailingSlash(std::string_view folder);

#pragma once

// File access for 8-bit text files authored on systems whose file names
// ignore letter case.

#include <cstring>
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

// Whole file as bytes; false when it cannot be opened or read.
bool ReadFileBytes(std::string_view path, std::string& bytes);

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

// Reads a text file into lines; false when it cannot be opened or read.
bool ReadLines(std::string_view path, StringList& lines);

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

/*
 * Reads, writes and checks files on a case-sensitive file system for callers that may spell paths
 * with backslashes or in another letter case. Reading and writing first pass the path through
 * ResolvePath(), which looks for the spelling on disk. Reading then goes through OpenRegular(),
 * which accepts regular files alone; writing fills a temporary file beside the target and renames
 * it over the target once complete. RemoveStaleTemporaryFiles() knows leftovers by the name
 * WriteFileBytes() gives them, so the two must change together. Failures come back as return
 * values, and some refusals also go to a log shared under a mutex.
 */
#include "text/files.h"

#include "text/utf8_case.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Slashed(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// The name in `folder` that equals `name` without regard to case (names are
// UTF-8, so "Синодальный" matches "синодальный"); the byte-wise first one when
// several do, so the choice is stable.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
    std::error_code ec;
    // An empty `folder` means the current one: ResolvePath() passes it for the first part of a
    // relative path.
    fs::directory_iterator it(folder.empty() ? "." : folder, ec);
    if (ec)
        return false;
    const std::string lowered = Utf8LowerCase(name);
    bool any = false;
    for (const auto& entry : it) {
        std::string candidate = entry.path().filename().string();
        if (Utf8LowerCase(candidate) == lowered && (!any || candidate < found)) {
            found = candidate;
            any = true;
        }
    }
    return any;
}

} // namespace

// Tries the path as given, then walks it part by part and replaces a part that is missing with a
// match in another letter case. With "data/books/" on disk, "Data\Books\new.txt" becomes
// "data/books/new.txt": the part without a match and what follows keep the caller's spelling, so
// the result also serves for creating a file. A result does not mean that the file exists.
std::string ResolvePath(std::string_view path) {
    std::string p = Slashed(path);
    std::error_code ec;
    if (p.empty() || fs::exists(p, ec))
        return p;

    std::string resolved;
    size_t pos = 0;
    if (p[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    // `<=` gives a path that ends in a slash one more, empty part, which ends the loop with the
    // slash kept.
    while (pos <= p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos)
            end = p.size();
        std::string part = p.substr(pos, end - pos);
        bool last = end == p.size();
        // Empty parts, "." and ".." are copied as they stand, without a search.
        if (!part.empty() && part != "." && part != "..") {
            std::string candidate = resolved + part;
            std::string match;
            if (!fs::exists(candidate, ec) && FindIgnoringCase(resolved, part, match))
                part = match;
            else if (!fs::exists(candidate, ec))
                return resolved + p.substr(pos); // the rest does not exist yet
        }
        resolved += part;
        if (!last)
            resolved += '/';
        pos = end + 1;
    }
    return resolved;
}

bool FileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(ResolvePath(path), ec);
}

bool DirectoryExists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(ResolvePath(path), ec);
}

namespace {

std::mutex& FileLogMutex() {
    static std::mutex mutex;
    return mutex;
}

// The caller must hold FileLogMutex() while it uses the reference.
TFileLog& FileLog() {
    static TFileLog log;
    return log;
}

void LogFileLine(const std::string& line) {
    // The log is copied under the lock and called after it is released, so a log function may
    // itself call SetFileLog() or cause another line without a deadlock. A thread that took its
    // copy earlier can still call the old log after a change.
    TFileLog log;
    {
        std::lock_guard<std::mutex> lock(FileLogMutex());
        log = FileLog();
    }
    if (log)
        log(line);
    else
        std::fprintf(stderr, "lectorix: %s\n", line.c_str());
}

// A descriptor of the regular file at `resolved` for reading, or -1. Opening
// does not wait (a named pipe without a writer would block), and the check is
// made on what was opened, so a file swapped in between cannot slip past.
int OpenRegular(const std::string& resolved, struct stat& info) {
    int fd;
    do
        fd = ::open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        // A folder, like a file that cannot be opened, gives -1 without a log line.
        if (!folder)
            LogFileLine(resolved + ": not read, it is not a regular file");
        return -1;
    }
    // Waiting was to be avoided for the opening alone; the reads that follow use the descriptor in
    // its normal, blocking mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

void LogOverLimit(const std::string& path, TReadLimit limit) {
    LogFileLine(path + ": not read, it is larger than " + std::to_string(limit.Bytes) +
                " bytes, the most a " + limit.Kind + " may have");
}

} // namespace

// Returns the previous log, so a caller can put it back later. An empty function sends the lines
// to stderr.
TFileLog SetFileLog(TFileLog log) {
    std::lock_guard<std::mutex> lock(FileLogMutex());
    std::swap(FileLog(), log);
    return log;
}

bool ReadFileBytes(std::string_view path, std::string& bytes, TReadLimit limit) {
    const std::string resolved = ResolvePath(path);
    struct stat info {};
    const int fd = OpenRegular(resolved, info);
    if (fd < 0) {
        bytes.clear();
        return false;
    }
    if (static_cast<std::uint64_t>(info.st_size) > limit.Bytes) {
        ::close(fd);
        bytes.clear();
        LogOverLimit(resolved, limit);
        return false;
    }
    // The bytes are read straight into the string, sized for the file and one
    // byte more to see its end; only what it did not hold before is cleared.
    // The size can change while the file is read (and files under /proc show
    // none): the limit holds for what is read, too.
    constexpr size_t kStep = 65536;
    const std::uint64_t most = limit.Bytes;
    // One byte above the limit is enough to prove that a file is too large. Taking the minimum
    // with SIZE_MAX - 1 first keeps the + 1 from overflowing when the limit is the largest value.
    const std::uint64_t cap = std::min<std::uint64_t>(most, SIZE_MAX - 1) + 1;
    auto room = [&](std::uint64_t wanted) {
        return static_cast<size_t>(std::min<std::uint64_t>(wanted, cap));
    };
    bytes.resize(room(info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) + 1 : kStep));
    bool ok = true;
    size_t got = 0;
    for (;;) {
        // A full buffer must grow before the next read, because a read of zero bytes would look
        // like the end of the file. With a limit of 10 the buffer stops at 11 bytes: a file of 10
        // leaves one byte free and ends normally, while an 11th byte fills it and is refused.
        if (got == bytes.size()) {
            if (got > most) {
                LogOverLimit(resolved, limit);
                ok = false;
                break;
            }
            bytes.resize(room(static_cast<std::uint64_t>(got) + std::max(got, kStep)));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
        bytes.shrink_to_fit();
        return false;
    }
    bytes.resize(got);
    return true;
}

std::FILE* OpenRegularFile(std::string_view path) {
    struct stat info {};
    const int fd = OpenRegular(ResolvePath(path), info);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and the caller closes both with fclose(); if
    // fdopen() fails, the descriptor is still ours to close.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

namespace {

// Calls f(component) for each component of a path in slashes or backslashes.
template <typename F>
void ForEachComponent(std::string_view path, F&& f) {
    // Empty components are reported too: "a//b/" gives "a", "", "b" and "".
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        f(path.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

// Judges the text alone and does not look at the disk, so symbolic links are not considered. Any
// ".." is refused, even in "a/../b", which would stay inside; so is a drive prefix such as "C:".
bool IsRelativeInside(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'))
        return false;
    bool inside = true;
    ForEachComponent(name, [&](std::string_view part) {
        if (part == "." || part == ".." || part.find('\0') != std::string_view::npos)
            inside = false;
    });
    return inside;
}

bool IsPlainName(std::string_view name) {
    // The length 3 is given because the set contains a NUL, at which a plain C string would end.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Compares the paths with symbolic links resolved as far as they exist, component by component, so
// "/a/bc" is not inside "/a/b" although the text begins alike. The folder counts as inside itself.
bool IsInsideFolder(std::string_view folder, std::string_view path) {
    if (folder.empty())
        return false;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(ResolvePath(folder), ec), ec);
    if (ec)
        return false;
    const fs::path target = fs::weakly_canonical(fs::absolute(ResolvePath(path), ec), ec);
    if (ec)
        return false;
    auto b = base.begin(), t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (b->empty() && std::next(b) == base.end())
            break; // the trailing slash of a folder
        if (t == target.end() || *t != *b)
            return false;
    }
    return true;
}

// `lines` is emptied first, so `text` must not point into its strings.
void SplitLines(std::string_view text, StringList& lines) {
    lines.clear();
    ForEachLine(text, [&](size_t begin, size_t end) {
        lines.emplace_back(text.substr(begin, end - begin));
    });
}

StringList SplitLines(std::string_view text) {
    StringList lines;
    SplitLines(text, lines);
    return lines;
}

bool ReadLines(std::string_view path, StringList& lines, TReadLimit limit) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, limit)) {
        lines.clear();
        return false;
    }
    SplitLines(bytes, lines);
    return true;
}

namespace {

// The file a write to `path` lands in: a symbolic link is followed, so that the
// link itself stays.
std::string WriteTarget(std::string_view path) {
    std::string target = ResolvePath(path);
    std::error_code ec;
    // The bound ends a circle of links. A relative link counts from the folder of the link: "a/l"
    // pointing to "../b" gives "a/../b".
    for (int depth = 0; depth < 40 && fs::is_symlink(target, ec); ++depth) {
        fs::path link = fs::read_symlink(target, ec);
        if (ec)
            break;
        target = (link.is_absolute() ? link : fs::path(target).parent_path() / link).string();
    }
    return target;
}

// 0 when every byte was written, else the error.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write that takes nothing without an error would repeat forever, so it is reported as
        // an input/output error.
        if (n == 0)
            return EIO;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

} // namespace

// The old file stays whole until the rename, so a failure before it leaves the old content in
// place. `error` is set on failure only.
bool WriteFileBytes(std::string_view path, std::string_view bytes, std::string* error) {
    const std::string target = WriteTarget(path);
    auto fail = [&](int code) {
        if (error)
            *error = std::strerror(code);
        return false;
    };

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);

    // A name of our own beside the target: the rename stays within its file system.
    static std::atomic<unsigned> counter{0};
    const size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The process number separates programs and the atomic counter separates threads, as in
        // ".a.ini.tmp4711-0". O_EXCL refuses a name that is already taken, and the loop then tries
        // the next number.
        temporary = folder + "." + name + ".tmp" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++);
        // A new file gets the usual permissions (the umask applies); an existing
        // one its old ones below.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);

    int code = 0;
    // Mode and owner are set before any content is written. Until then an existing file's
    // replacement is open to its owner alone (0600).
    if (exists) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            code = errno;
        else if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0)
            code = errno;
    }
    if (code == 0)
        code = WriteAll(fd, bytes);
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    // The descriptor is closed after a failure too, but the first error is the one kept.
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        return fail(code);
    }
    return true;
}

// Returns the process number in the name, or 0 if the name has another form: ".a.ini.tmp4711-3"
// gives 4711. The last ".tmp" counts, so the file's own name may contain one as well.
long TemporaryFileOwner(std::string_view name) {
    // "." name ".tmp" digits "-" digits, as WriteFileBytes names them.
    const size_t tmp = name.rfind(".tmp");
    if (name.size() < 2 || name[0] != '.' || tmp == std::string_view::npos || tmp < 2)
        return 0;
    const std::string_view rest = name.substr(tmp + 4);
    const size_t dash = rest.find('-');
    auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // At most nine digits are accepted, so std::stol() cannot overflow and the number fits a
    // 32-bit process number.
    if (dash == std::string_view::npos || dash > 9 || !digits(rest.substr(0, dash)) ||
        !digits(rest.substr(dash + 1)))
        return 0;
    return std::stol(std::string(rest.substr(0, dash)));
}

// A file with our own process number counts as left by an earlier process of that number. This
// must therefore run before this process writes to the folder, or a temporary file in use would be
// removed.
int RemoveStaleTemporaryFiles(std::string_view folder) {
    const std::string base = WithTrailingSlash(Slashed(folder));
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long owner = TemporaryFileOwner(name);
        // The test for 0 also keeps kill() from addressing a whole process group.
        // is_regular_file() follows links, so links need a test of their own.
        if (owner <= 0 || !it->is_regular_file(ec) || it->is_symlink(ec))
            continue;
        // A process of another user answers EPERM: it runs.
        const bool gone = owner == static_cast<long>(::getpid()) ||
                          (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH);
        if (gone && ::unlink((base + name).c_str()) == 0)
            ++removed;
    }
    return removed;
}

// The last line gets its line end too: "a" and "b" give six bytes, and an empty list gives none.
std::string LinesBytes(const StringList& lines) {
    size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

bool WriteLines(std::string_view path, const StringList& lines, std::string* error) {
    return WriteFileBytes(path, LinesBytes(lines), error);
}

// Keeps the separator, so this and ExtractFileName() together give the path back: "a/b.txt" splits
// into "a/" and "b.txt". A path without a separator has an empty folder.
std::string ExtractFilePath(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

// An empty folder becomes "/", the root, not the current folder. A backslash at the end counts as
// a slash and stays.
std::string WithTrailingSlash(std::string_view folder) {
    std::string f(folder);
    if (f.empty() || (f.back() != '/' && f.back() != '\\'))
        f += '/';
    return f;
}

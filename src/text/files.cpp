#include "text/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

std::string Slashed(std::string_view path) {
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// The name in `folder` that equals `name` without regard to case; the
// alphabetically first one when several do, so the choice is stable.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string& found) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? "." : folder, ec);
    if (ec)
        return false;
    bool any = false;
    for (const auto& entry : it) {
        std::string candidate = entry.path().filename().string();
        if (SameIgnoringAsciiCase(candidate, name) && (!any || candidate < found)) {
            found = candidate;
            any = true;
        }
    }
    return any;
}

} // namespace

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
    while (pos <= p.size()) {
        size_t end = p.find('/', pos);
        if (end == std::string::npos)
            end = p.size();
        std::string part = p.substr(pos, end - pos);
        bool last = end == p.size();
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

bool ReadFileBytes(std::string_view path, std::string& bytes) {
    bytes.clear();
    std::string resolved = ResolvePath(path);
    std::error_code ec;
    if (fs::is_directory(resolved, ec))
        return false;
    std::FILE* f = std::fopen(resolved.c_str(), "rb");
    if (!f)
        return false;
    bool ok = true;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0)
            bytes.reserve(static_cast<size_t>(size));
        std::rewind(f);
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    if (!ok)
        bytes.clear();
    return ok;
}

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

bool ReadLines(std::string_view path, StringList& lines) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        lines.clear();
        return false;
    }
    SplitLines(bytes, lines);
    return true;
}

bool WriteLines(std::string_view path, const StringList& lines) {
    std::string resolved = ResolvePath(path);
    std::FILE* f = std::fopen(resolved.c_str(), "wb");
    if (!f)
        return false;
    bool ok = true;
    for (const auto& line : lines) {
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size() ||
            std::fwrite("\r\n", 1, 2, f) != 2) {
            ok = false;
            break;
        }
    }
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}

bool WriteLinesReplacing(std::string_view path, const StringList& lines) {
    const std::string target = ResolvePath(path);
    const std::string temporary = target + ".new";
    std::error_code ec;
    if (!WriteLines(temporary, lines)) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (!ec)
        return true;
    fs::remove(temporary, ec);
    return false;
}

std::string ExtractFilePath(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
    size_t p = path.find_last_of("/\\");
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string WithTrailingSlash(std::string_view folder) {
    std::string f(folder);
    if (f.empty() || (f.back() != '/' && f.back() != '\\'))
        f += '/';
    return f;
}

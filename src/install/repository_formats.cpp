/*
 * Reads the formats a SWORD repository is described in: its address, the source lists in SWORD's
 * configuration files and the catalogue archive. Listed addresses go through ParseRepositoryUrl
 * and are written back by RepositoryUrlText, which gives them one spelling by which duplicates are
 * found. ReadCatalogue unpacks the archive in memory with Unzip and then walks the tar blocks with
 * Field and Octal. Nothing here touches disk or network.
 */
#include "install/repository_formats.h"

#include "text/string_procs.h"
#include "text/utf8_case.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// Tar works in blocks of this size: a header fills one, and data are padded to whole ones.
constexpr size_t kBlock = 512;
// Far above any real catalogue (CrossWire's holds a few megabytes).
constexpr size_t kMaxCatalogue = 256u << 20;

// A field of a tar header: up to its first NUL.
std::string Field(std::string_view header, size_t at, size_t width) {
    // A field filled to its full width has no NUL; find then gives npos and the whole field is
    // taken.
    const std::string_view field = header.substr(at, width);
    return std::string(field.substr(0, field.find('\0')));
}

// An octal number of a tar header, blanks and NULs around it; false when none.
bool Octal(std::string_view header, size_t at, size_t width, std::uint64_t& value) {
    const std::string text = Trim(Field(header, at, width));
    // Eleven octal digits are 33 bits, so the value cannot overflow.
    if (text.empty() || text.size() > 11)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '7')
            return false;
        // "644" goes 6, 52, 420.
        value = value * 8 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

bool Unzip(std::string_view archive, std::string& out, std::string& problem) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and check its trailer.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        problem = "it cannot be unpacked";
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(archive.data()));
    stream.avail_in = static_cast<uInt>(archive.size());
    char buffer[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - stream.avail_out);
        // Checked after each piece, so a small archive that unpacks to a huge one is stopped at
        // most one buffer past the limit. Z_MEM_ERROR serves as the mark for the message below.
        if (out.size() > kMaxCatalogue) {
            status = Z_MEM_ERROR;
            break;
        }
        // zlib reports Z_BUF_ERROR when it can get no further; with the input used up before the
        // stream's end, the archive is cut short.
        if (status == Z_BUF_ERROR && stream.avail_in == 0)
            break;
    }
    inflateEnd(&stream);
    if (status == Z_STREAM_END)
        return true;
    problem = status == Z_BUF_ERROR   ? "it is cut short"
              : status == Z_MEM_ERROR ? "it unpacks to more than any catalogue holds"
                                      : "it is not a gzip archive or is damaged";
    return false;
}

} // namespace

bool ParseRepositoryUrl(std::string_view url, TRepositoryUrl& parsed, std::string& problem) {
    const std::string text = Trim(std::string(url));
    const size_t colon = text.find("://");
    const std::string scheme =
        colon == std::string::npos ? "" : Utf8LowerCase(text.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "ftp" && scheme != "sftp") {
        problem = "a repository address starts with http://, https://, ftp:// or sftp://";
        return false;
    }
    std::string rest = text.substr(colon + 3);
    const size_t slash = rest.find('/');
    parsed.Type = scheme == "https"  ? "HTTPS"
                  : scheme == "http" ? "HTTP"
                  : scheme == "ftp"  ? "FTP"
                                     : "SFTP";
    parsed.Host = rest.substr(0, slash);
    parsed.Directory = slash == std::string::npos ? "" : rest.substr(slash);
    // Dropped so that an address typed with or without a final slash is the same repository; "/"
    // alone becomes "".
    while (!parsed.Directory.empty() && parsed.Directory.back() == '/')
        parsed.Directory.pop_back();
    // The cast keeps bytes above 127 from counting as negative and so as blanks. "|" separates the
    // fields of SWORD's source lists.
    const auto bad = [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == '|' || c == '?' || c == '#' ||
               c == '\\';
    };
    if (parsed.Host.empty() || std::any_of(parsed.Host.begin(), parsed.Host.end(), bad) ||
        std::any_of(parsed.Directory.begin(), parsed.Directory.end(), bad)) {
        problem = "the address " + text + " names no host or holds blanks or |, ?, #, \\";
        return false;
    }
    return true;
}

std::string RepositoryUrlText(const TRepositoryUrl& url) {
    return Utf8LowerCase(url.Type) + "://" + url.Host + url.Directory;
}

std::vector<TRepository> ParseRepositoryList(std::string_view text) {
    std::vector<TRepository> list;
    std::string section;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line = Trim(std::string(text.substr(at, end - at)));
        at = end + 1;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // A line under [Repos] has a key of its own before the source: "1=FTPSource=A|host|/raw"
        // is cut to "FTPSource=A|host|/raw" and then read like one under [Sources].
        if (section == "Repos") {
            const size_t equals = line.find('=');
            line = equals == std::string::npos ? "" : line.substr(equals + 1);
        } else if (section != "Sources") {
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = Trim(line.substr(0, equals));
        static const std::pair<const char*, const char*> kinds[] = {{"FTPSource", "ftp"},
                                                                    {"HTTPSource", "http"},
                                                                    {"HTTPSSource", "https"},
                                                                    {"SFTPSource", "sftp"}};
        const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                       [&](const auto& k) { return key == k.first; });
        if (kind == std::end(kinds))
            continue;
        // Caption|host|directory|user|password|id
        std::vector<std::string> parts;
        std::string value = line.substr(equals + 1);
        for (size_t from = 0;;) {
            const size_t bar = value.find('|', from);
            // Empty parts are kept, so that each field stays at its place; at the last one the
            // count is large enough to reach the end.
            parts.push_back(Trim(value.substr(from, bar - from)));
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        if (parts.size() < 3)
            continue;
        std::string directory = parts[2];
        if (!directory.empty() && directory.front() != '/')
            directory.insert(0, "/");
        TRepositoryUrl url;
        std::string problem;
        // A line whose address is not accepted is passed over, and the rest of the list still
        // counts.
        if (!ParseRepositoryUrl(std::string(kind->second) + "://" + parts[1] + directory, url,
                                problem))
            continue;
        // Without a caption the host serves as the name.
        TRepository repository{parts[0].empty() ? parts[1] : parts[0], RepositoryUrlText(url)};
        if (std::none_of(list.begin(), list.end(),
                         [&](const TRepository& r) { return r.Url == repository.Url; }))
            list.push_back(std::move(repository));
    }
    return list;
}

TRepository CrossWireRepository() {
    return {"CrossWire", "ftp://ftp.crosswire.org/pub/sword/raw"};
}

// Fills entries only when the whole archive was read; on an error they stay empty and the reason
// is returned.
std::string ReadCatalogue(std::string_view archive, std::vector<TCatalogueEntry>& entries) {
    entries.clear();
    std::string tar, problem;
    if (!Unzip(archive, tar, problem))
        return problem;
    std::vector<TCatalogueEntry> found;
    std::string longName;
    size_t at = 0;
    while (true) {
        if (at + kBlock > tar.size()) {
            if (at != tar.size())
                return "its last entry is cut short";
            break; // no end-of-archive blocks, as some packers write it
        }
        const std::string_view header(tar.data() + at, kBlock);
        if (header.find_first_not_of('\0') == std::string_view::npos)
            break; // the end-of-archive blocks
        std::uint64_t size = 0, sum = 0;
        if (!Octal(header, 124, 12, size) || !Octal(header, 148, 8, sum))
            return "it is not a tar archive or is damaged";
        // The checksum is the sum of the header's bytes, its own eight counted as blanks.
        std::uint64_t computed = 0;
        for (size_t i = 0; i < kBlock; ++i)
            computed += i >= 148 && i < 156 ? ' ' : static_cast<unsigned char>(header[i]);
        if (computed != sum)
            return "it is not a tar archive or is damaged";
        const size_t data = at + kBlock;
        // Compared with what is left instead of adding size to data, which could overflow; the
        // check above ensures that a whole header was there.
        if (size > tar.size() - data)
            return "its last entry is cut short";
        const char type = header[156];
        std::string name = Field(header, 0, 100);
        // The ustar form splits a long path and keeps its front part in a second field.
        if (header.substr(257, 5) == "ustar" && !Field(header, 345, 155).empty())
            name = Field(header, 345, 155) + "/" + name;
        // A long name applies to the one entry after it, so it is used once and cleared.
        if (!longName.empty()) {
            name = longName;
            longName.clear();
        }
        // The data of an 'L' entry are the name of the next entry, for names too long for the
        // header.
        if (type == 'L') {
            longName = std::string(tar.data() + data, size);
            longName = longName.substr(0, longName.find('\0'));
        } else if (type == '0' || type == '\0') {
            while (name.rfind("./", 0) == 0)
                name.erase(0, 2);
            // "mods.d/" and ".conf" make 12 characters, so a longer name has at least one between
            // them. No slash may follow the first, which keeps out subfolders.
            const bool conf = name.rfind("mods.d/", 0) == 0 && name.size() > 12 &&
                              name.compare(name.size() - 5, 5, ".conf") == 0 &&
                              name.find('/', 7) == std::string::npos;
            if (conf)
                found.push_back({name, std::string(tar.data() + data, size)});
        }
        // Rounds the data up to whole blocks: 513 bytes take 1024, 0 bytes take none.
        at = data + (size + kBlock - 1) / kBlock * kBlock;
        if (at > tar.size())
            return "its last entry is cut short";
    }
    entries = std::move(found);
    return {};
}

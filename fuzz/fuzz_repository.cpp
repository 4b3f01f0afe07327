// What a remote SWORD repository hands out: its catalogue (a gzip'd tar of
// configurations), the lists of repositories and their addresses. The input is
// read as the archive itself, and packed with gzip first so that the tar
// reading is reached; a catalogue gives only configurations right inside
// mods.d/, whatever names the archive holds. Every address taken reads back
// the same.

#include "fuzz_support.h"
#include "install/repository_formats.h"

#include <zlib.h>

#include <cstdlib>

namespace {

std::string Gzip(std::string_view bytes) {
    std::string out(compressBound(static_cast<uLong>(bytes.size())) + 64, '\0');
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void CheckCatalogue(std::string_view archive) {
    std::vector<TCatalogueEntry> entries;
    const std::string problem = ReadCatalogue(archive, entries);
    if (!problem.empty() && !entries.empty())
        std::abort();
    for (const TCatalogueEntry& entry : entries) {
        const std::string& name = entry.Name;
        if (name.rfind("mods.d/", 0) != 0 || name.find('/', 7) != std::string::npos ||
            name.size() < 13 || name.compare(name.size() - 5, 5, ".conf") != 0 ||
            name.find('\0') != std::string::npos || entry.Text.size() > archive.size() * 1100 + 512)
            std::abort();
    }
}

void CheckAddress(std::string_view text) {
    TRepositoryUrl url, again;
    std::string problem;
    if (!ParseRepositoryUrl(text, url, problem)) {
        if (problem.empty())
            std::abort();
        return;
    }
    const std::string shown = RepositoryUrlText(url);
    if (url.Host.empty() || !ParseRepositoryUrl(shown, again, problem) ||
        RepositoryUrlText(again) != shown || again.Type != url.Type || again.Host != url.Host ||
        again.Directory != url.Directory)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckCatalogue(text);
    CheckCatalogue(Gzip(text));
    CheckAddress(text.substr(0, text.find('\n')));
    for (const TRepository& repository : ParseRepositoryList(text)) {
        if (repository.Caption.empty())
            std::abort();
        CheckAddress(repository.Url);
    }
    return 0;
}

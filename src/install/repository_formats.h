#pragma once

// What a remote SWORD repository hands out, read without SWORD: the address
// of a repository as SWORD's source lists give it, the lists of repositories
// (InstallMgr.conf, the master repository list), and the catalogue of a
// repository (mods.d.tar.gz: the module configurations in a gzip'd tar).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A repository's root: "http://host[:port]/path", "https://...", "ftp://...",
// "sftp://...".
struct TRepositoryUrl {
    std::string Type;      // SWORD's source type: "HTTP", "HTTPS", "FTP", "SFTP"
    std::string Host;      // with its port when it has one
    std::string Directory; // from the root, "/pub/sword/raw"; "" for the root itself
};

// False, with the reason, when `url` is no repository address.
bool ParseRepositoryUrl(std::string_view url, TRepositoryUrl& parsed, std::string& problem);
// The address again: "http://host/path".
std::string RepositoryUrlText(const TRepositoryUrl& url);

struct TRepository {
    std::string Caption; // "CrossWire"
    std::string Url;
};

// The remote sources of an InstallMgr.conf ("[Sources]" with
// "FTPSource=Caption|host|/dir|..." and HTTPSource, HTTPSSource, SFTPSource
// lines) or of a master repository list ("[Repos]" with "ID=FTPSource=..."
// lines), in file order, each address once.
std::vector<TRepository> ParseRepositoryList(std::string_view text);

// The repository SWORD's own installer is set up with when it has no list.
TRepository CrossWireRepository();

struct TCatalogueEntry {
    std::string Name; // the path in the archive, "mods.d/kjv.conf"
    std::string Text;
};

// The configurations of a catalogue (mods.d.tar.gz), the ".conf" files below
// "mods.d/". Returns "" or why the archive cannot be read whole (cut short,
// damaged, not a gzip'd tar); nothing is taken from an archive that cannot.
std::string ReadCatalogue(std::string_view archive, std::vector<TCatalogueEntry>& entries);

// Modules from a remote SWORD repository: the repository is a folder in the
// layout of a real one (mods.d.tar.gz at its root, the module data beside it)
// served on 127.0.0.1 by a server the test starts; its catalogue is listed,
// its modules installed and updated, and a download that breaks off, a
// damaged catalogue or a server that cannot be reached installs nothing.
// And the readers of what repositories hand out.

#include "install/install_cli.h"
#include "install/remote_repository.h"
#include "install/repository_formats.h"
#include "module/bible.h"
#include "reference/dict.h"
#include "test_support.h"
#include "text/files.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <optional>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Both the converter script and the Python test server are run from the source tree, so the build
// must define LECTORIX_SOURCE_DIR as a string literal.
const std::string kSource = LECTORIX_SOURCE_DIR;

TInstallOptions Options() {
    TInstallOptions options;
    options.Converter = kSource + "/src/install/sword_import.py";
    return options;
}

// A repository of a Bible (Tiny, version 1.2) and a lexicon (TinyLex, no
// version) under `root`, its catalogue packed as repositories pack it.
void MakeRepository(const std::string& root) {
    MakeSwordModule(root, "Tiny");
    MakeSwordModule(root, "TinyLex lexicon");
    // Appended, so the conf that MakeSwordModule wrote stays as it is. The update test later looks
    // for this exact text to raise the version; TinyLex gets no such line.
    std::ofstream(root + "mods.d/tiny.conf", std::ios::app) << "Version=1.2\n";
}

// -C makes the names in the archive start with mods.d/, the prefix the catalogue reader looks for.
// The command goes through the shell unquoted, so `root` must end in a slash and hold no blanks. A
// failed ASSERT leaves only this helper; the calling test runs on.
void PackCatalogue(const std::string& root) {
    const std::string command = "tar -C " + root + " -czf " + root + "mods.d.tar.gz mods.d";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The test server over `folder`, ended with the object.
class TServer {
public:
    // Starts the server as a child process and returns once it has printed its first line, which
    // is taken as the port. A non-empty `cut` is handed on as --cut, the path whose download is to
    // break off. If the pipes cannot be made, the object stays without a child and with an empty
    // address.
    explicit TServer(const std::string& folder, const std::string& cut = {}) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            // The child reads its stdin from `in` and writes its stdout to `out`. It must close
            // its own copy of in[1]: while that stayed open, it would never see the end of its
            // input when the parent closes the other copy.
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            const std::string script = kSource + "/tests/support/repository_server.py";
            if (cut.empty())
                execl("/usr/bin/python3", "python3", script.c_str(), folder.c_str(), nullptr);
            else
                execl("/usr/bin/python3", "python3", script.c_str(), folder.c_str(), "--cut",
                      cut.c_str(), nullptr);
            // Reached only if execl failed. _exit skips the exit handlers and stream buffers
            // copied from the test process, which a plain exit would run and flush a second time.
            _exit(127);
        }
        // With the parent's copy of out[1] closed, the read below ends at end of file if the child
        // dies before printing a line; otherwise it would wait forever.
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        url_ = "http://127.0.0.1:" + line;
    }
    ~TServer() {
        // Closing the pipe is the one sign the server gets that it should end, so it has to come
        // before waitpid. The other way round, the test would hang.
        if (input_ >= 0)
            close(input_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    const std::string& Url() const { return url_; }

private:
    // -1 stands for "not there" in both fields, so the destructor closes and waits only for what
    // was really made.
    pid_t pid_ = -1;
    int input_ = -1;
    std::string url_;
};

// An address where nothing listens: a port the system gave out and took back.
std::string UnreachableUrl() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to pick a free one at bind, and getsockname then reads back
    // which it was. The socket never listens.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/sword";
}

// The installer's lock in a folder of the test's own: other installers may
// run on the machine meanwhile.
class RemoteRepository : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied, because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            saved_ = old;
        setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
    }
    void TearDown() override {
        // A variable that was not set is removed again, not left as an empty string; the optional
        // keeps these two cases apart.
        if (saved_)
            setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

private:
    TempDir runtime_;
    std::optional<std::string> saved_;
};

// In these tests Status is 0 for success, 1 for a run that failed and 2 for wrong usage.
struct TRun {
    int Status;
    std::string Out, Err;
};

// Runs the installer inside the test process, so the XDG_RUNTIME_DIR set by the fixture applies to
// it and its output can be compared as strings.
TRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunInstallCli(args, Options(), out, err);
    return {status, out.str(), err.str()};
}

// Sorted because a directory iterator promises no order; capitals come first, so "Strongs" stands
// before "tiny". The iterator throws on a missing folder, so callers that cannot be sure of it
// check that it exists.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Gzip(const std::string& bytes) {
    // compressBound allows for zlib's own wrapper; the extra 64 bytes leave room for the longer
    // gzip header and trailer. The output therefore fits and a single deflate call with Z_FINISH
    // is enough.
    std::string out(compressBound(bytes.size()) + 64, '\0');
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A tar entry (a ustar header and the data in blocks).
std::string TarEntry(const std::string& name, const std::string& data, char type = '0') {
    std::string header(512, '\0');
    name.copy(header.data(), std::min<size_t>(name.size(), 100));
    std::snprintf(header.data() + 100, 8, "%07o", 0644);
    // Tar keeps numbers as octal text: 19 bytes of data become "00000000023".
    std::snprintf(header.data() + 124, 12, "%011o", static_cast<unsigned>(data.size()));
    header[156] = type;
    std::string("ustar").copy(header.data() + 257, 5);
    // The checksum counts its own field as eight spaces, so the field is blanked before summing
    // and every other field must be filled in by then.
    std::fill(header.begin() + 148, header.begin() + 156, ' ');
    unsigned sum = 0;
    // Read as unsigned char, since a plain char may be signed and bytes above 127 would then lower
    // the sum.
    for (unsigned char c : header)
        sum += c;
    std::snprintf(header.data() + 148, 8, "%06o", sum);
    std::string padded = data;
    // Rounds up to whole blocks of 512: 19 bytes give 512, while empty data, as for a folder,
    // gives 0 and adds no block.
    padded.resize((data.size() + 511) / 512 * 512, '\0');
    return header + padded;
}

} // namespace

// The steps build on each other and cannot be reordered: the refused second install and the idle
// update need the first install, and the real update needs the versions it recorded.
TEST_F(RemoteRepository, ListsInstallsAndUpdatesFromTheCommandLine) {
    TempDir dir;
    const std::string repo = dir.Path() + "repo/", to = dir.Path() + "modules/";
    MakeRepository(repo);
    PackCatalogue(repo);
    // The module data as repositories have it, and no folder listing of mods.d:
    // the catalogue is read from the archive.
    fs::rename(repo + "mods.d", dir.Path() + "confs");
    TServer server(repo);

    TRun list = Cli({"--repository", server.Url(), "--list"});
    EXPECT_EQ(list.Status, 0) << list.Err;
    // TinyLex has no Version line in its conf and is listed as 1.0.
    EXPECT_EQ(list.Out, "Tiny\tBible\ten\tyes\t1.2\n"
                        "TinyLex\tlexicon\ten\tyes\t1.0\n");

    // "tiny" is asked for in lower case on purpose: names match whatever their case, and the
    // output shows the catalogue's spelling.
    TRun install = Cli({"--repository", server.Url(), "--batch", "tiny", "TinyLex", "--to", to});
    ASSERT_EQ(install.Status, 0) << install.Err;
    // The Hebrew lexicon goes where the Strong's pane reads it.
    EXPECT_EQ(install.Out, "Tiny: installed in " + to + "tiny (version 1.2)\n" +
                               "TinyLex: installed in " + to + "Strongs/hebrew (version 1.0)\n");
    TBible bible;
    bible.LoadIniFile(to + "tiny/lectorix.ini");
    EXPECT_FALSE(bible.Utf8Text);
    TDict lexicon;
    EXPECT_TRUE(lexicon.LoadDictionary(to + "Strongs/hebrew.idx", to + "Strongs/hebrew.htm"));
    // The whole folder is compared, so a working folder or partial download left behind would fail
    // the test too.
    EXPECT_EQ(Entries(to), (std::vector<std::string>{"Strongs", kInstalledListName,
                                                     kRemoteListName, "tiny"}));
    TRun again = Cli({"--repository", server.Url(), "--batch", "Tiny", "--to", to});
    EXPECT_EQ(again.Status, 1);
    EXPECT_NE(again.Err.find("already installed"), std::string::npos) << again.Err;

    TRun nothing = Cli({"--repository", server.Url(), "--update", "--to", to});
    EXPECT_EQ(nothing.Status, 0) << nothing.Err;
    EXPECT_EQ(nothing.Out, "nothing to update in " + to + "\n");

    // A newer version: 1.10 is later than 1.2 (numbers, not letters).
    fs::rename(dir.Path() + "confs", repo + "mods.d");
    std::string conf;
    ASSERT_TRUE(ReadFileBytes(repo + "mods.d/tiny.conf", conf));
    // 11 is the length of "Version=1.2". Were that text not in the conf, find would return npos
    // and replace would throw.
    conf.replace(conf.find("Version=1.2"), 11, "Version=1.10");
    ASSERT_TRUE(WriteFileBytes(repo + "mods.d/tiny.conf", conf));
    // The server keeps running and hands out the new archive under the same address, which ties
    // the update to the repository recorded at install.
    PackCatalogue(repo);
    // A stray file that must be gone afterwards: an update replaces the module's folder and does
    // not write over it.
    std::ofstream(to + "tiny/left-by-the-old-version") << "x";
    // Asked for in UTF-8 this time.
    TRun update = Cli({"--repository", server.Url(), "--update", "--utf8", "--to", to});
    ASSERT_EQ(update.Status, 0) << update.Err;
    EXPECT_EQ(update.Out, "Tiny: updated in " + to + "tiny (version 1.10)\n");
    EXPECT_FALSE(fs::exists(to + "tiny/left-by-the-old-version"));
    TBible updated;
    updated.LoadIniFile(to + "tiny/lectorix.ini");
    EXPECT_TRUE(updated.Utf8Text);
    EXPECT_EQ(Entries(to), (std::vector<std::string>{"Strongs", kInstalledListName,
                                                     kRemoteListName, "tiny"}));
    const std::vector<TInstalledModule> installed = TModuleFolder(to).Installed();
    ASSERT_EQ(installed.size(), 2u);
    std::vector<std::string> versions;
    for (const TRemoteRecord& r : RemoteRecords(to))
        versions.push_back(r.Name + " " + r.Version + " " + r.Repository);
    // Sorted so that the test does not depend on the order of the records. TinyLex must still be
    // there, untouched by the update of Tiny.
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions, (std::vector<std::string>{"Tiny 1.10 " + server.Url(),
                                                  "TinyLex 1.0 " + server.Url()}));
    // The update recorded 1.10, so the same catalogue now offers nothing newer.
    EXPECT_EQ(Cli({"--repository", server.Url(), "--update", "--to", to}).Out,
              "nothing to update in " + to + "\n");
}

// All the failing installs aim at the same target folder, so the checks that it is missing or
// empty cover every attempt made before them.
TEST_F(RemoteRepository, WhatFailsInstallsNothingAndSaysWhy) {
    TempDir dir;
    const std::string repo = dir.Path() + "repo/", to = dir.Path() + "modules/";
    MakeRepository(repo);
    PackCatalogue(repo);

    // The connection breaks off in the middle of a data file.
    {
        TServer server(repo, "/tiny/ot");
        TRun run = Cli({"--repository", server.Url(), "--batch", "Tiny", "--to", to});
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find("Tiny: the download from " + server.Url() + " failed"),
                  std::string::npos)
            << run.Err;
        // The message ends with the address of the failing file in brackets, hence the closing one
        // in the text searched for.
        EXPECT_NE(run.Err.find("/tiny/ot)"), std::string::npos) << run.Err;
    }
    // Cancelled as its first file comes.
    {
        TServer server(repo);
        // The class is used directly here, as the command line offers no way to cancel in the
        // middle of a run.
        TRemoteRepository repository(server.Url());
        ASSERT_EQ(repository.Refresh(), "");
        TRemoteEvents events;
        // Called from within Install, so Cancel arrives while the work is under way. rfind with
        // position 0 tests for a prefix only.
        events.Status = [&](const std::string& what) {
            if (what.rfind("Downloading", 0) == 0)
                repository.Cancel();
        };
        const std::vector<TInstallOutcome> outcomes =
            repository.Install({"Tiny"}, to, Options(), events);
        // A cancelled module still gets its outcome, so the caller can say what became of each
        // name.
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_FALSE(outcomes[0].Done);
        EXPECT_EQ(outcomes[0].Message, "cancelled");
    }
    // The exists check comes first because Entries throws on a missing folder.
    EXPECT_TRUE(!fs::exists(to) || Entries(to).empty());

    // A catalogue cut short on the server, and one that is no archive.
    std::string archive;
    // The intact archive is kept in memory, since each round of the loop overwrites the file on
    // disk.
    ASSERT_TRUE(ReadFileBytes(repo + "mods.d.tar.gz", archive));
    for (const std::string& bytes :
         {archive.substr(0, archive.size() / 2), std::string("<html>")}) {
        ASSERT_TRUE(WriteFileBytes(repo + "mods.d.tar.gz", bytes));
        TServer server(repo);
        TRun run = Cli({"--repository", server.Url(), "--list"});
        EXPECT_EQ(run.Status, 1);
        // No part of a half-read catalogue may be listed.
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(
            run.Err.find("the catalogue mods.d.tar.gz of " + server.Url() + " cannot be read: "),
            std::string::npos)
            << run.Err;
    }

    const std::string nowhere = UnreachableUrl();
    TRun run = Cli({"--repository", nowhere, "--batch", "Tiny", "--to", to});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("cannot read the catalogue of " + nowhere + ": "), std::string::npos)
        << run.Err;
    EXPECT_TRUE(!fs::exists(to) || Entries(to).empty());
}

TEST_F(RemoteRepository, CommandLineUsage) {
    // Each row is a combination the command line must refuse with status 2, such as --list with a
    // module name or --utf8 where nothing is installed. A new row needs at least three words,
    // because args[2] labels a failure.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--repository", "http://h/x", "--list", "Tiny"},
             {"--repository", "http://h/x", "--batch", "--to", "/tmp/x"},
             {"--repository", "http://h/x", "--batch", "--library", "--to", "/tmp/x"},
             {"--repository", "http://h/x", "--remove", "Tiny", "--to", "/tmp/x"},
             {"--repository", "http://h/x", "--update"},
             {"--update", "--to", "/tmp/x"},
             {"--repository", "http://h/x", "--list", "--sword", "/tmp"},
             {"--repository", "http://h/x", "--list", "--utf8"},
             {"--batch", "--library", "--utf8", "--to", "/tmp/x"},
             {"--installed", "--utf8", "--to", "/tmp/x"},
         })
        EXPECT_EQ(Cli(args).Status, 2) << args[2];
    // The options are in order here and only the address is refused, so the status is 1, not 2.
    TRun bad = Cli({"--repository", "gopher://h/x", "--list"});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Err.find("http://"), std::string::npos) << bad.Err;
}

TEST(RepositoryFormats, Addresses) {
    // An accepted address is normalised: blanks around it and the trailing slash go, the type is
    // upper case, the port stays with the host, and a missing directory is empty. Refused are
    // other schemes, a missing scheme or host, and blanks, "|" or "?" in the path; "|" also
    // separates the fields in repository lists.
    struct {
        std::string url;
        bool ok;
        std::string type, host, directory, text;
    } cases[] = {
        {"http://127.0.0.1:8080/sword/", true, "HTTP", "127.0.0.1:8080", "/sword",
         "http://127.0.0.1:8080/sword"},
        {" HTTPS://crosswire.org/ftpmirror/pub/sword/raw ", true, "HTTPS", "crosswire.org",
         "/ftpmirror/pub/sword/raw", "https://crosswire.org/ftpmirror/pub/sword/raw"},
        {"ftp://ftp.crosswire.org/pub/sword/raw", true, "FTP", "ftp.crosswire.org",
         "/pub/sword/raw", "ftp://ftp.crosswire.org/pub/sword/raw"},
        {"http://host", true, "HTTP", "host", "", "http://host"},
        {"file:///usr/share/sword", false, "", "", "", ""},
        {"crosswire.org/pub", false, "", "", "", ""},
        {"http:///pub", false, "", "", "", ""},
        {"http://host/a b", false, "", "", "", ""},
        {"http://host/a|b", false, "", "", "", ""},
        {"http://host/a?b", false, "", "", "", ""},
    };
    for (const auto& c : cases) {
        TRepositoryUrl url;
        std::string problem;
        ASSERT_EQ(ParseRepositoryUrl(c.url, url, problem), c.ok) << c.url;
        if (!c.ok) {
            EXPECT_FALSE(problem.empty());
            continue;
        }
        EXPECT_EQ(url.Type, c.type);
        EXPECT_EQ(url.Host, c.host);
        EXPECT_EQ(url.Directory, c.directory);
        EXPECT_EQ(RepositoryUrlText(url), c.text);
    }
}

TEST(RepositoryFormats, RepositoryLists) {
    // Three of these lines survive. Broken has no directory field, GopherSource is no known type,
    // Again equals CrossWire once its trailing slash is gone, and Elsewhere lies outside
    // [Sources]. The others show that extra fields and a carriage return do no harm and that
    // "sword" gains its leading slash.
    const std::string installMgr = "[General]\nPassiveFTP=true\n"
                                   "[Sources]\n"
                                   "FTPSource=CrossWire|ftp.crosswire.org|/pub/sword/raw\n"
                                   "HTTPSSource=eBible|ebible.org|/sword|||E1\r\n"
                                   "HTTPSource=Local|127.0.0.1:81|sword\n"
                                   "HTTPSource=Broken|no directory\n"
                                   "GopherSource=Old|host|/x\n"
                                   "FTPSource=Again|ftp.crosswire.org|/pub/sword/raw/\n"
                                   "[Other]\nHTTPSource=Elsewhere|h|/x\n";
    std::vector<std::string> shown;
    for (const TRepository& r : ParseRepositoryList(installMgr))
        shown.push_back(r.Caption + " " + r.Url);
    EXPECT_EQ(shown, (std::vector<std::string>{"CrossWire ftp://ftp.crosswire.org/pub/sword/raw",
                                               "eBible https://ebible.org/sword",
                                               "Local http://127.0.0.1:81/sword"}));
    // The master list puts an identifier and "=" before the same kind of source line.
    const std::string master = "[Repos]\n"
                               "2A3C-11=FTPSource=Bible.org|ftp.bible.org|/sword\n"
                               "9B1D-22=HTTPSSource=IBT|ibt.org.ru|/ftp/pub/modsword/raw\n";
    shown.clear();
    for (const TRepository& r : ParseRepositoryList(master))
        shown.push_back(r.Caption + " " + r.Url);
    EXPECT_EQ(shown, (std::vector<std::string>{"Bible.org ftp://ftp.bible.org/sword",
                                               "IBT https://ibt.org.ru/ftp/pub/modsword/raw"}));

    TempDir dir;
    EXPECT_EQ(StandardRepositories(dir.Path()).size(), 1u); // none here: CrossWire's
    EXPECT_EQ(StandardRepositories(dir.Path()).front().Url, CrossWireRepository().Url);
    dir.Write("InstallMgr.conf", installMgr);
    dir.Write("masterRepoList.conf", master);
    // Three from the first file and two from the second; the fallback adds no sixth.
    EXPECT_EQ(StandardRepositories(dir.Path()).size(), 5u);
}

TEST(RepositoryFormats, Catalogues) {
    const std::string kjv = "[KJV]\nModDrv=zText\n";
    // Only .conf files directly in mods.d count, with a leading "./" dropped. The folder itself,
    // the text file, the conf under modules/ and the path climbing out with ".." are passed over
    // without an error. The 1024 zero bytes are the two blocks that end a tar.
    const std::string tar = TarEntry("mods.d/", "", '5') + TarEntry("mods.d/kjv.conf", kjv) +
                            TarEntry("./mods.d/web.conf", "[WEB]\n") +
                            TarEntry("mods.d/notes.txt", "x") +
                            TarEntry("modules/x.conf", "[X]\n") +
                            TarEntry("mods.d/../../evil.conf", "[E]\n") + std::string(1024, '\0');
    std::vector<TCatalogueEntry> entries;
    ASSERT_EQ(ReadCatalogue(Gzip(tar), entries), "");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "mods.d/kjv.conf");
    EXPECT_EQ(entries[0].Text, kjv);
    EXPECT_EQ(entries[1].Name, "mods.d/web.conf");
    // Without the end blocks, as some packers write it.
    EXPECT_EQ(ReadCatalogue(Gzip(TarEntry("mods.d/kjv.conf", kjv)), entries), "");
    // One and not three: each call replaces what `entries` held.
    EXPECT_EQ(entries.size(), 1u);

    std::string badSum = TarEntry("mods.d/kjv.conf", kjv);
    // Changed after the checksum was written: "M" is 32 less than "m", so the sum no longer
    // agrees.
    badSum[0] = 'M';
    const std::string whole = Gzip(tar);
    // Cutting 9 bytes takes the 8-byte gzip trailer and the last byte of the compressed data. The
    // 18 bytes of plain text do not fill a tar header, while 512 times "x" does but has no valid
    // checksum. At 700 bytes the header and all 19 bytes of data are there, yet the block is
    // incomplete and still refused.
    struct {
        std::string archive, problem;
    } broken[] = {
        {whole.substr(0, whole.size() - 9), "it is cut short"},
        {"", "it is cut short"},
        {"not gzip at all", "it is not a gzip archive or is damaged"},
        {Gzip("plain text, no tar"), "its last entry is cut short"},
        {Gzip(std::string(512, 'x')), "it is not a tar archive or is damaged"},
        {Gzip(badSum), "it is not a tar archive or is damaged"},
        {Gzip(TarEntry("mods.d/kjv.conf", kjv).substr(0, 700)), "its last entry is cut short"},
    };
    for (const auto& b : broken) {
        // Filled beforehand to show that a failed read empties the list, leaving no old entries to
        // be taken for the catalogue.
        entries = {{"left", "over"}};
        EXPECT_EQ(ReadCatalogue(b.archive, entries), b.problem) << b.problem;
        EXPECT_TRUE(entries.empty());
    }
}

TEST(RemoteVersions, AsSwordComparesThem) {
    // Parts are compared as numbers, so 1.10 beats 1.2. Equal versions are not newer, a longer
    // version beats its own beginning (1.5.2 over 1.5), and an empty installed version is older
    // than 3.0.
    struct {
        const char *remote, *installed;
        bool newer;
    } cases[] = {{"1.10", "1.2", true},
                 {"2.0", "2.0", false},
                 {"1.0", "1.0.1", false},
                 {"3.0", "", true},
                 {"1.5.2", "1.5", true}};
    for (const auto& c : cases)
        EXPECT_EQ(NewerVersion(c.remote, c.installed), c.newer) << c.remote << " " << c.installed;
}

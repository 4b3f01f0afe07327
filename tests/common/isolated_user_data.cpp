// Every test process has user folders of its own, removed at its end: what the
// programs keep in the user's data, settings, cache and runtime folders
// ($XDG_DATA_HOME, $XDG_CONFIG_HOME, $XDG_CACHE_HOME, $XDG_RUNTIME_DIR: the
// installer's lock, the single-instance socket) never goes to the real ones,
// no run finds what an earlier one left there, and tests that run at the same
// time never meet in them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

class TIsolatedUserData {
public:
    TIsolatedUserData() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base = fs::temp_directory_path(ec);
        if (ec)
            base = "/tmp";
        std::string pattern = (base / "lectorix-gui-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder_ = pattern;
        ::setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder_ + "/cache").c_str(), 1);
        // The runtime folder must exist and be the user's alone.
        const std::string runtime = folder_ + "/runtime";
        if (::mkdir(runtime.c_str(), 0700) != 0) {
            std::perror("mkdir");
            std::abort();
        }
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~TIsolatedUserData() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    TIsolatedUserData(const TIsolatedUserData&) = delete;
    TIsolatedUserData& operator=(const TIsolatedUserData&) = delete;

private:
    std::string folder_;
};

const TIsolatedUserData isolated;

} // namespace

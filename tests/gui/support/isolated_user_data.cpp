// Every widget test process has a data folder of its own, removed at its end:
// what the program keeps in the user's data folder ($XDG_DATA_HOME) never goes
// to the real one, and no run finds what an earlier one left there.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

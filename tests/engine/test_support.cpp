/*
 * Builds on disk the inputs that engine tests read. A TempDir owns one folder for its lifetime,
 * and WriteDictionary stores its files there through TempDir::Write, so they go when the object
 * does. MakeSwordModule instead runs a Python script on a folder its caller names.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // folders of one program apart.
    fs::path p = fs::temp_directory_path() /
                 ("lectorix-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    path_ = p.string() + "/";
}

TempDir::~TempDir() {
    // With ec a failed removal is dropped; an exception leaving a destructor would end the
    // program.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
    fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

std::string CrLf(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (auto line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string WriteDictionary(const TempDir& dir, const std::string& base, const std::string& name,
                            const DictArticles& articles, std::string_view head) {
    std::string index = name + "\r\n";
    std::string htm(head);
    for (const auto& [word, article] : articles) {
        // The offset is the length of htm before the article goes in: after a 5-byte head,
        // articles of 2 and 1 bytes get 5 and 7.
        index += word + "\r\n" + std::to_string(htm.size()) + "\r\n";
        htm += article;
    }
    dir.Write(base + ".htm", htm);
    return dir.Write(base + ".idx", index);
}

void MakeSwordModule(const std::string& root, const std::string& arguments) {
    const std::string command = "/usr/bin/python3 " + std::string(LECTORIX_SOURCE_DIR) +
                                "/tests/support/make_sword_module.py " + root + " " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

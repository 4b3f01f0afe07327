/*
 * Turns one fuzzer input into what the targets work on: text parts, bounded numbers and files on
 * disk. The parts are views into the input, while files go through WriteWholeFile, usually below
 * the one scratch folder the process shares. Files of an earlier input therefore stay there until
 * a target overwrites or removes them. Failing to make the folder or write a file aborts at once.
 */
#include "fuzz_support.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

// The views are valid only as long as the caller's bytes. Each NUL starts another part: "a", NUL,
// "b", NUL gives "a", "b" and an empty part, and empty input gives one empty part.
FuzzParts::FuzzParts(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (true) {
        const std::size_t nul = all.find('\0', start);
        parts_.push_back(all.substr(start, nul == std::string_view::npos ? nul : nul - start));
        if (nul == std::string_view::npos)
            break;
        start = nul + 1;
    }
}

std::string_view FuzzParts::operator[](std::size_t i) const {
    return i < parts_.size() ? parts_[i] : std::string_view();
}

namespace {

struct Scratch {
    std::string path;
    Scratch() {
        namespace fs = std::filesystem;
        // On Linux /dev/shm is held in memory, which keeps the constant rewriting off the disk.
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "lectorix-fuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable buffer, and picks an unused name,
        // so parallel processes do not collide.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern + "/";
    }
    ~Scratch() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the stream is tested only afterwards; a full disk may not
    // show before.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::vector<int> NumbersIn(std::string_view text) {
    std::vector<int> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        // Control characters count as blanks too. The unsigned cast keeps bytes from 0x80 up from
        // comparing as negative and being skipped.
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
            ++i;
        std::size_t end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ')
            ++end;
        // Reached on trailing blanks, which must not add a 0.
        if (end == i)
            break;
        const std::string word(text.substr(i, end - i));
        char* stop = nullptr;
        // Leading digits are enough: "12abc" gives 12. strtoll itself stops at the limits of long
        // long, so the clamp below also holds for longer numbers.
        long long n = std::strtoll(word.c_str(), &stop, 10);
        if (stop == word.c_str())
            n = 0;
        numbers.push_back(static_cast<int>(n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : n));
        i = end;
    }
    return numbers;
}

const char* const kSmallBook =
    "Title\r\n<h4>1</h4>\r\n<p>1 In the beginning\r\n<p>2 and the earth\r\n"
    "<h4>2</h4>\r\n<p>1 Thus the heavens\r\n";

std::string WriteFuzzModule(const std::string& folder, std::string_view name,
                            std::string_view bookText, std::string_view descriptorLines,
                            int books) {
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "b.htm", bookText);
    std::string descriptor = "BibleName = " + std::string(name) +
                             "\r\nBibleShortName = " + std::string(name) +
                             "\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\n";
    descriptor += descriptorLines;
    // The leading line break ends an unfinished last descriptor line, so that BookQty starts on
    // its own.
    descriptor += "\r\nBookQty = " + std::to_string(books) + "\r\n";
    for (int book = 1; book <= books; ++book)
        descriptor += "PathName = b.htm\r\nFullName = Book" + std::to_string(book) +
                      "\r\nShortName = B" + std::to_string(book) + "\r\nChapterQty = 3\r\n";
    const std::string path = folder + "lectorix.ini";
    WriteWholeFile(path, descriptor);
    return path;
}

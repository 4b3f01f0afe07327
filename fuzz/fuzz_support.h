#pragma once

// Helpers of the fuzz targets: inputs cut into parts, a private scratch folder
// for the files the engine reads, and numbers read loosely from text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// The input cut at NUL bytes: a target that reads several texts (a book file
// and a query, an index and its articles) takes them in this order. Missing
// parts are empty.
class FuzzParts {
public:
    FuzzParts(const std::uint8_t* data, std::size_t size);
    std::string_view operator[](std::size_t i) const;
    std::size_t Count() const { return parts_.size(); }

private:
    std::vector<std::string_view> parts_;
};

// A folder of this process's own under the temporary folder, ending in '/',
// removed when the process ends.
const std::string& ScratchFolder();

// Writes `bytes` to `path`; aborts when that fails (the target cannot go on).
void WriteWholeFile(const std::string& path, std::string_view bytes);

// The whitespace-separated numbers of `text`, each held within the range of
// int ("99999999999" gives INT_MAX); words that are not numbers give 0.
std::vector<int> NumbersIn(std::string_view text);

// A book file of two short chapters, for inputs that leave it out.
extern const char* const kSmallBook;

// Writes a module to `folder` (made when missing) whose books 1 to `books` all
// read the book file `bookText`, with `descriptorLines` added to its
// descriptor, and returns the descriptor's path.
std::string WriteFuzzModule(const std::string& folder, std::string_view name,
                            std::string_view bookText, std::string_view descriptorLines, int books);

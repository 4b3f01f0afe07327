#include "reference/dict.h"

#include "text/codepage.h"
#include "text/convert.h"
#include "text/files.h"

#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::FILE* OpenForReading(const std::string& path) {
    return OpenRegularFile(path);
}

// Size of an open file, leaving the position where it is undefined; -1 on failure.
std::int64_t FileSize(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    return std::ftell(f);
}

// Reads up to `length` bytes from the current position; a short read gives fewer.
std::string ReadBytes(std::FILE* f, std::int64_t length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    return bytes;
}

void RemoveHeading(std::string& article, std::string_view word) {
    constexpr std::string_view open = "<h4>";
    constexpr std::string_view close = "</h4>";
    std::string_view text = article;
    if (text.starts_with(open) && text.substr(open.size()).starts_with(word) &&
        text.substr(open.size() + word.size()).starts_with(close))
        article.erase(0, open.size() + word.size() + close.size());
}

} // namespace

TDict::TDict() = default;

TDict::~TDict() {
    EndReading();
}

bool TDict::LoadDictionary(const std::string& indexFile, const std::string& articleFile) {
    if (!FileExists(indexFile) || !FileExists(articleFile))
        return false;
    // The open reader belongs to the previous article file and word list.
    EndReading();
    FIndexFile = indexFile;
    FArticleFile = articleFile;

    StringList lines;
    ReadLines(FIndexFile, lines, read_limits::Index);
    FName = lines.empty() ? std::string() : lines[0];
    FWords.clear();

    std::vector<Entry> words;
    const std::size_t count = lines.empty() ? 0 : (lines.size() - 1) / 2;
    words.reserve(count);
    for (std::size_t k = 1; k <= count; ++k)
        words.push_back(Entry{lines[2 * k - 1], StrToInt(lines[2 * k])});
    FWords = std::move(words);
    return !FWords.empty();
}

std::int64_t TDict::ArticleLength(std::size_t index, std::int64_t fileSize) const {
    const std::int64_t offset = FWords[index].offset;
    if (index + 1 < FWords.size())
        return std::int64_t{FWords[index + 1].offset} - offset;
    return fileSize - offset;
}

std::string TDict::GetArticle(std::string_view word) const {
    std::size_t index = 0;
    while (index < FWords.size() && !AnsiSameText(FWords[index].word, word))
        ++index;
    if (index == FWords.size())
        return {};

    FilePtr file(OpenForReading(FArticleFile));
    if (!file)
        return {};
    const std::int64_t length = ArticleLength(index, FileSize(file.get()));
    if (length > MaxArticleSize || length < 1)
        return {};
    if (std::fseek(file.get(), FWords[index].offset, SEEK_SET) != 0)
        return {};
    std::string article = ReadBytes(file.get(), length);
    if (article.empty())
        return {};
    RemoveHeading(article, word);
    return article;
}

bool TDict::BeginReading(std::int32_t entryIndex) {
    EndReading();
    if (entryIndex < 0 || static_cast<std::size_t>(entryIndex) >= FWords.size())
        return false;
    FReadIndex = entryIndex;
    FReadHandle = OpenForReading(FArticleFile);
    if (!FReadHandle)
        return false;
    FArticleFileSize = FileSize(FReadHandle);

    const auto index = static_cast<std::size_t>(entryIndex);
    if (ArticleLength(index, FArticleFileSize) > MaxArticleSize) {
        EndReading();
        return false;
    }
    const std::int32_t offset = FWords[index].offset;
    std::fseek(FReadHandle, offset, SEEK_SET);
    return std::ftell(FReadHandle) == offset;
}

bool TDict::ReadNextArticle(std::string& article) {
    if (!FReadHandle)
        return false;
    try {
        if (FReadIndex < 0 || static_cast<std::size_t>(FReadIndex) >= FWords.size())
            return false;
        const auto index = static_cast<std::size_t>(FReadIndex);
        const std::int64_t length = ArticleLength(index, FArticleFileSize);
        if (length > MaxArticleSize) {
            EndReading();
            return false;
        }
        std::string bytes = length < 1 ? std::string() : ReadBytes(FReadHandle, length);
        if (bytes.empty()) {
            EndReading();
            return false;
        }
        ++FReadIndex;
        RemoveHeading(bytes, FWords[index].word);
        article = std::move(bytes);
        return true;
    } catch (...) {
        EndReading();
        return false;
    }
}

void TDict::EndReading() {
    if (FReadHandle) {
        std::fclose(FReadHandle);
        FReadHandle = nullptr;
    }
    FReadIndex = 0;
}

std::string ArticleFileFor(std::string_view indexFile) {
    std::string path(indexFile.substr(0, indexFile.size() >= 3 ? indexFile.size() - 3 : 0));
    return path + "htm";
}

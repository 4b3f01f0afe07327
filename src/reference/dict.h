#pragma once

// One dictionary or lexicon: a word index (.idx) and a file of articles (.htm).
//
// The index is 8-bit text: the dictionary's name on the first line, then a
// word line and a line with the byte offset of its article, for every entry.
// An article runs from its offset to the next entry's offset (the last one to
// the end of the article file).

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class TDict {
public:
    struct Entry {
        std::string word;
        std::int32_t offset;
    };

    // Articles longer than this are never read; they count as empty.
    static constexpr std::int32_t MaxArticleSize = 65536;

    TDict();
    ~TDict();
    TDict(const TDict&) = delete;
    TDict& operator=(const TDict&) = delete;

    // Reads the word index. False, with nothing changed, when either file is
    // missing; false also when the index holds no entries. A malformed offset
    // throws EConvertError.
    bool LoadDictionary(const std::string& indexFile, const std::string& articleFile);

    // The article of the first entry whose word equals `word` without regard
    // to case; "" when there is none or it cannot be read. A leading
    // "<h4>word</h4>" (with `word` exactly as given) is removed.
    std::string GetArticle(std::string_view word) const;

    const std::string& Name() const { return FName; }

    // Sequential reading of the articles from entry `entryIndex` on, keeping
    // the article file open between calls. ReadNextArticle closes the reader
    // when it meets an article it cannot read.
    bool BeginReading(std::int32_t entryIndex);
    bool ReadNextArticle(std::string& article);
    void EndReading();

    const std::vector<Entry>& Words() const { return FWords; }
    const std::string& IndexFile() const { return FIndexFile; }
    const std::string& ArticleFile() const { return FArticleFile; }

private:
    // Byte length of entry `index`'s article in an article file of `fileSize` bytes.
    std::int64_t ArticleLength(std::size_t index, std::int64_t fileSize) const;

    std::string FIndexFile;
    std::string FArticleFile;
    std::vector<Entry> FWords;
    std::string FName;
    std::FILE* FReadHandle = nullptr;
    std::int32_t FReadIndex = 0;
    std::int64_t FArticleFileSize = 0;
};

// "hebrew.idx" -> "hebrew.htm": the index path with its last three characters
// replaced by "htm".
std::string ArticleFileFor(std::string_view indexFile);

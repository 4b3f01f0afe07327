#pragma once

// One dictionary or lexicon: a word index (.idx) and a file of articles (.htm).
//
// The index is 8-bit text: the dictionary's name on the first line, then a
// word line and a line with the byte offset of its article, for every entry.
// An article runs from its offset to the next entry's offset (the last one to
// the end of the article file).
//
// Articles are in the system code page unless the article file declares its
// own in front of the first article (bytes that belong to no article), as in
// "<meta charset=windows-1252>". The index (name and words) is in the system
// code page, except in a dictionary that declares "<meta charset=utf-8>":
// there the name and the words of the index are UTF-8 as well, so that a
// headword can be in any script. Its headwords are looked up by Unicode rules:
// in any case (full case folding), and failing that without accents and vowel
// points.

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
    // "<h4>word</h4>" (with `word` exactly as given) is removed. `word` is in
    // IndexCodePage(). In a UTF-8 dictionary an entry equal to it without its
    // accents is taken when none equals it with them, and the heading removed
    // is the entry's own word.
    std::string GetArticle(std::string_view word) const;
    // The same for a word in code page `wordCodePage`; "" when the index
    // cannot write it.
    std::string GetArticle(std::string_view word, int wordCodePage) const;

    const std::string& Name() const { return FName; }

    // The code page of the articles (and of the related-material line): the
    // one the article file declares, else the system code page.
    int CodePage() const;
    // The code page the article file declares; 0 when it declares none.
    int DeclaredCodePage() const { return FCodePage; }
    // What was wrong with the declaration ("" when nothing): a code page the
    // program cannot read is ignored and the system code page taken.
    const std::string& CodePageProblem() const { return FCodePageProblem; }
    // The code page of the index (name and words): kUtf8CodePage in a UTF-8
    // dictionary, else the system code page.
    int IndexCodePage() const;
    // The name as HTML in the articles' code page, for the line under an article.
    std::string NameInArticleCodePage() const;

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
    // Reads the code page declared in front of the first article.
    void ReadCodePageDeclaration();
    // The position of the entry `word` names; Words().size() when none.
    std::size_t FindEntry(std::string_view word) const;

    std::string FIndexFile;
    std::string FArticleFile;
    std::vector<Entry> FWords;
    std::string FName;
    std::FILE* FReadHandle = nullptr;
    std::int32_t FReadIndex = 0;
    std::int64_t FArticleFileSize = 0;
    int FCodePage = 0;
    std::string FCodePageProblem;
    // Of a UTF-8 dictionary, for each entry: its word case-folded, and
    // case-folded without accents.
    std::vector<std::string> FFolded;
    std::vector<std::string> FBare;
};

// The code page declared by `head`, the bytes of an article file in front of
// its first article: the "charset=" value of a <meta> tag there, as
// "windows-1252", "cp1252", "1252" or "iso-8859-1", or "utf-8" (kUtf8CodePage).
// 0 when nothing is declared; -1 when the value names no code page the program
// reads.
int DeclaredCodePage(std::string_view head);

// The declaration an article file of code page `codePage` starts with.
std::string CodePageDeclaration(int codePage);

// The form headwords are compared in: the lower-cased word in an 8-bit code
// page; in UTF-8 the word folded by Unicode rules (full case folding, with
// `ignoreAccents` its accents and vowel points left out).
std::string HeadwordKey(std::string_view word, int codePage, bool ignoreAccents = false);

// `text` of code page `from` (kUtf8CodePage for UTF-8) in code page `to`;
// false when `to` cannot write every character of it.
bool RecodeText(std::string_view text, int from, int to, std::string& out);

// "hebrew.idx" -> "hebrew.htm": the index path with its last three characters
// replaced by "htm".
std::string ArticleFileFor(std::string_view indexFile);

/*
 * Loads a dictionary's word index into memory and fetches articles from its article file by byte
 * offset. LoadDictionary fills the words, then looks for a declared code page, which decides how
 * headwords are compared and whether folded keys are prepared. GetArticle opens the file for one
 * lookup, while BeginReading, ReadNextArticle and EndReading hold it open to walk through the
 * articles in index order. Both ways take an article's length from the distance to the next offset
 * and drop a heading that repeats the word.
 */
#include "reference/dict.h"

#include "text/codepage.h"
#include "text/convert.h"
#include "text/files.h"
#include "text/unicode_fold.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so a failed open never reaches
    // fclose.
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
    // The length must not be negative, as the cast would turn it into an enormous size. Callers
    // check for that first.
    std::string bytes(static_cast<std::size_t>(length), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    return bytes;
}

void RemoveHeading(std::string& article, std::string_view word) {
    constexpr std::string_view open = "<h4>";
    constexpr std::string_view close = "</h4>";
    std::string_view text = article;
    // The match is exact, case included, and each test ensures that the next substr stays in
    // range. For the word "logos", "<h4>logos</h4><p>" loses 4 + 5 + 5 = 14 bytes and becomes
    // "<p>".
    if (text.starts_with(open) && text.substr(open.size()).starts_with(word) &&
        text.substr(open.size() + word.size()).starts_with(close))
        article.erase(0, open.size() + word.size() + close.size());
}

// The declaration of a code page must stand in the first bytes of the file.
constexpr std::int64_t kMaxDeclarationHead = 1024;

char AsciiLower(char c) {
    // Works on A to Z alone, whatever the locale, so bytes above 127 in a head of still unknown
    // code page pass unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

// "windows-1252", "cp1252", "x-cp1252", "1252", "iso-8859-1" -> 1252;
// "utf-8" -> kUtf8CodePage; -1 otherwise.
int CodePageNamed(std::string_view name) {
    const std::string lowered = AsciiLowerCase(name);
    if (lowered == "utf-8" || lowered == "utf8")
        return kUtf8CodePage;
    // Windows-1252 agrees with these character sets on all printable characters, so text in them
    // reads correctly as 1252.
    if (lowered == "iso-8859-1" || lowered == "latin1" || lowered == "latin-1" ||
        lowered == "us-ascii" || lowered == "ascii")
        return 1252;
    std::string_view digits = lowered;
    for (std::string_view prefix : {"windows-", "x-cp", "cp"})
        if (digits.starts_with(prefix)) {
            // One prefix at most is taken off: "windows-1252" leaves "1252", while "cp-1252"
            // leaves "-1252" and fails at the digit check.
            digits.remove_prefix(prefix.size());
            break;
        }
    // Five digits at most keep the number at 99999 or below, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 5)
        return -1;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return IsKnownCodePage(number) ? number : -1;
}

} // namespace

int DeclaredCodePage(std::string_view head) {
    const std::string lowered = AsciiLowerCase(head);
    const std::string_view text = lowered;
    // The first <meta> tag with a "charset=" settles the answer, even when its value is unknown.
    // Tags without one are passed over.
    for (size_t at = text.find("<meta"); at != std::string_view::npos;
         at = text.find("<meta", at + 1)) {
        const size_t end = text.find('>', at);
        // A tag that is not closed within the head, for example because the head was cut at its
        // size limit, counts as no declaration.
        if (end == std::string_view::npos)
            return 0;
        const std::string_view tag = text.substr(at, end - at);
        const size_t charset = tag.find("charset=");
        if (charset == std::string_view::npos)
            continue;
        // The 8 is the length of "charset=". In content="text/html; charset=windows-1252" the scan
        // below takes "windows-1252" and stops at the closing quote. An empty value goes on to
        // CodePageNamed and gives -1.
        std::string_view value = tag.substr(charset + 8);
        while (!value.empty() &&
               (value.front() == '"' || value.front() == '\'' || value.front() == ' '))
            value.remove_prefix(1);
        size_t length = 0;
        while (length < value.size() && (std::isalnum(static_cast<unsigned char>(value[length])) ||
                                         value[length] == '-' || value[length] == '_'))
            ++length;
        return CodePageNamed(value.substr(0, length));
    }
    return 0;
}

std::string CodePageDeclaration(int codePage) {
    // What is written here reads back through DeclaredCodePage to the same number, provided the
    // code page is a known one. Article offsets must start after these bytes, since only bytes in
    // front of the first article are searched.
    if (codePage == kUtf8CodePage)
        return "<meta charset=utf-8>\r\n";
    return "<meta charset=windows-" + std::to_string(codePage) + ">\r\n";
}

std::string HeadwordKey(std::string_view word, int codePage, bool ignoreAccents) {
    // In an 8-bit code page ignoreAccents has no effect; accents always count there.
    if (codePage != kUtf8CodePage)
        return LowerCase(word, codePage);
    // Folders keep what they have folded; one for each way, for each thread.
    thread_local TTextFolder withAccents(kUtf8CodePage, nullptr, true, false);
    thread_local TTextFolder bare(kUtf8CodePage, nullptr, true, true);
    std::string key;
    (ignoreAccents ? bare : withAccents).Append(word, false, key);
    // The folder leaves ASCII to the caller.
    return LowerCase(key, kUtf8CodePage);
}

// Goes through UTF-8 and detects loss by counting question marks: one already in the text is in
// both counts, while one put in for an unwritable character raises the second count. On false, out
// still holds the lossy text. Equal code pages are copied without a check.
bool RecodeText(std::string_view text, int from, int to, std::string& out) {
    if (from == to) {
        out.assign(text);
        return true;
    }
    const std::string utf8 = from == kUtf8CodePage ? std::string(text) : ToUtf8(text, from);
    out = to == kUtf8CodePage ? utf8 : FromUtf8(utf8, to);
    // Characters a code page cannot write become '?'; bytes one leaves undefined U+FFFD.
    return std::count(out.begin(), out.end(), '?') == std::count(utf8.begin(), utf8.end(), '?') &&
           utf8.find("\xEF\xBF\xBD") == std::string::npos;
}

TDict::TDict() = default;

TDict::~TDict() {
    EndReading();
}

bool TDict::LoadDictionary(const std::string& indexFile, const std::string& articleFile) {
    // Tested before anything is changed, so a missing file leaves the loaded dictionary and its
    // open reader as they were.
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
    // After the name, lines go in pairs. Six lines give (6 - 1) / 2 = 2 entries, and a last word
    // line without an offset is dropped.
    const std::size_t count = lines.empty() ? 0 : (lines.size() - 1) / 2;
    words.reserve(count);
    // Entries are gathered in a local list, so an offset that throws leaves FWords empty instead
    // of half filled.
    for (std::size_t k = 1; k <= count; ++k)
        words.push_back(Entry{lines[2 * k - 1], StrToInt(lines[2 * k])});
    FWords = std::move(words);
    // Has to come after FWords is set, because the smallest offset bounds the search, and before
    // IndexCodePage is asked, because that depends on FCodePage.
    ReadCodePageDeclaration();
    FFolded.clear();
    FBare.clear();
    // Both key lists run parallel to FWords, so a position in one is a position in the other. Left
    // empty, they tell FindEntry and GetArticle that the dictionary is 8-bit.
    if (IndexCodePage() == kUtf8CodePage) {
        FFolded.reserve(FWords.size());
        FBare.reserve(FWords.size());
        for (const auto& entry : FWords) {
            FFolded.push_back(HeadwordKey(entry.word, kUtf8CodePage));
            FBare.push_back(HeadwordKey(entry.word, kUtf8CodePage, true));
        }
    }
    return !FWords.empty();
}

void TDict::ReadCodePageDeclaration() {
    FCodePage = 0;
    FCodePageProblem.clear();
    // Only bytes in front of every article can hold it (offsets of a damaged
    // index need not increase).
    const auto first =
        std::min_element(FWords.begin(), FWords.end(),
                         [](const Entry& a, const Entry& b) { return a.offset < b.offset; });
    // With no entries, or with an article at offset 0, there are no bytes in front of the articles
    // to hold a declaration.
    if (first == FWords.end() || first->offset <= 0)
        return;
    FilePtr file(OpenForReading(FArticleFile));
    if (!file)
        return;
    const std::string head =
        ReadBytes(file.get(), std::min<std::int64_t>(first->offset, kMaxDeclarationHead));
    // The :: is needed, as the member function of the same name would otherwise hide the free one.
    const int declared = ::DeclaredCodePage(head);
    if (declared > 0)
        FCodePage = declared;
    else if (declared < 0)
        FCodePageProblem = "the article file declares a code page the program cannot read; "
                           "Windows-" +
                           std::to_string(SystemCodePage()) + " is used";
}

int TDict::CodePage() const {
    return FCodePage > 0 ? FCodePage : SystemCodePage();
}

int TDict::IndexCodePage() const {
    // A declared 8-bit code page covers the articles alone: with windows-1252 declared, the words
    // still stay in the system code page.
    return FCodePage == kUtf8CodePage ? kUtf8CodePage : SystemCodePage();
}

std::string TDict::NameInArticleCodePage() const {
    return RecodeHtml(FName, IndexCodePage(), CodePage());
}

std::int64_t TDict::ArticleLength(std::size_t index, std::int64_t fileSize) const {
    const std::int64_t offset = FWords[index].offset;
    // With offsets 100 and 340 the first article has 240 bytes. Offsets out of order give zero or
    // less, and so does a failed file size for the last entry, so callers must check the result.
    // The subtraction is done in 64 bits so that it cannot overflow.
    if (index + 1 < FWords.size())
        return std::int64_t{FWords[index + 1].offset} - offset;
    return fileSize - offset;
}

std::size_t TDict::FindEntry(std::string_view word) const {
    std::size_t index = 0;
    // The 8-bit search walks the list from the start, so the first of several equal words wins,
    // and running off the end returns FWords.size().
    if (FFolded.empty()) {
        while (index < FWords.size() && !AnsiSameText(FWords[index].word, word))
            ++index;
        return index;
    }
    const std::string folded = HeadwordKey(word, kUtf8CodePage);
    index = std::find(FFolded.begin(), FFolded.end(), folded) - FFolded.begin();
    if (index < FWords.size())
        return index;
    // Tried only after the whole list has failed with accents. A search for "role" therefore takes
    // an entry "role" even if "rôle" stands before it, and takes "rôle" when there is no other.
    const std::string bare = HeadwordKey(word, kUtf8CodePage, true);
    return std::find(FBare.begin(), FBare.end(), bare) - FBare.begin();
}

std::string TDict::GetArticle(std::string_view word, int wordCodePage) const {
    std::string written;
    // A word the index cannot write ends the search here; otherwise its replacement question marks
    // could match some other entry.
    if (!RecodeText(word, wordCodePage, IndexCodePage(), written))
        return {};
    return GetArticle(written);
}

std::string TDict::GetArticle(std::string_view word) const {
    const std::size_t index = FindEntry(word);
    if (index == FWords.size())
        return {};
    // The word found may differ from the one asked for in case or accents, and the heading repeats
    // the entry's spelling, so that spelling is used to remove it.
    if (!FFolded.empty())
        word = FWords[index].word;

    FilePtr file(OpenForReading(FArticleFile));
    if (!file)
        return {};
    const std::int64_t length = ArticleLength(index, FileSize(file.get()));
    if (length > MaxArticleSize || length < 1)
        return {};
    // Taking the file size moved the position, so this seek is needed for every entry.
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
    // The size is kept for the whole walk, as the last entry's length depends on it. It must be
    // taken before the seek below, which it would undo.
    FArticleFileSize = FileSize(FReadHandle);

    const auto index = static_cast<std::size_t>(entryIndex);
    if (ArticleLength(index, FArticleFileSize) > MaxArticleSize) {
        EndReading();
        return false;
    }
    const std::int32_t offset = FWords[index].offset;
    std::fseek(FReadHandle, offset, SEEK_SET);
    // Comparing the position catches a failed seek as well, without testing the result of fseek.
    return std::ftell(FReadHandle) == offset;
}

// No seek happens between articles: reading 240 bytes from offset 100 ends at 340, where the next
// entry begins. After the last entry it returns false and leaves the file open until EndReading.
// The article argument is set only on success.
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
        // An empty or backward range ends the walk, because the file position would no longer
        // match the offsets that follow.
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

// May be called at any time and repeatedly, since the handle is cleared once closed. Loading,
// starting a new walk and the destructor all rely on that.
void TDict::EndReading() {
    if (FReadHandle) {
        std::fclose(FReadHandle);
        FReadHandle = nullptr;
    }
    FReadIndex = 0;
}

std::string ArticleFileFor(std::string_view indexFile) {
    // A path shorter than three characters gives just "htm".
    std::string path(indexFile.substr(0, indexFile.size() >= 3 ? indexFile.size() - 3 : 0));
    return path + "htm";
}

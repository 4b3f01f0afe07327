/*
 * Finds the dictionaries of a folder by their .idx files and works through them in a fixed order.
 * LoadDictionaryFolder turns each into a TDict at the end of the caller's table, reporting those
 * it has to skip and going on. RelatedMaterialLines uses the same listing, but reads only first
 * lines to find the dictionaries with a given name and the .rht files beside them.
 */
#include "reference/dict_folder.h"

#include "text/codepage.h"
#include <exception>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

StringList DictionaryIndexFiles(const std::string& folder) {
    StringList names;
    const std::string resolved = WithTrailingSlash(ResolvePath(folder));
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the listing
    // with the names found so far. The type check has its own error code, so one unreadable entry
    // does not stop the loop.
    for (fs::directory_iterator it(resolved, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(typeError) && name.size() >= 4 &&
            AnsiSameText(std::string_view(name).substr(name.size() - 4), ".idx"))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int byCase = AnsiCompareText(a, b);
        // Names that differ only in case are put in byte order, so the result does not depend on
        // the order in which the directory lists them.
        return byCase != 0 ? byCase < 0 : a < b;
    });
    for (auto& name : names)
        name.insert(0, resolved);
    return names;
}

bool LoadDictionaryFolder(const std::string& folder, size_t limit, TDictTable& table,
                          const std::function<void(const TDict&)>& loaded,
                          const TDictProblem& problem) {
    auto tell = [&problem](const std::string& indexFile, const std::string& reason) {
        if (problem)
            problem(indexFile, reason);
    };
    for (const std::string& indexFile : DictionaryIndexFiles(folder)) {
        // False means an index file was left over: with an empty table and a limit of 2, two
        // loadable files return true, and a third returns false. Entries already in the table
        // count too.
        if (table.size() >= limit)
            return false;
        auto dictionary = std::make_unique<TDict>();
        const std::string articleFile = ArticleFileFor(indexFile);
        try {
            if (!dictionary->LoadDictionary(indexFile, articleFile)) {
                tell(indexFile, FileExists(articleFile) ? "the index holds no words"
                                                        : "no article file " + articleFile);
                continue;
            }
        } catch (const std::exception& e) {
            tell(indexFile, std::string("the index cannot be read: ") + e.what());
            continue;
        }
        // A bad declaration is only reported; the dictionary is still kept.
        if (!dictionary->CodePageProblem().empty())
            tell(indexFile, dictionary->CodePageProblem());
        // Must run before the move, which empties the pointer. The object itself stays at the same
        // address in the table.
        if (loaded)
            loaded(*dictionary);
        table.push_back(std::move(dictionary));
    }
    return true;
}

// The first line of a regular file, read no further than a line may reach.
bool ReadFirstLine(const std::string& path, std::string& line) {
    constexpr size_t kMaxLine = 1 << 20;
    line.clear();
    std::FILE* file = OpenRegularFile(path);
    if (!file)
        return false;
    int c;
    // c is an int so that the byte 0xFF is not taken for EOF.
    while (line.size() < kMaxLine && (c = std::fgetc(file)) != EOF && c != '\n')
        line += static_cast<char>(c);
    // An empty file counts as read and gives an empty line. The error flag has to be asked for
    // before the file is closed.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    const size_t end = line.find('\r');
    if (end != std::string::npos)
        line.erase(end);
    return ok;
}

StringList RelatedMaterialLines(const std::string& folder, std::string_view name) {
    StringList lines;
    std::string first;
    for (const std::string& indexFile : DictionaryIndexFiles(folder)) {
        // The name must equal the index's first line byte for byte, case included.
        if (!ReadFirstLine(indexFile, first) || first != name)
            continue;
        std::string related;
        // The four characters of ".idx" are exchanged, so "hebrew.idx" leads to "hebrew.rht". A
        // dictionary without such a file adds no line.
        if (ReadFirstLine(indexFile.substr(0, indexFile.size() - 4) + ".rht", related))
            lines.push_back("<p><font size=-1>" + related + "</font>");
    }
    return lines;
}

/*
 * Converts a module in three steps: the descriptor line by line, then the book files it names,
 * then a plain copy of what else the module's folder holds. TBible is loaded first, since its code
 * page drives the conversion and its tables give the paths. The second step collects the books it
 * has written, and the third needs that set to leave them alone. A reported failure returns at
 * once, and files written before it stay in the target folder.
 */
#include "module/module_recode.h"

#include "module/bible.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "text/files.h"
#include "text/string_procs.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// Returns false so that a caller can store the reason and leave in one statement; with a null
// `error` the reason is dropped.
bool Fail(std::string* error, const std::string& reason) {
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool RecodeModuleToUtf8(const std::string& iniFile, const std::string& toFolder,
                        std::string* error) {
    TBible bible;
    try {
        bible.LoadIniFile(iniFile);
    } catch (const std::exception& e) {
        return Fail(error, e.what());
    }
    const int codePage = bible.TextCodePage();
    std::error_code ec;
    fs::create_directories(toFolder, ec);
    if (ec)
        return Fail(error, "cannot make the folder " + toFolder + ": " + ec.message());
    const std::string target = WithTrailingSlash(toFolder);

    StringList lines;
    if (!ReadLines(iniFile, lines, read_limits::Descriptor))
        return Fail(error, "cannot read " + iniFile);
    StringList recoded;
    bool declared = bible.Utf8Text;
    for (const std::string& line : lines) {
        const std::string key = KeyPart(line);
        if (key == "Encoding")
            continue;
        recoded.push_back(ToUtf8(line, codePage));
        // The key goes with the module-wide keys, before the first book.
        if (!declared && (key == "DesiredFontCharset" || key == "BookQty")) {
            // `declared` keeps this to one line when the descriptor has both keys.
            recoded.push_back("Encoding = UTF-8");
            declared = true;
        }
    }
    // With neither key found, the line goes in second place, below the descriptor's first line, or
    // becomes the only line of an empty list.
    if (!declared)
        recoded.insert(recoded.begin() + (recoded.empty() ? 0 : 1), "Encoding = UTF-8");
    std::string reason;
    const std::string descriptorName = ExtractFileName(iniFile);
    if (!WriteLines(target + descriptorName, recoded, &reason))
        return Fail(error, reason);

    std::set<std::string> books;
    for (int book = 1; book <= bible.BookQty && book <= TBible::MaxBooks; ++book) {
        const std::string path = bible.BookFilePath(book);
        if (path.empty() || !FileExists(path))
            continue;
        std::string text;
        if (!ReadFileBytes(path, text, read_limits::BookFile))
            return Fail(error, "cannot read " + path);
        const std::string out = target + bible.PathName[book];
        fs::create_directories(fs::path(out).parent_path(), ec);
        if (!WriteFileBytes(out, ToUtf8(text, codePage), &reason))
            return Fail(error, reason);
        // The canonical form lets the copy loop below recognise the file however its path was
        // spelt. A book missed there would be copied over its recoded version, because that copy
        // overwrites.
        books.insert(fs::weakly_canonical(path, ec).string());
    }
    // Sound, pictures and whatever else the folder holds.
    for (const auto& entry : fs::recursive_directory_iterator(bible.ModuleFolder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const fs::path source = entry.path();
        if (books.count(fs::weakly_canonical(source, ec).string()) ||
            source.filename() == descriptorName)
            continue;
        const fs::path out = fs::path(target) / fs::relative(source, bible.ModuleFolder, ec);
        fs::create_directories(out.parent_path(), ec);
        fs::copy_file(source, out, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return Fail(error, "cannot copy " + source.string() + ": " + ec.message());
    }
    return true;
}

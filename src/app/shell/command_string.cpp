/*
 * Turns a command string into a TCommand and writes "go" commands back as text. ParseCommand picks
 * the kind from the first word, and the readers for "go" and "file" then get the whole command,
 * keyword included. ReadGo eats its copy word by word, so the order of its calls is the order of
 * the words.
 */
#include "app/shell/command_string.h"

#include "reference/dict_words.h"
#include "text/convert.h"
#include "text/files.h"
#include "text/string_procs.h"

#include <algorithm>

namespace {

// Cuts the next word off `text`; false when there is none.
bool NextWord(std::string& text, std::string& word) {
    if (Trim(text).empty())
        return false;
    CutFirstWord(text, word);
    return true;
}

// Only a missing word gives `absent`; a word that is there goes to StrToInt, number or not.
int NextNumber(std::string& text, int absent) {
    std::string word;
    return NextWord(text, word) ? StrToInt(word) : absent;
}

void ReadGo(std::string_view command, TCommand& read) {
    std::string rest(command), word;
    NextWord(rest, word);
    NextWord(rest, read.Path);
    read.PlainPath = IsPlainName(read.Path);
    read.Book = NextNumber(rest, 1);
    read.Chapter = NextNumber(rest, 1);
    // Tested before FROM is cut off: "go rst 1 3" leaves nothing here and gives false, "go rst 1 3
    // 5" gives true and From 5.
    read.NamesVerse = !Trim(rest).empty();
    read.From = NextNumber(rest, 1);
    read.To = NextNumber(rest, 0);
}

void ReadFile(std::string_view command, TCommand& read) {
    const std::string_view keyword = "file";
    // A bare "file" has 4 characters and substr(5) would throw, so the start is capped at the size
    // and `rest` is empty.
    const std::string_view rest = command.substr(std::min(command.size(), keyword.size() + 1));
    const size_t stars = command.find("***");
    read.Marked = stars != std::string_view::npos;
    if (read.Marked) {
        const size_t dollars = command.find("$$$", stars);
        read.MarkedModule = Trim(command.substr(stars + 3, dollars == std::string_view::npos
                                                               ? std::string_view::npos
                                                               : dollars - stars - 3));
    }
    // npos is the largest size_t, so without "***" the min below yields `dollars`.
    const size_t dollars = rest.find("$$$"), restStars = rest.find("***");
    // A file command names its file only with its display text; the file's
    // name ends at whichever of the two comes first.
    if (dollars != std::string_view::npos)
        read.File = Trim(rest.substr(0, std::min(dollars, restStars)));
}

} // namespace

TCommand ParseCommand(std::string_view command) {
    TCommand read;
    if (command.empty())
        return read;
    const std::string keyword = FirstWord(command);
    if (keyword == "showword") {
        const TShowWordCommand word = ReadShowWordCommand(command);
        read.Kind = TCommandKind::ShowWord;
        read.Dictionary = word.Dictionary;
        read.Word = word.Word;
    } else if (keyword == "go") {
        read.Kind = TCommandKind::Go;
        ReadGo(command, read);
    } else if (keyword == "file") {
        read.Kind = TCommandKind::File;
        ReadFile(command, read);
    } else if (ExtractFilePath(command).empty()) {
        read.Kind = TCommandKind::PageFile;
        read.File = std::string(command);
    }
    return read;
}

// FROM and TO are written even at their defaults, so ParseCommand reads the result back with
// NamesVerse set.
std::string FormatGoCommand(std::string_view path, int book, int chapter, int from, int to) {
    return "go " + std::string(path) + " " + std::to_string(book) + " " + std::to_string(chapter) +
           " " + std::to_string(from) + " " + std::to_string(to);
}

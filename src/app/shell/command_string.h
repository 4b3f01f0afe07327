#pragma once

// The command strings that move the reading pane, as pages, links, tabs, the
// history and bookmarks write them:
//
//   go PATH [BOOK [CHAPTER [FROM [TO]]]]   a place of the module in folder PATH
//   file NAME $$$TEXT [***MODULE]          an HTML file (marked when *** follows)
//   showword N WORD...                      a word of dictionary N
//   NAME                                    a page file beside the current page
//
// Words are separated by single spaces; blanks around the command are not
// part of it. Numbers are kept as written (within int); what they may be is
// decided against the module by the page builder.

#include <string>
#include <string_view>

enum class TCommandKind { None, Go, File, ShowWord, PageFile };

struct TCommand {
    TCommandKind Kind = TCommandKind::None;

    // go: the path word, a module's folder name when PlainPath holds.
    std::string Path;
    bool PlainPath = false;
    int Book = 1;
    int Chapter = 1;
    int From = 1;
    int To = 0; // 0: to the end of the chapter
    // Whether words follow the chapter: the command names a verse to go to.
    bool NamesVerse = false;

    // file: the file named before "$$$" (empty when there is no "$$$"), and
    // the module named after "***" when the page is marked.
    std::string File;
    bool Marked = false;
    std::string MarkedModule;

    // showword
    int Dictionary = 1;
    std::string Word;
};

// Reads a command. A number word that is no number (or leaves int) throws
// EConvertError; an empty command is of kind None, as is a text naming a
// file in a folder.
TCommand ParseCommand(std::string_view command);

// "go PATH BOOK CHAPTER FROM TO", as the reading pane keeps its place.
std::string FormatGoCommand(std::string_view path, int book, int chapter, int from, int to);

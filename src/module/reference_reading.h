#pragma once

// Reading one typed reference ("John 3:16-18", "1 Cor 13:4", "Song of Solomon
// 2:1", "JHN 5:1") against a module: the module's own book names first, then
// the English names of the books; and the reason, in one line, when it names
// nothing the module has.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TBible;

struct TReferenceReading {
    enum class TStatus {
        Found,
        NotAReference,   // no book name followed by a chapter and verses
        UnknownBook,     // no book of that name
        SeveralBooks,    // a name that could be several books (EnglishBooks)
        BookNotInModule, // a book the module does not have (EnglishBooks[0])
        NoSuchChapter,   // a chapter the book does not have
        NoSuchVerse,     // a verse the chapter does not have (BadVerse)
    };
    TStatus Status = TStatus::NotAReference;
    // The place: book position, chapter position (one more than the chapter
    // typed in modules with ChapterZero), verses as typed (0: none).
    int Book = 1, Chapter = 1, FromVerse = 0, ToVerse = 0;
    int ShownChapter = 1; // the chapter as typed
    std::string Text;     // the reference, trimmed
    std::string Name;     // the book name as typed
    std::vector<int> EnglishBooks;
    int BadVerse = 0;
    int FirstShownVerse = 1, LastShownVerse = 0; // the numbers its verses show

    bool Found() const { return Status == TStatus::Found; }
};

// Reads `text` (in the module's code page). With `checkPlace` a chapter the
// book does not have, or a verse beyond the chapter's last, is not Found.
// A reference the module's own names read today reads the same.
TReferenceReading ReadReference(const TBible& bible, std::string_view text, bool checkPlace = true);

// The module's book for a book of the English numbering, 0 when it has none:
// the book whose full name is that book's English name, else the book at that
// place of the module's numbering (unless it is named as another book).
int ModuleBookOfEnglish(const TBible& bible, int englishBook);

// Looks up a message format by key; `english` is the text when there is none.
// Formats and the result are UTF-8.
using TMessageText = std::function<std::string(const char* key, const char* english)>;

// Why a reading is not Found, in one line of UTF-8 ("There is no book "Xyz" in
// King James Version."). Each "%s" of a format takes the next value in turn;
// "%%" is "%".
std::string ReferenceProblem(const TBible& bible, const TReferenceReading& reading,
                             const TMessageText& text);

// The English texts of ReferenceProblem.
std::string EnglishMessageText(const char* key, const char* english);

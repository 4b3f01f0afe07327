/*
 * Reads one book file at a time as text, splits it into lines and finds a chapter by counting the
 * lines that hold ChapterSign. Each way in goes through ReadBookText, so a missing or unreadable
 * book ends in EFileError. OpenChapter keeps its result in the object's own fields, while
 * ReadChapter fills the caller's lists and CountVerses returns just a number.
 */
#include "module/bible.h"

#include "text/convert.h"
#include "text/errors.h"
#include "text/string_procs.h"

namespace {

// An empty marker matches nothing here, whereas find alone would report it in every line.
bool Contains(const std::string& line, const std::string& marker) {
    return !marker.empty() && line.find(marker) != std::string::npos;
}

} // namespace

void TBible::ReadBookText(int book, std::string& text) const {
    const std::string path = BookFilePath(book);
    if (path.empty() || !ReadFileBytes(path, text, read_limits::BookFile)) {
        text.clear();
        throw EFileError("Cannot open file \"" + (path.empty() ? ModuleFolder : path) +
                         "\": the book file of book " + std::to_string(book) +
                         " is missing or unreadable");
    }
}

void TBible::ReadBookFile(int book, StringList& lines) const {
    lines.clear();
    std::string text;
    ReadBookText(book, text);
    SplitLines(text, lines);
}

bool TBible::ReadChapter(int book, int chapter, StringList& lines, StringList& verses) const {
    verses.clear();
    ReadBookFile(book, lines);

    size_t i = 0;
    int k = 0;
    for (; i < lines.size(); ++i) {
        if (Contains(lines[i], ChapterSign))
            ++k;
        // Compared on each line, not just on sign lines: chapter 2 stops at the second sign, and
        // chapter 0 stops at the first line if that line holds no sign.
        if (k == chapter)
            break;
    }

    const bool found = k == chapter && i < lines.size();
    if (found) {
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const std::string& line = lines[j];
            if (Contains(line, ChapterSign))
                break;
            if (Contains(line, VerseSign)) {
                // A line without VerseSign continues the verse before it; lines ahead of the first
                // verse are dropped.
                verses.push_back(line);
            } else if (!verses.empty()) {
                verses.back() += ' ';
                verses.back() += line;
            }
        }
    }

    // The verses are filtered as one text and split again, so the entries of the result follow the
    // line breaks that the filter leaves.
    if (Filtered && !verses.empty()) {
        std::string joined;
        size_t size = 0;
        for (const auto& verse : verses)
            size += verse.size() + 2;
        joined.reserve(size);
        for (const auto& verse : verses) {
            joined += verse;
            joined += "\r\n";
        }
        SplitLines(FilterHTML(joined, HTMLFilter), verses);
    }
    return found;
}

void TBible::OpenChapter(int book, int chapter) {
    Verses.clear();
    // If the chapter is not found, CurrentBook and CurrentChapter keep their old values; Verses is
    // empty by then, which stops ChapterVerses from matching them.
    if (ReadChapter(book, chapter, BookLines, Verses)) {
        CurrentBook = book;
        CurrentChapter = chapter;
    }

    VerseCount = static_cast<int>(Verses.size());
    if (Verses.empty())
        throw EGeneralError(Format(
            "TBible.OpenChapter: Passage not found.\r\n\r\nIniFile = %s\r\nBook=%d Chapter=%d",
            IniFile.c_str(), book, chapter));
}

int TBible::CountVerses(int book, int chapter) const {
    // The book must be checked before it indexes ChapterQty. The chapter is then clamped: with 50
    // chapters, a request for 60 counts the verses of 50.
    if (book < 1 || book > MaxBooks)
        return 0;
    if (chapter < 1)
        chapter = 1;
    if (chapter > ChapterQty[book])
        chapter = ChapterQty[book];
    if (chapter < 1)
        return 0;

    StringList lines;
    ReadBookFile(book, lines);
    size_t i = 0;
    int k = 0;
    for (; i < lines.size(); ++i) {
        if (Contains(lines[i], ChapterSign) && ++k == chapter)
            break;
    }
    if (i == lines.size())
        return 0;
    int count = 0;
    for (size_t j = i + 1; j < lines.size() && !Contains(lines[j], ChapterSign); ++j)
        if (Contains(lines[j], VerseSign))
            ++count;
    return count;
}

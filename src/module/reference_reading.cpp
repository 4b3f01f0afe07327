/*
 * Turns a typed reference into a book, chapter and verses of one module, and a failed reading into
 * a message. ReadReference tries the module's own parser first; if that fails, it cuts the numbers
 * off the end and looks the name up among the module's names and then the English ones, which
 * ModuleBookOfEnglish maps to a book of the module. The place is then checked against the module
 * if the caller asks for it. Each stage records its findings in the TReferenceReading, and
 * ReferenceProblem relies on the fields that belong to the status.
 */
#include "module/reference_reading.h"

#include "module/bible.h"
#include "module/book_names.h"
#include "module/numbering.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/string_procs.h"

#include <exception>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A reference cut at the end into "chapter", "chapter:verse" or
// "chapter:verse-verse" (':' or '.' before the verse, '-' or ',' before the
// last); the name is what stands before. False when the end is not so.
bool SplitAtNumbers(std::string_view text, std::string& name, int& chapter, int& from, int& to) {
    // The text is read from its end backwards, `end` being the end of what is still unread, so
    // that digits at the start of a name ("1 John 3") stay with the name.
    size_t end = text.size();
    auto skipSpaces = [&] {
        while (end > 0 && text[end - 1] == ' ')
            --end;
    };
    auto number = [&](int& value) {
        const size_t last = end;
        while (end > 0 && IsDigit(text[end - 1]))
            --end;
        // Fails when no digit stands here, and also when the digits do not convert to an int.
        return end < last && TryStrToInt(text.substr(end, last - end), value);
    };
    std::vector<int> numbers;
    bool lastRange = false;
    int value = 0;
    skipSpaces();
    if (!number(value))
        return false;
    numbers.push_back(value);
    for (;;) {
        skipSpaces();
        if (end == 0)
            break;
        const char c = text[end - 1];
        const bool range = c == '-' || c == ',';
        const bool verse = c == ':' || c == '.';
        // A range mark counts only straight after the last number, and a third number ends the
        // search. Other characters are taken as the end of the name.
        if ((!range && !verse) || (range && numbers.size() != 1) || numbers.size() == 3)
            break;
        const size_t mark = end;
        --end;
        skipSpaces();
        if (!number(value)) {
            // With two numbers read, as in "Gen.16-18", the stop cannot be excused this way: the
            // range lacks its chapter, and the text is refused.
            if (c == '.' && numbers.size() != 2) {
                end = mark; // the full stop of an abbreviation: "Gen.1"
                break;
            }
            return false;
        }
        numbers.push_back(value);
        lastRange = range;
        // The number before a verse mark is the chapter, so nothing more is looked for.
        if (verse)
            break;
    }
    // A range needs its chapter: "3:16-18", not "16-18".
    if (lastRange)
        return false;
    skipSpaces();
    name = Trim(text.substr(0, end));
    // A digit or mark left at the end of the name means the numbers were not understood: "John 3
    // 16" leaves "John 3" and is refused.
    if (name.empty() || IsDigit(name.back()) || name.back() == ':' || name.back() == '-' ||
        name.back() == ',')
        return false;
    // The numbers were gathered last first: "John 3:16-18" gives 18, 16, 3, hence chapter 3, from
    // 16, to 18. With "3:16" `to` stays 0, and with "3" alone `from` does too.
    chapter = numbers.back();
    from = numbers.size() > 1 ? numbers[numbers.size() - 2] : 0;
    to = numbers.size() > 2 ? numbers[0] : 0;
    return true;
}

// The module's own names: an abbreviation of the list (several words of it
// in a row), or the full name, in any letter case.
int ModuleBookByName(const TBible& bible, const std::string& name) {
    const int codePage = bible.TextCodePage();
    const std::string lowered = LowerCase(name, codePage);
    std::string joined = lowered; // "1 Ин" as the lists write it, "1Ин"
    // Closes the gap after a leading number: "1 ин" has one digit and one blank, and erasing the
    // blank gives "1ин".
    if (!joined.empty() && IsDigit(joined[0])) {
        size_t digits = 0;
        while (digits < joined.size() && IsDigit(joined[digits]))
            ++digits;
        size_t spaces = digits;
        while (spaces < joined.size() && joined[spaces] == ' ')
            ++spaces;
        joined.erase(digits, spaces - digits);
    }
    for (int b = 1; b <= bible.BookQty; ++b) {
        // The blanks around the list and the name make only whole words match, so "jo" does not
        // find "john". When several books fit, the lowest number wins.
        const std::string list = " " + LowerCase(bible.ShortName[b], codePage) + " ";
        if (list.find(" " + lowered + " ") != std::string::npos ||
            list.find(" " + joined + " ") != std::string::npos ||
            LowerCase(bible.FullName[b], codePage) == lowered)
            return b;
    }
    return 0;
}

// The Russian order puts the general epistles before Paul's. Romans to Hebrews move from 45-58 to
// 52-65, James to Jude from 59-65 to 45-51, and the other books keep their numbers.
int RussianBookOfEnglish(int book) {
    if (book >= 45 && book <= 58)
        return book + 7;
    if (book >= 59 && book <= 65)
        return book - 14;
    return book;
}

// Gives the chapters as the user types them: 22 stored chapters read "1-22", or "0-21" when the
// module counts from chapter zero.
std::string ChapterRange(const TBible& bible, int book) {
    const int first = bible.ChapterZero ? 0 : 1;
    const int last = bible.ChapterQty[book] - 1 + first;
    return last == first ? std::to_string(first)
                         : std::to_string(first) + "-" + std::to_string(last);
}

// The format with the values in place of its "%s", in turn.
std::string FormatValues(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // The format is walked once and inserted values are not scanned again, so a percent sign
        // in a book name or in the typed text does no harm to the message.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            // A "%s" with no value left is dropped.
            if (next < values.size())
                out += values[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace

int ModuleBookOfEnglish(const TBible& bible, int englishBook) {
    if (!bible.Bible || englishBook < 1 || englishBook > kLastEnglishBook)
        return 0;
    if (englishBook >= kFirstDeuterocanonical)
        return bible.BookOfDeuterocanonical(englishBook);
    // An exact English name in the module outranks its position, which is worked out only when no
    // name matches.
    for (int b = 1; b <= bible.BookQty; ++b)
        if (ExactEnglishBook(bible.FullName[b]) == englishBook)
            return b;
    int book = bible.EnglishOrder() ? englishBook : RussianBookOfEnglish(englishBook);
    // A module with the New Testament alone starts at Matthew: 40 becomes 1. Old Testament books
    // fall below 1 and are refused by the next test.
    if (bible.NewTestamentOnly())
        book -= 39;
    if (book < 1 || book > bible.BookQty)
        return 0;
    // The position stands if the book there has no recognised English name. If its name is that of
    // another book, the module is taken not to hold the one asked for.
    const int named = ExactEnglishBook(bible.FullName[book]);
    return named == 0 || named == englishBook ? book : 0;
}

TReferenceReading ReadReference(const TBible& bible, std::string_view text, bool checkPlace) {
    using TStatus = TReferenceReading::TStatus;
    TReferenceReading r;
    r.Text = Trim(text);
    int book = 0, chapter = 1, from = 0, to = 0;
    std::string name;
    if (bible.ParsePassage(r.Text, book, chapter, from, to)) {
        // ParsePassage gives the book but not the name as typed, so the text is split again for
        // it.
        SplitPassageText(r.Text, r.Name, chapter, from, to);
    } else {
        book = 0;
        if (!SplitAtNumbers(r.Text, r.Name, chapter, from, to))
            return r; // NotAReference
        book = ModuleBookByName(bible, r.Name);
        if (book == 0) {
            const TEnglishBookMatch match =
                bible.Bible ? FindEnglishBook(r.Name) : TEnglishBookMatch{};
            // Kept before the switch because the messages for SeveralBooks and BookNotInModule
            // name these books.
            r.EnglishBooks = match.Books;
            switch (match.Kind) {
            case TEnglishBookMatch::TKind::None:
                r.Status = TStatus::UnknownBook;
                return r;
            case TEnglishBookMatch::TKind::Several:
                r.Status = TStatus::SeveralBooks;
                return r;
            case TEnglishBookMatch::TKind::Book:
                book = ModuleBookOfEnglish(bible, match.Books.front());
                if (book == 0) {
                    r.Status = TStatus::BookNotInModule;
                    return r;
                }
                break;
            }
        }
    }
    r.Book = book;
    r.ShownChapter = chapter;
    // Chapters are held from 1, so in a module with a chapter zero a typed 0 becomes 1. The
    // saturating addition keeps the largest int from overflowing.
    r.Chapter = bible.ChapterZero ? SaturatingAdd(chapter, 1) : chapter;
    r.FromVerse = from;
    r.ToVerse = to;
    r.Status = TStatus::Found;
    // Without the check, Found says only that the book is known; the chapter and verses may not
    // exist.
    if (!checkPlace)
        return r;
    if (r.Chapter < 1 || r.Chapter > bible.ChapterQty[book]) {
        // "Psalm 151:3": the psalm that Bibles with it hold as a book of its own.
        const int psalm151 = ModuleBookOfEnglish(bible, ExactEnglishBook("Psalm 151"));
        // The switch needs all three: 151 was typed, the module has that psalm as a book, and the
        // book named is the module's Psalms (19 in the English order). The typed verses are kept
        // and checked against the new book.
        if (chapter != 151 || psalm151 == 0 || ModuleBookOfEnglish(bible, 19) != book) {
            r.Status = TStatus::NoSuchChapter;
            return r;
        }
        r.Book = book = psalm151;
        r.ShownChapter = bible.ChapterZero ? 0 : 1;
        r.Chapter = 1;
    }
    if (from <= 0 && to <= 0)
        return r;
    // Typed verses are the numbers the page shows (a partial module's chapter
    // may start at verse 16).
    int first = 0, last = 0;
    if (!bible.ShownVerseRange(book, r.Chapter, first, last))
        return r; // the chapter's reader says what is wrong with its file
    // Copies go to TypedVerses, so that the reading keeps the verse numbers as typed.
    int fromPosition = from, toPosition = to;
    const int missing = bible.TypedVerses(book, r.Chapter, fromPosition, toPosition);
    if (missing != 0) {
        r.Status = TStatus::NoSuchVerse;
        r.BadVerse = missing;
        r.FirstShownVerse = first;
        r.LastShownVerse = last;
    }
    return r;
}

std::string ReferenceProblem(const TBible& bible, const TReferenceReading& r,
                             const TMessageText& text) {
    using TStatus = TReferenceReading::TStatus;
    const int codePage = bible.TextCodePage();
    auto utf8 = [codePage](std::string_view bytes) { return ToUtf8(bytes, codePage); };
    const std::string module = utf8(bible.BibleName);
    // The range test matters because readings that failed before a book was found also come
    // through here.
    const std::string bookName =
        r.Book >= 1 && r.Book <= bible.BookQty ? utf8(bible.FullName[r.Book]) : std::string();
    switch (r.Status) {
    case TStatus::Found:
        return {};
    case TStatus::NotAReference:
        // Values fill the "%s" marks from left to right, so a translated message has to keep them
        // in the order of the English one.
        return FormatValues(text("ReferenceNotUnderstood",
                                 "\"%s\" is not a reference: type a book, a chapter and verses, "
                                 "such as John 3:16."),
                            {utf8(r.Text)});
    case TStatus::UnknownBook:
        return FormatValues(text("ReferenceUnknownBook", "There is no book \"%s\" in %s."),
                            {utf8(r.Name), module});
    case TStatus::SeveralBooks: {
        std::string books;
        for (int b : r.EnglishBooks)
            books += (books.empty() ? "" : ", ") + std::string(EnglishBookName(b));
        return FormatValues(
            text("ReferenceSeveralBooks", "\"%s\" could be %s: type more of the name."),
            {utf8(r.Name), books});
    }
    case TStatus::BookNotInModule:
        // front() needs a non-empty list, which holds for this status: ReadReference sets it only
        // after a match with one book.
        return FormatValues(text("ReferenceBookNotInModule", "%s has no book %s."),
                            {module, std::string(EnglishBookName(r.EnglishBooks.front()))});
    case TStatus::NoSuchChapter:
        return FormatValues(
            text("ReferenceNoSuchChapter", "%s has no chapter %s (its chapters are %s)."),
            {bookName, std::to_string(r.ShownChapter), ChapterRange(bible, r.Book)});
    case TStatus::NoSuchVerse:
        return FormatValues(
            text("ReferenceNoSuchVerse", "%s has no verse %s (its verses are %s)."),
            {bookName + " " + std::to_string(r.ShownChapter), std::to_string(r.BadVerse),
             r.FirstShownVerse == r.LastShownVerse
                 ? std::to_string(r.FirstShownVerse)
                 : std::to_string(r.FirstShownVerse) + "-" + std::to_string(r.LastShownVerse)});
    }
    return {};
}

// A message source without translations: it ignores the key and gives back the built-in English
// text.
std::string EnglishMessageText(const char*, const char* english) {
    return english;
}

// The string and markup routines on arbitrary text. Input parts (cut at NUL):
// a text, a second text (word, needle, filter, key) and numbers.

#include "fuzz_support.h"
#include "text/codepage.h"
#include "text/convert.h"
#include "text/errors.h"
#include "text/files.h"
#include "text/markup_text.h"
#include "text/string_procs.h"
#include "text/verse_text.h"

#include <algorithm>
#include <cstdlib>

// Results are held to properties that must be true of any input, and the process aborts when one
// is not. Calls cast to void only have to return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    const std::string_view text = parts[0], other = parts[1];
    std::vector<int> n = NumbersIn(parts[2]);
    // Only the added elements get the value 1, so numbers given in the input stay as they are and
    // n[0] to n[2] can be indexed below even when the third part is empty.
    n.resize(std::max<std::size_t>(n.size(), 3), 1);

    std::string rest(text), word;
    for (std::size_t i = 0; !rest.empty(); ++i) {
        CutFirstWord(rest, word);
        // Without this bound, a call that left the text unchanged would loop for ever. A text of 3
        // bytes may take four calls (i from 0 to 3); a fifth aborts.
        if (i > text.size())
            std::abort(); // every call takes a word off
    }
    // A file name the stale temporary files are told by.
    const long owner = TemporaryFileOwner(text);
    // Zero is accepted for any name, a positive owner only for one that starts with a dot. The
    // empty test comes first so that text[0] is not read from an empty text.
    if (owner < 0 || (owner > 0 && (text.empty() || text[0] != '.')))
        std::abort();
    (void)FirstWord(text);
    (void)KeyPart(text);
    (void)ValuePart(text);
    (void)TextAfterSeparator(text);
    // The sign is tested before the cast, which would turn a negative position into a huge one.
    if (LastPos(other, text) < 0 || static_cast<std::size_t>(LastPos(other, text)) > text.size())
        std::abort();
    for (bool all : {false, true}) {
        std::string t(text);
        (void)ReplaceText(t, other, "<*>", all);
    }
    for (bool caseSensitive : {false, true}) {
        std::string t(text);
        (void)MarkOccurrences(t, other, "<*>", "</*>", caseSensitive);
    }
    StringList sorted = SplitLines(text);
    std::sort(sorted.begin(), sorted.end());
    const int found = FindByPrefix(sorted, other);
    // compare() stops at the end of the entry, so an entry shorter than the prefix counts as a
    // mismatch.
    if (found >= 0 && sorted[static_cast<std::size_t>(found)].compare(0, other.size(), other) != 0)
        std::abort();

    std::string number, cut(text);
    (void)LeadingNumber(text);
    CutLeadingNumber(cut, number);
    (void)DeleteStrongNumbers(text);
    (void)StrongNumbersToLinks(text, n[0] & 1);
    // Moving the punctuation before the numbers keeps every other character in order.
    auto words = [](std::string s) {
        // Numbers and spaces go from both sides, so only a lost, added or reordered other
        // character makes them differ.
        s = DeleteStrongNumbers(s);
        std::erase(s, ' ');
        return s;
    };
    if (words(StrongNumbersAfterPunctuation(text)) != words(std::string(text)))
        std::abort();
    // A verse's words: the number cut from the front, deleted Strong's numbers
    // leave no digit outside the markup and nothing to trim.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (const bool withoutMarkup : {false, true}) {
        for (const TStrongNumbersShown shown :
             {TStrongNumbersShown::Deleted, TStrongNumbersShown::AfterPunctuation,
              TStrongNumbersShown::Links}) {
            // Bit 1 of the first number decides: 1 gives a text without Strong's numbers, 2 or 3
            // one with them.
            const TVerseTextOptions options{
                .WithoutMarkup = withoutMarkup, .StrongNumbers = (n[0] & 2) != 0, .Strong = shown};
            std::string verseNumber;
            const std::string verse = VerseText(text, options, &verseNumber);
            if (!std::all_of(verseNumber.begin(), verseNumber.end(), isDigit) ||
                (!withoutMarkup && !text.starts_with(verseNumber)))
                std::abort();
            // The check above has shown that the number is a prefix of the text, so substr()
            // cannot start past its end.
            if (!options.StrongNumbers && !withoutMarkup &&
                verse != Trim(text.substr(verseNumber.size())))
                std::abort();
            if (!options.StrongNumbers || shown != TStrongNumbersShown::Deleted)
                continue;
            bool digitLeft = false;
            ForEachMarkupPiece(
                verse,
                [&](std::string_view piece) {
                    // Collected over all pieces, so a digit in an early piece is not forgotten.
                    digitLeft |= std::any_of(piece.begin(), piece.end(), isDigit);
                },
                [](std::string_view) {});
            if (digitLeft || verse != Trim(verse))
                std::abort();
        }
    }
    (void)ZeroPad4(n[0]);
    std::string name;
    int chapter = 0, from = 0, to = 0;
    (void)SplitPassageText(text, name, chapter, from, to);
    (void)FilterHTML(text, kDefaultHTMLFilter);
    (void)FilterHTML(text, other);
    (void)VerseAtPosition(text, n[0], n[1]);
    (void)HTMLToColor(text);
    (void)ColorToHTML(static_cast<TColor>(n[2]));
    (void)AlignFromText(text);
    (void)SafeFileName(text);
    (void)CapitalizeFirst(text);
    for (int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        // These code pages are changed byte for byte, so the length must stay.
        if (LowerCase(text, codePage).size() != text.size() ||
            UpperCase(text, codePage).size() != text.size())
            std::abort();
        (void)FromUtf8(ToUtf8(text, codePage), codePage);
        (void)FromUtf8(text, codePage);
    }
    for (int codePage : {1251, 1252}) {
        if (MarkupFreeText(text, codePage).size() > text.size())
            std::abort(); // markup gives at most one character
    }
    // The mask keeps the limit between 0 and 65535, also for a negative number: -1 becomes 65535.
    if (CutBeforeMarkup(text, static_cast<std::size_t>(n[1] & 0xFFFF)).size() >
        static_cast<std::size_t>(n[1] & 0xFFFF))
        std::abort();
    (void)AnsiCompareText(text, other);
    int value = 0;
    (void)TryStrToInt(text, value);
    // Text that is not a number may be refused with EConvertError; another exception type would
    // escape and end the run.
    try {
        (void)StrToInt(other);
    } catch (const EConvertError&) {
    }
    return 0;
}

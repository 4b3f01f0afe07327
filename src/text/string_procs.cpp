/*
 * Splits key=value lines, words and passage references, marks and replaces hits, moves or drops
 * the numbers woven into verse text, filters tags, and converts colours, names and paths. The
 * cutting routines lean on TrimmedView, which decides what counts as blank. ReplaceText and
 * MarkOccurrences build their result in a second string and move it in at the end, so a search
 * without a hit leaves the argument as it was. PosOf, Between and After share 1-based positions in
 * which 0 means both "absent" and "before the first character"; SplitPassageText depends on that.
 */
#include "text/string_procs.h"

#include "text/codepage.h"
#include "text/convert.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace {

bool IsDigit(char c) {
    // A plain comparison also holds for letters above 127, for which std::isdigit would need a
    // cast to unsigned char.
    return c >= '0' && c <= '9';
}

// 1-based position of the first `c` in `text`, 0 when absent.
size_t PosOf(char c, std::string_view text) {
    size_t p = text.find(c);
    return p == std::string_view::npos ? 0 : p + 1;
}

// The characters strictly between the 1-based positions `from` and `to`;
// empty when `to` does not lie past `from`.
std::string_view Between(std::string_view text, size_t from, size_t to) {
    // A 1-based position is also the 0-based index of the character after it: in "Gen 3:16", from
    // 4 to 6 gives substr(4, 1), "3". With `from` 0 the part starts at the first character.
    if (to <= from + 1 || from >= text.size())
        return {};
    return text.substr(from, to - from - 1);
}

// The characters after the 1-based position `from`.
std::string_view After(std::string_view text, size_t from) {
    // Position 0 gives the whole text, so a separator that was not found cuts nothing off.
    return from >= text.size() ? std::string_view{} : text.substr(from);
}

// Leaves `value` alone when `text` is not a number.
bool ReadNumber(std::string_view text, int& value) {
    int n = 0;
    if (!TryStrToInt(Trim(text), n))
        return false;
    value = n;
    return true;
}

// Byte-wise comparison of the first key.size() chars of `item` with `key`.
int ComparePrefix(std::string_view item, std::string_view key) {
    size_t n = std::min(item.size(), key.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, so that letters above 127 sort after ASCII; a list given to FindByPrefix has
        // to be sorted in this byte order.
        auto a = static_cast<unsigned char>(item[i]);
        auto b = static_cast<unsigned char>(key[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // An item that ends before the key does sorts before it: "ab" against "abc" gives -1, but
    // "abcd" against "abc" gives 0.
    return n < key.size() ? -1 : 0;
}

} // namespace

// The result points into the caller's text and must not outlive it; Trim makes a copy.
std::string_view TrimmedView(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    // Where char is signed, letters above 127 are negative and would be cut off as blanks without
    // the cast.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

std::string Trim(std::string_view text) {
    return std::string(TrimmedView(text));
}

// Trimming comes first, or a leading space would give an empty word. Only a space ends the word; a
// tab inside stays part of it.
std::string FirstWord(std::string_view text) {
    std::string t = Trim(text);
    size_t p = t.find(' ');
    if (p != std::string::npos)
        t.resize(p);
    return t;
}

// Meant to be called again and again: each call takes one word off the front, and the last word
// leaves `text` empty. Further spaces before the next word stay in `text` until the next call
// trims them.
void CutFirstWord(std::string& text, std::string& word) {
    std::string t = Trim(text);
    size_t p = t.find(' ');
    if (p == std::string::npos) {
        word = std::move(t);
        text.clear();
        return;
    }
    word = t.substr(0, p);
    text = t.substr(p + 1);
}

// A line without '=' is all key.
std::string KeyPart(std::string_view line) {
    size_t p = line.find('=');
    return Trim(p == std::string_view::npos ? line : line.substr(0, p));
}

// Only the first '=' divides, so "a=b=c" has the value "b=c". A line without '=' and one with
// nothing after it both give an empty string.
std::string ValuePart(std::string_view line) {
    size_t p = line.find('=');
    return p == std::string_view::npos ? std::string() : Trim(line.substr(p + 1));
}

std::string TextAfterSeparator(std::string_view text) {
    constexpr std::string_view kSeparator = "$$$";
    size_t p = text.find(kSeparator);
    return p == std::string_view::npos ? std::string() : Trim(text.substr(p + kSeparator.size()));
}

int LastPos(std::string_view needle, std::string_view text) {
    if (needle.empty())
        return 0;
    // The search start advances by the needle's length each pass. Every pass
    // starting at or before the last hit finds that same hit again, so those
    // passes are skipped in one step.
    const size_t step = needle.size();
    // `start` stays a multiple of the needle's length. For "ab" in "xabab" the hit at index 1
    // moves it from 0 to 2, the hit at 3 moves it to 4, nothing follows, and the result is 4.
    size_t start = 0;
    int result = 0;
    while (start <= text.size()) {
        size_t q = text.find(needle, start);
        if (q == std::string_view::npos)
            break;
        result = static_cast<int>(q) + 1;
        start += ((q - start) / step + 1) * step;
    }
    return result;
}

bool ReplaceText(std::string& text, std::string_view find, std::string_view replacement, bool all) {
    // An empty `find` matches everywhere without moving `from`, so the loop below would not end.
    if (find.empty())
        return false;
    size_t p = text.find(find);
    if (p == std::string::npos)
        return false;
    std::string out;
    out.reserve(text.size() + replacement.size());
    size_t from = 0;
    do {
        out.append(text, from, p - from);
        out.append(replacement);
        // The search goes on behind the hit in the old text, so what was just inserted is not
        // searched again.
        from = p + find.size();
        p = all ? text.find(find, from) : std::string::npos;
    } while (p != std::string::npos);
    out.append(text, from, std::string::npos);
    text = std::move(out);
    return true;
}

// Hits are looked for in `haystack`, which may be lowered, but copied out of `text`, so the marked
// words keep their own casing.
bool MarkOccurrences(std::string& text, std::string_view word, std::string_view before,
                     std::string_view after, bool caseSensitive, const unsigned char* wordChars,
                     int codePage) {
    if (word.empty())
        return false;
    std::string loweredText;
    std::string loweredWord;
    std::string_view haystack = text;
    std::string_view needle = word;
    if (!caseSensitive) {
        // Casing keeps the length, so positions in the lowered copy hold for the original.
        loweredText = codePage ? LowerCase(text, codePage) : AnsiLowerCase(text);
        loweredWord = codePage ? LowerCase(word, codePage) : AnsiLowerCase(word);
        haystack = loweredText;
        needle = loweredWord;
    }
    auto inWord = [wordChars](char c) { return wordChars[static_cast<unsigned char>(c)] != ' '; };
    // A word that begins (ends) with a word character must not have one before (after) it.
    auto whole = [&](size_t p) {
        if (!wordChars)
            return true;
        const size_t end = p + needle.size();
        // Looking for "he" in "the he", the hit at index 1 fails because 't' stands before it, and
        // the one at 4 passes. A needle that begins or ends with punctuation is not tested on that
        // side.
        return !(p > 0 && inWord(needle.front()) && inWord(haystack[p - 1])) &&
               !(end < haystack.size() && inWord(needle.back()) && inWord(haystack[end]));
    };
    auto next = [&](size_t from) {
        size_t p = haystack.find(needle, from);
        while (p != std::string_view::npos && !whole(p))
            p = haystack.find(needle, p + 1);
        return p;
    };
    size_t p = next(0);
    if (p == std::string_view::npos)
        return false;
    std::string out;
    out.reserve(text.size() + 2 * (before.size() + after.size()));
    size_t from = 0;
    while (p != std::string_view::npos) {
        out.append(text, from, p - from);
        out.append(before);
        out.append(text, p, needle.size());
        out.append(after);
        from = p + needle.size();
        p = next(from);
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
    return true;
}

// Returns a 0-based index, or -1 without a match, unlike the 1-based searches here. When several
// items share the prefix, any of them may be the one returned; an empty key matches each item.
int FindByPrefix(const StringList& sorted, std::string_view key) {
    auto matches = [&](int i) { return ComparePrefix(sorted[static_cast<size_t>(i)], key) == 0; };
    int lo = 0;
    int hi = static_cast<int>(sorted.size()) - 1;
    int result = -1;
    // `mid` lies strictly between `lo` and `hi`, so the two ends go untested here and are checked
    // after the loop. An empty list has `hi` at -1 and skips all of it.
    while (lo < hi - 1 && result < 0) {
        int mid = (lo + hi) / 2;
        int cmp = ComparePrefix(sorted[static_cast<size_t>(mid)], key);
        if (cmp < 0)
            lo = mid;
        else if (cmp > 0)
            hi = mid;
        else
            result = mid;
    }
    if (lo == hi && matches(lo))
        result = lo;
    // A hit in the loop leaves at least one item between the ends, so neither check can overwrite
    // it. Of two matching neighbours the later wins.
    if (hi == lo + 1) {
        if (matches(lo))
            result = lo;
        if (matches(hi))
            result = hi;
    }
    return result;
}

// No blanks are skipped: " 12" gives an empty string.
std::string LeadingNumber(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && IsDigit(text[n]))
        ++n;
    return std::string(text.substr(0, n));
}

void CutLeadingNumber(std::string& text, std::string& number) {
    // `number` is set first because its length says how much to cut. Without leading digits,
    // `text` is only trimmed.
    number = LeadingNumber(text);
    text = Trim(std::string_view(text).substr(number.size()));
}

// Writes straight into `out`, enlarged for the case that nothing is dropped and shrunk at the end.
// `text` must not point into `out`, as the resize may move its buffer.
void AppendWithoutStrongNumbers(std::string_view text, std::string& out) {
    const size_t start = out.size();
    out.resize(start + text.size());
    char* kept = out.data() + start;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        // Each digit goes, and so does the one space right before a digit: "earth 776." becomes
        // "earth.".
        if (!IsDigit(c) && !(c == ' ' && i + 1 < n && IsDigit(text[i + 1])))
            *kept++ = c;
    }
    out.resize(static_cast<size_t>(kept - out.data()));
}

std::string DeleteStrongNumbers(std::string_view text) {
    std::string out;
    AppendWithoutStrongNumbers(text, out);
    return out;
}

// Each run of digits becomes a link, wherever it stands: "776" gives "<a href=s776>776</a> ".
std::string StrongNumbersToLinks(std::string_view text, bool small) {
    std::string out;
    out.reserve(text.size() * 2);
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        if (!IsDigit(text[i])) {
            out += text[i++];
            continue;
        }
        size_t e = i;
        while (e < n && IsDigit(text[e]))
            ++e;
        std::string_view number = text.substr(i, e - i);
        if (small)
            out += "<font size=1>";
        out += "<a href=s";
        out += number;
        out += '>';
        out += number;
        out += "</a>";
        if (small)
            out += "</font>";
        // Keeps a link apart from whatever follows the number directly.
        out += ' ';
        i = e;
    }
    return out;
}

namespace {

// What closes a word: stops, closing brackets and closing quotes (the same
// bytes in Windows-1251 and Windows-1252).
bool IsClosingPunctuation(char c) {
    static constexpr std::string_view kClosing = ".,;:!?)]\"'\x85\x92\x94\xBB";
    return kClosing.find(c) != std::string_view::npos;
}

} // namespace

// In "earth 776." the numbers span indexes 5 to 9 and the stop ends at 10; writing "." and then "
// 776" gives "earth. 776". Nothing is lost, as both parts are copied whole, only in reverse order.
std::string StrongNumbersAfterPunctuation(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // The space must follow a word directly; numbers after two spaces or at the start of the
        // text stay in place.
        const bool numbersStart =
            text[i] == ' ' && i > 0 && text[i - 1] != ' ' && i + 1 < n && IsDigit(text[i + 1]);
        if (!numbersStart) {
            out += text[i++];
            continue;
        }
        // The word's numbers: " 1234", or several (" 1234 5678").
        size_t end = i;
        while (end + 1 < n && text[end] == ' ' && IsDigit(text[end + 1])) {
            ++end;
            while (end < n && IsDigit(text[end]))
                ++end;
        }
        size_t stop = end;
        while (stop < n && IsClosingPunctuation(text[stop]))
            ++stop;
        // Going back to `end` leaves the punctuation unmoved; for "in 3:16" only " 3" is written
        // here and ":16" is copied by the next passes.
        if (stop < n && IsDigit(text[stop])) // a number such as "3:16" or "1,000"
            stop = end;
        out.append(text.substr(end, stop - end));
        out.append(text.substr(i, end - i));
        // The moved punctuation no longer parts the number from the next word: "earth 776.And"
        // becomes "earth. 776 And". A tag needs no space.
        if (stop > end && stop < n && text[stop] != ' ' && text[stop] != '<')
            out += ' ';
        i = stop;
    }
    return out;
}

std::string ZeroPad4(int number) {
    std::string s = std::to_string(number);
    // 7 gives "0007", while 12345 stays as it is; without the test the subtraction would wrap
    // around.
    if (s.size() < 4)
        s.insert(0, 4 - s.size(), '0');
    return s;
}

// "Gen 3:16-18" gives "Gen", 3, 16 and 18. Parts that are absent keep the defaults, chapter 1 and
// verses 0. After a false return, `bookName` and perhaps some of the numbers are already set.
bool SplitPassageText(std::string_view text, std::string& bookName, int& chapter, int& fromVerse,
                      int& toVerse) {
    chapter = 1;
    fromVerse = 0;
    toVerse = 0;
    const std::string t = Trim(text);

    // The book name ends at its dot (the second one in "Иис.Нав.") when a space
    // follows that dot directly or there is no space; otherwise at the first space.
    size_t dot = PosOf('.', t);
    if (dot != 0) {
        size_t second = PosOf('.', After(t, dot));
        if (second != 0)
            dot += second;
    }
    size_t space = PosOf(' ', t);
    // In "1 Cor. 3" the space at 2 lies before the dot at 6, so the name runs to the dot. With
    // neither dot nor space `nameEnd` is 0: the name is empty and "3:16" is read from its first
    // character.
    size_t nameEnd = (dot != 0 && space <= dot + 1) ? dot : space;
    bookName = Trim(std::string_view(t).substr(0, nameEnd));

    size_t colon = PosOf(':', t);
    size_t hyphen = PosOf('-', t);
    if (hyphen == 0)
        hyphen = PosOf(',', t);

    // Without a colon, all that follows the name has to be the chapter number.
    if (colon == 0)
        return ReadNumber(After(t, nameEnd), chapter);
    if (!ReadNumber(Between(t, nameEnd, colon), chapter))
        return false;
    if (hyphen == 0)
        return ReadNumber(After(t, colon), fromVerse);
    return ReadNumber(Between(t, colon, hyphen), fromVerse) &&
           ReadNumber(After(t, hyphen), toVerse);
}

// Drops tags that `filter` does not hold and keeps the text between them.
std::string FilterHTML(std::string_view text, std::string_view filter) {
    const bool defaultFilter = filter == kDefaultHTMLFilter;
    std::string out;
    out.reserve(text.size());

    auto allowed = [&](std::string_view tag) {
        // A judged piece ends in '>', so its first word is not empty and an empty filter lets no
        // tag through.
        if (filter.empty()) // only an empty first word is found in an empty filter
            return FirstWord(tag).empty();
        std::string lowered = AnsiLowerCase(tag);
        // The default filter is searched for the whole tag, so "<b>" passes but "<b class=x>" does
        // not. Another filter is searched for the first word only, "<font" for "<font color=red>".
        // It must be in lower case, as the tag is lowered.
        return filter.find(defaultFilter ? lowered : FirstWord(lowered)) != std::string_view::npos;
    };
    // A "tag" made only of spaces and letters above 'z' (Cyrillic, say) is text
    // in angle brackets.
    auto isText = [](std::string_view tag) {
        std::string_view inner = tag.substr(0, tag.size() - 1);
        if (!inner.empty() && inner.front() == '<')
            inner.remove_prefix(1);
        return std::all_of(inner.begin(), inner.end(), [](char ch) {
            return ch == ' ' || static_cast<unsigned char>(ch) > 'z';
        });
    };

    // The text is cut into pieces at every '<' and after every '>'; a piece that
    // ends in '>' is a tag (or text before a stray '>') and is judged as a whole.
    const size_t n = text.size();
    size_t piece = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '<') {
            // What gathered since the last cut has no '>' and goes out unchanged, an unclosed tag
            // included.
            out.append(text, piece, i - piece);
            piece = i;
        } else if (c == '>') {
            const std::string_view tag = text.substr(piece, i + 1 - piece);
            if (isText(tag)) {
                out += "&lt;";
                // "<>" and a lone '>' have nothing between brackets; for the latter, size() - 2
                // would wrap around.
                if (tag.size() > 2)
                    out.append(tag, 1, tag.size() - 2);
                out += "&gt;";
            } else if (allowed(tag)) {
                out += tag;
            }
            piece = i + 1;
        }
    }
    out.append(text, piece);
    return out;
}

// Walks the anchors first, first + 1 and so on, and returns the number before the one that is
// missing or lies too far on.
int VerseAtPosition(std::string_view pageHtml, int first, int position) {
    // Counted in a wider type: a page may hold the anchor of the largest int.
    long long n = first;
    for (;; ++n) {
        std::string anchor = "<a name=\"" + std::to_string(n) + "\">";
        size_t p = pageHtml.find(anchor);
        // With "<a name="2">", 12 characters long, at index 50, 51 is compared with `position` +
        // 12: verse 2 counts from position 40 on.
        if (p == std::string_view::npos ||
            static_cast<long long>(p) + 1 >=
                static_cast<long long>(position) + static_cast<long long>(anchor.size()))
            break;
    }
    // `n` is the anchor that failed, so the verse is one less, and at least 1 even when the first
    // anchor failed.
    return static_cast<int>(std::clamp<long long>(n - 1, 1, std::numeric_limits<int>::max()));
}

// Takes 0-9 and capital A-F: 'A' is 65 - 55 = 10. Small letters must be raised first, as
// HTMLToColor does.
int HexDigitValue(char c) {
    int code = static_cast<unsigned char>(c);
    return code <= '9' ? code - 48 : code - 55;
}

// Reads "#RRGGBB": "#FF8000" gives 255 + 256 * 128 + 0 = 33023. The first character is skipped
// unchecked, and text shorter than seven characters gives 0, black.
TColor HTMLToColor(std::string_view colourText) {
    if (colourText.size() < 7)
        return 0;
    std::string u = AnsiUpperCase(colourText);
    auto pair = [&](size_t i) { return 16 * HexDigitValue(u[i]) + HexDigitValue(u[i + 1]); };
    return static_cast<TColor>(pair(1) + 256 * pair(3) + 65536 * pair(5));
}

std::string ColorToHTML(TColor colour) {
    // The masks hold each part to two digits and drop the top byte; 33023 gives "#FF8000" again.
    return Format("#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
}

TAlign AlignFromText(std::string_view text) {
    // Case does not matter, and any other text, even an empty one, means Right.
    return AnsiLowerCase(text) == "alleft" ? TAlign::Left : TAlign::Right;
}

std::string AlignToText(TAlign align) {
    return align == TAlign::Left ? "alLeft" : "alRight";
}

std::string CurrentUserName() {
    const passwd* pw = getpwuid(geteuid());
    // A user id without an account entry gives a null pointer; that and a blank name both end as
    // "default", so the result is not empty.
    std::string name = pw != nullptr && pw->pw_name != nullptr ? Trim(pw->pw_name) : "";
    return name.empty() ? "default" : name;
}

std::string TempFolder() {
    std::error_code ec;
    // The overload with an error code reports an unusable folder instead of throwing, and "/tmp"
    // takes over.
    std::filesystem::path p = std::filesystem::temp_directory_path(ec);
    return WithTrailingSlash(ec ? std::string("/tmp") : p.string());
}

std::string WindowsFolder() {
    // A relative value is not one the base directory rules allow: ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && *dataHome == '/')
        return WithTrailingSlash(dataHome);
    std::string home;
    // An empty HOME counts as unset; then the account entry supplies the folder.
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
        home = h;
    } else if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_dir != nullptr) {
        home = pw->pw_dir;
    }
    return WithTrailingSlash(WithTrailingSlash(home) + ".local/share");
}

std::string SafeFileName(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == ':' || c == '"' || c == '?' || c == '*' || c == '\\' || c == '/')
            c = ' ';
    }
    // ReplaceText does not look again at what it wrote, so one pass only halves a run of spaces;
    // three passes bring eight down to 4, 2 and 1.
    for (int pass = 0; pass < 3; ++pass)
        ReplaceText(s, "  ", " ", true);
    return Trim(s);
}

std::string CapitalizeFirst(std::string_view text) {
    // substr(1) would throw on an empty text.
    if (text.empty())
        return {};
    return AnsiUpperCase(text.substr(0, 1)) + AnsiLowerCase(text.substr(1));
}

// A file that cannot be read gives the same empty string as an empty file. Each line ends in CR
// LF, the last one too, whatever the file used.
std::string LoadTextFile(std::string_view path) {
    StringList lines;
    try {
        if (!ReadLines(path, lines))
            return {};
    } catch (const std::exception&) {
        return {};
    }
    size_t total = 0;
    for (const std::string& line : lines)
        total += line.size() + 2;
    std::string out;
    out.reserve(total);
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

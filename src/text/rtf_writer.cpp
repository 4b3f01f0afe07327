/*
 * Turns a document of paragraphs, formatted runs and tables into one RTF string. It makes two
 * passes: the first gathers the distinct fonts and colors so the header tables can be written, the
 * second writes the body and refers to those entries by index. Both passes must therefore build
 * identical lookup keys. Text beyond ASCII goes out as Unicode escapes, each with a one-byte
 * fallback taken from the code page of the run's font. Consecutive paragraphs with the same valid
 * table index are written together as rows and cells, the others one by one.
 */
#include "text/codepage.h"
#include "text/rtf.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

constexpr const char* kDefaultFontName = "Times New Roman";

// Charsets 0, 1 and 2 name no code page of their own, so the document's ANSI code page stands in.
int CodePageOfFont(int charset, int ansiCodePage) {
    return charset == 0 || charset == 1 || charset == 2 ? ansiCodePage : CodePageOfCharset(charset);
}

// Reads one UTF-8 character at text[i], advancing i; U+FFFD for a bad sequence.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    // Counts the continuation bytes the lead byte promises; a stray continuation byte (0x80 to
    // 0xBF) gives -1 and is consumed alone.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // Keeps the payload bits of the lead: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    char32_t code = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call reads it as the start of a
        // character.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return code;
}

void AppendHexByte(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\'";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

void AppendUnicodeEscape(std::string& out, char32_t unit, char fallback) {
    // RTF takes the number as a signed 16-bit value, so 0xFFFD is written as -3.
    const int value = unit > 32767 ? static_cast<int>(unit) - 65536 : static_cast<int>(unit);
    out += "\\u";
    out += std::to_string(value);
    // A digit or a blank would read as part of the control word.
    if (fallback == '?')
        out += fallback;
    else
        AppendHexByte(out, static_cast<unsigned char>(fallback));
}

// The byte a reader without Unicode shows for a character in a code page, '?'
// when the code page lacks it. The tables are made once per code page.
class TFallbacks {
public:
    char Of(char32_t code, int codePage) {
        auto table = tables_.find(codePage);
        if (table == tables_.end())
            table = tables_.emplace(codePage, MakeTable(codePage)).first;
        // Bytes that fail to decode are kept out of the table, so U+FFFD itself also falls back to
        // '?'.
        const auto found = table->second.find(code);
        return found == table->second.end() ? '?' : found->second;
    }

private:
    static std::unordered_map<char32_t, char> MakeTable(int codePage) {
        std::unordered_map<char32_t, char> table;
        // Runs downwards so that when several bytes decode to the same character, the lowest one
        // overwrites the others. Only single bytes are tried, so a character needing two bytes in
        // its code page gets '?'.
        for (int byte = 0xFF; byte >= 0x80; --byte) {
            const std::string utf8 = ToUtf8(std::string(1, static_cast<char>(byte)), codePage);
            size_t i = 0;
            const char32_t code = NextCodePoint(utf8, i);
            if (code != 0xFFFD)
                table[code] = static_cast<char>(byte);
        }
        return table;
    }

    std::map<int, std::unordered_map<char32_t, char>> tables_;
};

void AppendText(std::string& out, std::string_view utf8, int codePage, TFallbacks& fallbacks) {
    for (size_t i = 0; i < utf8.size();) {
        const char32_t code = NextCodePoint(utf8, i);
        switch (code) {
        case '\\':
            out += "\\\\";
            continue;
        case '{':
            out += "\\{";
            continue;
        case '}':
            out += "\\}";
            continue;
        case '\t':
            // The blank ends the control word and is swallowed by the reader, so it adds no space
            // to the text.
            out += "\\tab ";
            continue;
        case '\n':
            out += "\\line ";
            continue;
        default:
            break;
        }
        // Remaining control characters are dropped; a "\r\n" pair thus gives a single \line.
        if (code < 0x20)
            continue;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code <= 0xFFFF) {
            AppendUnicodeEscape(out, code, fallbacks.Of(code, codePage));
        } else {
            const char32_t offset = code - 0x10000;
            AppendUnicodeEscape(out, 0xD800 + (offset >> 10), '?');
            AppendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF), '?');
        }
    }
}

// A font name in the font table: 8-bit in the font's code page.
void AppendFontName(std::string& out, std::string_view utf8, int codePage) {
    const std::string bytes = FromUtf8(utf8, codePage);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // A bare ';' would end the font table entry early, so it is escaped along with the RTF
        // syntax characters.
        if (byte >= 0x80 || c == '\\' || c == '{' || c == '}' || c == ';')
            AppendHexByte(out, byte);
        else if (byte >= 0x20)
            out += c;
    }
}

// Returns the position of the value, appending it first when absent. Once the header is written a
// lookup must hit, since a late addition would have no entry there.
template <typename T>
int IndexOf(std::vector<T>& table, const T& value) {
    const auto found = std::find(table.begin(), table.end(), value);
    if (found != table.end())
        return static_cast<int>(found - table.begin());
    table.push_back(value);
    return static_cast<int>(table.size()) - 1;
}

// The rows of a table from its paragraphs [begin, end): each row defined
// (\trowd, its borders and column edges), then its cells in order; a cell
// the paragraphs skip is written empty.
template <typename WriteParagraph>
void WriteTable(std::string& out, const TRtfTable& table, const std::vector<TRtfParagraph>& all,
                size_t begin, size_t end, const WriteParagraph& writeParagraph) {
    for (size_t i = begin; i < end;) {
        const int row = all[i].Row;
        out += "\\trowd\\trgaph108";
        // A table without column edges still gets one cell, 1440 twips (one inch) wide.
        const size_t columns = std::max<size_t>(table.CellRight.size(), 1);
        int previous = 0;
        for (size_t column = 0; column < columns; ++column) {
            if (table.Borders)
                out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                       "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            const int right =
                column < table.CellRight.size() ? table.CellRight[column] : previous + 1440;
            out += "\\cellx" + std::to_string(right);
            previous = right;
        }
        out += '\n';
        int cell = 0;
        for (; i < end && all[i].Row == row; ++i) {
            // Relies on cells ascending within a row. For paragraphs in cells 0, 0 and 2, the
            // counter stands at 1 after the second, so one empty cell is written before the third.
            for (; cell < all[i].Cell; ++cell)
                out += "\\pard\\plain\\intbl \\cell\n";
            writeParagraph(all[i], true);
            // Testing against end first keeps the look-ahead inside this table's range.
            const bool lastOfCell =
                i + 1 == end || all[i + 1].Row != row || all[i + 1].Cell != all[i].Cell;
            out += lastOfCell ? "\\cell\n" : "\\par\n";
            if (lastOfCell)
                ++cell;
        }
        out += "\\row\n";
    }
}

} // namespace

std::string WriteRtf(const TRtfDocument& document, int ansiCodePage) {
    using TFontKey = std::pair<std::string, int>;
    // Keyed by name and charset together, as one name used with two charsets needs two entries.
    std::vector<TFontKey> fonts;
    std::vector<std::uint32_t> colors;
    size_t textSize = 0;
    for (const TRtfParagraph& paragraph : document.Paragraphs)
        for (const TRtfRun& run : paragraph.Runs) {
            const TRtfFormat& f = run.Format;
            IndexOf(fonts, TFontKey(f.FontName.empty() ? kDefaultFontName : f.FontName, f.Charset));
            if (f.HasColor)
                IndexOf(colors, f.Color & 0xFFFFFFu);
            textSize += run.Text.size();
        }
    // \deff0 refers to font 0, which must exist even when the document has no runs.
    if (fonts.empty())
        fonts.emplace_back(kDefaultFontName, 0);

    std::string out;
    out.reserve(textSize + textSize / 4 + 256);
    out += "{\\rtf1\\ansi\\ansicpg" + std::to_string(ansiCodePage) + "\\deff0\\uc1\n{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        out +=
            "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(fonts[i].second) + ' ';
        AppendFontName(out, fonts[i].first, CodePageOfFont(fonts[i].second, ansiCodePage));
        out += ";}";
    }
    // The lone ';' is entry 0, the reader's automatic color, so collected colors start at 1.
    out += "}\n{\\colortbl;";
    for (std::uint32_t color : colors)
        out += "\\red" + std::to_string((color >> 16) & 0xFF) + "\\green" +
               std::to_string((color >> 8) & 0xFF) + "\\blue" + std::to_string(color & 0xFF) + ';';
    out += "}\n";

    TFallbacks fallbacks;
    const auto writeParagraph = [&](const TRtfParagraph& paragraph, bool inTable) {
        out += "\\pard\\plain";
        if (inTable)
            out += "\\intbl";
        if (paragraph.LeftIndent != 0)
            out += "\\li" + std::to_string(paragraph.LeftIndent);
        if (paragraph.FirstIndent != 0)
            out += "\\fi" + std::to_string(paragraph.FirstIndent);
        // A hanging first line (a list item's bullet) reaches the text by a tab.
        if (paragraph.FirstIndent < 0 && paragraph.LeftIndent > 0)
            out += "\\tx" + std::to_string(paragraph.LeftIndent);
        out += ' ';
        for (const TRtfRun& run : paragraph.Runs) {
            const TRtfFormat& f = run.Format;
            const int font = IndexOf(
                fonts, TFontKey(f.FontName.empty() ? kDefaultFontName : f.FontName, f.Charset));
            // The braces confine the formatting to this run, so bold or color never has to be
            // switched off.
            out += "{\\f" + std::to_string(font) + "\\fs" + std::to_string(f.HalfPoints);
            if (f.Bold)
                out += "\\b";
            if (f.Italic)
                out += "\\i";
            if (f.Underline)
                out += "\\ul";
            if (f.HasColor)
                out += "\\cf" + std::to_string(IndexOf(colors, f.Color & 0xFFFFFFu) + 1);
            out += ' ';
            AppendText(out, run.Text, CodePageOfFont(f.Charset, ansiCodePage), fallbacks);
            out += '}';
        }
    };

    const auto& paragraphs = document.Paragraphs;
    for (size_t i = 0; i < paragraphs.size();) {
        const int table = paragraphs[i].Table;
        // A negative or out-of-range table index makes an ordinary paragraph.
        if (table < 0 || static_cast<size_t>(table) >= document.Tables.size()) {
            writeParagraph(paragraphs[i++], false);
            out += "\\par\n";
            continue;
        }
        // The table's paragraphs, row by row; a cell ends with \cell instead
        // of \par, a row with \row.
        size_t end = i;
        while (end < paragraphs.size() && paragraphs[end].Table == table)
            ++end;
        WriteTable(out, document.Tables[static_cast<size_t>(table)], paragraphs, i, end,
                   writeParagraph);
        i = end;
    }
    out += "}\n";
    return out;
}

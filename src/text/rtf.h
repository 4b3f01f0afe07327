#pragma once

// Rich text in the Rich Text Format, as far as the notes editor uses it: fonts
// (name and character set), sizes, bold, italic, underline, text colours,
// paragraphs with their indents (which is what list levels are made of), and
// tables of rows and cells with their widths, in Unicode or in 8-bit code
// pages. The reader takes what word processors write and skips the rest
// (pictures, objects, styles, document information); it never fails on
// damaged input, it keeps what it could read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TRtfFormat {
    std::string FontName; // empty: the document's default font
    int Charset = 0;      // Windows character set of the font (0 Western, 204 Cyrillic, ...)
    int HalfPoints = 24;  // font size in half points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool HasColor = false;   // false: the default text colour
    std::uint32_t Color = 0; // 0xRRGGBB

    bool operator==(const TRtfFormat&) const = default;
};

// A run of text in one format. The text is UTF-8; a tab is '\t' and a line
// break inside the paragraph '\n'.
struct TRtfRun {
    TRtfFormat Format;
    std::string Text;

    bool operator==(const TRtfRun&) const = default;
};

struct TRtfParagraph {
    std::vector<TRtfRun> Runs;
    // Indents in twips: of the paragraph's left edge (\li), and of its first
    // line against that edge (\fi; negative for the bullet of a list item,
    // whose level is its indent).
    int LeftIndent = 0;
    int FirstIndent = 0;
    // The cell of a table the paragraph is in: the table (an index of
    // TRtfDocument::Tables, -1 outside tables), its row and its column, from 0.
    // The paragraphs of a table follow each other row by row, cell by cell.
    int Table = -1;
    int Row = 0;
    int Cell = 0;

    bool operator==(const TRtfParagraph&) const = default;
};

struct TRtfTable {
    // The right edge of each column in twips from the left margin (\cellx),
    // rising; as many as the table has columns.
    std::vector<int> CellRight;
    int Rows = 0;
    bool Borders = false; // the cells have lines around them

    bool operator==(const TRtfTable&) const = default;
};

struct TRtfDocument {
    std::vector<TRtfParagraph> Paragraphs;
    std::vector<TRtfTable> Tables;

    // The text of all paragraphs, each ending in '\n' but the last.
    std::string PlainText() const;
    bool operator==(const TRtfDocument&) const = default;
};

// Whether `bytes` start as an RTF file does ("{\rtf").
bool LooksLikeRtf(std::string_view bytes);

// Whether `bytes` are a word processor's binary file, which holds no rich text
// and no plain text: a compound file (Word 97-2003 ".doc", which starts with
// D0 CF 11 E0 A1 B1 1A E1) or a ZIP archive (".docx", ".odt").
bool IsBinaryDocument(std::string_view bytes);

// Reads RTF. Text outside the document's group, unknown control words,
// destinations the reader does not show and groups nested deeper than it
// follows are skipped; a truncated file gives what came before the cut.
TRtfDocument ReadRtf(std::string_view bytes);

// Writes the document as RTF that word processors read: one font table entry
// per font name and character set, a colour table, \par between paragraphs,
// ASCII as it is and every other character as \uN with a fallback byte in the
// font's code page. `ansiCodePage` is declared as the document's code page.
std::string WriteRtf(const TRtfDocument& document, int ansiCodePage = 1252);

// Adjacent runs of the same format joined, empty runs dropped: the form both
// the reader and the editor's conversion produce.
void NormalizeRuns(TRtfParagraph& paragraph);

/*
 * Checks that RTF is read into the right text, formats, tables and indents, that written documents
 * read back the same, and that binary files are told from text. Input comes from documents built
 * in memory, from fixture files and from RTF strings, many of them damaged. ReadRtf turns the
 * bytes into a TRtfDocument, which the tests compare whole, as plain text, or flattened to one
 * shape per paragraph. The tests share no state, so they can run in any order.
 */
#include "text/files.h"
#include "text/rtf.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TRtfRun TextRun(std::string text, TRtfFormat format = {}) {
    return TRtfRun{std::move(format), std::move(text)};
}

// A failed read is reported with the fixture's name but does not end the test: EXPECT is used
// because ASSERT cannot leave a function that returns a value.
std::string Fixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(LECTORIX_SOURCE_DIR) + "/tests/data/rtf/" + name, bytes))
        << name;
    return bytes;
}

// The runs of the document that hold `text`, with their formats.
const TRtfRun* FindRun(const TRtfDocument& document, std::string_view text) {
    // Gives the first match in document order, or null. Text split over two runs is not found. The
    // pointer leads into `document`, so the document must outlive it and must not be a temporary.
    for (const TRtfParagraph& paragraph : document.Paragraphs)
        for (const TRtfRun& run : paragraph.Runs)
            if (run.Text.find(text) != std::string::npos)
                return &run;
    return nullptr;
}

} // namespace

TEST(Rtf, WrittenDocumentsReadBackIntact) {
    TRtfFormat times{.FontName = "Times New Roman", .Charset = 204, .HalfPoints = 32};
    TRtfFormat bold = times;
    bold.Bold = true;
    TRtfFormat styled{.FontName = "Arial",
                      .Charset = 0,
                      .HalfPoints = 21,
                      .Italic = true,
                      .Underline = true,
                      .HasColor = true,
                      .Color = 0xC00010};
    TRtfFormat greek{.FontName = "Gentium Plus", .Charset = 161, .HalfPoints = 24};
    TRtfDocument document;
    auto paragraph = [](std::vector<TRtfRun> runs) { return TRtfParagraph{std::move(runs)}; };
    // Covers what a writer easily loses: RTF's own special characters, a tab, a line break inside
    // a paragraph, and empty paragraphs both in the middle and at the end. The last Greek run ends
    // in a character above U+FFFF, which needs two UTF-16 units. The digits right after é and ы
    // would join the number of a Unicode escape if nothing stood between them.
    document.Paragraphs = {
        paragraph({TextRun("Плain and ", times), TextRun("bold", bold),
                   TextRun(" {braces} \\ back\tslash", times)}),
        paragraph({}),
        paragraph({TextRun("line one\nline two", styled), TextRun("Ἐν ἀρχῇ ἦν ὁ λόγος 𝔄", greek)}),
        paragraph({TextRun("digits after Unicode: é1 ы2", times)}),
        paragraph({}),
    };
    // Code page 1251 holds the Cyrillic letters but not the polytonic Greek, so the document needs
    // more than plain 8-bit text.
    const std::string rtf = WriteRtf(document, 1251);
    EXPECT_TRUE(LooksLikeRtf(rtf));
    EXPECT_EQ(ReadRtf(rtf), document) << rtf;
}

TEST(Rtf, FilesOfRealWordProcessors) {
    const TRtfDocument libre = ReadRtf(Fixture("libreoffice.rtf"));
    const std::string text = libre.PlainText();
    EXPECT_NE(text.find("In the beginning God created the heaven and the earth."),
              std::string::npos);
    EXPECT_NE(text.find("В начале сотворил Бог небо и землю."), std::string::npos);
    EXPECT_NE(text.find("Ἐν ἀρχῇ ἦν ὁ λόγος — בְּרֵאשִׁית"), std::string::npos);
    EXPECT_NE(text.find("Braces { } and a backslash \\ stay text."), std::string::npos);
    EXPECT_EQ(text.find("Default Page Style"), std::string::npos); // a skipped table
    EXPECT_EQ(text.find("Normal"), std::string::npos);             // the style sheet
    ASSERT_TRUE(FindRun(libre, "Bold"));
    EXPECT_TRUE(FindRun(libre, "Bold")->Format.Bold);
    EXPECT_TRUE(FindRun(libre, "italic")->Format.Italic);
    EXPECT_TRUE(FindRun(libre, "underlined")->Format.Underline);
    const TRtfFormat red = FindRun(libre, "red")->Format;
    EXPECT_TRUE(red.HasColor);
    EXPECT_EQ(red.Color, 0xC00000u);
    EXPECT_EQ(FindRun(libre, "В начале")->Format.FontName, "Arial");
    // Sizes are in half points, as in RTF's \fs: 28 is 14 points.
    EXPECT_EQ(FindRun(libre, "In the beginning")->Format.HalfPoints, 28);

    const TRtfDocument cyrillic = ReadRtf(Fixture("libreoffice_cyrillic.rtf"));
    // PlainText puts a line feed between paragraphs and none after the last.
    EXPECT_EQ(cyrillic.PlainText(), "Первая строка.\nВторая строка.");

    const TRtfDocument pandoc = ReadRtf(Fixture("pandoc.rtf"));
    EXPECT_EQ(pandoc.Paragraphs.size(), 5u);
    EXPECT_EQ(pandoc.PlainText(),
              "Notes on Genesis\n"
              "In the beginning God created the heaven and the earth. Bold, italic and code.\n"
              "\u2022\tfirst point\n"
              "\u2022\tsecond point: В начале сотворил Бог небо и землю.\n"
              "Greek: Ἐν ἀρχῇ ἦν ὁ λόγος. Braces { } and a backslash \\ stay text.");
    EXPECT_EQ(FindRun(pandoc, "Notes")->Format.HalfPoints, 36);
    EXPECT_EQ(FindRun(pandoc, "code")->Format.FontName, "Courier");
}

TEST(Rtf, EightBitTextInTheFontsCodePage) {
    // As older word processors write Cyrillic: bytes of code page 1251 in a
    // font of character set 204, in a document of code page 1252.
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                            "Arial;}{\\f1\\froman\\fcharset204 Times New Roman Cyr;}}"
                            "\\pard\\f0\\fs20 caf\\'e9 \\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}";
    // The bytes CF F0 E8 E2 E5 F2 spell "Привет" in code page 1251 and "Ïðèâåò" in 1252, so the
    // font's character set must win over the document's code page. The space after \'e9 is text,
    // since a hex escape ends after two digits, while the one after \f1 only ends the control
    // word. That leaves a single space between the words.
    const TRtfDocument document = ReadRtf(rtf);
    EXPECT_EQ(document.PlainText(), "café Привет");
    EXPECT_EQ(FindRun(document, "Привет")->Format.Charset, 204);
}

TEST(Rtf, DamagedFilesGiveWhatCouldBeRead) {
    // Each case pairs damaged input with the text that must survive it. In "binary data skipped",
    // \bin4 takes the four braces after its space as data, so B is still inside the skipped group,
    // the next brace closes that group, and only C follows A. In "lone low surrogate", -9216 is
    // 0xDC00 as an unsigned 16-bit number; half a pair makes no character, and its fallback "?"
    // goes too.
    struct Case {
        const char* name;
        std::string rtf;
        std::string text;
    } cases[] = {
        {"truncated inside a control word", "{\\rtf1 Hello {\\b wor", "Hello wor"},
        {"truncated after a backslash", "{\\rtf1 Hello\\", "Hello"},
        {"bad hex byte", "{\\rtf1 A\\'4", "A4"},
        {"truncated Unicode escape", "{\\rtf1 A\\u10", "A"},
        {"unknown control words", "{\\rtf1 \\foo12 A\\zzz B\\*C}", "ABC"},
        {"picture and object skipped",
         "{\\rtf1 A{\\pict\\pngblip 89504e47}{\\object{\\objdata 0102}}B}", "AB"},
        {"ignorable destination", "{\\rtf1 A{\\*\\unknown secret}B}", "AB"},
        {"binary data skipped", "{\\rtf1 A{\\*\\blob\\bin4 }}}}B}C}", "AC"},
        {"binary length beyond the end", "{\\rtf1 A\\bin99999 xyz", "A"},
        {"stray closing braces", "}}{\\rtf1 A}}B", "A"},
        {"huge parameter", "{\\rtf1 \\fs99999999999999999999 A\\u99999999999?B}", "AB"},
        {"lone low surrogate", "{\\rtf1 A\\u-9216?B}", "AB"},
        {"not RTF at all", "plain text", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRtf(c.rtf).PlainText(), c.text) << c.name;
    EXPECT_FALSE(LooksLikeRtf("plain text"));
}

TEST(Rtf, DeepNestingIsSkippedNotFollowed) {
    // A reader that recursed without a limit could exhaust the stack on 100000 open groups. The
    // text at the bottom is dropped, yet the closing braces must still be matched to the skipped
    // groups, or B would not land back in the outer group.
    std::string rtf = "{\\rtf1 A";
    for (int i = 0; i < 100000; ++i)
        rtf += "{\\b ";
    rtf += "deep";
    for (int i = 0; i < 100000; ++i)
        rtf += "}";
    rtf += "B}";
    EXPECT_EQ(ReadRtf(rtf).PlainText(), "AB");
}

TEST(Rtf, AllBytesNeverStopTheReader) {
    // Every byte value once, behind each byte that opens markup.
    for (const char lead : {'\\', '{', '}', '\''}) {
        std::string rtf = "{\\rtf1 ";
        // The counter is an int because an 8-bit one would wrap to 0 before reaching 256 and the
        // loop would not end.
        for (int b = 0; b < 256; ++b) {
            rtf += lead;
            rtf += static_cast<char>(b);
        }
        const auto start = std::chrono::steady_clock::now();
        // The result is ignored: what counts is that the call returns, and within a second for
        // about 500 bytes.
        ReadRtf(rtf);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

TEST(Rtf, BinaryDocumentsAreToldFromText) {
    // The lengths are given for the strings with zero bytes, since a string made from a bare
    // literal would end at the first zero. The signature counts only at the start of the file and
    // only when complete.
    const std::pair<std::string, bool> cases[] = {
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0", 11), true}, // Word 97-2003
        {std::string("PK\x03\x04\x14\0", 6), true},                        // .docx, .odt
        {"{\\rtf1 text}", false},
        {"Plain text, PK\x03\x04 inside", false},
        {"\xD0\xCF\x11\xE0", false}, // cut short
        {"", false},
    };
    for (const auto& [bytes, binary] : cases)
        EXPECT_EQ(IsBinaryDocument(bytes), binary) << bytes.size();
}

namespace {

// A paragraph reduced to what the table and list tests compare. Table is -1 outside tables, with
// Row and Cell 0; inside, all three count from 0.
struct TShape {
    std::string Text;
    int LeftIndent, FirstIndent, Table, Row, Cell;
    bool operator==(const TShape&) const = default;
};

// Lets GoogleTest print a mismatch readably: the cell "Passage" of the first row comes out as
// "Passage" li0 fi0 t0 0:1.
std::ostream& operator<<(std::ostream& out, const TShape& s) {
    return out << '"' << s.Text << "\" li" << s.LeftIndent << " fi" << s.FirstIndent << " t"
               << s.Table << ' ' << s.Row << ':' << s.Cell;
}

// The paragraphs' text, indents and cells.
std::vector<TShape> Shapes(const TRtfDocument& document) {
    // Joins the runs of a paragraph, so a change of format within it makes no difference. An empty
    // paragraph still gives a shape, with empty text.
    std::vector<TShape> shapes;
    for (const TRtfParagraph& p : document.Paragraphs) {
        std::string text;
        for (const TRtfRun& run : p.Runs)
            text += run.Text;
        shapes.push_back({text, p.LeftIndent, p.FirstIndent, p.Table, p.Row, p.Cell});
    }
    return shapes;
}

} // namespace

TEST(Rtf, TablesAndListLevelsOfRealWordProcessors) {
    const TRtfDocument libre = ReadRtf(Fixture("libreoffice_table_list.rtf"));
    ASSERT_EQ(libre.Tables.size(), 1u);
    // CellRight holds right edges, not widths: the second column runs from 1873 to 7200 and is
    // 5327 wide.
    EXPECT_EQ(libre.Tables[0], (TRtfTable{.CellRight = {1873, 7200}, .Rows = 3, .Borders = true}));
    // A negative FirstIndent hangs the bullet to the left of the text: on the first level it
    // starts at 709 - 283 = 426. Each deeper level adds 709 to LeftIndent.
    const std::vector<TShape> libreShapes = {
        {"Reading plan:", 0, 0, -1, 0, 0},
        {"Day", 0, 0, 0, 0, 0},
        {"Passage", 0, 0, 0, 0, 1},
        {"1", 0, 0, 0, 1, 0},
        {"Genesis 1 — Бытие", 0, 0, 0, 1, 1},
        {"2", 0, 0, 0, 2, 0},
        {"John 3", 0, 0, 0, 2, 1},
        {"After the table.", 0, 0, -1, 0, 0},
        {"•\tfirst level", 709, -283, -1, 0, 0},
        {"•\tsecond level", 1418, -283, -1, 0, 0},
        {"•\tthird level", 2127, -283, -1, 0, 0},
        {"•\tback to the first", 709, -283, -1, 0, 0},
    };
    EXPECT_EQ(Shapes(libre), libreShapes);

    const TRtfDocument pandoc = ReadRtf(Fixture("pandoc_nested.rtf"));
    ASSERT_EQ(pandoc.Tables.size(), 1u);
    EXPECT_EQ(pandoc.Tables[0], (TRtfTable{.CellRight = {4320, 8640}, .Rows = 3}));
    // The last, empty shape is a paragraph after the table, outside its cells.
    const std::vector<TShape> pandocShapes = {
        {"Nested points:", 0, 0, -1, 0, 0},
        {"•\tfirst level", 360, -360, -1, 0, 0},
        {"–\tsecond level", 720, -360, -1, 0, 0},
        {"•\tthird level", 1080, -360, -1, 0, 0},
        {"–\tsecond again", 720, -360, -1, 0, 0},
        {"•\tfirst again", 360, -360, -1, 0, 0},
        {"Day", 0, 0, 0, 0, 0},
        {"Passage", 0, 0, 0, 0, 1},
        {"1", 0, 0, 0, 1, 0},
        {"Genesis 1", 0, 0, 0, 1, 1},
        {"2", 0, 0, 0, 2, 0},
        {"John 3", 0, 0, 0, 2, 1},
        {"", 0, 0, -1, 0, 0},
    };
    EXPECT_EQ(Shapes(pandoc), pandocShapes);

    // Written and read again, nothing changes.
    for (const TRtfDocument* document : {&libre, &pandoc}) {
        // Compares the whole documents, so fonts, formats and tables must survive as well as the
        // shapes checked above.
        const std::string rtf = WriteRtf(*document, 1251);
        EXPECT_EQ(ReadRtf(rtf), *document) << rtf;
    }
}

TEST(Rtf, DamagedTablesKeepTheirText) {
    // Cells without a row definition, a row of more cells than the first,
    // falling column edges, text after the last cell, rows without cells.
    const TRtfDocument document =
        ReadRtf("{\\rtf1\\row\\row\\intbl a\\cell b\\cell\\row"
                "\\trowd\\cellx500\\cellx400\\cellx0\\intbl c\\cell d\\cell e\\cell f\\row"
                "\\pard after}");
    EXPECT_EQ(document.PlainText(), "a\nb\nc\nd\ne\nf\nafter");
    ASSERT_EQ(document.Tables.size(), 1u);
    // The two leading \row words have no cells and add no rows, which leaves 2. The widest row has
    // four cells, so there are four edges. Only 500 is usable, as 400 and 0 do not rise above it;
    // every further edge lies 1440 past the one before: 1940, 3380, 4820.
    EXPECT_EQ(document.Tables[0], (TRtfTable{.CellRight = {500, 1940, 3380, 4820}, .Rows = 2}));
    // The closing \row ends cell f, which has no \cell of its own, and \pard takes "after" out of
    // the table.
    const std::vector<TShape> shapes = {
        {"a", 0, 0, 0, 0, 0}, {"b", 0, 0, 0, 0, 1}, {"c", 0, 0, 0, 1, 0},      {"d", 0, 0, 0, 1, 1},
        {"e", 0, 0, 0, 1, 2}, {"f", 0, 0, 0, 1, 3}, {"after", 0, 0, -1, 0, 0},
    };
    EXPECT_EQ(Shapes(document), shapes);
    const TRtfDocument again = ReadRtf(WriteRtf(document));
    EXPECT_EQ(Shapes(again), shapes) << WriteRtf(document);
    EXPECT_EQ(again.Tables, document.Tables);
}

#include "text/files.h"
#include "text/rtf.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TRtfRun TextRun(std::string text, TRtfFormat format = {}) {
    return TRtfRun{std::move(format), std::move(text)};
}

std::string Fixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(LECTORIX_SOURCE_DIR) + "/tests/data/rtf/" + name, bytes))
        << name;
    return bytes;
}

// The runs of the document that hold `text`, with their formats.
const TRtfRun* FindRun(const TRtfDocument& document, std::string_view text) {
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
    document.Paragraphs = {
        paragraph({TextRun("Плain and ", times), TextRun("bold", bold),
                   TextRun(" {braces} \\ back\tslash", times)}),
        paragraph({}),
        paragraph({TextRun("line one\nline two", styled), TextRun("Ἐν ἀρχῇ ἦν ὁ λόγος 𝔄", greek)}),
        paragraph({TextRun("digits after Unicode: é1 ы2", times)}),
        paragraph({}),
    };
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
    EXPECT_EQ(FindRun(libre, "In the beginning")->Format.HalfPoints, 28);

    const TRtfDocument cyrillic = ReadRtf(Fixture("libreoffice_cyrillic.rtf"));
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
    const TRtfDocument document = ReadRtf(rtf);
    EXPECT_EQ(document.PlainText(), "café Привет");
    EXPECT_EQ(FindRun(document, "Привет")->Format.Charset, 204);
}

TEST(Rtf, DamagedFilesGiveWhatCouldBeRead) {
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
        for (int b = 0; b < 256; ++b) {
            rtf += lead;
            rtf += static_cast<char>(b);
        }
        const auto start = std::chrono::steady_clock::now();
        ReadRtf(rtf);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

TEST(Rtf, BinaryDocumentsAreToldFromText) {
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
